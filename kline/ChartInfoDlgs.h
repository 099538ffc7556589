// Two modal dialogs of the K-line chart: the rights and dividend history of its stock
// (CDRInfoDlg, template 396) and the statistics of an interval of its bars
// (CInvervalEstimationDlg, template 304), whose two date pickers move the interval's ends.
#pragma once

#include "core/QuoteRecords.h"
#include "platform/mfc.h"

class CDRData;
class CKData;

enum : UINT {
    IDD_DRINFO = 396,
    IDC_DRINFO_LIST = 430,
    IDC_DRINFO_TAB = 431,
    IDD_INTERVAL_STATS = 304,
    IDC_INTERVAL_START = 5001,
    IDC_INTERVAL_END = 5002,
    IDC_INTERVAL_OPEN = 5003, // 5003..5013: open, high, low, close, volume, amount, average price,
    IDC_INTERVAL_CHANGE = 5010, // change, amplitude, turnover, number of bars
    IDC_INTERVAL_BARS = 5013,
};

class CDRInfoDlg : public CDialog {
public:
    enum { IDD = IDD_DRINFO };
    explicit CDRInfoDlg(CWnd* pParent = nullptr);

    CTabCtrl m_tab;
    CListBox m_listBox;
    const CDRData* m_pDRData = nullptr; // the chart's records, ascending dates; not owned

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnTabChange(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};

// One line of the rights history: the date, then in parentheses the bonus, rights and dividend
// per ten shares and the rights price per share, each only when it is not zero.
CString FormatRightsLine(const drdata_t& record);

class CInvervalEstimationDlg : public CDialog {
public:
    enum { IDD = IDD_INTERVAL_STATS };
    explicit CInvervalEstimationDlg(CWnd* pParent = nullptr);

    // The figures of bars m_nStart..m_nEnd, then ShowFigures.
    void Compute();
    void ShowFigures();

    CDateTimeCtrl m_dtStart;
    CDateTimeCtrl m_dtEnd;
    int m_nPeriod = 5;
    int m_nStart = -1;
    int m_nEnd = -1;
    CKData* m_pKData = nullptr;               // the bars of the period; not owned
    const stockfinance_t* m_pFinance = nullptr; // for the turnover; not owned
    DWORD m_dwStartDate = 0, m_dwEndDate = 0;
    float m_fOpen = 0, m_fHigh = 0, m_fLow = 0, m_fClose = 0;
    float m_fVolume = 0, m_fAmount = 0;
    float m_fAvgPrice = 0, m_fChange = 0, m_fAmplitude = 0;
    double m_dTurnover = 0;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnStartChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnEndChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    // Whether m_nStart..m_nEnd is a range of held bars, first before last.
    bool HasRange() const;
    void PickerChanged(NMHDR* pNMHDR, int* pnIndex);
};

// The date code of a picked time: YYYYMMDD in the day, week, month and year periods, else the
// minute code (year - 1990) * 100000000 + MMDDhhmm.
DWORD PickedDateCode(int nPeriod, const SYSTEMTIME& st);
// A minute code as a time.
SYSTEMTIME MinuteCodeToSystemTime(DWORD dwCode);
