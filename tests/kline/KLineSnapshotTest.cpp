// What a user sees of a K-line chart, held as PNG snapshots: the simulated market's bars at
// 10:30 of 2024-03-15 in the host's own colours.
#include "core/HostObjects.h"
#include "host/market/CSimDataRequest.h"
#include "tests/kline/KLineFixture.h"
#include "tests/support/Snapshot.h"

namespace {

using namespace klinetest;
using simmarket::SimPeriod;

// Charts fed directly with bars taken from the simulated market, so no request has to be answered
// before a paint.
class KLineSnapshotTest : public KLineTest {
protected:
    KLineSnapshotTest() : KLineTest(800, 560) {}

    void SetUp() override
    {
        KLineTest::SetUp();
        // The host's colours are loaded before any test paints; the snapshots are held in these
        // colours.
        const std::string path = std::string(TRELLIS_SOURCE_DIR) + "/host/data/ColorFont.ini";
        GetColorFont()->LoadFrom(plat::FromNativePath(path));
        SetHostDataRequest(&m_market);
    }
    void TearDown() override
    {
        // Detached here because m_market is a member and goes away with the fixture.
        SetHostDataRequest(nullptr);
        KLineTest::TearDown();
    }
    std::int64_t Now() const { return *plat::MakeLocalTimeStrict(2024, 3, 15, 10, 30); }
    int Security(const stockkey_t& key) { return m_market.Market().Find(key); }
    void FeedBars(const stockkey_t& key, SimPeriod period, int nKind, int nCount)
    {
        // The stock is set first, so the bars that follow arrive for the stock the graph already
        // shows.
        G().SetStock(key);
        Feed(nKind, m_market.Market().Bars(Security(key), period, 0, nCount, Now()));
    }
    ::testing::AssertionResult Matches(const std::string& strCase)
    {
        Paint();
        return testsupport::WindowMatchesSnapshot(m_owner->GetSafeHwnd(), "tests/kline/snapshots/kline-" + strCase + ".png");
    }

    CSimDataRequest m_market{1};
};

TEST_F(KLineSnapshotTest, DayBarsWithMovingAveragesAndThreeWindows)
{
    ResetProfile({14, 12, 30}, {1});
    FeedBars(Sh600000(), SimPeriod::Day, PK_KDATA_DAY, -250);
    EXPECT_TRUE(Matches("sh600000-day"));
}

TEST_F(KLineSnapshotTest, FiveMinuteBars)
{
    ResetProfile({14, 12}, {1});
    G().m_nKType = KTYPE_MIN5;
    FeedBars(Sh600000(), SimPeriod::Min5, PK_KDATA_5MIN, -3);
    // The -3 above is not a number of bars: over 60 are expected from it. The check stops the test
    // before an almost empty chart is compared.
    ASSERT_GT(G().GetKData(KTYPE_MIN5)->GetSize(), 60);
    EXPECT_TRUE(Matches("sh600000-5min"));
}

TEST_F(KLineSnapshotTest, AnIndex)
{
    ResetProfile({14, 12}, {1});
    FeedBars(Key(MARKET_SHSE, "000001"), SimPeriod::Day, PK_KDATA_DAY, -250);
    EXPECT_TRUE(Matches("sh000001-day"));
}

TEST_F(KLineSnapshotTest, BackwardRights)
{
    // The first stock with a rights event among the bars shown.
    const auto& securities = m_market.Market().Universe().Securities();
    stockkey_t key{};
    std::vector<drdata_t> records;
    for (const auto& s : securities) {
        if (s.kind != simmarket::SecurityKind::AShare)
            continue;
        // Overwritten on each pass, so at the break it holds the events of the very share kept in
        // key.
        records = m_market.Market().RightsRecords(Security(s.key), Now());
        // Looks at the last record alone; a share whose last event is dated 20230601 or earlier is
        // passed over.
        if (!records.empty() && records.back().m_date > 20230601) {
            key = s.key;
            break;
        }
    }
    // key stays zeroed when no share qualified, and the test ends here.
    ASSERT_TRUE(key.m_szCode[0] != '\0');
    ResetProfile({14}, {1});
    FeedBars(key, SimPeriod::Day, PK_KDATA_DAY, -250);
    std::vector<drdata_t*> pointers;
    for (drdata_t& r : records)
        pointers.push_back(&r);
    // The pointers lead into records, which must neither grow nor go away while the graph uses
    // them.
    G().SetDRData(pointers);
    G().m_fPitch = 2.8f; // every bar of the year, the event's marker among them
    G().m_nRights = RIGHTS_BACKWARD;
    G().ApplyRights();
    EXPECT_TRUE(Matches("backward-rights"));
    // Keeps a snapshot without any rights marker from passing unnoticed.
    EXPECT_FALSE(G().m_arrRightsMarks.empty());
}

} // namespace
