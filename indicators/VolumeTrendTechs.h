// Running volume lines carried from the first bar of the series on: CNVI (id 15 "NVI"), CPVI
// (id 16 "PVI"), COBV (id 19 "OBV") and CMOBV (id 20 "MOBV", built on OBV). A cold computation
// walks from bar 0 and caches every bar it passes; callers walking upward take one step per bar
// with bUseLast.
#pragma once

#include "indicators/PeriodSignalTechnique.h"
#include "indicators/TechMath.h"
#include "indicators/TrendSteps.h"

// The volume index NVI and PVI share: from 100, multiplied by P/Pp on every bar whose volume
// moved the class's way (both prices above 0.0001); line 2 its exponential average of period N.
class CVolumeIndexTechnique : public CPeriodSignalTechnique {
public:
    // The line crossing its average: up gives a buy, down a sell.
    int SignalAt(int nIndex, int* pnReason) override;
    // Walks the bars once, straight into the cache.
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast) override;

protected:
    // bOnFall: the index moves on the bars whose volume fell (NVI), else on those where it rose.
    CVolumeIndexTechnique(CKData* pKData, bool bOnFall);

private:
    // Index and average at bar i > 0 from their values at i - 1.
    BOOL StepIndex(int i, const trend::CSmoothing& average, std::array<double, 2>& v) const;

    bool m_bOnFall;
};

// Negative volume index: the index moves on the bars whose volume fell.
// Default period: 25.
class CNVI final : public CVolumeIndexTechnique {
public:
    explicit CNVI(CKData* pKData = nullptr);
};

// Positive volume index: the index moves on the bars whose volume rose.
// Default period: 25.
class CPVI final : public CVolumeIndexTechnique {
public:
    explicit CPVI(CKData* pKData = nullptr);
};

// On-balance volume: V(0) at bar 0, then plus the volume of a bar whose price rose, minus that of
// a bar whose price fell.
class COBV : public CTechnique {
public:
    explicit COBV(CKData* pKData = nullptr);
    void LoadDefaultParams() override;
    BOOL CheckParams() override;
    // Divergences of the line against the price.
    int SignalAt(int nIndex, int* pnReason) override;
    // Walks the bars once, straight into the cache.
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

    int m_nBuyIntensity;  // 10
    int m_nSellIntensity; // -10

protected:
    // One step of the line at bar i > 0 from its value at i - 1; FALSE for a bar whose volume or
    // whose price or previous price is not a number (the line keeps its value). Inline: every bar
    // of a walk takes it.
    BOOL StepObv(int i, double& dObv) const
    {
        const double dVolume = Bar(i).m_fVolume, dNow = Bar(i).m_fClose, dBefore = Bar(i - 1).m_fClose;
        // One test for the three: the sum of floats is finite exactly when each of them is.
        if (!std::isfinite(dVolume + dNow + dBefore))
            return FALSE;
        // The direction as 1, 0 or -1 instead of a branch: up and down bars come in no order a
        // predictor could learn. Adding 0 or ± the volume gives the sums exactly.
        const double dDirection = tech::IfAbove(dNow, dBefore, 1.0, 0.0) - tech::IfAbove(dBefore, dNow, 1.0, 0.0);
        dObv += dDirection * dVolume;
        return TRUE;
    }

private:
    // OBV at bar 0: its volume; FALSE (and 0) when that is not a number.
    BOOL SeedObv(double& dObv) const;
};

// OBV with its means over the short and the long period; it shares the OBV line (line 1) with
// COBV's computation.
class CMOBV final : public COBV {
public:
    explicit CMOBV(CKData* pKData = nullptr);
    void ReleaseCache() override;
    void LoadDefaultParams() override;
    BOOL CheckParams() override;
    // In the lower half of the 120-bar price range, OBV crossing above its short mean or the
    // short mean crossing above the long one: buy; in the upper half, the crosses below: sell.
    int SignalAt(int nIndex, int* pnReason) override;
    // Walks the bars once, straight into the cache.
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    // Lines: OBV, its short mean, its long mean.
    BOOL ComputeLines3(double* p1, double* p2, double* p3, int nIndex, BOOL bUseLast) override;

    int m_nShortPeriod;         // 12
    int m_nLongPeriod;          // 26
    int m_nCrossBuyIntensity;   // 10
    int m_nCrossSellIntensity;  // -10

private:
    // OBV at the newest bars of a walk, in a ring by bar, with its sums over the short and the
    // long window. Asked for the bar after the one it holds, with the same periods, it takes in
    // the new bar's OBV and lets the bars that leave the windows go; asked for anything else it
    // sums the windows afresh, oldest first, as a direct computation does. A bar without OBV
    // (given as not a number) leaves the windows that hold it without a sum.
    class CObvWindows {
    public:
        void Reset() { m_nBar = -1; }
        // The means over the nShort and the nLong bars ending at nBar (the sums times the
        // kept reciprocals of the periods): dObv at nBar, obv(j) before.
        template <typename F>
        std::array<double, 2> MeansAt(int nBar, int nShort, int nLong, double dObv, F&& obv);

    private:
        struct CSum {
            double dSum = 0.0;
            int nBad = 0; // values held that are not finite
            void Add(double d, double dSign);
            double Value() const;
        };
        double& Slot(int nBar) { return m_adObv[static_cast<std::size_t>(nBar) & m_nMask]; }
        void Resum();

        int m_nBar = -1;
        int m_nShort = 0, m_nLong = 0;
        double m_dPerShort = 0.0, m_dPerLong = 0.0;
        int m_nSteps = 0;
        std::vector<double> m_adObv;
        std::size_t m_nMask = 0;
        CSum m_short, m_long;
    };

    // The three lines at nIndex. With bStep, dObv holds OBV's running value at nIndex - 1 and
    // takes one step; else OBV is computed cold. Afterwards dObv holds the running value at
    // nIndex when bStep is (still) set. FALSE when OBV or a mean has no value at nIndex.
    bool LinesAt(int nIndex, bool& bStep, double& dObv, std::array<double, 3>& v);

    CObvWindows m_windows;
};
