// The generic indicator drawers through what a memory DC recorded: curves and their plot band,
// gaps, circles, bars, the value pieces that fit, palette colours, titles with units, the
// notice of the fund-flow windows outside the day period and the MACD histogram's bounds.
#include "core/ChartDraw.h"
#include "core/TechCatalogue.h"
#include "kline/TechDraw.h"
#include "kline/TechRoutines.h"
#include "tests/kline/KLineFixture.h"
#include "tests/support/TechStockData.h"

#include <map>
#include <optional>

namespace {

using namespace klinetest;
using plat::DrawKind;
using plat::DrawRecord;

// An indicator whose lines at each bar are given by the test (no value where none is given).
class CScriptedTech : public CTechnique {
public:
    std::map<int, std::array<double, 6>> values;
    double dMin = 0, dMax = 100;

    BOOL GetValueRange(int, int, double* pdMin, double* pdMax) override
    {
        *pdMin = dMin;
        *pdMax = dMax;
        return TRUE;
    }
    BOOL ComputeLines1(double* p1, int i, BOOL) override { return Get(i, {p1}); }
    BOOL ComputeLines2(double* p1, double* p2, int i, BOOL) override { return Get(i, {p1, p2}); }
    BOOL ComputeLines3(double* p1, double* p2, double* p3, int i, BOOL) override { return Get(i, {p1, p2, p3}); }
    BOOL ComputeLines4(double* p1, double* p2, double* p3, double* p4, int i, BOOL) override
    {
        return Get(i, {p1, p2, p3, p4});
    }
    BOOL ComputeForPeriod(double* p, int i, int nPeriod, BOOL) override
    {
        auto it = values.find(i);
        if (it == values.end())
            return FALSE;
        *p = it->second[0] + nPeriod;
        return TRUE;
    }

private:
    BOOL Get(int i, std::initializer_list<double*> outs)
    {
        auto it = values.find(i);
        if (it == values.end())
            return FALSE;
        std::size_t k = 0;
        for (double* p : outs)
            *p = it->second[k++];
        return TRUE;
    }
};

// A canvas with a recorder, and an engine whose bars 0..9 are visible at a pitch of 10 from x 0.
class DrawerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dc.CreateCompatibleDC(nullptr);
        m_bitmap.CreateCompatibleBitmap(&m_dc, 400, 200);
        m_pOld = m_dc.SelectObject(&m_bitmap);
        plat::AttachRecorder(m_dc, &m_recorder);
        m_graph.SetStock(Sh600000());
        for (const kdata_t& bar : WalkBars(Sh600000(), 20240101, 10))
            m_graph.GetKData(KTYPE_DAY)->Add(bar);
        m_graph.m_nFirst = 0;
        m_graph.m_nLast = 9;
        m_graph.m_fPitch = 10.0f;
        m_graph.m_rcBars = RECT{0, 20, 100, 118};
        m_graph.m_rcChart = RECT{0, 0, 100, 200};
    }
    void TearDown() override
    {
        plat::AttachRecorder(m_dc, nullptr);
        m_dc.SelectObject(m_pOld);
    }
    std::vector<DrawRecord> Lines(COLORREF clr)
    {
        std::vector<DrawRecord> lines;
        for (const DrawRecord& r : m_recorder.OfKind(DrawKind::Line))
            if (r.penColor == clr)
                lines.push_back(r);
        return lines;
    }
    // A one-line curve of the values over a window from y 0 to 119 with a title band of 17:
    // value v lies at 119 - 100 * v / 100.
    void DrawOne(const std::map<int, double>& v, int nMode = 1)
    {
        for (const auto& [i, x] : v)
            m_tech.values[i] = {x, 0, 0, 0, 0, 0};
        DrawTechLine1(&m_dc, &m_graph, FALSE, 0, FALSE, 13, &m_tech, nullptr, kIndex[0], nMode, kWindow, 0, 100);
    }

    const RECT kWindow{0, 0, 100, 119};
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_pOld = nullptr;
    plat::DrawRecorder m_recorder;
    testsupport::ScopedColorTable m_colors{ColorIni()};
    CStockGraph m_graph;
    CScriptedTech m_tech;
};

TEST_F(DrawerTest, ACurveStartsAtItsFirstValueAndJoinsBarCentres)
{
    DrawOne({{0, 10}, {1, 20}, {2, 30}});
    const auto lines = Lines(kIndex[0]);
    ASSERT_EQ(lines.size(), 2u);
    // Bar centres: left + body width / 2 = 10 i + 3; segments start one pitch left.
    EXPECT_EQ(lines[0].points[0].x, 3);
    EXPECT_EQ(lines[0].points[0].y, 109);
    EXPECT_EQ(lines[0].points[1].x, 13);
    EXPECT_EQ(lines[0].points[1].y, 99);
    EXPECT_EQ(lines[1].points[1].y, 89);
}

TEST_F(DrawerTest, AValueOutsideTheRangeSuppressesItsSegmentsAndTheCurveGoesOn)
{
    DrawOne({{0, 10}, {1, 20}, {2, 150}, {3, 40}, {5, 60}});
    const auto lines = Lines(kIndex[0]);
    // 0-1 drawn; 2 is above the band: nothing into it; 3 joins from the last point drawn (bar
    // 1's y) one pitch left of bar 3; bar 4 has no value; 5 joins from bar 3's y.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].points[0].x, 23);
    EXPECT_EQ(lines[1].points[0].y, 99);
    EXPECT_EQ(lines[1].points[1].x, 33);
    EXPECT_EQ(lines[1].points[1].y, 79);
    EXPECT_EQ(lines[2].points[0].y, 79);
    EXPECT_EQ(lines[2].points[1].x, 53);
}

TEST_F(DrawerTest, CirclesInsteadOfSegmentsButNoneAtTheFirstValue)
{
    DrawOne({{0, 10}, {1, 20}, {2, 30}}, 2);
    EXPECT_TRUE(Lines(kIndex[0]).empty());
    const auto circles = m_recorder.OfKind(DrawKind::Ellipse);
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_EQ(circles[0].rect.left, 11);
    EXPECT_EQ(circles[0].rect.top, 97);
    EXPECT_EQ(circles[0].rect.right, 15);
}

TEST_F(DrawerTest, ARangeOfNoWidthDrawsNoCurve)
{
    m_tech.values[0] = {50, 0, 0, 0, 0, 0};
    m_tech.values[1] = {50, 0, 0, 0, 0, 0};
    DrawTechLine1(&m_dc, &m_graph, FALSE, 0, FALSE, 13, &m_tech, nullptr, kIndex[0], 1, kWindow, 50, 50.00005);
    EXPECT_TRUE(m_recorder.Records().empty());
}

TEST_F(DrawerTest, OneLineOutOfBandSuppressesEveryLineOfThatBar)
{
    for (int i = 0; i < 4; ++i)
        m_tech.values[i] = {10.0 + i, 20.0 + i, i == 2 ? 500.0 : 30.0 + i, 0, 0, 0};
    DrawTechLines3(&m_dc, &m_graph, FALSE, 0, FALSE, 30, &m_tech, nullptr, kIndex[0], kIndex[1], kIndex[2], L"K", L"D",
                   L"J", kWindow, 0, 100);
    for (COLORREF clr : {kIndex[0], kIndex[1], kIndex[2]}) {
        const auto lines = Lines(clr);
        ASSERT_EQ(lines.size(), 2u); // bars 1 and 3; nothing at bar 2
        EXPECT_EQ(lines[1].points[1].x, 33);
    }
}

TEST_F(DrawerTest, BarsAreMagentaAboveZeroAndFallColouredElse)
{
    m_tech.dMin = -100;
    for (int i = 0; i < 3; ++i)
        m_tech.values[i] = {i == 0 ? 50.0 : i == 1 ? 0.0 : -40.0, 0, 0, 0, 0, 0};
    m_tech.values[3] = {-1000, 0, 0, 0, 0, 0}; // reaches beyond the window: no bar
    DrawTechBars2(&m_dc, &m_graph, FALSE, 0, FALSE, 69, &m_tech, nullptr, kIndex[0], kIndex[1], L"a", L"b", 1, kWindow,
                  -100, 100);
    const auto fills = m_recorder.OfKind(DrawKind::FillSolidRect);
    ASSERT_EQ(fills.size(), 2u); // the zero bar has no height
    EXPECT_EQ(fills[0].color, kTechBarRise);
    EXPECT_EQ(fills[1].color, kFall);
    // From the zero line (row 68) to the value, across the body.
    EXPECT_EQ(fills[0].rect.bottom, 68);
    EXPECT_EQ(fills[0].rect.left, 0);
    EXPECT_EQ(fills[0].rect.right, 7);
}

TEST_F(DrawerTest, ASeventhPeriodTakesTheFirstPaletteColourAgain)
{
    for (int i = 0; i < 10; ++i)
        m_tech.values[i] = {10.0 + i, 0, 0, 0, 0, 0};
    CSPDWordArray periods;
    for (DWORD p : {1u, 2u, 3u, 4u, 5u, 6u, 7u})
        periods.Add(p);
    DrawTechPeriodLines(&m_dc, &m_graph, FALSE, 0, FALSE, 1, &m_tech, nullptr, &periods, kWindow, 0, 100);
    const auto lines = m_recorder.OfKind(DrawKind::Line);
    ASSERT_EQ(lines.size(), 7u * 9u);
    EXPECT_EQ(lines[0].penColor, kIndex[0]);
    EXPECT_EQ(lines[9].penColor, kIndex[1]);
    EXPECT_EQ(lines[6 * 9].penColor, kIndex[0]);
}

// Draws the title pass of a two-line drawer into a window ending at nRight.
std::vector<std::wstring> PiecesOfTwoLines(CDC& dc, CStockGraph& g, CTechnique& tech, int nRight)
{
    plat::DrawRecorder recorder;
    plat::AttachRecorder(dc, &recorder);
    // The engine enters a routine with the title font selected; titles are measured in it.
    CFont* pOld = GetColorFont()->SelectFont(&dc, CColorFont::lfTechTitle, FALSE);
    DrawTechLines2(&dc, &g, TRUE, 0, FALSE, 15, &tech, nullptr, kIndex[0], kIndex[1], L"NVI", L"MA",
                   RECT{0, 0, nRight, 119}, 0, 0);
    dc.SelectObject(pOld);
    plat::AttachRecorder(dc, nullptr);
    std::vector<std::wstring> pieces;
    for (const std::wstring& t : recorder.Texts())
        if (t.find(L"NVI ") == 0 || t.find(L"MA ") == 0)
            pieces.push_back(t);
    return pieces;
}

TEST_F(DrawerTest, ValuePiecesAreDrawnOnlyWhereTheyFit)
{
    m_tech.values[9] = {12.345, 6.5, 0, 0, 0, 0};
    // The first piece starts 25 pixels right of the title, measured in the title font.
    CFont* pOld = GetColorFont()->SelectFont(&m_dc, CColorFont::lfTechTitle, FALSE);
    const int x = m_dc.GetTextExtent(GetSTTShortName(15, 0)).cx + 25;
    m_dc.SelectObject(pOld);
    const int nExact = x + 130 + 55; // x + reserve == right - 55: too tight
    EXPECT_TRUE(PiecesOfTwoLines(m_dc, m_graph, m_tech, nExact).empty());
    const auto one = PiecesOfTwoLines(m_dc, m_graph, m_tech, nExact + 1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], L"NVI 12.35");
    EXPECT_EQ(PiecesOfTwoLines(m_dc, m_graph, m_tech, 1000).size(), 2u);
}

TEST_F(DrawerTest, PeriodPiecesReadPeriodAndNameAndStopAtTheFirstMisfit)
{
    m_tech.values[9] = {10, 0, 0, 0, 0, 0};
    CSPDWordArray periods;
    for (DWORD p : {5u, 10u, 20u})
        periods.Add(p);
    DrawTechPeriodLines(&m_dc, &m_graph, TRUE, 0, FALSE, 1, &m_tech, nullptr, &periods, RECT{0, 0, 1000, 119}, 0, 0);
    EXPECT_TRUE(m_recorder.FindText(L"5MA 15.00"));
    EXPECT_TRUE(m_recorder.FindText(L"20MA 30.00"));
    m_recorder.Clear();
    CFont* pOld = GetColorFont()->SelectFont(&m_dc, CColorFont::lfTechTitle, FALSE);
    const int x = m_dc.GetTextExtent(L"MA").cx + 25;
    // Exactly at the limit the first piece is drawn (the period lines compare inclusively).
    DrawTechPeriodLines(&m_dc, &m_graph, TRUE, 0, FALSE, 1, &m_tech, nullptr, &periods, RECT{0, 0, x + 185, 119}, 0, 0);
    m_dc.SelectObject(pOld);
    EXPECT_TRUE(m_recorder.FindText(L"5MA 15.00"));
    EXPECT_FALSE(m_recorder.FindText(L"10MA 20.00"));
}

TEST_F(DrawerTest, FundFlowTitlesCarryTheLargerUnitOnIndices)
{
    m_tech.values[9] = {1, 2, 3, 0, 0, 0};
    DrawTechBars3(&m_dc, &m_graph, TRUE, 0, FALSE, 61, &m_tech, nullptr, kIndex[0], kIndex[1], L"a", L"b", L"c",
                  RECT{0, 0, 1000, 119}, 0, 0);
    EXPECT_TRUE(m_recorder.FindText(GetSTTShortName(61, 0).str()));
    m_recorder.Clear();
    m_graph.m_stock = Key(MARKET_SHSE, "000001");
    DrawTechBars3(&m_dc, &m_graph, TRUE, 0, FALSE, 61, &m_tech, nullptr, kIndex[0], kIndex[1], L"a", L"b", L"c",
                  RECT{0, 0, 1000, 119}, 0, 0);
    EXPECT_TRUE(m_recorder.FindText(GetSTTShortName(61, 1).str()));
    DrawRecord third;
    ASSERT_TRUE(m_recorder.FindText(L"c 3.00", &third));
    EXPECT_EQ(third.textColor, kTechPureRed);
}

TEST_F(DrawerTest, NoVisibleBarsDrawNothing)
{
    m_graph.m_nFirst = m_graph.m_nLast = -1;
    DrawOne({{0, 10}, {1, 20}});
    DrawTechLine1(&m_dc, &m_graph, TRUE, 0, FALSE, 13, &m_tech, nullptr, kIndex[0], 1, kWindow, 0, 0);
    EXPECT_TRUE(m_recorder.Records().empty());
}

TEST_F(DrawerTest, FundFlowWindowsShowANoticeOutsideTheDayPeriod)
{
    m_graph.m_fundFlow = techtest::FundFlowFor(*m_graph.GetKData(KTYPE_DAY), 0);
    m_graph.m_nKType = KTYPE_WEEK;
    for (const kdata_t& bar : WalkBars(Sh600000(), 20230101, 10))
        m_graph.GetKData(KTYPE_WEEK)->Add(bar);
    m_graph.BindData();
    DrawWindowTechRoutine(&m_dc, &m_graph, TRUE, 0, FALSE, 61, RECT{0, 0, 400, 119});
    EXPECT_TRUE(m_recorder.FindText(L"资金净流"));
    EXPECT_TRUE(m_recorder.FindText(L"资金净流指标暂不支持周线周期"));
}

TEST_F(DrawerTest, TheMacdHistogramStaysInsideItsPlotBand)
{
    CKData& day = *m_graph.GetKData(KTYPE_DAY);
    day.SetSize(0);
    // A long calm run and then a jump: the histogram outgrows DIF and DEA.
    std::vector<double> closes(60, 10.0);
    for (int i = 50; i < 60; ++i)
        closes[static_cast<std::size_t>(i)] = 10.0 + (i - 49) * 1.5;
    int i = 0;
    for (DWORD d : TradingDays(20230102, 60)) {
        const double c = closes[static_cast<std::size_t>(i++)];
        day.Add(Bar(Sh600000(), d, c, c + 0.1, c - 0.1, c));
    }
    m_graph.m_nFirst = 40;
    m_graph.m_nLast = 59;
    m_graph.m_fPitch = 5.0f;
    m_graph.BindData();
    const RECT rc{0, 120, 100, 190};
    DrawTechMACD(&m_dc, &m_graph, FALSE, 0, FALSE, 12, nullptr, rc);
    int nStrokes = 0, nHeld = 0;
    for (const DrawRecord& r : m_recorder.OfKind(DrawKind::Line)) {
        if (r.penColor != kRise && r.penColor != kFall)
            continue;
        ++nStrokes;
        for (const POINT& p : r.points) {
            EXPECT_GE(p.y, rc.top + 17);
            EXPECT_LE(p.y, rc.bottom);
            nHeld += p.y == rc.top + 17 ? 1 : 0;
        }
    }
    EXPECT_GE(nStrokes, 5);

    // Lines whose histogram outgrows the range: its strokes end at the band's edges.
    m_recorder.Clear();
    for (int k = 0; k < 10; ++k)
        m_tech.values[k] = {0, 0, k % 2 ? 40.0 : -40.0, k % 2 ? -40.0 : 40.0, 0, 0};
    m_graph.m_nFirst = 0;
    m_graph.m_nLast = 9;
    m_tech.dMin = -50;
    m_tech.dMax = 50;
    DrawTechMACD(&m_dc, &m_graph, FALSE, 0, FALSE, 22, &m_tech, rc);
    for (const DrawRecord& r : m_recorder.OfKind(DrawKind::Line)) {
        if (r.penColor != kRise && r.penColor != kFall)
            continue;
        for (const POINT& p : r.points) {
            EXPECT_GE(p.y, rc.top + 17);
            EXPECT_LE(p.y, rc.bottom);
            nHeld += p.y == rc.top + 17 || p.y == rc.bottom ? 1 : 0;
        }
    }
    EXPECT_EQ(nHeld, 9); // every stroke but the first bar's, which draws none
    // The MACD pieces need 300 pixels and 55 for the buttons.
    m_recorder.Clear();
    CFont* pOld = GetColorFont()->SelectFont(&m_dc, CColorFont::lfTechTitle, FALSE);
    DrawTechMACD(&m_dc, &m_graph, TRUE, 0, FALSE, 12, nullptr, RECT{0, 0, 354, 119});
    const std::size_t nNarrow = m_recorder.Texts().size();
    m_recorder.Clear();
    DrawTechMACD(&m_dc, &m_graph, TRUE, 0, FALSE, 12, nullptr, RECT{0, 0, 355, 119});
    m_dc.SelectObject(pOld);
    EXPECT_EQ(m_recorder.Texts().size(), nNarrow + 2);
    EXPECT_TRUE(m_recorder.Texts().back().find(L"DEA(9) ") == 0);
}

// Histogram bars rising and falling in runs: each stroke in the colour of its own bar, and the
// pen the DC had before is its pen again once the window is drawn.
TEST_F(DrawerTest, HistogramRunsKeepTheirColoursAndTheDcKeepsItsPen)
{
    const int sign[10] = {1, 1, 1, -1, -1, 1, -1, -1, -1, 1};
    for (int k = 0; k < 10; ++k)
        m_tech.values[k] = {0, 0, 20.0 * sign[k], -20.0 * sign[k], 0, 0};
    m_tech.dMin = -50;
    m_tech.dMax = 50;
    CPen pen(PS_SOLID, 1, RGB(1, 2, 3));
    CPen* pBefore = m_dc.SelectObject(&pen);
    DrawTechMACD(&m_dc, &m_graph, FALSE, 0, FALSE, 22, &m_tech, RECT{0, 120, 100, 190});
    EXPECT_EQ(m_dc.GetCurrentPen()->GetSafeHandle(), pen.GetSafeHandle());
    m_dc.SelectObject(pBefore);
    std::map<int, COLORREF> colourAt; // bar -> its stroke's colour
    for (const DrawRecord& r : m_recorder.OfKind(DrawKind::Line))
        if (r.penColor == kRise || r.penColor == kFall)
            colourAt[r.points[0].x / 10] = r.penColor;
    ASSERT_GE(colourAt.size(), 9u);
    for (const auto& [k, clr] : colourAt) {
        if (colourAt.count(k - 1)) {
            EXPECT_EQ(clr == colourAt[k - 1], sign[k] == sign[k - 1]) << "bar " << k;
        }
    }
}

TEST_F(DrawerTest, RangesOfNoWidthDrawNoHistogramAndNoGoldenSection)
{
    for (int k = 0; k < 10; ++k)
        m_tech.values[k] = {0, 0, 5, 5, 0, 0};
    m_tech.dMin = m_tech.dMax = 5;
    DrawTechMACD(&m_dc, &m_graph, FALSE, 0, FALSE, 22, &m_tech, RECT{0, 120, 100, 190});
    for (const DrawRecord& r : m_recorder.OfKind(DrawKind::Line))
        EXPECT_EQ(r.penColor, kBorder); // the axis frame only
    m_recorder.Clear();
    DrawTechZLZC(&m_dc, &m_graph, RECT{0, 0, 100, 120}, 10, 10);
    EXPECT_TRUE(m_recorder.Records().empty());
}

TEST_F(DrawerTest, TheZeroLineOfFundStrengthStaysInItsWindow)
{
    m_graph.m_fundFlow = techtest::FundFlowFor(*m_graph.GetKData(KTYPE_DAY), 0);
    m_graph.BindData();
    const RECT rc{0, 120, 100, 190};
    DrawWindowTechRoutine(&m_dc, &m_graph, FALSE, 0, FALSE, 66, rc);
    ASSERT_FALSE(m_recorder.OfKind(DrawKind::Line).empty());
    for (const DrawRecord& r : m_recorder.OfKind(DrawKind::Line))
        for (const POINT& p : r.points) {
            EXPECT_GE(p.y, rc.top);
            EXPECT_LE(p.y, rc.bottom);
        }
}

} // namespace
