// The cursor record a K-line chart sends its parent with WM_KLINE_CURSOR_BAR (6100): what lies
// under the cursor, for the quote detail's chip page.
#pragma once

#include "platform/base/wintypes.h"

class CKData;

struct klinecursor_t {
    CKData* pKData = nullptr; // bars of the chart's current period, borrowed; NULL without data
    double dMaxPrice = 0;     // upper price bound of the main area
    double dMinPrice = 0;     // lower price bound of the main area
    RECT rcMain{};            // the main price area (top and bottom are what readers use)
    int nCurIndex = -1;       // bar under the cursor; -1 for none (the last bar is meant)
};
