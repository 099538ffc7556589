// Indicators that follow no classic formula: CSYLSJL (id 74 "市盈率+市净率") and CHSLZJLX (id 75
// "换手率+整体资金流向") from the stock's finance record, the anomaly indicator CCCKK (id 76 "长短异动"),
// and the main-chart members that only index charts show, CDPSM (id 11 "大盘生命线", the index
// lifeline) and CZLZC (id 10 "阻力与支撑线", drawn by the chart itself). None gives a signal.
//
// Sections of this file: SYLSJL; HSLZJLX; CCKK; DPSM; ZLZC.
#pragma once

#include "indicators/Technique.h"
#include "indicators/TrendSteps.h"

// P/E and 10 × close / net assets per share, from m_pFinance. Line 1 is the dynamic
// price-earnings ratio of CalcPERatio, 0 where it has none; no value at all without a finance
// record or when the earnings or the net assets per share are below 0.000001 in magnitude.
class CSYLSJL final : public CTechnique {
public:
    explicit CSYLSJL(CKData* pKData = nullptr);
    BOOL CheckParams() override;
    // Walks the bars once, straight into the cache.
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast) override;

private:
    // What the lines take from the finance record: the reciprocal of the annualised earnings (0
    // when they give no P/E) and the net assets per share.
    struct Ratios {
        double dPerEarnings = 0.0;
        double dNetAssets = 0.0;
    };
    // A finance record whose earnings and net assets per share can divide: bars can have values.
    bool HasRatios() const;
    // The ratios of that record.
    Ratios RatiosOf() const;
    // Both lines at nIndex into v.
    void LinesAt(int nIndex, const Ratios& ratios, std::array<double, 2>& v) const;
};

// Turnover V × 10000 / (A-share + B-share capital) of m_pFinance, and 100 × the strength Q of
// the bar's fund-flow record. No value without records, without a record of the bar's date,
// without a finance record, or when the capital is not above 0.0001 (a zero or negative share
// count is a broken record, not a turnover).
class CHSLZJLX final : public CTechnique {
public:
    explicit CHSLZJLX(CKData* pKData = nullptr);
    BOOL CheckParams() override;
    // Walks the bars once, straight into the cache.
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast) override;

private:
    // The turnover of a volume of 1, 10000 / the sum of the share counts: FALSE (no bar has a
    // value) without records, without a finance record or with a sum not above 0.0001.
    bool TurnoverPerVolume(double* pdPerVolume) const;
    // Both lines at nIndex into v; FALSE without a record of the bar's date.
    bool LinesAt(int nIndex, double dPerVolume, std::array<double, 2>& v);
    // The index of the fund-flow record of the bar's date, -1 for none.
    int RecordOf(int nIndex);

    int m_nRecordHint = 0; // where the record of the next bar upward is looked for first
};

// Long-short anomaly: a mid-price ratio like CR's and a K line like KDJ's, with a signal line of
// +1 where they moved apart in the pattern it looks for and -1 elsewhere. Of the twelve
// parameters the computation uses m_nCRPeriod, m_nKDPeriod and m_nKSmooth; the others are
// carried, checked, copied and stored only. First values at bar 2.
class CCCKK final : public CTechnique {
public:
    explicit CCCKK(CKData* pKData = nullptr);
    void LoadDefaultParams() override;
    BOOL CheckParams() override;
    // Walks the bars once, straight into the cache.
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    // Lines: signal (+1 or -1), the mid ratio and K at nIndex.
    BOOL ComputeLines3(double* p1, double* p2, double* p3, int nIndex, BOOL bUseLast) override;
    // 100 × U / D over the m_nCRPeriod bars ending at nIndex, bar 1 the earliest: U sums how far
    // each high rose above the mid price (H + L)/2 of the bar before, D how far each low fell
    // below it. FALSE when D is below 0.0001, always at bar 0. Not cached; the third argument is
    // not used.
    virtual BOOL ComputeMidRatio(double* pdValue, int nIndex, BOOL bUnused);
    // The twelve parameters of another object.
    void CopyParamsFrom(const CCCKK& other);
    // Also drops the windows and RSVs kept along a walk.
    void ReleaseCache() override;

    int m_nCRPeriod;         // 26
    int m_nMAPeriod1;        // 10
    int m_nMAPeriod2;        // 20
    int m_nMAPeriod3;        // 40
    int m_nMAPeriod4;        // 62
    int m_nCRBuyIntensity;   // 10
    int m_nCRSellIntensity;  // -10
    int m_nKDPeriod;         // 9
    int m_nKSmooth;          // 3
    int m_nDSmooth;          // 3
    int m_nKDBuyIntensity;   // 10
    int m_nKDSellIntensity;  // -10

private:
    // The three lines at nIndex into v, from the walk brought to nIndex; FALSE where the bar has
    // none (always before bar 2: the ratio of bar 0 never computes).
    bool LinesAt(int nIndex, std::array<double, 3>& v);
    // The raw stochastic value of the m_nKDPeriod bars ending at j (100 for a flat window).
    BOOL RsvAt(int j, double* pdRsv);

    // U and D of the ratio over the m_nCRPeriod bars ending at a bar; nBad counts the terms that
    // are not finite.
    struct MidSums {
        double dUp = 0.0, dDown = 0.0;
        int nBad = 0;
    };
    // The sums over the window ending at nBar, added oldest first, as the direct computation does.
    MidSums MidSumsOver(int nBar) const;

    // The newest m_nKSmooth RSVs at the bars a walk passed that compute, in a ring, newest last,
    // and K from them.
    struct RsvRing {
        std::vector<double> adRsv;
        std::size_t nNext = 0;
        std::size_t nCount = 0;
        double dK = 50.0;           // K from the RSVs held
        double q = 0.0;             // (p - 1)/p
        double dPerQ = 0.0;         // 1/q
        double dPerP = 0.0;         // 1/p
        double dStartWeight = 0.0;  // q^p, what is left of the start of 50
        double dNewestWeight = 0.0; // q^(p - 1)
        double dWeighted = 0.0;     // the RSVs by their weights, oldest 1, newest q^(p - 1)
        int nSteps = 0;             // steps since dWeighted was summed afresh
        // Empty, for a smoothing of p.
        void Start(int p);
        // Keeps dRsv as the newest; answers the value it overwrote (the oldest when full).
        double Push(double dRsv);
        // K and W afresh from the RSVs held: K from 50, the newest first.
        void Resum();
        // W alone afresh.
        void Reweigh();
    };

    // What the lines of the bar nBar come from, carried from bar to bar along an upward walk: the
    // ratio's sums, the ratio there and at the bar before, and the RSVs of K with K at the bar
    // before. Asked for the bar after the one it is at, with the same periods, the walk takes one
    // step; asked for anything else it starts afresh at that bar, as a direct computation does.
    struct Walk {
        int nBar = -1; // -1: nothing kept
        int nCRPeriod = 0, nKDPeriod = 0, nKSmooth = 0;
        MidSums sums;
        int nSumSteps = 0; // steps since the sums were summed afresh
        double dRatio = 0.0, dRatioBefore = 0.0;
        bool bRatio = false, bRatioBefore = false;
        double dKBefore = 50.0;
        RsvRing rsv;
    };
    // The walk at nIndex (2 or later): one step from nIndex - 1, else afresh.
    void MoveWalkTo(int nIndex);
    // The walk at nIndex - 1 as a direct computation gives it, for the step to nIndex.
    void RestartWalk(int nIndex);
    // The parts of a step to nBar: the ratio's sums and the ratio; the RSV of the bar taken into K.
    void StepRatio(int nBar);
    void TakeRsv(int nBar);

    Walk m_walk;
    // Highs and lows of the stochastic window along a walk, for windows too long to scan.
    tech::CWindowMax m_highs;
    tech::CWindowMin m_lows;
};

// The index lifeline. Line 2 is the exponential average of period N = m_nEMAPeriod of the
// close; line 1 the same average of G/2, where G = 2 × A / (10 × C5), A the bar's amount
// smoothed by m_nAmountWeight / m_nAmountPeriod and divided by 1000, and C5 the mean close of the
// m_nClosePeriod bars before the bar. A cold computation walks both averages over the bars
// before, from where their weights have fallen below a thousandth (41 bars back with N = 12; the
// amount smoothing 65 bars back with 1/10), each average starting at the value of its first
// bar; callers walking upward take one step per bar with bUseLast. No value before bar
// m_nClosePeriod, m_nAmountPeriod - 1 and N - 1 (bar 11 is the first with the defaults), with a
// weight not in 1..m_nAmountPeriod, or where C5 is below 0.0001.
class CDPSM final : public CTechnique {
public:
    explicit CDPSM(CKData* pKData = nullptr);
    void LoadDefaultParams() override;
    BOOL CheckParams() override;
    // Walks the bars once, straight into the cache.
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast) override;
    void ReleaseCache() override;

    int m_nAmountPeriod; // 10
    int m_nClosePeriod;  // 5
    int m_nEMAPeriod;    // 12
    int m_nAmountWeight; // 1; not checked by CheckParams

private:
    // The steps of the two lines: line 1 ((N - 1)·line 1 + G)/(N + 1), line 2 the exponential
    // average of the close; and 1/m_nClosePeriod, which makes the close mean of a sum.
    struct LineSteps {
        LineSteps(int N, int nClosePeriod);
        // Both lines from their values at the bar before, G and the close.
        std::array<double, 2> Step(const std::array<double, 2>& before, double g, double dClose) const;
        trend::CSmoothing line1, line2;
        double dPerClose;
    };
    // The first bar with a value, or -1 when the amount weight does not smooth.
    int FirstBar() const;
    // Both lines at nIndex into v, a bar from FirstBar on. With bStep, v holds them at nIndex - 1
    // and takes one step; else they are computed cold. FALSE (v unchanged) where the bar has no
    // value.
    bool LinesAt(int nIndex, bool bStep, const LineSteps& steps, std::array<double, 2>& v);
    // The cold computation of LinesAt, with G at nIndex.
    bool ColdLinesAt(int nIndex, double dG, const LineSteps& steps, std::array<double, 2>& v);
    // G at bar j, FALSE where it has no value; with bWalking the smoothed amount and the close
    // mean step the sums kept for bar j - 1.
    BOOL LifeValueAt(int j, const LineSteps& steps, double* pdG, bool bWalking = false);
    // The smoothed amount at bar j (not yet divided by 1000), walked over its warm-up window.
    double SmoothedAmount(int j) const;
    // The same from a sum kept along an upward walk: the amounts of the window by their weights
    // ((P - w)/P)^age, one step from bar j - 1. Summed afresh when the sum is elsewhere or a
    // window holds an amount that is not a number.
    double WalkedAmount(int j);

    struct AmountWalk {
        int nBar = -1; // the bar the sum is at, -1 for none
        int P = 0, w = 0;
        int k = 1;     // bars of the warm-up window
        int nFirst = 0;
        double q = 0.0;     // (P - w)/P
        double dTake = 0.0; // w/P
        double dSum = 0.0;
        std::vector<double> adPow;
    };
    AmountWalk m_amountWalk;
    // The closes of the m_nClosePeriod bars before the bar, summed along an upward walk.
    tech::CWindowSum m_closes;
};

// Support and resistance: it only marks indicator 10 in the indicator set; the chart computes
// and draws its levels from the bars.
class CZLZC : public CTechnique {
public:
    explicit CZLZC(CKData* pKData = nullptr);
};
