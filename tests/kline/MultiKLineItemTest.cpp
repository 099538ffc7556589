// The nine-chart K-line views: the multi-stock view fills, requests, pages and swaps its cells
// along the browse list; the period view requests nine periods of one stock and routes each
// packet to its cell.
#include "core/StockProfile.h"
#include "kline/MultiKLineItem.h"
#include "platform/wnd/Input.h"
#include "platform/gdi/DrawRecorder.h"
#include "platform/wnd/MessageLoop.h"
#include "tests/kline/KLineFixture.h"
#include "tests/kline/KLineRequestLog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace klinetest;
using Calls = std::vector<std::string>;

constexpr int kSize = 600;

// Stock i of the browse list: SHSE 600000 + i.
stockkey_t Stock(int i)
{
    // Six digits fill the code: i = 4 gives "600004". The tests turn codes back into list
    // positions by taking 600000 off again.
    char sz[16];
    std::snprintf(sz, sizeof sz, "%06d", 600000 + i);
    return Key(MARKET_SHSE, sz);
}

// Shared by the two nine-chart views: a square window, a browse list of 30 stocks and a log in
// place of the market. Nothing answers a request by itself, so a test delivers the packets it
// wants the view to have.
template <class TView>
class NineKLineTest : public KLineTest {
protected:
    void SetUp() override
    {
        KLineTest::SetUp();
        // The list is in place before the view exists, so paging and filling find it from the
        // start.
        UseList(30);
        ASSERT_TRUE(m_top.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, kSize, kSize, nullptr, nullptr));
        m_pView = new TView; // deletes itself with its window
        // Given before Create, so that a request made during creation is logged as well.
        m_pView->m_pDataRequest = &m_log;
        ASSERT_TRUE(m_pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, kSize, kSize), &m_top, 100));
    }
    void TearDown() override
    {
        // Destroying the parent destroys the child view, which then deletes itself, so m_pView
        // must not be used after this. The log is a member and outlives the view.
        m_top.DestroyWindow();
        CStockProfile* p = GetStockProfile();
        // The profile is shared between tests; a ranking list left open would become the browse
        // list of the next one.
        p->m_bRankingsOpen = 0;
        p->m_vecRankingKeys.clear();
        KLineTest::TearDown();
    }
    // The browse list: the rankings board's stocks s0 .. s(n-1).
    void UseList(int n)
    {
        CStockProfile* p = GetStockProfile();
        p->m_bRankingsOpen = 1;
        p->m_vecRankingKeys.clear();
        for (int i = 0; i < n; ++i)
            p->m_vecRankingKeys.push_back(Stock(i));
    }
    // The cells as list positions ("s4").
    std::vector<std::string> Cells() const
    {
        std::vector<std::string> out;
        // A cell without a stock reads "-", so a half-filled view cannot be mistaken for one
        // showing s0.
        for (const CStockGraph& g : m_pView->m_graphs)
            out.push_back(g.m_stock.m_szCode[0] ? "s" + std::to_string(std::atoi(g.m_stock.m_szCode) - 600000) : "-");
        return out;
    }
    static std::vector<std::string> Run(int nFirst, int nCount = 9, int nList = 30)
    {
        std::vector<std::string> out;
        // The positions expected in nCount cells from nFirst on, wrapped round the list. Adding
        // nList before the modulo admits starts down to -nList: Run(-9) begins at (-9 + 30) % 30 =
        // 21 and ends at 29.
        for (int i = 0; i < nCount; ++i)
            out.push_back("s" + std::to_string((nFirst + i + nList) % nList));
        return out;
    }
    // The stocks of the calls as list positions.
    static std::vector<std::string> Subscribed(const Calls& calls)
    {
        std::vector<std::string> out;
        // Takes the six digits after "SHSE", so "Subscribe SHSE600007 2" becomes "s7". Each text
        // must hold a Shanghai key, and only its first key is read.
        for (const std::string& s : calls)
            out.push_back("s" + std::to_string(std::atoi(s.substr(s.find("SHSE") + 4, 6).c_str()) - 600000));
        return out;
    }
    void Page(UINT nKey)
    {
        // The key goes in at the top window and reaches the view through the focus. The clock is
        // then moved on and the queue emptied, so a check after Page sees the cells and calls as
        // they stand once the view has settled.
        m_pView->SetFocus();
        plat::SendKeyInput(m_top.m_hWnd, nKey, true);
        plat::SendKeyInput(m_top.m_hWnd, nKey, false);
        plat::StepClock(150);
        plat::PumpUntilIdle();
    }
    void Open(const stockkey_t& key)
    {
        // SetStock names the stock and Reload fills the cells and makes the requests; tests that
        // look only at later calls clear the log after this.
        m_pView->SetStock(key, 0);
        m_pView->Reload();
    }

    CKLineRequestLog m_log;
    CWnd m_top;
    TView* m_pView = nullptr;
};

using MultiKLineItemTest = NineKLineTest<CMultiKLineItem>;
using PeriodKLineItemTest = NineKLineTest<CPreiodKLineItem>;

// A view with its paints counted.
template <class TView>
class CCountingView : public TView {
public:
    // Public so that a test can set it back to 0 once the paints it does not care about are done.
    int m_nPaints = 0;
    void OnDraw(CDC* pDC) override
    {
        ++m_nPaints;
        TView::OnDraw(pDC);
    }
};

// A quote of a stock, as the market pushes it.
report_t Quote(const stockkey_t& key, double dPrice)
{
    report_t q{};
    q.m_dwMarket = key.m_dwMarket;
    // Copies the six code characters only; the remaining bytes are zero from the initialisation of
    // q.
    std::memcpy(q.m_szCode, key.m_szCode, 6);
    q.m_time = static_cast<std::int32_t>(plat::Now());
    q.m_fPrevClose = 10.0f;
    q.m_fOpen = 10.1f;
    // High and low are widened to take in both the open of 10.1 and the price, so the quote stays
    // consistent: 10.4 gives 10.4 and 10.1, while 9.9 would give 10.1 and 9.9.
    q.m_fHigh = static_cast<float>(std::max(dPrice, 10.1));
    q.m_fLow = static_cast<float>(std::min(dPrice, 10.1));
    q.m_fPrice = static_cast<float>(dPrice);
    q.m_fVolume = 120000;
    q.m_fAmount = static_cast<float>(120000 * dPrice);
    return q;
}

// Measures what one quote costs in painting. The base depends on the template parameter, so its
// members are reached through this->.
template <class TView>
class QuoteRepaintTest : public NineKLineTest<CCountingView<TView>> {
protected:
    // The view shown with day bars in every cell, then one quote packet: the cells it filled.
    std::vector<int> CellsRepaintedByAQuoteOf(const stockkey_t& key)
    {
        auto* pView = this->m_pView;
        for (int i = 0; i < 9; ++i) {
            // Built from the stock of the cell itself: in the multi-stock view each packet is for
            // another stock, in the period view all nine are for the same one.
            packet_t p = Packet(PK_KDATA_DAY, WalkBars(pView->m_graphs[static_cast<std::size_t>(i)].m_stock, 20231002, 100));
            this->m_log.Deliver(&p);
        }
        // The paints owed to the day bars are forced and finished here, before the counter is
        // reset; otherwise they would be counted with the quote's.
        pView->Invalidate();
        plat::PumpUntilIdle();
        pView->m_nPaints = 0;
        plat::DrawRecorder recorder;
        {
            // The recording covers just the delivery and the paint it causes, and ends with this
            // block.
            plat::ScopedDrawRecording recording(recorder);
            packet_t p = Packet(PK_REPORT, std::vector<report_t>{Quote(key, 10.4)});
            this->m_log.Deliver(&p);
            plat::PumpUntilIdle();
        }
        EXPECT_EQ(pView->m_nPaints, 1) << "one paint for one packet";
        // Each cell drawn starts with its background.
        std::vector<int> cells;
        // A fill counts only if it matches a cell's rectangle exactly and has the background
        // colour. The result follows the order of drawing, and a cell drawn twice is listed twice,
        // so comparing it with the expected list also catches repeated drawing.
        for (const plat::DrawRecord& r : recorder.OfKind(plat::DrawKind::FillSolidRect))
            for (int i = 0; i < 9; ++i)
                if (EqualRect(&r.rect, &pView->m_rcCells[static_cast<std::size_t>(i)]) && r.color == kBk)
                    cells.push_back(i);
        return cells;
    }
};
using MultiKLineQuoteTest = QuoteRepaintTest<CMultiKLineItem>;
using PeriodKLineQuoteTest = QuoteRepaintTest<CPreiodKLineItem>;

TEST_F(MultiKLineItemTest, ReloadFillsTheColumnsFromTheBrowseListAndAsksEachCellForItsPeriod)
{
    Open(Stock(3));
    EXPECT_EQ(Cells(), Run(3));
    const Calls calls = m_log.Calls();
    // Three calls for each of the nine cells: a subscription in mode 1, the bars, a subscription
    // in mode 4. The first cell's three are spelled out below.
    ASSERT_EQ(calls.size(), 27u);
    EXPECT_EQ((Calls{calls[0], calls[1], calls[2]}),
              (Calls{"Subscribe SHSE600003 1", "RequestKDataDay SHSE600003 20240315 -100 0", "Subscribe SHSE600003 4"}));

    // Each cell asks for its own period's bars.
    const struct {
        int nPeriod;
        std::string strRequest;
    } cases[] = {
        {KTYPE_WEEK, "RequestKDataWeek SHSE600003 20240315 -100 0"},
        {KTYPE_MONTH, "RequestKDataMonth SHSE600003 20240315 -100 0"},
        {KTYPE_YEAR, "RequestKDataYear SHSE600003 20240315 0 0"},
        {KTYPE_MIN15, "RequestKData15Min SHSE600003 20240315 -180 0"},
    };
    // The bar request is at index 1, between the two subscriptions of the first cell. Looking at
    // the last cell's type as well shows that the new period got through to all the columns' end.
    for (const auto& c : cases) {
        m_log.Clear();
        m_pView->m_nPeriod = c.nPeriod;
        m_pView->Reload();
        EXPECT_EQ(m_log.Calls()[1], c.strRequest);
        EXPECT_EQ(m_pView->m_graphs[8].m_nKType, c.nPeriod);
    }
}

TEST_F(MultiKLineItemTest, PageDownShowsTheNextNineAndCancelsTheNineItLeft)
{
    Open(Stock(0));
    m_log.Clear();
    Page(VK_NEXT);
    EXPECT_EQ(Cells(), Run(9));
    // 27 is nine cancels in mode 2 for the stocks left, and nine subscriptions each in modes 1 and
    // 4 for the stocks shown.
    EXPECT_EQ(Subscribed(m_log.CallsOf("Subscribe SHSE6")).size(), 27u);
    const Calls cancels = [&] {
        Calls out;
        // The mode is the last character of a subscription text, so a stock code ending in 2 is
        // not taken for a cancel.
        for (const std::string& s : m_log.CallsOf("Subscribe"))
            if (s.back() == '2')
                out.push_back(s);
        return out;
    }();
    // The cancels come in cell order and cover exactly the nine stocks that were shown.
    EXPECT_EQ(Subscribed(cancels), Run(0));

    Page(VK_NEXT);
    EXPECT_EQ(Cells(), Run(18));
    // Page Up shows the nine stocks before the first cell, in list order.
    Page(VK_PRIOR);
    EXPECT_EQ(Cells(), Run(9));
    Page(VK_PRIOR);
    Page(VK_PRIOR);
    // From a first cell of s0, Page Up goes to s21 .. s29, the last nine of the 30; Page Down from
    // there leads back to s0.
    EXPECT_EQ(Cells(), Run(-9)) << "the list wraps at its start";
    Page(VK_NEXT);
    EXPECT_EQ(Cells(), Run(0));
}

TEST_F(MultiKLineItemTest, NextPeriodTurnsEveryCellButReloadGoesBackToTheViewsPeriod)
{
    m_pView->m_nPeriod = KTYPE_MONTH;
    Open(Stock(0));
    // Changes the type of the graphs from month to year but leaves m_nPeriod at month, which the
    // reload in the next Open applies again.
    m_pView->NextPeriod();
    for (const CStockGraph& g : m_pView->m_graphs)
        EXPECT_EQ(g.m_nKType, KTYPE_YEAR);
    Open(Stock(5));
    for (const CStockGraph& g : m_pView->m_graphs)
        EXPECT_EQ(g.m_nKType, KTYPE_MONTH);
}

TEST_F(MultiKLineItemTest, TheSelectedCellTakesAStockAndCancelsTheOneItShowed)
{
    Open(Stock(0));
    m_pView->UpdateWindow();
    // A click in the middle of the right column selects cell 7.
    const CPoint pt(kSize * 5 / 6, kSize / 2);
    plat::SendMouseInput(m_top.m_hWnd, plat::MouseAction::Down, plat::MouseButton::Left, pt);
    plat::SendMouseInput(m_top.m_hWnd, plat::MouseAction::Up, plat::MouseButton::Left, pt);
    plat::PumpUntilIdle();
    ASSERT_EQ(m_pView->m_nSelCell, 7);
    m_log.Clear();
    m_pView->SetSelectedStock(Stock(20));
    // The old stock is cancelled before the new one is subscribed, and the other eight cells make
    // no call.
    EXPECT_EQ(m_log.Calls(), (Calls{"Subscribe SHSE600007 2", "Subscribe SHSE600020 1",
                                    "RequestKDataDay SHSE600020 20240315 -100 0", "Subscribe SHSE600020 4"}));
    m_log.Clear();
    m_pView->SetSelectedStock(Stock(20));
    m_pView->SetSelectedStock(stockkey_t{});
    // The stock already shown and an empty key are both ignored: no cancel, no request.
    EXPECT_EQ(m_log.Calls(), Calls{});
}

TEST_F(PeriodKLineItemTest, RequestsNinePeriodsAndRoutesEachPacketToItsCell)
{
    Open(Stock(0));
    // One stock needs one pair of subscriptions for the whole view, so there are 11 calls: the
    // pair and nine bar requests, the intraday ones between the two subscriptions and the others
    // after them.
    EXPECT_EQ(m_log.Calls(),
              (Calls{"Subscribe SHSE600000 1", "RequestKData1Min SHSE600000 20240315 -1 0",
                     "RequestKData5Min SHSE600000 20240315 -2 0", "RequestKData15Min SHSE600000 20240315 -7 0",
                     "RequestKData30Min SHSE600000 20240315 -15 0", "RequestKData60Min SHSE600000 20240315 -30 0",
                     "Subscribe SHSE600000 4", "RequestKDataDay SHSE600000 20240315 -100 0",
                     "RequestKDataWeek SHSE600000 20240315 -100 0", "RequestKDataMonth SHSE600000 20240315 -100 0",
                     "RequestKDataYear SHSE600000 20240315 0 0"}));

    // A 15-minute packet fills the top-right cell, a day packet the centre of the right column.
    std::vector<kdata_t> minutes = WalkBars(Stock(0), 20240311, 20);
    const std::int64_t t0 = *plat::MakeLocalTimeStrict(2024, 3, 14, 9, 45);
    // Spreads the 20 bars over days of eight, 900 seconds apart from 9:45. Bar 10 is slot 2 of the
    // second day: 10:15 on 15 March.
    for (std::size_t i = 0; i < minutes.size(); ++i)
        minutes[i].m_time = static_cast<std::int32_t>(t0 + 900 * static_cast<std::int64_t>(i % 8) + 86400 * (i / 8));
    packet_t p15 = Packet(PK_KDATA_15MIN, minutes);
    m_log.Deliver(&p15);
    packet_t pDay = Packet(PK_KDATA_DAY, WalkBars(Stock(0), 20231002, 100));
    m_log.Deliver(&pDay);
    for (int i = 0; i < 9; ++i) {
        const CStockGraph& g = m_pView->m_graphs[static_cast<std::size_t>(i)];
        const int nBars = const_cast<CStockGraph&>(g).GetKData(g.m_nKType)->GetSize();
        // Cells 6 and 7 are the top and the middle of the right column. The other seven must stay
        // empty, which shows that a packet is not handed to all cells of the stock.
        EXPECT_EQ(nBars > 0, i == 6 || i == 7) << "cell " << i;
    }

    // Fund-flow records reach every cell.
    amount_day_data_t ff{};
    ff.m_dwMarket = MARKET_SHSE;
    std::memcpy(ff.m_szCode, "600000", 6);
    ff.m_date = 20240314;
    packet_t pFlow = Packet(PK_FF_DAY, std::vector<amount_day_data_t>{ff});
    m_log.Deliver(&pFlow);
    // Unlike bars, one fund-flow packet serves all nine cells, since they show the same stock.
    for (const CStockGraph& g : m_pView->m_graphs)
        EXPECT_TRUE(g.m_bFundFlowLoaded);
}

TEST_F(PeriodKLineItemTest, PageDownMovesEveryCellToTheNextStockAndKeepsIt)
{
    Open(Stock(4));
    m_log.Clear();
    Page(VK_NEXT);
    // A page here is one step in the list, not nine, and the nine cells move together: s4 to s5,
    // then twice back to s3.
    EXPECT_EQ(Cells(), std::vector<std::string>(9, "s5"));
    stockkey_t key{};
    ASSERT_TRUE(m_pView->GetStockKey(&key));
    EXPECT_EQ(KeyText(key), "SHSE600005");
    // The cancel of the stock left behind comes before any call for the new one.
    EXPECT_EQ(m_log.Calls()[0], "Subscribe SHSE600004 2");
    Page(VK_PRIOR);
    Page(VK_PRIOR);
    EXPECT_EQ(Cells(), std::vector<std::string>(9, "s3"));
}

TEST_F(MultiKLineQuoteTest, AQuoteRepaintsTheCellOfItsStockOnce)
{
    Open(Stock(0));
    // Stock(4) sits in cell 4 alone, as the view was opened at s0; any further cell, or the same
    // cell twice, would lengthen the list.
    EXPECT_EQ(CellsRepaintedByAQuoteOf(Stock(4)), std::vector<int>{4});
}

TEST_F(PeriodKLineQuoteTest, AQuoteRepaintsTheNinePeriodsInOnePaint)
{
    Open(Stock(0));
    // Every cell's title shows the quote.
    EXPECT_EQ(CellsRepaintedByAQuoteOf(Stock(0)), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

} // namespace
