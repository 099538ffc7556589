// One tab of the second tab strip (CTSKTab2Manager).
#pragma once

#include "core/TSKTabStrip.h"

class CTSKTab2Manager;

class CTSKTab2ManagerItem : public CTSKTabStripItem<CTSKTab2Manager> {
public:
    // Stores a text that differs from the current one and has the manager update its strip.
    void SetText(LPCWSTR pszText);
};
