// The cursor record a K-line chart sends its parent with WM_KLINE_CURSOR_BAR (6100): what lies
// under the cursor, for the quote detail's chip page.
#pragma once

#include "platform/base/wintypes.h"

class CKData;

// Zero-filled before the fields are set; lives on the sender's stack, so receivers copy it.
struct kline_cursor_t {
    CKData* pKData = nullptr; // bars of the chart's current period, borrowed; NULL without data
    double dMax = 0;          // top of the visible price range
    double dMin = 0;          // bottom of the visible price range
    RECT rcBars{};            // the bars area
    int nHover = -1;          // bar under the mouse; -1 for none
};
