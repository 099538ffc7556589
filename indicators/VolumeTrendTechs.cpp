// Sections: the volume index shared by NVI and PVI; CNVI; CPVI; COBV; CMOBV.
#include "indicators/VolumeTrendTechs.h"

#include "indicators/TechMath.h"

#include <algorithm>
#include <bit>
#include <limits>

// --- The volume index shared by NVI and PVI -----------------------------------------------------

CVolumeIndexTechnique::CVolumeIndexTechnique(CKData* pKData, bool bOnFall)
    : CPeriodSignalTechnique(pKData, 25), m_bOnFall(bOnFall)
{
}

// The index changes only when the volume strictly moved the class's way; equal volumes multiply by
// 1.0. For NVI, volumes 2000 then 1500 and closes 10 then 10.5 give the ratio 1.05, so an index of
// 100 becomes 105. Bar(i - 1) is read, so i must be at least 1.
BOOL CVolumeIndexTechnique::StepIndex(int i, const trend::CSmoothing& average, std::array<double, 2>& v) const
{
    const kdata_t& before = Bar(i - 1);
    const kdata_t& now = Bar(i);
    // The volume moved the class's way when dFrom > dTo: it fell for NVI, rose for PVI.
    const double dFrom = m_bOnFall ? before.m_fVolume : now.m_fVolume;
    const double dTo = m_bOnFall ? now.m_fVolume : before.m_fVolume;
    const double dBefore = before.m_fClose, dNow = now.m_fClose;
    // The price ratio is taken apart from the running index, so that a step waits on one product.
    // It is picked without a jump: volumes rise and fall in no order a predictor could learn.
    const double dRatio = dNow / dBefore;
    const double dMoved = tech::IfAbove(dFrom, dTo, dRatio, 1.0);
    // The ratio is divided before the prices are tested, so a previous close of 0 makes it
    // infinite or NaN. Such a ratio is not picked here: a price of 0.0001 or less on either bar
    // leaves the index as it was.
    v[0] *= tech::IfAbove(dBefore, 0.0001, tech::IfAbove(dNow, 0.0001, dMoved, 1.0), 1.0);
    // The average takes in the index just updated, so this must come second. It also steps on bars
    // where the index stands still.
    v[1] = average.Step(v[1], v[0]);
    return TRUE;
}

namespace {

// Bar 0 has no bar before it to compare with, so both lines start level at 100, whatever its price
// and volume.
BOOL SeedVolumeIndex(int, std::array<double, 2>& v)
{
    v = {100.0, 100.0};
    return TRUE;
}

} // namespace

BOOL CVolumeIndexTechnique::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    if (!ClipRange(nStart, nEnd))
        return FALSE;
    CRangeAccumulator range;
    if (m_pKData) {
        LoadDefaultsIfInvalid();
        const trend::CSmoothing average = trend::CSmoothing::Ema(m_nPeriod);
        // The range starts at the first bar ComputeLines2 gives a value for: with period 25 that
        // is bar 24. Seed and step are the ones used there, so both ways fill the cache with the
        // same numbers.
        trend::WalkSeries<2>(
            std::max(nStart, m_nPeriod - 1), nEnd,
            [&](int i, std::array<double, 2>& v) { return CachedLinesAt<2>(i, v.data()); }, SeedVolumeIndex,
            [&](int i, std::array<double, 2>& v) { return StepIndex(i, average, v); },
            [&](int i, const std::array<double, 2>& v) { return StoreComputed<2>(i, v.data()); },
            [&](const std::array<double, 2>& v) { range.Add<2>(v.data()); });
    }
    return range.Finish(pdMin, pdMax);
}

BOOL CVolumeIndexTechnique::ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast)
{
    // The period is read only after PrepareCompute has agreed. With period 25, bar 23 is refused
    // (24 < 25) and bar 24 is the first accepted.
    if (!PrepareCompute(nIndex) || nIndex + 1 < m_nPeriod)
        return FALSE;
    const trend::CSmoothing average = trend::CSmoothing::Ema(m_nPeriod);
    return ComputeRunning<2>(nIndex, {p1, p2}, bUseLast, SeedVolumeIndex,
                             [&](int i, std::array<double, 2>& v) { return StepIndex(i, average, v); });
}

int CVolumeIndexTechnique::SignalAt(int nIndex, int* pnReason)
{
    FillCache(0, -1, FALSE);
    return SignalByLineCross(nIndex, m_nBuyIntensity, m_nSellIntensity, pnReason);
}

// --- CNVI ---------------------------------------------------------------------------------------

CNVI::CNVI(CKData* pKData) : CVolumeIndexTechnique(pKData, true)
{
}

// --- CPVI ---------------------------------------------------------------------------------------

CPVI::CPVI(CKData* pKData) : CVolumeIndexTechnique(pKData, false)
{
}

// --- COBV ---------------------------------------------------------------------------------------

COBV::COBV(CKData* pKData) : CTechnique(pKData)
{
    // Gives the two intensities their first values, as they have no initialisers. A derived
    // constructor has to load its own parameters after this one.
    COBV::LoadDefaultParams();
}

void COBV::LoadDefaultParams()
{
    m_nBuyIntensity = 10;
    m_nSellIntensity = -10;
}

BOOL COBV::CheckParams()
{
    return IsIntensity(m_nBuyIntensity) && IsIntensity(m_nSellIntensity);
}

BOOL COBV::SeedObv(double& dObv) const
{
    const double dVolume = Bar(0).m_fVolume;
    // On failure the running value is still set to 0, so the caller is not left with a NaN that
    // each later addition would carry on.
    dObv = std::isfinite(dVolume) ? dVolume : 0.0;
    return std::isfinite(dVolume);
}

BOOL COBV::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    // COBV's own line, also on a derived object: line 1 of the cache is OBV there too.
    if (!ClipRange(nStart, nEnd))
        return FALSE;
    CRangeAccumulator range;
    if (m_pKData) {
        LoadDefaultsIfInvalid();
        trend::WalkSeries<1>(
            nStart, nEnd, [&](int i, std::array<double, 1>& v) { return CachedLinesAt<1>(i, v.data()); },
            [&](int, std::array<double, 1>& v) { return SeedObv(v[0]); },
            [&](int i, std::array<double, 1>& v) { return StepObv(i, v[0]); },
            [&](int i, const std::array<double, 1>& v) { return StoreComputed<1>(i, v.data()); },
            [&](const std::array<double, 1>& v) { range.Add<1>(v.data()); });
    }
    return range.Finish(pdMin, pdMax);
}

BOOL COBV::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex))
        return FALSE;
    // Volumes 100, 200, 150 with closes 10, 11, 10.5 give 100, then 300, then 150.
    return ComputeRunning<1>(
        nIndex, {pdValue}, bUseLast, [&](int, std::array<double, 1>& v) { return SeedObv(v[0]); },
        [&](int i, std::array<double, 1>& v) { return StepObv(i, v[0]); });
}

int COBV::SignalAt(int nIndex, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    FillCache(0, -1, FALSE);
    return PickSignal(IsBottomDivergence(nIndex, 1), m_nBuyIntensity, REASON_BOTTOM_DIVERGENCE,
                      IsTopDivergence(nIndex, 1), m_nSellIntensity, REASON_TOP_DIVERGENCE, pnReason);
}

// --- CMOBV --------------------------------------------------------------------------------------

void CMOBV::CObvWindows::CSum::Add(double d, double dSign)
{
    // A value that is not finite is counted instead of added, because subtracting a NaN later
    // would not bring the sum back. When it leaves the window with dSign -1 the count drops again,
    // and the sum is usable at once.
    if (std::isfinite(d))
        dSum += dSign * d;
    else
        nBad += dSign > 0.0 ? 1 : -1;
}

double CMOBV::CObvWindows::CSum::Value() const
{
    return nBad == 0 ? dSum : std::numeric_limits<double>::quiet_NaN();
}

// Needs m_nBar, both periods and the ring's slots to be set already. The new CSum objects also
// clear the counts of bad values, which the loops then build up again.
void CMOBV::CObvWindows::Resum()
{
    m_short = CSum();
    m_long = CSum();
    for (int j = m_nBar - m_nShort + 1; j <= m_nBar; ++j)
        m_short.Add(Slot(j), 1.0);
    for (int j = m_nBar - m_nLong + 1; j <= m_nBar; ++j)
        m_long.Add(Slot(j), 1.0);
    m_nSteps = 0;
}

template <typename F>
std::array<double, 2> CMOBV::CObvWindows::MeansAt(int nBar, int nShort, int nLong, double dObv, F&& obv)
{
    if (nBar == m_nBar + 1 && nShort == m_nShort && nLong == m_nLong) {
        // The new value goes in before the leaving ones are read, which works because the ring has
        // room for one bar more than the longer window. With 26 bars it has 32 slots: bar 40 goes
        // to slot 8, while bar 14, which leaves, is still in slot 14.
        Slot(nBar) = dObv;
        m_short.Add(dObv, 1.0);
        m_short.Add(Slot(nBar - nShort), -1.0);
        m_long.Add(dObv, 1.0);
        m_long.Add(Slot(nBar - nLong), -1.0);
        m_nBar = nBar;
        // Summed afresh now and then, so that rounding cannot build up along a long walk.
        if (++m_nSteps >= 512)
            Resum();
    } else if (nBar != m_nBar || nShort != m_nShort || nLong != m_nLong) {
        const int nWindow = std::max(nShort, nLong);
        // The size is a power of two so that Slot can mask instead of divide, and the extra 1
        // keeps the leaving bar apart from the new one. A window of 32 therefore takes 64 slots.
        m_adObv.assign(std::bit_ceil(static_cast<std::size_t>(nWindow) + 1), 0.0);
        m_nMask = m_adObv.size() - 1;
        // The callers ask for no bar before the longer period is complete, so j does not fall
        // below 0.
        for (int j = nBar - nWindow + 1; j < nBar; ++j)
            Slot(j) = obv(j);
        Slot(nBar) = dObv;
        m_nBar = nBar;
        m_nShort = nShort;
        m_nLong = nLong;
        m_dPerShort = 1.0 / nShort;
        m_dPerLong = 1.0 / nLong;
        Resum();
    }
    return {m_short.Value() * m_dPerShort, m_long.Value() * m_dPerLong};
}

CMOBV::CMOBV(CKData* pKData) : COBV(pKData)
{
    CMOBV::LoadDefaultParams();
}

void CMOBV::ReleaseCache()
{
    COBV::ReleaseCache();
    // The windows were summed from the same OBV values as the cache, so they are forgotten
    // together with it.
    m_windows.Reset();
}

void CMOBV::LoadDefaultParams()
{
    COBV::LoadDefaultParams();
    m_nShortPeriod = 12;
    m_nLongPeriod = 26;
    m_nCrossBuyIntensity = 10;
    m_nCrossSellIntensity = -10;
}

BOOL CMOBV::CheckParams()
{
    // The two periods are not compared with each other, so code that needs a full window takes the
    // larger of the two.
    return COBV::CheckParams() && IsPeriod(m_nShortPeriod) && IsPeriod(m_nLongPeriod) &&
           IsIntensity(m_nCrossBuyIntensity) && IsIntensity(m_nCrossSellIntensity);
}

bool CMOBV::LinesAt(int nIndex, bool& bStep, double& dObv, std::array<double, 3>& v)
{
    double d = dObv;
    bool bObv = false;
    if (bStep) {
        // A bar without OBV leaves the running value for the next one.
        bObv = StepObv(nIndex, d);
        if (bObv)
            dObv = d;
    } else {
        // If the cold computation fails, bStep stays false and the next bar is computed cold as
        // well; dObv means something only while bStep is set.
        bObv = COBV::ComputeLines1(&d, nIndex, FALSE);
        bStep = bObv;
        dObv = d;
    }
    // OBV at the bars of the windows before nIndex: the OBV line's cache, else its computation;
    // none where a bar has none. Walking up, the windows ask only for nIndex.
    auto obv = [&](int j) {
        double dAt = 0.0;
        if (!ReadCache(j, &dAt, nullptr, nullptr, nullptr, nullptr, nullptr) && !COBV::ComputeLines1(&dAt, j, FALSE))
            dAt = std::numeric_limits<double>::quiet_NaN();
        return dAt;
    };
    // The windows are told of a bar without OBV too. That keeps them at the walk's bar, so the
    // next one is a single step and not a refill.
    const auto means = m_windows.MeansAt(nIndex, m_nShortPeriod, m_nLongPeriod,
                                         bObv ? d : std::numeric_limits<double>::quiet_NaN(), obv);
    v = {d, means[0], means[1]};
    return bObv;
}

BOOL CMOBV::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    if (!ClipRange(nStart, nEnd))
        return FALSE;
    CRangeAccumulator range;
    if (m_pKData) {
        LoadDefaultsIfInvalid();
        bool bStep = false; // dObv holds OBV's running value at the bar before
        double dObv = 0.0;
        std::array<double, 3> v{};
        for (int i = std::max(nStart, std::max(m_nShortPeriod, m_nLongPeriod) - 1); i <= nEnd; ++i) {
            if (CachedLinesAt<3>(i, v.data())) {
                range.Add<3>(v.data());
                // A cached bar hands its OBV on, so the next uncached bar needs one step only. The
                // windows did not move over the cached bars, so they are filled again there, from
                // cached OBV where there is any.
                dObv = v[0];
                bStep = true;
            } else if (LinesAt(i, bStep, dObv, v) && StoreComputed<3>(i, v.data())) {
                range.Add<3>(v.data());
            }
        }
    }
    return range.Finish(pdMin, pdMax);
}

BOOL CMOBV::ComputeLines3(double* p1, double* p2, double* p3, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex + 1 < std::max(m_nShortPeriod, m_nLongPeriod))
        return FALSE;
    return ComputeCached<3>(nIndex, {p1, p2, p3}, [&](std::array<double, 3>& v) {
        // With bUseLast, *p1 comes in holding OBV at the previous bar and is read before the new
        // lines are written. The old means in p2 and p3 are not needed, since m_windows keeps the
        // sums.
        bool bStep = bUseLast && p1 && HasValueBefore(nIndex, 3);
        double dObv = bStep ? *p1 : 0.0;
        return LinesAt(nIndex, bStep, dObv, v);
    });
}

int CMOBV::SignalAt(int nIndex, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    if (!PrepareCompute(nIndex))
        return 0;
    FillCache(0, -1, FALSE);
    double dMiddle = 0.0;
    if (!GetPriceBand(nIndex, std::max(m_nShortPeriod, m_nLongPeriod), 0.5, 0.5, &dMiddle, nullptr, nullptr))
        return 0;
    const double dPrice = Price(nIndex);
    // Both price tests are strict, so a price exactly in the middle gives no signal, and buy and
    // sell cannot both be true.
    const bool bBuy = dPrice < dMiddle && (IsGoldenCross(nIndex, 1, 2) || IsGoldenCross(nIndex, 2, 3));
    const bool bSell = dPrice > dMiddle && (IsDeadCross(nIndex, 1, 2) || IsDeadCross(nIndex, 2, 3));
    return PickSignal(bBuy, m_nCrossBuyIntensity, REASON_GOLDEN_CROSS, bSell, m_nCrossSellIntensity, REASON_DEAD_CROSS,
                      pnReason);
}
