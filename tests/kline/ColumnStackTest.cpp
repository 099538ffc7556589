// A chart zoomed out until several bars share every pixel column shows the same pixels as
// drawing every bar: candles rising and falling, their extreme labels, news and rights markers,
// an overlay stock, volume bars, the MACD and CV histograms and curves of every drawer, at pitches
// below one pixel a bar and at one and above, where nothing changes.
#include "kline/ColumnStack.h"
#include "kline/StockGraph.h"
#include "kline/TechDraw.h"
#include "kline/TechRoutines.h"
#include "platform/gdi/CPen.h"
#include "tests/kline/KLineFixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace klinetest;

class ColumnStackTest : public KLineTest {
protected:
    ColumnStackTest() : KLineTest(720, 520) {}

    void TearDown() override
    {
        EnableColumnStacks(TRUE);
        KLineTest::TearDown();
    }

    // Four thousand day bars, news and rights records on a few of them, their fund flow, and an
    // overlay stock at twice the price.
    void FeedHistory()
    {
        const stockkey_t k = Sh600000(), o = Key(MARKET_SZSE, "000001");
        std::vector<kdata_t> bars = WalkBars(k, 20080102, 4000, 5);
        Feed(PK_KDATA_DAY, bars);
        std::vector<newsindex_t> news;
        std::vector<drdata_t> rights(3);
        // Some in every view: among the oldest bars shown at the widest pitch and the newest.
        const int kNews[3] = {1500, 3300, 3900}, kRights[3] = {2500, 3450, 3850};
        for (int n = 0; n < 3; ++n) {
            const DWORD dwDate = bars[static_cast<std::size_t>(kNews[n])].m_date;
            newsindex_t r{};
            r.m_dwMarket = MARKET_SHSE;
            std::memcpy(r.m_szCode, "600000", 6);
            r.m_time = static_cast<std::int32_t>(*plat::MakeLocalTimeStrict(static_cast<int>(dwDate / 10000),
                                                                             static_cast<int>(dwDate / 100 % 100),
                                                                             static_cast<int>(dwDate % 100), 10, 0));
            r.m_nNewsId = n + 1;
            news.push_back(r);
            rights[static_cast<std::size_t>(n)].m_date = bars[static_cast<std::size_t>(kRights[n])].m_date;
            rights[static_cast<std::size_t>(n)].m_fDividend = 0.1f;
        }
        Feed(PK_NEWS_INDEX, news);
        std::vector<drdata_t*> pRights;
        for (drdata_t& r : rights)
            pRights.push_back(&r);
        G().SetDRData(pRights);
        const std::vector<amount_day_data_t> flows = Sh600000FundFlow(*G().GetKData(KTYPE_DAY));
        Feed(PK_FF_DAY, flows);
        G().m_stockOverlay.SetStockCode(o.m_dwMarket, o.m_szCode);
        G().m_bOverlay = TRUE;
        Feed(PK_KDATA_DAY, PricesTimes(WalkBars(o, 20080102, 4000, 11), 2));
    }

    // The window's pixels after a fresh view at the pitch.
    std::vector<std::uint32_t> PaintAt(float fPitch, BOOL bStacks)
    {
        EnableColumnStacks(bStacks);
        G().m_fPitch = fPitch;
        G().ResetView();
        Paint();
        return Pixels().Pixels();
    }

    // Where two pictures of the window first differ, and how many pixels do.
    std::string Difference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
    {
        if (a.size() != b.size())
            return "sizes differ";
        std::size_t nDiff = 0, nFirst = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i] && nDiff++ == 0)
                nFirst = i;
        if (nDiff == 0)
            return "";
        const int w = Pixels().Width();
        char sz[160];
        std::snprintf(sz, sizeof sz, "%zu pixels differ, the first at (%d, %d): %06x with stacks, %06x bar by bar", nDiff,
                      static_cast<int>(nFirst % w), static_cast<int>(nFirst / w), a[nFirst] & 0xFFFFFF, b[nFirst] & 0xFFFFFF);
        return sz;
    }

    // The colours in a rectangle of the window.
    std::set<COLORREF> ColoursIn(const RECT& rc)
    {
        std::set<COLORREF> colours;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                colours.insert(PixelAt(x, y));
        return colours;
    }
};

TEST_F(ColumnStackTest, EveryPitchShowsThePixelsOfEveryBarDrawn)
{
    // Volume, MACD, KDJ (three curves), CV, the fund flow's bars and curves; moving averages and
    // Bollinger bands over the candles.
    ResetProfile({14, 12, 30, 38, 61}, {1, 4});
    FeedHistory();
    for (const float fPitch : {0.2f, 0.36f, 0.6f, 0.93f, 1.0f, 1.4f}) {
        const std::vector<std::uint32_t> stacked = PaintAt(fPitch, TRUE);
        ASSERT_GT(G().m_nLast - G().m_nFirst, 300) << fPitch;
        const std::set<COLORREF> colours = ColoursIn(G().m_rcBars);
        EXPECT_TRUE(colours.count(kYang) && colours.count(kYin) && colours.count(kCoords) && colours.count(kIndex[0]))
            << fPitch << ": rising and falling candles, the overlay and a curve";
        EXPECT_FALSE(G().m_arrNewsMarks.empty() && G().m_arrRightsMarks.empty()) << fPitch;
        const std::vector<std::uint32_t> everyBar = PaintAt(fPitch, FALSE);
        EXPECT_EQ(Difference(stacked, everyBar), "") << "pitch " << fPitch;
    }
}

// A history shorter than the window at the widest pitch: its oldest bars on the screen, where
// the averages and indicators have no values yet and their curves begin part way along, and its
// newest at the window's right edge.
TEST_F(ColumnStackTest, AShortHistoryShowsThePixelsOfEveryBarDrawnFromItsFirstBar)
{
    ResetProfile({14, 12, 30, 38}, {1, 4});
    Feed(PK_KDATA_DAY, WalkBars(Sh600000(), 20080102, 300, 5));
    for (const float fPitch : {0.2f, 0.36f, 0.6f, 0.93f}) {
        const std::vector<std::uint32_t> stacked = PaintAt(fPitch, TRUE);
        ASSERT_EQ(G().m_nFirst, 0) << "pitch " << fPitch << ": the oldest bar on the screen";
        const std::vector<std::uint32_t> everyBar = PaintAt(fPitch, FALSE);
        EXPECT_EQ(Difference(stacked, everyBar), "") << "pitch " << fPitch;
    }
}

// Bars as a feed may send them with the high or the low inside the body (a high left at the
// open, a low above the close): their wicks run into the body from the other side.
TEST_F(ColumnStackTest, BarsWithTheirHighOrLowInsideTheBodyShowThePixelsOfEveryBarDrawn)
{
    ResetProfile({14}, {1});
    std::vector<kdata_t> bars = WalkBars(Sh600000(), 20080102, 3000, 5);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        kdata_t& b = bars[i];
        const float fTop = std::max(b.m_fOpen, b.m_fClose), fBottom = std::min(b.m_fOpen, b.m_fClose);
        if (i % 3 == 0)
            b.m_fHigh = (fTop + fBottom) / 2;
        if (i % 4 == 1)
            b.m_fLow = (fTop + fBottom) / 2;
        if (i % 7 == 2)
            b.m_fHigh = b.m_fLow = fBottom - (fTop - fBottom);
    }
    Feed(PK_KDATA_DAY, bars);
    for (const float fPitch : {0.2f, 0.6f, 0.93f}) {
        const std::vector<std::uint32_t> stacked = PaintAt(fPitch, TRUE);
        ASSERT_GT(G().m_nLast - G().m_nFirst, 300) << fPitch;
        const std::vector<std::uint32_t> everyBar = PaintAt(fPitch, FALSE);
        EXPECT_EQ(Difference(stacked, everyBar), "") << "pitch " << fPitch;
    }
}

// The market sends the history again with bars corrected, here and there along the widest view
// and in one place only: each repaint shows the bars as they are now, as drawing every bar does,
// whatever the same curves showed a repaint before.
TEST_F(ColumnStackTest, BarsCorrectedAfterARepaintShowTheirNewPixels)
{
    ResetProfile({14, 12, 30}, {1, 4});
    std::vector<kdata_t> bars = WalkBars(Sh600000(), 20080102, 4000, 5);
    Feed(PK_KDATA_DAY, bars);
    const std::vector<std::uint32_t> before = PaintAt(0.2f, TRUE);
    ASSERT_GT(G().m_nLast - G().m_nFirst, 2000);
    const int nMiddle = (G().m_nFirst + G().m_nLast) / 2;
    struct correction_t {
        const char* what;
        std::vector<int> bars; // the bars that close a tenth below their low
    };
    const correction_t corrections[] = {
        {"one bar in the middle", {nMiddle}},
        {"a bar a hundred apart", {nMiddle - 700, nMiddle - 600, nMiddle + 100, nMiddle + 500}},
        {"the oldest bar shown and the newest", {G().m_nFirst, G().m_nLast}},
    };
    for (const correction_t& c : corrections) {
        std::vector<kdata_t> corrected = bars;
        for (const int i : c.bars) {
            kdata_t& b = corrected[static_cast<std::size_t>(i)];
            b.m_fClose = b.m_fLow = b.m_fLow * 0.9f;
        }
        PaintAt(0.2f, TRUE); // the uncorrected bars, shown once more
        Feed(PK_KDATA_DAY, corrected);
        const std::vector<std::uint32_t> stacked = PaintAt(0.2f, TRUE);
        EXPECT_NE(Difference(stacked, before), "") << c.what << ": the correction shows";
        const std::vector<std::uint32_t> everyBar = PaintAt(0.2f, FALSE);
        EXPECT_EQ(Difference(stacked, everyBar), "") << c.what;
        Feed(PK_KDATA_DAY, bars);
    }
}

// Two memory DCs over black bitmaps of w x h: one the stack paints, one each run drawn in turn.
struct canvas_pair_t {
    canvas_pair_t(int w, int h)
    {
        for (auto [pDC, pBitmap] : {std::pair{&a, &bmA}, std::pair{&b, &bmB}}) {
            pDC->CreateCompatibleDC(nullptr);
            pBitmap->CreateCompatibleBitmap(pDC, w, h);
            pDC->SelectObject(pBitmap);
            pDC->FillSolidRect(0, 0, w, h, RGB(0, 0, 0));
        }
    }
    CBitmap bmA, bmB; // outlive the DCs they are selected into
    CDC a, b;
};

// The stack itself: a later run shows over an earlier one, touching runs of a colour join, and a
// segment paints what LineTo paints. The same runs and segments in one colour, through the runs
// of one pen: runs apart in a column, columns visited again and segments going left.
TEST(ColumnStack, PaintsWhatDrawingEachRunInTurnPaints)
{
    CPen red(PS_SOLID, 1, RGB(255, 0, 0)), green(PS_SOLID, 1, RGB(0, 255, 0));
    struct op_t {
        bool bSegment;
        POINT p0, p1;
        CPen* pPen;
    };
    std::vector<op_t> ops = {
        {false, {5, 2}, {5, 30}, &red},     {false, {5, 10}, {5, 20}, &green}, {false, {5, 15}, {5, 18}, &red},
        {true, {4, 3}, {5, 17}, &green},    {true, {4, 25}, {5, 12}, &red},    {true, {6, 8}, {7, 9}, &green},
        {true, {7, 30}, {6, 1}, &red},      {false, {7, 29}, {7, 31}, &green}, {true, {10, 5}, {30, 12}, &red},
        {true, {12, 12}, {12, 12}, &green}, {false, {9, 6}, {9, 6}, &green},   {true, {14, 2}, {15, 9}, &red},
        {true, {15, 20}, {16, 13}, &green}, {false, {15, 30}, {15, 33}, &red}, {true, {16, 33}, {16, 36}, &green},
        {true, {14, 38}, {15, 36}, &red},   {true, {17, 4}, {18, 6}, &green},  {true, {18, 39}, {19, 24}, &red},
        // Later runs a row apart, above and below, over one that spans them.
        {false, {21, 2}, {21, 20}, &red},   {false, {21, 5}, {21, 8}, &green}, {false, {21, 9}, {21, 12}, &green},
        {false, {22, 2}, {22, 30}, &red},   {false, {22, 10}, {22, 12}, &green}, {false, {22, 20}, {22, 25}, &red},
        {false, {22, 3}, {22, 6}, &green},  {false, {22, 13}, {22, 16}, &red},   {false, {22, 17}, {22, 19}, &green},
    };
    for (const bool bOnePen : {false, true}) {
        canvas_pair_t canvases(40, 40);
        CDC& a = canvases.a;
        CDC& b = canvases.b;
        CColumnStack stack(&a);
        CColumnRuns runs(&a, &red);
        for (op_t op : ops) {
            if (bOnePen)
                op.pPen = &red;
            if (op.bSegment) {
                if (bOnePen)
                    runs.AddSegment(op.p0, op.p1);
                else
                    stack.AddSegment(op.p0, op.p1, op.pPen);
                CPen* pOld = b.SelectObject(op.pPen);
                b.MoveTo(op.p0);
                b.LineTo(op.p1);
                b.SelectObject(pOld);
            } else {
                if (bOnePen)
                    runs.AddRun(op.p0.x, op.p0.y, op.p1.y);
                else
                    stack.AddRun(op.p0.x, op.p0.y, op.p1.y, op.pPen);
                LOGPEN lp{};
                op.pPen->GetLogPen(&lp);
                b.FillSolidRect(op.p0.x, op.p0.y, 1, op.p1.y - op.p0.y, lp.lopnColor);
            }
        }
        stack.Paint();
        runs.Paint();
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(a.GetPixel(x, y), b.GetPixel(x, y)) << x << "," << y << (bOnePen ? " one pen" : "");
    }
}

// The shapes a column's runs take, each painted by the stack and by drawing every run in turn:
// one run; runs of one pen; runs from one baseline (volume bars, strokes up from zero) and from
// one top (strokes down) in two pens taking turns; each run covering those before it; runs about
// one price reaching up and down, joining the piece of their colour beside them; and the shapes
// just past those: a run touching the span and one a row apart from it, runs apart with another
// colour between, columns visited again after they were settled, more runs in a column than it
// keeps, and more pens than a stack keeps apart.
TEST(ColumnStack, EveryShapeOfAColumnShowsWhatDrawingEachRunInTurnShows)
{
    struct run_t {
        int x, nTop, nBottom, nPen;
    };
    struct case_t {
        const char* pszName;
        std::vector<run_t> runs;
    };
    std::vector<case_t> cases = {
        {"one run", {{3, 4, 20, 0}}},
        {"one pen, overlapping and apart", {{3, 10, 20, 0}, {3, 4, 12, 0}, {3, 18, 30, 0}, {3, 33, 36, 0}, {3, 5, 6, 0}}},
        {"one baseline, two pens", {{3, 20, 40, 0}, {3, 10, 40, 1}, {3, 25, 40, 0}, {3, 5, 40, 0}, {3, 30, 40, 1}}},
        {"one top, two pens", {{3, 10, 30, 1}, {3, 10, 38, 0}, {3, 10, 20, 1}, {3, 10, 39, 1}, {3, 10, 12, 0}}},
        {"each covering those before", {{3, 18, 20, 0}, {3, 16, 22, 1}, {3, 12, 25, 0}, {3, 12, 30, 1}, {3, 2, 38, 0}}},
        {"about one price, joining",
         {{3, 2, 8, 0}, {3, 30, 37, 1}, {3, 5, 12, 1}, {3, 26, 33, 1}, {3, 8, 14, 0}, {3, 20, 28, 0}, {3, 13, 22, 1}}},
        {"a run touching the span", {{3, 2, 10, 1}, {3, 10, 20, 0}, {3, 20, 25, 1}}},
        {"a run a row apart", {{3, 2, 9, 1}, {3, 10, 20, 0}, {3, 21, 25, 1}}},
        {"apart, then over both", {{3, 30, 35, 0}, {3, 2, 6, 1}, {3, 4, 8, 0}, {3, 10, 20, 1}, {3, 7, 32, 0}, {3, 12, 14, 1}}},
        {"one pen apart with another between", {{3, 2, 20, 0}, {3, 8, 10, 1}, {3, 12, 30, 0}, {3, 5, 9, 0}}},
        {"columns visited again",
         {{3, 2, 20, 0}, {4, 5, 25, 1}, {3, 10, 12, 1}, {4, 8, 9, 0}, {6, 3, 8, 1}, {3, 1, 4, 1}, {4, 6, 30, 0}, {2, 2, 5, 1}}},
    };
    // More runs in a column than it keeps, in pens taking turns: growing, shrinking and apart.
    std::vector<run_t> many;
    for (int k = 0; k < CColumnStack::kColumnRuns * 2 + 5; ++k)
        many.push_back({3, (k * 7) % 30, (k * 7) % 30 + 3 + k % 5, k % 3});
    many.push_back({4, 1, 39, 0});
    many.push_back({3, 15, 18, 1});
    cases.push_back({"more runs than a column keeps", many});
    // More pens than the stack keeps apart, column after column and over one another.
    std::vector<run_t> pens;
    for (int k = 0; k < 12; ++k) {
        pens.push_back({2 + k, 2 + k, 30, k});
        pens.push_back({2 + k, 10, 12 + k, 11 - k});
        pens.push_back({3 + k, 20, 25, k % 4});
    }
    cases.push_back({"more pens than a stack keeps apart", pens});

    std::vector<std::unique_ptr<CPen>> penList;
    for (int k = 0; k < 12; ++k)
        penList.push_back(std::make_unique<CPen>(PS_SOLID, 1, RGB(40 + 17 * k, 255 - 19 * k, (k * 97) % 256)));
    for (const case_t& c : cases) {
        canvas_pair_t canvases(20, 40);
        CDC& a = canvases.a;
        CDC& b = canvases.b;
        {
            CColumnStack stack(&a);
            for (const run_t& r : c.runs) {
                CPen* pPen = penList[static_cast<std::size_t>(r.nPen)].get();
                stack.AddRun(r.x, r.nTop, r.nBottom, pPen);
                LOGPEN lp{};
                pPen->GetLogPen(&lp);
                b.FillSolidRect(r.x, r.nTop, 1, r.nBottom - r.nTop, lp.lopnColor);
            }
        }
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 20; ++x)
                ASSERT_EQ(a.GetPixel(x, y), b.GetPixel(x, y)) << c.pszName << ": " << x << "," << y;
    }
}

// A curve's steps from one bar to the next handed over at once, as a chart zoomed out hands
// them: several bars a column, steps of no row, of one row and of many up and down, columns
// skipped, steps after runs added one by one, and more steps than a curve's runs held before.
TEST(ColumnStack, StepsPaintWhatLineToPaintsFromEachBarToTheNext)
{
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    constexpr int kW = 1400, kH = 120;
    std::vector<CColumnRuns::step_t> steps;
    std::uint32_t seed = 12345;
    const auto next = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    int y = 60;
    for (int x = 5; x < kW - 5 && steps.size() < 3000;) {
        // Mostly small moves, now and then a jump of up to 50 rows either way.
        const int dy = next(10) == 0 ? next(101) - 50 : next(7) - 3;
        const int nTo = std::clamp(y + dy, 2, kH - 3);
        steps.push_back({x, y, nTo});
        y = nTo;
        const int r = next(12);
        x += r < 8 ? 0 : r < 11 ? 1 : 2;
    }
    ASSERT_GT(steps.size(), 2500u);
    canvas_pair_t canvases(kW, kH);
    CDC& a = canvases.a;
    CDC& b = canvases.b;
    CPen* pOld = b.SelectObject(&red);
    {
        CColumnRuns runs(&a, &red);
        // Runs of their own first, in the first step's columns, left open for the steps.
        runs.AddRun(steps[0].x - 1, 100, 104);
        runs.AddRun(steps[0].x, 1, 3);
        b.FillSolidRect(steps[0].x - 1, 100, 1, 4, RGB(255, 0, 0));
        b.FillSolidRect(steps[0].x, 1, 1, 2, RGB(255, 0, 0));
        runs.AddSteps(steps.data(), steps.size() / 2);
        runs.AddSteps(steps.data() + steps.size() / 2, steps.size() - steps.size() / 2);
        runs.Paint();
    }
    for (const CColumnRuns::step_t& s : steps) {
        b.MoveTo(s.x - 1, s.nFromY);
        b.LineTo(s.x, s.y);
    }
    b.SelectObject(pOld);
    for (int py = 0; py < kH; ++py)
        for (int px = 0; px < kW; ++px)
            ASSERT_EQ(a.GetPixel(px, py), b.GetPixel(px, py)) << px << "," << py;
}

// Curves' steps of every shape a column's pieces take, handed over at once, paint what LineTo
// paints from each bar to the next: columns whose pieces all overlap and ones whose pieces touch,
// lie a row apart or further, steps of no row to three either way, columns left out, a column
// of as many bars as a column takes side by side with others and one of more, steps going back
// a column, columns far apart, curves over as many columns as fill one to three blocks of them
// and runs added in a curve's last columns after its steps.
TEST(ColumnStack, StepsOfEveryShapePaintWhatLineToPaints)
{
    using step_t = CColumnRuns::step_t;
    struct run_t {
        int x, nTop, nBottom;
    };
    struct case_t {
        std::string name;
        std::vector<step_t> steps;
        std::vector<run_t> after; // AddRun after the steps
    };
    // The steps of a curve through rows ys, nPerColumn bars a column from column x.
    const auto curve = [](int x, int nPerColumn, const std::vector<int>& ys) {
        std::vector<step_t> steps;
        for (std::size_t k = 1; k < ys.size(); ++k)
            steps.push_back({x + static_cast<int>(k) / nPerColumn, ys[k - 1], ys[k]});
        return steps;
    };
    std::vector<case_t> cases = {
        {"a flat line", curve(3, 5, std::vector<int>(40, 30)), {}},
        {"rows of 0 to 3 down and up", curve(3, 5, {30, 30, 31, 33, 36, 36, 35, 33, 30, 30, 29, 27, 24, 24, 25, 27, 30, 33, 30, 29, 30}), {}},
        {"pieces touching", {{5, 20, 24}, {5, 24, 20}, {5, 20, 24}, {6, 24, 20}, {6, 20, 23}}, {}},
        {"pieces a row apart", {{5, 20, 24}, {5, 24, 26}, {5, 26, 22}, {6, 22, 18}, {6, 18, 16}, {6, 16, 19}}, {}},
        {"pieces far apart", {{5, 10, 30}, {5, 30, 10}, {5, 10, 40}, {5, 40, 12}, {6, 12, 38}, {6, 38, 11}}, {}},
        {"a jittery line", curve(3, 5, {30, 34, 30, 36, 31, 33, 29, 35, 30, 32, 30, 27, 31, 26, 33, 30, 38, 22, 30, 31, 30}), {}},
        {"a column left out", {{5, 20, 22}, {5, 22, 19}, {5, 19, 25}, {7, 25, 21}, {7, 21, 22}, {8, 22, 30}}, {}},
        {"eight bars a column", curve(3, 8, {30, 33, 30, 31, 35, 34, 30, 28, 31, 30, 36, 29, 30, 31, 32, 30, 27, 30, 33}), {}},
        {"nine bars in one column",
         {{4, 30, 33}, {4, 33, 30}, {5, 30, 28}, {5, 28, 31}, {5, 31, 30}, {5, 30, 36}, {5, 36, 29}, {5, 29, 31}, {5, 31, 25}, {5, 25, 30}, {5, 30, 34}, {6, 34, 33}},
         {}},
        {"a step going back a column", {{5, 20, 24}, {6, 24, 30}, {6, 30, 26}, {5, 26, 20}, {6, 20, 25}, {7, 25, 22}}, {}},
        {"columns far apart", {{5, 20, 24}, {5, 24, 21}, {60, 21, 30}, {60, 30, 22}, {61, 22, 23}}, {}},
        {"a single step", {{5, 20, 27}}, {}},
        {"runs after the steps in their last columns", curve(3, 5, {30, 34, 30, 36, 31, 33, 29, 35, 30, 32, 30, 27}),
         {{4, 36, 40}, {5, 10, 12}, {5, 27, 28}, {6, 2, 4}}},
    };
    // A curve over 2 to 13 columns, its last two columns in one block of four or across two.
    for (int nColumns = 2; nColumns <= 13; ++nColumns) {
        std::vector<int> ys;
        for (int k = 0; k <= 5 * (nColumns - 1); ++k)
            ys.push_back(30 + (k * 7 % 11) - 5);
        cases.push_back({"a curve over " + std::to_string(nColumns) + " columns", curve(3, 5, ys), {{3 + nColumns - 2, 8, 10}}});
    }
    // Every three moves of up to three rows either way in a column, a column apart from the next.
    std::vector<step_t> moves;
    for (int a = -3; a <= 3; ++a)
        for (int b = -3; b <= 3; ++b)
            for (int c = -3; c <= 3; ++c) {
                const int x = 2 + 2 * static_cast<int>(moves.size() / 3);
                moves.insert(moves.end(), {{x, 30, 30 + a}, {x, 30 + a, 30 + a + b}, {x, 30 + a + b, 30 + a + b + c}});
            }
    cases.push_back({"every three moves of up to three rows", moves, {}});

    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    for (const case_t& c : cases) {
        int w = 0;
        for (const step_t& s : c.steps)
            w = std::max(w, s.x + 2);
        constexpr int kH = 48;
        canvas_pair_t canvases(w, kH);
        CDC& a = canvases.a;
        CDC& b = canvases.b;
        {
            CColumnRuns runs(&a, &red);
            runs.AddSteps(c.steps.data(), c.steps.size());
            for (const run_t& r : c.after)
                runs.AddRun(r.x, r.nTop, r.nBottom);
        }
        CPen* pOld = b.SelectObject(&red);
        for (const step_t& s : c.steps) {
            b.MoveTo(s.x - 1, s.nFromY);
            b.LineTo(s.x, s.y);
        }
        b.SelectObject(pOld);
        for (const run_t& r : c.after)
            b.FillSolidRect(r.x, r.nTop, 1, r.nBottom - r.nTop, RGB(255, 0, 0));
        for (int py = 0; py < kH; ++py)
            for (int px = 0; px < w; ++px)
                ASSERT_EQ(a.GetPixel(px, py), b.GetPixel(px, py)) << c.name << ": " << px << "," << py;
    }
}

// A chart of bars at the widest pitch, its bars' left edge at nLeft, for the drawers alone.
void SetUpWidestChart(CStockGraph* pGraph, int nBars, int w, int h, int nLeft)
{
    pGraph->SetStock(Sh600000());
    for (const kdata_t& bar : WalkBars(Sh600000(), 20080102, nBars))
        pGraph->GetKData(KTYPE_DAY)->Add(bar);
    pGraph->m_nFirst = 0;
    pGraph->m_nLast = nBars - 1;
    pGraph->m_fPitch = 0.2f;
    pGraph->m_rcChart = RECT{0, 0, w, h};
    pGraph->m_rcBars = RECT{nLeft, 20, w, h - 2};
}

// What draw paints on a black w x h bitmap with the column stacks ([0]) and bar by bar ([1]).
std::array<std::vector<std::uint32_t>, 2> PaintedBothWays(int w, int h, const std::function<void(CDC*)>& draw)
{
    std::array<std::vector<std::uint32_t>, 2> pictures;
    for (const BOOL bStacks : {TRUE, FALSE}) {
        EnableColumnStacks(bStacks);
        CBitmap bitmap;
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, w, h);
        CBitmap* pOld = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, w, h, RGB(0, 0, 0));
        draw(&dc);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pictures[bStacks ? 0 : 1].push_back(dc.GetPixel(x, y));
        dc.SelectObject(pOld);
    }
    EnableColumnStacks(TRUE);
    return pictures;
}

// Where the two pictures first differ ("" where they do not), and whether the second has a lit pixel.
std::string FirstDifference(const std::array<std::vector<std::uint32_t>, 2>& pictures, int w, bool* pbLit)
{
    *pbLit = false;
    for (std::size_t i = 0; i < pictures[1].size(); ++i)
        *pbLit = *pbLit || pictures[1][i] != RGB(0, 0, 0);
    for (std::size_t i = 0; i < pictures[0].size(); ++i)
        if (pictures[0][i] != pictures[1][i])
            return "first at " + std::to_string(i % static_cast<std::size_t>(w)) + "," +
                   std::to_string(i / static_cast<std::size_t>(w));
    return "";
}

// A line kept whole (an average), drawn straight from its values at the widest pitch: a curve
// that begins part way, one with a gap, one that leaves the plot band or reaches its very edge,
// one of two values or a single one, one from the window's left edge: each must show the pixels
// of its segments drawn one by one.
TEST(ColumnStack, KeptLinesShowTheirSegmentsWhateverTheirValues)
{
    // An indicator of one line per period, its values given by the test (none where NaN).
    class CKeptLine : public CTechnique {
    public:
        std::vector<double> line;
        BOOL ComputeForPeriod(double* p, int i, int, BOOL) override
        {
            if (i < 0 || i >= static_cast<int>(line.size()) || !std::isfinite(line[static_cast<std::size_t>(i)]))
                return FALSE;
            *p = line[static_cast<std::size_t>(i)];
            return TRUE;
        }
        const double* PeriodLine(int, int, int) override { return line.data(); }
    };
    constexpr int kBars = 2000, kW = 450, kH = 140;
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct case_t {
        const char* pszName;
        std::function<double(int)> value; // bar i's value in a range of 0 .. 100
        bool bShows = true;               // any segment at all
        int nLeft = 30;                   // the bars' left edge
    };
    const auto walk = [](int i) { return 50 + 30 * std::sin(i * 0.05) + (i * 7919 % 13) - 6; };
    const std::vector<case_t> cases = {
        {"every bar inside the band", walk},
        {"no values in the first bars", [&](int i) { return i < 333 ? kNaN : walk(i); }},
        {"a gap part way", [&](int i) { return i >= 900 && i < 903 ? kNaN : walk(i); }},
        {"one value past the top", [&](int i) { return i == 1200 ? 130.0 : walk(i); }},
        {"one value past the bottom", [&](int i) { return i == 1999 ? -30.0 : walk(i); }},
        {"reaching the band's top row", [&](int i) { return i % 400 == 17 ? 101.5 : walk(i); }},
        {"a few rows past the band's top", [&](int i) { return i % 400 == 17 ? 103.0 : walk(i); }},
        {"the last two bars alone", [&](int i) { return i >= kBars - 2 ? 20.0 + i % 2 * 50 : kNaN; }},
        {"a single value", [&](int i) { return i == 1500 ? 40.0 : kNaN; }, false},
        {"a value at the last bar alone", [&](int i) { return i == kBars - 1 ? 40.0 : kNaN; }, false},
        {"bars from the window's left edge", walk, true, 0},
    };
    CSPDWordArray periods;
    periods.Add(5);
    for (const case_t& c : cases) {
        CStockGraph graph;
        SetUpWidestChart(&graph, kBars, kW, kH, c.nLeft);
        CKeptLine tech;
        tech.m_pKData = graph.GetKData(KTYPE_DAY);
        for (int i = 0; i < kBars; ++i)
            tech.line.push_back(c.value(i));
        const auto pictures = PaintedBothWays(kW, kH, [&](CDC* pDC) {
            DrawTechPeriodLines(pDC, &graph, FALSE, 0, FALSE, 1, &tech, nullptr, &periods, RECT{0, 0, kW, kH - 2}, 0,
                                100);
        });
        bool bLit = false;
        EXPECT_EQ(FirstDifference(pictures, kW, &bLit), "") << c.pszName;
        EXPECT_EQ(bLit, c.bShows) << c.pszName << ": a curve shows";
    }
}

// An indicator of several lines kept whole (as KDJ and MACD keep theirs), its values given by
// the test: none at a bar where a line is NaN. It says it keeps its lines unless bKept is false.
class CGivenLines : public CTechnique {
public:
    int nLines = 3;
    std::array<std::vector<double>, 4> lines;
    bool bKept = true;

    bool Has(int i) const
    {
        if (i < 0 || i >= static_cast<int>(lines[0].size()))
            return false;
        for (int k = 0; k < nLines; ++k)
            if (!std::isfinite(lines[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)]))
                return false;
        return true;
    }
    BOOL Give(int i, std::initializer_list<double*> out)
    {
        if (!Has(i))
            return FALSE;
        std::size_t k = 0;
        for (double* p : out)
            *p = lines[k++][static_cast<std::size_t>(i)];
        return TRUE;
    }
    BOOL ComputeLines3(double* p1, double* p2, double* p3, int i, BOOL) override { return Give(i, {p1, p2, p3}); }
    BOOL ComputeLines4(double* p1, double* p2, double* p3, double* p4, int i, BOOL) override
    {
        return Give(i, {p1, p2, p3, p4});
    }
    double dMin = 0, dMax = 100;
    BOOL GetValueRange(int, int, double* pdMin, double* pdMax) override
    {
        *pdMin = dMin;
        *pdMax = dMax;
        return TRUE;
    }
    BOOL KeptLines(int n, int nFirst, int nLast, int* pnStart, std::array<const double*, 6>* papd) override
    {
        if (!bKept || n != nLines)
            return FALSE;
        int nStart = nFirst;
        while (nStart <= nLast && !Has(nStart))
            ++nStart;
        if (nStart >= nLast)
            return FALSE;
        for (int i = nStart; i <= nLast; ++i)
            if (!Has(i))
                return FALSE;
        *pnStart = nStart;
        for (int k = 0; k < nLines; ++k)
            (*papd)[static_cast<std::size_t>(k)] = lines[static_cast<std::size_t>(k)].data() + nStart;
        return TRUE;
    }
};

// Curves of several lines kept whole, read in place at the widest pitch, and those just outside
// that: every case must show the pixels of its bars drawn one by one, with the K-line chart's
// three-curve drawer and with MACD's strokes and two curves.
TEST(ColumnStack, KeptCurvesOfSeveralLinesShowTheirBarsDrawnOneByOne)
{
    constexpr int kBars = 2000, kW = 450, kH = 140;
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    const auto walk = [](int i, int k) {
        return 50 + (25 - 5 * k) * std::sin(i * (0.04 + 0.01 * k)) + (i * 7919 % 13) - 6 + 3 * k;
    };
    struct case_t {
        const char* pszName;
        std::function<double(int, int)> value; // line k's value at bar i, in a range of 0 .. 100
        bool bCurves = true;                   // any segment at all
        int nLeft = 30;                        // the bars' left edge
        bool bKept = true;
        std::function<void(tech_lines_style_t&)> style = [](tech_lines_style_t&) {};
    };
    const std::vector<case_t> cases = {
        {"every bar inside the band", walk},
        {"no values in the first bars", [&](int i, int k) { return i < 333 ? kNaN : walk(i, k); }},
        {"one line without values in the first bars", [&](int i, int k) { return k == 1 && i < 500 ? kNaN : walk(i, k); }},
        {"a gap part way in one line", [&](int i, int k) { return k == 2 && i >= 900 && i < 903 ? kNaN : walk(i, k); }},
        {"one line past the top once", [&](int i, int k) { return k == 1 && i == 1200 ? 130.0 : walk(i, k); }},
        {"one line past the bottom at the last bar", [&](int i, int k) { return k == 2 && i == 1999 ? -30.0 : walk(i, k); }},
        // The curves start from their first point, and the segments from a point outside the band
        // are left out: nothing of them shows.
        {"the first line past the top at the first bar", [&](int i, int k) { return k == 0 && i == 0 ? 150.0 : walk(i, k); },
         false},
        {"reaching the band's top and bottom rows",
         [&](int i, int k) { return i % 400 == 17 ? 101.5 : i % 400 == 211 ? 0.5 : walk(i, k); }},
        {"a few rows past the band's top", [&](int i, int k) { return i % 400 == 17 ? 103.0 : walk(i, k); }},
        {"far out and not a number", [&](int i, int k) { return i == 700 ? (k == 0 ? 1e300 : -1e300) : walk(i, k); }},
        {"the last two bars alone", [&](int i, int k) { return i >= kBars - 2 ? 20.0 + (i + k) % 2 * 50 : kNaN; }},
        {"a single value", [&](int i, int k) { return i == 1500 ? 40.0 + k : kNaN; }, false},
        {"bars from the window's left edge", walk, true, 0},
        {"bars one pixel right of the window's left edge", walk, true, 1},
        {"lines not kept", walk, true, 30, false},
        {"no curve for the first line", walk, true, 30, true, [](tech_lines_style_t& s) { s.nFirstShown = 1; }},
        {"stars under positive bars", [&](int i, int k) { return k == 0 ? (i % 97 < 40 ? 1.0 : -1.0) : walk(i, k); }, true,
         30, true, [](tech_lines_style_t& s) { s.bStarWhenFirstPositive = TRUE; }},
        {"the first line as bars", [&](int i, int k) { return k == 0 ? walk(i, k) - 50 : walk(i, k); }, true, 30,
         true, [](tech_lines_style_t& s) { s.bFirstAsBars = TRUE; }},
        {"small circles", walk, true, 30, true, [](tech_lines_style_t& s) { s.nMode = 2; }},
    };
    for (const case_t& c : cases) {
        for (const int nLines : {3, 4}) {
            CStockGraph graph;
            SetUpWidestChart(&graph, kBars, kW, kH, c.nLeft);
            CGivenLines tech;
            tech.m_pKData = graph.GetKData(KTYPE_DAY);
            tech.nLines = nLines;
            tech.bKept = c.bKept;
            // MACD's lines 3 and 4 (DIF and DEA) about 0, its histogram twice their difference.
            if (nLines == 4) {
                tech.dMin = -50;
                tech.dMax = 50;
            }
            for (int k = 0; k < nLines; ++k)
                for (int i = 0; i < kBars; ++i)
                    tech.lines[static_cast<std::size_t>(k)].push_back(nLines == 4 ? c.value(i, k % 3) - 50 : c.value(i, k));
            const RECT rc{0, 0, kW, kH - 2};
            tech_lines_style_t style;
            style.nTechId = 30;
            style.nLines = 3;
            style.clr = {kIndex[0], kIndex[1], kIndex[2]};
            c.style(style);
            const auto pictures = PaintedBothWays(kW, kH, [&](CDC* pDC) {
                if (nLines == 3)
                    DrawTechLines(pDC, &graph, FALSE, 0, FALSE, &tech, style, rc, 0, 100);
                else
                    DrawTechMACD(pDC, &graph, FALSE, 0, FALSE, 12, &tech, rc);
            });
            bool bLit = false;
            EXPECT_EQ(FirstDifference(pictures, kW, &bLit), "") << c.pszName << (nLines == 3 ? ", curves" : ", MACD");
            EXPECT_TRUE(bLit || (nLines == 3 && !c.bCurves)) << c.pszName << ": something shows";
        }
    }
}

} // namespace
