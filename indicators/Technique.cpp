// Sections: construction and cache; compute protocol and line ranges; signal levels;
// divergences and crosses; signal rules; held signal.
#include "indicators/Technique.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <new>

namespace {

// Bars of the divergence window before the bar tested, and where its previous extreme must lie.
constexpr int kExtremeWindow = 114;
// Both distances are inclusive: for bar 200 the previous extreme must lie at one of the bars 170
// to 195.
constexpr int kExtremeNearest = 5;
constexpr int kExtremeFarthest = 30;
// Equal to the 114 bars of the window plus the bar tested, so price and lines are judged over
// matching spans.
constexpr int kNewValueDays = 115;
constexpr int kPriceBandBars = 120;

// One decay step of a held signal toward +-1.
int DecayOnce(int nSignal)
{
    // A signal fades but keeps its direction: 3 goes to 2 and then 1, -2 goes to -1, and 1, 0 and
    // -1 stay as they are.
    if (nSignal > 1)
        return nSignal - 1;
    if (nSignal < -1)
        return nSignal + 1;
    return nSignal;
}

// Equality counts, so a flat line both rises and falls and can go along with a cross either way. A
// value that is not a number does neither.
bool Rises(double dBefore, double dNow)
{
    return dNow >= dBefore;
}

bool Falls(double dBefore, double dNow)
{
    return dNow <= dBefore;
}

// Step 7 of the cross rules on A and B at the bar before (index 0, 1) and now (2, 3).
bool GoldenCross(double dA0, double dB0, double dA1, double dB1)
{
    // A may start level with B but must end strictly above it, and neither line may drop. A going
    // 1 to 3 over a flat B at 2 is a cross; if B slips from 2 to 1.5 it is not.
    return dA0 <= dB0 && dA1 > dB1 && Rises(dA0, dA1) && Rises(dB0, dB1);
}

bool DeadCross(double dA0, double dB0, double dA1, double dB1)
{
    return dA0 >= dB0 && dA1 < dB1 && Falls(dA0, dA1) && Falls(dB0, dB1);
}

} // namespace

// --- Construction and cache -----------------------------------------------------------------

struct CTechnique::WalkWindows {
    std::deque<std::pair<int, tech::CWindowSum>> sums; // a deque keeps the references handed out
    std::deque<std::pair<int, tech::CWindowMax>> maxima;
    std::deque<std::pair<int, tech::CWindowMin>> minima;
};

namespace {

// Searches the windows one by one and adds an empty one for a key not met before. The reference
// handed out lasts until ReleaseCache drops the whole set.
template <typename T>
T& Keyed(std::deque<std::pair<int, T>>& windows, int nKey)
{
    for (auto& [n, w] : windows)
        if (n == nKey)
            return w;
    return windows.emplace_back(nKey, T()).second;
}

} // namespace

CTechnique::WalkWindows& CTechnique::Windows()
{
    // Built on first use, so an indicator that asks for no window carries only a null pointer.
    if (!m_pWindows)
        m_pWindows = std::make_unique<WalkWindows>();
    return *m_pWindows;
}

tech::CWindowSum& CTechnique::WindowSum(int nKey)
{
    return Keyed(Windows().sums, nKey);
}

tech::CWindowMax& CTechnique::WindowMax(int nKey)
{
    return Keyed(Windows().maxima, nKey);
}

tech::CWindowMin& CTechnique::WindowMin(int nKey)
{
    return Keyed(Windows().minima, nKey);
}

CTechnique::CTechnique(CKData* pKData)
    : m_pKData(pKData), m_pFundFlow(nullptr), m_pFinance(nullptr), m_uAllocated(0), m_nCacheSize(0), m_nCacheFirst(-1),
      m_nHeldSignal(0), m_nHeldReason(REASON_NONE), m_anLastComputed{},
      m_anLastFailed{}
{
    // -1 stands for no bar, since 0 is a real index. Both arrays are indexed by the number of
    // lines computed, not by line number.
    m_anLastComputed.fill(-1);
    m_anLastFailed.fill(-1);
}

CTechnique::~CTechnique()
{
    // Named with its class because an override in a derived class could no longer run here: the
    // derived part is already destroyed.
    CTechnique::ReleaseCache();
}

void CTechnique::ReleaseCache()
{
    // Swapping with an empty temporary gives the memory back, where clear() would keep the
    // capacity.
    for (auto& v : m_adLines)
        std::vector<double>().swap(v);
    std::vector<BYTE>().swap(m_abSet);
    m_uAllocated = 0;
    // Size 0 and first bar -1 make the next StoreLines size the cache anew, at the number of bars
    // held then.
    m_nCacheSize = 0;
    m_nCacheFirst = -1;
    m_nHeldSignal = 0;
    m_nHeldReason = REASON_NONE;
    m_anLastComputed.fill(-1);
    m_anLastFailed.fill(-1);
    // The running windows and the average sum up values of earlier bars, so they must go together
    // with the cache. Left standing, they would mix old values into the new computation.
    // References from WindowSum, WindowMax and WindowMin end here.
    m_pWindows.reset();
    m_average = CLineAverage();
}

void CTechnique::ResetSignalMemory()
{
    // Forgets only the held signal; the cached lines stay usable.
    m_nHeldSignal = 0;
    m_nHeldReason = REASON_NONE;
}

BOOL CTechnique::FillCache(int nStart, int nEnd, BOOL bRelease)
{
    if (!m_pKData)
        return FALSE;
    // -1 asks for everything up to the last bar. With no bars nEnd stays -1 and the check below
    // fails for any start.
    if (nEnd == -1)
        nEnd = BarCount() - 1;
    if (nStart < 0 || nStart > nEnd || nEnd >= BarCount())
        return FALSE;
    if (bRelease)
        ReleaseCache();
    // Called for its walk over the bars, not for the range, hence the null outputs. The base
    // version returns FALSE, so a class must override GetValueRange before it can be filled.
    return GetValueRange(nStart, nEnd, nullptr, nullptr);
}

void CTechnique::LoadDefaultParams()
{
}

BOOL CTechnique::CheckParams()
{
    return FALSE;
}

int CTechnique::SignalAt(int nIndex, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    return 0;
}

BOOL CTechnique::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return FALSE;
}

// The ComputeLines functions and ComputeForPeriod all fail in the base. A class overrides those
// for the lines it has, and a rule that asks for another number of lines gets FALSE and reports no
// signal.
BOOL CTechnique::ComputeLines6(double*, double*, double*, double*, double*, double*, int, BOOL)
{
    return FALSE;
}

BOOL CTechnique::ComputeLines5(double*, double*, double*, double*, double*, int, BOOL)
{
    return FALSE;
}

BOOL CTechnique::ComputeLines4(double*, double*, double*, double*, int, BOOL)
{
    return FALSE;
}

BOOL CTechnique::ComputeLines3(double*, double*, double*, int, BOOL)
{
    return FALSE;
}

BOOL CTechnique::ComputeLines2(double*, double*, int, BOOL)
{
    return FALSE;
}

BOOL CTechnique::ComputeLines1(double*, int, BOOL)
{
    return FALSE;
}

BOOL CTechnique::ComputeForPeriod(double*, int, int, BOOL)
{
    return FALSE;
}


// Tells whether bar nIndex - 1 has its first nLines lines, trying the cheap answers first: a
// failure already recorded for that bar, then the cache, then a computation. The values are thrown
// away; only success counts.
BOOL CTechnique::HasValueBeforeSlow(int nIndex, int nLines)
{
    if (nIndex < 1 || nLines < 1 || nLines > 6)
        return FALSE;
    const auto n = static_cast<std::size_t>(nLines);
    if (m_anLastFailed[n] == nIndex - 1)
        return FALSE;
    std::array<double, 6> adValues{};
    if (ReadLines(nIndex - 1, 1, adValues.data(), nLines))
        return TRUE;
    return ComputeLinesOf(nLines, adValues.data(), nIndex - 1, FALSE);
}



// Hands out direct pointers to the cached lines when every bar from nStart to nLast has all of
// them. A single missing line at one bar refuses the whole request, and papdLines is then left
// unwritten.
BOOL CTechnique::KeptLinesFrom(int nLines, int nStart, int nLast, std::array<const double*, 6>* papdLines)
{
    if (nLines < 1 || nLines > 6 || nStart < 0 || nStart >= nLast)
        return FALSE;
    // Compared as unsigned, so a slot that wrapped below zero is a huge number and fails the same
    // test as one past the end. Without a cache the size is 0 and every slot fails.
    const unsigned uFirst = SlotBits(nStart), uLast = SlotBits(nLast);
    if (uFirst >= static_cast<unsigned>(m_nCacheSize) || uLast >= static_cast<unsigned>(m_nCacheSize))
        return FALSE;
    const unsigned uMask = LineMask(1, nLines);
    // Every flag looked at, without a branch a slot: a whole view is kept, or it is not.
    unsigned uAll = uMask;
    for (unsigned u = uFirst; u <= uLast; ++u)
        uAll &= m_abSet[u];
    if (uAll != uMask)
        return FALSE;
    // Element 0 of each pointer is bar nStart. The pointers lead into the cache itself and are
    // dead after ReleaseCache.
    for (int k = 0; k < nLines; ++k)
        (*papdLines)[static_cast<std::size_t>(k)] = m_adLines[static_cast<std::size_t>(k)].data() + uFirst;
    m_anLastComputed[static_cast<std::size_t>(nLines)] = nLast;
    return TRUE;
}

BOOL CTechnique::WriteLinesSlow(int nIndex, int nFirstLine, const double* pdValues, int nLines)
{
    std::array<const double*, 6> apd{};
    for (int k = 0; k < nLines; ++k)
        apd[static_cast<std::size_t>(nFirstLine - 1 + k)] = pdValues + k;
    // The computations that store lines have replaced invalid parameters already.
    return StoreLines(nIndex, apd);
}

BOOL CTechnique::ReadCache(int nIndex, double* p1, double* p2, double* p3, double* p4, double* p5, double* p6)
{
    const std::array<double*, 6> apd = {p1, p2, p3, p4, p5, p6};
    const int nSlot = SlotOf(nIndex);
    if (nSlot < 0)
        return FALSE;
    // All wanted lines are checked before the first output is written, so a failed read leaves the
    // caller's variables untouched. Null outputs are not asked for and cannot make the read fail.
    for (int k = 0; k < 6; ++k)
        if (apd[static_cast<std::size_t>(k)] && !IsSlotSet(k + 1, nSlot))
            return FALSE;
    for (std::size_t k = 0; k < 6; ++k)
        if (apd[k])
            *apd[k] = m_adLines[k][static_cast<std::size_t>(nSlot)];
    return TRUE;
}

BOOL CTechnique::WriteCache(int nIndex, const double* p1, const double* p2, const double* p3, const double* p4,
                            const double* p5, const double* p6)
{
    if (!m_pKData || nIndex < 0 || nIndex >= BarCount())
        return FALSE;
    // WriteLinesSlow leaves this step out because its callers have done it; callers of this
    // function need not have.
    LoadDefaultsIfInvalid();
    return StoreLines(nIndex, {p1, p2, p3, p4, p5, p6});
}

// Stores the lines whose pointers are not null. The flag bytes are allocated at the first store,
// and each line's array only when that line is first stored, so a one-line indicator pays for one
// array.
BOOL CTechnique::StoreLines(int nIndex, const std::array<const double*, 6>& apd)
{
    if (!m_pKData || nIndex < 0 || nIndex >= BarCount())
        return FALSE;
    try {
        if (m_nCacheSize <= 0 || m_nCacheFirst < 0) {
            // Sized at the bars held now, once: bars added later have no slot.
            m_abSet.assign(static_cast<std::size_t>(BarCount()), 0);
            // Set only after the flags were allocated: if that throws, the size is still 0 and the
            // next store starts over.
            m_nCacheSize = BarCount();
            m_nCacheFirst = 0;
        }
        const auto nSize = static_cast<std::size_t>(m_nCacheSize);
        for (std::size_t k = 0; k < 6; ++k)
            if (apd[k] && !(m_uAllocated & (1u << k))) {
                // The zeros are mere filling. A slot counts as a value only once its flag bit is
                // set, and readers must test the flag first. The allocation bit follows the array
                // for the same reason as the size above.
                m_adLines[k].assign(nSize, 0.0);
                m_uAllocated |= 1u << k;
            }
    } catch (const std::bad_alloc&) {
        TRACE(L"CTechnique: no memory for a cache of %d bars\n", BarCount());
        return FALSE;
    }
    const int nSlot = SlotOf(nIndex);
    // A bar that arrived after the cache was sized ends here: its value is not kept, and the
    // caller has to work without the cache.
    if (nSlot < 0)
        return FALSE;
    for (std::size_t k = 0; k < 6; ++k) {
        if (!apd[k])
            continue;
        m_adLines[k][static_cast<std::size_t>(nSlot)] = *apd[k];
        m_abSet[static_cast<std::size_t>(nSlot)] = static_cast<BYTE>(m_abSet[static_cast<std::size_t>(nSlot)] | (1u << k));
    }
    return TRUE;
}

// --- Compute protocol and line ranges -------------------------------------------------------



BOOL CTechnique::ComputeWithAverage(double* pdValue, double* pdAverage, int nIndex, BOOL bUseLast, int nAvgPeriod)
{
    return PrepareCompute(nIndex) && LineWithAverage(pdValue, pdAverage, nIndex, nAvgPeriod);
}

BOOL CTechnique::LineWithAverage(double* pdValue, double* pdAverage, int nIndex, int nAvgPeriod)
{
    // The line itself comes from the class's own ComputeLines1, so a class with a line and its
    // average need only supply the line.
    return LineWithAverageBy(pdValue, pdAverage, nIndex, nAvgPeriod,
                             [this](double* pd, int i) { return ComputeLines1(pd, i, FALSE); });
}

void CTechnique::CLineAverage::Restart(int nAvgPeriod, const std::vector<double>& adNewestFirst)
{
    values.Start(nAvgPeriod, &nAvgPeriod, 1);
    nOver = nAvgPeriod;
    // The list starts with the newest value, while the window must take them in bar order. Walking
    // it backward pushes the oldest first, so the newest is the last one in, as when bars are
    // added one at a time.
    for (auto it = adNewestFirst.rbegin(); it != adNewestFirst.rend(); ++it)
        values.Push(*it);
}

// Turns a number of lines into the matching call. v needs room for nLines values, and every line
// is asked for.
BOOL CTechnique::ComputeLinesOf(int nLines, double* v, int nIndex, BOOL bUseLast)
{
    switch (nLines) {
    case 1:
        return ComputeLines1(&v[0], nIndex, bUseLast);
    case 2:
        return ComputeLines2(&v[0], &v[1], nIndex, bUseLast);
    case 3:
        return ComputeLines3(&v[0], &v[1], &v[2], nIndex, bUseLast);
    case 4:
        return ComputeLines4(&v[0], &v[1], &v[2], &v[3], nIndex, bUseLast);
    case 5:
        return ComputeLines5(&v[0], &v[1], &v[2], &v[3], &v[4], nIndex, bUseLast);
    case 6:
        return ComputeLines6(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], nIndex, bUseLast);
    default:
        return FALSE;
    }
}

BOOL CTechnique::LineRange(int nLines, int nStart, int nEnd, double* pdMin, double* pdMax)
{
    if (!ClipRange(nStart, nEnd))
        return FALSE;
    std::array<double, 6> v{};
    CRangeAccumulator range;
    // The computation is chosen once, not at every bar.
    auto walk = [&]<int N>(std::integral_constant<int, N>, auto&& compute) {
        // A bar without lines, such as one in the warm-up, is skipped and does not end the walk.
        // What the range has gathered so far is passed on as bUseLast.
        for (int i = nStart; i <= nEnd; ++i)
            if (compute(i, range.bAny))
                range.template Add<N>(v.data());
        return range.Finish(pdMin, pdMax);
    };
    using std::integral_constant;
    switch (nLines) {
    case 1:
        return walk(integral_constant<int, 1>{}, [&](int i, BOOL b) { return ComputeLines1(&v[0], i, b); });
    case 2:
        return walk(integral_constant<int, 2>{}, [&](int i, BOOL b) { return ComputeLines2(&v[0], &v[1], i, b); });
    case 3:
        return walk(integral_constant<int, 3>{},
                    [&](int i, BOOL b) { return ComputeLines3(&v[0], &v[1], &v[2], i, b); });
    case 4:
        return walk(integral_constant<int, 4>{},
                    [&](int i, BOOL b) { return ComputeLines4(&v[0], &v[1], &v[2], &v[3], i, b); });
    case 5:
        return walk(integral_constant<int, 5>{},
                    [&](int i, BOOL b) { return ComputeLines5(&v[0], &v[1], &v[2], &v[3], &v[4], i, b); });
    // Stands for six lines but takes any other number too, so callers must pass 1 to 6.
    default:
        return walk(integral_constant<int, 6>{},
                    [&](int i, BOOL b) { return ComputeLines6(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], i, b); });
    }
}

BOOL CTechnique::LineRange1(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return LineRange(1, nStart, nEnd, pdMin, pdMax);
}

BOOL CTechnique::LineRange2(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return LineRange(2, nStart, nEnd, pdMin, pdMax);
}

BOOL CTechnique::LineRange3(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return LineRange(3, nStart, nEnd, pdMin, pdMax);
}

BOOL CTechnique::LineRange4(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return LineRange(4, nStart, nEnd, pdMin, pdMax);
}

BOOL CTechnique::LineRange5(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return LineRange(5, nStart, nEnd, pdMin, pdMax);
}

BOOL CTechnique::LineRange6(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return LineRange(6, nStart, nEnd, pdMin, pdMax);
}

BOOL CTechnique::PeriodLineRange(int nStart, int nEnd, double* pdMin, double* pdMax, const CSPDWordArray& adwPeriods)
{
    return PeriodWalk(nStart, nEnd, pdMin, pdMax, adwPeriods, [this](double* pd, int i, int nPeriod, BOOL b) {
        return ComputeForPeriod(pd, i, nPeriod, b);
    });
}

DWORD CTechnique::MaxPeriod(const CSPDWordArray& adwPeriods)
{
    // An empty list gives 0.
    DWORD dwMax = 0;
    for (int k = 0; k < adwPeriods.GetSize(); ++k)
        dwMax = std::max(dwMax, adwPeriods[k]);
    return dwMax;
}

// --- Signal levels --------------------------------------------------------------------------

BOOL CTechnique::GetValueBand(int nIndex, int nMinBars, int nWindow, double dFracA, double dFracB, double* pdA,
                              double* pdB, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    // With nMinBars 20 and a window of 120 the first index accepted is 140, whose window is bars
    // 21 to 140.
    if (nIndex < nMinBars + nWindow || nIndex - nWindow + 1 < 0)
        return FALSE;
    double dMin = 0.0, dMax = 0.0;
    if (!GetValueRange(nIndex - nWindow + 1, nIndex, &dMin, &dMax))
        return FALSE;
    // The levels are fractions of the range of the lines: for a range of 10 to 90, fractions 0.2
    // and 0.8 give 26 and 74. A flat range puts both levels on the same value.
    if (pdA)
        *pdA = dMin + (dMax - dMin) * dFracA;
    if (pdB)
        *pdB = dMin + (dMax - dMin) * dFracB;
    return TRUE;
}

BOOL CTechnique::GetPriceBand(int nIndex, int nMinBars, double dFracA, double dFracB, double* pdA, double* pdB,
                              int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    // The window is 120 bars including nIndex: bars 81 to 200 for bar 200. Unlike GetValueBand,
    // the levels come from prices, not from the indicator's lines.
    const int nFirst = nIndex - (kPriceBandBars - 1);
    if (nIndex < nMinBars + kPriceBandBars || nFirst < 0 || !m_pKData || nIndex >= BarCount())
        return FALSE;
    float fMin = 0.0f, fMax = 0.0f;
    if (!m_pKData->GetMinMaxInfo(nFirst, nIndex, &fMin, &fMax) || !std::isfinite(fMin) || !std::isfinite(fMax))
        return FALSE;
    const double dMin = fMin, dMax = fMax;
    if (pdA)
        *pdA = dMin + (dMax - dMin) * dFracA;
    if (pdB)
        *pdB = dMin + (dMax - dMin) * dFracB;
    return TRUE;
}

// --- Divergences and crosses ----------------------------------------------------------------

CTechnique::WindowTest CTechnique::TestWindowExtreme(int nLineA, int nLineB, int nIndex, BOOL bTop) const
{
    // Line number 0 means no line, so one line can be tested alone; with two, both must pass.
    if (nLineA == 0 && nLineB == 0)
        return WindowTest::Unknown;
    const int nSlot = SlotOf(nIndex);
    if (nSlot < kExtremeWindow)
        return WindowTest::Unknown;
    // Finding one line not extreme does not end the test, because a gap in the other line must
    // still give Unknown. IsDivergence acts on NotExtreme, so the two answers must not be mixed
    // up.
    bool bExtreme = true;
    for (int nLine : {nLineA, nLineB}) {
        if (nLine == 0)
            continue;
        ASSERT(nLine >= 1 && nLine <= 6);
        for (int s = nSlot - kExtremeWindow; s <= nSlot; ++s)
            if (!IsSlotSet(nLine, s))
                return WindowTest::Unknown;
        const std::vector<double>& line = m_adLines[static_cast<std::size_t>(nLine - 1)];
        const double dNow = line[static_cast<std::size_t>(nSlot)];
        int nBest = -1;
        double dBest = 0.0;
        for (int s = nSlot - 1; s >= nSlot - kExtremeWindow; --s) {
            const double d = line[static_cast<std::size_t>(s)];
            // An earlier value equal to the present one does not spoil the extreme; only one
            // strictly beyond it does.
            if (bTop ? d > dNow : d < dNow)
                bExtreme = false;
            // Scanning backward, an older slot replaces the kept one only when strictly beyond
            // it, so that on ties the most recent extreme is kept.
            if (nBest < 0 || (bTop ? d > dBest : d < dBest)) {
                nBest = s;
                dBest = d;
            }
        }
        const int nBestBar = nBest + m_nCacheFirst;
        // Top test at bar 200 with the line at 80: if the highest earlier value is 75 at bar 180,
        // the line is extreme. With that 75 at bar 198 it is not, since 198 lies past 195.
        if (nBestBar < nIndex - kExtremeFarthest || nBestBar > nIndex - kExtremeNearest)
            bExtreme = false;
    }
    return bExtreme ? WindowTest::Extreme : WindowTest::NotExtreme;
}

BOOL CTechnique::IsWindowExtreme(int nLineA, int nLineB, int nIndex, BOOL bTop)
{
    // Unknown becomes FALSE here, so FALSE does not prove that the window was there to be tested.
    return TestWindowExtreme(nLineA, nLineB, nIndex, bTop) == WindowTest::Extreme;
}

// A divergence is a new price extreme that the lines do not confirm, as when price makes a new
// high while the line stays under an earlier peak. TestWindowExtreme only reads the cache, so the
// 115 bars ending at nIndex must have been computed beforehand.
BOOL CTechnique::IsDivergence(int nIndex, int nLineA, int nLineB, BOOL bTop)
{
    if (!PrepareCompute(nIndex))
        return FALSE;
    // A window that was not wholly computed says nothing either way: it is no divergence.
    return m_pKData->IsNewValue(nIndex, bTop, kNewValueDays) &&
           TestWindowExtreme(nLineA, nLineB, nIndex, bTop) == WindowTest::NotExtreme;
}

BOOL CTechnique::IsBottomDivergence(int nIndex, int nLineA, int nLineB)
{
    return IsDivergence(nIndex, nLineA, nLineB, FALSE);
}

BOOL CTechnique::IsTopDivergence(int nIndex, int nLineA, int nLineB)
{
    return IsDivergence(nIndex, nLineA, nLineB, TRUE);
}

// Fills A and B at the bar before, then A and B now, the order GoldenCross and DeadCross expect.
// It reads the cache only and fails if either line is missing at either bar.
BOOL CTechnique::ReadCrossValues(int nIndex, int nLineA, int nLineB, double adValues[4]) const
{
    ASSERT(nLineA >= 1 && nLineA <= 6 && nLineB >= 1 && nLineB <= 6);
    const int nSlot = SlotOf(nIndex);
    if (nSlot < 1)
        return FALSE;
    for (int s : {nSlot - 1, nSlot})
        if (!IsSlotSet(nLineA, s) || !IsSlotSet(nLineB, s))
            return FALSE;
    const std::vector<double>& a = m_adLines[static_cast<std::size_t>(nLineA - 1)];
    const std::vector<double>& b = m_adLines[static_cast<std::size_t>(nLineB - 1)];
    const auto p = static_cast<std::size_t>(nSlot);
    adValues[0] = a[p - 1];
    adValues[1] = b[p - 1];
    adValues[2] = a[p];
    adValues[3] = b[p];
    return TRUE;
}

BOOL CTechnique::IsGoldenCross(int nIndex, int nLineA, int nLineB)
{
    double v[4];
    return ReadCrossValues(nIndex, nLineA, nLineB, v) && GoldenCross(v[0], v[1], v[2], v[3]);
}

BOOL CTechnique::IsDeadCross(int nIndex, int nLineA, int nLineB)
{
    double v[4];
    return ReadCrossValues(nIndex, nLineA, nLineB, v) && DeadCross(v[0], v[1], v[2], v[3]);
}

// --- Signal rules ---------------------------------------------------------------------------

int CTechnique::SignalByLineCross(int nIndex, int nBuy, int nSell, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    double a0 = 0.0, b0 = 0.0, a1 = 0.0, b1 = 0.0;
    // Computes both bars when needed, unlike IsGoldenCross, which finds no cross where the cache
    // has gaps.
    if (nIndex <= 0 || !ComputeLines2(&a0, &b0, nIndex - 1, FALSE) || !ComputeLines2(&a1, &b1, nIndex, FALSE))
        return 0;
    return PickSignal(GoldenCross(a0, b0, a1, b1), nBuy, REASON_GOLDEN_CROSS,
                      DeadCross(a0, b0, a1, b1), nSell, REASON_DEAD_CROSS, pnReason);
}

int CTechnique::SignalByTrend(int nIndex, int nBuy, int nSell, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    double d0 = 0.0, d1 = 0.0;
    if (nIndex <= 0 || !ComputeLines1(&d0, nIndex - 1, FALSE) || !ComputeLines1(&d1, nIndex, FALSE))
        return 0;
    // Both comparisons are strict, so an unchanged line gives no signal.
    return PickSignal(d1 > d0, nBuy, REASON_RISING, d1 < d0, nSell, REASON_FALLING, pnReason);
}

int CTechnique::SignalByPeriodCross(const CSPDWordArray& adwPeriods, int nIndex, int nBuy, int nSell, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    LoadDefaultsIfInvalid();
    const int nCount = adwPeriods.GetSize();
    if (nIndex <= 0 || nCount < 2)
        return 0;
    // The line of the k-th period of the list at the bar before and now.
    auto linesOf = [&](int k, double& d0, double& d1) {
        // Capped before the cast, so a huge DWORD cannot turn into a negative period.
        const int nPeriod = static_cast<int>(std::min<DWORD>(adwPeriods[k], 1025u));
        return ComputeForPeriod(&d0, nIndex - 1, nPeriod, FALSE) && ComputeForPeriod(&d1, nIndex, nPeriod, FALSE);
    };
    for (int k = 0; k + 1 < nCount; ++k) {
        // The list need not be sorted: within each neighbouring pair the shorter period plays the
        // part of line A. Periods 5, 10, 20 give the pairs 5/10 and 10/20.
        const bool bFirstShorter = adwPeriods[k] <= adwPeriods[k + 1];
        double s0 = 0.0, s1 = 0.0, l0 = 0.0, l1 = 0.0;
        if (!linesOf(bFirstShorter ? k : k + 1, s0, s1) || !linesOf(bFirstShorter ? k + 1 : k, l0, l1))
            return 0;
        const bool bGolden = GoldenCross(s0, l0, s1, l1);
        const bool bDead = !bGolden && DeadCross(s0, l0, s1, l1);
        if (!bGolden && !bDead)
            continue;
        // A cross of the last pair counts by itself; any other needs a later line that goes
        // along: not falling for a golden cross, not rising for a dead one.
        bool bConfirmed = k + 2 == nCount;
        // For 5, 10, 20 a golden cross of 5 over 10 counts only if the 20 line is not falling. One
        // later line that goes along is enough; if none does, the search moves on to the next
        // pair.
        for (int m = k + 2; m < nCount && !bConfirmed; ++m) {
            double d0 = 0.0, d1 = 0.0;
            if (!linesOf(m, d0, d1))
                return 0;
            bConfirmed = bGolden ? !(d1 < d0) : !(d1 > d0);
        }
        if (bConfirmed) {
            SetReason(pnReason, bGolden ? REASON_GOLDEN_CROSS : REASON_DEAD_CROSS);
            return bGolden ? nBuy : nSell;
        }
    }
    return 0;
}

// Unlike the cross rule, every neighbouring pair must agree: both lines moving the same way, the
// shorter one on the leading side and the gap not shrinking. One pair that fails cancels the
// signal.
int CTechnique::SignalByPeriodOrder(const CSPDWordArray& adwPeriods, int nIndex, int nBuy, int nSell, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    LoadDefaultsIfInvalid();
    const int nCount = adwPeriods.GetSize();
    if (nIndex <= 0 || nCount < 2)
        return 0;
    int nResult = 0;
    for (int k = 0; k + 1 < nCount; ++k) {
        const bool bFirstShorter = adwPeriods[k] <= adwPeriods[k + 1];
        const int nShort = static_cast<int>(std::min<DWORD>(adwPeriods[bFirstShorter ? k : k + 1], 1025u));
        const int nLong = static_cast<int>(std::min<DWORD>(adwPeriods[bFirstShorter ? k + 1 : k], 1025u));
        double s0 = 0.0, s1 = 0.0, l0 = 0.0, l1 = 0.0;
        if (!ComputeForPeriod(&s0, nIndex - 1, nShort, FALSE) || !ComputeForPeriod(&s1, nIndex, nShort, FALSE) ||
            !ComputeForPeriod(&l0, nIndex - 1, nLong, FALSE) || !ComputeForPeriod(&l1, nIndex, nLong, FALSE)) {
            SetReason(pnReason, REASON_NONE);
            return 0;
        }
        const double dGap0 = s0 - l0, dGap1 = s1 - l1;
        // Short 10 to 11 and long 9 to 9.5 widens the gap from 1 to 1.5 and passes. Later pairs
        // must match the direction found so far, which is read from the sign of nResult, so nBuy
        // must be positive and nSell negative.
        if (Rises(s0, s1) && Rises(l0, l1) && s1 > l1 && dGap1 >= dGap0 && (k == 0 || nResult > 0)) {
            SetReason(pnReason, REASON_RISING);
            nResult = nBuy;
        } else if (Falls(s0, s1) && Falls(l0, l1) && s1 < l1 && dGap1 <= dGap0 && (k == 0 || nResult < 0)) {
            SetReason(pnReason, REASON_FALLING);
            nResult = nSell;
        } else {
            // Wipes the reason an earlier pair may have written, so that result 0 never comes with
            // one.
            SetReason(pnReason, REASON_NONE);
            return 0;
        }
    }
    return nResult;
}

int CTechnique::SignalByBandCross(int nIndex, int nMinBars, double dFracA, double dFracB, int nBuy, int nSell,
                                  int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    double dLow = 0.0, dHigh = 0.0, dLine = 0.0;
    if (!GetValueBand(nIndex, nMinBars, kPriceBandBars, dFracA, dFracB, &dLow, &dHigh, nullptr) ||
        !ComputeLines1(&dLine, nIndex, FALSE))
        return 0;
    int nCross = REASON_NONE;
    // Only the reason is used; the returned signal is dropped. The cross then counts only outside
    // the band: a golden one with the line under the lower level, a dead one with it over the
    // upper level.
    SignalByLineCross(nIndex, nBuy, nSell, &nCross);
    return PickSignal(dLine < dLow && nCross == REASON_GOLDEN_CROSS, nBuy, REASON_GOLDEN_CROSS,
                      dLine > dHigh && nCross == REASON_DEAD_CROSS, nSell, REASON_DEAD_CROSS, pnReason);
}

int CTechnique::SignalByZoneCross(int nIndex, int nMinBars, double dFracA, double dFracB, int nBuy, int nSell,
                                  int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    double dLow = 0.0, dHigh = 0.0, dLine = 0.0, dAverage = 0.0;
    if (!GetValueBand(nIndex, nMinBars, kPriceBandBars, dFracA, dFracB, &dLow, &dHigh, nullptr) ||
        !ComputeLines2(&dLine, &dAverage, nIndex, FALSE))
        return 0;
    // Stricter than SignalByBandCross, as the average must lie in the zone too. The cross is read
    // from the cache, so it must follow the two computations above.
    const bool bBuy = dLine < dLow && dAverage < dLow && IsGoldenCross(nIndex, 1, 2);
    const bool bSell = dLine > dHigh && dAverage > dHigh && IsDeadCross(nIndex, 1, 2);
    return PickSignal(bBuy, nBuy, REASON_GOLDEN_CROSS, bSell, nSell, REASON_DEAD_CROSS, pnReason);
}

// --- Held signal ----------------------------------------------------------------------------

int CTechnique::HeldSignalAt(int nIndex, int* pnReason, BOOL bScanBack)
{
    // Each call moves the held state on by one step, so it is meant to be called once per bar, in
    // order. A signal of 3 followed by quiet bars gives 3, 2, 1, 1 and keeps its reason
    // throughout.
    int nReason = REASON_NONE;
    const int nSignal = SignalAt(nIndex, &nReason);
    if (nSignal != 0) {
        m_nHeldSignal = nSignal;
        m_nHeldReason = nReason;
    } else {
        m_nHeldSignal = DecayOnce(m_nHeldSignal);
        // Decay stops at 1 or -1, so a held value of 0 means that no signal was found since the
        // last reset. Only then is the costlier search through the earlier bars made.
        if (bScanBack && m_nHeldSignal == 0) {
            int nScanReason = REASON_NONE;
            m_nHeldSignal = ScanBackSignal(nIndex, &nScanReason);
            m_nHeldReason = nScanReason;
        }
    }
    SetReason(pnReason, m_nHeldReason);
    return m_nHeldSignal;
}

int CTechnique::ScanBackSignal(int nIndex, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    // Goes from the newest bar back, so the latest signal wins; without any, all bars down to 0
    // are tried.
    for (int j = nIndex; j >= 0; --j) {
        int nReason = REASON_NONE;
        int nSignal = SignalAt(j, &nReason);
        if (nSignal == 0)
            continue;
        // One step for each bar since the signal, as if HeldSignalAt had been called at each: a 5
        // at bar 97 asked for at bar 100 becomes 4, 3, 2. The loop ends early at 1 or -1, where
        // nothing changes any more.
        for (int k = j + 1; k <= nIndex && (nSignal > 1 || nSignal < -1); ++k)
            nSignal = DecayOnce(nSignal);
        SetReason(pnReason, nReason);
        return nSignal;
    }
    return 0;
}
