// Arithmetic shared by the indicator classes: windows over bars, smoothing steps and the warm-up
// start of cold exponential computations. Every function works in double precision on the
// single-precision fields of the bar records; callers pass windows that lie inside the bars.
#pragma once

#include "outside/tallybase/Tallybase.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tech {

// x when a > b, else y (also when either is not a number), without a branch. Up and down bars
// come in no order a predictor could learn, and compilers turn a comparison of doubles into a
// jump even where the source computes with its result, so a step that asks which way a bar went
// misses every other bar. The SSE2 compare gives a mask instead.
inline double IfAbove(double a, double b, double x, double y)
{
#if defined(__SSE2__)
    const __m128d mask = _mm_cmpgt_sd(_mm_set_sd(a), _mm_set_sd(b));
    return _mm_cvtsd_f64(_mm_or_pd(_mm_and_pd(mask, _mm_set_sd(x)), _mm_andnot_pd(mask, _mm_set_sd(y))));
#else
    return a > b ? x : y;
#endif
}

// x when a >= b, else y (also when either is not a number), without a branch.
inline double IfAtLeast(double a, double b, double x, double y)
{
#if defined(__SSE2__)
    const __m128d mask = _mm_cmpge_sd(_mm_set_sd(a), _mm_set_sd(b));
    return _mm_cvtsd_f64(_mm_or_pd(_mm_and_pd(mask, _mm_set_sd(x)), _mm_andnot_pd(mask, _mm_set_sd(y))));
#else
    return a >= b ? x : y;
#endif
}

// Writes a value of a computation that is not cached: FALSE, and nothing written, for a value
// that is not finite (a bar whose inputs were not numbers, or a division by zero).
inline BOOL Emit(double* pdOut, double dValue)
{
    if (!std::isfinite(dValue))
        return FALSE;
    if (pdOut)
        *pdOut = dValue;
    return TRUE;
}

// Replaces a period list by the given periods (a default list).
inline void SetPeriods(CSPDWordArray& adwPeriods, std::initializer_list<DWORD> periods)
{
    adwPeriods.RemoveAll();
    for (DWORD dw : periods)
        adwPeriods.Add(dw);
}

// Sum of f(i) over i = nFirst..nLast.
template <typename F>
double SumOver(int nFirst, int nLast, F&& f)
{
    double dSum = 0.0;
    for (int i = nFirst; i <= nLast; ++i)
        dSum += f(i);
    return dSum;
}

// Mean of f(i) over the n bars ending at nLast.
template <typename F>
double MeanOver(int nLast, int n, F&& f)
{
    return SumOver(nLast - n + 1, nLast, f) / n;
}

// Mean of the main price over the n bars ending at nLast.
inline double MeanPrice(const CKData& kd, int nLast, int n)
{
    return MeanOver(nLast, n, [&](int i) { return static_cast<double>(kd.MaindataAt(i)); });
}

// Highest high and lowest low of the bars nFirst..nLast; values that are not numbers are passed
// over. An empty window gives 0.
inline double HighestHigh(const kdata_t* pBars, int nFirst, int nLast)
{
    double d = std::numeric_limits<double>::lowest();
    for (int i = nFirst; i <= nLast; ++i)
        if (pBars[i].m_fHigh > d)
            d = pBars[i].m_fHigh;
    return nFirst <= nLast ? d : 0.0;
}

inline double LowestLow(const kdata_t* pBars, int nFirst, int nLast)
{
    double d = std::numeric_limits<double>::max();
    for (int i = nFirst; i <= nLast; ++i)
        if (pBars[i].m_fLow < d)
            d = pBars[i].m_fLow;
    return nFirst <= nLast ? d : 0.0;
}

// The padding of a range that must not end at zero: each bound moves out by 2 % of its
// magnitude and is then kept at least 0.01 off zero (-0.01 for the minimum, 0.01 for the
// maximum); a span below 0.03 becomes 0.05 from the minimum.
inline void PadRangeOffZero(double& dMin, double& dMax)
{
    dMin -= std::fabs(dMin) * 0.02;
    if (std::fabs(dMin) < 0.0001)
        dMin = -0.01;
    dMax += std::fabs(dMax) * 0.02;
    if (std::fabs(dMax) < 0.0001)
        dMax = 0.01;
    if (dMax - dMin < 0.03)
        dMax = dMin + 0.05;
}

// One step of the exponential average of period n: (2·x + (n - 1)·previous) / (n + 1).
inline double EmaStep(double dPrev, double dX, int n)
{
    return (2.0 * dX + (n - 1) * dPrev) / (n + 1);
}

// The smallest k >= 1 with dWeight^k below 0.001: the number of bars after which a cold start
// has lost all but a thousandth of its weight.
inline int DecayBars(double dWeight)
{
    if (!(dWeight > 0.0))
        return 1;
    if (dWeight >= 1.0)
        return std::numeric_limits<int>::max() / 2;
    int k = std::max(1, static_cast<int>(std::ceil(std::log(0.001) / std::log(dWeight))));
    // The logarithms may land one off at an exact power; settle on the exact definition.
    while (std::pow(dWeight, k) >= 0.001)
        ++k;
    while (k > 1 && std::pow(dWeight, k - 1) < 0.001)
        --k;
    return k;
}

// The first bar of a cold exponential computation at nIndex with decay weights dWeight1 and
// dWeight2: nIndex - (k - 1) with k the larger DecayBars, but not below nFloor.
inline int WarmupStart(int nIndex, double dWeight1, double dWeight2, int nFloor)
{
    const int k = std::max(DecayBars(dWeight1), DecayBars(dWeight2));
    return std::max(nFloor, nIndex - (k - 1));
}

inline int WarmupStart(int nIndex, double dWeight, int nFloor)
{
    return WarmupStart(nIndex, dWeight, dWeight, nFloor);
}

} // namespace tech
