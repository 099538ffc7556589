// The K-line view's cross-hair under the mouse: after any series of moves the window shows what
// a fresh paint with the cross-hair where the mouse stopped shows, the titles' values, the
// windows' buttons and the cursor box included, and what the same moves show when each draws
// the titles and the box whole.
#include "tests/kline/KLineItemFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace klinetest;
using simmarket::SimPeriod;

class CrossHairMoveTest : public KLineItemFixture {
protected:
    // The chart with those indicators painted and the cross-hair turned on at a bar.
    void Start(std::initializer_list<DWORD> windows, std::initializer_list<DWORD> main)
    {
        ResetProfile(windows, main);
        Open(Sh600000());
        DeliverBars(PK_KDATA_DAY, SimPeriod::Day, Sh600000(), -300);
        Render();
        // A double click on the chart turns the cross-hair on (a dialog of a hit bar closes at once).
        plat::ScopedModalHook hook([](const plat::ModalRequest&) { return 0; });
        const POINT pt = At(10, 40);
        Mouse(plat::MouseAction::DoubleClick, plat::MouseButton::Left, pt);
        Mouse(plat::MouseAction::Up, plat::MouseButton::Left, pt);
    }
    void Repaint()
    {
        m_pItem->Invalidate();
        Render();
    }

public:
    using KLineItemFixture::kWidth;
    using KLineItemFixture::PressKey;
    void Move(POINT pt) { Mouse(plat::MouseAction::Move, plat::MouseButton::None, pt); }
    // The middle of the column of the visible bar nFromFirst bars right of the first, y pixels
    // below the top of the bars area.
    POINT At(int nFromFirst, int y)
    {
        return POINT{Chart().BarScale().Centre(Chart().m_nFirst + nFromFirst), Chart().m_rcBars.top + y};
    }
    std::vector<std::uint32_t> Pixels() { return PanelPixels().Pixels(); }
};

// Where the mouse goes, as a list of points made from the chart's layout.
struct moves_t {
    const char* pszName;
    std::vector<POINT> (*route)(CrossHairMoveTest& t, CStockGraph& g);
};

class CrossHairMoves : public CrossHairMoveTest, public ::testing::WithParamInterface<moves_t> {};

void PrintTo(const moves_t& m, std::ostream* os) { *os << m.pszName; }

// The rectangle of the pixels that differ, for the failure message.
std::string Differences(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int nWidth)
{
    int l = nWidth, t = 1 << 30, r = -1, btm = -1, n = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] == b[i])
            continue;
        const int x = static_cast<int>(i) % nWidth, y = static_cast<int>(i) / nWidth;
        l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), btm = std::max(btm, y);
        ++n;
    }
    return std::to_string(n) + " pixels differ in (" + std::to_string(l) + ", " + std::to_string(t) + ")-(" +
           std::to_string(r) + ", " + std::to_string(btm) + ")";
}

CPoint Middle(const RECT& rc) { return CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2); }

// The box's pixels, the frame's right and bottom edges (just outside the box) included.
std::vector<std::uint32_t> BoxPixels(CrossHairMoveTest& t, const RECT& rc)
{
    const std::vector<std::uint32_t> all = t.Pixels();
    std::vector<std::uint32_t> box;
    for (int y = rc.top; y <= rc.bottom; ++y)
        for (int x = rc.left; x <= rc.right; ++x)
            box.push_back(all[static_cast<std::size_t>(y * CrossHairMoveTest::kWidth + x)]);
    return box;
}

// The double click shows the cursor box whole, frame and all, as a paint with the cross-hair on
// shows it (the titles' values follow at the first move).
TEST_F(CrossHairMoveTest, TurningTheCrossHairOnShowsTheBoxAsAPaintDoes)
{
    Start({14, 12}, {7});
    ASSERT_TRUE(Chart().m_bCrossHair);
    ASSERT_GE(Chart().m_nCursor, 0);
    const RECT rc = Chart().m_rcInfo;
    const std::vector<std::uint32_t> toggled = BoxPixels(*this, rc);
    Repaint();
    const std::vector<std::uint32_t> painted = BoxPixels(*this, rc);
    EXPECT_TRUE(toggled == painted) << "turning the cross-hair on left the box unlike a paint: "
                                    << Differences(toggled, painted, rc.right - rc.left + 1);
}

// Titles that clear their own place (the volume's, MACD's) and no main-chart title: drawn again
// over themselves they stay the same pixels, so the moves leave what a paint shows.
TEST_P(CrossHairMoves, LeaveTheWindowAsAFreshPaintWithTheCrossHairThere)
{
    Start({14, 12}, {7});
    ASSERT_TRUE(Chart().m_bCrossHair);
    const std::vector<POINT> route = GetParam().route(*this, Chart());
    for (const POINT& pt : route)
        Move(pt);
    const std::vector<std::uint32_t> moved = Pixels();
    const int nCursor = Chart().m_nCursor;

    // The same chart painted afresh, the mouse then put where it stopped.
    Repaint();
    Move(route.back());
    ASSERT_EQ(Chart().m_nCursor, nCursor);
    const std::vector<std::uint32_t> fresh = Pixels();
    EXPECT_TRUE(moved == fresh) << "the moves left pixels a fresh paint does not show: "
                                << Differences(moved, fresh, kWidth);
}

// The main chart's averages and a window whose title stays in place while its values are
// cleared: the moves leave what they leave when every title and the box are drawn whole at
// every move.
TEST_P(CrossHairMoves, LeaveWhatDrawingTheTitlesAndTheBoxWholeLeaves)
{
    Start({14, 38}, {1});
    ASSERT_TRUE(Chart().m_bCrossHair);
    const POINT ptStart = Chart().m_ptCross;
    const std::vector<POINT> route = GetParam().route(*this, Chart());
    for (const POINT& pt : route)
        Move(pt);
    const std::vector<std::uint32_t> moved = Pixels();

    Move(ptStart);
    Repaint();
    for (const POINT& pt : route) {
        Chart().ForgetDrawn();
        Move(pt);
    }
    const std::vector<std::uint32_t> whole = Pixels();
    EXPECT_TRUE(moved == whole) << "the moves left pixels that drawing everything does not: "
                                << Differences(moved, whole, kWidth);
}

INSTANTIATE_TEST_SUITE_P(
    Routes, CrossHairMoves,
    ::testing::Values(
        moves_t{"BarByBar",
                [](CrossHairMoveTest& t, CStockGraph&) {
                    return std::vector<POINT>{t.At(11, 40), t.At(12, 41), t.At(13, 40), t.At(17, 90), t.At(16, 200)};
                }},
        moves_t{"WithinOneBarAndBack",
                [](CrossHairMoveTest& t, CStockGraph&) {
                    return std::vector<POINT>{t.At(20, 40), t.At(20, 60), t.At(20, 150), t.At(21, 150), t.At(20, 30)};
                }},
        moves_t{"AcrossTheCursorBox",
                [](CrossHairMoveTest& t, CStockGraph& g) {
                    const int x = g.m_rcInfo.left + 20, y = (g.m_rcInfo.top + g.m_rcInfo.bottom) / 2 - g.m_rcBars.top;
                    return std::vector<POINT>{t.At(30, y), POINT{x, g.m_rcBars.top + y}, POINT{x + 9, g.m_rcBars.top + y + 30},
                                              t.At(3, 50), t.At(40, y)};
                }},
        moves_t{"OverAWindowsButtonsAndOff",
                [](CrossHairMoveTest& t, CStockGraph& g) {
                    return std::vector<POINT>{t.At(25, 40), Middle(g.m_arrDelButtons[0]), Middle(g.m_arrMaxButtons[0]),
                                              Middle(g.m_arrNoteButtons[1]), Middle(g.m_arrWindows[1]), t.At(26, 40)};
                }},
        moves_t{"OffAButtonIntoTheNextBar",
                [](CrossHairMoveTest& t, CStockGraph& g) {
                    return std::vector<POINT>{t.At(25, 40), Middle(g.m_arrMaxButtons[1]), Middle(g.m_arrWindows[0])};
                }},
        moves_t{"OntoAButtonAndDownOffItInOneColumn",
                [](CrossHairMoveTest& t, CStockGraph& g) {
                    const CPoint pt = Middle(g.m_arrDelButtons[0]);
                    return std::vector<POINT>{t.At(25, 40), pt, POINT{pt.x, pt.y + 1}, POINT{pt.x, pt.y + 30}};
                }},
        moves_t{"FromButtonToButton",
                [](CrossHairMoveTest& t, CStockGraph& g) {
                    return std::vector<POINT>{Middle(g.m_arrMaxButtons[1]), Middle(g.m_arrNoteButtons[1]),
                                              Middle(g.m_arrDelButtons[1])};
                }},
        moves_t{"OutOfTheChartAndBack",
                [](CrossHairMoveTest& t, CStockGraph& g) {
                    return std::vector<POINT>{t.At(8, 40), t.At(9, 40), POINT{g.m_rcChart.right + 20, g.m_rcBars.top + 40},
                                              POINT{g.m_rcChart.left + 30, g.m_rcChart.bottom + 5}, t.At(12, 70)};
                }},
        moves_t{"IntoAWindowsTitle",
                [](CrossHairMoveTest& t, CStockGraph& g) {
                    const RECT& rc = g.m_arrWindows[0];
                    return std::vector<POINT>{t.At(14, 40), POINT{t.At(15, 0).x, rc.top + 3}, t.At(16, 40),
                                              POINT{t.At(17, 0).x, rc.top + 5}};
                }}),
    [](const ::testing::TestParamInfo<moves_t>& info) { return std::string(info.param.pszName); });

// Over the empty slots right of the newest bar no bar lies under the cross-hair: the cursor box
// shows nothing there, so that the window shows what a paint with the cross-hair over those slots
// shows, whatever bar the box showed before and however the cursor got there.
struct slot_route_t {
    const char* pszName;
    // What the user does after the cross-hair is on, before the mouse goes into the slots.
    void (*before)(CrossHairMoveTest& t, CStockGraph& g);
};

class CrossHairIntoTheSlots : public CrossHairMoveTest, public ::testing::WithParamInterface<slot_route_t> {
public:
    // A point in the middle of the empty slots, halfway down the bars area.
    POINT Slot()
    {
        const CStockGraph& g = Chart();
        return POINT{g.BarScale().Left(g.m_nLast) + static_cast<int>(g.m_fPitch * 2.5f), (g.m_rcBars.top + g.m_rcBars.bottom) / 2};
    }
};

void PrintTo(const slot_route_t& r, std::ostream* os) { *os << r.pszName; }

TEST_P(CrossHairIntoTheSlots, LeaveTheBoxOutAsAPaintDoes)
{
    Start({14, 12}, {7});
    ASSERT_TRUE(Chart().m_bCrossHair);
    const RECT rc = Chart().m_rcInfo;
    const POINT ptSlot = Slot();
    ASSERT_TRUE(PtInRect(&Chart().m_rcChart, ptSlot));
    ASSERT_EQ(Chart().HitTestBar(ptSlot), -1) << "the point is not over an empty slot";

    // What a paint shows there with the cross-hair over the slots.
    Move(ptSlot);
    Repaint();
    ASSERT_EQ(Chart().m_nCursor, -1);
    const std::vector<std::uint32_t> painted = BoxPixels(*this, rc);

    Move(At(20, 40));
    ASSERT_GE(Chart().m_nCursor, 0);
    ASSERT_FALSE(BoxPixels(*this, rc) == painted) << "the box shows no bar's figures";
    GetParam().before(*this, Chart());
    ASSERT_GE(Chart().m_nCursor, 0);
    ASSERT_EQ(Slot().x, ptSlot.x) << "the view moved";
    Move(ptSlot);
    EXPECT_EQ(Chart().m_nCursor, -1);
    const std::vector<std::uint32_t> moved = BoxPixels(*this, rc);
    EXPECT_TRUE(moved == painted) << "the box kept figures a paint does not show: "
                                  << Differences(moved, painted, rc.right - rc.left + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Routes, CrossHairIntoTheSlots,
    ::testing::Values(
        slot_route_t{"FromABar", [](CrossHairMoveTest&, CStockGraph&) {}},
        slot_route_t{"FromTheNewestBar",
                     [](CrossHairMoveTest& t, CStockGraph& g) {
                         t.Move(POINT{g.BarScale().Centre(g.m_nLast), g.m_rcBars.top + 60});
                     }},
        slot_route_t{"AfterTheArrowKeys",
                     [](CrossHairMoveTest& t, CStockGraph&) {
                         t.PressKey(VK_LEFT);
                         t.PressKey(VK_LEFT);
                         t.PressKey(VK_RIGHT);
                     }},
        slot_route_t{"OutOfTheChartFirst",
                     [](CrossHairMoveTest& t, CStockGraph& g) {
                         t.Move(POINT{g.m_rcChart.right + 20, g.m_rcBars.top + 40});
                     }}),
    [](const ::testing::TestParamInfo<slot_route_t>& info) { return std::string(info.param.pszName); });

} // namespace
