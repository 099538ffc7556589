// What the views ask of the simulated market, asked the way they ask it: the category trees the
// lists build their tabs from, the sector statistics and rankings of the categories they show,
// the minutes and quotes their charts draw, and the stamps of a day without trading.
#include "core/QuotePacket.h"
#include "core/RowConverters.h"
#include "core/StockTime.h"
#include "host/market/CSimDataRequest.h"
#include "host/market/SimCalendar.h"
#include "platform/base/chinatime.h"
#include "platform/base/clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

using namespace simmarket;

namespace {

std::int64_t China(int y, int mo, int d, int h, int mi) { return *plat::MakeLocalTimeStrict(y, mo, d, h, mi); }

std::string Code(const char* p, std::size_t n) { return std::string(p, strnlen(p, n)); }

// The packets the market sends, kept by kind with their bytes.
class CPacketLog final : public IQuoteDataCallBack {
public:
    struct Packet {
        int nType;
        int nCount;
        std::vector<BYTE> data;
    };
    void OnQuoteData(void* pData) override
    {
        const auto* p = static_cast<const quote_packet_t*>(pData);
        std::lock_guard lock(m_mutex);
        const auto* bytes = static_cast<const BYTE*>(p->m_pData);
        m_packets.push_back({p->m_nType, p->m_nCount, std::vector<BYTE>(bytes, bytes + p->m_nDataLen)});
        m_cv.notify_all();
    }
    // The records of the first packet of the kind not taken yet, waiting for it.
    template <typename T>
    std::vector<T> Take(int nType)
    {
        std::unique_lock lock(m_mutex);
        std::vector<T> out;
        const auto found = [&] {
            return std::find_if(m_packets.begin(), m_packets.end(), [&](const Packet& p) { return p.nType == nType; });
        };
        if (!m_cv.wait_for(lock, std::chrono::seconds(10), [&] { return found() != m_packets.end(); }))
            return out;
        const auto it = found();
        out.resize(it->data.size() / sizeof(T));
        std::memcpy(out.data(), it->data.data(), out.size() * sizeof(T));
        m_packets.erase(it);
        return out;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<Packet> m_packets;
};

class SimMarketViewsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::SetClock(plat::ClockMode::Stepped, China(2024, 1, 10, 10, 30) * 1000);
        m_data.AddCallBack(&m_log);
        m_data.Start();
    }
    void TearDown() override
    {
        m_data.RemoveCallBack(&m_log);
        m_data.Stop();
        plat::SetClock(plat::ClockMode::Real);
    }
    const CSimMarket& Market() { return m_data.Market(); }
    // The tabs of a list of that category source: the children of its tree's root.
    std::vector<ICategoryNode*> Tabs(int nSource)
    {
        std::vector<ICategoryNode*> tabs;
        ICategoryMgr* pTree = m_data.GetCategory(nSource);
        for (ICategoryNode* p = pTree ? pTree->GetRoot()->GetFirstChild() : nullptr; p; p = p->GetNext())
            tabs.push_back(p);
        return tabs;
    }
    // The member text of a category node, as the lists parse it.
    static std::vector<std::string> Members(ICategoryNode* pNode)
    {
        std::vector<std::string> out;
        int n = 0;
        pNode->GetStockList(nullptr, &n);
        std::string text(static_cast<std::size_t>(n) + 1, '\0');
        pNode->GetStockList(text.data(), &n);
        text.resize(static_cast<std::size_t>(n));
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = std::min(text.find('\n', at), text.size());
            out.push_back(text.substr(at, end - at));
            at = end + 1;
        }
        return out;
    }

    CSimDataRequest m_data{1};
    CPacketLog m_log;
};

TEST_F(SimMarketViewsTest, EverySectorListCarriesStatisticsAndRankings)
{
    // The sector lists of the monitor page (source 2), of the index page (4) and the panorama's
    // sector ranking (7) show sector categories whose ids the lists take for sector statistics:
    // 900000 up, asked for as a group of id % 10000.
    for (int nSource : {2, 4, 7}) {
        const std::vector<ICategoryNode*> tabs = Tabs(nSource);
        ASSERT_FALSE(tabs.empty()) << nSource;
        for (ICategoryNode* pTab : tabs) {
            const int nId = pTab->GetId();
            ASSERT_TRUE(nId > 900000 && nId <= 999999) << "source " << nSource << " tab " << nId;
            const std::vector<std::string> members = Members(pTab);
            ASSERT_GT(members.size(), 2u) << nId;
            m_data.RequestBlockStat(nId % 10000);
            const auto stats = m_log.Take<blockstat_t>(PK_BLOCK_STAT);
            std::map<std::string, blockstat_t> byCode;
            for (const blockstat_t& b : stats)
                byCode["BI" + Code(b.m_szCode, sizeof b.m_szCode)] = b;
            int nMoved = 0;
            for (const std::string& member : members) {
                ASSERT_EQ(member.substr(0, 2), "BI") << nId;
                const auto it = byCode.find(member);
                ASSERT_NE(it, byCode.end()) << nId << " " << member;
                const blockstat_t& b = it->second;
                EXPECT_GT(b.m_fLatest, 0) << member;
                EXPECT_GT(b.m_fPrevClose, 0) << member;
                EXPECT_LE(b.m_fLow, b.m_fLatest) << member;
                EXPECT_GE(b.m_fHigh, b.m_fLatest) << member;
                EXPECT_NEAR(b.m_fChangePercent, (b.m_fLatest / b.m_fPrevClose - 1) * 100, 0.01) << member;
                EXPECT_GT(b.m_fVolume, 0) << member;
                nMoved += b.m_fChangePercent != 0 && b.m_fWeightedChangePercent != 0;
            }
            EXPECT_GE(nMoved, static_cast<int>(members.size()) * 3 / 4) << nId;
            m_data.RequestRankings(nId);
            const auto boxes = m_log.Take<sortrank_t>(PK_RANKINGS);
            ASSERT_FALSE(boxes.empty()) << nId;
            for (const sortrank_t& box : boxes) {
                // Copies: the packed record's fields may lie off their alignment.
                const DWORD dwMarket = box.m_entries[0].m_dwMarket;
                const float fPrice = box.m_entries[0].m_fPrice;
                const int nFlag = box.m_nFlag;
                EXPECT_EQ(dwMarket, MARKET_CNBI) << nId << " box " << nFlag;
                EXPECT_GT(fPrice, 0) << nId << " box " << nFlag;
            }
        }
    }
}

TEST_F(SimMarketViewsTest, ASectorIndexFollowsItsMembers)
{
    const CSimSector* pSector = Market().Universe().FindSector(500475);
    ASSERT_NE(pSector, nullptr);
    const int nSector = Market().Find(MakeStockKey(MARKET_CNBI, "500475"));
    for (int nDay : {20230104, 20231115, 20240109}) {
        const auto bar = Market().History().DayBar(nSector, nDay);
        ASSERT_NE(bar, nullptr) << nDay;
        double lo = 1e9, hi = -1e9, volume = 0;
        for (int m : pSector->members) {
            const auto mb = Market().History().DayBar(m, nDay);
            if (!mb)
                continue;
            const double change = mb->fClose / mb->fPrevClose - 1;
            lo = std::min(lo, change);
            hi = std::max(hi, change);
            volume += mb->fVolume;
        }
        const double change = bar->fClose / bar->fPrevClose - 1;
        EXPECT_GE(change, lo - 0.0005) << nDay;
        EXPECT_LE(change, hi + 0.0005) << nDay;
        EXPECT_NEAR(bar->fVolume, volume, volume * 1e-4) << nDay;
        // The day bar and the minutes of the day are one series.
        const auto path = Market().History().DayPath(nSector, nDay);
        ASSERT_NE(path, nullptr);
        const auto [pLow, pHigh] = std::minmax_element(std::begin(path->price), std::end(path->price));
        EXPECT_FLOAT_EQ(*pHigh, bar->fHigh) << nDay;
        EXPECT_FLOAT_EQ(*pLow, bar->fLow) << nDay;
        EXPECT_FLOAT_EQ(path->price[240], bar->fClose) << nDay;
    }
}

TEST_F(SimMarketViewsTest, AKLineSubscriptionIsAnsweredWithTheQuote)
{
    // A K-line view subscribes only with the mode that closes its requests; its title shows the
    // price of the answer.
    const stockkey_t key = MakeStockKey(MARKET_CNBI, "500475");
    m_data.Subscribe(&key, 1, SUBSCRIBE_END);
    const auto quotes = m_log.Take<report_t>(PK_REPORT);
    ASSERT_EQ(quotes.size(), 1u);
    EXPECT_EQ(Code(quotes[0].m_szCode, sizeof quotes[0].m_szCode), "500475");
    EXPECT_GT(quotes[0].m_fPrice, 0);
    EXPECT_NE(quotes[0].m_fPrice, quotes[0].m_fPrevClose);
}

TEST_F(SimMarketViewsTest, TheListTreesHoldWhatTheListCodesAndPagesAssume)
{
    // Tree 1: the list codes count its tabs: F6 the own stocks, 60 all A shares (where "rtToList"
    // finds any stock), 61 Shanghai's and 63 Shenzhen's A shares.
    const std::vector<ICategoryNode*> tabs = Tabs(1);
    ASSERT_GE(tabs.size(), 5u);
    EXPECT_EQ(tabs[0]->GetId(), 999999);
    const std::vector<std::string> own = Members(tabs[0]);
    EXPECT_GE(own.size(), 3u);
    EXPECT_EQ(tabs[1]->GetId(), 110001);
    const std::vector<std::string> all = Members(tabs[1]);
    for (const char* stock : {"SH600000", "SZ000001", "SZ300750", "SH688981"})
        EXPECT_NE(std::find(all.begin(), all.end(), stock), all.end()) << stock;
    const auto onlyOf = [](const std::vector<std::string>& members, const char* prefix) {
        return !members.empty() && std::all_of(members.begin(), members.end(), [&](const std::string& m) {
            return m.compare(0, 2, prefix) == 0 && m[2] != '9' && m[2] != '2';
        });
    };
    EXPECT_TRUE(onlyOf(Members(tabs[3]), "SH")) << tabs[3]->GetId();
    EXPECT_TRUE(onlyOf(Members(tabs[4]), "SZ")) << tabs[4]->GetId();
    // The own stocks are stocks of the market, and the whole tree knows them.
    for (const std::string& stock : own)
        EXPECT_TRUE(m_data.CheckStock(stock.substr(2).c_str(), stock[1] == 'H' ? MARKET_SHSE : MARKET_SZSE)) << stock;
    ASSERT_NE(m_data.Categories().Tree()->GetCategory(999999), nullptr);
    EXPECT_TRUE(m_data.Categories().Tree()->GetCategory(999999)->HasStocks());

    // Tree 5, the index page's "大盘指数" tab: the market indices.
    const std::vector<ICategoryNode*> indices = Tabs(5);
    ASSERT_FALSE(indices.empty());
    const std::vector<std::string> shown = Members(indices[0]);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "SH000001"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "SZ399001"), shown.end());

    // Tree 6, the panorama's bottom list: its tab 1 lists the sector chosen beside it, so the own
    // stocks are another tab.
    const std::vector<ICategoryNode*> bottom = Tabs(6);
    ASSERT_GE(bottom.size(), 3u);
    EXPECT_NE(bottom[1]->GetId(), 999999);
    EXPECT_TRUE(std::any_of(bottom.begin(), bottom.end(), [](ICategoryNode* p) { return p->GetId() == 999999; }));
}

TEST_F(SimMarketViewsTest, TheRankingsOfEveryOfferedCategoryHaveEntries)
{
    // The categories of the rankings menus and of the panorama's index choices.
    const struct {
        int nCategory;
        const char* szPrefix; // every entry's market and the first digit of its code
    } cases[] = {
        {120002, "SH9"}, {120003, "SZ2"}, {120001, ""},  {110002, "SH"}, {110003, "SZ"}, {110001, ""},
        {110004, "SZ0"}, {110005, "SZ3"}, {520551, "SZ3"}, {100002, "SH"}, {100003, "SZ"},
        {520536, ""},    {520520, ""},    {520535, ""},  {999999, ""},
    };
    for (const auto& c : cases) {
        m_data.RequestRankings(c.nCategory);
        const auto boxes = m_log.Take<sortrank_t>(PK_RANKINGS);
        ASSERT_EQ(boxes.size(), 10u) << c.nCategory;
        for (const sortrank_t& box : boxes) {
            const DWORD dwMarket = box.m_entries[0].m_dwMarket;
            const float fPrice = box.m_entries[0].m_fPrice;
            const int nFlag = box.m_nFlag;
            EXPECT_GT(fPrice, 0) << c.nCategory << " box " << nFlag;
            const std::string market = dwMarket == MARKET_SHSE ? "SH" : dwMarket == MARKET_SZSE ? "SZ" : "?";
            const std::string stock = market + std::string(box.m_entries[0].m_code, 6);
            EXPECT_EQ(stock.compare(0, std::strlen(c.szPrefix), c.szPrefix), 0) << c.nCategory << " " << stock;
        }
    }
}

// Minutes of the day at which the price stands at the day's running high or low.
double ShareAtRunningExtremes(const std::vector<minute_t>& minutes, int* pnLongestFlat)
{
    float hi = minutes[0].m_fPrice, lo = hi;
    int nAt = 0, nFlat = 0;
    *pnLongestFlat = 0;
    for (std::size_t i = 1; i < minutes.size(); ++i) {
        const float p = minutes[i].m_fPrice;
        hi = std::max(hi, p);
        lo = std::min(lo, p);
        const bool bAt = p == hi || p == lo;
        nAt += bAt;
        nFlat = bAt && p == minutes[i - 1].m_fPrice ? nFlat + 1 : 0;
        *pnLongestFlat = std::max(*pnLongestFlat, nFlat);
    }
    return static_cast<double>(nAt) / static_cast<double>(minutes.size() - 1);
}

TEST_F(SimMarketViewsTest, TheMinutePathMovesBetweenTheDaysExtremes)
{
    // The default picture: SH600000 in the morning of the default day.
    const int n600000 = Market().Find(MakeStockKey(MARKET_SHSE, "600000"));
    int nFlat = 0;
    ShareAtRunningExtremes(Market().Minutes(n600000, 20240110, China(2024, 1, 10, 10, 30)), &nFlat);
    EXPECT_LT(nFlat, 8);
    double dShare = 0;
    int nDays = 0, nLongest = 0;
    for (int nSecurity : Market().CategoryMembers(110002)) {
        for (int nDay : {20240109, 20240110}) {
            const std::vector<minute_t> minutes = Market().Minutes(nSecurity, nDay, China(2024, 1, 10, 15, 30));
            ASSERT_EQ(minutes.size(), 241u);
            const auto bar = Market().History().DayBar(nSecurity, nDay);
            const auto [pLow, pHigh] = std::minmax_element(minutes.begin(), minutes.end(), [](const auto& a, const auto& b) {
                return a.m_fPrice < b.m_fPrice;
            });
            // The path reaches the extremes of its day bar, and no further.
            EXPECT_FLOAT_EQ(pHigh->m_fPrice, bar->fHigh) << nSecurity << " " << nDay;
            EXPECT_FLOAT_EQ(pLow->m_fPrice, bar->fLow) << nSecurity << " " << nDay;
            dShare += ShareAtRunningExtremes(minutes, &nFlat);
            // A range of a few ticks leaves the price no room but its ends.
            if (bar->fHigh - bar->fLow >= 0.195f)
                nLongest = std::max(nLongest, nFlat);
            ++nDays;
        }
    }
    EXPECT_LT(dShare / nDays, 0.2);
    EXPECT_LT(nLongest, 15);
}

TEST_F(SimMarketViewsTest, MinutesAndQuotesAgreeOnBuyAndSellVolume)
{
    for (const char* code : {"600000", "601398", "000001"}) {
        const int n = Market().Find(MakeStockKey(code[0] == '6' ? MARKET_SHSE : MARKET_SZSE, code));
        for (const std::int64_t t : {China(2024, 1, 10, 10, 30), China(2024, 1, 10, 15, 30)}) {
            const report_t q = Market().Quote(n, t);
            const std::vector<minute_t> minutes = Market().Minutes(n, 20240110, t);
            const std::vector<minute_t> ext = Market().ExtMinutes(n, 20240110, t);
            ASSERT_EQ(ext.size(), minutes.size());
            ext_minute_t prev{};
            for (std::size_t i = 0; i < ext.size(); ++i) {
                ext_minute_t e;
                std::memcpy(&e, &ext[i], sizeof e);
                // Neither side of a minute is negative.
                EXPECT_GE(e.m_fInnerVolume, prev.m_fInnerVolume) << code;
                EXPECT_GE(e.m_fOuterVolume, prev.m_fOuterVolume) << code;
                EXPECT_FLOAT_EQ(e.m_fInnerVolume + e.m_fOuterVolume, minutes[i].m_fVolume) << code;
                prev = e;
            }
            // The quote of the same moment splits its volume the same way, and carries the same
            // trade difference, so that the live minute it becomes continues the day's series.
            EXPECT_FLOAT_EQ(q.m_fVolume, minutes.back().m_fVolume) << code;
            EXPECT_FLOAT_EQ(q.m_fInnerVolume, prev.m_fInnerVolume) << code;
            minute_t live{};
            ASSERT_TRUE(ReportToExtMinute(&live, &q));
            ext_minute_t fromQuote;
            std::memcpy(&fromQuote, &live, sizeof fromQuote);
            EXPECT_FLOAT_EQ(fromQuote.m_fOuterVolume, prev.m_fOuterVolume) << code;
            EXPECT_EQ(fromQuote.m_nTradeDiff, prev.m_nTradeDiff) << code;
        }
    }
}

TEST_F(SimMarketViewsTest, OnASaturdayTheMarketShowsFridaysClose)
{
    plat::SetClock(plat::ClockMode::Stepped, China(2024, 1, 13, 10, 30) * 1000);
    const stockkey_t key = MakeStockKey(MARKET_SHSE, "600000");
    m_data.Subscribe(&key, 1, SUBSCRIBE_BEGIN);
    m_data.RequestMinute(&key, 0, 0);
    m_data.SubscribeFundFlow(&key, 1, SUBSCRIBE_BEGIN);
    const auto quotes = m_log.Take<report_t>(PK_REPORT);
    const auto minutes = m_log.Take<minute_t>(PK_MINUTE);
    const auto flow = m_log.Take<ffsnap_t>(PK_FF_MINUTE);
    ASSERT_EQ(quotes.size(), 1u);
    ASSERT_EQ(minutes.size(), 241u);
    ASSERT_FALSE(flow.empty());
    const std::int32_t tFridayClose = static_cast<std::int32_t>(China(2024, 1, 12, 15, 0));
    EXPECT_EQ(quotes[0].m_time, tFridayClose);
    EXPECT_EQ(minutes.back().m_time, tFridayClose);
    EXPECT_FLOAT_EQ(quotes[0].m_fPrice, minutes.back().m_fPrice);
    EXPECT_FLOAT_EQ(quotes[0].m_fVolume, minutes.back().m_fVolume);
    EXPECT_EQ(flow.back().m_time, tFridayClose);
}

} // namespace
