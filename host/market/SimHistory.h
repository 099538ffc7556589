// Price paths of the simulated market: day bars since the first simulated day, rights and
// dividend events, and the minute path and deals of any trading day, all deterministic for the
// seed. Day bars respect the board's daily price limit around the previous close (after the
// ex-rights adjustment on event days). A sector index and a market index are worked out from
// their member stocks, minute by minute, and trade their volume and amount: a sector moves by the
// mean change of the members that trade, a market index by their changes weighted by their
// capitalisation.
#pragma once

#include "host/market/SimUniverse.h"
#include "outside/tallybase/TallyRecords.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace simmarket {

// The first simulated trading day; everything before it is empty history.
constexpr int kFirstSimDay = 20080102;
// Minutes of a trading day: 09:30, 09:31 .. 11:30, 13:01 .. 15:00.
constexpr int kMinutesPerDay = 241;

struct CSimDayBar {
    int nDay = 0;
    float fPrevClose = 0; // reference of the day's limits: the previous close, ex-rights
    float fOpen = 0, fHigh = 0, fLow = 0, fClose = 0;
    float fVolume = 0; // shares
    float fAmount = 0;
};

struct CSimRightsEvent {
    int nDay = 0;        // ex-date
    float fBonus = 0;    // bonus shares per share
    float fRights = 0;   // rights shares per share
    float fRightsPrice = 0;
    float fDividend = 0; // cash per share
};

// One trading day of one security at minute resolution.
struct CSimDayPath {
    float fAuctionVolume = 0;          // traded in the opening call at 09:25
    float price[kMinutesPerDay] = {};  // price at the end of each minute
    float volume[kMinutesPerDay] = {}; // volume of each minute (minute 0 holds the call)
    float amount[kMinutesPerDay] = {};
};

struct CSimDeal {
    std::int64_t t = 0;
    float fPrice = 0;
    float fVolume = 0;
    float fAmount = 0; // the deals of a minute sum to its amount
    int nSide = 0;     // 2 buy, 3 sell, 0 none (an index's)
};

// Seconds after 00:00 China time of the end of minute i of the day (09:30 for i = 0).
int MinuteSecondOfDay(int i);
// The minute whose end is at or before the second of the day; -1 before 09:30.
int MinuteIndexAt(int nSecondOfDay);
// Price rounded to the security's tick.
float RoundPrice(const CSimSecurity& security, double price);
// Ex-rights reference price of a close.
double ExRightsPrice(double close, const CSimRightsEvent& e);

class CSimHistory {
public:
    CSimHistory(const CSimUniverse& universe, std::uint64_t seed);

    // Day bars of the security from its first day to nLastDay inclusive (complete days). The high
    // and low of a sector's or an index's day come from its members' minutes, worked out when first asked for:
    // bars before nExactFrom may carry the span of their open and close instead, for callers
    // that read no range. With nMaxCount only the last that many bars.
    std::vector<CSimDayBar> DayBars(int nSecurity, int nLastDay, int nExactFrom = 0,
                                    std::size_t nMaxCount = static_cast<std::size_t>(-1)) const;
    // Rights events with ex-dates up to nLastDay.
    std::vector<CSimRightsEvent> RightsEvents(int nSecurity, int nLastDay) const;
    // The bar of one trading day; nullptr when the security did not trade that day.
    std::unique_ptr<CSimDayBar> DayBar(int nSecurity, int nDay) const;
    // The minute path of a trading day; nullptr when the security did not trade.
    std::shared_ptr<const CSimDayPath> DayPath(int nSecurity, int nDay) const;
    // The deals of a trading day in time order.
    std::shared_ptr<const std::vector<CSimDeal>> DayDeals(int nSecurity, int nDay) const;

    const CSimUniverse& Universe() const { return m_universe; }
    std::uint64_t Seed() const { return m_seed; }

private:
    struct Series {
        std::vector<CSimDayBar> bars;
        std::vector<CSimRightsEvent> events;
        std::vector<bool> exact; // sectors: the bar's high and low are worked out
    };
    // The functions below are called with m_mutex held.
    // Extends the cached series of the security to nLastDay.
    Series& Extend(int nSecurity, int nLastDay) const;
    // Sectors and market indices: worked out from their members' series.
    void ExtendComposite(const CSimSecurity& s, Series& series, int nLastDay) const;
    const std::vector<int>& Members(const CSimSecurity& s) const;
    // Works out the high and low of bar i of a sector's series from its minutes.
    void MakeExact(int nSecurity, Series& series, std::size_t i) const;
    // The minute path of a day (kept in the cache when bCache is set); nullptr without trading.
    // A stock's path that is not kept has its prices only, for the range of a composite's day.
    std::shared_ptr<const CSimDayPath> Path(int nSecurity, int nDay, bool bCache) const;
    std::shared_ptr<CSimDayPath> CompositePath(const CSimSecurity& s, const CSimDayBar& bar, bool bCache) const;

    const CSimUniverse& m_universe;
    std::uint64_t m_seed;
    mutable std::mutex m_mutex;
    mutable std::map<int, Series> m_series;
    mutable std::map<std::pair<int, int>, std::shared_ptr<const CSimDayPath>> m_paths;
    mutable std::map<std::pair<int, int>, std::shared_ptr<const std::vector<CSimDeal>>> m_deals;
};

} // namespace simmarket
