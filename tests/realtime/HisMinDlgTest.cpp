// The history-minute dialog: one past day against the close of the day before, stepped with
// Page Up and Page Down through the day bars, its caption, late answers and closing.
#include "core/HostObjects.h"
#include "core/ViewMessages.h"
#include "outside/tallybase/KData.h"
#include "outside/ticksmith/Ticksmith.h"
#include "platform/base/clock.h"
#include "realtime/HisMinDlg.h"
#include "realtime/RealTimeIds.h"
#include "realtime/RealTimeScale.h"
#include "realtime/RealtimeItem.h"
#include "tests/realtime/MinuteTestSupport.h"
#include "tests/support/ScriptedHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using minutetest::At;
using minutetest::Key;
using Calls = std::vector<std::string>;

// The dates d0 .. d9: 2 to 11 January 2024 (weekdays and weekend alike: the bars decide).
int Day(int i) { return 20240102 + i; }
// Each bar closes 0.1 above the one before, from 10.0 on d0 to 10.9 on d9, so a price tells which
// bar it came from; the day before Day(5) closed at Close(4) = 10.4.
float Close(int i) { return 10.0f + 0.1f * i; }

// A window that logs WM_CHILDDLG_CLOSE and destroys the dialog it is told of.
class CNotifyWnd : public CWnd {
public:
    int m_nCloses = 0;
    CDialog* m_pDlg = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CHILDDLG_CLOSE) {
            ++m_nCloses;
            // With no dialog set the message is just counted. Otherwise the window goes while the
            // sender is still handling its own close, which the dialog must survive.
            if (m_pDlg)
                m_pDlg->DestroyWindow();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class HisMinDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::SetResourceFolder(testsupport::HostResourceFolder());
        // At gives seconds and the clock takes milliseconds; the cast comes before the
        // multiplication because the product does not fit 32 bits. The day is the one after the
        // last bar.
        plat::SetClock(plat::ClockMode::Stepped, static_cast<std::int64_t>(At(2024, 1, 12, 10, 30)) * 1000);
        m_data.m_codeTable.Add(Key("SH600000"), "浦发银行");
        TicksmithServices services;
        services.pCodeTable = &m_data.m_codeTable;
        TicksmithRegister(&services);
        SetHostDataRequest(&m_data);
        for (int i = 0; i < 10; ++i) {
            kdata_t bar{};
            bar.m_dwMarket = MARKET_SHSE;
            std::memcpy(bar.m_szCode, "600000", 6);
            bar.m_date = static_cast<DWORD>(Day(i));
            bar.m_fOpen = bar.m_fHigh = bar.m_fLow = bar.m_fClose = Close(i);
            bar.m_fVolume = 1000;
            bar.m_fAmount = 10000;
            // The result is checked bar by bar, since the stepping tests rely on the whole series
            // d0 to d9 being there.
            ASSERT_GE(m_bars.InsertKDataSort(bar), 0);
        }
        ASSERT_TRUE(m_owner.CreateEx(0, nullptr, L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
    }
    void TearDown() override
    {
        // The notify window may have destroyed the dialog window already. What is left goes before
        // its owner, and the global registrations are cleared because they point into m_data,
        // which dies with the fixture.
        if (m_pDlg && ::IsWindow(m_pDlg->GetSafeHwnd()))
            m_pDlg->DestroyWindow();
        m_pDlg.reset();
        m_owner.DestroyWindow();
        TicksmithRegister(nullptr);
        SetHostDataRequest(nullptr);
        plat::SetClock(plat::ClockMode::Real);
    }
    // A modeless dialog on bar i (or a date of no bar) of the series.
    void Open(int nDate, float fPrevClose, CKData* pBars, const char* szKey = "SH600000")
    {
        // The table test opens one dialog after another, so the window of the last one is
        // destroyed before its object is replaced.
        if (m_pDlg && ::IsWindow(m_pDlg->GetSafeHwnd()))
            m_pDlg->DestroyWindow();
        m_pDlg = std::make_unique<CHisMinDlg>();
        // The fields are set before Create, because the tests expect the request and the caption
        // as soon as Open returns.
        m_pDlg->m_pDataRequest = &m_data;
        m_pDlg->m_key = Key(szKey);
        m_pDlg->m_nDate = nDate;
        m_pDlg->m_fPrevClose = fPrevClose;
        m_pDlg->m_pDayBars = pBars;
        m_pDlg->m_pNotifyWnd = &m_notify;
        // Cleared just before Create, so that the log holds what this opening asks for and nothing
        // from an earlier one.
        m_data.Clear();
        ASSERT_TRUE(m_pDlg->Create(IDD_HISMIN, &m_owner));
    }
    // A key the chart gets while it has the focus, through the message loop.
    void Press(UINT nKey)
    {
        m_pDlg->m_pChild->SetFocus();
        // Posted, not sent: a sent message would go straight to the window procedure and pass the
        // message loop by.
        m_pDlg->m_pChild->PostMessage(WM_KEYDOWN, nKey, 1);
        plat::PumpUntilIdle();
    }
    void Wait(int ms)
    {
        // The stepped clock moves first and the queue is drained after it, so that work the step
        // made due is done before the test looks.
        plat::StepClock(ms);
        plat::PumpUntilIdle();
    }
    std::wstring Caption() const
    {
        CString s;
        m_pDlg->GetWindowText(s);
        return s.GetString();
    }
    // The reference lives no longer than the chart window; take it anew after each Open.
    CRealTime& Chart() { return m_pDlg->m_pChild->m_realTime; }

    // Declared before m_pDlg and so destroyed after it: the dialog holds plain pointers to the
    // log, the bars and the notify window.
    minutetest::CCallLogDataRequest m_data;
    CKData m_bars;
    CWnd m_owner;
    CNotifyWnd m_notify;
    std::unique_ptr<CHisMinDlg> m_pDlg;
};

TEST_F(HisMinDlgTest, TheDialogShowsTheDayAskedForAgainstThePreviousClose)
{
    Open(Day(5), Close(4), &m_bars);
    ASSERT_NE(m_pDlg->m_pChild, nullptr);
    EXPECT_EQ(m_pDlg->m_pChild->GetDlgCtrlID(), static_cast<int>(IDC_HISMIN_CHART));
    // The line ends with the date and the day offset: Day(5) is 20240107, asked for with offset 0.
    EXPECT_EQ(m_data.Calls(), Calls{"RequestHisMinute SHSE600000 20240107 0"});
    EXPECT_EQ(Caption(), L"浦发银行(600000)   20240107");
    EXPECT_TRUE(m_pDlg->m_pChild->m_bHistoryMode);
    EXPECT_TRUE(Chart().m_bHistory);
    EXPECT_DOUBLE_EQ(Chart().GetReferencePrice(), Close(4));
    CRect rcDlg, rcChild;
    m_pDlg->GetClientRect(&rcDlg);
    m_pDlg->m_pChild->GetClientRect(&rcChild);
    // The chart has to fill the whole client area of the dialog.
    EXPECT_EQ(rcChild.Size(), rcDlg.Size());

    Open(Day(5), Close(4), &m_bars, "SH600036");
    EXPECT_EQ(Caption(), L"(600036)   20240107") << "a stock the code table lacks has no name";
}

// Each case opens on a date, presses one key and looks for one request or none. Page Up from
// Day(5) shows 20240106 against Close(3) = 10.3; the first bar has no bar before it, so its
// previous close is 0.
TEST_F(HisMinDlgTest, PageUpAndPageDownStepThroughTheDayBars)
{
    CKData none;
    const struct {
        const char* szCase;
        int nDate;
        UINT nKey;
        CKData* pBars;
        int nShown;    // -1: no step
        float fPrevClose;
    } cases[] = {
        {"previous day", Day(5), VK_PRIOR, &m_bars, Day(4), Close(3)},
        {"next day", Day(5), VK_NEXT, &m_bars, Day(6), Close(5)},
        {"to the first bar", Day(1), VK_PRIOR, &m_bars, Day(0), 0.0f},
        {"before the first bar", Day(0), VK_PRIOR, &m_bars, -1, 0},
        {"after the last bar", Day(9), VK_NEXT, &m_bars, -1, 0},
        {"a date of no bar", 20240301, VK_NEXT, &m_bars, -1, 0},
        {"no day bars", Day(5), VK_NEXT, &none, -1, 0},
        {"no series", Day(5), VK_NEXT, nullptr, -1, 0},
    };
    for (const auto& c : cases) {
        // The opening close of 1.0 matches no expected value, so a step that kept the old one
        // would fail.
        Open(c.nDate, 1.0f, c.pBars);
        const std::wstring before = Caption();
        m_data.Clear();
        Press(c.nKey);
        // A step comes only after a pause. Without this wait the cases that expect no request
        // would pass even if one were on its way.
        Wait(100);
        if (c.nShown < 0) {
            EXPECT_EQ(m_data.Calls(), Calls{}) << c.szCase;
            EXPECT_EQ(Caption(), before) << c.szCase;
            continue;
        }
        EXPECT_EQ(m_data.Calls(), Calls{"RequestHisMinute SHSE600000 " + std::to_string(c.nShown) + " 0"}) << c.szCase;
        EXPECT_EQ(m_pDlg->m_nDate, c.nShown) << c.szCase;
        EXPECT_FLOAT_EQ(Chart().m_fPrevClose, c.fPrevClose) << c.szCase;
        EXPECT_NE(Caption().find(std::to_wstring(c.nShown)), std::wstring::npos) << c.szCase;
    }
}

// Three presses 30 ms apart end as one step of one day, from 20240107 to 20240108, not three steps
// to 20240110.
TEST_F(HisMinDlgTest, HeldKeysStepOncePerPause)
{
    Open(Day(5), Close(4), &m_bars);
    m_data.Clear();
    for (int i = 0; i < 3; ++i) {
        Press(VK_NEXT);
        Wait(30);
    }
    // By now 90 ms have passed since the first key but only 30 ms since the last, and nothing may
    // have been asked for yet.
    EXPECT_EQ(m_data.Calls(), Calls{});
    Wait(100);
    EXPECT_EQ(m_data.Calls(), Calls{"RequestHisMinute SHSE600000 20240108 0"});
}

TEST_F(HisMinDlgTest, ALateAnswerForTheDayLeftIsNotShown)
{
    Open(Day(5), Close(4), &m_bars);
    Press(VK_PRIOR);
    // Lets the step to 6 January happen, so that the answer for the 7th is out of date when it
    // arrives.
    Wait(100);
    const stockkey_t key = Key("SH600000");
    std::vector<minute_t> late = {minutetest::Minute(key, At(2024, 1, 7, 10, 0), 10.5f, 100)};
    std::vector<minute_t> asked = {minutetest::Minute(key, At(2024, 1, 6, 10, 0), 10.4f, 100)};
    // The late answer comes first, when the chart is still empty and has nothing of the new day to
    // hold against it.
    m_data.Deliver(minutetest::Packet(PK_HIS_MINUTE, late));
    m_data.Deliver(minutetest::Packet(PK_HIS_MINUTE, asked));
    ASSERT_FALSE(Chart().m_days[0].IsEmpty());
    EXPECT_EQ(RecordDateCode(Chart().m_days[0][0].m_time), 20240106);
    // The late day must not turn up as a second day either.
    EXPECT_TRUE(Chart().m_days[1].IsEmpty());
}

TEST_F(HisMinDlgTest, ClosingTellsTheNotifyWindowOrEndsTheModalDialog)
{
    // The other tests leave this window uncreated; here it needs a handle to get the close
    // message.
    ASSERT_TRUE(m_notify.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    Open(Day(5), Close(4), &m_bars);
    m_notify.m_pDlg = m_pDlg.get();
    m_pDlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(m_notify.m_nCloses, 1);
    // The handle can still be asked for because only the window is gone; m_pDlg keeps the object.
    EXPECT_FALSE(::IsWindow(m_pDlg->GetSafeHwnd())) << "the notify window destroyed it";
    // TearDown does not destroy this window, so the test does.
    m_notify.DestroyWindow();

    // Modal, as the K-line chart opens it: Esc ends it.
    CHisMinDlg dlg;
    // Set up as in Open but without a notify window, so that closing has to end the modal dialog
    // instead.
    dlg.m_pDataRequest = &m_data;
    dlg.m_key = Key("SH600000");
    dlg.m_nDate = Day(3);
    dlg.m_fPrevClose = Close(2);
    dlg.m_pDayBars = &m_bars;
    m_data.Clear();
    Calls asked;
    plat::ScopedModalHook hook([&](const plat::ModalRequest& r) {
        // The log is copied inside the hook, which shows that the request was made by the time the
        // dialog went modal.
        asked = m_data.Calls();
        EXPECT_EQ(r.nTemplateId, IDD_HISMIN);
        return 0;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(asked, Calls{"RequestHisMinute SHSE600000 20240105 0"});
}

// The lookup goes by the string alone, so renaming the class or dropping its dynamic creation
// breaks it without a compile error. A null object fails the cast check too.
TEST_F(HisMinDlgTest, TheKLineChartFindsTheDialogByItsClassName)
{
    CRuntimeClass* pClass = CRuntimeClass::FromName("CHisMinDlg");
    ASSERT_NE(pClass, nullptr);
    std::unique_ptr<CObject> pObject(pClass->CreateObject());
    EXPECT_NE(dynamic_cast<CHisMinDlg*>(pObject.get()), nullptr);
}

} // namespace
