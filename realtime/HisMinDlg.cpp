/*
 * Hosts a chart of one past day in a dialog and pages it through the day bars. The stock, date and
 * previous close must be set before the window is created, because OnCreate reads them for the
 * chart and the caption. A key press goes to RestartPageTimer, and the page timers, when they
 * fire, move to the neighbouring bar through StepTo. Without day bars the dialog stays on its
 * first day.
 */
#include "realtime/HisMinDlg.h"

#include "core/HostInterfaces.h"
#include "core/StockCode.h"
#include "core/StockTime.h"
#include "core/ViewMessages.h"
#include "outside/tallybase/KData.h"
#include "outside/ticksmith/Ticksmith.h"
#include "realtime/PageKeyTimer.h"
#include "realtime/RealtimeItem.h"

IMPLEMENT_DYNCREATE(CHisMinDlg, CDialog)

BEGIN_MESSAGE_MAP(CHisMinDlg, CDialog)
    ON_WM_CREATE()
    ON_WM_KEYDOWN()
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

// The day of a bar's date field: a day code as it is, a minute code's day for minute bars.
int DayOfBarDate(int nDate)
{
    // 99991231 is the largest YYYYMMDD value, so 20240315 comes back unchanged; a larger number is
    // converted as a minute code, or returned as it is if that fails.
    if (nDate <= 99991231)
        return nDate;
    time_t t = 0;
    return FromStockTimeMin(static_cast<DWORD>(nDate), &t) ? ToStockTimeDay(&t) : nDate;
}

} // namespace

CHisMinDlg::CHisMinDlg() : CDialog(IDD_HISMIN) {}

int CHisMinDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDialog::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_pChild = dynamic_cast<CRealtimeItem*>(RUNTIME_CLASS(CRealtimeItem)->CreateObject());
    if (!m_pChild)
        return -1;
    m_pChild->m_pCategoryMgr = m_pCategoryMgr;
    m_pChild->m_pDataRequest = m_pDataRequest;
    m_pChild->SetStock(m_key, 0);
    CRect rc;
    GetClientRect(&rc);
    if (!m_pChild->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rc, this, IDC_HISMIN_CHART)) {
        m_pChild = nullptr; // a view deletes itself also when its window could not be made
        return -1;
    }
    m_pChild->m_bHistoryMode = 1;
    m_pChild->m_realTime.m_bHistory = 1;
    m_pChild->SetHistoryDay(DayOfBarDate(m_nDate), m_fPrevClose);
    UpdateCaption();
    return 0;
}

void CHisMinDlg::UpdateCaption()
{
    CString strName;
    // Without a table or a matching entry the name stays empty and the caption starts at the
    // bracket.
    if (IStkCodeTable* pTable = GetStkCodeTable())
        if (const stkcode_t* pEntry = pTable->FindByKey(m_key))
            strName = CString(pEntry->m_strName.c_str());
    CString strCaption;
    strCaption.Format(L"%s(%hs)   %u", strName.GetString(), m_key.m_szCode, static_cast<unsigned>(m_nDate));
    SetWindowText(strCaption);
}

BOOL CHisMinDlg::PreTranslateMessage(MSG* pMsg)
{
    // Keys reach the dialog also while the chart has the focus.
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd != m_hWnd)
        SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
    return CDialog::PreTranslateMessage(pMsg);
}

void CHisMinDlg::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    RestartPageTimer(this, nChar);
    CDialog::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CHisMinDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != IDT_PAGE_PREV && nIDEvent != IDT_PAGE_NEXT) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    // A window timer repeats until killed; this makes each one a single step.
    KillTimer(nIDEvent);
    if (!m_pDayBars)
        return;
    const int i = m_pDayBars->GetIndexByDate(static_cast<DWORD>(m_nDate));
    // A negative index steps neither way, and the ends do not wrap: with 5 bars, index 4 has no
    // next.
    if (nIDEvent == IDT_PAGE_PREV && i > 0)
        StepTo(i - 1);
    else if (nIDEvent == IDT_PAGE_NEXT && i >= 0 && i < m_pDayBars->GetSize() - 1)
        StepTo(i + 1);
}

void CHisMinDlg::StepTo(int j)
{
    m_nDate = static_cast<int>((*m_pDayBars)[j].m_date);
    // The first bar has no predecessor, so its previous close is 0.
    m_fPrevClose = j > 0 ? (*m_pDayBars)[j - 1].m_fClose : 0.0f;
    UpdateCaption();
    if (m_pChild)
        m_pChild->SetHistoryDay(DayOfBarDate(m_nDate), m_fPrevClose);
}

void CHisMinDlg::OnCancel()
{
    if (m_pNotifyWnd) {
        // The notified window decides what happens next; the dialog does not end itself here.
        m_pNotifyWnd->SendMessage(WM_CHILDDLG_CLOSE, 0, 0);
        return;
    }
    CDialog::OnCancel();
}
