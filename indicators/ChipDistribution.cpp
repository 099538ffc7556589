/*
 * Estimates at which prices the shares of a stock were bought, by spreading each bar's volume over
 * price levels. CalcDistribution chooses the window with FindStartIndex, has BuildDistribution
 * fill two parallel arrays, with VolumeAtPrice supplying the volume of each level, and then works
 * out how much of the window is left after later trading. The profit ratio, average cost and cost
 * range are computed from those arrays alone, which hold prices in thousandths, so they need a
 * distribution built beforehand.
 */
#include "indicators/ChipDistribution.h"

#include <algorithm>
#include <cmath>

namespace {

// Share capital from which the window is counted in volume rather than in bars.
constexpr double kVolumeModeCapital = 1000000.0;
// Totals up to this count as empty, which keeps the ratios below from dividing by zero.
constexpr double kNoVolume = 0.0001;
// More levels than this come only from broken prices; a million levels are 8 MB of arrays.
constexpr double kMaxLevels = 1000000.0;

// A stored value: truncated toward zero, saturated to the unsigned 32-bit range.
DWORD ToStored(double d)
{
    // Written as a negation so that NaN gives 0 as well.
    if (!(d > 0.0))
        return 0;
    // Converting a double beyond the range of DWORD is undefined, so the cap must come before the
    // cast.
    if (d >= 4294967295.0)
        return 0xFFFFFFFFu;
    return static_cast<DWORD>(d);
}

// A bar's volume as it enters a sum: a number of at least 0, else nothing.
double UsableVolume(const kdata_t& bar)
{
    const double d = bar.m_fVolume;
    return std::isfinite(d) && d >= 0.0 ? d : 0.0;
}

// Adds up in double, because a DWORD sum could wrap.
double TotalVolume(const CSPDWordArray& adwVolumes, int nLevels)
{
    double dTotal = 0.0;
    for (int k = 0; k < nLevels; ++k)
        dTotal += adwVolumes[k];
    return dTotal;
}

} // namespace

CCW::CCW(CKData* pKData) : CTechnique(pKData)
{
    CCW::LoadDefaultParams();
}

void CCW::LoadDefaultParams()
{
    m_dTurnoverRatio = 1.5;
}

BOOL CCW::CheckParams()
{
    return IsFactor(m_dTurnoverRatio);
}

// Walks back from nFrom until the sum passes the limit and returns that bar, or 0 if the data runs
// out first. Without a large enough capital each bar counts 1: a ratio of 1.5 sets the limit to
// 150, so from bar 200 the walk stops at bar 50, a window of 151 bars. With a capital of 2000000
// it stops once more than 3000000 has been traded.
int CCW::FindStartIndex(int nFrom, const double* pdCapital)
{
    LoadDefaultsIfInvalid();
    const int nCount = BarCount();
    // With no bars this gives -1, the loop is skipped and the result is 0.
    if (nFrom < 0 || nFrom >= nCount)
        nFrom = nCount - 1;
    const double dCapital = pdCapital ? *pdCapital : 0.0;
    const bool bVolumeMode = dCapital >= kVolumeModeCapital;
    const double dLimit = bVolumeMode ? dCapital * m_dTurnoverRatio : m_dTurnoverRatio * 100.0;
    double dSum = 0.0;
    for (int i = nFrom; i >= 0; --i) {
        dSum += bVolumeMode ? UsableVolume(Bar(i)) : 1.0;
        if (dSum > dLimit)
            return i;
    }
    return 0;
}

// Each bar's volume is spread as a triangle over its range, highest at the middle and zero at both
// ends. For a bar from 10 to 12 with volume 1000 and a step of 0.1, the even share is 50; the
// price 11 gets 100 and 10.5 gets 50.
double CCW::VolumeAtPrice(int nFirst, int nLast, double dPrice, double dStep)
{
    nFirst = std::max(nFirst, 0);
    nLast = std::min(nLast, BarCount() - 1);
    double dVolume = 0.0;
    for (int i = nFirst; i <= nLast; ++i) {
        const kdata_t& bar = Bar(i);
        const double dHigh = bar.m_fHigh, dLow = bar.m_fLow;
        const double dRange = dHigh - dLow;
        // Skips bars with almost no range, which would make the divisions below blow up, and the
        // negated tests drop NaN prices too.
        if (!(dRange > 0.0001) || !(dLow < dPrice && dPrice < dHigh))
            continue;
        const double v = UsableVolume(bar);
        // A step wider than the bar would otherwise assign more than the bar's whole volume.
        const double dShare = dStep < dRange ? dStep * v / dRange : v;
        dVolume += dShare * 4.0 * std::min(dHigh - dPrice, dPrice - dLow) / dRange;
    }
    return dVolume;
}

BOOL CCW::BuildDistribution(int nFirst, int nLast, const double* /*pdCapital*/, CSPDWordArray& adwPrices,
                            CSPDWordArray& adwVolumes, double* pdMinVol, double* pdMaxVol, double* pdTotal,
                            double dStep)
{
    const int nCount = BarCount();
    if (nFirst < 0 || nFirst >= nCount || nLast < 0 || nLast >= nCount || !(dStep >= 0.0001))
        return FALSE;
    float fLow = 0.0f, fHigh = 0.0f;
    if (!m_pKData->GetMinMaxInfo(nFirst, nLast, &fLow, &fHigh) || !std::isfinite(fLow) || !std::isfinite(fHigh))
        return FALSE;
    const double dLow = fLow, dHigh = fHigh;
    const double dLevels = (dHigh - dLow) / dStep;
    // Checked before the arrays are cleared, so a refusal up to here leaves the caller's previous
    // distribution intact.
    if (dLevels > kMaxLevels) {
        TRACE(L"CCW: a price range of %.4f to %.4f in steps of %.4f is no distribution\n", dLow, dHigh, dStep);
        return FALSE;
    }
    adwPrices.RemoveAll();
    adwVolumes.RemoveAll();
    const int nGrowBy = static_cast<int>(dLevels) + 10;
    adwPrices.SetSize(0, nGrowBy);
    adwVolumes.SetSize(0, nGrowBy);
    double dMin = 0.0, dMax = 0.0, dTotal = 0.0;
    // Each level is lo + k × step rather than a running sum of steps, so that the levels do not
    // drift by the rounding of many additions.
    for (int k = 0;; ++k) {
        // The top price is excluded: from 10 to 10.5 in steps of 0.1 the levels are 10.0 to 10.4.
        // A window with equal high and low has no levels, and the method returns FALSE with empty
        // arrays.
        const double p = dLow + k * dStep;
        if (!(p < dHigh))
            break;
        const double v = VolumeAtPrice(nFirst, nLast, p, dStep);
        adwPrices.Add(ToStored(p * 1000.0));
        // The stored volume loses its fraction while dTotal keeps it, so *pdTotal may exceed the
        // sum of the array.
        adwVolumes.Add(ToStored(v));
        dTotal += v;
        dMin = k == 0 ? v : std::min(dMin, v);
        dMax = k == 0 ? v : std::max(dMax, v);
    }
    // Widens the volume range by 1% at each end and to at least 3: a minimum of 0 and a maximum of
    // 2 come out as 0 and 3.
    dMin -= std::fabs(dMin) * 0.01;
    dMax += std::fabs(dMax) * 0.01;
    if (dMax < dMin + 3.0)
        dMax = dMin + 3.0;
    if (pdMinVol)
        *pdMinVol = dMin;
    if (pdMaxVol)
        *pdMaxVol = dMax;
    if (pdTotal)
        *pdTotal = dTotal;
    return adwPrices.GetSize() > 0;
}

BOOL CCW::CalcDistribution(int nEnd, int nOffset, const double* pdCapital, CSPDWordArray& adwPrices,
                           CSPDWordArray& adwVolumes, double* pdMinVol, double* pdMaxVol, double* pdTotal,
                           double* pdRemain, double dStep)
{
    const int nCount = BarCount();
    if (nCount == 0)
        return FALSE;
    LoadDefaultsIfInvalid();
    if (nEnd < 0 || nEnd >= nCount)
        nEnd = nCount - 1;
    // The window ends nOffset bars before nEnd: with nEnd 100 and nOffset 20 it ends at bar 80,
    // and bars 81 to 100 count as later trading.
    const int nLast = nEnd - nOffset;
    if (nLast < 0 || nLast >= nCount)
        return FALSE;
    const BOOL bBuilt = BuildDistribution(FindStartIndex(nLast, pdCapital), nLast, pdCapital, adwPrices, adwVolumes,
                                          pdMinVol, pdMaxVol, pdTotal, dStep);
    // The chips of the window turned over since: the volume after it against the capital.
    double dAfter = 0.0;
    for (int i = nLast + 1; i <= nEnd; ++i)
        dAfter += UsableVolume(Bar(i));
    double dCapital = pdCapital ? *pdCapital : 0.0;
    // Without a usable capital, 100 times the average later volume per bar stands in for it. The
    // turned-over part then depends on the offset alone: 30 bars at a ratio of 1.5 give 30 / 150 =
    // 0.2, so 0.8 remains.
    if (dCapital < kVolumeModeCapital && nOffset > 0)
        dCapital = dAfter * 100.0 / nOffset;
    const double dTurned = dCapital > 0.0001 ? dAfter / (dCapital * m_dTurnoverRatio) : 1.0;
    // Written even when the distribution could not be built, so the return value speaks only for
    // the arrays.
    if (pdRemain)
        *pdRemain = std::clamp(1.0 - dTurned, 0.0, 1.0);
    return bBuilt;
}

// The part of the volume at levels not above dPrice. Volumes of 100, 200 and 100 at 10, 11 and 12
// with a price of 11.5 give 300 / 400 = 0.75.
BOOL CCW::GetProfitRatio(double* pdOut, const CSPDWordArray& adwPrices, const CSPDWordArray& adwVolumes,
                         double dPrice)
{
    const int nLevels = std::min(adwPrices.GetSize(), adwVolumes.GetSize());
    double dTotal = 0.0, dProfit = 0.0;
    for (int k = 0; k < nLevels; ++k) {
        dTotal += adwVolumes[k];
        if (adwPrices[k] * 0.001 <= dPrice)
            dProfit += adwVolumes[k];
    }
    if (pdOut)
        *pdOut = dTotal > kNoVolume ? dProfit / dTotal : 0.0;
    return TRUE;
}

// The mean price weighted by volume: 100 at 10 and 300 at 12 give 4600 / 400 = 11.5. An empty
// distribution gives 0.
BOOL CCW::GetAverageCost(double* pdOut, const CSPDWordArray& adwPrices, const CSPDWordArray& adwVolumes)
{
    const int nLevels = std::min(adwPrices.GetSize(), adwVolumes.GetSize());
    double dTotal = 0.0, dCost = 0.0;
    for (int k = 0; k < nLevels; ++k) {
        dTotal += adwVolumes[k];
        dCost += adwVolumes[k] * (adwPrices[k] * 0.001);
    }
    if (pdOut)
        *pdOut = dTotal > kNoVolume ? dCost / dTotal : 0.0;
    return TRUE;
}

// Cuts an equal tail of volume off each end and returns the prices between. Volumes 10, 20, 40,
// 20, 10 at 10 to 14 with a share of 0.7 leave tails of 15, so the range is 11 to 13 and the
// concentration 2 / 4 = 0.5.
BOOL CCW::GetCostRange(double* pdLow, double* pdHigh, double* pdConcentration, const CSPDWordArray& adwPrices,
                       double dShare, const CSPDWordArray& adwVolumes)
{
    const int nLevels = adwPrices.GetSize();
    if (nLevels != adwVolumes.GetSize() || !(dShare >= 0.0 && dShare <= 1.0))
        return FALSE;
    const double dTotal = TotalVolume(adwVolumes, nLevels);
    // Succeeds without writing any output, so callers must set their variables beforehand.
    if (dTotal <= kNoVolume)
        return TRUE;
    const double dTail = dTotal * (1.0 - dShare) / 2.0;
    int nLow = -1, nHigh = -1;
    double dSum = 0.0;
    for (int k = 0; k < nLevels && nLow < 0; ++k) {
        dSum += adwVolumes[k];
        // Strictly greater, so that even with a share of 1, where the tail is 0, empty levels at
        // the ends are passed over.
        if (dSum > dTail)
            nLow = k;
    }
    dSum = 0.0;
    for (int k = nLevels - 1; k >= 0 && nHigh < 0; --k) {
        dSum += adwVolumes[k];
        if (dSum > dTail)
            nHigh = k;
    }
    // The ends can cross for a small share: two levels of 50 each with a share of 0 give a low
    // index of 1 and a high index of 0.
    if (nLow < 0 || nHigh < 0 || nLow > nHigh)
        return FALSE;
    const double dLow = adwPrices[nLow] * 0.001, dHigh = adwPrices[nHigh] * 0.001;
    if (pdLow)
        *pdLow = dLow;
    if (pdHigh)
        *pdHigh = dHigh;
    // With fewer than two levels, or hardly any span between them, the caller's value stays
    // unchanged.
    if (pdConcentration && nLevels >= 2) {
        const double dSpan = adwPrices[nLevels - 1] * 0.001 - adwPrices[0] * 0.001;
        if (dSpan > 0.0001)
            *pdConcentration = std::clamp((dHigh - dLow) / dSpan, 0.0, 1.0);
    }
    return TRUE;
}
