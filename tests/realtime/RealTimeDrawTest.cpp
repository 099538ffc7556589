// What the minute-chart engine draws, checked on pixels and on what the DC recorded: the price
// line of a known day, the colours against the previous close, gaps, volume bars, time labels,
// the cursor box, the XOR cross and the sub-charts.
#include "core/ColorFont.h"
#include "platform/base/clock.h"
#include "platform/base/chinatime.h"
#include "platform/base/textcodec.h"
#include "realtime/RealTime.h"
#include "realtime/RealTimeIds.h"
#include "realtime/RealTimeScale.h"
#include "tests/platform/GdiFixture.h"
#include "tests/realtime/MinuteTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <vector>

namespace {

using minutetest::Key;
using minutetest::Minute;
using minutetest::Packet;
using minutetest::Report;

// Feeds a single CRealTime with hand-made packets, draws it onto a memory canvas and checks both
// the resulting pixels and the recorded text and polyline calls. The usual path is to set the
// previous close, deliver minutes, set the mode, call Draw, and only then look. The plot
// rectangles and the axis range are read from the chart after drawing, so the expected coordinates
// come from the same scale functions and values as the chart's last drawing. The clock stands at
// 10:30 on 2024-01-10, which decides where today's line ends.
const stockkey_t kStock = Key("SH600000");

// Expected colours are looked up by role in the shared colour table, so the tests compare roles
// and not fixed colour values.
COLORREF Role(int nRole) { return GetColorFont()->m_clrRoles[static_cast<std::size_t>(nRole)]; }

// A chart whose plot is 1440 pixels wide: 0.1 pixel per trading second, 6 per minute.
class RealTimeDrawTest : public GdiFixture {
protected:
    // Margins of 55 and 40 pixels around the plot. Two sessions of two hours are 14400 trading
    // seconds, hence 0.1 pixel per second over 1440.
    static constexpr int kWidth = 55 + 1440 + 40, kHeight = 400;

    void SetUp() override
    {
        plat::SetClock(plat::ClockMode::Stepped, static_cast<std::int64_t>(minutetest::At(2024, 1, 10, 10, 30)) * 1000);
        SetUpCanvas(kWidth, kHeight);
        ASSERT_TRUE(m_owner.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, kWidth, kHeight, nullptr, nullptr));
        m_rt.m_pOwner = &m_owner;
        m_rt.SetStock(kStock);
        // From here on the DC both paints and records, so one drawing can be checked by pixel and
        // by call.
        plat::AttachRecorder(m_dc.GetSafeHdc(), &m_recorder);
    }
    void TearDown() override
    {
        // The recorder is a member of this fixture and must be detached before the fixture goes
        // away.
        plat::AttachRecorder(m_dc.GetSafeHdc(), nullptr);
        m_owner.DestroyWindow();
        plat::SetClock(plat::ClockMode::Real);
        GdiFixture::TearDown();
    }

    void Quote(float fPrevClose, float fPrice)
    {
        // The packet only points to the records, so the vector must live until OnReceiveData has
        // returned.
        std::vector<report_t> quotes = {Report(kStock, minutetest::At(2024, 1, 10, 10, 29, 50), fPrevClose, fPrice, 1000)};
        const quote_packet_t p = Packet(PK_REPORT, quotes);
        m_rt.OnReceiveData(&p);
    }
    // The previous close without a snapshot (a snapshot also makes a minute).
    void PrevClose(float fPrevClose) { m_rt.m_lastReport.m_fPrevClose = fPrevClose; }
    // Taken by value because Packet needs a vector it may point into without const; callers can
    // then pass lists in braces. The kind tells today's minutes, past days and the own extended
    // minutes apart.
    void Minutes(std::vector<minute_t> minutes, int nKind = PK_MINUTE)
    {
        const quote_packet_t p = Packet(nKind, minutes);
        m_rt.OnReceiveData(&p);
    }
    void Draw(BOOL bSub = FALSE, BOOL bFull = TRUE)
    {
        // Cleared first so that text and polyline searches find only what this drawing made, not
        // the leftovers of an earlier one.
        m_recorder.Clear();
        m_rt.Draw(CRect(0, 0, kWidth, kHeight), &m_dc, bSub, bFull);
    }
    int X(std::int32_t t) const
    {
        // Needs a Draw before it, which sets the rectangle. The lunch break takes no width: 10:00
        // is trading second 1800 and lies 180 pixels right of the edge. It spans the whole price
        // area and so fits a one-day chart; with several days the tests use the day's own
        // rectangle.
        return TradeSecondToX(m_rt.m_rcPrice.left, m_rt.m_rcPrice.right, RecordTradeSeconds(t));
    }
    int Y(double v) const
    {
        // Uses the axis range of the last Draw, so a redraw with other prices moves the result.
        int y = -1;
        ValueToY(v, m_rt.m_rcPrice.top, m_rt.m_rcPrice.bottom, m_rt.m_dMin, m_rt.m_dMax, &y);
        return y;
    }
    std::uint32_t Pixel(COLORREF clr) const { return plat::ToPixel(clr); }
    // The first text record of that text, or a record with an invalid colour.
    plat::DrawRecord Text(const std::wstring& s) const
    {
        plat::DrawRecord r;
        // Set beforehand so that a text that was not drawn fails the colour comparison, as no role
        // should have this colour. Its empty text likewise fails a comparison of the text.
        r.textColor = CLR_INVALID;
        m_recorder.FindText(s, &r);
        return r;
    }
    // The text drawn right after `s` (a title caption's value).
    plat::DrawRecord TextAfter(const std::wstring& s) const
    {
        // Relies on the caption and its value being two text calls in a row. A caption that is
        // missing, or is the very last text, gives an empty record.
        const auto texts = m_recorder.OfKind(plat::DrawKind::Text);
        for (std::size_t i = 0; i + 1 < texts.size(); ++i)
            if (texts[i].text == s)
                return texts[i + 1];
        return {};
    }

    CWnd m_owner;
    CRealTime m_rt;
    plat::DrawRecorder m_recorder;
};

// A morning of 60 minutes from 09:31 that rises and falls around a previous close of 10.00.
std::vector<minute_t> KnownMorning()
{
    std::vector<minute_t> minutes;
    for (int i = 0; i < 60; ++i) {
        // The price stays within 9.92 and 10.08 and crosses 10.00 several times. The volume is the
        // day's running total and must not fall: from i = 4 to 5 it goes from 5148 to 6000.
        // Minutes beyond 59 carry over, so i = 29 is 10:00 and the last record is 10:30, the
        // clock's time.
        const float p = 10.0f + 0.08f * static_cast<float>(std::sin(i / 6.0));
        minutes.push_back(Minute(kStock, minutetest::At(2024, 1, 10, 9, 31 + i), p, 1000.0f * (i + 1) + 37.0f * (i % 5)));
    }
    return minutes;
}

// A fund-flow minute whose big orders (large, institutions, super-institutions) bought the
// given sum in units of 10000.
amount_minute_data_t FundMinute(std::int32_t t, float fMainWan)
{
    // Zeroed first, so the other inflow fields add nothing and the net sum is exactly the given
    // one: 300 becomes 3,000,000.
    amount_minute_data_t r{};
    r.m_dwMarket = kStock.m_dwMarket;
    std::memcpy(r.m_szCode, "600000", 6);
    r.m_time = t;
    r.m_fNetInflow[2] = fMainWan * 10000.0f;
    return r;
}

// The traded minutes from 09:30 to hh:mm of a day (days back from 2024-01-10).
std::vector<minute_t> MorningOf(int nDaysBack, int nToHour, int nToMinute)
{
    std::vector<minute_t> minutes;
    const std::int32_t tEnd = minutetest::At(2024, 1, 10 - nDaysBack, nToHour, nToMinute);
    const std::int32_t tLunch = minutetest::At(2024, 1, 10 - nDaysBack, 11, 30);
    const std::int32_t tAfternoon = minutetest::At(2024, 1, 10 - nDaysBack, 13, 1);
    // Steps by a minute, but from 11:30 straight to 13:01, so there is no record for 13:00. Up to
    // 15:00 that makes 121 + 120 = 241 records, up to 10:30 it makes 61. The volume total grows by
    // 1000 with each record.
    for (std::int32_t t = minutetest::At(2024, 1, 10 - nDaysBack, 9, 30); t <= tEnd; t += t == tLunch ? tAfternoon - t : 60)
        minutes.push_back(Minute(kStock, t, 10.0f, 1000.0f * static_cast<float>(minutes.size() + 1)));
    return minutes;
}

TEST_F(RealTimeDrawTest, ThePriceLinePassesThroughThePixelsItsPricesGive)
{
    PrevClose(10.0f);
    const std::vector<minute_t> minutes = KnownMorning();
    Minutes(minutes);
    Draw();
    const std::uint32_t white = Pixel(Role(CColorFont::clrIndex1));
    // Every vertex but the last (a polyline leaves out its end point).
    for (std::size_t i = 0; i + 1 < minutes.size(); ++i)
        EXPECT_EQ(At(X(minutes[i].m_time), Y(minutes[i].m_fPrice)), white) << i;
    // The axis is symmetric around the previous close and snapped to whole ticks per row.
    EXPECT_NEAR((m_rt.m_dMin + m_rt.m_dMax) / 2, 10.0, 1e-9);
    EXPECT_GE(m_rt.m_dMax, 10.08);
}

TEST_F(RealTimeDrawTest, PricesAboveThePreviousCloseAreRedAndBelowGreen)
{
    const struct {
        float fPrice;
        int nRole;
    } cases[] = {{10.05f, CColorFont::clrRise}, {9.95f, CColorFont::clrFall}, {10.0f, CColorFont::clrPlane}};
    for (const auto& c : cases) {
        // Drops the minutes of the previous case, so that the title and the axis depend on this
        // price alone.
        m_rt.ClearData();
        Quote(10.0f, c.fPrice);
        Minutes({Minute(kStock, minutetest::At(2024, 1, 10, 10, 0), c.fPrice, 100)});
        Draw();
        EXPECT_EQ(TextAfter(L"价格:").textColor, Role(c.nRole)) << c.fPrice;
    }
    // The price labels: above the middle red, below green, the middle itself plain.
    const double dHalf = (m_rt.m_dMax - m_rt.m_dMin) / 2;
    CString s;
    s.Format(L"%.2f", 10.0 + dHalf);
    EXPECT_EQ(Text(s.GetString()).textColor, Role(CColorFont::clrRise));
    s.Format(L"%.2f", 10.0 - dHalf);
    EXPECT_EQ(Text(s.GetString()).textColor, Role(CColorFont::clrFall));
    EXPECT_EQ(Text(L"10.00").textColor, Role(CColorFont::clrPlane));
    EXPECT_EQ(Text(L"0.00%").textColor, Role(CColorFont::clrPlane));
}

TEST_F(RealTimeDrawTest, AMinuteWithoutAPriceIsDrawnAtTheReferenceAndStaysAsItCame)
{
    PrevClose(10.0f);
    Minutes({Minute(kStock, minutetest::At(2024, 1, 10, 10, 0), 10.05f, 100), Minute(kStock, minutetest::At(2024, 1, 10, 10, 1), 0.0f, 150),
             Minute(kStock, minutetest::At(2024, 1, 10, 10, 2), 10.05f, 180)});
    Draw();
    // 10:01 came with price 0. On the chart it takes the previous close of 10.00, between two
    // minutes at 10.05; drawn as it came it would lie far below the axis.
    EXPECT_EQ(At(X(minutetest::At(2024, 1, 10, 10, 1)), Y(10.0)), Pixel(Role(CColorFont::clrIndex1)));
    EXPECT_EQ(m_rt.m_days[0][1].m_fPrice, 0.0f) << "drawing never writes into the minutes";
}

TEST_F(RealTimeDrawTest, AMissingMinuteHoldsTheLineFlatAndAPastDayIsDrawnToItsEnd)
{
    PrevClose(10.0f);
    Minutes({Minute(kStock, minutetest::At(2024, 1, 10, 10, 0), 10.06f, 100), Minute(kStock, minutetest::At(2024, 1, 10, 10, 2), 9.94f, 180)});
    Draw();
    const std::uint32_t white = Pixel(Role(CColorFont::clrIndex1));
    const int y0 = Y(10.06);
    // 10:01 is missing, so the line keeps 10.06 up to that minute and only then goes to the 9.94
    // of 10:02. At 6 pixels a minute this checks seven pixels, both ends included.
    for (int x = X(minutetest::At(2024, 1, 10, 10, 0)); x <= X(minutetest::At(2024, 1, 10, 10, 1)); ++x)
        EXPECT_EQ(At(x, y0), white) << x;
    // Up to now (10:30) the line runs on flat at the last price; after now nothing is drawn.
    const int y2 = Y(9.94);
    EXPECT_EQ(At(X(minutetest::At(2024, 1, 10, 10, 20)), y2), white);
    EXPECT_NE(At(X(minutetest::At(2024, 1, 10, 10, 40)), y2), white);
}

TEST_F(RealTimeDrawTest, VolumeBarsTakeTheColourOfThePriceMove)
{
    PrevClose(10.0f);
    // Volumes are running totals, so the bars are differences: 200 for 10:01, 100 for 10:02 and 50
    // for 10:03. The price moves are up, down and equal.
    Minutes({Minute(kStock, minutetest::At(2024, 1, 10, 10, 0), 10.00f, 100), Minute(kStock, minutetest::At(2024, 1, 10, 10, 1), 10.04f, 300),
             Minute(kStock, minutetest::At(2024, 1, 10, 10, 2), 10.01f, 400), Minute(kStock, minutetest::At(2024, 1, 10, 10, 3), 10.01f, 450)});
    Draw();
    // Close to the bottom edge, where even the shortest bar, a quarter of the tallest, can be
    // seen.
    const int y = m_rt.m_rcVolume.bottom - 2;
    EXPECT_EQ(At(X(minutetest::At(2024, 1, 10, 10, 1)), y), Pixel(Role(CColorFont::clrVolumeR)));
    EXPECT_EQ(At(X(minutetest::At(2024, 1, 10, 10, 2)), y), Pixel(Role(CColorFont::clrVolumeF)));
    EXPECT_EQ(At(X(minutetest::At(2024, 1, 10, 10, 3)), y), Pixel(Role(CColorFont::clrVolumeF))) << "an equal price keeps the colour";
    // The tallest bar (200 shares) reaches the top of the volume area.
    EXPECT_EQ(At(X(minutetest::At(2024, 1, 10, 10, 1)), m_rt.m_rcVolume.top + 1), Pixel(Role(CColorFont::clrVolumeR)));
}

TEST_F(RealTimeDrawTest, TimeLabelsMarkTodayAndDatesMarkThePastDays)
{
    PrevClose(10.0f);
    Minutes({Minute(kStock, minutetest::At(2024, 1, 10, 10, 0), 10.0f, 100)});
    Minutes({Minute(kStock, minutetest::At(2024, 1, 9, 10, 0), 10.0f, 100)}, PK_HIS_MINUTE);
    m_rt.m_nDays = 3;
    Draw();
    // Column 0 is today and column 1 the trading day before, whatever order the packets came in.
    const CRect today = m_rt.m_dayPriceRects[0];
    // A quarter is one trading hour. The lunch break has no width, so 14:00 is the third hour's
    // end and stands at three quarters.
    const int q = today.Width() / 4;
    const struct {
        const wchar_t* szText;
        int x;
    } labels[] = {{L"09:30", today.left}, {L"10:30", today.left + q}, {L"11:30", today.left + 2 * q},
                  {L"14:00", today.left + 3 * q}, {L"15:00", today.right}, {L"1/9", m_rt.m_dayPriceRects[1].left}};
    for (const auto& l : labels) {
        const plat::DrawRecord r = Text(l.szText);
        ASSERT_EQ(r.text, l.szText);
        EXPECT_EQ(r.points[0].x, l.x) << r.text;
        // The recorded point is the middle of the text, which is why it can be compared with the
        // time's own x.
        EXPECT_EQ(r.textAlign & TA_CENTER, static_cast<UINT>(TA_CENTER));
    }
    // The third day has no minutes: no date.
    int nDates = 0;
    // Only dates contain a slash, so this counts the date labels; each hit adds one.
    for (const std::wstring& t : m_recorder.Texts())
        nDates += t.find(L'/') != std::wstring::npos;
    EXPECT_EQ(nDates, 1);
}

// The opening minute's bar stands inside the volume area's frame, where it can be seen.
TEST_F(RealTimeDrawTest, TheOpeningMinutesVolumeBarStandsInsideTheFrame)
{
    PrevClose(10.0f);
    // The opening minute has no minute before it, so its whole 5000 is the bar, against 400 for
    // 09:31.
    Minutes({Minute(kStock, minutetest::At(2024, 1, 10, 9, 30), 10.02f, 5000),
             Minute(kStock, minutetest::At(2024, 1, 10, 9, 31), 10.03f, 5400)});
    Draw();
    const CRect& vol = m_rt.m_dayVolumeRects[0];
    // 09:30 is trading second 0 and falls on the left edge itself. The bar is looked for one pixel
    // further in, past the frame.
    const int x = vol.left + 1;
    EXPECT_EQ(At(x, vol.top + 2), Pixel(Role(CColorFont::clrRise))) << "the tallest bar reaches the top";
    EXPECT_EQ(At(x, vol.bottom - 2), Pixel(Role(CColorFont::clrRise)));
    EXPECT_EQ(At(x, (vol.top + vol.bottom) / 2), Pixel(Role(CColorFont::clrRise)));
}

// In a narrow chart or in today's column of ten days the time labels that do not fit are left
// out: none overlaps another, and the day's ends stay.
TEST_F(RealTimeDrawTest, TimeLabelsThatDoNotFitAreLeftOut)
{
    PrevClose(10.0f);
    Minutes({Minute(kStock, minutetest::At(2024, 1, 10, 10, 0), 10.0f, 100)});
    // Gives the days from 9 January back to 1 January one minute each: a past day needs minutes to
    // get a date label.
    for (int d = 1; d <= 9; ++d)
        Minutes({Minute(kStock, minutetest::At(2024, 1, 10 - d, 10, 0), 10.0f, 100)}, PK_HIS_MINUTE);
    // The small graph font is selected so that GetTextExtent below measures the labels in it.
    CFont* pOld = GetColorFont()->SelectFont(&m_dc, CColorFont::lfGraphSmall, FALSE);
    const struct {
        int nWidth, nDays;
    } cases[] = {{55 + 150 + 40, 1}, {kWidth, 10}, {700, 10}, {kWidth, 1}};
    for (const auto& c : cases) {
        m_rt.m_nDays = c.nDays;
        m_recorder.Clear();
        // Called directly because the fixture's Draw has a fixed width; the recorder is therefore
        // cleared by hand above.
        m_rt.Draw(CRect(0, 0, c.nWidth, kHeight), &m_dc, FALSE, TRUE);
        // The row of the time labels, counted up from the bottom past the tabs. It separates them
        // from titles and price labels.
        const int yAxis = kHeight - m_rt.m_nTabHeight - m_rt.m_nTimeAxisHeight + 1;
        std::vector<std::pair<int, int>> spans;
        std::vector<std::wstring> texts;
        for (const plat::DrawRecord& r : m_recorder.OfKind(plat::DrawKind::Text)) {
            if (r.points[0].y != yAxis)
                continue;
            const int w = m_dc.GetTextExtent(CString(r.text.c_str())).cx;
            // The labels are centred on their point, so half the width lies to the left of it.
            spans.emplace_back(r.points[0].x - w / 2, r.points[0].x - w / 2 + w);
            texts.push_back(r.text);
        }
        std::sort(spans.begin(), spans.end());
        // Once sorted by left edge it is enough to compare neighbours. Labels may touch but not
        // overlap.
        for (std::size_t i = 1; i < spans.size(); ++i)
            EXPECT_LE(spans[i - 1].second, spans[i].first) << c.nWidth << " x " << c.nDays << ": label " << i;
        EXPECT_NE(std::find(texts.begin(), texts.end(), L"09:30"), texts.end()) << c.nWidth;
        EXPECT_NE(std::find(texts.begin(), texts.end(), L"15:00"), texts.end()) << c.nWidth;
        if (c.nWidth == kWidth && c.nDays == 1) {
            EXPECT_EQ(texts.size(), 5u) << "a wide chart keeps every label";
        }
        if (c.nDays == 10) {
            const auto nDates = std::count_if(texts.begin(), texts.end(),
                                              [](const std::wstring& t) { return t.find(L'/') != std::wstring::npos; });
            EXPECT_EQ(nDates, 9) << c.nWidth << ": every past day keeps its date";
        }
    }
    // The font that was selected before goes back, since the DC is used on after the test's own
    // measuring.
    m_dc.SelectObject(pOld);
}

// Axis labels too wide for the left margin are written in 万 or 亿 and keep their sign.
TEST_F(RealTimeDrawTest, AxisLabelsWiderThanTheMarginKeepTheirSign)
{
    PrevClose(3000.0f);
    std::vector<minute_t> minutes;
    std::vector<amount_minute_data_t> funds;
    for (int i = 0; i < 60; ++i) {
        const std::int32_t t = minutetest::At(2024, 1, 10, 9, 30 + i);
        // Makes each minute's volume 6e10, and below lets the fund flow fall to -1.4e7 units of
        // 10000, that is -1.4e11. Written out in full, such numbers would not fit into a margin of
        // 55 pixels.
        minutes.push_back(Minute(kStock, t, 3000.0f, 6e10f * static_cast<float>(i + 1)));
        funds.push_back(FundMinute(t, -1.4e7f * static_cast<float>(i) / 59.0f));
    }
    Minutes(minutes);
    const quote_packet_t p = Packet(PK_FF_MINUTE_RAW, funds);
    m_rt.OnReceiveData(&p);
    m_rt.m_nSubMode = RT_SUB_FUND_LINE;
    Draw(TRUE);
    CFont* pOld = GetColorFont()->SelectFont(&m_dc, CColorFont::lfGraphSmall, FALSE);
    int nLabels = 0, nNegative = 0;
    for (const plat::DrawRecord& r : m_recorder.OfKind(plat::DrawKind::Text)) {
        // The volume band begins 7 pixels higher so that a label standing across its top line is
        // included.
        const bool bVolume = r.points[0].y >= m_rt.m_rcVolume.top - 7 && r.points[0].y < m_rt.m_rcVolume.bottom;
        const bool bSub = r.points[0].y >= m_rt.m_rcSub.top && r.points[0].y < m_rt.m_rcSub.bottom;
        const int w = m_dc.GetTextExtent(CString(r.text.c_str())).cx;
        // A right-aligned text is recorded by its right end, so its width is taken off to get the
        // left edge that must not be below 0.
        const int left = (r.textAlign & TA_RIGHT) ? r.points[0].x - w : r.points[0].x;
        if (left + w > m_rt.m_rcPrice.left || !(bVolume || bSub))
            continue; // not a label of the left margin
        ++nLabels;
        // True only when the minus sign is the first character.
        nNegative += r.text.rfind(L"-", 0) == 0;
        EXPECT_GE(left, 0) << plat::WideToGbk(r.text.c_str()) << " is cut at the window's edge";
    }
    m_dc.SelectObject(pOld);
    // Without these two counts the loop would also pass if no label, or no negative one, had been
    // found.
    EXPECT_GT(nLabels, 4);
    EXPECT_GT(nNegative, 0);
}

// A Shanghai B share's prices have three decimals in the title too.
TEST_F(RealTimeDrawTest, AShanghaiBSharesTitleShowsThreeDecimals)
{
    const stockkey_t kB = Key("SH900901");
    m_rt.SetStock(kB);
    // 2.681 - 2.650 = 0.031; with two decimals the title would show 2.68 and 0.03.
    std::vector<report_t> quotes = {Report(kB, minutetest::At(2024, 1, 10, 10, 29, 50), 2.650f, 2.681f, 1000)};
    const quote_packet_t p = Packet(PK_REPORT, quotes);
    m_rt.OnReceiveData(&p);
    Draw();
    EXPECT_EQ(TextAfter(L"价格:").text, L"2.681");
    EXPECT_EQ(TextAfter(L"涨跌:").text, L"0.031");
}

TEST_F(RealTimeDrawTest, TheCursorBoxMeasuresAgainstTheReferencePriceAlsoInHistoryMode)
{
    m_rt.m_bHistory = 1;
    m_rt.m_nHistoryDate = 20240108;
    // In history mode this field is the reference, not the previous close of the last snapshot,
    // which the test leaves unset.
    m_rt.m_fPrevClose = 10.0f;
    Minutes({Minute(kStock, minutetest::At(2024, 1, 8, 10, 0), 10.10f, 500), Minute(kStock, minutetest::At(2024, 1, 8, 10, 1), 10.20f, 800)}, PK_HIS_MINUTE);
    Draw();
    m_rt.m_bCross = true;
    // Index 1 is 10:01: price 10.20 against 10.00 gives 0.20 and 2.00%. The volume totals are 500
    // and 800 shares, so the minute has 300 shares or 3 lots and the day so far 8 lots.
    m_rt.m_nCursorIndex = 1;
    // The title and axis texts of the full drawing are dropped, so the values can only come from
    // the cursor box.
    m_recorder.Clear();
    m_rt.DrawCursorInfo(m_rt.m_rcInfo, &m_dc);
    const struct {
        const wchar_t* szText;
        int nRole;
    } values[] = {{L"10:01", CColorFont::clrPlane}, {L"10.20", CColorFont::clrRise},   {L"0.20", CColorFont::clrRise},
                  {L"2.00%", CColorFont::clrRise},  {L"3", CColorFont::clrTechTitle}, {L"8", CColorFont::clrTechTitle}};
    for (const auto& v : values) {
        const plat::DrawRecord r = Text(v.szText);
        ASSERT_EQ(r.text, v.szText);
        EXPECT_EQ(r.textColor, Role(v.nRole)) << r.text;
        EXPECT_EQ(r.points[0].x, m_rt.m_rcInfo.right - 3);
    }
    EXPECT_EQ(Text(L"价\t  格").text, L"价\t  格");
}

TEST_F(RealTimeDrawTest, TheCrossCursorDrawnTwiceRestoresEveryPixel)
{
    PrevClose(10.0f);
    Minutes(KnownMorning());
    m_rt.m_nSubMode = RT_SUB_TRADE_DIFF;
    Draw(TRUE);
    // A copy of the canvas, to be compared pixel by pixel after the cross has been drawn and taken
    // away.
    const plat::Surface before = Pixels();
    m_rt.m_bCross = true;
    m_rt.m_nCurDay = 0;
    m_rt.m_nCursorIndex = 20;
    // The height of the horizontal line, 40 pixels below the top. Index 20 puts the vertical one
    // at 09:51.
    m_rt.m_nCursorYDrawn = m_rt.m_rcPrice.top + 40;
    m_rt.DrawCrossCursor(&m_dc);
    const int x = X(m_rt.m_days[0][20].m_time);
    EXPECT_NE(At(x, m_rt.m_rcPrice.top + 5), before.At(x, m_rt.m_rcPrice.top + 5));
    EXPECT_NE(At(m_rt.m_rcPrice.left + 3, m_rt.m_rcPrice.top + 40), before.At(m_rt.m_rcPrice.left + 3, m_rt.m_rcPrice.top + 40));
    // The vertical line leaves the sub-chart's title band alone.
    for (int y = m_rt.m_rcSub.top + 1; y < m_rt.m_rcSub.top + 20; ++y)
        EXPECT_EQ(At(x, y), before.At(x, y)) << y;
    // XOR undoes itself only on exactly the same pixels, so the day, index and height must not
    // change between the two calls.
    m_rt.DrawCrossCursor(&m_dc);
    EXPECT_EQ(Pixels().Pixels(), before.Pixels());
}

TEST_F(RealTimeDrawTest, AnIndexDrawsItsSecondLineAtTheTimeOfEachValue)
{
    const stockkey_t index = Key("SH000001");
    m_rt.SetStock(index);
    PrevClose(3000.0f);
    std::vector<minute_t> minutes;
    for (int i = 0; i < 6; ++i)
        minutes.push_back(Minute(index, minutetest::At(2024, 1, 10, 10, i), 3000.0f + 2 * i, 1000.0f * (i + 1)));
    Minutes(minutes);
    // The second line lacks 10:01 and 10:02.
    std::vector<minute_t> ext;
    for (int i : {0, 3, 4, 5}) {
        ext_minute_t e{};
        // The first 20 bytes of both record types hold the same fields, so the key and time are
        // taken over from the minute.
        std::memcpy(&e, &minutes[static_cast<std::size_t>(i)], 20);
        e.m_fIndexLine = 3005.0f + i;
        minute_t m;
        // The extended record travels in the space of a minute_t. Copying the bytes avoids reading
        // one type through a pointer to the other.
        std::memcpy(&m, &e, sizeof m);
        ext.push_back(m);
    }
    Minutes(ext, PK_MINUTE_OWN);
    Draw();
    const std::uint32_t yellow = Pixel(Role(CColorFont::clrIndex2));
    // The second line has four values, 3005, 3008, 3009 and 3010, for minutes 0, 3, 4 and 5.
    // Placed by position in the list, 3008 would land on 10:01; placed by time it stands at 10:03,
    // and 10:01 keeps the 3005 of 10:00.
    EXPECT_EQ(At(X(minutes[3].m_time), Y(3008.0)), yellow) << "10:03 shows the value of 10:03";
    EXPECT_EQ(At(X(minutes[1].m_time), Y(3005.0)), yellow) << "a missing value holds the one before";
    EXPECT_NE(At(X(minutes[1].m_time), Y(3008.0)), yellow);
}

TEST_F(RealTimeDrawTest, SubChartsDrawTheirSeriesOrOnlyAnEmptyFrame)
{
    PrevClose(10.0f);
    Minutes(KnownMorning());
    std::vector<minute_t> ext;
    for (int i = 0; i < 30; ++i) {
        ext_minute_t e{};
        e.m_nType = 1;
        e.m_dwMarket = kStock.m_dwMarket;
        std::memcpy(e.m_szCode, "600000", 6);
        e.m_time = minutetest::At(2024, 1, 10, 9, 31 + i);
        e.m_fInnerVolume = 100.0f * i;
        e.m_fOuterVolume = 100.0f * i; // no change beyond the first minute
        // A running figure: the last two records hold 280 and 290, so the title shows a change of
        // 10.
        e.m_nTradeDiff = 10 * i;
        minute_t m;
        std::memcpy(&m, &e, sizeof m);
        ext.push_back(m);
    }
    Minutes(ext, PK_MINUTE_OWN);
    const auto polylinesInSub = [&] {
        int n = 0;
        for (const plat::DrawRecord& r : m_recorder.OfKind(plat::DrawKind::Polyline)) {
            // A grid dot is recorded as a line of two points one pixel apart. Such dots, and lines
            // that end above the sub-chart, are not counted as a series.
            const bool bDot = r.points.size() == 2 && std::abs(r.points[1].x - r.points[0].x) +
                                                              std::abs(r.points[1].y - r.points[0].y) == 1;
            n += r.points.size() > 1 && !bDot && r.points.back().y >= m_rt.m_rcSub.top; // grid dots aside
        }
        return n;
    };

    const auto textsInSub = [&] {
        std::vector<std::wstring> texts;
        // Goes by the text's anchor point, so it takes the sub-chart's title and labels but not
        // the volume or price labels above it.
        for (const plat::DrawRecord& r : m_recorder.OfKind(plat::DrawKind::Text))
            if (r.points[0].y >= m_rt.m_rcSub.top && r.points[0].y < m_rt.m_rcSub.bottom)
                texts.push_back(r.text);
        return texts;
    };

    m_rt.m_nSubMode = RT_SUB_TRADE_DIFF;
    Draw(TRUE);
    EXPECT_EQ(polylinesInSub(), 1);
    EXPECT_TRUE(m_recorder.FindText(L"交易差   交易差 10        ")) << "the title shows the last minute's change";

    // Buy and sell volumes that do not move: the axis spans 0 to 5 lots.
    m_rt.m_nSubMode = RT_SUB_BUY_SELL;
    Draw(TRUE);
    const std::vector<std::wstring> labels = textsInSub();
    for (const wchar_t* label : {L"1", L"2", L"3", L"4"})
        EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end()) << label;

    // Advancing and declining stocks exist for an index only: a stock shows the empty frame.
    m_rt.m_nSubMode = RT_SUB_ADVANCE_DECLINE;
    Draw(TRUE);
    EXPECT_EQ(polylinesInSub(), 0);
    // Not even a title or an axis label may appear in the empty frame.
    EXPECT_TRUE(textsInSub().empty());
}

// A chart left open overnight: the first quote of the next trading day starts its sub-chart
// minutes again, so that 10:30 is read from that day and not from the day before.
TEST_F(RealTimeDrawTest, ANewTradingDayStartsTheSubChartMinutesAgain)
{
    PrevClose(10.0f);
    // Yesterday's minutes come as the kind used for the current day, as they would in a chart that
    // had been open then.
    Minutes(MorningOf(1, 15, 0));
    std::vector<amount_minute_data_t> yesterday{FundMinute(minutetest::At(2024, 1, 9, 10, 30), 300),
                                                FundMinute(minutetest::At(2024, 1, 9, 14, 0), 350)};
    const quote_packet_t pYesterday = Packet(PK_FF_MINUTE_RAW, yesterday);
    m_rt.OnReceiveData(&pYesterday);

    // A snapshot before the opening, still without price or volume. Its date alone must be enough
    // to start the new day.
    std::vector<report_t> morning = {Report(kStock, minutetest::At(2024, 1, 10, 9, 15), 10.0f, 0.0f, 0)};
    const quote_packet_t pMorning = Packet(PK_REPORT, morning);
    m_rt.OnReceiveData(&pMorning);
    Minutes(MorningOf(0, 10, 30));
    std::vector<amount_minute_data_t> today{FundMinute(minutetest::At(2024, 1, 10, 10, 30), -500)};
    const quote_packet_t pToday = Packet(PK_FF_MINUTE_RAW, today);
    m_rt.OnReceiveData(&pToday);
    // A late answer of the day before takes no place in today's list.
    m_rt.OnReceiveData(&pYesterday);

    // One fund minute is left of the four delivered after counting the late repeat with its two.
    // The snapshot list likewise holds only this morning's.
    ASSERT_EQ(m_rt.m_stock.GetFFMinute().GetSize(), 1);
    EXPECT_EQ(m_rt.m_stock.GetReport().GetSize(), 1);
    m_rt.m_nSubMode = RT_SUB_FUND_LINE;
    Draw(TRUE);
    EXPECT_TRUE(m_recorder.FindText(L"资金线(万)  主力净买 -500      "));
    EXPECT_FALSE(m_recorder.FindText(L"资金线(万)  主力净买 300      "));
}

// Over several days the sub-chart holds today's figures only: the cross on a past day shows
// the caption without them.
TEST_F(RealTimeDrawTest, APastDaysSubChartTitleShowsNoFiguresOfToday)
{
    PrevClose(10.0f);
    m_rt.m_nDays = 2;
    // Here yesterday comes as a past day, so both columns have minutes while the fund flow exists
    // for today only.
    Minutes(MorningOf(1, 15, 0), PK_HIS_MINUTE);
    Minutes(MorningOf(0, 10, 30));
    std::vector<amount_minute_data_t> today{FundMinute(minutetest::At(2024, 1, 10, 10, 0), -500)};
    const quote_packet_t pToday = Packet(PK_FF_MINUTE_RAW, today);
    m_rt.OnReceiveData(&pToday);
    m_rt.m_nSubMode = RT_SUB_FUND_LINE;
    Draw(TRUE);
    ASSERT_EQ(m_rt.m_dayPriceRects.size(), 2u);
    m_rt.m_bCross = true;

    const auto TitleAt = [&](int nColumn, std::int32_t t) {
        const CRect& col = m_rt.m_dayPriceRects[static_cast<std::size_t>(nColumn)];
        // Turns the time into an x within the chosen day's column and moves the mouse there, which
        // sets the current day and minute. The redraw that follows writes the title for that
        // position.
        m_rt.OnMouseMove(CPoint(TradeSecondToX(col.left, col.right, RecordTradeSeconds(t)), col.CenterPoint().y));
        Draw(TRUE);
        for (const plat::DrawRecord& r : m_recorder.OfKind(plat::DrawKind::Text))
            if (r.text.rfind(L"资金线", 0) == 0)
                return r.text;
        // Reached only when no title was drawn; an empty text then fails the comparison.
        return std::wstring();
    };
    EXPECT_EQ(TitleAt(0, minutetest::At(2024, 1, 10, 10, 0)), L"资金线(万)  主力净买 -500      ");
    EXPECT_EQ(m_rt.m_nCurDay, 0);
    // The time of day is the same as in today's record, so matching by time of day alone would
    // wrongly show -500.
    EXPECT_EQ(TitleAt(1, minutetest::At(2024, 1, 9, 10, 0)), L"资金线(万)  主力净买 ");
    EXPECT_EQ(m_rt.m_nCurDay, 1);
}

TEST_F(RealTimeDrawTest, TheVolumeRatioUsesTheLatestSnapshotThatCarriesOne)
{
    // The day's first snapshot comes from the call auction, before 09:30: it cannot give the
    // average volume per minute, the later one can.
    std::vector<report_t> quotes = {Report(kStock, minutetest::At(2024, 1, 10, 9, 26), 10, 10, 500),
                                    Report(kStock, minutetest::At(2024, 1, 10, 10, 0), 10, 10, 30000)};
    quotes[0].m_fVolumeRatio = 0;
    quotes[1].m_fVolumeRatio = 2.0f;
    const quote_packet_t p = Packet(PK_REPORT, quotes);
    m_rt.OnReceiveData(&p);
    Minutes(KnownMorning());
    m_rt.m_nSubMode = RT_SUB_VOLUME_RATIO;
    Draw(TRUE);
    int nLines = 0;
    for (const plat::DrawRecord& r : m_recorder.OfKind(plat::DrawKind::Polyline))
        nLines += r.points.size() > 10 && r.points.back().y >= m_rt.m_rcSub.top;
    EXPECT_EQ(nLines, 1);
}

} // namespace
