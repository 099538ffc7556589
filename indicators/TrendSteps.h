// Steps shared by the running lines of the volume-trend indicators and the index lifeline: a
// smoothing whose weights are worked out once for a walk instead of a division at every bar, and
// the walk of a series from its first bar that a bulk fill and a cold computation share.
#pragma once

#include <array>
#include <cstddef>

namespace trend {

// previous · dOld + x · dNew, the step (nNew · x + nOld · previous) / nDivisor with the two
// weights divided out beforehand. Ema(n) is the exponential average of period n,
// (2 · x + (n - 1) · previous) / (n + 1).
struct CSmoothing {
    double dNew = 0.0;
    double dOld = 0.0;

    static CSmoothing Of(double dNewWeight, double dOldWeight, double dDivisor)
    {
        return {dNewWeight / dDivisor, dOldWeight / dDivisor};
    }
    static CSmoothing Ema(int n) { return Of(2.0, n - 1.0, n + 1.0); }
    double Step(double dPrev, double dX) const { return dOld * dPrev + dNew * dX; }
};

// A series whose N-value state at a bar follows from its state at the bar before, walked over the
// bars up to nEnd as a whole fill does. The state at nFrom - 1 is read from the cache when it is
// there, else the walk starts from bar 0 as a cold computation does. A bar already cached gives
// its values, which the state continues from; any other bar is seeded (bar 0) or stepped, and
// stored when it has a value. step(i, state) answers FALSE for a bar without value and leaves the
// state as it was; seed(0, state) sets the state even when bar 0 has no value. The bars from
// nFrom on with a value go to take(values).
//   cached(i, state): TRUE and the state when bar i is cached; store(i, state): FALSE for a value
//   that is not finite (nothing stored).
template <std::size_t N, typename Cached, typename Seed, typename Step, typename Store, typename Take>
void WalkSeries(int nFrom, int nEnd, Cached&& cached, Seed&& seed, Step&& step, Store&& store, Take&& take)
{
    if (nFrom > nEnd)
        return;
    std::array<double, N> adState{};
    int i = 0;
    if (nFrom > 0 && cached(nFrom - 1, adState))
        i = nFrom;
    for (; i <= nEnd; ++i) {
        std::array<double, N> adNext = adState;
        bool bValue = cached(i, adNext);
        if (!bValue) {
            const bool bStepped = i == 0 ? seed(0, adNext) : step(i, adNext);
            if (!bStepped && i > 0)
                continue;
            bValue = bStepped && store(i, adNext);
        }
        adState = adNext;
        if (bValue && i >= nFrom)
            take(adState);
    }
}

} // namespace trend
