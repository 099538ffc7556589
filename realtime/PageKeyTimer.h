// The Page Up and Page Down handling the paging views share: each key (re)starts its one-shot
// timer, so that a held key steps once per pause of 100 ms. The views step in their OnTimer and
// kill the timer on its first tick.
#pragma once

#include "platform/mfc.h"

// Page Up restarts IDT_PAGE_PREV, Page Down IDT_PAGE_NEXT on the window; other keys nothing.
void RestartPageTimer(CWnd* pWnd, UINT nChar);
