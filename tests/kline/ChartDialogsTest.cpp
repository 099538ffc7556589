// The K-line view's small dialogs opened from its menu: the notes of an indicator, the rights
// history of the stock and the statistics of a selected interval of bars.
#include "core/ColorFont.h"
#include "core/TrellisApp.h"
#include "indicators/dlg/TechParamNoteDlg.h"
#include "kline/ChartInfoDlgs.h"
#include "kline/KLineItem.h"
#include "platform/wnd/ModalHook.h"
#include "tests/kline/KLineFixture.h"
#include "tests/support/ScriptedHost.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace klinetest;

class ChartDialogsTest : public KLineTest {
protected:
    void SetUp() override
    {
        KLineTest::SetUp();
        plat::SetResourceFolder(testsupport::HostResourceFolder());
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 700, 500, nullptr, nullptr));
        m_pItem = new CKLineItem; // deletes itself with its window
        ASSERT_TRUE(m_pItem->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 500), &m_parent, 100));
        m_pItem->SetStock(Sh600000(), 0);
        m_pItem->Reload();
    }
    void TearDown() override
    {
        m_parent.DestroyWindow();
        GetTrellisApp()->m_mapTechNotes.clear();
        KLineTest::TearDown();
    }
    // Runs a view command; f looks at the dialog of the template when it opens, which then closes.
    template <class TDlg>
    void Open(UINT nCommand, UINT nTemplate, const std::function<void(TDlg&)>& f)
    {
        bool bOpened = false;
        plat::ScopedModalHook hook([&](const plat::ModalRequest& r) {
            if (r.kind == plat::ModalKind::Dialog && r.nTemplateId == nTemplate) {
                bOpened = true;
                if (auto* pDlg = dynamic_cast<TDlg*>(CWnd::FromHandlePermanent(r.hWnd)))
                    f(*pDlg);
            }
            return 0;
        });
        m_pItem->SendMessage(WM_COMMAND, nCommand, 0);
        EXPECT_TRUE(bOpened) << nTemplate;
    }
    static CString Text(CWnd& dlg, int nId)
    {
        CString s;
        dlg.GetDlgItemText(nId, s);
        return s;
    }

    CWnd m_parent;
    CKLineItem* m_pItem = nullptr;
};

TEST_F(ChartDialogsTest, TheNotesShowTheSectionAsWrittenInDarkGreySong)
{
    // The notes file as read: MACD has a note, KDJ none, whatever an earlier test left.
    GetTrellisApp()->m_mapTechNotes = {{L"MACD", {L"MACD 指数平滑异同移动平均线\n", L"DIF 上穿 DEA 为买入信号。\n"}}};
    const struct {
        int nTechId;
        CString strTitle, strText;
    } cases[] = {
        {12, L"MACD-指标注释", L"\nMACD 指数平滑异同移动平均线\nDIF 上穿 DEA 为买入信号。\n"},
        {30, L"KDJ-指标注释", L"\n该指标暂缺用法注释!\n"},
    };
    for (const auto& c : cases) {
        m_pItem->m_graph.m_nSelTech = c.nTechId;
        Open<CTechParamNoteDlg>(ID_KLINE_TECH_NOTES, IDD_TECHPARAMNOTE, [&](CTechParamNoteDlg& dlg) {
            CString strTitle, strText;
            dlg.GetWindowText(strTitle);
            EXPECT_EQ(strTitle, c.strTitle);
            dlg.m_edit.GetWindowText(strText);
            strText.Remove(L'\r');
            EXPECT_EQ(strText, c.strText);
            EXPECT_EQ(dlg.m_edit.GetFirstVisibleLine(), 0);
            EXPECT_TRUE(dlg.m_edit.GetStyle() & ES_READONLY);
            dlg.m_edit.SetSel(3, 6);
            CHARFORMATW cf{};
            cf.cbSize = sizeof cf;
            dlg.m_edit.GetSelectionCharFormat(cf);
            EXPECT_EQ(CString(cf.szFaceName), CString(L"宋体"));
            EXPECT_EQ(cf.crTextColor, RGB(40, 40, 40));
            EXPECT_EQ(cf.yHeight, 210);
            EXPECT_FALSE(cf.dwEffects & (CFE_BOLD | CFE_AUTOCOLOR));
        });
    }
}

// A note far longer than the box: written line by line, it still opens at its first line, with
// the rest below to scroll to.
TEST_F(ChartDialogsTest, ANoteLongerThanTheBoxOpensAtItsFirstLine)
{
    std::vector<CString> lines{L"MACD 指数平滑异同移动平均线\n"};
    for (int i = 2; i <= 120; ++i) {
        CString line;
        line.Format(L"第%d行：DIF 上穿 DEA 为买入信号。\n", i);
        lines.push_back(line);
    }
    GetTrellisApp()->m_mapTechNotes[L"MACD"] = lines;
    m_pItem->m_graph.m_nSelTech = 12;
    Open<CTechParamNoteDlg>(ID_KLINE_TECH_NOTES, IDD_TECHPARAMNOTE, [&](CTechParamNoteDlg& dlg) {
        ASSERT_GT(dlg.m_edit.GetLineCount(), 100);
        EXPECT_EQ(dlg.m_edit.GetFirstVisibleLine(), 0);
        // The box can scroll: a line down shows the second line first, and the first is back at
        // the top once scrolled up again.
        dlg.m_edit.LineScroll(1);
        EXPECT_EQ(dlg.m_edit.GetFirstVisibleLine(), 1) << "the note is longer than the box";
        dlg.m_edit.LineScroll(-1);
        EXPECT_EQ(dlg.m_edit.GetFirstVisibleLine(), 0);
    });
}

TEST_F(ChartDialogsTest, RightsLinesSayEachNonZeroPartPerTenShares)
{
    const auto Record = [](DWORD dwDate, float fBonus, float fRights, float fPrice, float fDividend) {
        drdata_t r{};
        r.m_date = dwDate;
        r.m_fBonus = fBonus;
        r.m_fRights = fRights;
        r.m_fRightsPrice = fPrice;
        r.m_fDividend = fDividend;
        return r;
    };
    const struct {
        drdata_t record;
        CString strLine;
    } cases[] = {
        {Record(20100520, 0, 0, 0, 0.12f), L"2010-05-20(每十股  红利1.20元  )"},
        {Record(20100520, 0, 0, 8.5f, 0), L"2010-05-20(每股配股价8.50元)"},
        {Record(20080102, 0.3f, 0.2f, 5, 0.05f), L"2008-01-02(每十股  送3.00股  配2.00股  红利0.50元  每股配股价5.00元)"},
        {Record(20080102, 0, 0, 0, 0), L"2008-01-02()"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatRightsLine(c.record), c.strLine);
}

TEST_F(ChartDialogsTest, IntervalFiguresMatchAHandComputation)
{
    const stockkey_t key = Sh600000();
    packet_t p = Packet(PK_KDATA_DAY, std::vector<kdata_t>{Bar(key, 20240311, 10, 10.8, 9.9, 10.5, 1000),
                                                           Bar(key, 20240312, 10.5, 11.2, 10.1, 11, 2000),
                                                           Bar(key, 20240313, 11, 11.9, 10.9, 11.55, 3000)});
    m_pItem->m_graph.OnReceiveData(&p);
    // Amounts: 10500, 22000 and 34650 (volume × close).
    const struct {
        int nFirst, nLast;
        std::vector<CString> figures; // 5003..5013
    } cases[] = {
        {0, 2, {L"10.00", L"11.90", L"9.90", L"11.55", L"60", L"67", L"11.19", L"10.00%", L"19.05%", L"0.00%", L"3"}},
    };
    for (const auto& c : cases) {
        m_pItem->m_graph.m_nSelFirst = c.nFirst;
        m_pItem->m_graph.m_nSelLast = c.nLast;
        Open<CInvervalEstimationDlg>(ID_KLINE_INTERVAL_STATS, IDD_INTERVAL_STATS, [&](CInvervalEstimationDlg& dlg) {
            for (int i = 0; i < 11; ++i)
                EXPECT_EQ(Text(dlg, 5003 + i), c.figures[static_cast<std::size_t>(i)]) << 5003 + i;
            // A range whose first bar lies after its last has no figures.
            dlg.m_nStart = 2;
            dlg.m_nEnd = 1;
            dlg.Compute();
            EXPECT_EQ(Text(dlg, 5010), CString(L"0.00%"));
            EXPECT_EQ(Text(dlg, 5003), CString(L"0.00"));
            EXPECT_EQ(Text(dlg, 5013), CString(L"0"));
            // One bar: no change, drawn neither as a rise nor as a fall.
            dlg.m_nStart = dlg.m_nEnd = 1;
            dlg.Compute();
            EXPECT_EQ(Text(dlg, 5010), CString(L"0.00%"));
            CWnd* pChange = dlg.GetDlgItem(IDC_INTERVAL_CHANGE);
            CClientDC dc(pChange);
            dlg.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                            reinterpret_cast<LPARAM>(pChange->GetSafeHwnd()));
            EXPECT_EQ(dc.GetTextColor(), GetColorFont()->m_clrRoles[CColorFont::clrPlane]);
        });
    }
    // Without a range of two bars the command opens nothing.
    m_pItem->m_graph.m_nSelFirst = m_pItem->m_graph.m_nSelLast = 1;
    plat::ScopedModalHook hook([](const plat::ModalRequest&) {
        ADD_FAILURE() << "a dialog opened";
        return 0;
    });
    m_pItem->SendMessage(WM_COMMAND, ID_KLINE_INTERVAL_STATS, 0);
}

TEST_F(ChartDialogsTest, PickedMinuteTimesGiveMinuteCodesPastTheSignedRange)
{
    SYSTEMTIME st{};
    st.wYear = 2024;
    st.wMonth = 3;
    st.wDay = 15;
    st.wHour = 10;
    st.wMinute = 30;
    EXPECT_EQ(PickedDateCode(KTYPE_MIN30, st), 3403151030u);
    EXPECT_EQ(PickedDateCode(KTYPE_DAY, st), 20240315u);
    const SYSTEMTIME back = MinuteCodeToSystemTime(3403151030u);
    EXPECT_EQ((std::vector<int>{back.wYear, back.wMonth, back.wDay, back.wHour, back.wMinute}),
              (std::vector<int>{2024, 3, 15, 10, 30}));
}

} // namespace
