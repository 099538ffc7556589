// The simulated market at a moment: quotes with order book, minutes, deals, price tables, bars
// of every period, fund flow, rankings, sort results, sector statistics, news and alerts, built
// as the records of the quote protocol. Every answer is a pure function of the seed and the time.
#pragma once

#include "core/QuoteRecords.h"
#include "core/StockKey.h"
#include "host/market/SimHistory.h"
#include "host/market/SimUniverse.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace simmarket {

// One packet of an answer: its kind, record count and the bytes m_pData points to.
struct CSimPacket {
    int nType = 0;
    int nCount = 0;
    std::vector<BYTE> data;
};

template <typename T>
CSimPacket MakePacket(int nType, const std::vector<T>& records)
{
    CSimPacket p;
    p.nType = nType;
    p.nCount = static_cast<int>(records.size());
    p.data.resize(records.size() * sizeof(T));
    if (!records.empty())
        std::memcpy(p.data.data(), records.data(), p.data.size());
    return p;
}

// Bar periods as the requests name them.
enum class SimPeriod { Day, Week, Month, Year, Min1, Min5, Min15, Min30, Min60 };

class CSimMarket {
public:
    explicit CSimMarket(std::uint64_t seed);

    const CSimUniverse& Universe() const { return m_universe; }
    const CSimHistory& History() const { return m_history; }
    std::uint64_t Seed() const { return m_seed; }
    // Index of the key's security, or -1.
    int Find(const stockkey_t& key) const { return m_universe.Find(key.m_dwMarket, key.m_szCode); }

    // The trading day whose state the market shows at t: today when it trades, else the last
    // trading day before it.
    static int SessionDay(std::int64_t t);
    // Whether the exchanges trade at t (a trading day, 09:15 to 11:30 or 13:00 to 15:00).
    static bool InSession(std::int64_t t);
    // The time the market's records carry at t: t itself on a trading day, else the close
    // (15:00) of the last trading day, whose state the market still shows.
    static std::int64_t StampOf(std::int64_t t);

    report_t Quote(int nSecurity, std::int64_t t) const;
    // Today's minutes up to t (PK_MINUTE), and their auxiliary values (PK_MINUTE_OWN).
    std::vector<minute_t> Minutes(int nSecurity, int nDay, std::int64_t t) const;
    std::vector<minute_t> ExtMinutes(int nSecurity, int nDay, std::int64_t t) const;
    // Deals of the session day up to t.
    std::vector<deal_data_t> Deals(int nSecurity, std::int64_t t) const;
    // Deal pages: page 0 holds the newest deals. *pnPageCount receives the page count.
    std::vector<deal_data_t> DealPage(int nSecurity, std::int64_t t, int nPage, int* pnPageCount) const;
    CSimPacket PriceTable(int nSecurity, std::int64_t t) const;
    // Bars of a period back from nDate (0 = today), |nCount| of them (0 = the default 250); for
    // minute periods nCount counts trading days (at most the last ten).
    std::vector<kdata_t> Bars(int nSecurity, SimPeriod period, int nDate, int nCount, std::int64_t t) const;
    std::vector<drdata_t> RightsRecords(int nSecurity, std::int64_t t) const;
    std::vector<amount_day_data_t> FundFlowDays(int nSecurity, int nDate, int nCount, std::int64_t t) const;
    // Fund flow of today's minutes up to t, as snapshots and as net amounts.
    std::vector<ffsnap_t> FundFlowSnaps(int nSecurity, std::int64_t t) const;
    std::vector<amount_minute_data_t> FundFlowMinutes(int nSecurity, std::int64_t t) const;
    ffsnap_t FundFlowSnap(int nSecurity, std::int64_t t) const;
    fflist_t FundFlowRow(int nSecurity, std::int64_t t) const;
    stockfinance_t Finance(int nSecurity) const;
    stockrating_t Rating(int nSecurity) const;

    // Stocks of a category id (the category tree's members), for sorting and rankings.
    std::vector<int> CategoryMembers(int nCategory) const;
    std::vector<sortresult_t> Sort(int nCategory, int nItem, int nOrder, int nStart, int nCount, std::int64_t t) const;
    std::vector<sortrank_t> Rankings(int nCategory, std::int64_t t) const;
    std::vector<blockstat_t> BlockStats(int nGroup, std::int64_t t) const;
    // News since tSince up to t: of one stock, or market-wide for nSecurity -1.
    std::vector<newsindex_t> News(int nSecurity, std::int64_t tSince, std::int64_t t) const;
    // Alerts that happened in (tFrom, tTo] of the types in the mask.
    std::vector<alert_t> Alerts(DWORD dwTypeMask, std::int64_t tFrom, std::int64_t tTo) const;

    // The user's own stocks (category 999999), in the order added.
    void SetOwnStocks(std::vector<int> members);
    std::vector<int> OwnStocks() const;

    // The name in GBK, cut to fit 16 bytes with a terminator.
    std::string GbkName(int nSecurity) const;

private:
    // The report value that sort item nItem ranks by; FALSE when the item ranks nothing.
    bool SortValue(int nSecurity, int nItem, std::int64_t t, double* pValue) const;
    kdata_t ToKData(const CSimSecurity& s, DWORD date, std::int64_t time, float o, float h, float l, float c, float v,
                    float a) const;
    // The day bars to nLastDay, the session day's as it stands at t; a sector's ranges are exact
    // from nExactFrom on, and nMaxCount bars at most (CSimHistory::DayBars).
    std::vector<CSimDayBar> DayBarsWithToday(int nSecurity, int nLastDay, std::int64_t t, int nExactFrom,
                                             std::size_t nMaxCount = static_cast<std::size_t>(-1)) const;
    // The volume the day's deals sold up to t (the sell side, "inner" volume).
    double InnerVolume(int nSecurity, int nDay, std::int64_t t) const;
    // The fund flow of a whole day minute by minute (cumulative), and its net inflow by class.
    std::vector<ffsnap_t> DayFlowSnaps(int nSecurity, int nDay) const;
    void DayNetInflow(int nSecurity, const CSimDayBar& bar, double out[5]) const;
    std::uint64_t FlowSeed(const CSimSecurity& s, int nDay) const;
    // The member stocks of an index or a sector; none for a stock.
    std::vector<int> CompositeMembers(const CSimSecurity& s) const;
    // The stocks an index or a sector counts, advancing and declining, at each minute of the day.
    std::vector<std::pair<int, int>> Breadth(int nSecurity, int nDay) const;

    std::uint64_t m_seed;
    mutable std::mutex m_ownMutex;
    std::vector<int> m_own;
    CSimUniverse m_universe;
    CSimHistory m_history;
};

// The lean of each investor class in a day of the given change (close over previous close, less
// one): its net inflow over its part of the day's amount, for retail, medium, large,
// institutional and super-institutional money.
void DayFlowBias(std::uint64_t h, double change, double out[5]);

} // namespace simmarket
