// The chart drawing helpers, through what a memory DC drew (pixels and the recorder's records).
#include "core/ChartDraw.h"
#include "core/ColorFont.h"
#include "platform/gdi.h"
#include "tests/support/ColorFontFile.h"
#include "tests/platform/GdiFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using plat::DrawKind;
using plat::DrawRecord;

// Runs the chart drawing helpers on a small memory canvas and checks the pixels, the recorded
// drawing calls and the state left in the DC. The scheme colours below differ from each other, so
// a record's colour tells which entry a helper used. SchemeText puts them into the table that the
// fixture holds, and Canvas then gives each test or case a canvas with an empty record. Expected
// label positions come from Extent, which measures the same text in the same font on a separate
// DC. The last tests cover the shared pens and the state that helpers must restore.
constexpr COLORREF kBase = RGB(0, 0, 0);      // clrBaseBK
constexpr COLORREF kBorder = RGB(0, 0, 255);  // clrBorder
constexpr COLORREF kText = RGB(0, 255, 0);    // clrText
constexpr COLORREF kGlyph = RGB(255, 0, 0);   // clrCoordsDJ
// A negative height asks GDI for a character height rather than a cell height, so text is measured
// with Extent instead of being assumed 12 pixels high.
constexpr LONG kSmallHeight = -12;            // lfGraphSmall, normal size

std::wstring SchemeText()
{
    using testsupport::ColorSection;
    // The font section carries two sizes, -12 and -14. Axis labels and button glyphs are expected
    // in the first, so picking the other one would show up in the recorded font height.
    return ColorSection(L"clrBaseBK", 0, 0, 0) + ColorSection(L"clrBorder", 0, 0, 255) +
           ColorSection(L"clrText", 0, 255, 0) + ColorSection(L"clrCoordsDJ", 255, 0, 0) +
           testsupport::FontSection(L"lfGraphSmall", kSmallHeight, 400, L"宋体", -14, 400, L"宋体");
}

LOGFONTW MakeFont(LONG height, const wchar_t* face)
{
    LOGFONTW lf{};
    lf.lfHeight = height;
    // One place is left uncopied: the structure was zeroed above, so even a face name that fills
    // the limit stays terminated.
    std::wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// The size of a text in a font, as any DC measures it.
CSize Extent(const LOGFONTW& lf, const std::wstring& text)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* pOld = dc.SelectObject(&font);
    const CSize size = dc.GetTextExtent(CString(text));
    // The font is destroyed before the DC, because locals go in reverse order, and GDI cannot
    // delete a font that is still selected. Putting the old one back first avoids that.
    dc.SelectObject(pOld);
    return size;
}

// A white canvas whose DC records what it draws, with a colour table of known colours.
class ChartDrawTest : public GdiFixture {
protected:
    // The colour table is built in the constructor, so it is in place before SetUp makes a canvas
    // or a helper asks for a colour.
    ChartDrawTest() : m_colors(SchemeText()) {}

    void SetUp() override { Canvas(240, 140); }
    void TearDown() override
    {
        // The DC is detached from the recorder before the base fixture tears down, so nothing done
        // there is recorded.
        plat::AttachRecorder(m_dc, nullptr);
        GdiFixture::TearDown();
    }
    // Tests may call this again for another size. The recorder has to be attached after the canvas
    // is set up, and clearing it last drops whatever earlier cases recorded.
    void Canvas(int width, int height)
    {
        SetUpCanvas(width, height);
        plat::AttachRecorder(m_dc, &m_recorder);
        m_recorder.Clear();
    }

    // Every pixel that is not white.
    std::set<std::pair<int, int>> Painted()
    {
        // A set compares regardless of drawing order. White drawn on the white canvas cannot be
        // seen here, so tests that use this must draw in another colour.
        std::set<std::pair<int, int>> painted;
        const plat::Surface& s = Pixels();
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x)
                if (s.At(x, y) != 0xFFFFFF)
                    painted.insert({x, y});
        return painted;
    }
    std::vector<DrawRecord> Texts() const { return m_recorder.OfKind(DrawKind::Text); }

    testsupport::ScopedColorTable m_colors;
    plat::DrawRecorder m_recorder;
};

TEST_F(ChartDrawTest, DottedLinesDrawOnePixelAndSkipTwo)
{
    // Dots sit at offsets 0, 3, 6 and so on, and the end point itself is excluded. From 0 to 9 the
    // last dot is at 6 and its one-pixel segment ends at 7; from 0 to 10 there is a dot at 9 too,
    // ending at 10. A line of no length paints nothing.
    struct Case {
        CPoint from, to;
        std::set<std::pair<int, int>> pixels;
        CPoint end; // where the last dot's segment ends, as if the dots were drawn one by one
    } cases[] = {
        {{0, 10}, {9, 10}, {{0, 10}, {3, 10}, {6, 10}}, {7, 10}},
        {{0, 4}, {10, 4}, {{0, 4}, {3, 4}, {6, 4}, {9, 4}}, {10, 4}},
        {{2, 0}, {2, 8}, {{2, 0}, {2, 3}, {2, 6}}, {2, 7}},
        {{0, 0}, {7, 7}, {{0, 0}, {3, 3}, {6, 6}}, {7, 7}},
        {{5, 5}, {5, 5}, {}, {1, 2}},
    };
    for (const Case& c : cases) {
        Canvas(12, 12);
        // A known starting position lets the zero-length case prove that the position is left
        // alone: it must still be (1, 2) afterwards.
        m_dc.MoveTo(1, 2);
        DrawDotLine(RGB(0, 0, 255), &m_dc, c.from.x, c.from.y, c.to.x, c.to.y);
        EXPECT_EQ(Painted(), c.pixels) << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
        EXPECT_EQ(m_dc.GetCurrentPosition(), c.end) << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
        // Surface pixels read as 0xRRGGBB, so blue is 0x0000FF here, although the COLORREF made by
        // RGB(0, 0, 255) holds 0xFF0000.
        for (const auto& [x, y] : c.pixels)
            EXPECT_EQ(At(x, y), 0x0000FFu);
    }
}

TEST_F(ChartDrawTest, ARectangleFrameLiesOnItsOwnEdgesAndLeavesTheFarCornerOut)
{
    Canvas(8, 7);
    // GDI lines leave out their end point. The bottom edge from (1, 5) to (6, 5) stops at x 5 and
    // the right edge from (6, 1) to (6, 5) stops at y 4, so no line paints (6, 5). The other
    // corners are each the start of some line.
    DrawRectFrame(RGB(0, 0, 255), &m_dc, CRect(1, 1, 6, 5));
    EXPECT_TRUE(Looks({
        "........",
        ".bbbbbb.",
        ".b....b.",
        ".b....b.",
        ".b....b.",
        ".bbbbb..",
        "........",
    }));
}

// What a helper left in the DC: every pixel, the records and the current position.
struct drawn_t {
    std::vector<std::uint32_t> pixels;
    // Kind, points, pen colour and raster operation are kept in drawing order, so two runs that
    // paint the same pixels but draw their lines in another sequence still compare as different.
    std::vector<std::tuple<DrawKind, std::vector<std::pair<LONG, LONG>>, COLORREF, int>> records;
    CPoint ptEnd;
    bool operator==(const drawn_t&) const = default;
};

// A frame and grid rows drawn in one go leave what their edges and rows drawn one by one leave
// (DrawLine and DrawDotLine, each selecting its pen), in whatever state the DC is: moved,
// clipped to a rectangle or around a hole, XOR-ing.
TEST_F(ChartDrawTest, FramesAndGridRowsLeaveWhatTheirLinesDrawnOneByOneLeave)
{
    struct Setting {
        const char* name;
        std::function<void(CDC&)> apply;
    } const settings[] = {
        {"plain", [](CDC&) {}},
        {"window origin moved", [](CDC& dc) { dc.SetWindowOrg(-7, 5); }},
        {"clipped to a rectangle", [](CDC& dc) { dc.IntersectClipRect(12, 9, 61, 40); }},
        {"a hole in the clip", [](CDC& dc) { dc.ExcludeClipRect(20, 0, 40, 60); }},
        {"XOR", [](CDC& dc) { dc.SetROP2(R2_XORPEN); }},
    };
    const RECT rcFrame{3, 4, 70, 45};
    // Draws the same frame and three grid rows either through the combined helpers or line by
    // line, and returns what was left. Both ways start from a fresh canvas, the same setting and
    // the same current position, so a difference can only come from the helpers.
    const auto Draw = [&](const Setting& setting, bool bAtOnce) {
        Canvas(80, 60);
        setting.apply(m_dc);
        m_dc.MoveTo(1, 1);
        if (bAtOnce) {
            DrawRectFrame(kBorder, &m_dc, rcFrame);
            // The arguments run bottom, DC, colour, rows, left, top, right. With top 10, bottom 45
            // and 3 rows the dots lie at y 10, 21 and 33, as 35 / 3 gives 11 and 70 / 3 gives 23.
            DrawDotRows(45, &m_dc, kText, 3, 3, 10, 70);
        } else {
            // The order left, top, bottom, right is part of what is compared. The left and top
            // edges both start at (3, 4), so under XOR that pixel is drawn twice and returns to
            // white; a combined frame that painted it only once would differ.
            DrawLine(kBorder, &m_dc, 1, rcFrame.left, rcFrame.top, rcFrame.left, rcFrame.bottom);
            DrawLine(kBorder, &m_dc, 1, rcFrame.left, rcFrame.top, rcFrame.right, rcFrame.top);
            DrawLine(kBorder, &m_dc, 1, rcFrame.left, rcFrame.bottom, rcFrame.right, rcFrame.bottom);
            DrawLine(kBorder, &m_dc, 1, rcFrame.right, rcFrame.top, rcFrame.right, rcFrame.bottom);
            for (int i = 0; i < 3; ++i)
                DrawDotLine(kText, &m_dc, 3, 10 + i * 35 / 3, 70, 10 + i * 35 / 3);
        }
        drawn_t drawn;
        const plat::Surface& s = Pixels();
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x)
                drawn.pixels.push_back(s.At(x, y));
        for (const DrawRecord& r : m_recorder.Records()) {
            std::vector<std::pair<LONG, LONG>> points;
            for (const POINT& p : r.points)
                points.emplace_back(p.x, p.y);
            drawn.records.emplace_back(r.kind, points, r.penColor, r.rop2);
        }
        // The end position matters because a later LineTo starts from it. It is read after the
        // drawing and before the next call replaces the canvas.
        drawn.ptEnd = m_dc.GetCurrentPosition();
        return drawn;
    };
    for (const Setting& setting : settings) {
        const drawn_t byLines = Draw(setting, false);
        const drawn_t atOnce = Draw(setting, true);
        EXPECT_EQ(atOnce.pixels, byLines.pixels) << setting.name;
        EXPECT_EQ(atOnce.records, byLines.records) << setting.name;
        EXPECT_EQ(atOnce.ptEnd, byLines.ptEnd) << setting.name;
    }
}

TEST_F(ChartDrawTest, DotRowsSpreadEvenlyFromTheTop)
{
    // Row i lies at top + i * (bottom - top) / rows. For 0 to 10 in 4 rows this gives 0, 2, 5 and
    // 7, whereas dividing first would give 0, 2, 4 and 6. The bottom gets no row, and no rows or
    // no height draws nothing.
    struct Case {
        int top, bottom, rows;
        std::set<LONG> ys;
    } cases[] = {
        {5, 20, 3, {5, 10, 15}},
        {0, 10, 4, {0, 2, 5, 7}}, // each row divided after the product
        {0, 10, 1, {0}},
        {0, 10, 0, {}},
        {10, 10, 3, {}},
        {12, 10, 3, {}},
    };
    for (const Case& c : cases) {
        m_recorder.Clear();
        DrawDotRows(c.bottom, &m_dc, kBorder, c.rows, 0, c.top, 30);
        std::set<LONG> ys;
        for (const DrawRecord& r : m_recorder.OfKind(DrawKind::Polyline)) {
            // Every dot is a polyline of its own, so a row yields many records with the same y;
            // the set folds them into one entry per row.
            ys.insert(r.points[0].y);
            EXPECT_EQ(r.penColor, kBorder);
        }
        EXPECT_EQ(ys, c.ys) << "rows " << c.rows << " from " << c.top << " to " << c.bottom;
    }
}

TEST_F(ChartDrawTest, AxisFrameLabelsSitLeftOfThePlotAboveTheirGridLines)
{
    const CRect rc(60, 10, 200, 111); // title band 20: plot from 30, 81 pixels high
    const int plotTop = 30, plotHeight = 81;
    const LOGFONTW custom = MakeFont(-16, L"黑体");
    // Labels are recorded from the bottom up, and firstLine is 1 when the bottom one is switched
    // off. The zero cases pin the sign: -0.004 with two decimals must read 0.00 and not -0.00, and
    // -0.0005 with three reads 0.000 while -0.0007 reads -0.001.
    struct Case {
        const char* name;
        int rows;
        double min, max;
        int decimals;
        BOOL bottom, top;
        const LOGFONTW* font;
        std::vector<std::wstring> texts; // bottom to top
        int firstLine;                   // grid line of the first text
    } cases[] = {
        {"both labels", 4, -1.0, 1.0, 2, TRUE, TRUE, nullptr, {L"-1.00", L"-0.50", L"0.00", L"0.50", L"1.00"}, 0},
        {"no bottom label", 4, -1.0, 1.0, 2, FALSE, TRUE, nullptr, {L"-0.50", L"0.00", L"0.50", L"1.00"}, 1},
        {"no top label", 4, -1.0, 1.0, 2, TRUE, FALSE, nullptr, {L"-1.00", L"-0.50", L"0.00", L"0.50"}, 0},
        {"no negative zero", 2, -0.008, 0.0, 2, TRUE, TRUE, nullptr, {L"-0.01", L"0.00", L"0.00"}, 0},
        {"zero by the decimals", 1, -0.0007, -0.0005, 3, TRUE, TRUE, nullptr, {L"-0.001", L"0.000"}, 0},
        {"whole numbers in a font of the caller", 3, 0.0, 300.0, 0, FALSE, TRUE, &custom, {L"100", L"200", L"300"}, 1},
        {"no rows", 0, 0.0, 1.0, 2, TRUE, TRUE, nullptr, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_recorder.Clear();
        ASSERT_TRUE(DrawAxisFrame(&m_dc, c.font, 20, c.rows, c.bottom, c.top, c.decimals, rc, c.min, c.max));
        // A null font makes the helper use the small graph font of the scheme, so the expected
        // size has to be measured in that font as well.
        const LOGFONTW font = c.font ? *c.font : GetColorFont()->m_lfNormal[CColorFont::lfGraphSmall];
        const auto texts = Texts();
        ASSERT_EQ(texts.size(), c.texts.size());
        for (std::size_t k = 0; k < texts.size(); ++k) {
            // Turns the index among the written labels into a grid line counted from the bottom,
            // so that a hidden bottom label does not shift the expected heights.
            const int line = c.firstLine + static_cast<int>(k);
            const DrawRecord& r = texts[k];
            EXPECT_EQ(r.text, c.texts[k]);
            const CSize size = Extent(font, c.texts[k]);
            EXPECT_EQ(CPoint(r.points[0]), CPoint(rc.left - size.cx - 1, plotTop + plotHeight * (c.rows - line) / c.rows - 7))
                << "label " << k;
            EXPECT_EQ(r.textColor, kText);
            EXPECT_EQ(r.bkColor, kBase);
            EXPECT_EQ(r.fontHeight, font.lfHeight);
            EXPECT_EQ(r.fontFace, std::wstring(font.lfFaceName));
        }
    }
}

// A window shorter than a label per row, as indicator windows under the main chart often are:
// every label shown is legible, the top one first.
TEST_F(ChartDrawTest, AxisLabelsThatWouldOverlapTheOneAboveAreLeftOut)
{
    const LOGFONTW font = GetColorFont()->m_lfNormal[CColorFont::lfGraphSmall];
    const int rowHeight = Extent(font, L"0.00").cy;
    // Five rows share 2.5, 3 or 4 text heights, which puts grid lines only 0.5 to 0.8 of a text
    // height apart. Neighbouring labels would therefore overlap in all three cases, yet there is
    // room for at least two.
    for (int plotHeight : {5 * rowHeight / 2, 3 * rowHeight, 4 * rowHeight}) {
        SCOPED_TRACE(plotHeight);
        m_recorder.Clear();
        const CRect rc(60, 10, 200, 10 + 17 + plotHeight);
        // The range -1.0 to 1.5 in five rows steps by 0.5, so the top label reads 1.50. The bottom
        // label is switched off, which leaves five candidates and explains the upper limit checked
        // below.
        ASSERT_TRUE(DrawAxisFrame(&m_dc, nullptr, 17, 5, FALSE, TRUE, 2, rc, -1.0, 1.5));
        const auto texts = Texts();
        ASSERT_GE(texts.size(), 2u);
        ASSERT_LT(texts.size(), 5u);
        EXPECT_EQ(texts.back().text, L"1.50");
        // The top label keeps its normal place, 7 pixels above the plot that begins under the
        // 17-pixel title band; leaving others out must not move it.
        EXPECT_EQ(texts.back().points[0].y, 10 + 17 - 7);
        // Labels come bottom to top, so the earlier one has the larger y. A gap of one text height
        // or more means that the two do not overlap.
        for (std::size_t k = 1; k < texts.size(); ++k)
            EXPECT_GE(texts[k - 1].points[0].y - texts[k].points[0].y, rowHeight) << texts[k].text.c_str();
    }
}

// An index's volumes do not fit the strip left of a K-line window: written whole they would lose
// their leading digits at its edge, so they are written in 万 or 亿 as the lists write them.
TEST_F(ChartDrawTest, LabelsWiderThanTheirRoomAreWrittenInTenThousandsOrHundredMillions)
{
    const LOGFONTW font = GetColorFont()->m_lfNormal[CColorFont::lfGraphSmall];
    // The width of nine digits is the yardstick: this much room just fits the full number, and one
    // pixel less forces a unit.
    const int nWide = Extent(font, L"242599096").cx;
    // The text is shortened only when the full number exceeds the room. 242599096 is 2.42599 亿 and
    // rounds to 2.43亿; 42599096 is 4259.9 万 and becomes 4260万, or 4259.91万 when two decimals are
    // asked. 1.2346e15 would be 12346000亿, one pixel too wide, so it moves up to 1235万亿.
    const struct {
        double max;
        int decimals;
        int room;
        std::wstring top;
    } cases[] = {
        {242599096, 0, 0, L"242599096"},         // no limit
        {242599096, 0, nWide, L"242599096"},     // it fits
        {242599096, 0, nWide - 1, L"2.43亿"},
        {42599096, 0, nWide - 10, L"4260万"},
        {42599096.5, 2, nWide, L"4259.91万"},    // two decimals in the unit, as the decimals asked
        {41555926712320.0, 0, Extent(font, L"415559亿").cx, L"415559亿"}, // whole 亿 when the decimals do not fit
        {1.2346e15, 0, Extent(font, L"12346000亿").cx - 1, L"1235万亿"}, // in 万亿 when whole 亿 do not fit
        {9999, 0, 5, L"9999"},                   // small numbers have no unit to shorten them
    };
    const CRect rc(70, 10, 200, 100);
    for (const auto& c : cases) {
        m_recorder.Clear();
        // One row with the bottom label off leaves a single label, the maximum itself, so each
        // case tests the wording of exactly one number.
        ASSERT_TRUE(DrawAxisFrame(&m_dc, nullptr, 17, 1, FALSE, TRUE, c.decimals, rc, 0.0, c.max, c.room));
        const auto texts = Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, c.top) << c.max << " in " << c.room;
        // The shortened text is the one measured for right alignment; using the width of the full
        // number would leave a gap before the frame.
        EXPECT_EQ(texts[0].points[0].x, rc.left - Extent(font, c.top).cx - 1) << c.top;
    }
}

TEST_F(ChartDrawTest, OneLabelTooWideWritesTheWholeAxisInUnits)
{
    const LOGFONTW font = GetColorFont()->m_lfNormal[CColorFont::lfGraphSmall];
    const CRect rc(70, 10, 200, 100);
    // The labels stand for 80866365, 161732731 and 242599096. The first has only eight digits, yet
    // it changes to 8087万 with the rest, so one axis does not mix plain numbers and units. The
    // unit itself is still chosen per label, 万 or 亿.
    ASSERT_TRUE(DrawAxisFrame(&m_dc, nullptr, 17, 3, FALSE, TRUE, 0, rc, 0.0, 242599096,
                              Extent(font, L"242599096").cx - 1));
    std::vector<std::wstring> texts;
    for (const DrawRecord& r : Texts())
        texts.push_back(r.text);
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"8087万", L"1.62亿", L"2.43亿"})); // written bottom up
}

TEST_F(ChartDrawTest, AxisFrameDrawsItsFrameAndGridRowsBelowTheTitleBand)
{
    const CRect rc(60, 10, 200, 111);
    ASSERT_TRUE(DrawAxisFrame(&m_dc, nullptr, 20, 4, FALSE, TRUE, 2, rc, 0.0, 1.0));
    std::set<LONG> dotRows;
    std::vector<std::pair<CPoint, CPoint>> longLines;
    for (const DrawRecord& r : m_recorder.Records()) {
        if (r.kind != DrawKind::Line && r.kind != DrawKind::Polyline)
            continue;
        EXPECT_EQ(r.penColor, kBorder);
        ASSERT_EQ(r.points.size(), 2u);
        const CPoint a(r.points[0]), b(r.points[1]);
        // Dots are recorded as segments of length one and frame edges as long ones, so the length
        // tells the two apart.
        if (std::abs(b.x - a.x) + std::abs(b.y - a.y) == 1)
            dotRows.insert(a.y);
        else
            longLines.push_back({a, b});
    }
    // With the plot starting at 30 and 81 pixels high, the four rows fall at 30 + i * 81 / 4,
    // which is 30, 50, 70 and 90. The frame starts at 10 instead, because it encloses the title
    // band too.
    EXPECT_EQ(dotRows, (std::set<LONG>{30, 50, 70, 90}));
    EXPECT_EQ(longLines, (std::vector<std::pair<CPoint, CPoint>>{{{60, 10}, {60, 111}},
                                                                 {{60, 10}, {200, 10}},
                                                                 {{60, 111}, {200, 111}},
                                                                 {{200, 10}, {200, 111}}}));
}

TEST_F(ChartDrawTest, AnAxisFrameNoTallerThanItsTitleBandDrawsNothing)
{
    // Covers a plot of no height, a rectangle shorter than the band, an empty one and one turned
    // upside down. Each must return FALSE before anything is recorded.
    for (int height : {17, 10, 0, -5}) {
        m_recorder.Clear();
        EXPECT_FALSE(DrawAxisFrame(&m_dc, nullptr, 17, 3, TRUE, TRUE, 2, CRect(0, 40, 100, 40 + height), 0.0, 1.0))
            << "height " << height;
        EXPECT_TRUE(m_recorder.Records().empty()) << "height " << height;
    }
    // 58 - 40 is 18 pixels, one more than the band, which is the smallest height that still draws.
    EXPECT_TRUE(DrawAxisFrame(&m_dc, nullptr, 17, 3, TRUE, TRUE, 2, CRect(0, 40, 100, 58), 0.0, 1.0));
}

TEST_F(ChartDrawTest, DrawTextAtWritesFromTheTopLeftCorner)
{
    const LOGFONTW lf = MakeFont(-13, L"宋体");
    // The opposite alignment is set beforehand: a helper that relied on the DC's own setting would
    // place the text up and to the left of (7, 9).
    m_dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
    EXPECT_TRUE(DrawTextAt(&m_dc, 7, 9, L"资金净流", lf, RGB(1, 2, 3), RGB(200, 100, 0)));
    DrawRecord r;
    ASSERT_TRUE(m_recorder.FindText(L"资金净流", &r));
    EXPECT_EQ(CPoint(r.points[0]), CPoint(7, 9));
    EXPECT_EQ(r.textAlign, static_cast<UINT>(TA_LEFT | TA_TOP));
    EXPECT_EQ(r.fontHeight, -13);
    EXPECT_EQ(r.bkColor, RGB(1, 2, 3));
    EXPECT_EQ(r.textColor, RGB(200, 100, 0));
    // Alignment is restored but the colours are not, so a caller that draws text afterwards must
    // set its own colours.
    EXPECT_EQ(m_dc.GetTextAlign(), static_cast<UINT>(TA_RIGHT | TA_BOTTOM));
    EXPECT_EQ(m_dc.GetTextColor(), RGB(200, 100, 0)) << "the colours stay set";
    EXPECT_EQ(m_dc.GetBkColor(), RGB(1, 2, 3));
}

TEST_F(ChartDrawTest, TitleBarsOfIndicatorWindowsHaveThreeButtons)
{
    const CRect rc(0, 0, 200, 18);
    const LOGFONTW titleFont = MakeFont(-15, L"黑体");
    const COLORREF rim = RGB(0, 64, 64), hotRim = RGB(128, 0, 0), hotGlyph = RGB(240, 240, 0);
    // Buttons in drawing order: delete, notes, maximise; their boxes and glyph rectangles.
    const CRect boxes[] = {{182, 2, 196, 16}, {166, 2, 180, 16}, {150, 2, 164, 16}};
    // These are the filled areas behind the glyphs. They differ slightly in offset and size from
    // button to button, so they are listed rather than derived from the boxes, which are 14 pixels
    // square and 16 apart.
    const CRect glyphBoxes[] = {{185, 4, 195, 14}, {169, 5, 179, 14}, {152, 4, 162, 14}};
    // Buttons appear for ids 12 to 76 only, and the state picks the hovered one: 0 is none, while
    // 2, 3 and 4 highlight button 0, 1 and 2. States 1 and 5 draw the title alone. The third glyph
    // is — when maximised and □ otherwise.
    struct Case {
        int id, state;
        BOOL maximised;
        bool buttons;
        int hot; // index of the hovered button, -1 for none
        const wchar_t* third;
    } cases[] = {
        {5, 0, FALSE, false, -1, nullptr},  // a main-chart indicator
        {11, 2, FALSE, false, -1, nullptr},
        {77, 0, FALSE, false, -1, nullptr}, // no such indicator
        {12, 1, FALSE, false, -1, nullptr}, // a hover that ended: the caller repaints
        {12, 5, FALSE, false, -1, nullptr},
        {12, 0, TRUE, true, -1, L"—"},
        {76, 0, FALSE, true, -1, L"□"},
        {40, 2, FALSE, true, 0, L"□"},
        {40, 3, FALSE, true, 1, L"□"},
        {40, 4, TRUE, true, 2, L"—"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("id " + std::to_string(c.id) + " state " + std::to_string(c.state));
        m_recorder.Clear();
        // The result is TRUE with or without buttons, so it does not tell the caller whether any
        // were drawn.
        EXPECT_TRUE(DrawTechTitle(&m_dc, c.id, c.state, c.maximised, L"MACD", titleFont, RGB(1, 2, 3), RGB(9, 8, 7), rc));
        const auto texts = Texts();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0].text, L"MACD");
        EXPECT_EQ(CPoint(texts[0].points[0]), CPoint(5, 1));
        EXPECT_EQ(texts[0].textAlign, static_cast<UINT>(TA_LEFT | TA_TOP));
        EXPECT_EQ(texts[0].fontHeight, -15);
        EXPECT_EQ(texts[0].textColor, RGB(9, 8, 7));
        EXPECT_EQ(texts[0].bkColor, RGB(1, 2, 3));

        const auto rims = m_recorder.OfKind(DrawKind::RoundRect);
        const auto fills = m_recorder.OfKind(DrawKind::FillSolidRect);
        if (!c.buttons) {
            EXPECT_EQ(texts.size(), 1u);
            EXPECT_TRUE(rims.empty());
            continue;
        }
        ASSERT_EQ(rims.size(), 3u);
        ASSERT_EQ(fills.size(), 3u);
        ASSERT_EQ(texts.size(), 4u);
        const std::wstring glyphs[] = {L"X", L"？", c.third};
        for (int b = 0; b < 3; ++b) {
            const bool hot = b == c.hot;
            EXPECT_EQ(CRect(rims[b].rect), boxes[b]) << "button " << b;
            EXPECT_EQ(CPoint(rims[b].points[0]), CPoint(2, 2));
            EXPECT_EQ(rims[b].penColor, hot ? hotRim : rim) << "button " << b;
            // The rim is drawn with a null brush, so it leaves the inside untouched; the
            // background of the glyph comes from the separate solid fill.
            EXPECT_EQ(rims[b].brushStyle, static_cast<UINT>(BS_NULL));
            EXPECT_EQ(CRect(fills[b].rect), glyphBoxes[b]) << "button " << b;
            EXPECT_EQ(fills[b].color, kBase);
            // The title is the first text recorded, so the glyph of button b is found at b + 1.
            const DrawRecord& glyph = texts[b + 1];
            EXPECT_EQ(glyph.text, glyphs[b]);
            EXPECT_EQ(glyph.textColor, hot ? hotGlyph : kGlyph) << "button " << b;
            EXPECT_EQ(glyph.drawTextFormat, static_cast<UINT>(DT_CENTER | DT_VCENTER | DT_SINGLELINE));
            EXPECT_EQ(glyph.fontHeight, kSmallHeight);
            const CRect box(glyph.rect);
            // The glyph's text box need not equal the filled area, but their centres may differ by
            // at most one pixel horizontally.
            EXPECT_LE(std::abs(box.CenterPoint().x - glyphBoxes[b].CenterPoint().x), 1) << "button " << b;
        }
    }
}

TEST_F(ChartDrawTest, PeriodNoticeNamesThePeriodCentredInItsArea)
{
    // Periods 1 to 9 have a word of their own, and 9 is the one-minute period although it follows
    // the yearly one. Values outside that range, such as 0, 10 and -1, read 当前.
    struct Case {
        int period;
        const wchar_t* word;
    } cases[] = {
        {1, L"五分钟"}, {2, L"十五分钟"}, {3, L"三十分钟"}, {4, L"六十分钟"}, {5, L"日线"}, {6, L"周线"},
        {7, L"月线"},   {8, L"年线"},     {9, L"一分钟"},   {0, L"当前"},     {10, L"当前"}, {-1, L"当前"},
    };
    period_notice_t notice;
    notice.strName = L"资金净流";
    notice.lf = MakeFont(-14, L"宋体");
    notice.clrBk = RGB(1, 2, 3);
    notice.clrText = RGB(200, 200, 0);
    // The edge sums 321 and 141 are both odd, so the expected position also fixes how the half
    // pixel is rounded when the text size is even.
    notice.rc = CRect(10, 20, 311, 121);
    // Right alignment on entry shows that the notice sets its own, recorded as 0 (left and top),
    // and gives this one back at the end.
    m_dc.SetTextAlign(TA_RIGHT);
    for (const Case& c : cases) {
        m_recorder.Clear();
        notice.nKType = c.period;
        EXPECT_TRUE(DrawPeriodUnsupported(notice, &m_dc));
        const std::wstring expected = std::wstring(L"资金净流指标暂不支持") + c.word + L"周期";
        const auto texts = Texts();
        ASSERT_EQ(texts.size(), 1u) << "period " << c.period;
        EXPECT_EQ(texts[0].text, expected);
        const CSize size = Extent(notice.lf, expected);
        EXPECT_EQ(CPoint(texts[0].points[0]), CPoint((10 + 311 - size.cx) / 2, (20 + 121 - size.cy) / 2));
        EXPECT_EQ(texts[0].textAlign, 0u);
        EXPECT_EQ(texts[0].textColor, RGB(200, 200, 0));
        EXPECT_EQ(texts[0].bkColor, RGB(1, 2, 3));
    }
    EXPECT_EQ(m_dc.GetTextAlign(), static_cast<UINT>(TA_RIGHT));
}

// Every helper hands the DC back with the pen, font and alignment it found, so that the next
// helper can release the shared pen and font it made.
TEST_F(ChartDrawTest, EveryHelperRestoresThePenFontAndAlignment)
{
    // A dotted pen cannot be mistaken for one from GetPen, which makes solid ones, so a handle
    // left behind by a helper is noticed.
    CPen pen(PS_DOT, 1, RGB(9, 9, 9));
    const LOGFONTW lfEntry = MakeFont(-11, L"宋体");
    CFont font;
    font.CreateFontIndirect(&lfEntry);
    CPen* pOldPen = m_dc.SelectObject(&pen);
    CFont* pOldFont = m_dc.SelectObject(&font);
    const UINT align = TA_CENTER | TA_BASELINE;
    m_dc.SetTextAlign(align);

    const LOGFONTW lf = MakeFont(-12, L"宋体");
    period_notice_t notice;
    notice.strName = L"DDX";
    notice.nKType = 6;
    notice.lf = lf;
    notice.rc = CRect(0, 0, 200, 100);
    // Each entry wraps one call so that the loop can treat them alike. Pure red has its own entry
    // because GetPen keeps a separate pen for it, and DrawAxisFrame is run both with the scheme's
    // font and with one of the caller.
    const std::vector<std::pair<const char*, std::function<void()>>> helpers = {
        {"DrawLine", [&] { DrawLine(RGB(1, 1, 1), &m_dc, 2, 0, 0, 50, 50); }},
        {"DrawLine in pure red", [&] { DrawLine(RGB(255, 0, 0), &m_dc, 1, 0, 0, 50, 0); }},
        {"DrawDotLine", [&] { DrawDotLine(RGB(1, 1, 1), &m_dc, 0, 5, 50, 5); }},
        {"DrawDotRows", [&] { DrawDotRows(100, &m_dc, RGB(1, 1, 1), 4, 0, 0, 100); }},
        {"DrawRectFrame", [&] { DrawRectFrame(RGB(1, 1, 1), &m_dc, CRect(1, 1, 90, 90)); }},
        {"DrawAxisLabels", [&] { DrawAxisLabels(RGB(1, 1, 1), 4, 60, 20, TRUE, TRUE, 2, 0.0, 1.0, 80, &m_dc); }},
        {"DrawAxisFrame", [&] { DrawAxisFrame(&m_dc, nullptr, 17, 3, FALSE, TRUE, 2, CRect(50, 0, 200, 100), 0.0, 1.0); }},
        {"DrawAxisFrame in a font", [&] { DrawAxisFrame(&m_dc, &lf, 17, 3, FALSE, TRUE, 2, CRect(50, 0, 200, 100), 0.0, 1.0); }},
        {"DrawTextAt", [&] { DrawTextAt(&m_dc, 3, 3, L"KDJ", lf, 0, RGB(255, 255, 255)); }},
        {"DrawTechTitle with buttons", [&] { DrawTechTitle(&m_dc, 12, 3, FALSE, L"KDJ", lf, 0, 0, CRect(0, 0, 200, 18)); }},
        {"DrawTechTitle without buttons", [&] { DrawTechTitle(&m_dc, 5, 0, FALSE, L"MA", lf, 0, 0, CRect(0, 0, 200, 18)); }},
        {"DrawPeriodUnsupported", [&] { DrawPeriodUnsupported(notice, &m_dc); }},
    };
    for (const auto& [name, draw] : helpers) {
        // The second round runs when the shared pen and font already exist from the first, so
        // reusing or replacing them is covered as well as creating them.
        for (int round = 0; round < 2; ++round) {
            draw();
            EXPECT_EQ(m_dc.GetCurrentPen()->GetSafeHandle(), pen.GetSafeHandle()) << name;
            EXPECT_EQ(m_dc.GetCurrentFont()->GetSafeHandle(), font.GetSafeHandle()) << name;
            EXPECT_EQ(m_dc.GetTextAlign(), align) << name;
        }
    }
    // The test's own pen and font are locals that are destroyed before the fixture's DC, so they
    // must be deselected first.
    m_dc.SelectObject(pOldPen);
    m_dc.SelectObject(pOldFont);
}

LOGPEN PenOf(CPen* pPen)
{
    LOGPEN lp{};
    pPen->GetLogPen(&lp);
    return lp;
}

TEST(ChartPens, OneSharedPenTakesTheColourAndWidthOfEachRequestButPureRedIsKept)
{
    // Both pointers are taken up front and serve as identities: later requests must return one or
    // the other. The shared pen changes with the next request, so a pointer to it only shows the
    // latest colour and width.
    CPen* pRed = GetPen(RGB(255, 0, 0), 1);
    CPen* pShared = GetPen(RGB(0, 64, 64), 3);
    EXPECT_NE(pRed, pShared);
    struct Case {
        COLORREF color;
        int width;
        bool red;
    } cases[] = {
        {RGB(0, 0, 255), 1, false},
        {RGB(255, 0, 0), 2, false}, // red, but not the width the kept pen has
        {RGB(255, 0, 0), 1, true},
        {RGB(254, 0, 0), 1, false},
        {RGB(254, 0, 0), 1, false}, // asked again as it is
        {RGB(254, 0, 0), 2, false}, // the same colour wider
        {RGB(0, 0, 0), 0, false},
    };
    // The order of the cases matters, since each request starts from what the previous one left in
    // the shared pen. Asking for the same colour and width again, or changing only the width, must
    // still give exactly the pen requested.
    for (const Case& c : cases) {
        CPen* pPen = GetPen(c.color, c.width);
        EXPECT_EQ(pPen, c.red ? pRed : pShared);
        const LOGPEN lp = PenOf(pPen);
        EXPECT_EQ(lp.lopnColor, c.color);
        EXPECT_EQ(lp.lopnWidth.x, c.width);
        EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_SOLID));
        // Checked after every request, because a request that rebuilt the wrong pen would
        // otherwise go unnoticed until red was next asked for.
        EXPECT_EQ(PenOf(pRed).lopnColor, RGB(255, 0, 0)) << "the kept pen stays as it was";
    }
}

TEST_F(ChartDrawTest, LinesAreDrawnInTheWidthAsked)
{
    // The width comes before the coordinates. The record holds the end point as passed, (40, 10),
    // even though GDI excludes the end point when painting a thin line.
    DrawLine(RGB(1, 2, 3), &m_dc, 3, 10, 10, 40, 10);
    const auto lines = m_recorder.OfKind(DrawKind::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].penWidth, 3);
    EXPECT_EQ(lines[0].penColor, RGB(1, 2, 3));
    EXPECT_EQ(CPoint(lines[0].points[0]), CPoint(10, 10));
    EXPECT_EQ(CPoint(lines[0].points[1]), CPoint(40, 10));
}

} // namespace
