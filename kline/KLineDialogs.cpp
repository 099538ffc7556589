/*
 * Both functions trace their arguments and return at once without opening a window; the chooser's
 * result is always 0.
 */
#include "kline/KLineDialogs.h"

#include "platform/base/debug.h"

INT_PTR RunTechChooser(CWnd*, const tech_chooser_t& how)
{
    TRACE(L"kline: the indicator chooser (%d) is not built yet\n", how.nInitTechId);
    return 0;
}

void RunIntervalStats(CWnd*, int nKType, int nFirst, int nLast, CKData*, const stockfinance_t*)
{
    TRACE(L"kline: interval statistics of %d..%d in period %d are not built yet\n", nFirst, nLast, nKType);
}
