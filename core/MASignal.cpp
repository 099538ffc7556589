/*
 * Binds a temporary CMA to the day bars, releases its cache and asks for the arrangement at the
 * last bar.
 */
#include "core/MASignal.h"

#include "indicators/OverlayTechs.h"

BOOL GetMASignal(CKData* pDay, int* pOut)
{
    int nState = 0;
    BOOL bArranged = FALSE;
    if (pDay) {
        CMA ma;
        ma.m_pKData = pDay;
        ma.ReleaseCache();
        bArranged = ma.GetMAArrangement(pDay->GetSize() - 1, &nState);
    }
    if (pOut)
        *pOut = bArranged ? nState : 0;
    return bArranged;
}
