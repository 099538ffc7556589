/*
 * Fills two information dialogs from data that the opener sets beforehand and that they do not
 * own. The rights dialog turns each record into one line of a list. The interval dialog sums up
 * the bars between two indices; a date picker changes an index only when a bar has exactly the
 * picked date code, and then all figures are computed and shown again. Bar dates are packed
 * decimal numbers in one of two layouts, chosen by the period.
 */
#include "kline/ChartInfoDlgs.h"

#include "core/ColorFont.h"
#include "core/ListFormat.h"
#include "core/QuoteMath.h"
#include "core/StockHelpers.h"
#include "outside/tallybase/DRData.h"
#include "outside/tallybase/KData.h"
#include "outside/tallybase/KTypes.h"

#include <cmath>
#include <cstring>
#include <cwchar>

// --- Rights history -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDRInfoDlg, CDialog)
    ON_NOTIFY(TCN_SELCHANGE, IDC_DRINFO_TAB, OnTabChange)
END_MESSAGE_MAP()

CDRInfoDlg::CDRInfoDlg(CWnd* pParent) : CDialog(IDD_DRINFO, pParent) {}

// The share and dividend amounts are stored per share and shown per ten. A date of 20230615 with a
// bonus of 0.3 and a dividend of 0.15 gives "2023-06-15(每十股  送3.00股  红利1.50元  )". A record with
// all amounts zero gives the date and empty brackets.
CString FormatRightsLine(const drdata_t& record)
{
    CString strLine;
    strLine.Format(L"%.2d-%.2d-%.2d", static_cast<int>(record.m_date / 10000), static_cast<int>(record.m_date % 10000 / 100),
                   static_cast<int>(record.m_date % 100));
    const auto NonZero = [](float f) { return std::fabs(f) > 1e-6f; };
    CString strParts;
    CString s;
    if (NonZero(record.m_fBonus)) {
        s.Format(L"送%0.2f股  ", record.m_fBonus * 10);
        strParts += s;
    }
    if (NonZero(record.m_fRights)) {
        s.Format(L"配%0.2f股  ", record.m_fRights * 10);
        strParts += s;
    }
    if (NonZero(record.m_fDividend)) {
        s.Format(L"红利%0.2f元  ", record.m_fDividend * 10);
        strParts += s;
    }
    // The heading is added before the rights price, which is quoted per share; a record with
    // nothing but that price gets no per-ten heading.
    if (!strParts.IsEmpty())
        strParts = L"每十股  " + strParts;
    if (NonZero(record.m_fRightsPrice)) {
        s.Format(L"每股配股价%0.2f元", record.m_fRightsPrice);
        strParts += s;
    }
    return strLine + L"(" + strParts + L")";
}

BOOL CDRInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_tab.SubclassDlgItem(IDC_DRINFO_TAB, this);
    m_listBox.SubclassDlgItem(IDC_DRINFO_LIST, this);
    m_tab.InsertItem(0, L"权息资料");
    // Without records the window keeps its template title and the list stays empty.
    if (!m_pDRData || m_pDRData->GetSize() == 0)
        return TRUE;
    const drdata_t& first = (*m_pDRData)[0];
    // Nine zeroed bytes leave a terminator after the copy, provided the record's code field has at
    // most eight.
    char szCode[9] = {};
    std::memcpy(szCode, first.m_szCode, sizeof first.m_szCode);
    SetWindowText(GetStockNameByCode(szCode, first.m_dwMarket) + L"(" + CString(szCode) + L")");
    // Runs backwards, so the last record of the array stands at the top of the list.
    for (int i = m_pDRData->GetSize() - 1; i >= 0; --i) {
        const int nItem = m_listBox.AddString(FormatRightsLine((*m_pDRData)[i]));
        m_listBox.SetItemHeight(nItem, 16);
    }
    return TRUE;
}

// There is a single tab, so a change has nothing to switch.
void CDRInfoDlg::OnTabChange(NMHDR*, LRESULT* pResult) { *pResult = 0; }

// --- Interval statistics ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CInvervalEstimationDlg, CDialog)
    ON_NOTIFY(DTN_DATETIMECHANGE, IDC_INTERVAL_START, OnStartChanged)
    ON_NOTIFY(DTN_DATETIMECHANGE, IDC_INTERVAL_END, OnEndChanged)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

namespace {

// Relies on the period constants from KTYPE_DAY to KTYPE_YEAR being one unbroken run of numbers.
bool IsDayBased(int nPeriod) { return nPeriod >= KTYPE_DAY && nPeriod <= KTYPE_YEAR; }

SYSTEMTIME DayCodeToSystemTime(DWORD d)
{
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(d / 10000);
    st.wMonth = static_cast<WORD>(d % 10000 / 100);
    st.wDay = static_cast<WORD>(d % 100);
    return st;
}

} // namespace

// Unpacks years since 1990, month, day, hour and minute, two digits each: 3403051430 is 34 + 1990
// = 2024, March 5, 14:30. Codes of this layout fit a DWORD up to the end of 2032.
SYSTEMTIME MinuteCodeToSystemTime(DWORD dwCode)
{
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(dwCode / 100000000u + 1990);
    st.wMonth = static_cast<WORD>(dwCode % 100000000u / 1000000u);
    st.wDay = static_cast<WORD>(dwCode % 1000000u / 10000u);
    st.wHour = static_cast<WORD>(dwCode % 10000u / 100u);
    st.wMinute = static_cast<WORD>(dwCode % 100u);
    return st;
}

// Packs a picked time the way the bars store theirs, since PickerChanged compares the two for
// equality. March 5, 2024 becomes 20240305 for a day-based period; at 14:30 it becomes 3403051430
// for the others. Seconds are dropped.
DWORD PickedDateCode(int nPeriod, const SYSTEMTIME& st)
{
    if (IsDayBased(nPeriod))
        return static_cast<DWORD>(st.wYear) * 10000u + st.wMonth * 100u + st.wDay;
    // Unsigned: the years after 2011 take the code past the largest signed 32-bit number.
    return static_cast<DWORD>(st.wYear - 1990) * 100000000u + st.wMonth * 1000000u + st.wDay * 10000u +
           st.wHour * 100u + st.wMinute;
}

CInvervalEstimationDlg::CInvervalEstimationDlg(CWnd* pParent) : CDialog(IDD_INTERVAL_STATS, pParent) {}

bool CInvervalEstimationDlg::HasRange() const
{
    // Both ends are inclusive indices. An empty series fails the last test, because the end is
    // then at least 0 and the size is 0.
    return m_pKData && m_nStart >= 0 && m_nStart <= m_nEnd && m_nEnd < m_pKData->GetSize();
}

BOOL CInvervalEstimationDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_dtStart.SubclassDlgItem(IDC_INTERVAL_START, this);
    m_dtEnd.SubclassDlgItem(IDC_INTERVAL_END, this);
    // Must come before the pickers are set, because it fills the two date codes they start from.
    Compute();
    if (IsDayBased(m_nPeriod)) {
        m_dtStart.SetFormat(L"yyyy-MM-dd");
        m_dtEnd.SetFormat(L"yyyy-MM-dd");
        const SYSTEMTIME stStart = DayCodeToSystemTime(m_dwStartDate), stEnd = DayCodeToSystemTime(m_dwEndDate);
        m_dtStart.SetTime(&stStart);
        m_dtEnd.SetTime(&stEnd);
    } else {
        // The year is not displayed, but the picker still carries it, and the code built from a
        // picked time needs it.
        m_dtStart.SetFormat(L"MM/dd/HH:mm");
        m_dtEnd.SetFormat(L"MM/dd/HH:mm");
        const SYSTEMTIME stStart = MinuteCodeToSystemTime(m_dwStartDate), stEnd = MinuteCodeToSystemTime(m_dwEndDate);
        m_dtStart.SetTime(&stStart);
        m_dtEnd.SetTime(&stEnd);
    }
    return TRUE;
}

void CInvervalEstimationDlg::Compute()
{
    // Everything is cleared first, so an invalid range shows zeros and not the figures of the
    // range before.
    m_dwStartDate = m_dwEndDate = 0;
    m_fOpen = m_fHigh = m_fLow = m_fClose = m_fVolume = m_fAmount = 0;
    m_fAvgPrice = m_fChange = m_fAmplitude = 0;
    m_dTurnover = 0;
    // A range whose first bar lies after its last (or outside the bars) has no figures.
    if (HasRange()) {
        const kdata_t* pBars = m_pKData->GetData();
        const kdata_t& first = pBars[m_nStart];
        const kdata_t& last = pBars[m_nEnd];
        m_dwStartDate = first.m_date;
        m_dwEndDate = last.m_date;
        m_fOpen = first.m_fOpen;
        m_fHigh = first.m_fHigh;
        m_fLow = first.m_fLow;
        m_fClose = last.m_fClose;
        for (int i = m_nStart; i <= m_nEnd; ++i) {
            m_fHigh = std::max(m_fHigh, pBars[i].m_fHigh);
            m_fLow = std::min(m_fLow, pBars[i].m_fLow);
            m_fVolume += pBars[i].m_fVolume;
            m_fAmount += pBars[i].m_fAmount;
        }
        // Keeps a range without trading from dividing by zero; its average stays 0.
        if (m_fVolume >= 1)
            m_fAvgPrice = m_fAmount / m_fVolume;
        // The base is the close of the first bar, so a one-bar range has a change of 0. With a
        // base of 10, a last close of 11, a high of 12 and a low of 9, the change is 10 % and the
        // amplitude 30 %.
        const float fBase = first.m_fClose;
        if (fBase > 0.0001f) {
            m_fChange = (m_fClose - fBase) * 100 / fBase;
            m_fAmplitude = (m_fHigh - m_fLow) * 100 / fBase;
        }
        double dTurnover = 0;
        // The turnover stays 0 without finance data or when the calculation reports failure.
        if (m_pFinance && CalcTurnover(&dTurnover, *m_pFinance, m_fVolume))
            m_dTurnover = dTurnover;
    }
    ShowFigures();
}

void CInvervalEstimationDlg::ShowFigures()
{
    // Without a window the figures are still computed, just not displayed.
    if (!m_hWnd)
        return;
    const auto Show = [this](int nId, LPCWSTR szFormat, double v) { SetDlgItemText(nId, FormatFigure(szFormat, v)); };
    Show(5003, L"%.2f", m_fOpen);
    Show(5004, L"%.2f", m_fHigh);
    Show(5005, L"%.2f", m_fLow);
    Show(5006, L"%.2f", m_fClose);
    // Volume is shown in hundreds and amount in thousands, while the average price was taken from
    // the undivided sums.
    Show(5007, L"%.0f", m_fVolume / 100);
    Show(5008, L"%.0f", m_fAmount / 1000);
    Show(5009, L"%.2f", m_fAvgPrice);
    Show(5010, L"%.2f%%", m_fChange);
    Show(5011, L"%.2f%%", m_fAmplitude);
    Show(5012, L"%.2f%%", m_dTurnover);
    CString s;
    // Both end bars count: indices 10 to 14 make 5 bars.
    s.Format(L"%d", HasRange() ? m_nEnd - m_nStart + 1 : 0);
    SetDlgItemText(IDC_INTERVAL_BARS, s);
}

void CInvervalEstimationDlg::PickerChanged(NMHDR* pNMHDR, int* pnIndex)
{
    const auto* pChange = reinterpret_cast<const NMDATETIMECHANGE*>(pNMHDR);
    if (!pChange || !m_pKData)
        return;
    const DWORD dwCode = PickedDateCode(m_nPeriod, pChange->st);
    const kdata_t* pBars = m_pKData->GetData();
    // A date without a bar leaves the index as it was, so the figures stay the same. A start
    // picked after the end is accepted, and the range then has no figures.
    for (int i = 0; i < m_pKData->GetSize(); ++i) {
        if (pBars[i].m_date == dwCode) {
            *pnIndex = i;
            break;
        }
    }
    Compute();
}

void CInvervalEstimationDlg::OnStartChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    PickerChanged(pNMHDR, &m_nStart);
    *pResult = 0;
}

void CInvervalEstimationDlg::OnEndChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    PickerChanged(pNMHDR, &m_nEnd);
    *pResult = 0;
}

HBRUSH CInvervalEstimationDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // Called first because the default handling sets the text colour too and would undo the one
    // chosen below.
    HBRUSH hBrush = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    if (pWnd && pWnd->GetDlgCtrlID() == IDC_INTERVAL_CHANGE) {
        CString s;
        pWnd->GetWindowText(s);
        // Cuts off the percent sign, so "-3.25%" is read as -3.25. The test for empty text keeps
        // the length passed to Left from being -1.
        const double v = s.IsEmpty() ? 0 : std::wcstod(s.Left(s.GetLength() - 1).GetString(), nullptr);
        // A change of 0.00 % is neither a rise nor a fall.
        const int nRole = v > 0.0001 ? CColorFont::clrRise : v < -0.0001 ? CColorFont::clrFall : CColorFont::clrPlane;
        pDC->SetTextColor(GetColorFont()->m_clrRoles[static_cast<std::size_t>(nRole)]);
    }
    return hBrush;
}
