// The quote-detail painter: what its packets leave in it, how its full-page lists page, and what
// its pages show, read from what the DC recorded and from pixels.
#include "core/ColorFont.h"
#include "core/HostObjects.h"
#include "core/StockTime.h"
#include "platform/base/chinatime.h"
#include "platform/base/textcodec.h"
#include "platform/gdi/DrawRecorder.h"
#include "platform/mfc.h"
#include "realtime/DetailPainter.h"
#include "tests/realtime/DetailRecords.h"
#include "tests/realtime/DetailRequestLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <optional>

namespace {

using namespace detailtest;

// The painter's own stock and one whose records it must ignore. The key needs the market as well
// as the code: later tests use 000001 in Shanghai as an index.
const stockkey_t kStock = MakeStockKey(MARKET_SHSE, "600000");
const stockkey_t kOther = MakeStockKey(MARKET_SZSE, "000001");

COLORREF Role(int n) { return GetColorFont()->m_clrRoles[static_cast<std::size_t>(n)]; }

// A painter whose owner is a hidden top-level window, drawing into a memory bitmap of the
// owner's size with a recorder attached.
class PainterTest : public ::testing::Test {
protected:
    // The code table is filled and registered before SetStock, so that host requests go to
    // m_tables from the start. A full-page test later looks for the name entered here.
    void SetUp() override
    {
        stkcode_t code;
        code.m_strCode = "600000";
        code.m_strName = plat::WideToGbk(L"浦发银行");
        m_tables.m_codes["600000"] = code;
        SetHostDataRequest(&m_tables);
        Resize(200, 600);
        m_painter.SetStock(kStock);
    }
    // The host request pointer and the DC's recorder both refer to members of this fixture, so
    // they are unhooked before those members are destroyed. The first bitmap goes back because GDI
    // cannot delete m_bitmap while a DC holds it.
    void TearDown() override
    {
        SetHostDataRequest(nullptr);
        if (m_pOldBitmap)
            m_dc.SelectObject(m_pOldBitmap);
        plat::AttachRecorder(m_dc.GetSafeHdc(), nullptr);
    }
    // Builds owner, DC and bitmap anew, for the first call as for later changes of size. The old
    // bitmap must be selected back before the deletions, and the recorder attached again because
    // the DC handle is new.
    void Resize(int cx, int cy)
    {
        if (m_owner.GetSafeHwnd())
            m_owner.DestroyWindow();
        ASSERT_TRUE(m_owner.CreateEx(0, nullptr, L"owner", WS_POPUP, 0, 0, cx, cy, nullptr, nullptr));
        m_painter.m_pOwner = &m_owner;
        if (m_pOldBitmap)
            m_dc.SelectObject(m_pOldBitmap);
        m_dc.DeleteDC();
        m_bitmap.DeleteObject();
        ASSERT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(m_bitmap.CreateCompatibleBitmap(&m_dc, cx, cy));
        m_pOldBitmap = m_dc.SelectObject(&m_bitmap);
        plat::AttachRecorder(m_dc.GetSafeHdc(), &m_recorder);
        m_rc = CRect(0, 0, cx, cy);
    }
    // Clearing first makes the lookups that follow speak of this one drawing and not of earlier
    // ones.
    void Draw()
    {
        m_recorder.Clear();
        m_painter.Draw(&m_dc, m_rc);
    }
    void Feed(const quote_packet_t& packet) { m_painter.OnData(&packet); }
    void Feed(const report_t& r)
    {
        const std::vector<report_t> one{r};
        Feed(Packet(PK_REPORT, one));
    }
    // Whether the owner was asked to repaint since the last call.
    bool Repainted()
    {
        RECT rc{};
        // Validating after the query empties the update region, so the next call reports only the
        // requests made in between.
        const bool b = ::GetUpdateRect(m_owner.GetSafeHwnd(), &rc, FALSE) != FALSE;
        ::ValidateRect(m_owner.GetSafeHwnd(), nullptr);
        return b;
    }
    std::vector<plat::DrawRecord> Texts() const { return m_recorder.OfKind(plat::DrawKind::Text); }
    // The first text drawn with this content.
    std::optional<plat::DrawRecord> Text(const std::wstring& s) const
    {
        plat::DrawRecord r;
        if (!m_recorder.FindText(s, &r))
            return std::nullopt;
        return r;
    }
    // The text written right-aligned at x on the row of the label (values of the normal metrics
    // stand level with their labels).
    std::optional<std::wstring> ValueAt(const std::wstring& label, int x) const
    {
        const auto l = Text(label);
        if (!l)
            return std::nullopt;
        for (const plat::DrawRecord& r : Texts())
            if (r.points.size() == 1 && r.points[0].y == l->points[0].y && r.points[0].x == x && (r.textAlign & TA_RIGHT))
                return r.text;
        return std::nullopt;
    }
    std::optional<COLORREF> ColorAt(const std::wstring& label, int x) const
    {
        const auto l = Text(label);
        if (!l)
            return std::nullopt;
        for (const plat::DrawRecord& r : Texts())
            if (r.points.size() == 1 && r.points[0].y == l->points[0].y && r.points[0].x == x && (r.textAlign & TA_RIGHT))
                return r.textColor;
        return std::nullopt;
    }
    plat::Surface& Pixels() { return *plat::DcSurface(m_dc); }
    // How many pixels inside the rectangle show the colour over the black background: the colour
    // itself or, at the smoothed edges of glyphs, a darker shade of it.
    int CountPixels(const RECT& rc, COLORREF clr)
    {
        const int cr = GetRValue(clr), cg = GetGValue(clr), cb = GetBValue(clr);
        const int cmax = std::max({cr, cg, cb});
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y) {
            for (int x = rc.left; x < rc.right; ++x) {
                // Surface pixels hold red in bits 16 to 23, the reverse of a COLORREF, so
                // GetRValue would return blue here.
                const std::uint32_t px = Pixels().At(x, y);
                const int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
                const int m = std::max({r, g, b});
                if (m < 64)
                    continue;
                const auto near = [&](int c, int cc) { return std::abs(c - cc * m / cmax) <= 24; };
                n += near(r, cr) && near(g, cg) && near(b, cb);
            }
        }
        return n;
    }

    CDetailRequestLog m_tables;
    CWnd m_owner;
    CDetailPainter m_painter;
    CDC m_dc;
    CBitmap m_bitmap;
    // Null until the first Resize, which tells Resize and TearDown whether there is a bitmap to
    // select back.
    CBitmap* m_pOldBitmap = nullptr;
    plat::DrawRecorder m_recorder;
    CRect m_rc;
};

// Data intake -------------------------------------------------------------------------------

TEST_F(PainterTest, AQuoteWithANewDealAddsOneTickAndItsVolumeAtThePrice)
{
    const DWORD kBuy = REPORT_FLAG_NEW_DEAL | REPORT_FLAG_BUY, kSell = REPORT_FLAG_NEW_DEAL | REPORT_FLAG_SELL;
    const struct {
        const char* szCase;
        report_t quote;
        int nTicks;         // ticks held afterwards
        int nSide;          // side of the newest tick
        float fAtPrice;     // volume of the price afterwards
        bool bRepaint;
    } cases[] = {
        {"a buy deal", Quote(kStock, At(10, 0), 10.0f, 10.5f, kBuy, 300), 1, 2, 300, true},
        {"no deal", Quote(kStock, At(10, 1), 10.0f, 10.5f, 0, 300), 1, 2, 300, true},
        {"an older quote is refused", Quote(kStock, At(9, 59), 10.0f, 10.5f, kBuy, 300), 1, 2, 300, true},
        {"another stock", Quote(kOther, At(10, 2), 10.0f, 10.5f, kBuy, 300), 1, 2, 300, false},
        {"a sell deal of a negative volume", Quote(kStock, At(10, 3), 10.0f, 10.5f, kSell, -200), 2, 3, 500, true},
    };
    Repainted();
    for (const auto& c : cases) {
        Feed(c.quote);
        const CDealData& deals = m_painter.m_stockData.GetDealData();
        ASSERT_EQ(deals.GetSize(), c.nTicks) << c.szCase;
        EXPECT_EQ(deals[deals.GetSize() - 1].m_nSide, c.nSide) << c.szCase;
        EXPECT_EQ(m_painter.m_prices[10.5f], c.fAtPrice) << c.szCase;
        EXPECT_EQ(Repainted(), c.bRepaint) << c.szCase;
    }
    // The refused quote is still the last one shown; another stock's is not.
    EXPECT_EQ(m_painter.m_lastReport.m_time, At(10, 3));
    // The quotes of 10:00, 10:01 and 10:03 are kept, each in a minute of its own; those of 9:59
    // and of the other stock leave no record.
    EXPECT_EQ(m_painter.m_stockData.GetReport().GetSize(), 3);
    EXPECT_EQ(m_painter.m_stockData.GetMinute().GetSize(), 3);
}

// -1 stands for the newest page or no anchor. Other values are planted first, so that the reset in
// the column and its absence in the full-page mode both show.
TEST_F(PainterTest, APushInTheColumnShowsTheNewestTicksAndPricesAgain)
{
    m_painter.m_nDealTop = 4;
    m_painter.m_nAnchorTime = 77;
    m_painter.m_nPriceTop = 2;
    Feed(Quote(kStock, At(10, 0), 10.0f, 10.5f, REPORT_FLAG_NEW_DEAL | REPORT_FLAG_BUY, 300));
    EXPECT_EQ(m_painter.m_nDealTop, -1);
    EXPECT_EQ(m_painter.m_nAnchorTime, -1);
    EXPECT_EQ(m_painter.m_nPriceTop, -1);

    // The full-page lists keep their page.
    m_painter.m_nDisplayMode = DETAIL_MODE_TICKS;
    m_painter.m_nDealTop = 4;
    m_painter.m_nAnchorTime = 77;
    m_painter.m_nPriceTop = 2;
    Feed(Quote(kStock, At(10, 1), 10.0f, 10.6f, REPORT_FLAG_NEW_DEAL | REPORT_FLAG_BUY, 300));
    EXPECT_EQ(m_painter.m_nDealTop, 4);
    EXPECT_EQ(m_painter.m_nAnchorTime, 77);
    EXPECT_EQ(m_painter.m_nPriceTop, 2);
}

// A pair overwrites the volume at its price, so 10.0 goes from 100 to 150 and not to 250. The page
// returns to -1 and a repaint is asked for only when a price appears that the table did not hold.
// Prices missing from a packet stay.
TEST_F(PainterTest, APriceTableReplacesVolumesAndRepaintsOnlyForNewPrices)
{
    const auto table = [&](const std::vector<price_pair_t>& pairs, const stockkey_t& key = kStock, int nCount = -1) {
        const std::vector<BYTE> bytes = PriceTableBytes(key, pairs, nCount);
        Feed(Packet(PK_PRICE_TABLE, 1, bytes));
    };
    table({{10.0f, 100}, {10.1f, 200}});
    EXPECT_TRUE(Repainted());
    EXPECT_EQ(m_painter.m_nPriceTop, -1);

    m_painter.m_nPriceTop = 0;
    table({{10.0f, 150}});
    EXPECT_FALSE(Repainted());
    EXPECT_EQ(m_painter.m_prices[10.0f], 150);
    EXPECT_EQ(m_painter.m_nPriceTop, 0);

    table({{9.9f, 50}});
    EXPECT_TRUE(Repainted());
    EXPECT_EQ(m_painter.m_nPriceTop, -1);
    EXPECT_EQ(m_painter.m_prices.size(), 3u);

    table({{8.0f, 50}}, kOther);
    EXPECT_FALSE(Repainted());
    EXPECT_EQ(m_painter.m_prices.size(), 3u);

    // A count beyond the pairs that follow reads only those pairs.
    table({{7.0f, 10}}, kStock, 1000000);
    EXPECT_EQ(m_painter.m_prices.size(), 4u);
    EXPECT_EQ(m_painter.m_prices[7.0f], 10);
}

// A packet's record count is only a claim: the stock key and the bytes received decide what is
// taken. Ticks already held are recognised, so a repeated page neither grows the list nor asks for
// a repaint.
TEST_F(PainterTest, TickPagesAndDayBarsTakeOnlyTheStocksRecords)
{
    const std::vector<BYTE> page = DealsBytes(3, 0b10, {Deal(kStock, At(9, 31), 10.0f, 500, 2), Deal(kOther, At(9, 32), 9.0f, 100, 3),
                                                        Deal(kStock, At(9, 33), 10.1f, 700, 3)});
    Feed(Packet(PK_DEALS, 3, page));
    EXPECT_EQ(m_painter.m_stockData.GetDealData().GetSize(), 2);
    EXPECT_TRUE(Repainted());
    Feed(Packet(PK_DEALS, 3, page)); // a page received twice adds nothing
    EXPECT_EQ(m_painter.m_stockData.GetDealData().GetSize(), 2);
    EXPECT_FALSE(Repainted());
    // A count beyond the bytes reads only the whole records present.
    Feed(Packet(PK_DEALS, 1000, page.data(), page.size() - 1));
    EXPECT_EQ(m_painter.m_stockData.GetDealData().GetSize(), 2);

    // The two bars differ only in their key, so the stock check alone decides which one is kept.
    const std::vector<kdata_t> bars{DayBar(kStock, 20240109, At(15, 0) - 86400, 10, 11, 9, 10, 1e6),
                                    DayBar(kOther, 20240109, At(15, 0) - 86400, 10, 11, 9, 10, 1e6)};
    Feed(Packet(PK_KDATA_DAY, bars));
    EXPECT_EQ(m_painter.m_stockData.GetKData(5).GetSize(), 1);
    Feed(Packet(PK_MINUTE, bars)); // a kind the painter does not take
    m_painter.OnData(nullptr);
    EXPECT_EQ(m_painter.m_stockData.GetKData(5).GetSize(), 1);
}

// m_cursorBar is the painter's own object, but its pKData points to the caller's bars, which must
// live as long as the cursor is set. A change of stock clears the pointer and nHover; a refused
// empty code or the same stock again touches neither.
TEST_F(PainterTest, AnotherStockDropsTheKLineCursor)
{
    CKData bars;
    kline_cursor_t cursor;
    cursor.pKData = &bars;
    cursor.nHover = 3;
    m_painter.SetCursorBar(&cursor);
    EXPECT_FALSE(m_painter.SetStock(MakeStockKey(MARKET_SHSE, "")));
    EXPECT_EQ(m_painter.m_cursorBar.pKData, &bars);
    EXPECT_TRUE(m_painter.SetStock(kStock)); // the same stock keeps it
    EXPECT_EQ(m_painter.m_cursorBar.pKData, &bars);
    EXPECT_TRUE(m_painter.SetStock(kOther));
    EXPECT_EQ(m_painter.m_cursorBar.pKData, nullptr);
    EXPECT_EQ(m_painter.m_cursorBar.nHover, -1);
    m_painter.SetCursorBar(&cursor);
    m_painter.SetCursorBar(nullptr);
    EXPECT_EQ(m_painter.m_cursorBar.pKData, nullptr);
}

// Full-page lists ---------------------------------------------------------------------------

class FullPageTest : public PainterTest {
protected:
    void SetUp() override
    {
        PainterTest::SetUp();
        // 220 pixels fit one column and (208 - 48) / 16 = 10 rows, so a page holds ten ticks.
        Resize(220, 208); // one column of ten rows
        m_painter.m_nPage = DETAIL_PAGE_NONE;
    }
    // The ticks lie one minute apart and differ in volume, so none is taken for a repeat of
    // another. Their list index equals i until older ticks arrive.
    void AddTicks(int n)
    {
        std::vector<deal_data_t> deals;
        for (int i = 0; i < n; ++i)
            deals.push_back(Deal(kStock, At(9, 30) + 60 * i, 10.0f, 100.0f * (i + 1), 2));
        const std::vector<BYTE> bytes = DealsBytes(1, 1, deals);
        Feed(Packet(PK_DEALS, n, bytes));
    }
    // What the view does on a page key, then the painter's move.
    void Key(BOOL bUp)
    {
        // The direction and the anchor are set before the move. PageUp and PageDown change the top
        // at once, so it can be checked without a Draw in between.
        m_painter.m_bPageUp = bUp;
        m_painter.UpdatePageAnchor();
        if (bUp)
            m_painter.PageUp();
        else
            m_painter.PageDown();
    }
};

// With 25 ticks Draw sets the top to the last whole page, 20. Paging up gives 10 and paging down
// 20 again; one more page down would be 30, past the end, so the top stays.
TEST_F(FullPageTest, TickPagesMoveByWholePagesFromTheAnchor)
{
    m_painter.m_nDisplayMode = DETAIL_MODE_TICKS;
    AddTicks(25);
    Draw();
    ASSERT_EQ(m_painter.PageSize(), 10);
    EXPECT_EQ(m_painter.m_nDealTop, 20);
    Key(TRUE);
    EXPECT_EQ(m_painter.m_nDealTop, 10);
    Key(FALSE);
    EXPECT_EQ(m_painter.m_nDealTop, 20);
    Key(FALSE);
    EXPECT_EQ(m_painter.m_nDealTop, 20);

    // Older ticks arriving in front keep the page on the anchor's tick.
    Key(TRUE);
    ASSERT_EQ(m_painter.m_nDealTop, 10);
    const std::vector<BYTE> older = DealsBytes(2, 2, {Deal(kStock, At(9, 25), 9.9f, 100, 3), Deal(kStock, At(9, 26), 9.9f, 100, 3)});
    Feed(Packet(PK_DEALS, 2, older));
    Draw();
    // Two ticks inserted in front raise each index by two, so the tick that headed the page at 10
    // is now at 12. A top left at 10 would show other ticks than before.
    EXPECT_EQ(m_painter.m_nDealTop, 12);
    // The heading and the first row of the page.
    EXPECT_TRUE(Text(L"分时成交明细  PageUp:上翻 PageDown:下翻"));
    EXPECT_TRUE(Text(L"浦发银行"));
}

// Seven prices fit on one page of ten, so the last page is also the first, and neither key may
// move the top away from row 0.
TEST_F(FullPageTest, APriceTableOfOnePageStaysOnIt)
{
    m_painter.m_nDisplayMode = DETAIL_MODE_PRICES;
    std::vector<price_pair_t> pairs;
    for (int i = 0; i < 7; ++i)
        pairs.push_back({10.0f + 0.01f * i, 100});
    const std::vector<BYTE> bytes = PriceTableBytes(kStock, pairs);
    Feed(Packet(PK_PRICE_TABLE, 1, bytes));
    Draw();
    EXPECT_EQ(m_painter.m_nPriceTop, 0);
    m_painter.PageUp();
    EXPECT_EQ(m_painter.m_nPriceTop, 0);
    m_painter.PageDown();
    EXPECT_EQ(m_painter.m_nPriceTop, 0);
    EXPECT_TRUE(Text(L"分价表  PageUp:上翻 PageDown:下翻"));
}

// 150 / 220 gives no column by plain division, so the count is held at one. The column headings
// stand 5 pixels below the 24-pixel strip at the top.
TEST_F(FullPageTest, ANarrowWindowStillShowsOneColumn)
{
    Resize(150, 208);
    m_painter.m_nDisplayMode = DETAIL_MODE_TICKS;
    AddTicks(3);
    Draw();
    const auto header = Text(L"时间");
    ASSERT_TRUE(header);
    EXPECT_EQ(header->points[0].x, 3);
    EXPECT_EQ(header->points[0].y, 24 + 5);
}

// The tick list ----------------------------------------------------------------------------

TEST_F(PainterTest, TickRowsShowTimePriceLotsAndSide)
{
    m_painter.m_lastReport = Quote(kStock, At(10, 0), 10.0f, 10.0f);
    CDealData deals;
    const struct {
        float fPrice, fVolume;
        int nSide;
        const wchar_t *szLots, *szSide;
        int nPriceRole, nSideRole;
    } rows[] = {
        {10.1f, 123456, 2, L"1235", L" B", CColorFont::clrRise, CColorFont::clrRise},
        {9.9f, 2000000, 3, L"2.00万", L" S", CColorFont::clrFall, CColorFont::clrFall},
        {10.0f, 1000000, 0, L"10000", L" -", CColorFont::clrPlane, CColorFont::clrPlane},
        {10.0f, 500, 6, L"5", L" B", CColorFont::clrPlane, CColorFont::clrRise}, // side & 3
    };
    int i = 0;
    for (const auto& r : rows)
        deals.InsertDealDataSort(Deal(kStock, At(10, 1 + i++), r.fPrice, r.fVolume, r.nSide));
    deals.InsertDealDataSort(Deal(kStock, At(10, 30), 10.0f, -100, 2)); // not shown
    // DrawTickList is called directly, without the fixture's Draw, so the record is cleared by
    // hand.
    m_recorder.Clear();
    m_painter.DrawTickList(&m_dc, deals, m_painter.m_lastReport, 0, 10, RECT{0, 100, 200, 400});
    const int xp = 2 + static_cast<int>(0.55 * 200);
    i = 0;
    for (const auto& r : rows) {
        // Rows are 16 high and begin 24 below the rectangle's top: the first is at 124, the fourth
        // at 172. After i++ the counter is one ahead and serves as the last digit of the minute.
        const int y = 100 + 24 + 16 * i++;
        std::vector<plat::DrawRecord> onRow;
        for (const plat::DrawRecord& t : Texts())
            if (t.points[0].y == y)
                onRow.push_back(t);
        // The checks below index the texts in drawing order, time, price, lots and side, so a
        // wrong count has to end the test.
        ASSERT_EQ(onRow.size(), 4u) << "row " << i;
        EXPECT_EQ(onRow[0].text, std::wstring(L"10:0") + std::to_wstring(i)) << "row " << i;
        EXPECT_EQ(onRow[1].points[0].x, xp);
        EXPECT_EQ(onRow[1].textColor, Role(r.nPriceRole)) << "row " << i;
        EXPECT_EQ(onRow[2].text, r.szLots) << "row " << i;
        EXPECT_EQ(onRow[2].points[0].x, 200 - 16);
        EXPECT_EQ(onRow[3].text, r.szSide) << "row " << i;
        EXPECT_EQ(onRow[3].textColor, Role(r.nSideRole)) << "row " << i;
    }
    // The hidden tick uses up its row: nothing is written there.
    EXPECT_FALSE(Text(L"10:30"));
}

// Shanghai B shares are priced in steps of 0.001, which two decimals would hide. The list and the
// quote block must agree on the precision; the best ask here is 0.512 + 0.01 = 0.522.
TEST_F(PainterTest, AShanghaiBShareShowsThreeDecimals)
{
    const stockkey_t bShare = MakeStockKey(MARKET_SHSE, "900901");
    m_painter.SetStock(bShare);
    m_painter.m_lastReport = Quote(bShare, At(10, 0), 0.5f, 0.512f);
    CDealData deals;
    deals.InsertDealDataSort(Deal(bShare, At(10, 1), 0.512f, 100, 2));
    m_painter.DrawTickList(&m_dc, deals, m_painter.m_lastReport, 0, 1, RECT{0, 0, 200, 100});
    EXPECT_TRUE(Text(L"0.512"));
    Draw();
    EXPECT_EQ(ValueAt(L"现价", 99), L"0.512");
    EXPECT_EQ(ValueAt(L"卖①", 99), L"0.522");
}

// The stock's quote block ------------------------------------------------------------------

TEST_F(PainterTest, TheOrderBookIsColouredAgainstThePreviousClose)
{
    // Asks above the previous close, bids below it.
    report_t q = Quote(kStock, At(10, 0), 10.0f, 10.0f);
    m_painter.m_lastReport = q;
    Draw();
    struct Level {
        const wchar_t* szLabel;
        int nRole;
    };
    for (const Level& l : {Level{L"卖⑤", CColorFont::clrRise}, Level{L"卖①", CColorFont::clrRise},
                           Level{L"买①", CColorFont::clrFall}, Level{L"买⑤", CColorFont::clrFall}}) {
        const auto label = Text(l.szLabel);
        ASSERT_TRUE(label) << plat::WideToGbk(l.szLabel);
        // The price's pixels: the row's left half, right of the label.
        const RECT rcPrice{50, label->points[0].y, 100, label->points[0].y + 14};
        const COLORREF clrWanted = Role(l.nRole);
        const COLORREF clrOther = Role(l.nRole == CColorFont::clrRise ? CColorFont::clrFall : CColorFont::clrRise);
        EXPECT_GT(CountPixels(rcPrice, clrWanted), 10) << plat::WideToGbk(l.szLabel);
        EXPECT_EQ(CountPixels(rcPrice, clrOther), 0) << plat::WideToGbk(l.szLabel);
        // The volumes stand in their own colour in the right half.
        const RECT rcVolume{150, label->points[0].y, 200, label->points[0].y + 14};
        EXPECT_GT(CountPixels(rcVolume, Role(CColorFont::clrSomeValue)), 5) << plat::WideToGbk(l.szLabel);
    }
    EXPECT_EQ(ValueAt(L"卖⑤", 99), L"10.05");
    EXPECT_EQ(ValueAt(L"卖⑤", 199), L"100");
    EXPECT_EQ(ValueAt(L"买①", 99), L"9.99");
    EXPECT_EQ(ValueAt(L"买①", 199), L"10");
}

// Each case starts from a fresh quote, 10.5 against a previous close of 10.0, and an all-zero
// finance record, so no change leaks into the next case. The lambdas must stay without captures to
// convert to the function pointer in the table.
TEST_F(PainterTest, TheStockBlockShowsWhatTheQuoteAndTheRecordsHold)
{
    const struct {
        const char* szCase;
        void (*change)(report_t&, stockfinance_t&);
        const wchar_t* szLabel;
        int x;
        const wchar_t* szValue; // nullptr: no value drawn
    } cases[] = {
        {"the call auction shows volumes without prices", [](report_t& r, stockfinance_t&) { r.m_time = At(9, 20); },
         L"卖①", 99, nullptr},
        {"the call auction's volumes", [](report_t& r, stockfinance_t&) { r.m_time = At(9, 20); }, L"卖①", 199, L"20"},
        {"after the auction the prices return", [](report_t& r, stockfinance_t&) { r.m_time = At(9, 25); }, L"卖①", 99,
         L"10.51"},
        {"no open: no change", [](report_t& r, stockfinance_t&) { r.m_fOpen = 0; }, L"涨跌", 99, L"0.00"},
        {"the change", [](report_t&, stockfinance_t&) {}, L"涨跌", 99, L"0.50"},
        {"no previous close: no change percentage", [](report_t& r, stockfinance_t&) { r.m_fPrevClose = 0; }, L"涨幅", 99,
         L"-"},
        {"the change percentage", [](report_t&, stockfinance_t&) {}, L"涨幅", 99, L"5.00%"},
        {"no share capital", [](report_t&, stockfinance_t& f) { f.m_fTotalShares = 0; }, L"股本", 199, L"-"},
        {"share capital", [](report_t&, stockfinance_t& f) { f.m_fTotalShares = 2.9e10f; }, L"股本", 199, L"290.00亿"},
        {"the volume in lots", [](report_t&, stockfinance_t&) {}, L"总量", 99, L"1234.00"},
        {"the bid/ask ratio", [](report_t&, stockfinance_t&) {}, L"委比", 99, L"-33.33%"},
        {"the bid/ask difference", [](report_t&, stockfinance_t&) {}, L"委差", 199, L"-100"},
    };
    // The first case expects no price beside 卖①, and the second finds the volume on that same row,
    // so the label is there and only the price is left out. At 9:25 the prices are already back.
    // Large figures are scaled: 2.9e10 / 1e8 gives 290.00亿.
    for (const auto& c : cases) {
        report_t r = Quote(kStock, At(10, 0), 10.0f, 10.5f);
        stockfinance_t f{};
        c.change(r, f);
        m_painter.m_lastReport = r;
        m_painter.m_finance = f;
        Draw();
        const auto value = ValueAt(c.szLabel, c.x);
        if (c.szValue)
            EXPECT_EQ(value, std::wstring(c.szValue)) << c.szCase;
        else
            EXPECT_FALSE(value) << c.szCase;
    }
}

// The height of the block fixes where the ticks begin, so an added row or separator changes these
// numbers. The list ends 19 pixels above the bottom, at 581, and 24 pixels at its top hold no
// ticks: (581 - 346 - 24) / 16 = 13 whole rows.
TEST_F(PainterTest, TheTicksStartBelowTheBlocksLastSeparator)
{
    m_painter.m_lastReport = Quote(kStock, At(10, 0), 10.0f, 10.5f);
    Draw();
    // Five groups of 1, 5, 5, 5 and 3 rows from the content top (26): the last separator lies
    // at 345 and the tick list starts one pixel below it.
    EXPECT_EQ(m_painter.m_rcTicks.top, 346);
    EXPECT_EQ(m_painter.m_rcTicks.bottom, 600 - 19);
    EXPECT_EQ(m_painter.m_nTickRows, (581 - 346 - 24) / 16);
    const auto lines = m_recorder.OfKind(plat::DrawKind::Line);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const plat::DrawRecord& l) { return l.points[0].y == 345; }));
}

// The index and sector block ---------------------------------------------------------------

TEST_F(PainterTest, AnIndexWithoutAQuoteDrawsNoBars)
{
    const stockkey_t index = MakeStockKey(MARKET_SHSE, "000001");
    m_painter.SetStock(index);
    Draw(); // the snapshot is all zero before the first quote
    for (const plat::DrawRecord& r : m_recorder.OfKind(plat::DrawKind::FillSolidRect))
        EXPECT_NE(r.color, Role(CColorFont::clrFall)) << "a bar of " << r.rect.right - r.rect.left;
    EXPECT_TRUE(Text(L"上证换手"));
    EXPECT_EQ(ValueAt(L"指数涨幅", 199), L"-");
    EXPECT_EQ(ValueAt(L"指数振幅", 199), L"-");
}

// Slot 1 is a side's total and slot 2 the part of it at level 3; the other bar shows the
// difference. For sells that is 4e9 - 1e9 = 3e9, for buys 1e9 - 2e9, which is held at 0. The
// largest part, 3e9, takes the full 76 pixels and scales the others.
TEST_F(PainterTest, TheIndexBarsSplitEachSideWithoutNegativeWidths)
{
    const stockkey_t index = MakeStockKey(MARKET_SZSE, "399001");
    m_painter.SetStock(index);
    report_t r = Quote(index, At(10, 0), 3000.0f, 3010.0f);
    r.m_fSellVolume[1] = 4e9f; // the sell side's amount, of which 1e9 at level 3
    r.m_fSellVolume[2] = 1e9f;
    r.m_fBuyVolume[1] = 1e9f;  // level 3 beyond level 2: the rest counts as 0
    r.m_fBuyVolume[2] = 2e9f;
    m_painter.m_lastReport = r;
    Draw();
    std::vector<plat::DrawRecord> bars;
    for (const plat::DrawRecord& f : m_recorder.OfKind(plat::DrawKind::FillSolidRect))
        if (f.color == Role(CColorFont::clrFall) || f.color == Role(CColorFont::clrRise))
            bars.push_back(f);
    // R = (200 - 48) / 2 = 76; m = 3e9: sell 76 * 1 / 3 = 25 then 76 * 3 / 3 = 76 beyond it.
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_EQ(bars[0].rect.left, 2);
    EXPECT_EQ(bars[0].rect.right, 25);
    EXPECT_EQ(bars[1].rect.left, 2 + 25 + 1);
    EXPECT_EQ(bars[1].rect.right, 76 + 25 + 1);
    EXPECT_EQ(bars[2].rect.right, 50); // buy: 76 * 2 / 3, and nothing for the rest
    for (const plat::DrawRecord& b : bars)
        EXPECT_GE(b.rect.right - b.rect.left, 0);
    EXPECT_TRUE(Text(L"深证换手"));
    EXPECT_TRUE(Text(L"40.0亿"));
}

// Without the bars of an index the first row moves up to 2 pixels below the content top at 26. The
// change is (1010 - 1000) / 1000 = 1.00%.
TEST_F(PainterTest, ASectorHasNoBarsAndNoSubMarkets)
{
    const stockkey_t sector = MakeStockKey(MARKET_CNBI, "500475");
    m_painter.SetStock(sector);
    m_painter.m_lastReport = Quote(sector, At(10, 0), 1000.0f, 1010.0f);
    Draw();
    EXPECT_TRUE(Text(L"板块换手"));
    EXPECT_FALSE(Text(L"A股成交"));
    const auto first = Text(L"最新指数");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->points[0].y, 26 + 2);
    EXPECT_EQ(ValueAt(L"指数涨幅", 199), L"1.00%");
}

// The other pages --------------------------------------------------------------------------

TEST_F(PainterTest, TheValuesPageShowsLimitsAndPivotsOfTheLastDayBar)
{
    m_painter.m_nPage = DETAIL_PAGE_VALUES;
    m_painter.m_lastReport = Quote(kStock, At(10, 0), 10.0f, 10.5f);
    const int xv = 2 + static_cast<int>(0.9 * 200);
    Draw();
    EXPECT_EQ(ValueAt(L"涨停价", xv), L"11.00");
    EXPECT_EQ(ValueAt(L"跌停价", xv), L"9.00");
    for (const wchar_t* szPivot : {L"AH", L"NH", L"CDP", L"NL", L"AL"})
        EXPECT_EQ(ValueAt(szPivot, xv), L"-") << plat::WideToGbk(szPivot);

    // High 11, low 9 and close 10 give CDP = (11 + 9 + 2 * 10) / 4 = 10. With the day's range of
    // 2, AH = 10 + 2 = 12 and AL = 10 - 2 = 8; NH = 2 * 10 - 9 = 11 and NL = 2 * 10 - 11 = 9.
    const std::vector<kdata_t> bars{DayBar(kStock, 20240109, At(15, 0) - 86400, 10, 11, 9, 10, 1e6)};
    Feed(Packet(PK_KDATA_DAY, bars));
    Draw();
    const struct {
        const wchar_t* szPivot;
        const wchar_t* szValue;
        int nRole;
    } pivots[] = {{L"AH", L"12.00", CColorFont::clrRise},
                  {L"NH", L"11.00", CColorFont::clrRise},
                  {L"CDP", L"10.00", CColorFont::clrPlane},
                  {L"NL", L"9.00", CColorFont::clrFall},
                  {L"AL", L"8.00", CColorFont::clrFall}};
    for (const auto& p : pivots) {
        EXPECT_EQ(ValueAt(p.szPivot, xv), p.szValue) << plat::WideToGbk(p.szPivot);
        EXPECT_EQ(ColorAt(p.szPivot, xv), Role(p.nRole)) << plat::WideToGbk(p.szPivot);
    }
}

TEST_F(PainterTest, ThePricesPageListsTheHighestPricesAscending)
{
    m_painter.m_nPage = DETAIL_PAGE_PRICES;
    m_painter.m_lastReport = Quote(kStock, At(10, 0), 10.0f, 10.5f);
    const std::vector<BYTE> few = PriceTableBytes(kStock, {{10.23f, 300}, {10.21f, 100}, {10.22f, 200}});
    Feed(Packet(PK_PRICE_TABLE, 1, few));
    Draw();
    const int y0 = m_painter.m_rcPrices.top + 1;
    const auto lowest = Text(L"10.21"), highest = Text(L"10.23");
    ASSERT_TRUE(lowest && highest);
    EXPECT_EQ(lowest->points[0].y, y0);
    EXPECT_EQ(highest->points[0].y, y0 + 32);

    // Price packets merge into the table held, so the three earlier prices are cleared to leave
    // exactly the 40 new ones, 9.00 to 10.95.
    m_painter.m_prices.clear();
    std::vector<price_pair_t> many;
    for (int i = 0; i < 40; ++i)
        many.push_back({9.0f + 0.05f * static_cast<float>(i), 100.0f + static_cast<float>(i)});
    const std::vector<BYTE> bytes = PriceTableBytes(kStock, many);
    Feed(Packet(PK_PRICE_TABLE, 1, bytes));
    Draw();
    // Whole rows between y0 and the content bottom at 581. The prices shown are then those at
    // indexes 40 - nRows to 39.
    const int nRows = (581 - y0 - 1) / 16;
    // Keeps the index 39 - nRows used below from going negative and makes sure that some prices
    // really are cut off.
    ASSERT_LT(nRows, 40);
    const auto first = Text(m_painter.PriceText(many[static_cast<std::size_t>(40 - nRows)].m_fPrice).GetString());
    const auto last = Text(L"10.95");
    ASSERT_TRUE(first && last);
    EXPECT_EQ(first->points[0].y, y0);
    EXPECT_EQ(last->points[0].y, y0 + 16 * (nRows - 1));
    EXPECT_FALSE(Text(m_painter.PriceText(many[static_cast<std::size_t>(39 - nRows)].m_fPrice).GetString()));
}

// The page is tried without bars, with bars on a scale of no height, and with a usable scale. Only
// the last can turn a price into a height, so only then are chip lines and figures expected.
TEST_F(PainterTest, TheChipsPageNeedsBarsAndAPriceScale)
{
    m_painter.m_nPage = DETAIL_PAGE_CHIPS;
    Draw();
    EXPECT_TRUE(Texts().empty()) << "no bars: only the background and the frame";

    CKData bars;
    // Closes cycle from 10.0 to 10.6 with 0.3 on either side, so the bars stay within 9.7 to 10.9,
    // inside the later scale of 9 to 11.
    for (int i = 0; i < 60; ++i) {
        const float c = 10.0f + static_cast<float>(i % 7) * 0.1f;
        const time_t t = At(15, 0) - 86400 * (60 - i);
        bars.Add(DayBar(kStock, static_cast<DWORD>(ToStockTimeDay(&t)), static_cast<std::int32_t>(t), c, c + 0.3f,
                        c - 0.3f, c, 1e6f));
    }
    ASSERT_EQ(bars.GetSize(), 60);
    kline_cursor_t cursor;
    cursor.pKData = &bars;
    cursor.dMax = 11.0;
    cursor.dMin = 11.0; // a flat scale
    cursor.rcBars = RECT{0, 40, 600, 540};
    m_painter.SetCursorBar(&cursor);
    Draw();
    EXPECT_TRUE(Text(L"600000"));
    EXPECT_FALSE(Text(L"获利比例："));
    EXPECT_TRUE(m_recorder.OfKind(plat::DrawKind::Line).empty());

    cursor.dMin = 9.0;
    // The painter holds its own copy of the cursor, so the changed dMin counts only after this
    // second call.
    m_painter.SetCursorBar(&cursor);
    Draw();
    EXPECT_TRUE(Text(L"获利比例："));
    const auto lines = m_recorder.OfKind(plat::DrawKind::Line);
    ASSERT_FALSE(lines.empty());
    for (const plat::DrawRecord& l : lines) {
        EXPECT_EQ(l.points[0].x, 1);
        EXPECT_GT(l.points[0].y, 26 + 1);
        EXPECT_LT(l.points[0].y, 581 - 2);
    }
    // With no cursor bar the last bar is meant: its date heads the figures.
    EXPECT_TRUE(Text(FormatDateWeek(bars[59].m_time).GetString()));
}

} // namespace

// The chips of a bar are those of the bar and of the 100 bars before it: a stock that traded
// near 10 for 200 days and near 20 since has its chips near 20 at the last bar, half and half
// 50 days after the move, and with fewer than 100 earlier bars all of them count.
TEST_F(PainterTest, TheChipsAreThoseOfTheBarsUpToTheCursorBar)
{
    m_painter.m_nPage = DETAIL_PAGE_CHIPS;
    // Draws the page for one series and reads two figures back from the drawn texts. An output
    // stays at -1 when its text is not found, which then fails the lower bound of each case.
    const auto Figures = [&](int nBars, int nMoveAt, int nHover, double* pAverage, double* pProfit) {
        CKData bars;
        for (int i = 0; i < nBars; ++i) {
            const float c = (i < nMoveAt ? 10.0f : 20.0f) + static_cast<float>(i % 3) * 0.05f;
            const time_t t = At(15, 0) - 86400 * (nBars - i);
            bars.Add(DayBar(kStock, static_cast<DWORD>(ToStockTimeDay(&t)), static_cast<std::int32_t>(t), c, c + 0.3f,
                            c - 0.3f, c, 1e6f));
        }
        kline_cursor_t cursor;
        cursor.pKData = &bars;
        cursor.dMax = 25.0;
        cursor.dMin = 5.0;
        cursor.rcBars = RECT{0, 40, 600, 540};
        cursor.nHover = nHover;
        m_painter.SetCursorBar(&cursor);
        Draw();
        // bars is local to this lambda while the painter holds a pointer to it, so the cursor is
        // cleared before returning. The recorded texts stay readable.
        m_painter.SetCursorBar(nullptr);
        *pAverage = *pProfit = -1;
        // The profit share is the first text that begins with a number and ends in a percent sign.
        // Once it is set, *pProfit is no longer negative and later percentages are passed over.
        for (const plat::DrawRecord& r : Texts()) {
            double d = 0;
            if (std::swscanf(r.text.c_str(), L"平均成本： %lf", &d) == 1)
                *pAverage = d;
            else if (*pProfit < 0 && r.text.size() > 1 && r.text.back() == L'%' &&
                     std::swscanf(r.text.c_str(), L"%lf%%", &d) == 1)
                *pProfit = d;
        }
    };
    // With the cursor at 250 the window is bars 150 to 250: 50 near 10 and 51 near 20, so the
    // average lies near 15. With the cursor at 60 only bars 0 to 60 exist, 30 near 10 and 31 near
    // 20, with the same result. At 150 no bar near 20 may count.
    const struct {
        int nBars, nMoveAt, nHover;
        double dAverageLow, dAverageHigh, dProfitAtLeast;
        const char* szWhat;
    } cases[] = {
        {300, 200, -1, 19.5, 20.5, 10.0, "the last bar: the 100 bars since the move"},
        {300, 200, 299, 19.5, 20.5, 10.0, "the last bar under the cursor"},
        {300, 200, 250, 14.0, 16.0, 50.0, "50 bars after the move: half and half"},
        {300, 200, 150, 9.5, 10.5, 0.0, "before the move: nothing of the later bars"},
        {80, 30, 60, 14.0, 16.0, 50.0, "fewer than 100 earlier bars: all of them"},
    };
    for (const auto& c : cases) {
        double dAverage = 0, dProfit = 0;
        Figures(c.nBars, c.nMoveAt, c.nHover, &dAverage, &dProfit);
        EXPECT_GE(dAverage, c.dAverageLow) << c.szWhat;
        EXPECT_LE(dAverage, c.dAverageHigh) << c.szWhat;
        EXPECT_GE(dProfit, c.dProfitAtLeast) << c.szWhat;
    }
}

// Each board's band: the STAR board's and, since its reform, ChiNext's 20 %, special treatment's
// 5 %, 10 % for the rest, rounded to the tick; an index has none.
TEST_F(PainterTest, TheValuesPageShowsTheLimitsOfTheStocksBoard)
{
    m_painter.m_nPage = DETAIL_PAGE_VALUES;
    const int xv = 2 + static_cast<int>(0.9 * 200);
    const struct {
        DWORD dwMarket;
        const char* szCode;
        const wchar_t* szName;
        // The band depends on the date of the quote: 300750 appears twice, with 20% in 2024 and
        // 10% in 2019.
        int nYear;
        float fPrevClose;
        const wchar_t *szUp, *szDown;
    } cases[] = {
        {MARKET_SHSE, "688349", L"三一重能", 2024, 8.37f, L"10.04", L"6.70"},
        {MARKET_SZSE, "300750", L"宁德时代", 2024, 180.00f, L"216.00", L"144.00"},
        {MARKET_SZSE, "300750", L"宁德时代", 2019, 80.01f, L"88.01", L"72.01"},
        {MARKET_SZSE, "000001", L"平安银行", 2024, 10.05f, L"11.06", L"9.05"},
        {MARKET_SHSE, "600401", L"*ST海润", 2024, 1.99f, L"2.09", L"1.89"},
        {MARKET_SZSE, "000040", L"ST东旭", 2024, 3.10f, L"3.26", L"2.95"},
        {MARKET_SHSE, "900901", L"云赛B股", 2024, 0.310f, L"0.341", L"0.279"},
        {MARKET_SHSE, "000001", L"上证指数", 2024, 3000.0f, L"--", L"--"},
        {MARKET_SZSE, "399001", L"深证成指", 2024, 9000.0f, L"--", L"--"},
    };
    for (const auto& c : cases) {
        const stockkey_t key = MakeStockKey(c.dwMarket, c.szCode);
        stkcode_t code;
        code.m_strCode = c.szCode;
        code.m_strName = plat::WideToGbk(c.szName);
        // The table is keyed by code without the market, so Shanghai's 000001 replaces the
        // Shenzhen entry made earlier. The name counts too, since nothing else in these cases
        // marks a stock as ST.
        m_tables.m_codes[c.szCode] = code;
        m_painter.SetStock(key);
        // Setting 300750 again is no change of stock, so without the Reset its 2019 quote would be
        // older than the 2024 one still held and be refused.
        m_painter.Reset();
        const time_t t = *plat::MakeLocalTimeStrict(c.nYear, 6, 3, 10, 0);
        Feed(Quote(key, static_cast<std::int32_t>(t), c.fPrevClose, c.fPrevClose));
        Draw();
        EXPECT_EQ(ValueAt(L"涨停价", xv), c.szUp) << c.szCode << " " << c.nYear;
        EXPECT_EQ(ValueAt(L"跌停价", xv), c.szDown) << c.szCode << " " << c.nYear;
    }
}

// A detail left open overnight: the first quote of the next trading day starts its ticks and
// its volumes at each price again; a late tick or quote of the day before changes nothing.
TEST_F(PainterTest, ANewTradingDayStartsTheTicksAndThePriceTableEmpty)
{
    const DWORD kBuy = REPORT_FLAG_NEW_DEAL | REPORT_FLAG_BUY;
    const std::int32_t tDay = 86400;
    // Five deals at 10.50 to 10.54 on the day before; with the tick from the page below that makes
    // six.
    for (int i = 0; i < 5; ++i)
        Feed(Quote(kStock, At(14, 50 + i) - tDay, 10.0f, 10.5f + 0.01f * static_cast<float>(i), kBuy, 700));
    const std::vector<deal_data_t> yesterday{Deal(kStock, At(14, 56) - tDay, 10.6f, 900, 2)};
    Feed(Packet(PK_DEALS, 1, DealsBytes(1, 1, yesterday)));
    ASSERT_EQ(m_painter.m_stockData.GetDealData().GetSize(), 6);
    ASSERT_FALSE(m_painter.m_prices.empty());

    // The next morning's first quote comes before the open, without a deal.
    Feed(Quote(kStock, At(9, 15), 10.54f, 0.0f));
    EXPECT_EQ(m_painter.m_stockData.GetDealData().GetSize(), 0);
    EXPECT_TRUE(m_painter.m_prices.empty());
    EXPECT_EQ(m_painter.m_stockData.GetReport().GetSize(), 1);
    Feed(Quote(kStock, At(9, 30, 3), 10.54f, 10.60f, kBuy, 200));
    // Late data arrives both as a tick page and as a quote. If either were taken, the tick count
    // would rise above one; the quote would also add the price 10.50 and set m_lastReport back to
    // the day before.
    Feed(Packet(PK_DEALS, 1, DealsBytes(1, 1, yesterday)));
    Feed(Quote(kStock, At(14, 59) - tDay, 10.0f, 10.5f, kBuy, 700));
    EXPECT_EQ(m_painter.m_stockData.GetDealData().GetSize(), 1);
    ASSERT_EQ(m_painter.m_prices.size(), 1u);
    EXPECT_EQ(m_painter.m_prices.begin()->second, 200.0f);
    EXPECT_EQ(m_painter.m_lastReport.m_time, At(9, 30, 3));

    m_painter.m_nPage = DETAIL_PAGE_TICKS;
    Draw();
    EXPECT_TRUE(Text(L"09:30"));
    EXPECT_FALSE(Text(L"14:56")) << "no tick of the day before";
}
