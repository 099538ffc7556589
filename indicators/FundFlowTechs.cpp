// Sections: ZJL and ZJQD; ZJX; DDLD; ZJTD; ZJC; ZLCMJZD; DKBY; the class lines.
#include "indicators/FundFlowTechs.h"

#include "indicators/TechMath.h"

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

// --- ZJL and ZJQD -------------------------------------------------------------------------------

CFlowAverageTechnique::CFlowAverageTechnique(CKData* pKData) : CFundFlowTechnique(pKData)
{
    // The qualified name fixes which version runs; in a constructor no override of a further
    // derived class could run yet.
    CFlowAverageTechnique::LoadDefaultParams();
}

void CFlowAverageTechnique::LoadDefaultParams()
{
    m_nShortPeriod = 5;
    m_nLongPeriod = 30;
}

BOOL CFlowAverageTechnique::CheckParams()
{
    // Both periods must pass, but their order is not checked: a short period above the long one is
    // accepted, as each mean has its own window.
    return IsPeriod(m_nShortPeriod) && IsPeriod(m_nLongPeriod);
}

BOOL CFlowAverageTechnique::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    // The general range over three lines. CZJL and CZJQD have their own, which run the calc of
    // their single bars through FlowLineRange.
    return LineRange3(nStart, nEnd, pdMin, pdMax);
}

// Builds the calc that ComputeFlow and FlowRange call for a bar with a record: the value of f, its
// short mean and its long mean. A dScale of 0 means the scale follows the bar's market and code.
// The periods are read through this at each call, so the calc must not outlive the object.
template <typename F>
auto CFlowAverageTechnique::AverageLines(F f, double dScale)
{
    return [this, f, dScale](CFlowWalk& w, const kdata_t& bar, int r, std::array<double, 3>& v, BOOL) {
        const double k = dScale != 0.0 ? dScale : w.AmountScale(bar);
        // Each mean needs a window slot of its own, since a slot steps only from the record it
        // holds to the next one. Early records divide by what exists: at r = 3 both the 5 and the
        // 30 record mean divide by 4.
        v = {k * f(w.Record(r)), k * w.Mean(0, r, m_nShortPeriod, f), k * w.Mean(1, r, m_nLongPeriod, f)};
    };
}

CZJL::CZJL(CKData* pKData) : CFlowAverageTechnique(pKData)
{
}

// The return type is deduced, so this body has to stand above the methods that call it.
auto CZJL::Lines()
{
    return AverageLines(flow::TotalNet, 0.0);
}

BOOL CZJL::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    // The range fill and ComputeLines3 take the same walk and the same calc, so the lines they
    // store in the cache agree whichever of them reaches a bar first.
    return FlowLineRange<3>(nStart, nEnd, pdMin, pdMax, Flow(), Lines());
}

BOOL CZJL::ComputeLines3(double* p1, double* p2, double* p3, int nIndex, BOOL bUseLast)
{
    return ComputeFlow<3>(nIndex, {p1, p2, p3}, bUseLast, Flow(), Lines());
}

CZJQD::CZJQD(CKData* pKData) : CFlowAverageTechnique(pKData)
{
}

auto CZJQD::Lines()
{
    // A fixed factor that is not 0 keeps AmountScale out: the strength values are scaled alike for
    // stocks and indices.
    return AverageLines(flow::Strength, 100.0);
}

BOOL CZJQD::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return FlowLineRange<3>(nStart, nEnd, pdMin, pdMax, Flow(), Lines());
}

BOOL CZJQD::ComputeLines3(double* p1, double* p2, double* p3, int nIndex, BOOL bUseLast)
{
    return ComputeFlow<3>(nIndex, {p1, p2, p3}, bUseLast, Flow(), Lines());
}

// --- ZJX ----------------------------------------------------------------------------------------

CZJX::CZJX(CKData* pKData) : CFundFlowTechnique(pKData)
{
}

BOOL CZJX::CheckParams()
{
    // There is no parameter that could be invalid.
    return TRUE;
}

auto CZJX::Lines()
{
    // Nothing is captured and no window is used: both lines depend on the bar's own record alone,
    // so bars may be computed in any order.
    return [](CFlowWalk& w, const kdata_t& bar, int r, std::array<double, 2>& v, BOOL) {
        const double k = w.AmountScale(bar);
        v = {k * flow::MainForce(w.Record(r)), k * flow::Small(w.Record(r))};
    };
}

BOOL CZJX::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return FlowLineRange<2>(nStart, nEnd, pdMin, pdMax, Flow(), Lines());
}

BOOL CZJX::ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast)
{
    return ComputeFlow<2>(nIndex, {p1, p2}, bUseLast, Flow(), Lines());
}

// --- DDLD ---------------------------------------------------------------------------------------

namespace {

// The fixed rule of the big-order test: B of the record itself, and B summed over windows of
// the last 5, 10 and 60 records.
constexpr int kBigOrderFirstRecord = 61;
constexpr double kBigOrderAlone = 1.5;
// Each sum has to be exceeded, not just reached. Per record the bounds are 1, 1 and, for the 60
// records, a third.
constexpr struct {
    int nRecords;
    double dSum;
} kBigOrderWindows[] = {{5, 5.0}, {10, 10.0}, {60, 20.0}};

} // namespace

CDDLD::CDDLD(CKData* pKData) : CFundFlowTechnique(pKData)
{
    CDDLD::LoadDefaultParams();
}

void CDDLD::LoadDefaultParams()
{
    m_nPeriod = 60;
    m_nShortPeriod = 5;
    m_nLongPeriod = 10;
}

BOOL CDDLD::CheckParams()
{
    return IsPeriod(m_nPeriod) && IsPeriod(m_nShortPeriod) && IsPeriod(m_nLongPeriod);
}

// Chooses among three ways to the averages E: step the kept walk forward, start a new one, or
// compute this bar alone. The walk is the class's own AverageWalk, not Flow(), because the means
// run over averages and not over records.
auto CDDLD::Lines()
{
    return [this](AverageWalk& w, const kdata_t&, int r, std::array<double, 4>& v, BOOL bUseLast) {
        // One average more than the longer window, because a window that steps to r must still
        // read the average of record r - n to take it out. With periods 5 and 10 this keeps 11.
        const int nKeep = std::max(m_nShortPeriod, m_nLongPeriod) + 1;
        // A changed period or a changed number of kept averages makes the old walk useless, as its
        // weights and its ring were sized for the former ones.
        const bool bWalking = w.nRecord >= 0 && w.nPeriod == m_nPeriod && w.nKeep == nKeep;
        // A walk only goes forward. Beyond this distance a fresh start, which reads one warm-up
        // and then the kept records, costs no more than stepping. For r equal to nRecord no step
        // is taken and the kept averages are read again.
        if (bWalking && r >= w.nRecord && r - w.nRecord <= w.nDecay + nKeep) {
            while (w.nRecord < r)
                StepWalk(w);
        } else if (bUseLast) {
            // Worth its cost only when neighbouring bars follow, which bUseLast signals.
            StartWalk(w, r);
        } else {
            // A lone bar leaves the walk as it was, so that a later bar can still continue it.
            ComputeCold(r, v);
            return;
        }
        // The means sum E of the records kept, one step per record along the walk.
        auto average = [&w](int q) { return q < 0 ? 0.0 : w.AverageAt(q); };
        // The divisors count the records taken, so at r = 3 a 5 record mean divides by 4 and the
        // zeros before record 0 do not pull it down.
        v = {100.0 * flow::BigOrder(w.Record(r)), 1000.0 * w.AverageAt(r),
             1000.0 * w.windows[0].At(r, m_nShortPeriod, average) / RecordsTaken(r, m_nShortPeriod),
             1000.0 * w.windows[1].At(r, m_nLongPeriod, average) / RecordsTaken(r, m_nLongPeriod)};
    };
}

BOOL CDDLD::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return FlowLineRange<4>(nStart, nEnd, pdMin, pdMax, m_walk, Lines());
}

BOOL CDDLD::ComputeLines4(double* p1, double* p2, double* p3, double* p4, int nIndex, BOOL bUseLast)
{
    return ComputeFlow<4>(nIndex, {p1, p2, p3, p4}, bUseLast, m_walk, Lines());
}

// Computes one bar straight from the records, without reading or changing m_walk. Its results
// follow the same formula as StartWalk and StepWalk; a change to the warm-up or the weights has to
// be made in both places.
void CDDLD::ComputeCold(int r, std::array<double, 4>& v)
{
    const int N = m_nPeriod;
    // The weight w and the step a = 2 / (N + 1) add up to 1, so a constant B gives E = B. For N =
    // 60 they are 59/61 and 2/61.
    const double dWeight = double(N - 1) / (N + 1);
    // The averages of the records of the longer window, newest first, serve both means; the
    // big-order values they read are taken from the records once.
    const int nWindow = std::min(std::max(m_nShortPeriod, m_nLongPeriod), r + 1);
    // The warm-up of the oldest average needed reaches back furthest, so values read from here on
    // serve the newer ones too.
    const int nFirst = tech::WarmupStart(r - nWindow + 1, dWeight, 0);
    std::vector<double> values(static_cast<std::size_t>(r - nFirst + 1));
    for (int j = nFirst; j <= r; ++j)
        values[static_cast<std::size_t>(j - nFirst)] = flow::BigOrder(Record(j));
    auto B = [&](int j) { return values[static_cast<std::size_t>(j - nFirst)]; };
    // E at record i = r - k: from B(i) itself, one step E = a·B(j) + w·E for every record j
    // from the start of its warm-up up to i. The averages are stepped side by side, record by
    // record, so that their steps do not wait on each other: record j steps the averages of
    // the records i with j <= i <= j + nWarmup.
    const int nWarmup = r - tech::WarmupStart(r, dWeight, 0); // records a warm-up reaches back
    const double a = 2.0 / (N + 1);
    std::vector<double> averages(static_cast<std::size_t>(nWindow));
    // Each average starts from the value of its own record, not from the first value of its
    // warm-up.
    for (int k = 0; k < nWindow; ++k)
        averages[static_cast<std::size_t>(k)] = B(r - k);
    for (int j = nFirst; j <= r; ++j) {
        const double b = a * B(j);
        // Example: with r = 100, nWarmup = 40 and nWindow = 10, record 55 steps k = 5..9, the
        // averages of records 95 down to 91; record 96 and later ones begin their warm-up after
        // it.
        const int kFirst = std::max(0, r - j - nWarmup), kLast = std::min(nWindow - 1, r - j);
        for (int k = kFirst; k <= kLast; ++k)
            averages[static_cast<std::size_t>(k)] = b + dWeight * averages[static_cast<std::size_t>(k)];
    }
    // The averages lie newest first, so the mean over n records is that of the first n entries.
    // nWindow is smaller than n only when fewer than n records exist up to r.
    auto meanOf = [&](int n) {
        const int nTaken = std::min(n, nWindow);
        double dSum = 0.0;
        for (int k = 0; k < nTaken; ++k)
            dSum += averages[static_cast<std::size_t>(k)];
        return dSum / nTaken;
    };
    v = {100.0 * B(r), 1000.0 * averages[0], 1000.0 * meanOf(m_nShortPeriod), 1000.0 * meanOf(m_nLongPeriod)};
}

void CDDLD::ResetWalk()
{
    // The base calls this virtual method when the cache is released or the records change, so its
    // own state has to be dropped here too.
    CFundFlowTechnique::ResetWalk();
    // A negative record number fails the bWalking test in Lines(), so the old averages are not
    // read again.
    m_walk.nRecord = -1;
    m_walk.windows = {};
}

// Sets the walk up so that the last nKeep averages up to r are in the ring. With r = 100 and nKeep
// = 11 it sums directly at record 90 and steps ten times to 100. The caller must have set
// w.pRecords.
void CDDLD::StartWalk(AverageWalk& w, int r)
{
    const int N = m_nPeriod;
    w.nPeriod = N;
    w.nKeep = std::max(m_nShortPeriod, m_nLongPeriod) + 1;
    w.dWeight = double(N - 1) / (N + 1);
    w.dStep = 2.0 / (N + 1);
    w.nDecay = tech::DecayBars(w.dWeight);
    // The weight a record has reached when it drops out of the warm-up; StepWalk takes it out of
    // the sum with exactly this factor.
    w.dWeightOut = std::pow(w.dWeight, w.nDecay);
    // The ring size is rounded up to a power of two so that a mask can wrap the index: 11 averages
    // get 16 places and the mask 15.
    w.adAverage.assign(std::bit_ceil(static_cast<std::size_t>(w.nKeep)), 0.0);
    w.nMask = w.adAverage.size() - 1;
    // S and E directly at the first record kept, then steps up to r.
    const int q = std::max(0, r - (w.nKeep - 1));
    const int nFirst = tech::WarmupStart(q, w.dWeight, 0);
    w.dSum = 0.0;
    // Far enough back that the distance to it exceeds nDecay from the first record on, which reads
    // as no bad value seen.
    w.nLastBad = nFirst - w.nDecay - 1;
    for (int j = nFirst; j <= q; ++j) {
        const double b = flow::BigOrder(w.Record(j));
        const bool bFinite = std::isfinite(b);
        // A value that is not finite enters as 0, since once in the running sum it could never be
        // subtracted out again; nLastBad remembers it instead.
        w.dSum = w.dWeight * w.dSum + (bFinite ? b : 0.0);
        if (!bFinite)
            w.nLastBad = j;
    }
    // Unrolled, the steps of ComputeCold give E = w^m × B(q) + a × S, with m the records of the
    // warm-up and S their sum weighted by w per record of age. This is w^m.
    w.dWeightNow = std::pow(w.dWeight, q - nFirst + 1);
    w.nRecord = q;
    const double b = flow::BigOrder(w.Record(q));
    w.AverageAt(q) =
        w.nLastBad >= nFirst ? std::numeric_limits<double>::quiet_NaN() : w.dWeightNow * b + w.dStep * w.dSum;
    // The means start afresh over the averages kept.
    w.windows = {};
    while (w.nRecord < r)
        StepWalk(w);
}

// Moves the walk on by one record at a cost that does not depend on the period: S is aged by w,
// takes in the new value and loses the one leaving the warm-up. With nDecay = 3, the step to
// record 5 leaves records 3, 4 and 5 in S and removes record 2 at weight w^3.
void CDDLD::StepWalk(AverageWalk& w)
{
    const int q = ++w.nRecord;
    const double b = flow::BigOrder(w.Record(q));
    const bool bFinite = std::isfinite(b);
    w.dSum = w.dWeight * w.dSum + (bFinite ? b : 0.0);
    if (!bFinite)
        w.nLastBad = q;
    if (q >= w.nDecay) {
        // The record that left the warm-up, with the weight it has reached.
        const double bOut = flow::BigOrder(w.Record(q - w.nDecay));
        // A value that is not finite was added as 0, so there is nothing to take out.
        if (std::isfinite(bOut))
            w.dSum -= w.dWeightOut * bOut;
    } else {
        // Until nDecay records exist the warm-up grows by one with each step, and the weight of
        // the starting value shrinks along; afterwards it stays at w^nDecay.
        w.dWeightNow *= w.dWeight;
    }
    // A value that is not finite in the warm-up makes E one without value, as a direct sum does.
    const int nWarmup = std::min(q + 1, w.nDecay);
    // With nDecay = 3 and a bad record 10, the averages of records 10, 11 and 12 have no value and
    // record 13 has one again, just when record 10 has left the sum.
    w.AverageAt(q) =
        q - w.nLastBad < nWarmup ? std::numeric_limits<double>::quiet_NaN() : w.dWeightNow * b + w.dStep * w.dSum;
}

// Takes a record index, not a bar index, and answers 1 when at least one of the four tests holds.
// It sums directly and leaves the walks alone.
BOOL CDDLD::IsBigOrderActive(int nRecord, int* pnState)
{
    int nState = 0;
    // From record 61 on even the longest window is full: there it covers records 2..61. Earlier or
    // missing records give state 0.
    if (m_pFundFlow && nRecord >= kBigOrderFirstRecord && nRecord < m_pFundFlow->GetSize()) {
        if (flow::BigOrder(Record(nRecord)) > kBigOrderAlone)
            nState = 1;
        for (const auto& window : kBigOrderWindows)
            if (SumLast(nRecord, window.nRecords, flow::BigOrder) > window.dSum)
                nState = 1;
    }
    if (pnState)
        *pnState = nState;
    return nState;
}

// --- ZJTD ---------------------------------------------------------------------------------------

CZJTD::CZJTD(CKData* pKData) : CFlowPeriodTechnique(pKData, 6)
{
}

auto CZJTD::Lines()
{
    return [this](CFlowWalk& w, const kdata_t& bar, int r, std::array<double, 3>& v, BOOL) {
        const double k = w.AmountScale(bar);
        const int n = m_nPeriod;
        // The three means take up every one of the kWindows slots; a further running term would
        // need that constant raised.
        v = {k * w.Mean(0, r, n, flow::MainForce),
             k * w.Mean(1, r, n, [](const amount_day_data_t& d) { return flow::Net(d, 1); }),
             k * w.Mean(2, r, n, [](const amount_day_data_t& d) { return flow::Net(d, 0); })};
    };
}

BOOL CZJTD::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return FlowLineRange<3>(nStart, nEnd, pdMin, pdMax, Flow(), Lines());
}

BOOL CZJTD::ComputeLines3(double* p1, double* p2, double* p3, int nIndex, BOOL bUseLast)
{
    return ComputeFlow<3>(nIndex, {p1, p2, p3}, bUseLast, Flow(), Lines());
}

// --- ZJC ----------------------------------------------------------------------------------------

CZJC::CZJC(CKData* pKData) : CFundFlowTechnique(pKData)
{
}

BOOL CZJC::CheckParams()
{
    return TRUE;
}

auto CZJC::Lines()
{
    return [](CFlowWalk& w, const kdata_t& bar, int r, std::array<double, 1>& v, BOOL) {
        // Small money flowing out widens the gap: on a stock, 3,000,000 against -1,000,000 gives
        // 4,000,000 × 0.0001 = 400.
        v[0] = w.AmountScale(bar) * (flow::MainForce(w.Record(r)) - flow::Small(w.Record(r)));
    };
}

BOOL CZJC::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return FlowLineRange<1>(nStart, nEnd, pdMin, pdMax, Flow(), Lines());
}

BOOL CZJC::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    return ComputeFlow<1>(nIndex, {pdValue}, bUseLast, Flow(), Lines());
}

// --- ZLCMJZD ------------------------------------------------------------------------------------

CZLCMJZD::CZLCMJZD(CKData* pKData) : CFlowPeriodTechnique(pKData, 30)
{
}

auto CZLCMJZD::Lines()
{
    return [this](CFlowWalk& w, const kdata_t&, int r, std::array<double, 1>& v, BOOL) {
        // Built from strength values and not from net flows, so the factor is fixed and the bar is
        // not needed.
        v[0] = 100.0 * w.Mean(0, r, m_nPeriod, flow::BigOrder);
    };
}

BOOL CZLCMJZD::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    const int nCount = BarCount();
    // Unlike FlowLineRange, which clips, this refuses a range with an end outside the bars and
    // leaves the outputs untouched.
    if (!m_pKData || nStart < 0 || nStart >= nCount || nEnd < 0 || nEnd >= nCount)
        return FALSE;
    CRangeAccumulator range = FlowRange<1>(nStart, nEnd, Flow(), Lines());
    // Without a bar met the accumulator holds no usable extremes. They become 0, and the outputs
    // are still written below although the answer is FALSE.
    if (!range.bAny)
        range.dMin = range.dMax = 0.0;
    tech::PadRangeOffZero(range.dMin, range.dMax);
    if (pdMin)
        *pdMin = range.dMin;
    if (pdMax)
        *pdMax = range.dMax;
    return range.bAny;
}

BOOL CZLCMJZD::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    return ComputeFlow<1>(nIndex, {pdValue}, bUseLast, Flow(), Lines());
}

// --- DKBY ---------------------------------------------------------------------------------------

CDKBY::CDKBY(CKData* pKData) : CFlowPeriodTechnique(pKData, 20)
{
}

auto CDKBY::Lines()
{
    return [this](CFlowWalk& w, const kdata_t& bar, int r, std::array<double, 2>& v, BOOL) {
        const double k = w.AmountScale(bar);
        // Sums, not means: near the first record they cover fewer records and are not scaled up to
        // the full period.
        v = {k * w.Sum(0, r, m_nPeriod, flow::MainForce), k * w.Sum(1, r, m_nPeriod, flow::Small)};
    };
}

BOOL CDKBY::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return FlowLineRange<2>(nStart, nEnd, pdMin, pdMax, Flow(), Lines());
}

BOOL CDKBY::ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast)
{
    return ComputeFlow<2>(nIndex, {p1, p2}, bUseLast, Flow(), Lines());
}

// --- The class lines ----------------------------------------------------------------------------

CClassFlowTechnique::CClassFlowTechnique(CKData* pKData, int nClass)
    : CFlowPeriodTechnique(pKData, 20), m_nClass(nClass)
{
    // The class number indexes the five net flows of a record unchecked in flow::Net, so it has to
    // be settled here.
    ASSERT(nClass >= 0 && nClass < 5);
}

auto CClassFlowTechnique::Lines()
{
    // The class number is copied into the calc, while the period is read through this at each bar.
    return [this, nClass = m_nClass](CFlowWalk& w, const kdata_t& bar, int r, std::array<double, 2>& v, BOOL) {
        const double k = w.AmountScale(bar);
        auto net = [nClass](const amount_day_data_t& d) { return flow::Net(d, nClass); };
        v = {k * net(w.Record(r)), k * w.Sum(0, r, m_nPeriod, net)};
    };
}

BOOL CClassFlowTechnique::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return FlowLineRange<2>(nStart, nEnd, pdMin, pdMax, Flow(), Lines());
}

BOOL CClassFlowTechnique::ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast)
{
    return ComputeFlow<2>(nIndex, {p1, p2}, bUseLast, Flow(), Lines());
}

// The five classes from here on differ only in the number passed: 4 super-institution, 3
// institution, 2 large, 1 medium, 0 retail. Each starts with a period of 20 records.
CCJJGX::CCJJGX(CKData* pKData) : CClassFlowTechnique(pKData, 4)
{
}

CJGX::CJGX(CKData* pKData) : CClassFlowTechnique(pKData, 3)
{
}

CDHX::CDHX(CKData* pKData) : CClassFlowTechnique(pKData, 2)
{
}

CZHX::CZHX(CKData* pKData) : CClassFlowTechnique(pKData, 1)
{
}

CSHX::CSHX(CKData* pKData) : CClassFlowTechnique(pKData, 0)
{
}
