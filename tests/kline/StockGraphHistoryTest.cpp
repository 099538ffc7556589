// Paging back through history: the requests the chart makes by itself when its view reaches the
// oldest bar, the pages of 250 and 500 bars, and the anchoring that keeps the right-edge bar in
// place while older bars arrive.
#include "tests/kline/KLineFixture.h"
#include "tests/support/RecordingDataRequest.h"

namespace {

using namespace klinetest;
using testsupport::CRecordingDataRequest;

class HistoryTest : public KLineTest {
protected:
    void SetUp() override
    {
        KLineTest::SetUp();
        G().m_pDataRequest = &m_requests;
        G().m_bHistory = TRUE;
    }
    std::vector<CRecordingDataRequest::HistoryCall> Requests(const char* szKind)
    {
        std::vector<CRecordingDataRequest::HistoryCall> calls;
        for (const auto& c : m_requests.HistoryRequests())
            if (c.strKind == szKind)
                calls.push_back(c);
        return calls;
    }
    // The bars of all, oldest first, as one packet.
    void Answer(const std::vector<kdata_t>& all, std::size_t nFrom, std::size_t nTo)
    {
        Feed(PK_KDATA_DAY, std::vector<kdata_t>(all.begin() + static_cast<long>(nFrom), all.begin() + static_cast<long>(nTo)));
    }

    CRecordingDataRequest m_requests;
    const std::vector<kdata_t> m_all = WalkBars(Sh600000(), 20200102, 1000);
};

TEST_F(HistoryTest, AnEmptyChartAsksForOnePageThroughToday)
{
    Paint(); // 60 bars fit
    const auto days = Requests("kday");
    ASSERT_EQ(days.size(), 1u);
    EXPECT_STREQ(days[0].key.m_szCode, "600000");
    EXPECT_EQ(days[0].nDate, 20240315);
    EXPECT_EQ(days[0].nCount, -250);
    const auto flows = Requests("ffday");
    ASSERT_EQ(flows.size(), 1u);
    EXPECT_EQ(flows[0].nDate, 20240315);
    EXPECT_EQ(flows[0].nCount, -250);
    Paint(); // the answer has not come: nothing more
    EXPECT_EQ(Requests("kday").size(), 1u);
    Answer(m_all, 750, 1000);
    Paint(); // the view shows the newest bars only: no further page
    EXPECT_EQ(Requests("kday").size(), 1u);
}

TEST_F(HistoryTest, AWideViewAsksForAPageOf500AndThenOf250)
{
    G().m_fPitch = 0.9f; // about 600 bars fit
    Paint();
    ASSERT_EQ(Requests("kday").size(), 1u);
    EXPECT_EQ(Requests("kday")[0].nCount, -500);
    Answer(m_all, 500, 1000); // repaints: the page left is asked for
    const auto days = Requests("kday");
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[1].nCount, -250);
    EXPECT_EQ(static_cast<DWORD>(days[1].nDate), m_all[499].m_date); // the day before the oldest bar held
    Answer(m_all, 250, 500);
    EXPECT_EQ(Requests("kday").size(), 2u);
}

TEST_F(HistoryTest, OlderBarsKeepTheRightEdgeBarInPlace)
{
    Answer(m_all, 700, 1000);
    Paint();
    // Scroll to the oldest bar: the view reaches it and the chart asks for more.
    G().m_bRightGap = FALSE;
    G().m_nFirst = 0;
    G().m_nLast = 59;
    G().m_nCursor = 30;
    m_requests.Clear();
    Paint();
    ASSERT_EQ(Requests("kday").size(), 1u);
    const DWORD dwRightEdge = m_all[700 + 59].m_date;
    EXPECT_EQ(G().m_dwAnchorDate, dwRightEdge);
    Answer(m_all, 450, 700);
    EXPECT_EQ((*G().GetKData(KTYPE_DAY))[G().m_nLast].m_date, dwRightEdge);
    EXPECT_EQ((*G().GetKData(KTYPE_DAY))[G().m_nCursor].m_date, m_all[730].m_date);
    EXPECT_EQ(G().m_nLast - G().m_nFirst, 59);
}

TEST_F(HistoryTest, PagingStopsWhenAnAnswerReachesNoFurtherBack)
{
    Answer(m_all, 700, 1000);
    G().m_bRightGap = FALSE;
    G().m_nFirst = 0;
    G().m_nLast = 59;
    Paint();
    ASSERT_EQ(Requests("kday").size(), 1u);
    Answer(m_all, 700, 1000); // the same bars again: the first listing day was reached
    G().m_nFirst = 0;
    G().m_nLast = 59;
    Paint();
    Paint();
    EXPECT_EQ(Requests("kday").size(), 1u);
}

TEST_F(HistoryTest, WeeksPageByThemselvesButNotForSectors)
{
    G().m_nKType = KTYPE_WEEK;
    Paint();
    const auto weeks = Requests("kweek");
    ASSERT_EQ(weeks.size(), 1u);
    EXPECT_EQ(weeks[0].nDate, 20240315); // the current week, which ends today
    EXPECT_EQ(weeks[0].nCount, -250);
    EXPECT_TRUE(Requests("kday").empty());

    m_requests.Clear();
    G().SetStock(Key(MARKET_CNBI, "500475"));
    G().m_nKType = KTYPE_WEEK;
    Paint();
    EXPECT_TRUE(Requests("kweek").empty());
}

TEST_F(HistoryTest, NothingIsAskedWithoutHistoryOrInOtherPeriods)
{
    G().m_bHistory = FALSE;
    Paint();
    G().m_bHistory = TRUE;
    G().m_nKType = KTYPE_MONTH;
    Paint();
    EXPECT_TRUE(m_requests.HistoryRequests().empty());
    // An index's long periods come from its whole day history.
    G().SetStock(Key(MARKET_SHSE, "000001"));
    G().RequestIndexHistory();
    ASSERT_EQ(Requests("kday").size(), 1u);
    EXPECT_EQ(Requests("kday")[0].nCount, -10000);
    EXPECT_EQ(Requests("ffday").size(), 1u);
}

} // namespace
