#include "kline/KLineDialogs.h"

#include "indicators/dlg/SetParamDlg.h"
#include "kline/ChartInfoDlgs.h"

INT_PTR RunTechChooser(CWnd* pParent, const tech_chooser_t& how)
{
    CSetParamDlg dlg(pParent);
    dlg.m_nInitTechId = how.nInitTechId;
    dlg.m_bAddMode = how.bAddMode != FALSE;
    dlg.m_bReplaceMode = how.bReplaceMode != FALSE;
    dlg.m_nReplaceIndex = how.nReplaceIndex;
    return dlg.DoModal();
}

void RunIntervalStats(CWnd* pParent, int nKType, int nFirst, int nLast, CKData* pBars, const stockfinance_t* pFinance)
{
    CInvervalEstimationDlg dlg(pParent);
    dlg.m_nPeriod = nKType;
    dlg.m_nStart = nFirst;
    dlg.m_nEnd = nLast;
    dlg.m_pKData = pBars;
    dlg.m_pFinance = pFinance;
    dlg.DoModal();
}
