// The colour of a short-term alert type in the alert window's lines.
#pragma once

#include "platform/base/wintypes.h"

// clrFall for the falling types 3, 4, 6, 8, 10, 11, 14, 16, 18, 20, 22 and 24, clrRise for the
// rising types 1, 2, 5, 7, 9, 12, 13, 15, 17, 19, 21 and 23, clrText for anything else; only the
// low byte of nType counts.
COLORREF GetAlertTypeColor(int nType);
