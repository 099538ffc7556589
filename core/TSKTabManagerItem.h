// One tab of the first tab strip (CTSKTabManager).
#pragma once

#include "core/TSKTabStrip.h"

class CTSKTabManager;

class CTSKTabManagerItem : public CTSKTabStripItem<CTSKTabManager> {
public:
    // Stores a text that differs from the current one and has the manager update its strip.
    void SetText(LPCWSTR pszText);
};
