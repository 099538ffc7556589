// Sections: session state and quotes; minutes and deals; bars of every period and rights;
// fund flow; finance and ratings; categories, sorting and rankings; sectors; news and alerts.
#include "host/market/SimMarket.h"

#include "core/StockTime.h"
#include "host/market/SimCalendar.h"
#include "host/market/SimCategoryIds.h"
#include "host/market/SimRandom.h"
#include "platform/base/chinatime.h"
#include "platform/base/textcodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>

namespace simmarket {
namespace {

// Used by Bars and FundFlowDays when the caller passes a count of 0.
constexpr int kDefaultBars = 250;
// Minute bars reach back over this many trading days, the session day included.
constexpr int kMinuteHistoryDays = 10;
// DealPage keeps at least this many deals on a page and lets pages grow rather than go beyond
// kMaxDealPages.
constexpr int kDealPageMin = 64;
constexpr int kMaxDealPages = 32;

// The equal-weight index line of an index moves a little more than the index itself: its change
// in percent for a price of the index.
double IndexLinePercent(double price, double prevClose)
{
    // The factor 1.15 widens the move: a price of 102 over a close of 100 gives 2.3 instead of 2.
    // Without a previous close the change is 0.
    return prevClose > 0 ? (price / prevClose - 1) * 100 * 1.15 : 0;
}

// Shifts UTC by the eight hours of China time, so t = 0 gives 28800, which is 08:00. The second
// modulo keeps the result between 0 and 86399 for negative times too.
int SecondOfDay(std::int64_t t) { return static_cast<int>(((t + 8 * 3600) % 86400 + 86400) % 86400); }

void SetCode(char* dst, std::size_t n, const char* code)
{
    // Clearing first and copying at most n - 1 bytes leaves the field terminated and free of old
    // bytes. The source is read no further than those n - 1 bytes.
    std::memset(dst, 0, n);
    std::memcpy(dst, code, std::min(n - 1, strnlen(code, n - 1)));
}

// Works for any record whose m_szCode is an array; with a pointer member sizeof would give the
// size of the pointer.
template <typename T>
void SetKey(T& record, const CSimSecurity& s)
{
    record.m_dwMarket = s.key.m_dwMarket;
    SetCode(record.m_szCode, sizeof(record.m_szCode), s.key.m_szCode);
}

// Root of the random streams of one security. Callers hash a label, a day or a time on top of it,
// so a change here alters order books, fund flows, finance figures, ratings and news together.
std::uint64_t KeyHash(std::uint64_t seed, const CSimSecurity& s)
{
    return Hash(Hash(seed, s.key.m_dwMarket), s.key.m_szCode);
}

// State of a security's session day at t, at minute resolution with the partial minute.
struct LiveState {
    bool bTraded = false;    // the security trades on the session day
    bool bOpened = false;    // the opening call has happened
    int nDay = 0;
    int nMinute = -1;        // last whole minute reached, -1 before 09:30
    CSimDayBar bar;          // the whole day
    // Set together with bar. Quote reads through it without a check once bTraded and bOpened hold.
    std::shared_ptr<const CSimDayPath> path;
};

// Collects the day's bar, its path and the minute reached at t. When the security does not trade
// on the session day, only nDay is filled in.
LiveState Live(const CSimHistory& history, int nSecurity, std::int64_t t)
{
    LiveState st;
    st.nDay = CSimMarket::SessionDay(t);
    const auto bar = history.DayBar(nSecurity, st.nDay);
    if (!bar)
        return st;
    st.bTraded = true;
    st.bar = *bar;
    st.path = history.DayPath(nSecurity, st.nDay);
    // If t falls on a day without trading, the session day lies in the past and is looked at from
    // its last second, so it counts as opened and complete.
    const int sod = st.nDay == DayOfTime(t) ? SecondOfDay(t) : 86399;
    // The opening call is at 09:25, five minutes before minute 0. In between, bOpened is true
    // while nMinute is still -1.
    st.bOpened = sod >= 9 * 3600 + 25 * 60;
    st.nMinute = MinuteIndexAt(sod);
    return st;
}

// A volume in lots of 100 shares, as the quotes' auxiliary values count it.
std::int32_t TradeLots(double volume) { return static_cast<std::int32_t>(std::llround(volume / 100)); }

int ElapsedTradeSeconds(const LiveState& st, std::int64_t t)
{
    // A past session day counts in full: 14400 seconds are the four trading hours.
    if (st.nDay != DayOfTime(t))
        return 14400;
    const time_t tt = static_cast<time_t>(t);
    return GetTradeSeconds(&tt);
}

} // namespace

// Session state and quotes -------------------------------------------------------------------

CSimMarket::CSimMarket(std::uint64_t seed) : m_seed(seed), m_universe(seed), m_history(m_universe, seed)
{
    // A new user's own stocks: ten of both exchanges' best known, enough to fill a page of nine
    // charts.
    for (const auto& [dwMarket, szCode] :
         {std::pair{MARKET_SHSE, "600000"}, {MARKET_SHSE, "600036"}, {MARKET_SHSE, "600519"}, {MARKET_SHSE, "601318"},
          {MARKET_SHSE, "601398"}, {MARKET_SZSE, "000001"}, {MARKET_SZSE, "000333"}, {MARKET_SZSE, "000858"},
          {MARKET_SZSE, "002594"}, {MARKET_SZSE, "300750"}})
        if (const int i = m_universe.Find(dwMarket, szCode); i >= 0)
            m_own.push_back(i);
}

// On a trading day the stamp is t itself; otherwise it is 15:00 of the last trading day, so a
// quote asked for on a Saturday carries Friday's close if Friday traded.
std::int64_t CSimMarket::StampOf(std::int64_t t)
{
    const int day = SessionDay(t);
    return day == DayOfTime(t) ? t : DayStartUtc(day) + 15 * 3600;
}

// The trading day that t shows. It changes at midnight, not at the opening, so before 09:25 the
// session day is already the new day and its quotes have no prices yet.
int CSimMarket::SessionDay(std::int64_t t) { return TradingDayOnOrBefore(DayOfTime(t)); }

bool CSimMarket::InSession(std::int64_t t)
{
    const int day = DayOfTime(t);
    if (!IsTradingDay(day))
        return false;
    const int s = SecondOfDay(t);
    // Counts from 09:15, before the opening call, and includes the last second of both halves of
    // the day.
    return (s >= 9 * 3600 + 15 * 60 && s <= 11 * 3600 + 30 * 60) || (s >= 13 * 3600 && s <= 15 * 3600);
}

std::string CSimMarket::GbkName(int nSecurity) const
{
    const CSimSecurity* s = m_universe.Get(nSecurity);
    std::string gbk = s ? plat::WideToGbk(plat::Utf8ToWide(s->strName)) : std::string();
    // Quote copies the whole string into its name field without a limit of its own, so this cap is
    // what keeps the copy inside the field.
    if (gbk.size() > 15)
        gbk.resize(15);
    return gbk;
}

// Works the quote out anew from the history at each call. An unknown security gives an all-zero
// record, one that does not trade has its key, name and time, and before the opening call the
// previous close is added. Callers recognise these cases by a zero open or price.
report_t CSimMarket::Quote(int nSecurity, std::int64_t t) const
{
    report_t r{};
    const CSimSecurity* s = m_universe.Get(nSecurity);
    if (!s)
        return r;
    SetKey(r, *s);
    const std::string name = GbkName(nSecurity);
    std::memcpy(r.m_szName, name.data(), name.size());
    r.m_time = static_cast<std::int32_t>(StampOf(t));
    const LiveState st = Live(m_history, nSecurity, t);
    if (!st.bTraded)
        return r;
    r.m_fPrevClose = st.bar.fPrevClose;
    if (!st.bOpened)
        return r;
    const CSimDayPath& path = *st.path;
    r.m_fOpen = st.bar.fOpen;
    // Starts from the opening call, which alone makes up the quote between 09:25 and 09:30. The
    // sums run in double and are narrowed to float once at the end.
    double price = st.bar.fOpen, volume = path.fAuctionVolume, amount = path.fAuctionVolume * st.bar.fOpen;
    double high = st.bar.fOpen, low = st.bar.fOpen;
    for (int i = 0; i <= st.nMinute; ++i) {
        price = path.price[i];
        high = std::max(high, price);
        low = std::min(low, price);
        // Minute 0 holds the call's volume as well, which the totals started with, so it is taken
        // off there; the amount is treated the same way.
        volume += path.volume[i] - (i == 0 ? path.fAuctionVolume : 0);
        amount += path.amount[i] - (i == 0 ? path.fAuctionVolume * st.bar.fOpen : 0);
    }
    // The minute under way adds its deals so far; the last of them is the quote's deal.
    static const std::vector<CSimDeal> s_noDeals;
    const auto dayDeals = m_history.DayDeals(nSecurity, st.nDay);
    const std::vector<CSimDeal>* deals = dayDeals ? dayDeals.get() : &s_noDeals;
    const std::int64_t dayStart = DayStartUtc(st.nDay);
    // Seen from a later day, the cut-off is the session day's last second, which lets all its
    // deals through.
    const std::int64_t now = st.nDay == DayOfTime(t) ? t : dayStart + 86399;
    const auto byTime = [](const CSimDeal& d, std::int64_t at) { return d.t < at; };
    // Searching for now + 1 finds the first deal after now, so deals stamped exactly now are
    // counted.
    const auto upTo = std::lower_bound(deals->begin(), deals->end(), now + 1, byTime);
    // At 10:00:25 the last whole minute is index 30; the loop above took minutes 0 to 30, and this
    // one adds the deals from 10:00:01 to 10:00:25. With nMinute at 240 the day is complete, and
    // before 09:30 the opening call stands alone.
    if (st.nMinute >= 0 && st.nMinute < 240)
        for (auto d = std::lower_bound(deals->begin(), upTo, dayStart + MinuteSecondOfDay(st.nMinute) + 1, byTime); d != upTo; ++d) {
            price = d->fPrice;
            high = std::max(high, price);
            low = std::min(low, price);
            volume += d->fVolume;
            amount += d->fAmount;
        }
    // Points into the list that dayDeals holds, so dayDeals has to live until the deal flags are
    // set at the end.
    const CSimDeal* pLastDeal = upTo != deals->begin() ? &*(upTo - 1) : nullptr;
    r.m_fPrice = static_cast<float>(price);
    r.m_fHigh = static_cast<float>(high);
    r.m_fLow = static_cast<float>(low);
    r.m_fVolume = static_cast<float>(volume);
    r.m_fAmount = static_cast<float>(amount);

    // Three-second steps drive the order book and the last deal; after the close the book of the
    // day stands still.
    const std::uint64_t nStep = st.nMinute >= 240 ? (static_cast<std::uint64_t>(st.nDay) << 32) : static_cast<std::uint64_t>(t / 3);
    const std::uint64_t h = Hash(KeyHash(m_seed, *s), nStep);
    CSimRandom rnd(h);
    const double tick = s->nDecimals == 3 ? 0.001 : 0.01;
    const double limit = DailyLimitOf(*s, st.nDay);
    // A limit of 0 stands for no limit, and the bounds become too wide to matter. With a previous
    // close of 10.00 and a limit of 0.1 they are 11.00 and 9.00.
    const double up = limit > 0 ? RoundPrice(*s, st.bar.fPrevClose * (1 + limit)) : 1e12;
    const double down = limit > 0 ? RoundPrice(*s, st.bar.fPrevClose * (1 - limit)) : 0;
    const bool bStock = s->kind == SecurityKind::AShare || s->kind == SecurityKind::BShare;
    if (bStock) {
        for (int k = 0; k < 5; ++k) {
            // Bids start one tick under the price, except at the upper limit, where they start at
            // the price itself. At 11.00 with a limit of 11.00 the bids run from 11.00 to 10.96,
            // and the asks lie above the limit and become 0.
            const double bid = RoundPrice(*s, price - tick * (k + (price >= up ? 0 : 1)));
            const double ask = RoundPrice(*s, price + tick * (k + (price <= down ? 0 : 1)));
            r.m_fBuyPrice[k] = bid >= down ? static_cast<float>(bid) : 0.0f;
            r.m_fSellPrice[k] = ask <= up ? static_cast<float>(ask) : 0.0f;
            // Typical volume of a level: a stock with a billion tradable shares gets 20000, which
            // the draw spreads from 4000 to 40000 in whole lots of 100. A level without a price
            // has no volume.
            const double depth = std::max(100.0, s->dTradable * 2e-5);
            r.m_fBuyVolume[k] = r.m_fBuyPrice[k] > 0 ? static_cast<float>(std::round(depth * rnd.Uniform(0.2, 2.0) / 100) * 100) : 0;
            r.m_fSellVolume[k] = r.m_fSellPrice[k] > 0 ? static_cast<float>(std::round(depth * rnd.Uniform(0.2, 2.0) / 100) * 100) : 0;
        }
        r.m_fTurnover = s->dTradable > 0 ? static_cast<float>(volume / s->dTradable * 100.0) : 0;
    } else {
        // Index quotes carry market statistics in the order-book fields: level 2 of the bids and
        // asks the buy and sell amounts of the members' deals, level 3 their parts in large
        // orders, and the amounts of the members by kind.
        double buy = 0, sell = 0, bigBuy = 0, bigSell = 0, aAmount = 0, bAmount = 0;
        // Asks for the fund flow of each member, so an index's quote costs far more than a
        // stock's.
        for (int m : CompositeMembers(*s)) {
            const ffsnap_t f = FundFlowSnap(m, t);
            double total = 0;
            for (int k = 0; k < 5; ++k) {
                buy += f.m_class[k].m_fBuy;
                sell += f.m_class[k].m_fSell;
                // Classes 2 to 4 (large, institutional, super-institutional) count as large
                // orders.
                bigBuy += k >= 2 ? f.m_class[k].m_fBuy : 0;
                bigSell += k >= 2 ? f.m_class[k].m_fSell : 0;
                total += f.m_class[k].m_fBuy + f.m_class[k].m_fSell;
            }
            (m_universe.Get(m)->kind == SecurityKind::AShare ? aAmount : bAmount) += total;
        }
        r.m_fBuyVolume[1] = static_cast<float>(buy);
        r.m_fSellVolume[1] = static_cast<float>(sell);
        r.m_fBuyVolume[2] = static_cast<float>(bigBuy);
        r.m_fSellVolume[2] = static_cast<float>(bigSell);
        r.m_fBuyPrice[4] = static_cast<float>(aAmount);  // A shares
        r.m_fSellPrice[4] = static_cast<float>(bAmount); // B shares
        // Byte 112: the change in percent of the second (equal-weight) index line.
        r.m_fSellPrice[2] = static_cast<float>(IndexLinePercent(price, st.bar.fPrevClose));
        if (IsMarketIndexCode(s->key.m_szCode, s->key.m_dwMarket) || s->kind == SecurityKind::Sector) {
            // Between the opening call and 09:30 no minute is reached yet, so the count of minute
            // 0 is used. The pair is copied out because the vector is a temporary.
            const auto [advance, decline] = Breadth(nSecurity, st.nDay)[static_cast<std::size_t>(std::max(0, st.nMinute))];
            r.m_fAdvance = static_cast<float>(advance);
            r.m_fDecline = static_cast<float>(decline);
        }
    }
    // Rise speed is the change over the last five whole minutes; in the first five the open serves
    // as the base.
    const double base5 = st.nMinute >= 5 ? path.price[st.nMinute - 5] : st.bar.fOpen;
    r.m_fRiseSpeed = base5 > 0 ? static_cast<float>((price - base5) / base5 * 100.0) : 0;
    // The volume per minute so far today over the mean volume per minute of the five trading
    // days before.
    double before = 0;
    // Asks for no exact highs and lows, as only the volumes are read; this spares a sector the
    // work on its members' minutes.
    const std::vector<CSimDayBar> days =
        m_history.DayBars(nSecurity, PrevTradingDay(st.nDay), std::numeric_limits<int>::max(), 5);
    for (const CSimDayBar& b : days)
        before += b.fVolume;
    // At least one minute, which keeps the division sound at the opening.
    const double minutes = std::max(1.0, ElapsedTradeSeconds(st, t) / 60.0);
    // If five days traded 1200000 shares, that is 1000 a minute; 60000 shares in the first 30
    // minutes are 2000 a minute and give a ratio of 2. A young security is averaged over the days
    // it has.
    r.m_fVolumeRatio = before > 0 ? static_cast<float>(volume / minutes / (before / (days.size() * 240.0))) : 0.0f;
    // The sell side is what the deals so far sold, as the day's auxiliary minutes have it.
    r.m_fInnerVolume = std::clamp(static_cast<float>(InnerVolume(nSecurity, st.nDay, t)), 0.0f, r.m_fVolume);
    if (bStock) {
        r.m_nAux188 = TradeLots(r.m_fVolume);
        r.m_nAux168 = TradeLots(r.m_fInnerVolume);
    }
    // A quote announces the deal that happened since the quote before it, three seconds ago.
    if (InSession(t) && st.nDay == DayOfTime(t) && bStock && pLastDeal && t - pLastDeal->t < 3) {
        // Side 3 is a sale; other sides are announced as a buy.
        const bool bSell = pLastDeal->nSide == 3;
        r.m_dwFlags = REPORT_FLAG_NEW_DEAL | (bSell ? REPORT_FLAG_SELL : REPORT_FLAG_BUY);
        // The sign of the volume carries the side, which is why SortValue takes its absolute
        // value.
        r.m_fLastVolume = bSell ? -pLastDeal->fVolume : pLastDeal->fVolume;
    }
    return r;
}

// Minutes and deals --------------------------------------------------------------------------

std::vector<minute_t> CSimMarket::Minutes(int nSecurity, int nDay, std::int64_t t) const
{
    std::vector<minute_t> out;
    const CSimSecurity* s = m_universe.Get(nSecurity);
    const auto path = s ? m_history.DayPath(nSecurity, nDay) : nullptr;
    if (!path)
        return out;
    // A day other than that of t is given in full, 241 minutes. On the day of t the list ends at
    // the last whole minute and is empty before 09:30.
    int last = 240;
    if (nDay == DayOfTime(t))
        last = MinuteIndexAt(SecondOfDay(t));
    const std::int64_t start = DayStartUtc(nDay);
    double volume = 0, amount = 0;
    for (int i = 0; i <= last; ++i) {
        minute_t m{};
        m.m_nType = 1;
        SetKey(m, *s);
        m.m_time = static_cast<std::int32_t>(start + MinuteSecondOfDay(i));
        // Paths hold one price a minute, so a minute's range spans the previous price and its own:
        // from 10.00 to 10.05 the low is 10.00 and the high 10.05. Minute 0 has no range.
        const float prev = i == 0 ? path->price[0] : path->price[i - 1];
        m.m_fHigh = std::max(prev, path->price[i]);
        m.m_fLow = std::min(prev, path->price[i]);
        m.m_fPrice = path->price[i];
        // Volume and amount are running totals since the opening. Bars and DayFlowSnaps subtract
        // the previous minute to get a single one.
        volume += path->volume[i];
        amount += path->amount[i];
        m.m_fVolume = static_cast<float>(volume);
        m.m_fAmount = static_cast<float>(amount);
        out.push_back(m);
    }
    return out;
}

std::vector<minute_t> CSimMarket::ExtMinutes(int nSecurity, int nDay, std::int64_t t) const
{
    // The auxiliary values as the day's quotes carry them: cumulative sell and buy volumes (the
    // deals' own sides), for an index the advancing and declining stocks and the second
    // (equal-weight) index line, for a stock the cumulative trade difference.
    std::vector<minute_t> out = Minutes(nSecurity, nDay, t);
    const CSimSecurity* s = m_universe.Get(nSecurity);
    const auto deals = s ? m_history.DayDeals(nSecurity, nDay) : nullptr;
    if (!s || !deals)
        return {};
    const bool bIndex = s->kind == SecurityKind::Index;
    const auto bar = m_history.DayBar(nSecurity, nDay);
    const double prevClose = bar ? bar->fPrevClose : 0;
    const std::vector<std::pair<int, int>> breadth = bIndex ? Breadth(nSecurity, nDay) : std::vector<std::pair<int, int>>{};
    double sell = 0, total = 0;
    auto deal = deals->begin();
    for (std::size_t i = 0; i < out.size(); ++i) {
        minute_t& m = out[i];
        // Minutes and deals both ascend in time, so one cursor serves the whole day. A deal
        // stamped at the very end of a minute belongs to that minute.
        for (; deal != deals->end() && deal->t <= m.m_time; ++deal) {
            sell += deal->nSide == 3 ? deal->fVolume : 0;
            total += deal->fVolume;
        }
        // Volume and price are copied out before the writes below, which go over fields of the
        // same record.
        const float volume = m.m_fVolume;
        const float price = m.m_fPrice; // its bytes take the counts of an index
        // Both sides from the deals' sums, so that neither goes back by a rounding.
        const float inner = std::clamp(static_cast<float>(sell), 0.0f, volume);
        const float outer = static_cast<float>(std::max(0.0, total - sell));
        // The auxiliary values are written over the minute record by byte offset, so the offsets
        // 20 to 32 depend on the layout of minute_t and of whoever reads these records.
        auto* bytes = reinterpret_cast<BYTE*>(&m);
        std::memcpy(bytes + 20, &inner, 4);
        std::memcpy(bytes + 24, &outer, 4);
        if (bIndex) {
            // Breadth has an entry for each of the 241 minutes and both lists start at 09:30, so
            // the same index fits.
            const WORD wAdvance = static_cast<WORD>(breadth[i].first);
            const WORD wDecline = static_cast<WORD>(breadth[i].second);
            std::memcpy(bytes + 28, &wAdvance, 2);
            std::memcpy(bytes + 30, &wDecline, 2);
            // The second line as a price: with a close of 3000 and a price of 3030 the change of
            // 1% becomes 1.15%, which gives 3034.5.
            const float second = prevClose > 0 ? static_cast<float>(prevClose * (1 + IndexLinePercent(price, prevClose) / 100))
                                               : price;
            std::memcpy(bytes + 32, &second, 4);
        } else {
            // Buys minus sells in lots, written as the total less twice the sells: 1000 shares
            // with 400 sold give 10 - 2 * 4 = 2. A sector takes this branch too.
            const std::int32_t nDifference = TradeLots(volume) - 2 * TradeLots(inner);
            std::memcpy(bytes + 32, &nDifference, 4);
        }
    }
    return out;
}

double CSimMarket::InnerVolume(int nSecurity, int nDay, std::int64_t t) const
{
    const auto deals = m_history.DayDeals(nSecurity, nDay);
    double sell = 0;
    if (deals)
        for (const CSimDeal& d : *deals) {
            // The deals are in time order, so the first one after t ends the sum.
            if (d.t > t)
                break;
            sell += d.nSide == 3 ? d.fVolume : 0;
        }
    return sell;
}

std::vector<std::pair<int, int>> CSimMarket::Breadth(int nSecurity, int nDay) const
{
    // Holds an entry for each minute even for an unknown security, so callers may index it without
    // checking its size.
    std::vector<std::pair<int, int>> out(kMinutesPerDay);
    const CSimSecurity* s = m_universe.Get(nSecurity);
    if (!s)
        return out;
    // An index or a sector counts its members.
    const std::vector<int> stocks = CompositeMembers(*s);
    for (int i : stocks) {
        // Members that did not trade that day count on neither side.
        const auto bar = m_history.DayBar(i, nDay);
        const auto path = bar ? m_history.DayPath(i, nDay) : nullptr;
        if (!path)
            continue;
        for (int k = 0; k < kMinutesPerDay; ++k) {
            // A comparison adds 1 or 0. A price equal to the previous close counts as neither
            // advancing nor declining. The whole day is counted, so the caller has to pick the
            // minute it has reached.
            out[static_cast<std::size_t>(k)].first += path->price[k] > bar->fPrevClose;
            out[static_cast<std::size_t>(k)].second += path->price[k] < bar->fPrevClose;
        }
    }
    return out;
}

std::vector<int> CSimMarket::CompositeMembers(const CSimSecurity& s) const
{
    if (s.kind == SecurityKind::Index)
        return s.members;
    // The code of a sector's own security is its sector id in digits, which CategoryMembers looks
    // up. Stocks have no members and fall through to the empty list.
    if (s.kind == SecurityKind::Sector)
        return CategoryMembers(std::atoi(s.key.m_szCode));
    return {};
}

// The session day's deals up to and including t. PriceTable and DealPage build on it, so both show
// the same deals.
std::vector<deal_data_t> CSimMarket::Deals(int nSecurity, std::int64_t t) const
{
    std::vector<deal_data_t> out;
    const CSimSecurity* s = m_universe.Get(nSecurity);
    const int day = SessionDay(t);
    const auto deals = s ? m_history.DayDeals(nSecurity, day) : nullptr;
    if (!deals)
        return out;
    for (const CSimDeal& d : *deals) {
        if (d.t > t)
            break;
        deal_data_t r{};
        SetKey(r, *s);
        r.m_time = static_cast<std::int32_t>(d.t);
        r.m_fPrice = d.fPrice;
        r.m_fVolume = d.fVolume;
        r.m_nSide = d.nSide;
        out.push_back(r);
    }
    return out;
}

std::vector<deal_data_t> CSimMarket::DealPage(int nSecurity, std::int64_t t, int nPage, int* pnPageCount) const
{
    const std::vector<deal_data_t> all = Deals(nSecurity, t);
    const int n = static_cast<int>(all.size());
    // 10000 deals need (10000 + 31) / 32 = 313 a page and fill 32 pages; 100 deals keep the
    // minimum of 64 and fill two.
    const int size = std::max(kDealPageMin, (n + kMaxDealPages - 1) / kMaxDealPages);
    const int pages = (n + size - 1) / size;
    // Set before the page number is checked, so a caller who asks for a page out of range still
    // learns the count.
    if (pnPageCount)
        *pnPageCount = pages;
    if (nPage < 0 || nPage >= pages)
        return {};
    // Page 0 is the newest. Of 100 deals it holds numbers 36 to 99, and page 1 holds the remaining
    // 0 to 35. Deals within a page stay in time order, and pages shift as new deals arrive.
    const int end = n - nPage * size;
    const int begin = std::max(0, end - size);
    return {all.begin() + begin, all.begin() + end};
}

CSimPacket CSimMarket::PriceTable(int nSecurity, std::int64_t t) const
{
    // The map adds up the volume per price and keeps the prices ascending, the order in which the
    // pairs are written.
    std::map<float, float> table;
    for (const deal_data_t& d : Deals(nSecurity, t))
        table[d.m_fPrice] += d.m_fVolume;
    CSimPacket p;
    p.nType = PK_PRICE_TABLE;
    p.nCount = 1;
    price_table_head_t head{};
    if (const CSimSecurity* s = m_universe.Get(nSecurity))
        SetKey(head, *s);
    head.m_nCount = static_cast<std::int32_t>(table.size());
    // Lays out one head followed directly by its pairs. The buffer gets its full size first, since
    // the copies below write by offset.
    p.data.resize(sizeof(head) + table.size() * sizeof(price_pair_t));
    std::memcpy(p.data.data(), &head, sizeof(head));
    std::size_t at = sizeof(head);
    for (const auto& [price, volume] : table) {
        const price_pair_t pair{price, volume};
        std::memcpy(p.data.data() + at, &pair, sizeof(pair));
        at += sizeof(pair);
    }
    return p;
}

// Bars of every period and rights -------------------------------------------------------------

kdata_t CSimMarket::ToKData(const CSimSecurity& s, DWORD date, std::int64_t time, float o, float h, float l, float c,
                            float v, float a) const
{
    kdata_t k{};
    SetKey(k, s);
    k.m_date = date;
    k.m_time = static_cast<std::int32_t>(time);
    k.m_fOpen = o;
    k.m_fHigh = h;
    k.m_fLow = l;
    k.m_fClose = c;
    k.m_fVolume = v;
    k.m_fAmount = a;
    return k;
}

std::vector<CSimDayBar> CSimMarket::DayBarsWithToday(int nSecurity, int nLastDay, std::int64_t t, int nExactFrom,
                                                     std::size_t nMaxCount) const
{
    std::vector<CSimDayBar> bars = m_history.DayBars(nSecurity, nLastDay, nExactFrom, nMaxCount);
    // The session day's bar shows the state at t, not the whole day.
    const int session = SessionDay(t);
    // The history's bar knows the whole day, including what lies after t, so the session day is
    // overwritten with the quote at t.
    if (!bars.empty() && bars.back().nDay == session) {
        const report_t q = Quote(nSecurity, t);
        // Before the opening call the session day has no bar yet and is dropped, so a limited
        // request may return one bar fewer than nMaxCount.
        if (q.m_fOpen <= 0)
            bars.pop_back();
        else {
            CSimDayBar& b = bars.back();
            b.fOpen = q.m_fOpen;
            b.fHigh = q.m_fHigh;
            b.fLow = q.m_fLow;
            b.fClose = q.m_fPrice;
            b.fVolume = q.m_fVolume;
            b.fAmount = q.m_fAmount;
        }
    }
    return bars;
}

std::vector<kdata_t> CSimMarket::Bars(int nSecurity, SimPeriod period, int nDate, int nCount, std::int64_t t) const
{
    std::vector<kdata_t> out;
    const CSimSecurity* s = m_universe.Get(nSecurity);
    if (!s)
        return out;
    const int session = SessionDay(t);
    // A date of 0 or less means the latest, and a later one is held back to the session day.
    const int last = nDate <= 0 ? session : std::min(nDate, session);
    // The sign of the count is ignored: -100 asks for 100 as well.
    const int want = nCount == 0 ? kDefaultBars : std::abs(nCount);
    // Relies on the order of SimPeriod: Min1 and what follows it are minute periods.
    const bool bMinutes = period >= SimPeriod::Min1;
    if (!bMinutes) {
        struct Group {
            int key;
            int nFirstDay;
            CSimDayBar bar;
        };
        // Folds day bars into bars of the period and picks those asked for. It is a lambda because
        // sectors and indices go through it twice, first without exact ranges.
        const auto groupsOf = [&](const std::vector<CSimDayBar>& days) {
            std::vector<Group> groups;
            for (const CSimDayBar& d : days) {
                // Days with equal keys form one bar: the date itself, its week's Monday, 202309
                // for a day of September 2023, or 2023.
                int key = d.nDay;
                if (period == SimPeriod::Week)
                    key = AddDays(d.nDay, -((DayOfWeek(d.nDay) + 6) % 7)); // the Monday of its week
                else if (period == SimPeriod::Month)
                    key = d.nDay / 100;
                else if (period == SimPeriod::Year)
                    key = d.nDay / 10000;
                // Comparing with the last group is enough because the days ascend. The first day
                // sets the group's open, which later days leave alone.
                if (groups.empty() || groups.back().key != key) {
                    groups.push_back({key, d.nDay, d});
                    continue;
                }
                CSimDayBar& g = groups.back().bar;
                g.nDay = d.nDay; // a period's bar carries the date of its last trading day
                g.fHigh = std::max(g.fHigh, d.fHigh);
                g.fLow = std::min(g.fLow, d.fLow);
                g.fClose = d.fClose;
                g.fVolume += d.fVolume;
                g.fAmount += d.fAmount;
            }
            std::vector<Group> picked;
            // A period is kept if its last trading day is not after the date asked for, so a date
            // in the middle of a finished week leaves that week out.
            for (const Group& g : groups)
                if (g.bar.nDay <= last)
                    picked.push_back(g);
            // Keeps the newest bars when there are more than wanted.
            if (picked.size() > static_cast<std::size_t>(want))
                picked.erase(picked.begin(), picked.end() - want);
            return picked;
        };
        // Which days the answer spans is known from the bars alone; a sector's highs and lows
        // are then worked out for those days only.
        std::vector<Group> picked = groupsOf(DayBarsWithToday(nSecurity, session, t, std::numeric_limits<int>::max()));
        if ((s->kind == SecurityKind::Sector || s->kind == SecurityKind::Index) && !picked.empty())
            picked = groupsOf(DayBarsWithToday(nSecurity, session, t, picked.front().nFirstDay));
        for (const Group& g : picked) {
            const CSimDayBar& b = g.bar;
            out.push_back(ToKData(*s, static_cast<DWORD>(b.nDay), DayStartUtc(b.nDay) + 15 * 3600, b.fOpen, b.fHigh,
                                  b.fLow, b.fClose, b.fVolume, b.fAmount));
        }
        return out;
    }
    // Minute periods: the last ten trading days only.
    const int span = period == SimPeriod::Min1 ? 1 : period == SimPeriod::Min5 ? 5 : period == SimPeriod::Min15 ? 15
                   : period == SimPeriod::Min30 ? 30 : 60;
    // Ends up nine trading days before the session day, so ten days can be chosen.
    int oldest = session;
    for (int k = 1; k < kMinuteHistoryDays; ++k)
        oldest = PrevTradingDay(oldest);
    // In minute periods the count limits the days, not the bars: a count of 3 returns the bars of
    // three days. Inserting at the front keeps the days ascending.
    std::vector<int> chosen;
    for (int d = TradingDayOnOrBefore(last); d >= oldest && static_cast<int>(chosen.size()) < std::min(want, kMinuteHistoryDays);
         d = PrevTradingDay(d))
        chosen.insert(chosen.begin(), d);
    for (int day : chosen) {
        // Past days are read as of their last second, the session day as of t.
        const std::vector<minute_t> mins = Minutes(nSecurity, day, day == session ? t : DayStartUtc(day) + 86399);
        float prevVolume = 0, prevAmount = 0;
        for (std::size_t i = 0; i < mins.size();) {
            // Minute 0 (09:30, with the opening call) joins the first bar of every period.
            const int index = static_cast<int>(i);
            // Index of the minute that closes the bar. With five minutes the first bar covers 0 to
            // 5 and the next 6 to 10. Morning bars stop at index 120 (11:30) and the afternoon
            // counts from there, so an hourly bar starting at 121 ends at 180.
            const int end = index <= 120 ? std::min(120, std::max(span, (index + span - 1) / span * span))
                                         : 120 + (index - 120 + span - 1) / span * span;
            // The bar under way stops at the last minute reached.
            const std::size_t stop = std::min<std::size_t>(mins.size(), static_cast<std::size_t>(end) + 1);
            // A bar opens at the price of the minute before it, which is already there when the
            // bar begins; the first bar of a day opens at minute 0.
            float o = i == 0 ? mins[0].m_fPrice : mins[i - 1].m_fPrice;
            float h = o, l = o, c = o;
            for (std::size_t j = i; j < stop; ++j) {
                h = std::max(h, mins[j].m_fHigh);
                l = std::min(l, mins[j].m_fLow);
                c = mins[j].m_fPrice;
            }
            if (i == 0)
                o = mins[0].m_fPrice;
            const minute_t& tail = mins[stop - 1];
            // An unfinished bar already carries the time of its planned end.
            const std::int64_t barEnd = DayStartUtc(day) + MinuteSecondOfDay(std::min(end, 240));
            const time_t tt = static_cast<time_t>(barEnd);
            // The minutes hold running totals, so the bar's own volume and amount are the
            // differences to the end of the bar before. Both start again at 0 with each day.
            out.push_back(ToKData(*s, ToStockTimeMin(&tt), barEnd, o, h, l, c, tail.m_fVolume - prevVolume,
                                  tail.m_fAmount - prevAmount));
            prevVolume = tail.m_fVolume;
            prevAmount = tail.m_fAmount;
            // The closing index is at least the current one, so stop lies beyond i and the loop
            // moves on.
            i = stop;
        }
    }
    return out;
}

std::vector<drdata_t> CSimMarket::RightsRecords(int nSecurity, std::int64_t t) const
{
    std::vector<drdata_t> out;
    const CSimSecurity* s = m_universe.Get(nSecurity);
    if (!s)
        return out;
    // Cuts at the session day, so an event shows from midnight of its ex-date on and not earlier.
    for (const CSimRightsEvent& e : m_history.RightsEvents(nSecurity, SessionDay(t))) {
        drdata_t d{};
        SetKey(d, *s);
        d.m_date = static_cast<DWORD>(e.nDay);
        d.m_fBonus = e.fBonus;
        d.m_fRights = e.fRights;
        d.m_fRightsPrice = e.fRightsPrice;
        d.m_fDividend = e.fDividend;
        out.push_back(d);
    }
    return out;
}

// Fund flow ------------------------------------------------------------------------------------

namespace {

// The investor classes' parts of a day's amount: retail, medium, large, institutional,
// super-institutional.
constexpr double kClassShares[5] = {0.38, 0.24, 0.18, 0.12, 0.08};

} // namespace

// Sets each class's net inflow as a fraction of its own amount. The day's change drives it, and
// the seed adds noise of up to 0.1 either way.
void DayFlowBias(std::uint64_t h, double change, double out[5])
{
    CSimRandom r(h);
    // Retail money tends to run against the large classes, which follow the day's change.
    const double lean[5] = {-0.6, 0.2, 0.7, 0.9, 1.0};
    // A rise of 5% gives a direction of 0.2: retail leans -0.12 and the super-institutional class
    // 0.2 before the noise. Changes beyond 12.5% have no further effect.
    const double direction = std::clamp(change * 4, -0.5, 0.5);
    for (int i = 0; i < 5; ++i)
        out[i] = std::clamp(lean[i] * direction + r.Uniform(-0.1, 0.1), -0.6, 0.6);
}

// DayNetInflow and DayFlowSnaps both seed DayFlowBias with this, which makes the bias of a past
// day the same in the daily figures and in the minutes.
std::uint64_t CSimMarket::FlowSeed(const CSimSecurity& s, int nDay) const
{
    return Hash(KeyHash(m_seed, s), static_cast<std::uint64_t>(nDay) ^ 0xFF);
}

// Net inflow by class for a completed day. The bias follows the day's close, so a bar that shows
// only part of a day would give another result; FundFlowDays uses the minutes for the session day
// instead.
void CSimMarket::DayNetInflow(int nSecurity, const CSimDayBar& bar, double out[5]) const
{
    std::fill(out, out + 5, 0.0);
    const CSimSecurity& s = *m_universe.Get(nSecurity);
    const std::vector<int> members = CompositeMembers(s);
    if (s.kind == SecurityKind::Index || s.kind == SecurityKind::Sector) {
        for (int m : members)
            if (const auto mb = m_history.DayBar(m, bar.nDay)) {
                double part[5];
                DayNetInflow(m, *mb, part);
                for (int i = 0; i < 5; ++i)
                    out[i] += part[i];
            }
        return;
    }
    double bias[5];
    DayFlowBias(FlowSeed(s, bar.nDay), bar.fPrevClose > 0 ? bar.fClose / bar.fPrevClose - 1 : 0, bias);
    // The class's amount times its bias: at 100 million with the retail part of 0.38 and a bias of
    // -0.1 the result is -3.8 million. The parts add up to 1, so the classes divide the whole
    // amount.
    for (int i = 0; i < 5; ++i)
        out[i] = static_cast<double>(bar.fAmount) * kClassShares[i] * bias[i];
}

// Running buy and sell amounts by class for all minutes of a day. It takes no time and always
// works on the full day, since the shift below needs the day's totals; FundFlowSnaps cuts the list
// to the minutes reached.
std::vector<ffsnap_t> CSimMarket::DayFlowSnaps(int nSecurity, int nDay) const
{
    std::vector<ffsnap_t> out;
    const CSimSecurity& s = *m_universe.Get(nSecurity);
    const std::vector<minute_t> mins = Minutes(nSecurity, nDay, DayStartUtc(nDay) + 86399);
    if (mins.empty())
        return out;
    out.resize(mins.size());
    for (std::size_t k = 0; k < mins.size(); ++k) {
        SetKey(out[k], s);
        out[k].m_time = mins[k].m_time;
    }
    if (s.kind == SecurityKind::Index || s.kind == SecurityKind::Sector) {
        // A composite's flow is its members' flows summed minute by minute.
        for (int m : CompositeMembers(s)) {
            const std::vector<ffsnap_t> member = DayFlowSnaps(m, nDay);
            // Adds the member's minutes by index; the bound on both lists guards against lists of
            // different length.
            for (std::size_t k = 0; k < member.size() && k < out.size(); ++k)
                for (int i = 0; i < 5; ++i) {
                    out[k].m_class[i].m_fBuy += member[k].m_class[i].m_fBuy;
                    out[k].m_class[i].m_fSell += member[k].m_class[i].m_fSell;
                }
        }
        return out;
    }
    // Each minute leans with its own move; the leans are then shifted so that the day's net
    // inflow of each class is the day's figure, whenever it is asked for.
    const auto bar = m_history.DayBar(nSecurity, nDay);
    double bias[5];
    DayFlowBias(FlowSeed(s, nDay), bar && bar->fPrevClose > 0 ? bar->fClose / bar->fPrevClose - 1 : 0, bias);
    // One lean for each minute and class, stored flat: class i of minute k is at k * 5 + i.
    std::vector<double> amounts(mins.size()), leans(mins.size() * 5);
    double total = 0, mean[5] = {};
    float prevAmount = 0, prevPrice = mins[0].m_fPrice;
    for (std::size_t k = 0; k < mins.size(); ++k) {
        amounts[k] = mins[k].m_fAmount - prevAmount;
        total += amounts[k];
        // A rising minute leans to buying, a falling one to selling, and an unchanged one to
        // neither.
        const double direction = mins[k].m_fPrice > prevPrice ? 0.04 : mins[k].m_fPrice < prevPrice ? -0.04 : 0;
        CSimRandom r(Hash(KeyHash(m_seed, s), static_cast<std::uint64_t>(mins[k].m_time)));
        for (int i = 0; i < 5; ++i) {
            leans[k * 5 + static_cast<std::size_t>(i)] = 2 * (direction + r.Uniform(-0.05, 0.05));
            // Adds up the leans weighted by amount, so that their mean can be removed below.
            mean[i] += amounts[k] * leans[k * 5 + static_cast<std::size_t>(i)];
        }
        prevAmount = mins[k].m_fAmount;
        prevPrice = mins[k].m_fPrice;
    }
    double cumulative[5][2] = {};
    for (std::size_t k = 0; k < mins.size(); ++k) {
        for (int i = 0; i < 5; ++i) {
            // Removes the weighted mean and puts the day's bias in its place. Amounts of 100 and
            // 300 with leans of 0.08 and 0 have a mean of 0.02; a bias of 0.1 makes them 0.16 and
            // 0.08, and 16 + 24 = 40 is 0.1 of the 400 traded.
            const double lean = leans[k * 5 + static_cast<std::size_t>(i)] - (total > 0 ? mean[i] / total : 0) + bias[i];
            const double part = amounts[k] * kClassShares[i];
            // Splits the part so that buy plus sell is the part and buy minus sell is part times
            // lean. A lean is at most 0.18 + 0.18 + 0.6 = 0.96 in size, so neither side shrinks;
            // larger constants would have to keep it below 1.
            cumulative[i][0] += part * (1 - lean) / 2;
            cumulative[i][1] += part * (1 + lean) / 2;
            out[k].m_class[i].m_fSell = static_cast<float>(cumulative[i][0]);
            out[k].m_class[i].m_fBuy = static_cast<float>(cumulative[i][1]);
        }
    }
    return out;
}

std::vector<amount_day_data_t> CSimMarket::FundFlowDays(int nSecurity, int nDate, int nCount, std::int64_t t) const
{
    std::vector<amount_day_data_t> out;
    const CSimSecurity* s = m_universe.Get(nSecurity);
    if (!s)
        return out;
    const int session = SessionDay(t);
    const int last = nDate <= 0 ? session : std::min(nDate, session);
    const int want = nCount == 0 ? kDefaultBars : std::abs(nCount);
    // No exact ranges are asked for, since the flow uses neither highs nor lows.
    const std::vector<CSimDayBar> bars =
        DayBarsWithToday(nSecurity, last, t, std::numeric_limits<int>::max(), static_cast<std::size_t>(want));
    for (const CSimDayBar& b : bars) {
        amount_day_data_t d{};
        SetKey(d, *s);
        d.m_date = static_cast<DWORD>(b.nDay);
        d.m_time = static_cast<std::int32_t>(DayStartUtc(b.nDay) + 15 * 3600);
        // The session day's figures are its minutes' so far, as the fund-flow list has them.
        double net[5], amount = b.fAmount;
        // Both net and amount come from the same snapshot, so the strength below fits the
        // fund-flow list at the same t.
        if (b.nDay == session) {
            const ffsnap_t snap = FundFlowSnap(nSecurity, t);
            amount = 0;
            for (int i = 0; i < 5; ++i) {
                net[i] = snap.m_class[i].m_fBuy - snap.m_class[i].m_fSell;
                amount += snap.m_class[i].m_fBuy + snap.m_class[i].m_fSell;
            }
        } else {
            DayNetInflow(nSecurity, b, net);
        }
        for (int i = 0; i < 5; ++i) {
            d.m_fNetInflow[i] = static_cast<float>(net[i]);
            // Strength is the class's net inflow in percent of the whole day's amount, not of the
            // class's own.
            d.m_fStrength[i] = amount > 0 ? static_cast<float>(net[i] / amount * 100.0) : 0;
        }
        out.push_back(d);
    }
    return out;
}

std::vector<ffsnap_t> CSimMarket::FundFlowSnaps(int nSecurity, std::int64_t t) const
{
    if (!m_universe.Get(nSecurity))
        return {};
    const int day = SessionDay(t);
    std::vector<ffsnap_t> out = DayFlowSnaps(nSecurity, day);
    // Cuts the full day to the number of whole minutes at t, so the figures of a minute already
    // shown stay the same as the day goes on. Before 09:30 nothing is left.
    out.resize(std::min(out.size(), Minutes(nSecurity, day, t).size()));
    return out;
}

ffsnap_t CSimMarket::FundFlowSnap(int nSecurity, std::int64_t t) const
{
    const std::vector<ffsnap_t> snaps = FundFlowSnaps(nSecurity, t);
    // The last whole minute stands for the state at t; deals of the minute under way are not in
    // it. Without any minute the amounts are zero, but the key and the time are still set below.
    ffsnap_t f = snaps.empty() ? ffsnap_t{} : snaps.back();
    if (const CSimSecurity* s = m_universe.Get(nSecurity))
        SetKey(f, *s);
    f.m_time = static_cast<std::int32_t>(StampOf(t));
    return f;
}

std::vector<amount_minute_data_t> CSimMarket::FundFlowMinutes(int nSecurity, std::int64_t t) const
{
    std::vector<amount_minute_data_t> out;
    // The snapshots are running totals, so each record shows the net inflow since the opening and
    // not that of its minute alone.
    for (const ffsnap_t& f : FundFlowSnaps(nSecurity, t)) {
        amount_minute_data_t m{};
        m.m_dwMarket = f.m_dwMarket;
        std::memcpy(m.m_szCode, f.m_szCode, sizeof(m.m_szCode));
        const time_t tt = f.m_time;
        m.m_date = static_cast<DWORD>(ToStockTimeDay(&tt));
        m.m_time = f.m_time;
        double total = 0;
        for (int i = 0; i < 5; ++i)
            total += f.m_class[i].m_fBuy + f.m_class[i].m_fSell;
        for (int i = 0; i < 5; ++i) {
            m.m_fNetInflow[i] = f.m_class[i].m_fBuy - f.m_class[i].m_fSell;
            // Measured against the amount of all classes up to this minute, and 0 while nothing
            // has been traded.
            m.m_fStrength[i] = total > 0 ? static_cast<float>(m.m_fNetInflow[i] / total * 100.0) : 0;
        }
        out.push_back(m);
    }
    return out;
}

fflist_t CSimMarket::FundFlowRow(int nSecurity, std::int64_t t) const
{
    fflist_t row{};
    const CSimSecurity* s = m_universe.Get(nSecurity);
    if (!s)
        return row;
    SetKey(row, *s);
    const ffsnap_t snap = FundFlowSnap(nSecurity, t);
    double buy = 0, sell = 0;
    for (int i = 0; i < 5; ++i) {
        buy += snap.m_class[i].m_fBuy;
        sell += snap.m_class[i].m_fSell;
        row.m_fClassNetInflow[i] = snap.m_class[i].m_fBuy - snap.m_class[i].m_fSell;
    }
    const double amount = buy + sell;
    row.m_fAmount = static_cast<float>(amount);
    row.m_fBuyAmount = static_cast<float>(buy);
    row.m_fSellAmount = static_cast<float>(sell);
    row.m_fNetInflow = static_cast<float>(buy - sell);
    row.m_fStrength = amount > 0 ? static_cast<float>((buy - sell) / amount * 100) : 0;
    // Large orders are classes 2 to 4, as in the index quotes.
    const float big = row.m_fClassNetInflow[2] + row.m_fClassNetInflow[3] + row.m_fClassNetInflow[4];
    row.m_fBigStrength = amount > 0 ? static_cast<float>(big / amount * 100) : 0;
    for (int i = 0; i < 5; ++i)
        row.m_fClassStrength[i] = amount > 0 ? static_cast<float>(row.m_fClassNetInflow[i] / amount * 100) : 0;
    // One day more than the longest span: before the opening call DayBarsWithToday drops the
    // session day, and 60 days are still left.
    const std::vector<amount_day_data_t> days = FundFlowDays(nSecurity, 0, 61, t);
    const int spans[3] = {5, 10, 60};
    for (int k = 0; k < 3; ++k) {
        double net = 0;
        // Counts back from the newest day, so each span includes the session day so far. A short
        // history adds up what it has.
        for (int i = 0; i < spans[k] && i < static_cast<int>(days.size()); ++i)
            for (float v : days[days.size() - 1 - i].m_fNetInflow)
                net += v;
        row.m_fNetInflowDays[k] = static_cast<float>(net);
        // The present day's amount stands in for that of each day of the span: a net inflow of 30
        // million over 5 days at 100 million a day gives 6%.
        row.m_fStrengthDays[k] = amount > 0 ? static_cast<float>(net / (amount * spans[k]) * 100) : 0;
    }
    double lastWeek = 0;
    // The five trading days before the latest five, whatever calendar weeks they fall in.
    for (std::size_t i = 5; i < 10 && i < days.size(); ++i)
        for (float v : days[days.size() - 1 - i].m_fNetInflow)
            lastWeek += v;
    row.m_fNetInflowLastWeek = static_cast<float>(lastWeek);
    return row;
}

// Finance and ratings --------------------------------------------------------------------------

stockfinance_t CSimMarket::Finance(int nSecurity) const
{
    stockfinance_t f{};
    const CSimSecurity* s = m_universe.Get(nSecurity);
    if (!s || (s->kind != SecurityKind::AShare && s->kind != SecurityKind::BShare))
        return f;
    SetKey(f, *s);
    // The figures are drawn one after another from one stream, so a draw added or moved in the
    // middle changes all figures after it.
    CSimRandom r(Hash(KeyHash(m_seed, *s), "finance"));
    // The report is the same for any t. Its nine months are built into the factor 0.75 below and
    // into the 4 / 3 of the quarterly text.
    const int year = 2023;
    f.m_dwReportDate = static_cast<DWORD>(year * 10000 + 930);
    f.m_dwPublishDate = static_cast<DWORD>(year * 10000 + 1028);
    f.m_dwListingDate = static_cast<DWORD>(s->nListDate);
    const double price = s->dBasePrice;
    // The base price is 8 to 60 times a year's earnings, of which three quarters are reported: at
    // a price of 20 and a draw of 20 this gives 0.75.
    f.m_fEps = static_cast<float>(price / r.Uniform(8, 60) * 0.75);
    f.m_fNetAssetsPerShare = static_cast<float>(price / r.Uniform(0.8, 6));
    f.m_fRoe = f.m_fNetAssetsPerShare > 0 ? f.m_fEps / f.m_fNetAssetsPerShare * 100 : 0;
    f.m_fCashFlowPerShare = static_cast<float>(f.m_fEps * r.Uniform(0.5, 1.8));
    f.m_fReservePerShare = static_cast<float>(f.m_fNetAssetsPerShare * r.Uniform(0.1, 0.5));
    f.m_fUndistributedPerShare = static_cast<float>(f.m_fNetAssetsPerShare * r.Uniform(0.2, 0.6));
    f.m_fEquityRatio = static_cast<float>(r.Uniform(20, 80));
    f.m_fProfitGrowth = static_cast<float>(r.Uniform(-40, 80));
    f.m_fRevenueGrowth = static_cast<float>(r.Uniform(-20, 60));
    f.m_fGrossMargin = static_cast<float>(r.Uniform(5, 70));
    f.m_fAdjustedNetAssets = f.m_fNetAssetsPerShare * 0.98f;
    const double shares = s->dShares;
    f.m_fEquity = static_cast<float>(f.m_fNetAssetsPerShare * shares);
    // The ratio lies between 20 and 80, so the division is sound and the total exceeds the equity:
    // at 40 it is 2.5 times as large. The liabilities are the difference, which keeps the balance
    // even.
    f.m_fTotalAssets = static_cast<float>(f.m_fEquity / (f.m_fEquityRatio / 100));
    f.m_fTotalLiabilities = f.m_fTotalAssets - f.m_fEquity;
    f.m_fCurrentAssets = f.m_fTotalAssets * static_cast<float>(r.Uniform(0.3, 0.7));
    f.m_fFixedAssets = f.m_fTotalAssets * static_cast<float>(r.Uniform(0.1, 0.4));
    f.m_fIntangibleAssets = f.m_fTotalAssets * static_cast<float>(r.Uniform(0.01, 0.08));
    f.m_fCurrentLiabilities = f.m_fTotalLiabilities * static_cast<float>(r.Uniform(0.5, 0.9));
    f.m_fLongTermLiabilities = f.m_fTotalLiabilities - f.m_fCurrentLiabilities;
    f.m_fCapitalReserve = static_cast<float>(f.m_fReservePerShare * shares);
    f.m_fNetProfit = static_cast<float>(f.m_fEps * shares);
    f.m_fTotalProfit = f.m_fNetProfit * 1.25f;
    f.m_fOperatingProfit = f.m_fTotalProfit * 0.97f;
    // Derives revenue from profit, so that the net margin lies between 4% and 30%.
    f.m_fMainRevenue = static_cast<float>(f.m_fNetProfit / r.Uniform(0.04, 0.3));
    f.m_fMainProfit = f.m_fMainRevenue * f.m_fGrossMargin / 100;
    f.m_fInvestmentIncome = f.m_fTotalProfit * 0.03f;
    f.m_fNonOperating = f.m_fTotalProfit * 0.01f;
    f.m_fUndistributedProfit = static_cast<float>(f.m_fUndistributedPerShare * shares);
    f.m_fOperatingCashFlow = static_cast<float>(f.m_fCashFlowPerShare * shares);
    // The sign is opposite to the operating cash flow, of which investment uses up 20% to 90%.
    f.m_fInvestingCashFlow = -f.m_fOperatingCashFlow * static_cast<float>(r.Uniform(0.2, 0.9));
    f.m_fFinancingCashFlow = f.m_fOperatingCashFlow * static_cast<float>(r.Uniform(-0.5, 0.3));
    f.m_fCashIncrease = f.m_fOperatingCashFlow + f.m_fInvestingCashFlow + f.m_fFinancingCashFlow;
    f.m_fTotalShares = static_cast<float>(shares);
    // A security is either an A or a B share; the other field stays 0.
    if (s->kind == SecurityKind::AShare)
        f.m_fAShares = static_cast<float>(s->dTradable);
    else
        f.m_fBShares = static_cast<float>(s->dTradable);
    // What is not tradable is restricted. The four kinds below take 0.4, 0.3, 0.2 and 0.1 of it,
    // which add up to the whole.
    f.m_fRestricted = static_cast<float>(shares - s->dTradable);
    f.m_fStateShares = f.m_fRestricted * 0.4f;
    f.m_fDomesticLegalPerson = f.m_fRestricted * 0.3f;
    f.m_fDomesticNaturalPerson = f.m_fRestricted * 0.2f;
    f.m_fOtherPromoter = f.m_fRestricted * 0.1f;
    return f;
}

stockrating_t CSimMarket::Rating(int nSecurity) const
{
    stockrating_t r{};
    const CSimSecurity* s = m_universe.Get(nSecurity);
    if (!s || (s->kind != SecurityKind::AShare && s->kind != SecurityKind::BShare))
        return r;
    SetKey(r, *s);
    // A label of its own keeps the ratings unchanged when draws are added to Finance.
    CSimRandom rnd(Hash(KeyHash(m_seed, *s), "rating"));
    r.m_nGrowthStars = rnd.Int(1, 5);
    r.m_nRatingStars = rnd.Int(1, 5);
    r.m_fForecastPrice = static_cast<float>(s->dBasePrice * rnd.Uniform(0.9, 1.4));
    r.m_nHolders = rnd.Int(20000, 900000);
    // Spreads the tradable shares over the holders just drawn, whose lower bound of 20000 rules
    // out a division by zero.
    r.m_fAvgHolding = static_cast<float>(s->dTradable / r.m_nHolders);
    return r;
}

// Categories, sorting and rankings --------------------------------------------------------------

void CSimMarket::SetOwnStocks(std::vector<int> members)
{
    std::lock_guard lock(m_ownMutex);
    m_own = std::move(members);
}

std::vector<int> CSimMarket::OwnStocks() const
{
    // Returns a copy made under the lock, so callers can go through the list while SetOwnStocks
    // replaces it.
    std::lock_guard lock(m_ownMutex);
    return m_own;
}

std::vector<int> CSimMarket::CategoryMembers(int nCategory) const
{
    std::vector<int> out;
    // The number is tried as the own list, then as a sector id, then as a sector class, and last
    // as one of the fixed categories. An unknown number matches nothing and gives an empty list.
    if (nCategory == CATEGORY_OWN)
        return OwnStocks();
    if (const CSimSector* sector = m_universe.FindSector(nCategory))
        return sector->members;
    // A sector class lists the indices of its sectors.
    for (const CSimSector& sector : m_universe.Sectors())
        if (sector.nClass == nCategory)
            out.push_back(m_universe.Find(MARKET_CNBI, std::to_string(sector.nId).c_str()));
    if (!out.empty())
        return out;
    const auto& all = m_universe.Securities();
    // The position in Securities() is the number by which Get and Find know a security, so it can
    // be returned as it is.
    for (std::size_t i = 0; i < all.size(); ++i) {
        const CSimSecurity& s = all[i];
        const char* code = s.key.m_szCode;
        const bool bA = s.kind == SecurityKind::AShare, bB = s.kind == SecurityKind::BShare;
        const bool bShanghai = s.key.m_dwMarket == MARKET_SHSE;
        bool in = false;
        switch (nCategory) {
        case CATEGORY_SH_ALL: in = (bA || bB) && bShanghai; break;
        case CATEGORY_SZ_ALL: in = (bA || bB) && s.key.m_dwMarket == MARKET_SZSE; break;
        case CATEGORY_HS_A: in = bA; break;
        case CATEGORY_SH_A: in = bA && bShanghai; break;
        // Shenzhen is taken here as not Shanghai, which holds as long as A and B shares come from
        // these two exchanges.
        case CATEGORY_SZ_A: in = bA && !bShanghai; break;
        case CATEGORY_SME: in = bA && std::strncmp(code, "002", 3) == 0; break;
        case CATEGORY_CHINEXT:
        case CATEGORY_CHINEXT_SECTOR: in = bA && std::strncmp(code, "300", 3) == 0; break;
        case CATEGORY_STAR: in = bA && std::strncmp(code, "688", 3) == 0; break;
        case CATEGORY_HS_B: in = bB; break;
        case CATEGORY_SH_B: in = bB && bShanghai; break;
        case CATEGORY_SZ_B: in = bB && !bShanghai; break;
        case CATEGORY_INDEX: in = s.kind == SecurityKind::Index; break;
        case CATEGORY_SECTOR_INDEX:
        case CATEGORY_SECTORS: in = s.kind == SecurityKind::Sector; break;
        default: break;
        }
        if (in)
            out.push_back(static_cast<int>(i));
    }
    return out;
}

// Reads one column of the quote or fund-flow list as a number. For an item it does not know it
// returns false and leaves *pValue alone.
bool CSimMarket::SortValue(int nSecurity, int nItem, std::int64_t t, double* pValue) const
{
    const report_t q = Quote(nSecurity, t);
    const double prev = q.m_fPrevClose;
    // Yields 0 when the security has no price or no previous close, so one without trading ranks
    // as unchanged instead of as a fall of 100%.
    const auto pct = [&](double v) { return prev > 0.0001 && q.m_fPrice > 0.0001 ? v : 0.0; };
    double v = 0;
    switch (nItem) {
    case 0: v = std::atof(q.m_szCode); break;
    case 2: v = prev; break;
    case 3: v = q.m_fOpen; break;
    case 4: v = q.m_fHigh; break;
    case 5: v = q.m_fLow; break;
    case 6: v = q.m_fPrice; break;
    case 7: v = q.m_fVolume; break;
    case 8: v = q.m_fAmount; break;
    // Balance of the first four bid and ask levels from -100 to 100: 300 bid against 100 asked
    // gives 300 * 200 / 400 - 100 = 50. An empty book gives 0.
    case 11: {
        double b = 0, a = 0;
        for (int k = 0; k < 4; ++k) {
            b += q.m_fBuyVolume[k];
            a += q.m_fSellVolume[k];
        }
        v = b + a > 0.0001 ? b * 200 / (b + a) - 100 : 0;
        break;
    }
    case 12: v = pct(q.m_fPrice - prev); break;
    case 13: v = pct((q.m_fPrice - prev) * 100 / std::max(prev, 0.0001)); break;
    case 14: v = pct((q.m_fHigh - q.m_fLow) * 100 / std::max(prev, 0.0001)); break;
    case 15: v = q.m_fVolume > 0 ? q.m_fAmount / q.m_fVolume : 0; break;
    case 16: v = q.m_fRiseSpeed; break;
    case 17: v = q.m_fVolumeRatio; break;
    case 18: v = q.m_fInnerVolume; break;
    case 19: v = q.m_fVolume - q.m_fInnerVolume; break;
    // Sales carry a negative volume, so the size is compared without its sign.
    case 20: v = std::abs(q.m_fLastVolume); break;
    case 25: v = q.m_fTurnover; break;
    default: {
        // Items 27 to 50 belong to the fund flow. Checking the range first avoids building the
        // costly row for an unknown item.
        if (nItem < 27 || nItem > 50)
            return false;
        const fflist_t f = FundFlowRow(nSecurity, t);
        // Between 41 and 46 odd items are net inflows and even ones strengths over 5, 10 and 60
        // days: 43 reads index 1 of the inflows and 44 index 1 of the strengths. Items 27 and 48
        // have no value and return false.
        if (nItem == 28) v = f.m_fAmount;
        else if (nItem >= 29 && nItem <= 33) v = f.m_fClassNetInflow[nItem - 29];
        else if (nItem >= 34 && nItem <= 38) v = f.m_fClassStrength[nItem - 34];
        else if (nItem == 39) v = f.m_fNetInflow;
        else if (nItem == 40) v = f.m_fStrength;
        else if (nItem >= 41 && nItem <= 46) v = (nItem % 2 == 1) ? f.m_fNetInflowDays[(nItem - 41) / 2] : f.m_fStrengthDays[(nItem - 42) / 2];
        else if (nItem == 47) v = f.m_fBigStrength;
        else if (nItem == 49) v = f.m_fSellAmount;
        else if (nItem == 50) v = f.m_fBuyAmount;
        else return false;
    }
    }
    *pValue = v;
    return true;
}

std::vector<sortresult_t> CSimMarket::Sort(int nCategory, int nItem, int nOrder, int nStart, int nCount, std::int64_t t) const
{
    std::vector<std::pair<double, int>> ranked;
    for (int i : CategoryMembers(nCategory)) {
        double v = 0;
        // Ranks by the first two GBK bytes, the first character of a Chinese name. Names that
        // share it keep the category's order. Reading through c_str() gives 0 for the second byte
        // of a one-byte name.
        if (nItem == 1) // by name: the GBK bytes
            v = static_cast<unsigned char>(GbkName(i)[0]) * 256.0 + static_cast<unsigned char>(GbkName(i).c_str()[1]);
        else if (!SortValue(i, nItem, t, &v))
            return {};
        ranked.push_back({v, i});
    }
    // A stable sort keeps the category's order among equal values, so pages fetched one by one fit
    // together. An order of 1 is descending, any other ascending.
    std::stable_sort(ranked.begin(), ranked.end(), [&](const auto& a, const auto& b) {
        return nOrder == 1 ? a.first > b.first : a.first < b.first;
    });
    std::vector<sortresult_t> out;
    // A negative start counts as 0, and a count of 0 or less runs to the end. A start beyond the
    // list gives an empty page.
    const int from = std::max(0, nStart);
    const int to = nCount > 0 ? std::min<int>(static_cast<int>(ranked.size()), from + nCount) : static_cast<int>(ranked.size());
    for (int k = from; k < to; ++k) {
        sortresult_t r{};
        const CSimSecurity& s = *m_universe.Get(ranked[static_cast<std::size_t>(k)].second);
        SetKey(r, s);
        // The position in the whole ranking, not within the page.
        r.m_nPosition = k;
        r.m_nCategory = nCategory;
        r.m_byReportItem = static_cast<BYTE>(nItem);
        r.m_byOrder = static_cast<BYTE>(nOrder);
        out.push_back(r);
    }
    return out;
}

std::vector<sortrank_t> CSimMarket::Rankings(int nCategory, std::int64_t t) const
{
    struct Board {
        int flag;
        int item;
        bool descending;
    };
    // The ranking value of each box and the direction its best entries come from.
    const Board boards[] = {{RANK_RISE, 13, true},          {RANK_FALL, 13, false},        {RANK_RISE_5MIN, 16, true},
                            {RANK_FALL_5MIN, 16, false},    {RANK_BIDRATIO_TOP, 11, true}, {RANK_BIDRATIO_BOTTOM, 11, false},
                            {RANK_EXTRA, 14, true},         {RANK_VOLRATIO, 17, true},     {RANK_AMOUNT, 8, true},
                            {RANK_NETFLOW, 39, true}};
    // A category of 0 or less ranks all A shares.
    const std::vector<int> members = CategoryMembers(nCategory > 0 ? nCategory : CATEGORY_HS_A);
    std::vector<sortrank_t> out;
    for (const Board& b : boards) {
        std::vector<std::pair<double, int>> ranked;
        // Values are worked out anew for each board, quote included, so the cost grows with
        // members times boards.
        for (int i : members) {
            double v = 0;
            if (SortValue(i, b.item, t, &v))
                ranked.push_back({v, i});
        }
        std::stable_sort(ranked.begin(), ranked.end(), [&](const auto& x, const auto& y) {
            return b.descending ? x.first > y.first : x.first < y.first;
        });
        sortrank_t r{};
        r.m_nFlag = b.flag;
        // Each box shows six entries at most; with fewer members the rest stay zero.
        for (std::size_t k = 0; k < 6 && k < ranked.size(); ++k) {
            sortrank_entry_t& e = r.m_entries[k];
            const report_t q = Quote(ranked[k].second, t);
            e.m_dwMarket = q.m_dwMarket;
            // Copies the six digits of the code without a terminator.
            std::memcpy(e.m_code, q.m_szCode, 6);
            const std::string name = GbkName(ranked[k].second);
            std::memcpy(e.m_szName, name.data(), std::min<std::size_t>(name.size(), 15));
            e.m_fPrice = q.m_fPrice;
            e.m_fRefPrice = q.m_fPrevClose;
            // The value the board was ranked by, so its unit differs from box to box.
            e.m_fValue = static_cast<float>(ranked[k].first);
        }
        out.push_back(r);
    }
    return out;
}

// Sectors ------------------------------------------------------------------------------------------

std::vector<blockstat_t> CSimMarket::BlockStats(int nGroup, std::int64_t t) const
{
    std::vector<blockstat_t> out;
    for (const CSimSector& sector : m_universe.Sectors()) {
        // Group 0 takes all sectors; otherwise the number may name either the sector's class or
        // the group that holds this class.
        if (nGroup != 0 && sector.nClass != nGroup && SectorGroupOf(sector.nClass) != nGroup)
            continue;
        // Price, range and rise speed come from the sector's own security, while volume, amount
        // and flows are summed from its members below.
        const int index = m_universe.Find(MARKET_CNBI, std::to_string(sector.nId).c_str());
        const report_t q = Quote(index, t);
        blockstat_t b{};
        b.m_dwMarket = MARKET_CNBI;
        SetCode(b.m_szCode, sizeof(b.m_szCode), q.m_szCode);
        b.m_fLatest = q.m_fPrice;
        b.m_fHigh = q.m_fHigh;
        b.m_fLow = q.m_fLow;
        b.m_fPrevClose = q.m_fPrevClose;
        b.m_fChangePercent = q.m_fPrevClose > 0 && q.m_fPrice > 0 ? (q.m_fPrice - q.m_fPrevClose) * 100 / q.m_fPrevClose : 0;
        double volume = 0, amount = 0, tradable = 0, buy = 0, sell = 0, big = 0, weighted = 0, weights = 0;
        int rising = 0, counted = 0;
        int lead = -1;
        // Lower than any possible change, so the first member with a price takes the lead.
        double leadChange = -1e9;
        for (int m : sector.members) {
            const report_t mq = Quote(m, t);
            const CSimSecurity& ms = *m_universe.Get(m);
            // A member without a price is left out of the turnover and of the share of rising
            // stocks as well.
            if (mq.m_fPrice <= 0 || mq.m_fPrevClose <= 0)
                continue;
            const double change = (mq.m_fPrice - mq.m_fPrevClose) * 100 / mq.m_fPrevClose;
            volume += mq.m_fVolume;
            amount += mq.m_fAmount;
            tradable += ms.dTradable;
            // Weighs each change by the value of the tradable shares: 2% at a weight of 300 and
            // -1% at 100 give (600 - 100) / 400 = 1.25%.
            weighted += change * ms.dTradable * mq.m_fPrice;
            weights += ms.dTradable * mq.m_fPrice;
            rising += change > 0;
            ++counted;
            // Only a strictly larger change takes over, so the earlier member leads among equals.
            if (change > leadChange) {
                leadChange = change;
                lead = m;
            }
            const fflist_t f = FundFlowRow(m, t);
            buy += f.m_fBuyAmount;
            sell += f.m_fSellAmount;
            big += f.m_fClassNetInflow[2] + f.m_fClassNetInflow[3] + f.m_fClassNetInflow[4];
        }
        // With no member trading there are no weights, and the sector's own change is used.
        b.m_fWeightedChangePercent = weights > 0 ? static_cast<float>(weighted / weights) : b.m_fChangePercent;
        b.m_fVolume = static_cast<float>(volume);
        b.m_fAmount = static_cast<float>(amount);
        b.m_fTurnover = tradable > 0 ? static_cast<float>(volume / tradable * 100) : 0;
        b.m_fRiseSpeed = q.m_fRiseSpeed;
        b.m_fBuyAmount = static_cast<float>(buy);
        b.m_fSellAmount = static_cast<float>(sell);
        b.m_fNetInflow = static_cast<float>(buy - sell);
        b.m_fStrength = buy + sell > 0 ? static_cast<float>((buy - sell) / (buy + sell) * 100) : 0;
        b.m_fBigStrength = buy + sell > 0 ? static_cast<float>(big / (buy + sell) * 100) : 0;
        b.m_fRisingShare = counted > 0 ? static_cast<float>(rising * 100.0 / counted) : 0;
        if (const CSimSecurity* ls = m_universe.Get(lead)) {
            b.m_dwLeadMarket = ls->key.m_dwMarket;
            SetCode(b.m_szLeadCode, sizeof(b.m_szLeadCode), ls->key.m_szCode);
        }
        out.push_back(b);
    }
    return out;
}

// News and alerts --------------------------------------------------------------------------------

std::vector<newsindex_t> CSimMarket::News(int nSecurity, std::int64_t tSince, std::int64_t t) const
{
    static const char* const kMarketTitles[] = {"两市成交额较上日放大", "央行开展逆回购操作", "北向资金净流入",
                                                "沪指震荡走高", "创业板指涨幅居前", "券商板块异动拉升",
                                                "统计局发布最新数据", "多只新股今日申购"};
    static const char* const kStockTitles[] = {"发布年度业绩预告", "股东大会决议公告", "签订重大合同",
                                               "董事会决议公告", "关于股份回购的进展公告", "获得政府补助"};
    std::vector<newsindex_t> out;
    // A negative number asks for the news of the whole market; a number that names no security
    // gives an empty list.
    const CSimSecurity* s = nSecurity >= 0 ? m_universe.Get(nSecurity) : nullptr;
    if (nSecurity >= 0 && !s)
        return out;
    // Goes back 400 days at most, however early tSince lies.
    const int firstDay = DayOfTime(std::max<std::int64_t>(tSince, t - 400LL * 86400));
    const std::uint64_t h = s ? Hash(KeyHash(m_seed, *s), "news") : Hash(m_seed, "market news");
    constexpr std::size_t kMaxNews = 200;
    for (int day = DayOfTime(t); day >= firstDay && out.size() < kMaxNews; day = AddDays(day, -1)) {
        // Each calendar day, weekends included, has a generator of its own, so the times of its
        // items do not depend on the range asked for.
        CSimRandom r(Hash(h, static_cast<std::uint64_t>(day)));
        const std::int64_t start = DayStartUtc(day);
        std::vector<std::int64_t> times;
        if (!s) {
            // Market news runs from shortly after 08:00 to 20:00, with 25 to 55 minutes between
            // items.
            for (std::int64_t at = start + 8 * 3600 + r.Int(0, 1200); at < start + 20 * 3600; at += 1500 + r.Int(0, 1800))
                times.push_back(at);
        } else if (r.Chance(0.12)) {
            times.push_back(start + r.Int(7 * 3600, 20 * 3600));
        }
        // Days and items are taken newest first, so the limit of 200 cuts off the oldest ones.
        for (auto it = times.rbegin(); it != times.rend() && out.size() < kMaxNews; ++it) {
            if (*it > t || *it < tSince)
                continue;
            newsindex_t n{};
            if (s)
                SetKey(n, *s);
            n.m_time = static_cast<std::int32_t>(*it);
            // Made from the item's time, so the same item has the same id in each call. The result
            // has eight digits, from 10000000 to 99999999.
            n.m_nNewsId = static_cast<std::int32_t>(Hash(h, static_cast<std::uint64_t>(*it)) % 90000000 + 10000000);
            std::string title = s ? GbkName(nSecurity) + plat::WideToGbk(plat::Utf8ToWide(kStockTitles[r.Int(0, 5)]))
                                  : plat::WideToGbk(plat::Utf8ToWide(kMarketTitles[r.Int(0, 7)]));
            // Leaves the last byte of the zeroed field free as the terminator.
            std::memcpy(n.m_szTitle, title.data(), std::min(title.size(), sizeof(n.m_szTitle) - 1));
            out.push_back(n);
        }
    }
    // Callers get the list oldest first.
    std::reverse(out.begin(), out.end());
    return out;
}

std::vector<alert_t> CSimMarket::Alerts(DWORD dwTypeMask, std::int64_t tFrom, std::int64_t tTo) const
{
    std::vector<alert_t> out;
    const std::vector<int> stocks = CategoryMembers(CATEGORY_HS_A);
    if (stocks.empty())
        return out;
    // One chance of an alert every ten seconds of the session.
    for (std::int64_t slot = tFrom / 10 + 1; slot <= tTo / 10; ++slot) {
        // The slots cover the time after tFrom up to tTo: from 100 to 130 they are 110, 120 and
        // 130. A caller who goes on from its last tTo gets no slot twice and misses none.
        const std::int64_t at = slot * 10;
        if (!InSession(at))
            continue;
        // Seeded by the slot, so an alert is the same whatever range or mask it is asked for with.
        CSimRandom r(Hash(Hash(m_seed, "alerts"), static_cast<std::uint64_t>(slot)));
        if (!r.Chance(0.5))
            continue;
        const int type = r.Int(1, 24);
        // Type 1 is bit 0 and type 24 bit 23. The type is drawn before the mask is applied, so the
        // mask hides alerts but does not change the others.
        if (!(dwTypeMask & (1u << (type - 1))))
            continue;
        const int stock = stocks[static_cast<std::size_t>(r.Int(0, static_cast<int>(stocks.size()) - 1))];
        // The quote at the moment of the alert, not at tTo, so the price does not change when the
        // alert is fetched again.
        const report_t q = Quote(stock, at);
        alert_t a{};
        const std::tm local = plat::LocalTime(at);
        // Hour in the high byte and minute in the low one: 10:05 becomes 10 * 256 + 5 = 2565.
        a.m_wTime = static_cast<WORD>(local.tm_hour << 8 | local.tm_min);
        a.m_dwMarket = q.m_dwMarket;
        std::memcpy(a.m_code, q.m_szCode, 6);
        const std::string name = GbkName(stock);
        std::memcpy(a.m_name, name.data(), std::min<std::size_t>(name.size(), 15));
        a.m_nType = static_cast<signed char>(type);
        a.m_fPrice = q.m_fPrice;
        out.push_back(a);
    }
    return out;
}

} // namespace simmarket
