// Tool tips: a tip shows once the mouse rests over its tool and goes when the mouse leaves.
#include "CtlTestSupport.h"

namespace {

// A view that relays its mouse messages to its tip, as the chart views do.
class TipView : public CWnd {
public:
    CToolTipCtrl m_tip;
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_MOUSEMOVE && m_tip.m_hWnd)
            m_tip.RelayEvent(pMsg);
        return CWnd::PreTranslateMessage(pMsg);
    }
};

class ToolTipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Open(400, 300));
        ASSERT_TRUE(view.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host, 1));
        ASSERT_TRUE(view.m_tip.Create(&view));
        const CRect empty(0, 0, 0, 0);
        ASSERT_TRUE(view.m_tip.AddTool(&view, L"", &empty, 1));
        view.m_tip.SetMaxTipWidth(500);
    }
    void Move(POINT pt) { plat::SendMouseInput(host, plat::MouseAction::Move, plat::MouseButton::None, pt); }
    bool TipShown() const { return view.m_tip.IsWindowVisible() != FALSE; }

    wndtest::SteppedClock clock;
    ctltest::HostWnd host;
    TipView view;
};

TEST_F(ToolTipTest, ShowsAfterTheMouseRestsOverTheToolAndHidesWhenItLeaves)
{
    // A marker's rectangle and its text, set as the chart sets them.
    const CRect marker(100, 150, 110, 170);
    view.m_tip.SetToolRect(&view, 1, &marker);
    view.m_tip.UpdateTipText(L"时间:10-05-20\n每10股派现金:1.200元", &view, 1);
    view.m_tip.SendMessage(TTM_ACTIVATE, TRUE);
    Move(POINT{105, 160});
    plat::PumpUntilIdle();
    EXPECT_FALSE(TipShown()); // not at once
    plat::StepClock(499);
    plat::PumpUntilIdle();
    EXPECT_FALSE(TipShown());
    plat::StepClock(1);
    plat::PumpUntilIdle();
    ASSERT_TRUE(TipShown());
    EXPECT_EQ(ctltest::TextOf(view.m_tip), L"时间:10-05-20\n每10股派现金:1.200元");
    // Below the pointer, two lines high.
    CRect rc;
    view.m_tip.GetWindowRect(&rc);
    EXPECT_GT(rc.top, 160);
    EXPECT_GT(rc.Height(), 2 * 12);
    // Leaving the tool for another window: the tip goes at the next look at the pointer.
    plat::SendMouseInput(host, plat::MouseAction::Move, plat::MouseButton::None, POINT{350, 250});
    plat::StepClock(100);
    plat::PumpUntilIdle();
    EXPECT_FALSE(TipShown());
}

TEST_F(ToolTipTest, MovingOffTheToolWithinTheViewHidesTheTipAtOnce)
{
    const CRect marker(100, 150, 110, 170);
    view.m_tip.SetToolRect(&view, 1, &marker);
    view.m_tip.UpdateTipText(L"送3股", &view, 1);
    Move(POINT{105, 160});
    plat::StepClock(500);
    plat::PumpUntilIdle();
    ASSERT_TRUE(TipShown());
    Move(POINT{50, 50});
    EXPECT_FALSE(TipShown());
    // Coming back waits the delay again.
    Move(POINT{104, 158});
    plat::PumpUntilIdle();
    EXPECT_FALSE(TipShown());
    plat::StepClock(500);
    plat::PumpUntilIdle();
    EXPECT_TRUE(TipShown());
}

TEST_F(ToolTipTest, ADeactivatedTipOrAnEmptyTextShowsNothing)
{
    const CRect marker(100, 150, 110, 170);
    view.m_tip.SetToolRect(&view, 1, &marker);
    Move(POINT{105, 160}); // the text is still empty
    plat::StepClock(500);
    plat::PumpUntilIdle();
    EXPECT_FALSE(TipShown());
    view.m_tip.UpdateTipText(L"配股", &view, 1);
    view.m_tip.Activate(FALSE);
    Move(POINT{50, 50});
    Move(POINT{105, 160});
    plat::StepClock(1000);
    plat::PumpUntilIdle();
    EXPECT_FALSE(TipShown());
    view.m_tip.Activate(TRUE);
    Move(POINT{106, 161});
    plat::StepClock(500);
    plat::PumpUntilIdle();
    EXPECT_TRUE(TipShown());
    // The auto-pop delay ends it even while the mouse rests.
    plat::StepClock(5000);
    plat::PumpUntilIdle();
    EXPECT_FALSE(TipShown());
}

} // namespace
