// The fund-flow indicators under the K-line chart, ids 61 to 73: CZJL "资金净流", CZJQD "资金强度",
// CZJX "资金线", CDDLD "大单力度", CZJTD "资金通道", CZJC "资金差", CZLCMJZD "主力筹码集中度", CDKBY
// "多空博弈线" and the lines of the investor classes CCJJGX "超级机构线", CJGX "机构线", CDHX "大户线",
// CZHX "中户线" and CSHX "散户线".
//
// Each bar is matched to the fund-flow record of its date; windows count records, not bars (the
// last n records up to the bar's record, fewer at the start of the records). Lines built from
// net flows are in the amount scale of CFundFlowTechnique. None of them gives a signal.
//
// Each class states the lines of a bar from its record once, in its Lines: the computation of one
// bar (ComputeFlow) and the fill of a whole range in one loop (FlowRange, the value range) both
// call it, so that they cannot compute apart.
//
// Sections of this file: ZJL and ZJQD; ZJX; DDLD; ZJTD; ZJC; ZLCMJZD; DKBY; the class lines.
#pragma once

#include "indicators/FundFlowTechnique.h"

#include <vector>

// The base of ZJL and ZJQD: a quantity of the record and its means over a short and a long
// window of records.
class CFlowAverageTechnique : public CFundFlowTechnique {
public:
    void LoadDefaultParams() override;
    BOOL CheckParams() override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;

    int m_nShortPeriod; // 5
    int m_nLongPeriod;  // 30

protected:
    explicit CFlowAverageTechnique(CKData* pKData);
    // The lines of a bar (as the classes' Lines give them): f(record) × dScale and its short and
    // long means × dScale; dScale 0 means the amount scale.
    template <typename F>
    auto AverageLines(F f, double dScale);
};

// Total net flow T of the five classes and its means; amount scale.
class CZJL final : public CFlowAverageTechnique {
public:
    explicit CZJL(CKData* pKData = nullptr);
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines3(double* p1, double* p2, double* p3, int nIndex, BOOL bUseLast) override;
private:
    auto Lines(); // the lines of a bar from its record (see the head of the file)
};

// 100 × strength Q (R1 + .. + R5) and its means.
class CZJQD final : public CFlowAverageTechnique {
public:
    explicit CZJQD(CKData* pKData = nullptr);
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines3(double* p1, double* p2, double* p3, int nIndex, BOOL bUseLast) override;
private:
    auto Lines(); // the lines of a bar from its record (see the head of the file)
};

// Main force M (N3 + N4 + N5) and small money S (N1 + N2); amount scale.
class CZJX final : public CFundFlowTechnique {
public:
    explicit CZJX(CKData* pKData = nullptr);
    BOOL CheckParams() override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast) override;
private:
    auto Lines(); // the lines of a bar from its record (see the head of the file)
};

// Big-order strength from B = R3 + R4 + R5: 100 × B, 1000 × E with E the exponential average of
// B of period m_nPeriod, and 1000 × the means of E over the short and long windows. E at a
// record starts at that record's own B where the weight (N - 1)/(N + 1) has fallen below a
// thousandth (207 records back for 60) and steps through every record up to it.
class CDDLD final : public CFundFlowTechnique {
public:
    explicit CDDLD(CKData* pKData = nullptr);
    void LoadDefaultParams() override;
    BOOL CheckParams() override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines4(double* p1, double* p2, double* p3, double* p4, int nIndex, BOOL bUseLast) override;
    // Whether big orders are active at record nRecord (an index of m_pFundFlow; no bars needed):
    // state 1 when B there exceeds 1.5, or B summed over the last 5, 10 or 60 records exceeds 5,
    // 10 or 20; else 0. Records 0 to 60, a record outside the records, or no records: state 0.
    // The state goes to *pnState (when not NULL) and is answered. The parameters do not enter.
    virtual BOOL IsBigOrderActive(int nRecord, int* pnState);

    int m_nPeriod;      // 60
    int m_nShortPeriod; // 5
    int m_nLongPeriod;  // 10

protected:
    void ResetWalk() override;

private:
    auto Lines(); // the lines of a bar from its record (see the head of the file)
    // The lines at record r, each average computed by itself as defined.
    void ComputeCold(int r, std::array<double, 4>& v);
    // What an upward walk over the records keeps so that E takes one step per record: E(i) is
    // w^m·B(i) + a·S(i), with S(i) the sum of w^(i-j)·B(j) over the m records of its warm-up, which
    // steps as S(i) = w·S(i-1) + B(i) - w^k·B(i-k) once the warm-up spans its full k records. The
    // means of E run in windows 0 (short) and 1 (long).
    struct AverageWalk : CFlowWalk {
        int nRecord = -1; // the record the walk stands at, -1: none
        int nPeriod = 0;  // m_nPeriod it walks with
        int nKeep = 0;    // E kept for the means: max(m_nShortPeriod, m_nLongPeriod) + 1
        int nDecay = 0;   // k, the records of a full warm-up
        double dWeight = 0.0, dStep = 0.0, dWeightOut = 0.0; // w, a and w^k
        double dWeightNow = 0.0; // w^m for the warm-up of nRecord
        double dSum = 0.0;       // S(nRecord) over the records whose B is finite
        int nLastBad = 0;        // the last record whose B is not finite, far back when none
        // E(q) for the last nKeep records at q & nMask: a ring a power of two wide, so that a
        // slot is a mask away rather than a division.
        std::vector<double> adAverage;
        std::size_t nMask = 0;

        double& AverageAt(int q) { return adAverage[static_cast<std::size_t>(q) & nMask]; }
    };
    void StartWalk(AverageWalk& w, int r);
    static void StepWalk(AverageWalk& w);

    AverageWalk m_walk;
};

// Means over m_nPeriod records of the main force M, the medium N2 and the retail N1 flow;
// amount scale.
// Default period: 6.
class CZJTD final : public CFlowPeriodTechnique {
public:
    explicit CZJTD(CKData* pKData = nullptr);
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines3(double* p1, double* p2, double* p3, int nIndex, BOOL bUseLast) override;
private:
    auto Lines(); // the lines of a bar from its record (see the head of the file)
};

// Main force minus small money, M - S; amount scale.
class CZJC final : public CFundFlowTechnique {
public:
    explicit CZJC(CKData* pKData = nullptr);
    BOOL CheckParams() override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;
private:
    auto Lines(); // the lines of a bar from its record (see the head of the file)
};

// Main-force concentration: 100 × the mean of B over m_nPeriod records.
// Default period: 30.
class CZLCMJZD final : public CFlowPeriodTechnique {
public:
    explicit CZLCMJZD(CKData* pKData = nullptr);
    // The line's range padded by 2 %, each bound kept at least 0.01 off zero, at least 0.03 wide
    // (else 0.05); FALSE without bars, with a bound outside them, or when no bar computed.
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;
private:
    auto Lines(); // the lines of a bar from its record (see the head of the file)
};

// Long-short game: the sums (not means) of M and of S over m_nPeriod records; amount scale.
// Default period: 20.
class CDKBY final : public CFlowPeriodTechnique {
public:
    explicit CDKBY(CKData* pKData = nullptr);
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast) override;
private:
    auto Lines(); // the lines of a bar from its record (see the head of the file)
};

// The net flow of one investor class and its sum over m_nPeriod records; amount scale.
// Default period: 20. The classes of the five investor classes compute as this class does (none
// overrides its computation), so that its value range fills their lines in one loop.
class CClassFlowTechnique : public CFlowPeriodTechnique {
public:
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast) override;

protected:
    // nClass: 0 retail .. 4 super-institution.
    CClassFlowTechnique(CKData* pKData, int nClass);

private:
    auto Lines(); // the lines of a bar from its record (see the head of the file)

    int m_nClass;
};

// Super-institution flow N5.
class CCJJGX final : public CClassFlowTechnique {
public:
    explicit CCJJGX(CKData* pKData = nullptr);
};

// Institution flow N4.
class CJGX final : public CClassFlowTechnique {
public:
    explicit CJGX(CKData* pKData = nullptr);
};

// Large-holder flow N3.
class CDHX final : public CClassFlowTechnique {
public:
    explicit CDHX(CKData* pKData = nullptr);
};

// Medium-holder flow N2.
class CZHX final : public CClassFlowTechnique {
public:
    explicit CZHX(CKData* pKData = nullptr);
};

// Retail flow N1.
class CSHX final : public CClassFlowTechnique {
public:
    explicit CSHX(CKData* pKData = nullptr);
};
