// Lines: which pixels LineTo and Polyline put down, pen styles and raster operations.
#include "tests/platform/GdiFixture.h"

#include "platform/gdi/ColumnPaint.h"
#include "platform/gdi/DcUse.h"

namespace {

class GdiLines : public GdiFixture {
protected:
    void Line(POINT a, POINT b)
    {
        m_dc.MoveTo(a);
        m_dc.LineTo(b);
    }
};

struct LineCase {
    const char* name;
    POINT from, to;
    std::vector<std::string> rows;
    friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

class GdiLineShapes : public GdiLines, public ::testing::WithParamInterface<LineCase> {};

TEST_P(GdiLineShapes, PutsDownExactlyThePixelsUpToButNotIncludingTheEnd)
{
    SetUpCanvas(6, 5);
    Line(GetParam().from, GetParam().to);
    EXPECT_TRUE(Looks(GetParam().rows));
}

INSTANTIATE_TEST_SUITE_P(Lines, GdiLineShapes,
    ::testing::Values(
        LineCase{"horizontal", {1, 2}, {5, 2}, {"......", "......", ".####.", "......", "......"}},
        LineCase{"leftwards", {5, 2}, {1, 2}, {"......", "......", "..####", "......", "......"}},
        LineCase{"vertical", {3, 0}, {3, 4}, {"...#..", "...#..", "...#..", "...#..", "......"}},
        LineCase{"upwards", {3, 4}, {3, 0}, {"......", "...#..", "...#..", "...#..", "...#.."}},
        LineCase{"diagonal", {0, 0}, {4, 4}, {"#.....", ".#....", "..#...", "...#..", "......"}},
        LineCase{"antidiagonal", {5, 0}, {1, 4}, {".....#", "....#.", "...#..", "..#...", "......"}},
        LineCase{"one pixel long", {2, 2}, {3, 2}, {"......", "......", "..#...", "......", "......"}},
        LineCase{"zero length", {2, 2}, {2, 2}, {"......", "......", "......", "......", "......"}},
        LineCase{"shallow", {0, 0}, {6, 2}, {"##....", "..###.", ".....#", "......", "......"}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& c : n)
            if (c == ' ')
                c = '_';
        return n;
    });

TEST_F(GdiLines, MoveToAnswersThePreviousPositionAndLineToMovesIt)
{
    m_dc.MoveTo(3, 4);
    EXPECT_EQ(m_dc.MoveTo(1, 1), CPoint(3, 4));
    m_dc.LineTo(5, 1);
    EXPECT_EQ(m_dc.GetCurrentPosition(), CPoint(5, 1));
}

TEST_F(GdiLines, SegmentsOfOnePixelDrawTheDottedRhythmOfOneOnTwoOff)
{
    // The chart helpers draw dotted rows as one-pixel LineTo segments every third pixel.
    SetUpCanvas(10, 1);
    for (int x = 0; x < 9; x += 3)
        Line({x, 0}, {x + 1, 0});
    EXPECT_TRUE(Looks({"#..#..#..."}));
}

TEST_F(GdiLines, FourLinesOnARectanglesOwnEdgesLeaveItsBottomRightPixelOut)
{
    // How the chart frames are drawn: lines on right and bottom themselves, each without its end.
    SetUpCanvas(6, 5);
    const CRect rc(1, 1, 4, 3);
    Line({rc.left, rc.top}, {rc.left, rc.bottom});
    Line({rc.left, rc.top}, {rc.right, rc.top});
    Line({rc.left, rc.bottom}, {rc.right, rc.bottom});
    Line({rc.right, rc.top}, {rc.right, rc.bottom});
    EXPECT_TRUE(Looks({"......", ".####.", ".#..#.", ".###..", "......"}));
}

TEST_F(GdiLines, AWiderPenCoversItsWidthAcrossTheLine)
{
    SetUpCanvas(9, 7);
    CPen pen(PS_SOLID, 3, RGB(0, 0, 0));
    CPen* old = m_dc.SelectObject(&pen);
    Line({2, 3}, {6, 3});
    m_dc.SelectObject(old);
    // Three rows centred on y = 3, round ends one pixel past both end points.
    EXPECT_TRUE(Looks({".........", ".........", ".#######.", ".#######.", ".#######.", ".........", "........."}));
}

TEST_F(GdiLines, NullPenDrawsNothingButMovesThePosition)
{
    m_dc.SelectStockObject(NULL_PEN);
    Line({0, 0}, {10, 0});
    EXPECT_EQ(m_dc.GetCurrentPosition(), CPoint(10, 0));
    EXPECT_EQ(At(0, 0), 0xFFFFFFu);
}

TEST_F(GdiLines, XorPenDrawnTwiceRestoresEveryPixel)
{
    SetUpCanvas(16, 8);
    m_dc.FillSolidRect(0, 0, 8, 8, RGB(10, 200, 30));
    m_dc.FillSolidRect(8, 0, 8, 8, RGB(90, 20, 250));
    const plat::Surface before = Pixels();
    CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* old = m_dc.SelectObject(&pen);
    m_dc.SetROP2(R2_XORPEN);
    auto cross = [&] {
        Line({0, 3}, {16, 3});
        Line({12, 0}, {12, 8});
        Line({0, 0}, {8, 8});
    };
    cross();
    EXPECT_NE(Pixels().Pixels(), before.Pixels());
    EXPECT_EQ(At(2, 3), (0x0AC81Eu ^ 0xFFFFFFu)); // bitwise XOR of the pen colour
    EXPECT_EQ(At(12, 5), (0x5A14FAu ^ 0xFFFFFFu)); // down a column too
    cross();
    EXPECT_EQ(Pixels().Pixels(), before.Pixels());
    m_dc.SelectObject(old);
}

TEST_F(GdiLines, AWideXorLineInvertsEachPixelOnceEvenWhereItsDiscsOverlap)
{
    CPen pen(PS_SOLID, 4, RGB(255, 255, 255));
    CPen* old = m_dc.SelectObject(&pen);
    m_dc.SetROP2(R2_XORPEN);
    Line({2, 4}, {9, 4});
    m_dc.SelectObject(old);
    EXPECT_EQ(At(5, 4), 0x000000u); // white XOR white, once
}

struct RopCase {
    int rop;
    std::uint32_t pen, dst, expected;
    friend void PrintTo(const RopCase& c, std::ostream* os) { *os << "R2 " << c.rop; }
};

class GdiRop2 : public GdiLines, public ::testing::WithParamInterface<RopCase> {};

TEST_P(GdiRop2, CombinesPenAndDestinationBitwise)
{
    const RopCase& c = GetParam();
    SetUpCanvas(3, 1);
    m_dc.FillSolidRect(0, 0, 3, 1, plat::ToColorRef(c.dst));
    CPen pen(PS_SOLID, 1, plat::ToColorRef(c.pen));
    CPen* old = m_dc.SelectObject(&pen);
    m_dc.SetROP2(c.rop);
    Line({0, 0}, {3, 0});
    m_dc.SelectObject(old);
    EXPECT_EQ(At(1, 0), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Rops, GdiRop2,
    ::testing::Values(RopCase{R2_COPYPEN, 0x123456, 0xABCDEF, 0x123456},
                      RopCase{R2_XORPEN, 0x0F0F0F, 0x00FF00, 0x0FF00F},
                      RopCase{R2_NOT, 0x123456, 0x00FF00, 0xFF00FF},
                      RopCase{R2_NOTXORPEN, 0x0F0F0F, 0x00FF00, 0xF00FF0},
                      RopCase{R2_MERGEPEN, 0x0F0000, 0x00F000, 0x0FF000},
                      RopCase{R2_MASKPEN, 0xFF00FF, 0x123456, 0x120056},
                      RopCase{R2_BLACK, 0x123456, 0xABCDEF, 0x000000},
                      RopCase{R2_WHITE, 0x123456, 0xABCDEF, 0xFFFFFF},
                      RopCase{R2_NOP, 0x123456, 0xABCDEF, 0xABCDEF}));

TEST_F(GdiLines, DottedPenRepeatsThreeOnThreeOffAndFillsGapsWithTheBackgroundWhenOpaque)
{
    SetUpCanvas(14, 2);
    CPen pen(PS_DOT, 1, RGB(0, 0, 0));
    CPen* old = m_dc.SelectObject(&pen);
    m_dc.SetBkColor(RGB(255, 0, 0));
    Line({0, 0}, {14, 0}); // opaque (the default): gaps in the background colour
    m_dc.SetBkMode(TRANSPARENT);
    Line({0, 1}, {14, 1});
    m_dc.SelectObject(old);
    EXPECT_TRUE(Looks({"###rrr###rrr##", "###...###...##"}));
}

TEST_F(GdiLines, DashPatternRunsOnAcrossThePolylineCorners)
{
    SetUpCanvas(8, 8);
    CPen pen(PS_DOT, 1, RGB(0, 0, 0));
    CPen* old = m_dc.SelectObject(&pen);
    m_dc.SetBkMode(TRANSPARENT);
    const POINT pts[] = {{0, 0}, {4, 0}, {4, 5}};
    m_dc.Polyline(pts, 3);
    m_dc.SelectObject(old);
    // 0..3 along the top (on on on off), then down from (4,0): off off on on on.
    EXPECT_TRUE(Looks({"###.....", "........", "....#...", "....#...", "....#...", "........", "........", "........"}));
}

TEST_F(GdiLines, WideDottedPenDrawsSolid)
{
    SetUpCanvas(10, 3);
    CPen pen(PS_DOT, 2, RGB(0, 0, 0));
    CPen* old = m_dc.SelectObject(&pen);
    Line({2, 1}, {8, 1});
    m_dc.SelectObject(old);
    for (int x = 2; x <= 8; ++x)
        EXPECT_EQ(At(x, 1), 0u) << "x = " << x;
}

TEST_F(GdiLines, PolylineLeavesOutOnlyItsLastPointAndKeepsThePosition)
{
    SetUpCanvas(6, 4);
    m_dc.MoveTo(5, 3);
    const POINT pts[] = {{0, 0}, {3, 0}, {3, 3}};
    m_dc.Polyline(pts, 3);
    EXPECT_TRUE(Looks({"####..", "...#..", "...#..", "......"}));
    EXPECT_EQ(m_dc.GetCurrentPosition(), CPoint(5, 3));
}

// A self-crossing polyline and its segments drawn one by one cover the same pixels as the same
// path XORed once onto white (which paints each covered pixel exactly once), thin or wide.
TEST_F(GdiLines, APolylineAndItsSegmentsCoverThePixelsOfTheSamePathPaintedOnce)
{
    const POINT pts[] = {{1, 1}, {14, 6}, {2, 9}, {9, 0}, {13, 10}};
    for (int width : {1, 3}) {
        auto draw = [&](COLORREF clr, int rop, bool bSegments) {
            SetUpCanvas(16, 12);
            CPen pen(PS_SOLID, width, clr);
            CPen* old = m_dc.SelectObject(&pen);
            m_dc.SetROP2(rop);
            if (bSegments) {
                for (std::size_t i = 0; i + 1 < std::size(pts); ++i)
                    Line(pts[i], pts[i + 1]);
            } else {
                m_dc.Polyline(pts, static_cast<int>(std::size(pts)));
            }
            m_dc.SetROP2(R2_COPYPEN);
            m_dc.SelectObject(old);
            return Pixels().Pixels();
        };
        const std::vector<std::uint32_t> once = draw(RGB(255, 255, 255), R2_XORPEN, false);
        EXPECT_EQ(draw(RGB(0, 0, 0), R2_COPYPEN, false), once) << "polyline, width " << width;
        EXPECT_EQ(draw(RGB(0, 0, 0), R2_COPYPEN, true), once) << "segments, width " << width;
    }
}

TEST_F(GdiLines, PolyPolylineDrawsEachFigureOnItsOwn)
{
    SetUpCanvas(5, 3);
    const POINT pts[] = {{0, 0}, {3, 0}, {0, 2}, {5, 2}};
    const DWORD counts[] = {2, 2};
    m_dc.PolyPolyline(pts, counts, 2);
    EXPECT_TRUE(Looks({"###..", ".....", "#####"}));
}

// Many short segments in one PolyPolyline, as charts hand them over (grid dots, the runs of bars
// and wicks, curve segments), paint the pixels that MoveTo and LineTo paint one segment at a
// time: inside a clip rectangle, around a hole in the clip, with the origin moved, scaled, and
// through XOR (the segments touch no pixel twice, so XOR too paints each of them once). A call
// of nothing but one-pixel dots (a grid's rows and columns, either way) is painted on its own.
TEST_F(GdiLines, SegmentsInOnePolyPolylinePaintAsLineToOneByOne)
{
    std::vector<POINT> dots;
    for (int x = -4; x < 44; x += 3) // a dotted row running off both sides, and one leftwards
        dots.insert(dots.end(), {POINT{x, 5}, POINT{x + 1, 5}, POINT{x + 1, 43}, POINT{x, 43}});
    for (int y = -2; y < 47; y += 3) // dotted columns, downwards and upwards
        dots.insert(dots.end(), {POINT{0, y}, POINT{0, y + 1}, POINT{33, y + 1}, POINT{33, y}});
    std::vector<POINT> row, column; // one dotted line a call, running off both ends
    for (int x = -5; x < 46; x += 3)
        row.insert(row.end(), {POINT{x, 7}, POINT{x + 1, 7}});
    for (int y = -7; y < 50; y += 4)
        column.insert(column.end(), {POINT{20, y}, POINT{20, y + 1}});
    std::vector<POINT> pts;
    for (int x = -4; x < 44; x += 3) // a dotted row running off both sides
        pts.insert(pts.end(), {POINT{x, 2}, POINT{x + 1, 2}});
    for (int x = 0; x < 40; x += 2) { // columns of every height, up and down
        const int nTop = 6 + (x * 7) % 9, nBottom = nTop + (x * 5) % 13 - 3;
        pts.insert(pts.end(), {POINT{x, nTop}, POINT{x, nBottom}});
    }
    for (int x = 1; x < 38; x += 4) { // steep and shallow slants, either way
        const int dy = (x % 3 - 1) * (3 + x % 5);
        pts.insert(pts.end(), {POINT{x, 30}, POINT{x + 1, 30 + dy}, POINT{x + 2, 38}, POINT{x - 1, 39 + x % 3}});
    }
    pts.insert(pts.end(), {POINT{5, 20}, POINT{5, 20}, POINT{-3, 42}, POINT{50, 42}}); // empty, and a whole row
    pts.insert(pts.end(), {POINT{39, 8}, POINT{39, 60}, POINT{20, -9}, POINT{21, -30}}); // out of the bitmap
    // Columns alone, as the stacks of a chart zoomed out hand them over: one and two pixels high,
    // up and down, empty, and past every edge of the bitmap and the clip.
    // None overlaps another, for XOR.
    std::vector<POINT> columns;
    for (int x = -2; x < 43; ++x) {
        if (x % 6 == 1) { // the whole height, down or up
            columns.insert(columns.end(), {POINT{x, x % 4 ? -5 : 50}, POINT{x, x % 4 ? 50 : -5}});
            continue;
        }
        const int nTop = (x * 11) % 23 - 3, nBottom = nTop + (x * 7) % 5 - 1; // rows -25 .. 21
        columns.insert(columns.end(), {POINT{x, nTop}, POINT{x, nBottom}});
        columns.insert(columns.end(), {POINT{x, 48 - x % 9}, POINT{x, 24 + x % 7}}); // rows 25 .. 48
    }
    struct Case {
        const char* name;
        int nRop;
        void (*setUp)(CDC& dc);
    } cases[] = {
        {"plain", R2_COPYPEN, [](CDC&) {}},
        {"clip rectangle", R2_COPYPEN, [](CDC& dc) { dc.IntersectClipRect(3, 1, 31, 16); }},
        {"hole in the clip", R2_COPYPEN, [](CDC& dc) { dc.ExcludeClipRect(10, 0, 17, 30); }},
        {"origin moved", R2_COPYPEN, [](CDC& dc) { dc.SetViewportOrg(-3, 2); }},
        {"scaled", R2_COPYPEN,
         [](CDC& dc) {
             dc.SetMapMode(MM_ANISOTROPIC);
             dc.SetWindowExt(2, 2);
             dc.SetViewportExt(3, 2);
         }},
        {"xor", R2_XORPEN, [](CDC& dc) { dc.IntersectClipRect(3, 9, 31, 40); }},
    };
    for (const Case& c : cases) {
        const std::pair<const char*, const std::vector<POINT>*> kinds[] = {
            {"segments of every kind", &pts}, {"columns", &columns}, {"dots", &dots},
            {"a dotted row", &row}, {"a dotted column", &column}};
        for (const auto& [pszKind, pFigures] : kinds) {
            const std::vector<POINT>& figures = *pFigures;
            const std::vector<DWORD> counts(figures.size() / 2, 2);
            const auto draw = [&](bool bOneCall) {
                SetUpCanvas(40, 44);
                c.setUp(m_dc);
                CPen pen(PS_SOLID, 1, RGB(20, 40, 200));
                CPen* pOld = m_dc.SelectObject(&pen);
                m_dc.SetROP2(c.nRop);
                if (bOneCall) {
                    m_dc.PolyPolyline(figures.data(), counts.data(), static_cast<int>(counts.size()));
                } else {
                    for (std::size_t i = 0; i < figures.size(); i += 2) {
                        m_dc.MoveTo(figures[i]);
                        m_dc.LineTo(figures[i + 1]);
                    }
                }
                m_dc.SelectObject(pOld);
                return Pixels().Pixels();
            };
            const std::vector<std::uint32_t> oneByOne = draw(false);
            EXPECT_EQ(draw(true), oneByOne) << c.name << ", " << pszKind;
        }
    }
}

// Clips, origins, scales, raster operations and pens that a fast path of the line calls must
// paint through exactly as the plain path.
struct PenCase {
    const char* name;
    int nRop, nStyle, nWidth;
    void (*setUp)(CDC& dc);
} const kPenCases[] = {
    {"plain", R2_COPYPEN, PS_SOLID, 1, [](CDC&) {}},
    {"clip rectangle", R2_COPYPEN, PS_SOLID, 1, [](CDC& dc) { dc.IntersectClipRect(3, 1, 31, 16); }},
    {"hole in the clip", R2_COPYPEN, PS_SOLID, 1, [](CDC& dc) { dc.ExcludeClipRect(10, 0, 17, 30); }},
    {"origin moved", R2_COPYPEN, PS_SOLID, 1, [](CDC& dc) { dc.SetViewportOrg(-3, 2); }},
    {"window origin moved and clipped", R2_COPYPEN, PS_SOLID, 0,
     [](CDC& dc) {
         dc.IntersectClipRect(2, 4, 36, 40);
         dc.SetWindowOrg(5, -7);
     }},
    {"scaled", R2_COPYPEN, PS_SOLID, 1,
     [](CDC& dc) {
         dc.SetMapMode(MM_ANISOTROPIC);
         dc.SetWindowExt(2, 2);
         dc.SetViewportExt(3, 2);
     }},
    {"xor", R2_XORPEN, PS_SOLID, 1, [](CDC& dc) { dc.IntersectClipRect(3, 9, 31, 40); }},
    {"wide pen", R2_COPYPEN, PS_SOLID, 3, [](CDC&) {}},
    {"dotted pen", R2_COPYPEN, PS_DOT, 1, [](CDC&) {}},
    {"null pen", R2_COPYPEN, PS_NULL, 1, [](CDC&) {}},
};

// Column runs handed over as such (what a chart zoomed out paints of its curves) paint the pixels
// of the PolyPolyline of the same columns, whatever the clip, origin, scale, raster operation or
// pen, and leave the current position alone.
TEST_F(GdiLines, ColumnRunsPaintAsThePolyPolylineOfTheirColumns)
{
    std::vector<plat::column_span_t> runs;
    for (int x = -3; x < 44; ++x) {
        if (x % 7 == 2) { // the whole height and more
            runs.push_back({x, -6, 52});
            continue;
        }
        const int nTop = (x * 13) % 27 - 4; // rows -30 .. 22
        runs.push_back({x, nTop, nTop + (x * 5) % 4});           // one to three rows, or none
        runs.push_back({x, 47 - x % 11, 47 - x % 11 - x % 2});   // none: the bottom above the top
        runs.push_back({x, 25 + x % 5, 49 + x % 3});             // past the bitmap's bottom
    }
    for (int x = -3; x < 44; ++x) { // tall ones by the dozen, over the others
        runs.push_back({x, 2 + x % 4, 40 - x % 3});
        runs.push_back({43 - x, -8 + x % 6, 35 + x % 4});
    }
    std::vector<POINT> figures;
    for (const plat::column_span_t& r : runs)
        if (r.nBottom > r.nTop)
            figures.insert(figures.end(), {POINT{r.x, r.nTop}, POINT{r.x, r.nBottom}});
    const std::vector<DWORD> counts(figures.size() / 2, 2);
    for (const PenCase& c : kPenCases) {
        const auto draw = [&](bool bRuns) {
            SetUpCanvas(40, 44);
            c.setUp(m_dc);
            CPen pen(c.nStyle, c.nWidth, RGB(20, 40, 200));
            CPen* pOld = m_dc.SelectObject(&pen);
            m_dc.SetROP2(c.nRop);
            m_dc.MoveTo(7, 9);
            if (bRuns)
                EXPECT_TRUE(plat::PolyColumns(m_dc.GetSafeHdc(), runs.data(), runs.size())) << c.name;
            else
                m_dc.PolyPolyline(figures.data(), counts.data(), static_cast<int>(counts.size()));
            EXPECT_EQ(m_dc.GetCurrentPosition(), CPoint(7, 9)) << c.name;
            m_dc.SelectObject(pOld);
            return Pixels().Pixels();
        };
        const std::vector<std::uint32_t> figuresPainted = draw(false);
        EXPECT_EQ(draw(true), figuresPainted) << c.name;
    }
}

// A dotted row or column handed over as such (a chart's grid) paints and records what the
// PolyPolyline of its one-pixel dots paints and records, whatever the clip, origin, scale, raster
// operation or pen, and leaves the current position alone.
TEST_F(GdiLines, DottedLinesPaintAndRecordAsThePolyPolylineOfTheirDots)
{
    struct Line {
        POINT first;
        bool bColumn;
        int nStep;
        std::size_t nDots;
    } lines[] = {
        {{-5, 3}, false, 3, 17}, {{1, 40}, false, 2, 30}, {{2, -9}, true, 3, 19}, {{38, 0}, true, 4, 12},
        {{7, 12}, false, 1, 9},  {{-2, 20}, false, 3, 1}, {{30, 5}, true, 5, 0},  {{50, 7}, false, 3, 6},
    };
    for (bool bRecording : {false, true}) {
        for (const PenCase& c : kPenCases) {
            const auto draw = [&](bool bDots, std::vector<plat::DrawRecord>* pRecords) {
                SetUpCanvas(40, 44);
                c.setUp(m_dc);
                plat::DrawRecorder recorder;
                if (bRecording)
                    plat::AttachRecorder(m_dc, &recorder);
                CPen pen(c.nStyle, c.nWidth, RGB(20, 40, 200));
                CPen* pOld = m_dc.SelectObject(&pen);
                m_dc.SetROP2(c.nRop);
                m_dc.MoveTo(7, 9);
                for (const Line& l : lines) {
                    if (bDots) {
                        EXPECT_TRUE(plat::PolyDots(m_dc.GetSafeHdc(), l.first, l.bColumn, l.nStep, l.nDots)) << c.name;
                        continue;
                    }
                    std::vector<POINT> figures;
                    for (std::size_t k = 0; k < l.nDots; ++k) {
                        const int d = static_cast<int>(k) * l.nStep;
                        const POINT p = l.bColumn ? POINT{l.first.x, l.first.y + d} : POINT{l.first.x + d, l.first.y};
                        figures.insert(figures.end(), {p, l.bColumn ? POINT{p.x, p.y + 1} : POINT{p.x + 1, p.y}});
                    }
                    const std::vector<DWORD> counts(figures.size() / 2, 2);
                    if (!counts.empty())
                        m_dc.PolyPolyline(figures.data(), counts.data(), static_cast<int>(counts.size()));
                }
                EXPECT_EQ(m_dc.GetCurrentPosition(), CPoint(7, 9)) << c.name;
                m_dc.SelectObject(pOld);
                plat::AttachRecorder(m_dc, nullptr);
                *pRecords = recorder.Records();
                return Pixels().Pixels();
            };
            std::vector<plat::DrawRecord> figureRecords, dotRecords;
            const std::vector<std::uint32_t> figuresPainted = draw(false, &figureRecords);
            EXPECT_EQ(draw(true, &dotRecords), figuresPainted) << c.name << (bRecording ? ", recording" : "");
            ASSERT_EQ(dotRecords.size(), figureRecords.size()) << c.name;
            for (std::size_t i = 0; i < dotRecords.size(); ++i) {
                EXPECT_EQ(dotRecords[i].kind, figureRecords[i].kind) << c.name;
                ASSERT_EQ(dotRecords[i].points.size(), figureRecords[i].points.size()) << c.name;
                for (std::size_t k = 0; k < dotRecords[i].points.size(); ++k)
                    EXPECT_EQ(CPoint(dotRecords[i].points[k]), CPoint(figureRecords[i].points[k])) << c.name;
                EXPECT_EQ(dotRecords[i].penColor, figureRecords[i].penColor) << c.name;
                EXPECT_EQ(CRect(dotRecords[i].rect), CRect(figureRecords[i].rect)) << c.name;
            }
        }
    }
}

// A run of lines in one use of the DC, with its clip, origins, mapping, raster operation or pen
// changed between two lines, paints what each line paints with the DC's state taken afresh.
TEST_F(GdiLines, LinesOfOneRunFollowEveryChangeOfTheDcBetweenThem)
{
    CPen red(PS_SOLID, 1, RGB(200, 0, 0)), blue(PS_SOLID, 1, RGB(0, 0, 200)), dots(PS_DOT, 1, RGB(0, 120, 0));
    CRgn rgn;
    rgn.CreateRectRgn(4, 2, 30, 20);
    const std::vector<void (*)(CDC&)> changes = {
        [](CDC&) {},
        [](CDC& dc) { dc.IntersectClipRect(3, 1, 31, 26); },
        [](CDC& dc) { dc.ExcludeClipRect(10, 0, 17, 30); },
        [](CDC& dc) { dc.SelectClipRgn(nullptr); },
        [](CDC& dc) { dc.SetViewportOrg(-3, 2); },
        [](CDC& dc) { dc.SetWindowOrg(4, -5); },
        [](CDC& dc) { dc.SetROP2(R2_XORPEN); },
        [](CDC& dc) { dc.SetROP2(R2_COPYPEN); },
        [](CDC& dc) {
            dc.SetMapMode(MM_ANISOTROPIC);
            dc.SetWindowExt(2, 2);
            dc.SetViewportExt(3, 2);
        },
        [](CDC& dc) { dc.SetMapMode(MM_TEXT); },
        [](CDC& dc) { dc.IntersectClipRect(6, 5, 22, 30); },
    };
    const auto lines = [](CDC& dc, int k) {
        dc.MoveTo(-2, 3 * k);
        dc.LineTo(40, 3 * k);          // a row across the clip
        dc.LineTo(40 - 3 * k, 44);     // slanted
        dc.LineTo(36 - 3 * k, -4);     // a column, nearly
        dc.LineTo(36 - 3 * k, 20 + k); // a column
        dc.LineTo(2 + k, 8);
    };
    const auto change = [&](CDC& dc, std::size_t i) {
        changes[i](dc);
        if (i == 3)
            dc.SelectClipRgn(&rgn);
    };
    CPen* const pens[] = {&blue, &red, &dots};
    // One DC, changed between its lines.
    SetUpCanvas(40, 44);
    {
        plat::DcUse use(m_dc.GetSafeHdc());
        CPen* pOld = m_dc.SelectObject(&red);
        for (std::size_t i = 0; i < changes.size(); ++i) {
            change(m_dc, i);
            m_dc.SelectObject(pens[i % 3]);
            lines(m_dc, static_cast<int>(i));
        }
        m_dc.SelectObject(pOld);
    }
    const std::vector<std::uint32_t> inOneRun = Pixels().Pixels();
    // Each step's lines in a DC of its own, brought to the same state.
    SetUpCanvas(40, 44);
    m_dc.SelectObject(m_pOldBitmap);
    for (std::size_t i = 0; i < changes.size(); ++i) {
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        CBitmap* pOldBitmap = dc.SelectObject(&m_bitmap);
        for (std::size_t j = 0; j <= i; ++j)
            change(dc, j);
        CPen* pOld = dc.SelectObject(pens[i % 3]);
        lines(dc, static_cast<int>(i));
        dc.SelectObject(pOld);
        dc.SelectObject(pOldBitmap);
    }
    m_dc.SelectObject(&m_bitmap);
    EXPECT_EQ(inOneRun, Pixels().Pixels());
}

// Fills one pixel wide or high (the bars of a chart zoomed out) cover the pixels of a wider fill
// cut to them, at and across the clip's edges.
TEST_F(GdiLines, ThinFillsCoverThePixelsOfTheirRectanglesInsideTheClip)
{
    for (bool bHole : {false, true}) {
        const auto fill = [&](bool bThin) {
            SetUpCanvas(20, 12);
            m_dc.IntersectClipRect(2, 1, 17, 10);
            if (bHole)
                m_dc.ExcludeClipRect(6, 3, 9, 7);
            for (int x = -1; x < 21; ++x) {
                const int nTop = (x * 5) % 9 - 1, nBottom = nTop + 2 + (x * 3) % 11;
                const COLORREF clr = RGB(x * 10, 0, 255 - x * 10);
                if (bThin) {
                    m_dc.FillSolidRect(x, nTop, 1, nBottom - nTop, clr);
                    m_dc.FillSolidRect(x, 11 - x % 4, 3, 1, clr); // a row
                } else {
                    for (int y = nTop; y < nBottom; ++y)
                        m_dc.SetPixel(x, y, clr);
                    for (int k = 0; k < 3; ++k)
                        m_dc.SetPixel(x + k, 11 - x % 4, clr);
                }
            }
            return Pixels().Pixels();
        };
        const std::vector<std::uint32_t> pixels = fill(false);
        EXPECT_EQ(fill(true), pixels) << (bHole ? "with a hole" : "clip rectangle");
    }
}

// A slanted segment copied in the pen's colour puts down the pixels it puts down through XOR
// onto black (painted pixel by pixel): every slope and direction, ties of the error term among
// them, inside the bitmap, across the clip's edges, with the origin moved and scaled.
TEST_F(GdiLines, SlantedCopiedSegmentsPaintThePixelsOfTheSameSegmentsXoredOntoBlack)
{
    std::vector<std::pair<POINT, POINT>> segments;
    for (POINT c : {POINT{15, 14}, POINT{3, 26}, POINT{28, 2}})
        for (int dx = -13; dx <= 13; ++dx)
            for (int dy : {-13, -8, -6, -5, -4, -3, -2, -1, 1, 2, 3, 4, 5, 6, 8, 13})
                if (dx != 0)
                    segments.push_back({c, POINT{c.x + dx, c.y + dy}});
    struct Case {
        const char* name;
        void (*setUp)(CDC& dc);
    } cases[] = {
        {"plain", [](CDC&) {}},
        {"clip rectangle", [](CDC& dc) { dc.IntersectClipRect(4, 5, 24, 22); }},
        {"hole in the clip", [](CDC& dc) { dc.ExcludeClipRect(12, 10, 18, 17); }},
        {"origin moved", [](CDC& dc) { dc.SetViewportOrg(-2, 3); }},
        {"scaled", [](CDC& dc) {
             dc.SetMapMode(MM_ANISOTROPIC);
             dc.SetWindowExt(2, 3);
             dc.SetViewportExt(3, 2);
         }},
    };
    const COLORREF clr = RGB(20, 140, 200);
    for (const Case& c : cases) {
        for (const auto& segment : segments) {
            const POINT a = segment.first, b = segment.second;
            const auto draw = [&](int nRop) {
                SetUpCanvas(32, 30);
                m_dc.FillSolidRect(0, 0, 32, 30, RGB(0, 0, 0));
                c.setUp(m_dc);
                CPen pen(PS_SOLID, 1, clr);
                CPen* pOld = m_dc.SelectObject(&pen);
                m_dc.SetROP2(nRop);
                Line(a, b);
                m_dc.SelectObject(pOld);
                return Pixels().Pixels();
            };
            const std::vector<std::uint32_t> xored = draw(R2_XORPEN);
            ASSERT_EQ(draw(R2_COPYPEN), xored)
                << c.name << ", (" << a.x << ", " << a.y << ") to (" << b.x << ", " << b.y << ")";
        }
    }
}

} // namespace
