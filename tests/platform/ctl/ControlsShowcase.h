// The dialog with every kind of control (template 960 of the test resources), filled with the
// same content each time: the snapshot test compares its look, the benchmark paints it.
#pragma once

#include "platform/ctl.h"
#include "platform/mfc.h"

#include <cwchar>
#include <memory>
#include <string>

namespace ctltest {

// The dialog binds its members to the template's controls and fills them with fixed content, so
// that each instance shows the same thing. Creating it leads to OnInitDialog, whose base call runs
// DoDataExchange; only after that do the members have windows to fill. The period and the check
// state travel through the data exchange, while the other contents are set by direct calls.
// Nothing is read from the clock or from outside, which keeps the picture repeatable.
class ControlsShowcase : public CDialog {
public:
    static constexpr UINT kTemplate = 960;
    ControlsShowcase() : CDialog(kTemplate) {}

    CComboBox m_combo;
    CTreeCtrl m_tree;
    CListBox m_list;
    CCheckListBox m_checks;
    CListCtrl m_report;
    CTabCtrl m_tab;
    CRichEditCtrl m_rich;
    CDateTimeCtrl m_date;
    CScrollBar m_bar;
    int m_nPeriod = 12;
    int m_nShowLine = 1;

protected:
    // Runs in both directions. The first pass attaches the control members, and when loading, the
    // last two lines put 12 into the edit and check the box.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, 2005, m_combo);
        DDX_Control(pDX, 2006, m_tree);
        DDX_Control(pDX, 2007, m_list);
        DDX_Control(pDX, 2008, m_checks);
        DDX_Control(pDX, 2009, m_report);
        DDX_Control(pDX, 2010, m_tab);
        DDX_Control(pDX, 2011, m_rich);
        DDX_Control(pDX, 2012, m_date);
        DDX_Control(pDX, 2013, m_bar);
        DDX_Text(pDX, 2001, m_nPeriod);
        DDX_Check(pDX, 2004, m_nShowLine);
    }

    BOOL OnInitDialog() override
    {
        // Must come first: it runs the data exchange that attaches the controls, and the calls
        // below need their windows.
        CDialog::OnInitDialog();
        CheckRadioButton(2002, 2003, 2003);
        for (const wchar_t* s : {L"强烈买进", L"买进", L"无", L"卖出"})
            m_combo.AddString(s);
        m_combo.SetCurSel(2);

        const HTREEITEM hMain = m_tree.InsertItem(L"主图指标");
        for (const wchar_t* s : {L"MA 均线", L"BOLL 布林线", L"SAR 抛物线"})
            m_tree.InsertItem(s, hMain);
        const HTREEITEM hTrend = m_tree.InsertItem(L"趋向指标");
        m_tree.InsertItem(L"MACD 平滑异同", hTrend);
        m_tree.InsertItem(L"超买超卖");
        // Expanded only after its children are in, since an item without children has nothing to
        // open. The other branch stays closed.
        m_tree.Expand(hMain, TVE_EXPAND);
        m_tree.SelectItem(m_tree.GetChildItem(hMain));

        for (const wchar_t* s : {L"2010-05-20 每十股 送3.00股", L"2009-06-18 红利1.20元", L"2008-07-01 配股价8.50元",
                                 L"2007-04-12 送2.00股", L"2006-05-30 红利0.80元"})
            m_list.AddString(s);
        m_list.SetCurSel(1);

        m_checks.SetCheckStyle(BS_AUTOCHECKBOX);
        for (const wchar_t* s : {L"火箭发射", L"快速反弹", L"高台跳水", L"加速下跌"})
            m_checks.AddString(s);
        m_checks.SetCheck(0, 1);
        m_checks.SetCheck(2, 1);

        m_report.InsertColumn(0, L"板块名称", LVCFMT_LEFT, 140);
        m_report.InsertColumn(1, L"板块类别", LVCFMT_LEFT, 100);
        m_report.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
        const wchar_t* rows[][2] = {{L"银行", L"行业"}, {L"上海本地", L"地域"}, {L"沪深300", L"指数"}, {L"融资融券", L"概念"}};
        // The row has to exist before its second column can be given text: InsertItem fills column
        // 0, SetItemText column 1.
        for (int i = 0; i < 4; ++i) {
            m_report.InsertItem(i, rows[i][0]);
            m_report.SetItemText(i, 1, rows[i][1]);
        }
        m_report.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);

        m_tab.InsertItem(0, L"权息资料");
        m_tab.InsertItem(1, L"指标注释");

        CHARFORMAT cf{};
        // Starting from the control's own format fills the mask and the fields not set below.
        // CFE_AUTOCOLOR has to go, or the control would ignore crTextColor.
        m_rich.GetDefaultCharFormat(cf);
        cf.dwEffects &= ~static_cast<DWORD>(CFE_BOLD | CFE_AUTOCOLOR);
        // In twips, twentieths of a point: 180 is 9 points.
        cf.yHeight = 180;
        std::wcsncpy(cf.szFaceName, L"宋体", LF_FACESIZE - 1);
        const std::pair<const wchar_t*, COLORREF> lines[] = {
            {L"MA 移动平均线\n", RGB(40, 40, 40)}, {L"上穿买入\n", RGB(220, 0, 0)}, {L"下穿卖出", RGB(0, 140, 0)}};
        // Each line is added at the end in its own colour. The last has no line break, so no empty
        // fourth line follows.
        for (const auto& [text, color] : lines) {
            cf.crTextColor = color;
            m_rich.SetSelectionCharFormat(cf);
            m_rich.SetSel(-1, -1);
            m_rich.ReplaceSel(text);
        }

        m_date.SetFormat(L"yyyy-MM-dd");
        SYSTEMTIME st{};
        st.wYear = 2010;
        st.wMonth = 5;
        st.wDay = 20;
        m_date.SetTime(&st);

        // Range 0 to 99 with a page of 20, so the furthest position is 99 - 20 + 1 = 80 and the
        // thumb at 30 lies well inside.
        SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 20, 30, 0};
        m_bar.SetScrollInfo(&si);
        // FALSE tells the dialog that the focus is already set; with TRUE it would move it to the
        // first tab stop.
        m_tree.SetFocus();
        return FALSE;
    }
};

} // namespace ctltest
