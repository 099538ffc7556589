/*
 * Turns Page Up and Page Down presses into a restarted timer, so quick repeats collapse into one
 * step.
 */
#include "realtime/PageKeyTimer.h"

#include "realtime/RealTimeIds.h"

void RestartPageTimer(CWnd* pWnd, UINT nChar)
{
    UINT_PTR nTimer = 0;
    if (nChar == VK_PRIOR)
        nTimer = IDT_PAGE_PREV;
    else if (nChar == VK_NEXT)
        nTimer = IDT_PAGE_NEXT;
    if (!pWnd || !nTimer)
        return;
    pWnd->KillTimer(nTimer);
    pWnd->SetTimer(nTimer, PAGE_STEP_DELAY_MS);
}
