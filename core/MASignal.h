// The moving-average arrangement at the newest day bar, for the web pages.
#pragma once

#include "platform/base/wintypes.h"

class CKData;

// The arrangement of the 5-, 10- and 20-bar averages of the close at the last bar, from a
// CMA with default parameters bound to pDay without a cache: TRUE with *pOut 1 when
// MA5 > MA10 > MA20, TRUE with 2 when MA5 < MA10 < MA20; otherwise FALSE with 0, also with 21
// bars or fewer and for a NULL pDay. pOut may be NULL.
BOOL GetMASignal(CKData* pDay, int* pOut);
