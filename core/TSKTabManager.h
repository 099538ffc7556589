// The first tab-strip base: views that draw a small tab strip of their own inherit it for the
// bookkeeping (see CTSKTabStrip) and override OnTabClick and UpdateTabs to react to clicks and
// to relayout and repaint the strip.
#pragma once

#include "core/TSKTabManagerItem.h"
#include "core/TSKTabStrip.h"

class CTSKTabManager : public CTSKTabStrip<CTSKTabManagerItem, CTSKTabManager> {
public:
    // Reaction to a click on pTab; answers whether it becomes current. TRUE here.
    virtual BOOL OnTabClick(CTSKTabManagerItem* pTab) { return TRUE; }
    // Relayout and repaint of the strip; nothing here.
    virtual void UpdateTabs() {}

    void UpdateStrip() final { UpdateTabs(); }
};
