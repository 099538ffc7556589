// Sections: VR; VROC; MFI; WVAD; EMV; VRSI; NVRSI; A/D; CI; MASS.
#include "indicators/VolumeFlowTechs.h"

#include <cmath>
#include <vector>

// --- VR -----------------------------------------------------------------------------------------

CVR::CVR(CKData* pKData) : CRangeFill(pKData, 12)
{
}

// The window holds sums of its own beside the cached lines, so both must go, or sums over earlier
// bars or another period could be carried on.
void CVR::ReleaseCache()
{
    CPeriodSignalTechnique::ReleaseCache();
    m_window.Reset();
}

BOOL CVR::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    // The pair gives the window length and the first bar with a value, the same limit as in
    // ValueAt. It is passed as a callable, so m_nPeriod is read when FillWindowed calls it and not
    // while the arguments are built.
    return FillWindowed(
        nStart, nEnd, pdMin, pdMax, m_window, [this] { return std::pair{m_nPeriod, m_nPeriod}; },
        Terms(), [](const std::array<double, 3>& s, double& d) { return FromSums(s, d); });
}

BOOL CVR::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    return ComputeLine(pdValue, nIndex, [this](int i, double& d) { return ValueAt(i, d); });
}

bool CVR::ValueAt(int nIndex, double& dVR)
{
    // With a period of 12, bars 0 to 11 have no value; the test comes first, so the window is not
    // asked about them.
    return nIndex >= m_nPeriod && FromSums(m_window.At(nIndex, m_nPeriod, Terms()), dVR);
}


bool CVR::FromSums(const std::array<double, 3>& adSums, double& dVR)
{
    const auto& [dUp, dDown, dAll] = adSums;
    // Written as a negated >= so that a NaN sum is refused along with a divisor near zero.
    if (!(dDown + dAll / 2.0 >= 0.0001))
        return false;
    // Half of the third sum goes to each side. Sums of 300, 100 and 200 give (300 + 100) * 100 /
    // (100 + 100) = 200; equal first and second sums give 100.
    dVR = (dUp + dAll / 2.0) * 100.0 / (dDown + dAll / 2.0);
    return true;
}

int CVR::SignalAt(int nIndex, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    if (!PrepareCompute(nIndex))
        return 0;
    double dLow = 0.0, dHigh = 0.0, dVR = 0.0;
    if (!GetValueBand(nIndex, m_nPeriod, 120, 0.309, 0.682, &dLow, &dHigh, nullptr) ||
        !ComputeLines1(&dVR, nIndex, FALSE))
        return 0;
    int nTrend = REASON_NONE;
    // The reason is what counts here, not the returned intensity: the level of VR and the
    // direction must agree. A VR below dLow without a rising trend gives no buy, and since nTrend
    // holds one reason, buy and sell cannot both apply.
    SignalByTrend(nIndex, m_nBuyIntensity, m_nSellIntensity, &nTrend);
    return PickSignal(dVR < dLow && nTrend == REASON_RISING, m_nBuyIntensity, REASON_RISING,
                      dVR > dHigh && nTrend == REASON_FALLING, m_nSellIntensity, REASON_FALLING, pnReason);
}

// --- VROC ---------------------------------------------------------------------------------------

CVROC::CVROC(CKData* pKData) : CRangeFill(pKData, 10, 10)
{
}

BOOL CVROC::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return FillWithAverage(nStart, nEnd, pdMin, pdMax, m_nAvgPeriod, [this](int i, double& d) { return ValueAt(i, d); });
}

BOOL CVROC::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    return ComputeLine(pdValue, nIndex, [this](int i, double& d) { return ValueAt(i, d); });
}

bool CVROC::ValueAt(int nIndex, double& dVROC) const
{
    // Keeps the index of the earlier bar from falling below 0.
    if (nIndex < m_nPeriod)
        return false;
    const double dThen = Bar(nIndex - m_nPeriod).m_fVolume, dNow = Bar(nIndex).m_fVolume;
    // The earlier volume is the divisor, so zero is refused there; a bar without volume of its own
    // has no value either.
    if (!(dThen > 0.0) || !(dNow > 0.0))
        return false;
    // The change in percent of the earlier volume: from 1000 to 1500 it is 50, from 1000 to 500 it
    // is -50.
    dVROC = (dNow - dThen) * 100.0 / dThen;
    return true;
}

int CVROC::SignalAt(int nIndex, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    if (!PrepareCompute(nIndex))
        return 0;
    // The band's range computes and caches both lines of the last 120 bars, which the
    // divergence tests read.
    if (!GetValueBand(nIndex, m_nPeriod + m_nAvgPeriod, 120, 0.3, 0.7, nullptr, nullptr, nullptr))
        return 0;
    // Both divergence tests run in any case, since they are arguments of the call.
    return PickSignal(IsBottomDivergence(nIndex, 1, 2), m_nBuyIntensity, REASON_BOTTOM_DIVERGENCE,
                      IsTopDivergence(nIndex, 1, 2), m_nSellIntensity, REASON_TOP_DIVERGENCE, pnReason);
}

// --- MFI ----------------------------------------------------------------------------------------

CMFI::CMFI(CKData* pKData) : CRangeFill(pKData, 10)
{
}

void CMFI::ReleaseCache()
{
    CPeriodSignalTechnique::ReleaseCache();
    m_window.Reset();
}

// The scale is fixed, so nothing is computed or cached here and the bars asked for play no part.
BOOL CMFI::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    if (pdMin)
        *pdMin = 0.0;
    if (pdMax)
        *pdMax = 100.0;
    return TRUE;
}

BOOL CMFI::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    // PrepareCompute goes first, so that the period is compared after it has had its say on the
    // bar and the indicator. With a period of 10, bar 10 is the first with a value.
    if (!PrepareCompute(nIndex) || nIndex < m_nPeriod)
        return FALSE;
    return ComputeWindowed(pdValue, nIndex, bUseLast, m_window, m_nPeriod, m_nPeriod, Terms(),
                           [](const std::array<double, 2>& s, double& d) { return FromSums(s, d); });
}

int CMFI::SignalAt(int nIndex, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    double dMFI = 0.0;
    if (!ComputeLines1(&dMFI, nIndex, FALSE))
        return 0;
    // Fixed levels, both inclusive: exactly 20 is already a buy and exactly 80 already a sell.
    return PickSignal(dMFI <= 20.0, m_nBuyIntensity, REASON_RISING,
                      dMFI >= 80.0, m_nSellIntensity, REASON_FALLING, pnReason);
}

// --- WVAD ---------------------------------------------------------------------------------------

CWVAD::CWVAD(CKData* pKData) : CRangeFill(pKData, 24)
{
}

void CWVAD::ReleaseCache()
{
    CPeriodSignalTechnique::ReleaseCache();
    m_window.Reset();
}

BOOL CWVAD::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    // The window's one sum is the value itself, so the conversion always succeeds. The first bar
    // is m_nPeriod - 1, one earlier than for VR: bar 23 with a period of 24.
    return FillWindowed(
        nStart, nEnd, pdMin, pdMax, m_window, [this] { return std::pair{m_nPeriod, m_nPeriod - 1}; },
        Terms(), [](const std::array<double, 1>& s, double& d) { return (d = s[0], true); });
}

BOOL CWVAD::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    return ComputeLine(pdValue, nIndex, [this](int i, double& d) { return ValueAt(i, d); });
}

bool CWVAD::ValueAt(int nIndex, double& dWVAD)
{
    if (nIndex + 1 < m_nPeriod)
        return false;
    dWVAD = m_window.At(nIndex, m_nPeriod, Terms())[0];
    return true;
}


int CWVAD::SignalAt(int nIndex, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    if (!PrepareCompute(nIndex))
        return 0;
    double dLow = 0.0, dHigh = 0.0, dBefore = 0.0, dNow = 0.0;
    // The bar before must have a value too, or there is no signal; testing nIndex < 1 first keeps
    // bar -1 from being asked for.
    if (!GetValueBand(nIndex, m_nPeriod, 120, 0.3, 0.7, &dLow, &dHigh, nullptr) || nIndex < 1 ||
        !ComputeLines1(&dBefore, nIndex - 1, FALSE) || !ComputeLines1(&dNow, nIndex, FALSE))
        return 0;
    return PickSignal(dNow < dLow, m_nBuyIntensity, REASON_RISING,
                      dNow > dHigh, m_nSellIntensity, REASON_FALLING, pnReason);
}

// --- EMV ----------------------------------------------------------------------------------------

CEMV::CEMV(CKData* pKData) : CRangeFill(pKData, 14, 9)
{
}

BOOL CEMV::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    // Hands the fill its raw values from one run of the window instead of a ValueAt for each bar.
    // Bars before m_nPeriod are left out, as they have no value; for the others each() is also
    // told when there is none.
    auto walk = [this](int nFrom, int nTo, auto&& each) {
        // Worked out once for the whole run. ValueAt multiplies by the same reciprocal, so that a
        // bar computed alone follows the same arithmetic as one from a fill.
        const double dPerBar = 1.0 / m_nPeriod;
        m_window.Walk(nFrom > m_nPeriod ? nFrom : m_nPeriod, nTo, m_nPeriod, Terms(),
                      [&](int i, const std::array<double, 2>& adSums) {
                          double d = 0.0;
                          const bool bValue = FromSums(adSums, dPerBar, d);
                          each(i, bValue, d);
                      });
    };
    return FillWithAverage(
        nStart, nEnd, pdMin, pdMax, m_nAvgPeriod, [this](int i, double& d) { return ValueAt(i, d); }, walk);
}

void CEMV::ReleaseCache()
{
    CAveragedLineTechnique::ReleaseCache();
    m_window.Reset();
}

BOOL CEMV::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    return ComputeLine(pdValue, nIndex, [this](int i, double& d) { return ValueAt(i, d); });
}

bool CEMV::ValueAt(int nIndex, double& dEMV)
{
    return nIndex >= m_nPeriod && FromSums(m_window.At(nIndex, m_nPeriod, Terms()), 1.0 / m_nPeriod, dEMV);
}

int CEMV::SignalAt(int nIndex, int* pnReason)
{
    // Must come before the call below: the periods and intensities are read as its arguments,
    // before the called method could replace invalid ones.
    LoadDefaultsIfInvalid();
    return SignalByBandCross(nIndex, m_nPeriod + m_nAvgPeriod, 0.5, 0.5, m_nBuyIntensity, m_nSellIntensity, pnReason);
}

// --- VRSI ---------------------------------------------------------------------------------------

CVRSI::CVRSI(CKData* pKData) : CRangeFill(pKData)
{
    // The qualified name fixes which version runs; a virtual call from a constructor would not
    // reach a derived class anyway. CNVRSI gets these defaults through this constructor as well.
    CVRSI::LoadDefaultParams();
}

void CVRSI::ReleaseCache()
{
    CTechnique::ReleaseCache();
    m_window.Reset();
}

void CVRSI::LoadDefaultParams()
{
    m_nPeriod = 10;
    m_nStrongBuyIntensity = 15;
    m_nStrongSellIntensity = -15;
    m_nBuyIntensity = 10;
    m_nSellIntensity = -10;
}

BOOL CVRSI::CheckParams()
{
    return IsPeriod(m_nPeriod) && IsIntensity(m_nStrongBuyIntensity) && IsIntensity(m_nStrongSellIntensity) &&
           IsIntensity(m_nBuyIntensity) && IsIntensity(m_nSellIntensity);
}

BOOL CVRSI::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    if (pdMin)
        *pdMin = 0.0;
    if (pdMax)
        *pdMax = 100.0;
    return TRUE;
}

BOOL CVRSI::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex < m_nPeriod)
        return FALSE;
    return ComputeWindowed(pdValue, nIndex, bUseLast, m_window, m_nPeriod, m_nPeriod, Terms(),
                           [this](const std::array<double, 3>& s, double& d) { return FromSums(s, d); });
}

int CVRSI::SignalAt(int nIndex, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    if (!PrepareCompute(nIndex))
        return 0;
    double dLow = 0.0, dHigh = 0.0, dLine = 0.0;
    if (!GetValueBand(nIndex, m_nPeriod, 120, 0.3, 0.7, &dLow, &dHigh, nullptr) ||
        !ComputeLines1(&dLine, nIndex, FALSE))
        return 0;
    // The range is fixed, so the band computed nothing: compute the divergence window here, so
    // that the tests read only values computed for these bars.
    LineRange1(nIndex - 114, nIndex, nullptr, nullptr);
    // Divergences come before the zones, so a bar with both gives the strong intensity; the bottom
    // one is tested first and wins over a top one.
    if (IsBottomDivergence(nIndex, 1)) {
        SetReason(pnReason, REASON_BOTTOM_DIVERGENCE);
        return m_nStrongBuyIntensity;
    }
    if (IsTopDivergence(nIndex, 1)) {
        SetReason(pnReason, REASON_TOP_DIVERGENCE);
        return m_nStrongSellIntensity;
    }
    return PickSignal(dLine < dLow, m_nBuyIntensity, REASON_LOW_ZONE,
                      dLine > dHigh, m_nSellIntensity, REASON_HIGH_ZONE, pnReason);
}

// --- NVRSI --------------------------------------------------------------------------------------

CNVRSI::CNVRSI(CKData* pKData) : CVRSI(pKData)
{
}

// There are two windows to reset, the one inherited from CVRSI and the one this class computes
// from.
void CNVRSI::ReleaseCache()
{
    CVRSI::ReleaseCache();
    m_volumeWindow.Reset();
}

BOOL CNVRSI::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    // Bar 0 is refused whatever the period.
    if (!PrepareCompute(nIndex) || nIndex < m_nPeriod || nIndex < 1)
        return FALSE;
    return ComputeWindowed(pdValue, nIndex, bUseLast, m_volumeWindow, m_nPeriod, m_nPeriod, Terms(),
                           [](const std::array<double, 2>& s, double& d) { return FromSums(s, d); });
}

// --- A/D ----------------------------------------------------------------------------------------

CAD::CAD(CKData* pKData) : CRangeFill(pKData)
{
    CAD::LoadDefaultParams();
}

void CAD::ReleaseCache()
{
    CTechnique::ReleaseCache();
    m_window.Reset();
}

void CAD::LoadDefaultParams()
{
    m_nPeriod = 8;
}

BOOL CAD::CheckParams()
{
    return IsPeriod(m_nPeriod);
}

BOOL CAD::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    // Laid out as for WVAD: the sum is the value, and with the default period of 8 bar 7 is the
    // first to have one.
    return FillWindowed(
        nStart, nEnd, pdMin, pdMax, m_window, [this] { return std::pair{m_nPeriod, m_nPeriod - 1}; },
        Terms(), [](const std::array<double, 1>& s, double& d) { return (d = s[0], true); });
}

BOOL CAD::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    return ComputeLine(pdValue, nIndex, [this](int i, double& d) { return ValueAt(i, d); });
}

bool CAD::ValueAt(int nIndex, double& dAD)
{
    if (nIndex + 1 < m_nPeriod)
        return false;
    dAD = m_window.At(nIndex, m_nPeriod, Terms())[0];
    return true;
}


// --- CI -----------------------------------------------------------------------------------------

CCI::CCI(CKData* pKData) : CRangeFill(pKData)
{
}

BOOL CCI::CheckParams()
{
    // There are no parameters that could be invalid.
    return TRUE;
}

BOOL CCI::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return FillRange<1>(nStart, nEnd, pdMin, pdMax, [this](int i, std::array<double, 1>& v) { return ValueAt(i, v[0]); });
}

BOOL CCI::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    return ComputeLine(pdValue, nIndex, [this](int i, double& d) { return ValueAt(i, d); });
}

// Uses the bar alone, so there is no window and even bar 0 can have a value.
bool CCI::ValueAt(int nIndex, double& dCI) const
{
    const kdata_t& bar = Bar(nIndex);
    const double dRange = double(bar.m_fHigh) - bar.m_fLow;
    // A bar whose high and low practically coincide has no value, as the range is the divisor; a
    // NaN fails the test too.
    if (!(dRange >= 0.0001))
        return false;
    // The body's share of the range, with its sign, times the volume. Open 10, close 10.5, low 10,
    // high 11 and volume 2000 give 0.5 / 1 * 2000 = 1000.
    dCI = (double(bar.m_fClose) - bar.m_fOpen) / dRange * bar.m_fVolume;
    return true;
}

// --- MASS ---------------------------------------------------------------------------------------

CMASS::CMASS(CKData* pKData) : CRangeFill(pKData)
{
    CMASS::LoadDefaultParams();
}

void CMASS::LoadDefaultParams()
{
    m_nPeriod1 = 9;
    m_nPeriod2 = 25;
    m_nPeriod3 = 6;
}

BOOL CMASS::CheckParams()
{
    return IsPeriod(m_nPeriod1) && IsPeriod(m_nPeriod2) && IsPeriod(m_nPeriod3);
}

BOOL CMASS::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return FillWithAverage(nStart, nEnd, pdMin, pdMax, m_nPeriod3, [this](int i, double& d) { return ValueAt(i, d); });
}

void CMASS::ReleaseCache()
{
    CTechnique::ReleaseCache();
    // At a bar after bar 0 the next walk then starts over instead of continuing sums made from the
    // old data.
    m_walk.nLast = -1;
}

// Moves the three chained windows on by one bar: ranges feed their N1-bar mean, the means feed a
// second N1-bar mean, and the quotient of the two goes into the N2 ratios. Until a window is full,
// the next one receives nothing.
inline void CMASS::StepMass(int nBar)
{
    const int N1 = m_walk.nPeriod1;
    double dRange = double(Bar(nBar).m_fHigh) - Bar(nBar).m_fLow;
    // A NaN or infinity would spoil a running sum even after leaving the window, so 0 goes in and
    // the bar is noted; WalkMass refuses values while it still matters.
    if (!std::isfinite(dRange)) [[unlikely]] {
        m_walk.nLastBadRange = nBar;
        dRange = 0.0;
    }
    m_walk.ranges.Push(dRange);
    if (m_walk.ranges.Count() < N1)
        return;
    const double dAHL = m_walk.ranges.Sum() * m_walk.dPerBar1;
    m_walk.means.Push(dAHL);
    if (m_walk.means.Count() < N1)
        return;
    const double dBHL = m_walk.means.Sum() * m_walk.dPerBar1;
    const bool bRatio = std::fabs(dBHL) >= 0.0001;
    if (!bRatio) [[unlikely]]
        m_walk.nLastBadRatio = nBar;
    // A ratio without a usable divisor still takes its place as 0, which keeps the window in step
    // with the bars.
    m_walk.ratios.Push(bRatio ? dAHL / dBHL : 0.0);
}

// Refills the windows from the N2 + 2 * N1 - 2 bars that end at nIndex, 41 with periods 9 and 25,
// so that later bars can follow by single steps. The value for this bar itself comes from
// DirectMass.
BOOL CMASS::RestartMass(int nIndex, double& dMass)
{
    const int N1 = m_nPeriod1, N2 = m_nPeriod2;
    m_walk.nPeriod1 = N1;
    m_walk.nPeriod2 = N2;
    m_walk.dPerBar1 = 1.0 / N1;
    m_walk.nLastBadRange = m_walk.nLastBadRatio = -1;
    m_walk.ranges.Start(N1, m_walk.adRanges);
    m_walk.means.Start(N1, m_walk.adMeans);
    m_walk.ratios.Start(N2, m_walk.adRatios);
    for (int b = nIndex - N2 - 2 * N1 + 3; b <= nIndex; ++b)
        StepMass(b);
    m_walk.nLast = nIndex;
    return DirectMass(nIndex, dMass);
}

inline BOOL CMASS::WalkMass(int nIndex, double& dMass)
{
    const int N1 = m_nPeriod1, N2 = m_nPeriod2;
    // Stepping is right just for the bar directly after the last one and with unchanged periods.
    // Asking for the same bar again restarts too, so no bar is pushed twice. Bars asked for in
    // ascending order are therefore cheap, others cost a full refill.
    if (m_walk.nLast != nIndex - 1 || m_walk.nPeriod1 != N1 || m_walk.nPeriod2 != N2) [[unlikely]]
        return RestartMass(nIndex, dMass);
    StepMass(nIndex);
    m_walk.nLast = nIndex;
    // The first bar whose range the ratios of bars nIndex - N2 + 1 .. nIndex need.
    const int nFirstRange = nIndex - N2 - 2 * N1 + 3;
    // With periods 9 and 25, bar 100 needs ranges from bar 60 and ratios from bar 76: a bad range
    // at 60 blocks it, one at 59 no longer does, and likewise a bad ratio at 76 but not at 75.
    if (m_walk.nLastBadRange >= nFirstRange || m_walk.nLastBadRatio > nIndex - N2)
        return FALSE;
    dMass = m_walk.ratios.Sum();
    return TRUE;
}

// Computes one bar from the bars alone, without reading or changing m_walk. The caller must have
// made sure that nFirstRange is not negative, as ValueAt does.
BOOL CMASS::DirectMass(int nIndex, double& dMass) const
{
    const int N1 = m_nPeriod1, N2 = m_nPeriod2;
    // The ranges, their N1-bar means (AHL) and the N1-bar means of those (BHL) that the N2 ratios
    // of bars nIndex - N2 + 1 .. nIndex need.
    const int nFirstRange = nIndex - N2 - 2 * N1 + 3;
    std::vector<double> adAHL;
    adAHL.reserve(static_cast<std::size_t>(N2 + N1 - 1));
    double dRangeSum = 0.0;
    for (int b = nFirstRange; b <= nIndex; ++b) {
        dRangeSum += double(Bar(b).m_fHigh) - Bar(b).m_fLow;
        // The sum slides: from the bar N1 after the first on, the range that leaves the window is
        // taken off.
        if (b - N1 >= nFirstRange)
            dRangeSum -= double(Bar(b - N1).m_fHigh) - Bar(b - N1).m_fLow;
        if (b - nFirstRange + 1 >= N1)
            adAHL.push_back(dRangeSum / N1);
    }
    double dAHLSum = 0.0;
    dMass = 0.0;
    for (std::size_t k = 0; k < adAHL.size(); ++k) {
        dAHLSum += adAHL[k];
        if (k >= static_cast<std::size_t>(N1))
            dAHLSum -= adAHL[k - static_cast<std::size_t>(N1)];
        if (k + 1 < static_cast<std::size_t>(N1))
            continue;
        const double dBHL = dAHLSum / N1;
        // One unusable divisor refuses the whole value; a NaN ends here as well.
        if (!(std::fabs(dBHL) >= 0.0001))
            return FALSE;
        // With the same range at every bar each ratio is 1, so the result is N2, or 25 with the
        // defaults.
        dMass += adAHL[k] / dBHL;
    }
    return TRUE;
}

BOOL CMASS::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    return ComputeLine(pdValue, nIndex, [this](int i, double& d) { return ValueAt(i, d); });
}

bool CMASS::ValueAt(int nIndex, double& dMass)
{
    // The bound puts the first range needed at bar 0 or later: with 9 and 25 it is bar 40, and 40
    // - 25 - 18 + 3 = 0.
    return nIndex >= 2 * m_nPeriod1 + m_nPeriod2 - 3 && WalkMass(nIndex, dMass);
}

BOOL CMASS::ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast)
{
    // The second line is the average over m_nPeriod3; PrepareCompute runs first, so the period is
    // not read when it refuses the bar.
    return PrepareCompute(nIndex) && ComputeWithAverage(p1, p2, nIndex, bUseLast, m_nPeriod3);
}
