#include "host/market/SimHistory.h"

#include "host/market/SimCalendar.h"
#include "host/market/SimRandom.h"

#include <algorithm>
#include <cmath>

namespace simmarket {
namespace {

// Caches of minute paths and deals keep this many days before they are emptied.
constexpr std::size_t kMaxCachedDays = 20000;

// The calendar from the first simulated day to nLastDay. The shared calendar grows as later days
// are asked for, by any market of the process: callers get a copy of their stretch.
std::vector<int> SimTradingDays(int nLastDay)
{
    static std::mutex s_mutex;
    static std::vector<int> s_days;
    std::lock_guard lock(s_mutex);
    if (s_days.empty())
        s_days.push_back(kFirstSimDay);
    while (s_days.back() < nLastDay)
        s_days.push_back(NextTradingDay(s_days.back()));
    return {s_days.begin(), std::upper_bound(s_days.begin(), s_days.end(), nLastDay)};
}

double Tick(const CSimSecurity& s) { return s.nDecimals == 3 ? 0.001 : 0.01; }

std::uint64_t SecuritySeed(std::uint64_t seed, const CSimSecurity& s)
{
    return Hash(Hash(seed, s.key.m_dwMarket), s.key.m_szCode);
}

// A rights event falls on the first trading day of its year on or after a date in June or July.
CSimRightsEvent PlanEvent(std::uint64_t h, int nYear, const CSimSecurity& s, bool* pbAny)
{
    CSimRandom r(Hash(h, static_cast<std::uint64_t>(nYear) * 7919u));
    CSimRightsEvent e;
    *pbAny = false;
    if (s.kind != SecurityKind::AShare && s.kind != SecurityKind::BShare)
        return e;
    if (nYear * 10000 + 601 <= s.nListDate + 10000)
        return e;
    const bool bDividend = r.Chance(0.7);
    const bool bBonus = r.Chance(0.15);
    const bool bRights = r.Chance(0.04);
    if (!bDividend && !bBonus && !bRights)
        return e;
    *pbAny = true;
    e.nDay = nYear * 10000 + r.Int(6, 7) * 100 + r.Int(1, 28);
    e.fDividend = bDividend ? static_cast<float>(r.Uniform(0.005, 0.03)) : 0.0f; // a yield, scaled later
    e.fBonus = bBonus ? static_cast<float>(r.Int(1, 5)) / 10.0f : 0.0f;
    e.fRights = bRights ? static_cast<float>(r.Int(1, 3)) / 10.0f : 0.0f;
    e.fRightsPrice = bRights ? static_cast<float>(r.Uniform(0.55, 0.8)) : 0.0f; // a fraction of the close
    return e;
}

// The bridge's step per minute as a share of the day's range.
constexpr double kStep = 0.06;

// A place in the day's range (0 the low, 1 the high) folded back into it: a walk that would leave
// the range at one end comes back from it, as a price turning at its day's extreme does.
double FoldIntoRange(double x)
{
    x = std::fmod(std::abs(x), 2.0);
    return x > 1 ? 2 - x : x;
}

// Spreads the day's volume over its minutes, in lots: 2% in the opening call, the rest in a U
// shape over the day with at least a lot in every minute, so that the minutes sum to the day's
// volume and every minute trades. The minutes' amounts go at the mean of the minute's first and
// last price, scaled so that they sum to the day's amount.
void SpreadVolume(const CSimDayBar& bar, CSimRandom& r, CSimDayPath& path)
{
    double weights[kMinutesPerDay], total = 0;
    for (int i = 0; i < kMinutesPerDay; ++i) {
        weights[i] = (1.0 + 1.6 * std::exp(-i / 18.0) + 1.1 * std::exp(-(240 - i) / 22.0)) * std::exp(0.3 * r.FastNormal());
        total += weights[i];
    }
    const long long lots = std::max(0LL, std::llround(static_cast<double>(bar.fVolume) / 100.0));
    const long long auction = std::llround(static_cast<double>(lots) * 0.02);
    const long long rest = lots - auction;
    const long long nFloor = rest >= kMinutesPerDay ? 1 : 0; // a lot in every minute when there are enough
    const double spread = static_cast<double>(rest - nFloor * kMinutesPerDay);
    path.fAuctionVolume = static_cast<float>(auction * 100);
    double cumulative = 0, raw = 0;
    long long given = 0;
    for (int i = 0; i < kMinutesPerDay; ++i) {
        cumulative += weights[i];
        const long long upTo = i == kMinutesPerDay - 1 ? static_cast<long long>(spread) : std::llround(spread * cumulative / total);
        const long long minuteLots = nFloor + upTo - given;
        given = upTo;
        path.volume[i] = static_cast<float>((minuteLots + (i == 0 ? auction : 0)) * 100);
        const double from = i == 0 ? path.price[0] : path.price[i - 1];
        path.amount[i] = static_cast<float>(static_cast<double>(minuteLots) * 100 * (from + path.price[i]) / 2 +
                                            (i == 0 ? static_cast<double>(auction) * 100 * path.price[0] : 0));
        raw += path.amount[i];
    }
    const double scale = raw > 0 ? static_cast<double>(bar.fAmount) / raw : 0;
    for (float& a : path.amount)
        a = static_cast<float>(a * scale);
}

// The minute path of a stock's or an index's day. Knots: the open at minute 0, the close at 240,
// high and low at two inner minutes in a random order (or at the open or the close when the day
// opens or closes at one). Between knots the path is a random walk pinned at both ends, folded
// into the day's range: it reaches the extremes at their knots, turns back wherever it meets one
// on the way, and never leaves the range.
std::shared_ptr<CSimDayPath> StockPath(const CSimSecurity& s, const CSimDayBar& bar, std::uint64_t h, bool bPricesOnly)
{
    CSimRandom r(h);
    auto path = std::make_shared<CSimDayPath>();
    int a = r.Int(1, 239), b = r.Int(1, 239);
    if (a == b)
        b = a < 239 ? a + 1 : a - 1;
    const bool bHighFirst = r.Chance(0.5);
    const double low = bar.fLow, range = static_cast<double>(bar.fHigh) - bar.fLow;
    const auto place = [&](double p) { return range > 0 ? std::clamp((p - low) / range, 0.0, 1.0) : 0.5; };
    // An extreme the day opens or closes at is reached there, not again in the middle of the day.
    int nHigh = bHighFirst ? std::min(a, b) : std::max(a, b);
    int nLow = bHighFirst ? std::max(a, b) : std::min(a, b);
    if (bar.fOpen == bar.fHigh)
        nHigh = 0;
    else if (bar.fClose == bar.fHigh)
        nHigh = 240;
    if (bar.fOpen == bar.fLow)
        nLow = 0;
    else if (bar.fClose == bar.fLow)
        nLow = 240;
    std::vector<std::pair<int, double>> knots = {{0, place(bar.fOpen)}, {240, place(bar.fClose)}};
    if (nHigh > 0 && nHigh < 240)
        knots.push_back({nHigh, 1.0});
    if (nLow > 0 && nLow < 240)
        knots.push_back({nLow, 0.0});
    std::sort(knots.begin(), knots.end());
    for (std::size_t k = 0; k + 1 < knots.size(); ++k) {
        const auto [i0, x0] = knots[k];
        const auto [i1, x1] = knots[k + 1];
        double walk = 0;
        std::vector<double> steps;
        for (int i = i0; i <= i1; ++i) {
            steps.push_back(walk);
            walk += r.FastNormal() * kStep;
        }
        const double end = steps.back();
        for (int i = i0; i <= i1; ++i) {
            const double f = i1 == i0 ? 0 : static_cast<double>(i - i0) / (i1 - i0);
            const double x = FoldIntoRange(x0 + (x1 - x0) * f + steps[static_cast<std::size_t>(i - i0)] - f * end);
            path->price[i] = RoundPrice(s, low + range * x);
        }
    }
    path->price[nHigh] = bar.fHigh;
    path->price[nLow] = bar.fLow;
    path->price[0] = bar.fOpen;
    path->price[240] = bar.fClose;
    if (!bPricesOnly)
        SpreadVolume(bar, r, *path);
    return path;
}

} // namespace

int MinuteSecondOfDay(int i)
{
    if (i <= 120)
        return 9 * 3600 + 30 * 60 + i * 60;
    return 13 * 3600 + (i - 120) * 60;
}

int MinuteIndexAt(int nSecondOfDay)
{
    if (nSecondOfDay < 9 * 3600 + 30 * 60)
        return -1;
    if (nSecondOfDay < 13 * 3600 + 60)
        return std::min(120, (nSecondOfDay - (9 * 3600 + 30 * 60)) / 60);
    return std::min(240, 120 + (nSecondOfDay - 13 * 3600) / 60);
}

float RoundPrice(const CSimSecurity& security, double price)
{
    const double tick = Tick(security);
    return static_cast<float>(std::max(tick, std::round(price / tick) * tick));
}

double ExRightsPrice(double close, const CSimRightsEvent& e)
{
    return (close - e.fDividend + e.fRightsPrice * e.fRights) / (1.0 + e.fBonus + e.fRights);
}

CSimHistory::CSimHistory(const CSimUniverse& universe, std::uint64_t seed) : m_universe(universe), m_seed(seed) {}

CSimHistory::Series& CSimHistory::Extend(int nSecurity, int nLastDay) const
{
    Series& series = m_series[nSecurity];
    const CSimSecurity& s = *m_universe.Get(nSecurity);
    if (!series.bars.empty() && series.bars.back().nDay >= nLastDay)
        return series;
    if (s.kind == SecurityKind::Sector || s.kind == SecurityKind::Index) {
        ExtendComposite(s, series, nLastDay);
        return series;
    }
    const std::vector<int> days = SimTradingDays(nLastDay);
    const std::uint64_t h = SecuritySeed(m_seed, s);
    const int firstDay = std::max(kFirstSimDay, s.nListDate);
    std::size_t i = series.bars.empty()
                        ? static_cast<std::size_t>(std::lower_bound(days.begin(), days.end(), firstDay) - days.begin())
                        : static_cast<std::size_t>(
                              std::upper_bound(days.begin(), days.end(), series.bars.back().nDay) - days.begin());
    double prevClose = series.bars.empty() ? s.dBasePrice : series.bars.back().fClose;
    // A slow trend the price reverts to, so that eighteen years stay in a believable range.
    const double trend = s.bSteadyLevel ? 0.0 : Hash(h, "trend") % 2 == 0 ? 0.00015 : -0.00005;
    series.bars.reserve(series.bars.size() + (days.size() > i ? days.size() - i : 0));
    for (; i < days.size() && days[i] <= nLastDay; ++i) {
        const int day = days[i];
        CSimRandom r(Hash(h, static_cast<std::uint64_t>(day)));
        double ref = prevClose;
        bool bAny = false;
        const CSimRightsEvent plan = PlanEvent(h, day / 10000, s, &bAny);
        const bool bEventDay = bAny && day >= plan.nDay &&
                               (series.events.empty() || series.events.back().nDay / 10000 != day / 10000);
        if (bEventDay) {
            CSimRightsEvent e = plan;
            e.nDay = day;
            e.fDividend = std::round(static_cast<float>(prevClose) * plan.fDividend * 100.0f) / 100.0f;
            e.fRightsPrice = e.fRights > 0 ? RoundPrice(s, prevClose * plan.fRightsPrice) : 0.0f;
            if (e.fDividend > 0 || e.fBonus > 0 || e.fRights > 0) {
                series.events.push_back(e);
                ref = ExRightsPrice(prevClose, e);
            }
        }
        const std::size_t n = series.bars.size();
        const double anchor = s.dBasePrice * std::exp(trend * static_cast<double>(n));
        const double limit = DailyLimitOf(s, day);
        double ret = s.dVolatility * r.Normal() + 0.004 * std::log(anchor / std::max(ref, 0.01));
        const double up = limit > 0 ? RoundPrice(s, ref * (1 + limit)) : 1e12;
        const double down = limit > 0 ? RoundPrice(s, ref * (1 - limit)) : Tick(s);
        const auto clamp = [&](double p) { return std::clamp(static_cast<double>(RoundPrice(s, p)), down, up); };
        if (limit > 0)
            ret = std::clamp(ret, -limit, limit);
        CSimDayBar bar;
        bar.nDay = day;
        bar.fPrevClose = RoundPrice(s, ref);
        bar.fClose = static_cast<float>(clamp(ref * (1 + ret)));
        bar.fOpen = static_cast<float>(clamp(ref * (1 + s.dVolatility * 0.35 * r.Normal())));
        bar.fHigh = static_cast<float>(
            clamp(std::max(bar.fOpen, bar.fClose) * (1 + std::abs(s.dVolatility * 0.45 * r.Normal()))));
        bar.fLow = static_cast<float>(
            clamp(std::min(bar.fOpen, bar.fClose) * (1 - std::abs(s.dVolatility * 0.45 * r.Normal()))));
        const double volume = s.dTradable * 0.012 * std::exp(0.45 * r.Normal()) * (1 + 6 * std::abs(ret));
        bar.fVolume = static_cast<float>(std::max(100.0, std::round(volume / 100) * 100));
        bar.fAmount = bar.fVolume * (bar.fOpen + bar.fHigh + bar.fLow + bar.fClose) / 4.0f;
        series.bars.push_back(bar);
        prevClose = bar.fClose;
    }
    return series;
}

const std::vector<int>& CSimHistory::Members(const CSimSecurity& s) const
{
    static const std::vector<int> s_none;
    if (s.kind == SecurityKind::Index)
        return s.members;
    const CSimSector* pSector = s.kind == SecurityKind::Sector ? m_universe.FindSector(std::atoi(s.key.m_szCode)) : nullptr;
    return pSector ? pSector->members : s_none;
}

void CSimHistory::ExtendComposite(const CSimSecurity& s, Series& series, int nLastDay) const
{
    const int firstDay = series.bars.empty() ? std::max(kFirstSimDay, s.nListDate) : NextTradingDay(series.bars.back().nDay);
    if (firstDay > nLastDay)
        return;
    // The members' series first: Extend may add series to the map, which leaves the references
    // to the others (and to this one) in place.
    const std::vector<int>& memberIds = Members(s);
    std::vector<const std::vector<CSimDayBar>*> members;
    std::vector<double> shares;
    std::vector<std::size_t> next;
    for (int m : memberIds) {
        const std::vector<CSimDayBar>& bars = Extend(m, nLastDay).bars;
        members.push_back(&bars);
        shares.push_back(m_universe.Get(m)->dShares);
        next.push_back(static_cast<std::size_t>(
            std::lower_bound(bars.begin(), bars.end(), firstDay, [](const CSimDayBar& b, int d) { return b.nDay < d; }) -
            bars.begin()));
    }
    const bool bCapWeighted = s.kind == SecurityKind::Index;
    double prevClose = series.bars.empty() ? RoundPrice(s, s.dBasePrice) : series.bars.back().fClose;
    for (const int day : SimTradingDays(nLastDay)) {
        if (day < firstDay)
            continue;
        // A sector moves by the mean of its trading members' changes (a geometric mean, so that
        // it does not gain from its members' swings); an index by their changes weighted by their
        // capitalisation at the previous close.
        double open = 0, close = 0, weights = 0, volume = 0, amount = 0;
        int n = 0;
        for (std::size_t k = 0; k < members.size(); ++k) {
            const std::vector<CSimDayBar>& bars = *members[k];
            if (next[k] >= bars.size() || bars[next[k]].nDay != day)
                continue;
            const CSimDayBar& b = bars[next[k]++];
            if (bCapWeighted) {
                const double w = shares[k] * b.fPrevClose;
                open += w * b.fOpen / b.fPrevClose;
                close += w * b.fClose / b.fPrevClose;
                weights += w;
            } else {
                open += std::log(b.fOpen / b.fPrevClose);
                close += std::log(b.fClose / b.fPrevClose);
            }
            volume += b.fVolume;
            amount += b.fAmount;
            ++n;
        }
        if (n == 0 || (bCapWeighted && weights <= 0))
            continue; // no member trades: neither does the composite
        CSimDayBar bar;
        bar.nDay = day;
        bar.fPrevClose = static_cast<float>(prevClose);
        bar.fOpen = RoundPrice(s, prevClose * (bCapWeighted ? open / weights : std::exp(open / n)));
        bar.fClose = RoundPrice(s, prevClose * (bCapWeighted ? close / weights : std::exp(close / n)));
        bar.fHigh = std::max(bar.fOpen, bar.fClose);
        bar.fLow = std::min(bar.fOpen, bar.fClose);
        bar.fVolume = static_cast<float>(volume);
        bar.fAmount = static_cast<float>(amount);
        series.bars.push_back(bar);
        series.exact.push_back(false);
        prevClose = bar.fClose;
    }
}

void CSimHistory::MakeExact(int nSecurity, Series& series, std::size_t i) const
{
    if (i >= series.exact.size() || series.exact[i])
        return;
    CSimDayBar& bar = series.bars[i];
    const auto cached = m_paths.find({nSecurity, bar.nDay});
    const std::shared_ptr<const CSimDayPath> path =
        cached != m_paths.end() && cached->second ? cached->second : CompositePath(*m_universe.Get(nSecurity), bar, false);
    const auto [pLow, pHigh] = std::minmax_element(std::begin(path->price), std::end(path->price));
    bar.fHigh = *pHigh;
    bar.fLow = *pLow;
    series.exact[i] = true;
}

std::vector<CSimDayBar> CSimHistory::DayBars(int nSecurity, int nLastDay, int nExactFrom, std::size_t nMaxCount) const
{
    if (!m_universe.Get(nSecurity))
        return {};
    std::lock_guard lock(m_mutex);
    Series& series = Extend(nSecurity, nLastDay);
    const auto end = std::upper_bound(series.bars.begin(), series.bars.end(), nLastDay,
                                      [](int d, const CSimDayBar& b) { return d < b.nDay; });
    for (std::size_t i = series.exact.size(); i-- > 0;) {
        if (series.bars[i].nDay < nExactFrom)
            break;
        if (series.bars[i].nDay <= nLastDay)
            MakeExact(nSecurity, series, i);
    }
    const auto begin = end - std::min<std::ptrdiff_t>(end - series.bars.begin(), static_cast<std::ptrdiff_t>(std::min<std::size_t>(nMaxCount, PTRDIFF_MAX)));
    return {begin, end};
}

std::vector<CSimRightsEvent> CSimHistory::RightsEvents(int nSecurity, int nLastDay) const
{
    if (!m_universe.Get(nSecurity))
        return {};
    std::lock_guard lock(m_mutex);
    const Series& series = Extend(nSecurity, nLastDay);
    std::vector<CSimRightsEvent> out;
    for (const CSimRightsEvent& e : series.events)
        if (e.nDay <= nLastDay)
            out.push_back(e);
    return out;
}

std::unique_ptr<CSimDayBar> CSimHistory::DayBar(int nSecurity, int nDay) const
{
    if (!m_universe.Get(nSecurity))
        return nullptr;
    std::lock_guard lock(m_mutex);
    Series& series = Extend(nSecurity, nDay);
    const auto it = std::lower_bound(series.bars.begin(), series.bars.end(), nDay,
                                     [](const CSimDayBar& b, int d) { return b.nDay < d; });
    if (it == series.bars.end() || it->nDay != nDay)
        return nullptr;
    MakeExact(nSecurity, series, static_cast<std::size_t>(it - series.bars.begin()));
    return std::make_unique<CSimDayBar>(*it);
}

std::shared_ptr<const CSimDayPath> CSimHistory::DayPath(int nSecurity, int nDay) const
{
    if (!m_universe.Get(nSecurity))
        return nullptr;
    std::lock_guard lock(m_mutex);
    return Path(nSecurity, nDay, true);
}

std::shared_ptr<const CSimDayPath> CSimHistory::Path(int nSecurity, int nDay, bool bCache) const
{
    const auto cached = m_paths.find({nSecurity, nDay});
    if (cached != m_paths.end() && cached->second)
        return cached->second;
    Series& series = Extend(nSecurity, nDay);
    const auto it = std::lower_bound(series.bars.begin(), series.bars.end(), nDay,
                                     [](const CSimDayBar& b, int d) { return b.nDay < d; });
    if (it == series.bars.end() || it->nDay != nDay)
        return nullptr;
    const CSimSecurity& s = *m_universe.Get(nSecurity);
    std::shared_ptr<const CSimDayPath> path;
    if (s.kind == SecurityKind::Sector || s.kind == SecurityKind::Index) {
        path = CompositePath(s, *it, bCache);
        const auto [pLow, pHigh] = std::minmax_element(std::begin(path->price), std::end(path->price));
        it->fHigh = *pHigh;
        it->fLow = *pLow;
        series.exact[static_cast<std::size_t>(it - series.bars.begin())] = true;
    } else {
        path = StockPath(s, *it, Hash(Hash(SecuritySeed(m_seed, s), "minutes"), static_cast<std::uint64_t>(nDay)), !bCache);
    }
    if (bCache) {
        if (m_paths.size() > kMaxCachedDays)
            m_paths.clear();
        m_paths[{nSecurity, nDay}] = path;
    }
    return path;
}

std::shared_ptr<CSimDayPath> CSimHistory::CompositePath(const CSimSecurity& s, const CSimDayBar& bar, bool bCache) const
{
    // Minute by minute the members' changes as the day bar takes them at the open (minute 0) and
    // the close (minute 240): their geometric mean for a sector, weighted by capitalisation for
    // an index.
    const bool bCapWeighted = s.kind == SecurityKind::Index;
    auto path = std::make_shared<CSimDayPath>();
    double change[kMinutesPerDay] = {};
    double weights = 0;
    int n = 0;
    for (int m : Members(s)) {
        const auto member = Path(m, bar.nDay, bCache);
        if (!member)
            continue;
        const Series& ms = m_series.at(m);
        const auto mb = std::lower_bound(ms.bars.begin(), ms.bars.end(), bar.nDay,
                                         [](const CSimDayBar& b, int d) { return b.nDay < d; });
        const double w = bCapWeighted ? m_universe.Get(m)->dShares * mb->fPrevClose : 1.0;
        for (int i = 0; i < kMinutesPerDay; ++i) {
            change[i] += bCapWeighted ? w * member->price[i] / mb->fPrevClose : std::log(member->price[i] / mb->fPrevClose);
            path->volume[i] += member->volume[i];
            path->amount[i] += member->amount[i];
        }
        path->fAuctionVolume += member->fAuctionVolume;
        weights += w;
        ++n;
    }
    for (int i = 0; i < kMinutesPerDay; ++i) {
        const double ratio = n == 0 || weights <= 0 ? 1.0 : bCapWeighted ? change[i] / weights : std::exp(change[i] / n);
        path->price[i] = RoundPrice(s, bar.fPrevClose * ratio);
    }
    return path;
}

std::shared_ptr<const std::vector<CSimDeal>> CSimHistory::DayDeals(int nSecurity, int nDay) const
{
    const auto path = DayPath(nSecurity, nDay);
    if (!path)
        return nullptr;
    std::lock_guard lock(m_mutex);
    auto& cached = m_deals[{nSecurity, nDay}];
    if (cached)
        return cached;
    if (m_deals.size() > kMaxCachedDays)
        m_deals.clear();
    const CSimSecurity& s = *m_universe.Get(nSecurity);
    CSimRandom r(Hash(Hash(SecuritySeed(m_seed, s), "deals"), static_cast<std::uint64_t>(nDay)));
    // An index's ticks are snapshots of its members' trading: they take no side.
    const bool bStock = s.kind == SecurityKind::AShare || s.kind == SecurityKind::BShare;
    auto deals = std::make_shared<std::vector<CSimDeal>>();
    const std::int64_t dayStart = DayStartUtc(nDay);
    if (path->fAuctionVolume > 0)
        deals->push_back({dayStart + 9 * 3600 + 25 * 60, path->price[0], path->fAuctionVolume,
                          static_cast<float>(path->fAuctionVolume * path->price[0]), bStock ? 2 : 0});
    // Each minute's deals walk from the previous minute's price to its own and carry its volume
    // and amount between them, every one at least a lot; the last deal of the day is the close,
    // at 15:00.
    float last = path->price[0];
    for (int i = 0; i < kMinutesPerDay; ++i) {
        const float from = i == 0 ? path->price[0] : path->price[i - 1];
        const double minuteVolume = static_cast<double>(path->volume[i]) - (i == 0 ? path->fAuctionVolume : 0);
        const double minuteAmount = static_cast<double>(path->amount[i]) - (i == 0 ? static_cast<double>(path->fAuctionVolume) * path->price[0] : 0);
        const long long lots = std::llround(minuteVolume / 100);
        const int n = static_cast<int>(std::min<long long>(r.Int(3, 7), lots));
        if (n <= 0)
            continue;
        double shares[8], total = 0;
        for (int k = 0; k < n; ++k)
            total += shares[k] = r.Uniform(0.5, 1.5);
        const std::int64_t end = dayStart + MinuteSecondOfDay(i);
        const std::size_t first = deals->size();
        double cumulative = 0, raw = 0;
        long long given = 0;
        for (int k = 0; k < n; ++k) {
            cumulative += shares[k];
            const long long upTo = k + 1 == n ? lots - n : std::llround(static_cast<double>(lots - n) * cumulative / total);
            const long long dealLots = 1 + upTo - given;
            given = upTo;
            const float f = static_cast<float>(k + 1) / static_cast<float>(n);
            const float price = k + 1 == n ? path->price[i] : RoundPrice(s, from + (path->price[i] - from) * f);
            const int side = !bStock ? 0 : price > last ? 2 : price < last ? 3 : (r.Chance(0.5) ? 2 : 3);
            // The deals of minute i lie in (end - 60, end]; those of 09:30 all at 09:30:00, the
            // last of 15:00 at 15:00:00.
            const std::int64_t at = i == 0 || (i == kMinutesPerDay - 1 && k + 1 == n) ? end : end - 60 + (k + 1) * 60 / (n + 1);
            const float volume = static_cast<float>(dealLots * 100);
            deals->push_back({at, price, volume, volume * price, side});
            raw += static_cast<double>(volume) * price;
            last = price;
        }
        for (std::size_t k = first; k < deals->size(); ++k)
            (*deals)[k].fAmount = raw > 0 ? static_cast<float>((*deals)[k].fAmount * minuteAmount / raw) : 0;
    }
    cached = deals;
    return cached;
}

} // namespace simmarket
