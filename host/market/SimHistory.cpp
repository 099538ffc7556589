#include "host/market/SimHistory.h"

#include "host/market/SimCalendar.h"
#include "host/market/SimRandom.h"

#include <algorithm>
#include <cmath>

namespace simmarket {
namespace {

// Caches of minute paths and deals keep this many days before they are emptied.
constexpr std::size_t kMaxCachedDays = 20000;

const std::vector<int>& SimTradingDays(int nLastDay)
{
    // The calendar from the first simulated day on, extended as later days are asked for.
    static std::mutex s_mutex;
    static std::vector<int> s_days;
    std::lock_guard lock(s_mutex);
    if (s_days.empty())
        s_days.push_back(kFirstSimDay);
    while (s_days.back() < nLastDay)
        s_days.push_back(NextTradingDay(s_days.back()));
    return s_days;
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
    const std::vector<int>& days = SimTradingDays(nLastDay);
    const std::uint64_t h = SecuritySeed(m_seed, s);
    const int firstDay = std::max(kFirstSimDay, s.nListDate);
    std::size_t i = series.bars.empty()
                        ? static_cast<std::size_t>(std::lower_bound(days.begin(), days.end(), firstDay) - days.begin())
                        : static_cast<std::size_t>(
                              std::upper_bound(days.begin(), days.end(), series.bars.back().nDay) - days.begin());
    double prevClose = series.bars.empty() ? s.dBasePrice : series.bars.back().fClose;
    // A slow trend the price reverts to, so that eighteen years stay in a believable range.
    const double trend = Hash(h, "trend") % 2 == 0 ? 0.00015 : -0.00005;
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
            e.fRightsPrice = RoundPrice(s, prevClose * plan.fRightsPrice);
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
        double volume;
        if (s.kind == SecurityKind::Index)
            volume = 1.2e10 * std::exp(0.3 * r.Normal());
        else if (s.kind == SecurityKind::Sector)
            volume = 8e8 * std::exp(0.35 * r.Normal());
        else
            volume = s.dTradable * 0.012 * std::exp(0.45 * r.Normal()) * (1 + 6 * std::abs(ret));
        bar.fVolume = static_cast<float>(std::max(100.0, std::round(volume / 100) * 100));
        bar.fAmount = bar.fVolume * (bar.fOpen + bar.fHigh + bar.fLow + bar.fClose) / 4.0f;
        series.bars.push_back(bar);
        prevClose = bar.fClose;
    }
    return series;
}

std::vector<CSimDayBar> CSimHistory::DayBars(int nSecurity, int nLastDay) const
{
    if (!m_universe.Get(nSecurity))
        return {};
    std::lock_guard lock(m_mutex);
    const Series& series = Extend(nSecurity, nLastDay);
    const auto end = std::upper_bound(series.bars.begin(), series.bars.end(), nLastDay,
                                      [](int d, const CSimDayBar& b) { return d < b.nDay; });
    return {series.bars.begin(), end};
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
    const Series& series = Extend(nSecurity, nDay);
    const auto it = std::lower_bound(series.bars.begin(), series.bars.end(), nDay,
                                     [](const CSimDayBar& b, int d) { return b.nDay < d; });
    if (it == series.bars.end() || it->nDay != nDay)
        return nullptr;
    return std::make_unique<CSimDayBar>(*it);
}

std::shared_ptr<const CSimDayPath> CSimHistory::DayPath(int nSecurity, int nDay) const
{
    const auto bar = DayBar(nSecurity, nDay);
    if (!bar)
        return nullptr;
    std::lock_guard lock(m_mutex);
    auto& cached = m_paths[{nSecurity, nDay}];
    if (cached)
        return cached;
    if (m_paths.size() > kMaxCachedDays)
        m_paths.clear();
    const CSimSecurity& s = *m_universe.Get(nSecurity);
    CSimRandom r(Hash(Hash(SecuritySeed(m_seed, s), "minutes"), static_cast<std::uint64_t>(nDay)));
    auto path = std::make_shared<CSimDayPath>();
    // Knots: the open at minute 0, the close at 240, high and low at two inner minutes in a
    // random order; between knots a bridge of small steps that is zero at both ends.
    int a = r.Int(1, 239), b = r.Int(1, 239);
    if (a == b)
        b = a < 239 ? a + 1 : a - 1;
    const bool bHighFirst = r.Chance(0.5);
    std::vector<std::pair<int, double>> knots = {{0, bar->fOpen}, {240, bar->fClose}};
    knots.push_back({std::min(a, b), bHighFirst ? bar->fHigh : bar->fLow});
    knots.push_back({std::max(a, b), bHighFirst ? bar->fLow : bar->fHigh});
    std::sort(knots.begin(), knots.end());
    const double noise = std::max(static_cast<double>(bar->fHigh - bar->fLow) * 0.08, 1e-9);
    for (std::size_t k = 0; k + 1 < knots.size(); ++k) {
        const auto [i0, p0] = knots[k];
        const auto [i1, p1] = knots[k + 1];
        double walk = 0;
        std::vector<double> steps;
        for (int i = i0; i <= i1; ++i) {
            steps.push_back(walk);
            walk += r.Normal() * noise;
        }
        const double end = steps.back();
        for (int i = i0; i <= i1; ++i) {
            const double f = i1 == i0 ? 0 : static_cast<double>(i - i0) / (i1 - i0);
            const double bridge = steps[static_cast<std::size_t>(i - i0)] - f * end;
            const double p = p0 + (p1 - p0) * f + bridge;
            path->price[i] = std::clamp(RoundPrice(s, p), bar->fLow, bar->fHigh);
        }
    }
    path->price[0] = bar->fOpen;
    path->price[240] = bar->fClose;
    // Volume: 2% in the opening call, the rest spread in a U shape over the day.
    double weights[kMinutesPerDay], total = 0;
    for (int i = 0; i < kMinutesPerDay; ++i) {
        weights[i] = (1.0 + 1.6 * std::exp(-i / 18.0) + 1.1 * std::exp(-(240 - i) / 22.0)) * std::exp(0.3 * r.Normal());
        total += weights[i];
    }
    path->fAuctionVolume = std::round(bar->fVolume * 0.02f / 100.0f) * 100.0f;
    const double rest = bar->fVolume - path->fAuctionVolume;
    double assigned = 0;
    for (int i = 0; i < kMinutesPerDay; ++i) {
        double v = std::round(rest * weights[i] / total / 100.0) * 100.0;
        if (i == 240)
            v = std::max(0.0, rest - assigned);
        assigned += v;
        path->volume[i] = static_cast<float>(v + (i == 0 ? path->fAuctionVolume : 0));
        path->amount[i] = path->volume[i] * path->price[i];
    }
    cached = path;
    return cached;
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
    auto deals = std::make_shared<std::vector<CSimDeal>>();
    const std::int64_t dayStart = DayStartUtc(nDay);
    deals->push_back({dayStart + 9 * 3600 + 25 * 60, path->price[0], path->fAuctionVolume, 2});
    for (int i = 0; i < kMinutesPerDay; ++i) {
        const float from = i == 0 ? path->price[0] : path->price[i - 1];
        const float minuteVolume = path->volume[i] - (i == 0 ? path->fAuctionVolume : 0);
        const int n = r.Int(3, 7);
        const std::int64_t end = dayStart + MinuteSecondOfDay(i);
        float left = minuteVolume;
        float last = from;
        for (int k = 0; k < n; ++k) {
            const float f = static_cast<float>(k + 1) / static_cast<float>(n);
            const float price = k + 1 == n ? path->price[i] : RoundPrice(s, from + (path->price[i] - from) * f);
            float volume = k + 1 == n ? left : std::round(minuteVolume / static_cast<float>(n) * static_cast<float>(r.Uniform(0.5, 1.5)) / 100.0f) * 100.0f;
            volume = std::clamp(volume, 0.0f, left);
            left -= volume;
            if (volume <= 0)
                continue;
            const int side = price > last ? 2 : price < last ? 3 : (r.Chance(0.5) ? 2 : 3);
            // The deals of minute i lie in (end - 60, end]; those of 09:30 all at 09:30:00.
            const std::int64_t at = i == 0 ? end : end - 60 + (k + 1) * 60 / (n + 1);
            deals->push_back({at, price, volume, side});
            last = price;
        }
    }
    cached = deals;
    return cached;
}

} // namespace simmarket
