// What the engine draws: candles and wicks pixel by pixel, moving averages through the pixels
// their values give, colours after a reload, markers, the cursor box, the time axis, the overlay,
// the windows by id, and the chart choices it keeps in TechIndexConfig.ini.
#include "core/StockTime.h"
#include "core/TechCatalogue.h"
#include "kline/KLineServices.h"
#include "platform/base/profile.h"
#include "kline/TechConfigFile.h"
#include "kline/TechDraw.h"
#include "tests/kline/KLineFixture.h"
#include "tests/support/RecordingDataRequest.h"
#include "tests/support/TechStockData.h"

#include <algorithm>
#include <set>

namespace {

using namespace klinetest;
using plat::DrawKind;
using plat::DrawRecord;

// Draws on a chart of 300 by 240 pixels. The tests read pixels, or drawing records, against
// positions worked out from the same data, so those sizes return as plain numbers below.
class DrawTest : public KLineTest {
protected:
    DrawTest() : KLineTest(300, 240) {}

    // Five bars: the extremes on the outer two, a rising, a falling and a doji in between.
    void FeedFiveBars()
    {
        const stockkey_t k = Sh600000();
        Feed(PK_KDATA_DAY, std::vector<kdata_t>{Bar(k, 20240311, 10, 10.5, 8, 10.2), Bar(k, 20240312, 10, 11.5, 9.5, 11),
                                                Bar(k, 20240313, 11, 11.2, 9.5, 10), Bar(k, 20240314, 10, 10.4, 9.6, 10),
                                                Bar(k, 20240315, 10, 12, 9.8, 11)});
        // Painted here because the tests go on to read pixels and the view's scale, which belong
        // to a finished paint.
        Paint();
    }
    // Pixel edges of one candle: l is its first column, r the column just past its last, c the
    // wick's column. The y values are rows counted downwards, so a rising bar has yc smaller than
    // yo.
    struct bar_px_t {
        int l, r, c, yo, yc, yh, yl;
    };
    // Takes the columns from the engine's GetBarRect and the rows from the bar's prices through
    // PriceY. It reads the day series whatever period is shown, and needs a paint first so that
    // the scale fits the data.
    bar_px_t Geometry(int i)
    {
        bar_px_t g{};
        EXPECT_TRUE(G().GetBarRect(i, nullptr, &g.l, &g.r, &g.c));
        const kdata_t& b = (*G().GetKData(KTYPE_DAY))[i];
        g.yo = PriceY(b.m_fOpen);
        g.yc = PriceY(b.m_fClose);
        g.yh = PriceY(b.m_fHigh);
        g.yl = PriceY(b.m_fLow);
        return g;
    }
    std::string ConfigValue(LPCWSTR szKey) { return CStringA(ReadTechConfig(szKey, L"<none>", 128)).GetString(); }
};

// Bar 1 goes from 10 up to 11, bar 2 from 11 down to 10, and bar 3 opens and closes at 10.
TEST_F(DrawTest, ARisingBarIsAHollowRedCandleAndAFallingOneAFilledGreenOne)
{
    FeedFiveBars();
    // The view has to begin at bar 0, or the candles read below might not be on screen.
    ASSERT_EQ(G().m_nFirst, 0);
    const bar_px_t up = Geometry(1);
    // The body must be tall enough for its middle row to lie clear of both frame edges; otherwise
    // the hollow check would hit the frame itself.
    ASSERT_GT(up.yo - up.yc, 4);
    for (int x = up.l; x < up.r; ++x) {
        EXPECT_EQ(PixelAt(x, up.yc), kYang) << x; // top edge of the frame
        EXPECT_EQ(PixelAt(x, up.yo), kYang) << x; // bottom edge
    }
    EXPECT_EQ(PixelAt(up.l, (up.yo + up.yc) / 2), kYang);
    EXPECT_EQ(PixelAt(up.r - 1, (up.yo + up.yc) / 2), kYang);
    // Two columns in from the left lies past the one-pixel frame and beside the wick's column.
    EXPECT_NE(PixelAt(up.l + 2, (up.yo + up.yc) / 2), kYang); // hollow
    // The wick on the centre pixel, from the high to the low.
    EXPECT_EQ(PixelAt(up.c, up.yh), kYang);
    EXPECT_EQ(PixelAt(up.c, up.yl), kYang);
    // The neighbours must differ: the wick is one pixel wide and stops exactly at the high's row.
    EXPECT_NE(PixelAt(up.c - 1, up.yh), kYang);
    EXPECT_NE(PixelAt(up.c, up.yh - 1), kYang);

    // A falling bar opens above its close, so rows run from yo down to yc, both included. ASSERT
    // ends the test at the first wrong pixel instead of listing the whole body.
    const bar_px_t down = Geometry(2);
    for (int y = down.yo; y <= down.yc; ++y)
        for (int x = down.l; x < down.r; ++x)
            ASSERT_EQ(PixelAt(x, y), kYin) << x << "," << y;
    EXPECT_EQ(PixelAt(down.c, down.yl), kYin);

    // A doji: a frame one pixel high in the rising colour.
    const bar_px_t doji = Geometry(3);
    // Equal open and close fall on one row, so the frame's top and bottom edges coincide.
    ASSERT_EQ(doji.yo, doji.yc);
    EXPECT_EQ(PixelAt(doji.l + 2, doji.yo), kYang);
    // The row below is read away from the centre, where the wick runs on down to 9.6.
    EXPECT_NE(PixelAt(doji.l + 2, doji.yo + 1), kYang);
}

// Candles rising and falling in turn, the extremes labelled: once the main chart is drawn, the
// DC has the pen it had before.
TEST_F(DrawTest, TheMainChartPutsTheDcsPenBack)
{
    // The window paint lays out the chart first; DrawMainChart is then called directly on a DC of
    // the test's own.
    FeedFiveBars();
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    // A new memory DC holds a bitmap of a single pixel, so one of the chart's size is selected
    // before drawing.
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 300, 240));
    CBitmap* pOldBitmap = dc.SelectObject(&bitmap);
    CPen pen(PS_SOLID, 1, RGB(1, 2, 3));
    CPen* pOldPen = dc.SelectObject(&pen);
    G().DrawMainChart(&dc);
    // Handles are compared rather than CPen pointers, since GetCurrentPen may return a different
    // wrapper object for the same pen.
    EXPECT_EQ(dc.GetCurrentPen()->GetSafeHandle(), pen.GetSafeHandle());
    // Pen and bitmap are destroyed before the DC, being declared after it, and GDI objects must
    // not be deleted while still selected.
    dc.SelectObject(pOldPen);
    dc.SelectObject(pOldBitmap);
}

TEST_F(DrawTest, TheExtremesOfTheViewAreLabelled)
{
    // Recording has to start before the bars are fed, because FeedFiveBars already paints. The low
    // of 8 is on bar 0 and the high of 12 on bar 4.
    plat::DrawRecorder recorder;
    plat::ScopedDrawRecording recording(recorder);
    FeedFiveBars();
    EXPECT_TRUE(recorder.FindText(L"8.00"));
    EXPECT_TRUE(recorder.FindText(L"12.00"));
}

// The newest bar holding both extremes of the view: its labels fit inside the bars area, on the
// left of the bar where the right frame leaves no room.
TEST_F(DrawTest, ExtremeLabelsOfTheNewestBarStayInsideTheFrame)
{
    // Prices are multiplied by 200 so that the labels become seven characters wide and really
    // compete for room at the right edge.
    std::vector<kdata_t> bars = PricesTimes(WalkBars(Sh600000(), 20240101, 40), 200.0);
    kdata_t& last = bars.back();
    last.m_fHigh = 2372.78f;
    last.m_fLow = 1000.01f;
    Feed(PK_KDATA_DAY, bars);
    plat::DrawRecorder recorder;
    {
        plat::ScopedDrawRecording recording(recorder);
        Paint();
    }
    // Without the newest bar in view its labels would not be the ones under test.
    ASSERT_EQ(G().m_nLast, static_cast<int>(bars.size()) - 1);
    for (const wchar_t* szLabel : {L"2372.78", L"1000.01"}) {
        DrawRecord r;
        ASSERT_TRUE(recorder.FindText(szLabel, &r)) << CStringA(szLabel).GetString();
        EXPECT_LE(r.rect.right, G().m_rcBars.right) << CStringA(szLabel).GetString();
        EXPECT_GE(r.rect.left, G().m_rcBars.left) << CStringA(szLabel).GetString();
    }
}

TEST_F(DrawTest, MovingAveragesPassThroughThePixelsOfTheirValues)
{
    // No indicator windows, and the moving averages as the main chart's indicator.
    ResetProfile({}, {1});
    // A single period of 3 leaves one curve, drawn in the first index colour, so no other average
    // can cover its pixels.
    CSPDWordArray& periods = ProfileTechSet().m_ma.m_adwPeriods;
    periods.RemoveAll();
    periods.Add(3);
    Feed(PK_KDATA_DAY, WalkBars(Sh600000(), 20240201, 20));
    Paint();
    const RECT rc = G().m_rcBars;
    // Rebuilds the engine's value-to-row mapping from the painted range, with the bars area's
    // height less 2 pixels.
    const value_scale_t curve{G().m_dMin, G().m_dMax, rc.bottom, rc.bottom - rc.top - 2};
    int nChecked = 0;
    // A 3-bar average needs two earlier bars, so the loop starts safely past them. With all 20
    // bars in view it runs from 3 to 18, which is 16 bars.
    for (int i = G().m_nFirst + 3; i < G().m_nLast; ++i) {
        double v = 0;
        ASSERT_TRUE(G().m_techSet.m_ma.ComputeForPeriod(&v, i, 3, FALSE));
        EXPECT_EQ(PixelAt(G().BarScale().Centre(i), curve.Y(v)), kIndex[0]) << "bar " << i;
        ++nChecked;
    }
    // Guards against a view so short that the loop checks next to nothing and still passes.
    EXPECT_GT(nChecked, 10);
}

// SAR over one bar starts at the first bar's low: the price scale stays with the bars.
TEST_F(DrawTest, ASarOfPeriodOneKeepsThePriceScaleOnTheBars)
{
    // Chooses SAR as the main chart's indicator; its period is then set before the first paint.
    ResetProfile({}, {6});
    ProfileTechSet().m_sar.m_nPeriod = 1;
    const std::vector<kdata_t> bars = WalkBars(Sh600000(), 20240301, 8);
    Feed(PK_KDATA_DAY, bars);
    Paint();
    float fLow = bars[0].m_fLow;
    for (const kdata_t& bar : bars)
        fLow = std::min(fLow, bar.m_fLow);
    // The range may reach at most 5 percent below the lowest low. A stray SAR value near zero
    // would drag m_dMin down and squash the candles.
    EXPECT_GT(G().m_dMin, fLow * 0.95);
    double v = 0;
    // With a period of one, bar 0 already has a value, and it equals that bar's low.
    ASSERT_TRUE(G().m_techSet.m_sar.ComputeLines1(&v, 0, FALSE));
    EXPECT_DOUBLE_EQ(v, bars[0].m_fLow);
}

TEST_F(DrawTest, CandlesAndCurvesFollowAColourReload)
{
    ResetProfile({}, {1});
    FeedFiveBars();
    const bar_px_t up = Geometry(1);
    // Confirms the old colour first, so the change seen after the reload comes from the reload.
    ASSERT_EQ(PixelAt(up.c, up.yh), kYang);
    {
        const COLORREF clrOrange = RGB(255, 128, 0), clrPurple = RGB(128, 0, 255);
        // The new table is in force for this block. Only a repaint follows, with no new data, so
        // pens kept from the earlier paint would show up as the old colour.
        testsupport::ScopedColorTable reloaded(ColorIni(clrOrange, clrPurple));
        Paint();
        EXPECT_EQ(PixelAt(up.c, up.yh), clrOrange); // the wick's pen too, not only the body
        EXPECT_EQ(PixelAt(up.l, up.yc), clrOrange);
        // Gathers every colour on the chart, so the check does not depend on where the curve runs.
        // The old index colour must be gone altogether.
        std::set<COLORREF> colours;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 300; ++x)
                colours.insert(PixelAt(x, y));
        EXPECT_TRUE(colours.count(clrPurple)); // the average's curve in the new palette
        EXPECT_FALSE(colours.count(kIndex[0]));
    }
}

TEST_F(DrawTest, NewsAndRightsMarkersOnTheirBars)
{
    const stockkey_t k = Sh600000();
    Feed(PK_KDATA_DAY, WalkBars(k, 20240304, 10));
    // Both items fall on 2024-03-06, at different hours, so they belong to the same day bar.
    const auto News = [](int nHour, int nId) {
        newsindex_t n{};
        n.m_dwMarket = MARKET_SHSE;
        // Copies six characters without a terminator; the zero-initialised struct supplies it.
        std::memcpy(n.m_szCode, "600000", 6);
        n.m_time = static_cast<std::int32_t>(*plat::MakeLocalTimeStrict(2024, 3, 6, nHour, 0));
        n.m_nNewsId = nId;
        return n;
    };
    Feed(PK_NEWS_INDEX, std::vector<newsindex_t>{News(9, 1), News(14, 2)});
    drdata_t dividend{};
    dividend.m_date = 20240308;
    dividend.m_fDividend = 0.12f;
    dividend.m_fBonus = 0.3f;
    drdata_t* p = &dividend;
    G().SetDRData({p});
    Paint();
    ASSERT_EQ(G().m_arrNewsMarks.size(), 1u); // two news of a day: one marker
    // The day's marker carries the first item fed, the one of 9:00.
    EXPECT_EQ(G().m_arrNewsMarks[0].news.m_nNewsId, 1);
    ASSERT_EQ(G().m_arrRightsMarks.size(), 1u);
    int x = 0;
    // The dividend of 2024-03-08 belongs to bar 4, counting from Monday 2024-03-04 as bar 0. Its
    // marker starts 5 pixels left of that bar's centre.
    G().GetBarRect(4, nullptr, nullptr, nullptr, &x);
    EXPECT_EQ(G().m_arrRightsMarks[0].rc.left, x - 5);
    EXPECT_EQ(G().m_arrRightsMarks[0].rc.bottom, G().m_rcBars.bottom - 2);
    // The record holds amounts per share and the tip shows them per ten shares: 0.3 becomes 3.000
    // and 0.12 becomes 1.200.
    EXPECT_EQ(FormatRightsTip(G().m_arrRightsMarks[0].record),
              CString(L"时间:2024-03-08\n每10股送转股比例:3.000股\n每10股派现金:1.200元"));
    // No markers outside the day period.
    G().m_nKType = KTYPE_WEEK;
    // Only day bars were fed, so the weeks are built from them, and the view is reset because its
    // indices referred to the longer day series.
    G().RebuildLongPeriods(G().GetKData(KTYPE_DAY));
    G().ResetView();
    Paint();
    EXPECT_TRUE(G().m_arrNewsMarks.empty());
}

TEST_F(DrawTest, TheCursorBoxSumsAShiftSelection)
{
    Feed(PK_KDATA_DAY, WalkBars(Sh600000(), 20240101, 20));
    Paint();
    const CKData& bars = *G().GetKData(KTYPE_DAY);
    // Four steps left from bar 14 with the shift flag select bars 14, 13, 12, 11 and 10.
    G().m_nCursor = 14;
    for (int k = 0; k < 4; ++k)
        G().MoveCursorLeft(TRUE);
    ASSERT_EQ(G().m_arrSelected.size(), 5u);
    plat::DrawRecorder recorder;
    plat::ScopedDrawRecording recording(recorder);
    G().DrawAll(nullptr);
    G().m_bCrossHair = TRUE;
    // Dropping the full paint's records means that a match below can only come from the info box.
    recorder.Clear();
    CClientDC dc(m_owner.get());
    G().DrawInfoBox(&dc, G().m_rcInfo);
    // A selection is shown as one combined bar: the open of bar 10, the close of bar 14, the
    // highest high and the summed volume, which the box prints in hundreds.
    double dVolume = 0, dHigh = 0;
    for (int i = 10; i <= 14; ++i) {
        dVolume += bars[i].m_fVolume;
        dHigh = std::max<double>(dHigh, bars[i].m_fHigh);
    }
    CString s;
    s.Format(L"%.2f", bars[10].m_fOpen);
    EXPECT_TRUE(recorder.FindText(s.str()));
    s.Format(L"%.2f", bars[14].m_fClose);
    EXPECT_TRUE(recorder.FindText(s.str()));
    s.Format(L"%.2f", dHigh);
    EXPECT_TRUE(recorder.FindText(s.str()));
    s.Format(L"%.0f", dVolume / 100);
    EXPECT_TRUE(recorder.FindText(s.str()));
    // The date expected is that of the oldest selected bar, though the cursor reached it last.
    time_t t = 0;
    FromStockTimeDay(bars[10].m_date, &t);
    FormatTime(L"%y-%m-%d", &s, &t);
    EXPECT_TRUE(recorder.FindText(s.str()));
    EXPECT_TRUE(recorder.FindText(L"成交均价"));
}

TEST_F(DrawTest, TheCursorBoxColoursAChangeByItsSign)
{
    const stockkey_t k = Sh600000();
    Feed(PK_KDATA_DAY, std::vector<kdata_t>{Bar(k, 20240311, 10, 10.5, 9.5, 10), Bar(k, 20240312, 10, 10.5, 9.5, 10),
                                            Bar(k, 20240313, 10, 10.5, 9.5, 10.01), Bar(k, 20240314, 10, 10.5, 9.5, 10)});
    Paint();
    // Changes are measured from the previous close, so the cases start at bar 1: 10 to 10 is 0.00,
    // 10 to 10.01 is 0.01, and back to 10 is -0.01. No change has a colour of its own.
    const struct {
        int nBar;
        const wchar_t* szChange;
        COLORREF clr;
    } cases[] = {{1, L"0.00", kPlane}, {2, L"0.01", kRise}, {3, L"-0.01", kFall}};
    for (const auto& c : cases) {
        G().m_nCursor = c.nBar;
        // A fresh recorder per case keeps the texts of an earlier bar from matching.
        plat::DrawRecorder recorder;
        plat::ScopedDrawRecording recording(recorder);
        CClientDC dc(m_owner.get());
        G().DrawInfoBox(&dc, G().m_rcInfo);
        DrawRecord r;
        ASSERT_TRUE(recorder.FindText(c.szChange, &r)) << c.nBar;
        EXPECT_EQ(r.textColor, c.clr) << c.nBar;
    }
}

TEST_F(DrawTest, TheTimeAxisLabelsMonthsWithoutOverlap)
{
    // At 3 pixels a bar the 80 bars take 240 pixels, which brings several month starts into one
    // narrow view.
    G().m_fPitch = 3.0f;
    Feed(PK_KDATA_DAY, WalkBars(Sh600000(), 20230601, 80));
    plat::DrawRecorder recorder;
    plat::ScopedDrawRecording recording(recorder);
    Paint();
    std::vector<DrawRecord> labels;
    // Texts of the time axis are picked out by their row, 240 - 18 + 2 = 224.
    for (const DrawRecord& r : recorder.OfKind(DrawKind::Text))
        if (r.points[0].y == 240 - 18 + 2)
            labels.push_back(r);
    // Eighty trading days from the start of June reach into September, giving labels for July,
    // August and September. June, where the data begins, gets none.
    ASSERT_GE(labels.size(), 3u);
    EXPECT_EQ(labels[0].text, L"07");
    // A label may begin right at the previous one's right edge but not before it.
    for (std::size_t k = 1; k < labels.size(); ++k)
        EXPECT_GT(labels[k].rect.left, labels[k - 1].rect.right - 1);
}

TEST_F(DrawTest, TheOverlayStartsAtTheMainStocksPriceInEveryDayBasedPeriod)
{
    const stockkey_t k = Sh600000(), o = Key(MARKET_SZSE, "000001");
    Feed(PK_KDATA_DAY, WalkBars(k, 20230102, 200, 3));
    // The overlay's code is set before its bars are fed, so that the second packet is taken as the
    // overlay's.
    G().m_stockOverlay.SetStockCode(o.m_dwMarket, o.m_szCode);
    G().m_bOverlay = TRUE;
    Feed(PK_KDATA_DAY, PricesTimes(WalkBars(o, 20230102, 200, 9), 5));
    for (int nKType : {KTYPE_DAY, KTYPE_WEEK, KTYPE_MONTH}) {
        G().m_nKType = nKType;
        // Weeks and months come from the day bars here, as no packets of those kinds are fed. The
        // view is reset since each period has a different number of bars.
        G().RebuildLongPeriods(G().GetKData(KTYPE_DAY));
        G().ResetView();
        plat::DrawRecorder recorder;
        {
            plat::ScopedDrawRecording recording(recorder);
            Paint();
        }
        // Overlay candles are recognised by their colour, whether drawn as filled or framed
        // rectangles.
        int nOverlayBars = 0;
        for (const DrawRecord& r : recorder.Records())
            if ((r.kind == DrawKind::FillSolidRect || r.kind == DrawKind::Draw3dRect) && r.color == kCoords)
                ++nOverlayBars;
        EXPECT_GT(nOverlayBars, 3) << nKType;
        // Five times the price, scaled back onto the main stock's range.
        EXPECT_LT(G().m_dMax, 40) << nKType;
    }
}

TEST_F(DrawTest, WindowsDrawByIdWhenTheirDataIsThere)
{
    ResetProfile({59, 61, 14}, {7});
    Feed(PK_KDATA_DAY, WalkBars(Sh600000(), 20240101, 40));
    plat::DrawRecorder recorder;
    {
        plat::ScopedDrawRecording recording(recorder);
        Paint();
    }
    EXPECT_FALSE(recorder.FindText(L"资金净流(万)")); // no fund flow yet: framed and empty
    EXPECT_TRUE(recorder.FindText(L"VOLUME"));
    // The flows are made from the chart's own day bars, so they match what is shown.
    const std::vector<amount_day_data_t> flows = Sh600000FundFlow(*G().GetKData(KTYPE_DAY));
    recorder.Clear();
    {
        plat::ScopedDrawRecording recording(recorder);
        Feed(PK_FF_DAY, flows); // repaints
    }
    EXPECT_TRUE(G().m_bFundFlowLoaded);
    EXPECT_TRUE(recorder.FindText(L"资金净流(万)"));
    // The list is saved in the user's order, with a comma after the last id too, and includes the
    // window that had no data at first.
    EXPECT_EQ(ConfigValue(L"TECH_CURRENT"), "59,61,14,");
}

TEST_F(DrawTest, ValuationNeedsAFinanceRecordWithEarnings)
{
    // Hands out a pointer to its one record for any stock, so the test can change the earnings
    // between two paints without feeding anything.
    class CFinance final : public IFinanceTable {
    public:
        stockfinance_t record = techtest::SampleFinance();
        const stockfinance_t* FindByCode(const char*, DWORD) override { return &record; }
        const stockfinance_t* Find(stockkey_t) override { return &record; }
    } finance;
    testsupport::CRecordingDataRequest requests;
    requests.SetFinanceTable(&finance);
    G().m_pDataRequest = &requests;
    ResetProfile({74}, {7});
    Feed(PK_KDATA_DAY, WalkBars(Sh600000(), 20240101, 40));
    finance.record.m_fEps = 0;
    plat::DrawRecorder recorder;
    {
        plat::ScopedDrawRecording recording(recorder);
        Paint();
    }
    EXPECT_FALSE(recorder.FindText(GetSTTShortName(74, 0).str()));
    // Nothing but the earnings changes before the second paint, so they alone decide whether the
    // window's title appears.
    finance.record.m_fEps = 0.5f;
    recorder.Clear();
    {
        plat::ScopedDrawRecording recording(recorder);
        Paint();
    }
    EXPECT_TRUE(recorder.FindText(GetSTTShortName(74, 0).str()));
}

TEST_F(DrawTest, ChoicesAreWrittenOnlyWhenTheyChange)
{
    ResetProfile({14, 12}, {1});
    Feed(PK_KDATA_DAY, WalkBars(Sh600000(), 20240101, 40));
    Paint();
    EXPECT_EQ(ConfigValue(L"TECH_CURRENT"), "14,12,");
    EXPECT_EQ(ConfigValue(L"KLINE_CURRENT"), "1");
    // Someone else's value stays while the chart's choice is the same.
    WritePrivateProfileString(L"TECH_INDEX", L"TECH_CURRENT", L"x", TechConfigPath());
    // The planted "x" is not something the chart would write, so its survival shows that the
    // repaint and the cursor moves wrote nothing.
    WritePrivateProfileString(L"TECH_INDEX", L"KLINE_CURRENT", L"x", TechConfigPath());
    Paint();
    G().MoveCursorLeft(FALSE);
    G().MoveCursorLeft(FALSE);
    EXPECT_EQ(ConfigValue(L"TECH_CURRENT"), "x");
    EXPECT_EQ(ConfigValue(L"KLINE_CURRENT"), "x");
    // A change is written, and so is an empty list, which reads back as the defaults.
    ProfileTechs().RemoveAt(1);
    // Removing the entry at index 1 takes 12 out of the list and leaves 14.
    Paint();
    EXPECT_EQ(ConfigValue(L"TECH_CURRENT"), "14,");
    ProfileTechs().RemoveAll();
    Paint();
    EXPECT_EQ(ConfigValue(L"TECH_CURRENT"), "");
    ProfileParseTechList(ReadTechConfig(L"TECH_CURRENT", L"", 128));
    // Parsing the empty string refills the profile with its four default windows.
    EXPECT_EQ(ProfileTechs().GetSize(), 4);
}

TEST_F(DrawTest, ACompactCellLeavesTheUsersWindowsAlone)
{
    ResetProfile({14, 12}, {1});
    // Set before the feed and the paint, so the chart never draws this data with the user's two
    // windows.
    m_owner->m_bCompact = TRUE;
    Feed(PK_KDATA_DAY, WalkBars(Sh600000(), 20240101, 40));
    Paint();
    EXPECT_EQ(G().m_nBottomMargin, 2);
    EXPECT_EQ(G().m_arrWindows.size(), 1u); // the compact list: volume
    // The key was never written: saving the compact list here would overwrite the user's own
    // choice.
    EXPECT_EQ(ConfigValue(L"TECH_CURRENT"), "<none>");
}

TEST_F(DrawTest, AWindowFollowsTheUsersParametersAtTheNextDraw)
{
    m_owner->MoveWindow(0, 0, 600, 240);
    ResetProfile({12}, {7});
    Feed(PK_KDATA_DAY, WalkBars(Sh600000(), 20240101, 60));
    Paint();
    // Changed in the shared profile after a paint, with no call to tell the engine, which has to
    // pick it up when it draws.
    ProfileTechSet().m_macd.m_nShortPeriod = 5;
    plat::DrawRecorder recorder;
    plat::ScopedDrawRecording recording(recorder);
    Paint();
    bool bFound = false;
    // The legend must begin with this text, and whatever follows it is ignored. The long period
    // stays at 26.
    for (const std::wstring& t : recorder.Texts())
        bFound = bFound || t.find(L"EMA(5) EMA(26)") == 0;
    EXPECT_TRUE(bFound);
    double a = 0, b = 0, dif = 0, dea = 0;
    CMACD fresh(G().GetKData(KTYPE_DAY));
    fresh.m_nShortPeriod = 5;
    double fa = 0, fb = 0, fdif = 0, fdea = 0;
    // Bar 59 is the last of 60. Values still cached for the earlier short period would differ from
    // this fresh computation.
    ASSERT_TRUE(fresh.ComputeLines4(&fa, &fb, &fdif, &fdea, 59, FALSE));
    ASSERT_TRUE(G().m_techSet.m_macd.ComputeLines4(&a, &b, &dif, &dea, 59, FALSE));
    EXPECT_DOUBLE_EQ(dif, fdif);
}

TEST_F(DrawTest, AStockWithoutBarsSaysSo)
{
    plat::DrawRecorder recorder;
    plat::ScopedDrawRecording recording(recorder);
    // No packet has been fed, so this paint meets an empty day series.
    Paint();
    bool bFound = false;
    // Searches inside the text, as something may stand before the code in brackets.
    for (const std::wstring& t : recorder.Texts())
        bFound = bFound || t.find(L"(600000)日线没有历史数据...") != std::wstring::npos;
    EXPECT_TRUE(bFound);
}

} // namespace
