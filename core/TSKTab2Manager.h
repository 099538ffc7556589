// The second tab-strip base: the first one again over its own item class, so that one view can
// inherit both and keep two independent strips. Its click reaction and update are OnTab2Click
// and UpdateTabs2, so that such a view overrides each strip's apart; the other operations have
// the names of the first base (a view that inherits both qualifies them).
#pragma once

#include "core/TSKTab2ManagerItem.h"
#include "core/TSKTabStrip.h"

class CTSKTab2Manager : public CTSKTabStrip<CTSKTab2ManagerItem, CTSKTab2Manager> {
public:
    // Reaction to a click on pTab; answers whether it becomes current. TRUE here.
    virtual BOOL OnTab2Click(CTSKTab2ManagerItem* pTab) { return TRUE; }
    // Relayout and repaint of the strip; nothing here.
    virtual void UpdateTabs2() {}

    void UpdateStrip() final { UpdateTabs2(); }
};
