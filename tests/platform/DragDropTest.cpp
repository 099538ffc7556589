// Drag and drop within the process: which target hears what while a drag moves over windows,
// the effects it may answer, the drop and the ways a drag is cancelled.
#include "WndTestSupport.h"

#include <string>
#include <vector>

namespace {

// A drop target that logs its calls and answers a fixed effect.
class LogTarget : public COleDropTarget {
public:
    // The log is borrowed, not owned, so it must outlive the target. Several targets write to the
    // same one, which is what lets a test see that one target's leave comes before the next one's
    // enter.
    LogTarget(std::string name, std::vector<std::string>* pLog, DROPEFFECT effect)
        : m_name(std::move(name)), m_pLog(pLog), m_effect(effect)
    {
    }
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject* pData, DWORD dwKeyState, CPoint pt) override
    {
        Log("enter", pt, dwKeyState);
        m_bSawText = pData->IsDataAvailable(CF_TEXT) != FALSE;
        return m_effect;
    }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD dwKeyState, CPoint pt) override
    {
        Log("over", pt, dwKeyState);
        return m_effect;
    }
    BOOL OnDrop(CWnd*, COleDataObject* pData, DROPEFFECT effect, CPoint pt) override
    {
        Log("drop", pt, effect);
        // Copies the dragged bytes out during the drop, so that the test can compare them after
        // the drag has ended.
        pData->GetData(CF_TEXT, m_dropped);
        return TRUE;
    }
    void OnDragLeave(CWnd*) override { m_pLog->push_back(m_name + " leave"); }

    bool m_bSawText = false;
    std::vector<BYTE> m_dropped;

private:
    // Entries read like "left enter 15,30 1": target, call, point in the target window's
    // coordinates, then a number. That number is the key state for enter and over, but the chosen
    // effect for drop.
    void Log(const char* what, CPoint pt, DWORD n)
    {
        m_pLog->push_back(m_name + " " + what + " " + std::to_string(pt.x) + "," + std::to_string(pt.y) + " " +
                          std::to_string(n));
    }
    std::string m_name;
    std::vector<std::string>* m_pLog;
    DROPEFFECT m_effect;
};

class DragDrop : public ::testing::Test {
protected:
    // The left and right windows split the 200 by 100 top window at x = 100. The inner child lies
    // at 10 to 50 within the right one, so it covers x 110 to 150 and y 10 to 50 of the top
    // window. It gets no target of its own in these tests. The text is cached with length 4 to
    // include its closing zero.
    void SetUp() override
    {
        ASSERT_TRUE(m_top.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
        ASSERT_TRUE(m_left.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &m_top, 1));
        ASSERT_TRUE(m_right.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(100, 0, 200, 100), &m_top, 2));
        ASSERT_TRUE(m_child.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 50, 50), &m_right, 3));
        m_source.CacheData(CF_TEXT, "abc", 4);
    }
    // Destroying the top window takes its child windows with it, so they need no calls of their
    // own.
    void TearDown() override { m_top.DestroyWindow(); }

    wndtest::SteppedClock m_clock;
    CWnd m_top, m_left, m_right, m_child;
    COleDataSource m_source;
    std::vector<std::string> m_log;
};

TEST_F(DragDrop, TargetsHearEnterOverLeaveAndTheDropInTheirOwnCoordinates)
{
    LogTarget left("left", &m_log, DROPEFFECT_COPY);
    LogTarget right("right", &m_log, DROPEFFECT_MOVE | DROPEFFECT_LINK);
    ASSERT_TRUE(left.Register(&m_left));
    ASSERT_TRUE(right.Register(&m_right));
    // The refused registration must leave both targets as they were: the log below still shows
    // left hearing the left window and right the right one.
    EXPECT_FALSE(right.Register(&m_left)) << "one target to a window";
    plat::ScopedDragDropHook hook([&](plat::DragDropScript& drag) {
        // The script's points are in the top window's coordinates, while the log has those of the
        // target's window. The left window starts at 0, so its x is unchanged; in the right one
        // 130,40 becomes 30,40.
        drag.MoveTo(m_top.m_hWnd, POINT{20, 30});
        // MK_CONTROL (8) is added to the held left button (1), hence the 9 in the log.
        drag.MoveTo(m_top.m_hWnd, POINT{25, 30}, MK_CONTROL);
        drag.MoveTo(m_top.m_hWnd, POINT{130, 40}); // over the right window's child: its parent's target
        // The button is already up at the drop, so the last over carries key state 0. The drop
        // that follows carries 2, which is DROPEFFECT_MOVE.
        drag.Drop(m_top.m_hWnd, POINT{140, 45});
    });
    // The drag starts where the pointer is: taking the mouse is followed by a move there.
    plat::SendMouseInput(m_top.m_hWnd, plat::MouseAction::Move, plat::MouseButton::None, POINT{15, 30});
    // The source allows copy and move, the right target answers move and link; only move is in
    // both.
    const DROPEFFECT effect = m_source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
    EXPECT_EQ(effect, DROPEFFECT_MOVE) << "the link the target offered is not allowed";
    const std::vector<std::string> expected = {
        "left enter 15,30 1", "left over 20,30 1", "left over 25,30 9", "left leave", "right enter 30,40 1",
        "right over 40,45 0", "right drop 40,45 2",
    };
    EXPECT_EQ(m_log, expected);
    EXPECT_TRUE(right.m_bSawText);
    EXPECT_EQ(std::string(right.m_dropped.begin(), right.m_dropped.end()), std::string("abc", 4));
}

// The target is entered and hears the moves, but since it answers no effect, the release ends in a
// leave instead of a drop.
TEST_F(DragDrop, ADropWhereNoEffectWasOfferedIsACancel)
{
    LogTarget left("left", &m_log, DROPEFFECT_NONE);
    left.Register(&m_left);
    plat::ScopedDragDropHook hook([&](plat::DragDropScript& drag) {
        drag.MoveTo(m_top.m_hWnd, POINT{20, 30});
        drag.Drop(m_top.m_hWnd, POINT{20, 30});
    });
    EXPECT_EQ(m_source.DoDragDrop(), DROPEFFECT_NONE);
    EXPECT_EQ(m_log.back(), "left leave");
}

TEST_F(DragDrop, EscOrALostCaptureCancelAndAHookThatStopsEarlyToo)
{
    LogTarget left("left", &m_log, DROPEFFECT_COPY);
    left.Register(&m_left);
    CWnd other;
    // Lies at x = 300, clear of the 200 wide top window, and serves only to take the capture away.
    ASSERT_TRUE(other.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 300, 0, 10, 10, nullptr, nullptr));
    // Each ending runs after one move over the left window, so there is always an entered target
    // that has to be told to leave.
    std::vector<std::function<void(plat::DragDropScript&)>> endings = {
        [](plat::DragDropScript& drag) { drag.Cancel(); },
        [&](plat::DragDropScript&) { other.SetCapture(); },
        [](plat::DragDropScript&) {}, // leaves the drag running
    };
    for (auto& end : endings) {
        // Without this, the leave of the round before could satisfy the check on the last entry.
        m_log.clear();
        plat::ScopedDragDropHook hook([&](plat::DragDropScript& drag) {
            drag.MoveTo(m_top.m_hWnd, POINT{20, 30});
            end(drag);
        });
        EXPECT_EQ(m_source.DoDragDrop(), DROPEFFECT_NONE);
        EXPECT_EQ(m_log.back(), "left leave");
        ::ReleaseCapture();
    }
    other.DestroyWindow();
}

} // namespace
