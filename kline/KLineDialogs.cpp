#include "kline/KLineDialogs.h"

#include "indicators/dlg/SetParamDlg.h"
#include "platform/base/debug.h"

INT_PTR RunTechChooser(CWnd* pParent, const tech_chooser_t& how)
{
    CSetParamDlg dlg(pParent);
    dlg.m_nInitTechId = how.nInitTechId;
    dlg.m_bAddMode = how.bAddMode != FALSE;
    dlg.m_bReplaceMode = how.bReplaceMode != FALSE;
    dlg.m_nReplaceIndex = how.nReplaceIndex;
    return dlg.DoModal();
}

void RunIntervalStats(CWnd*, int nKType, int nFirst, int nLast, CKData*, const stockfinance_t*)
{
    TRACE(L"kline: interval statistics of %d..%d in period %d are not built yet\n", nFirst, nLast, nKType);
}
