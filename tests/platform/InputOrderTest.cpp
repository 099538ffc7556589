// Where input takes its turn among a thread's messages: after what was sent and posted before
// it, before paints and timers; and the mouse move that follows a change of the capture.
#include "WndTestSupport.h"

#include "platform/wnd/Input.h"
#include "platform/wnd/MessageLoop.h"

#include <string>
#include <vector>

namespace {

using plat::MouseAction;
using plat::MouseButton;

constexpr UINT WM_TEST_POSTED = WM_APP + 1;

// A window that logs the mouse messages it gets with their client points ("name:down 5,5"), and
// the posted test message with its wParam.
class MouseLogWnd : public CWnd {
public:
    MouseLogWnd(std::string name, std::vector<std::string>* pLog) : m_name(std::move(name)), m_pLog(pLog) {}

    BOOL CreateTop(const CRect& rc)
    {
        return CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, rc.left, rc.top, rc.Width(), rc.Height(), nullptr,
                        nullptr);
    }
    BOOL CreateChild(CWnd* pParent, const CRect& rc) { return CWnd::CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, rc, pParent, 0); }

    bool m_bCaptureOnPress = false; // takes the mouse on a press and lets it go on the release
    CWnd* m_pForwardPressTo = nullptr; // posts each press on to that window, as the stock list does

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const std::string at = " " + std::to_string(GET_X_LPARAM(lParam)) + "," + std::to_string(GET_Y_LPARAM(lParam));
        switch (message) {
        case WM_MOUSEMOVE: Log("move" + at); break;
        case WM_LBUTTONDOWN:
            Log("down" + at);
            if (m_pForwardPressTo)
                m_pForwardPressTo->PostMessage(WM_LBUTTONDOWN, wParam, lParam);
            if (m_bCaptureOnPress)
                SetCapture();
            break;
        case WM_LBUTTONUP:
            Log("up" + at);
            if (m_bCaptureOnPress && GetCapture() == this)
                ::ReleaseCapture();
            break;
        case WM_TEST_POSTED: Log("posted " + std::to_string(wParam)); return 0;
        case WM_PAINT: {
            Log("paint");
            CPaintDC dc(this);
            return 0;
        }
        case WM_TIMER: Log("timer"); KillTimer(wParam); return 0;
        default: break;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    void Log(const std::string& what) { m_pLog->push_back(m_name + ":" + what); }
    std::string m_name;
    std::vector<std::string>* m_pLog;
};

class InputOrder : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::SetClock(plat::ClockMode::Stepped, 1'700'000'000'000);
        ASSERT_TRUE(m_top.CreateTop(CRect(0, 0, 200, 100)));
        ASSERT_TRUE(m_bar.CreateChild(&m_top, CRect(0, 80, 200, 100)));
        plat::PumpUntilIdle();
        m_log.clear();
    }
    void TearDown() override
    {
        if (CWnd::GetCapture())
            ::ReleaseCapture();
        m_top.DestroyWindow();
        plat::PumpUntilIdle();
        plat::SetClock(plat::ClockMode::Real);
    }
    void Mouse(MouseAction action, POINT pt) { plat::SendMouseInput(m_top, action, MouseButton::Left, pt); }

    std::vector<std::string> m_log;
    MouseLogWnd m_top{"top", &m_log};
    MouseLogWnd m_bar{"bar", &m_log};
};

// The top window passes its presses on to the bar with PostMessage; the bar takes the mouse on
// the press. The release right after the press must find the bar holding the mouse.
TEST_F(InputOrder, APressPostedOnIsHandledBeforeTheReleaseThatFollowsIt)
{
    m_top.m_pForwardPressTo = &m_bar;
    m_bar.m_bCaptureOnPress = true;
    Mouse(MouseAction::Down, POINT{150, 20});
    Mouse(MouseAction::Up, POINT{150, 20});
    EXPECT_EQ(CWnd::GetCapture(), nullptr) << "the release reached the bar and let the mouse go";
    const std::vector<std::string> expected = {"top:down 150,20", "bar:down 150,20", "bar:up 150,-60"};
    EXPECT_EQ(m_log, expected);
}

// Queued input waits behind every posted message, the ones posted after it included, and comes
// before the paint and the timer that were due before it arrived.
TEST_F(InputOrder, QueuedInputComesAfterPostedMessagesAndBeforePaintsAndTimers)
{
    m_top.SetTimer(1, 10, nullptr);
    plat::StepClock(10);
    m_top.Invalidate();
    m_top.PostMessage(WM_TEST_POSTED, 1);
    plat::PostScreenMouseInput(MouseAction::Down, MouseButton::Left, POINT{20, 20});
    m_top.PostMessage(WM_TEST_POSTED, 2);
    EXPECT_TRUE(m_log.empty()) << "nothing runs before the loop does";
    plat::PumpMessages();
    const std::vector<std::string> expected = {"top:posted 1", "top:posted 2", "top:down 20,20", "top:paint", "bar:paint",
                                               "top:timer"};
    EXPECT_EQ(m_log, expected);
    plat::SendMouseInput(m_top, MouseAction::Up, MouseButton::Left, POINT{20, 20});
}

// Letting the mouse go, or another window taking it, is followed by a mouse move at the cursor,
// without the mouse moving, so that a window can put back the mode and cursor of the point.
TEST_F(InputOrder, AChangeOfTheCaptureIsFollowedByAMoveAtTheCursor)
{
    m_top.m_bCaptureOnPress = true;
    Mouse(MouseAction::Down, POINT{30, 40});
    Mouse(MouseAction::Up, POINT{30, 40});
    plat::PumpMessages();
    std::vector<std::string> expected = {"top:down 30,40", "top:move 30,40", "top:up 30,40", "top:move 30,40"};
    EXPECT_EQ(m_log, expected) << "a move when the press took the mouse and one when the release let it go";

    m_log.clear();
    m_bar.SetCapture();
    plat::PumpMessages();
    expected = {"bar:move 30,-40"};
    EXPECT_EQ(m_log, expected) << "the new holder hears where the mouse is";
    m_log.clear();
    ::ReleaseCapture();
    ::ReleaseCapture();
    plat::PumpMessages();
    expected = {"top:move 30,40"};
    EXPECT_EQ(m_log, expected) << "the window under the cursor, once: nothing changed the second time";
}

} // namespace
