/*
 * Answers one-off questions about the newest bar by building an indicator on the stack, pointing
 * it at the caller's data and asking for lines or a signal at index size - 1. OnLastBar does these
 * steps for the probes on bars, and each of those supplies only its question as a lambda.
 * SignalLatestDDLD repeats the steps itself, because its data is bound through m_pFundFlow and not
 * through m_pKData.
 */
#include "indicators/TechProbes.h"

#include "indicators/FundFlowTechs.h"
#include "indicators/MacdTechs.h"
#include "indicators/MainChartTechs.h"
#include "indicators/MomentumTechs.h"
#include "indicators/StochasticTechs.h"

namespace {

// ask(indicator, last bar) on a temporary indicator of class T with its defaults, bound to the
// bars without a cache; 0 without bars. ask may set a parameter first.
template <typename T, typename Ask>
int OnLastBar(CKData* pKData, Ask&& ask)
{
    if (!pKData)
        return 0;
    T tech;
    tech.m_pKData = pKData;
    tech.ReleaseCache();
    // With no bars the index is -1, which the indicator has to turn down.
    return ask(tech, pKData->GetSize() - 1);
}

} // namespace

BOOL CalcLatestKDJ(CKData* pKData, double* pK, double* pD, double* pJ)
{
    return OnLastBar<CKDJ>(pKData, [&](CKDJ& kdj, int i) { return kdj.ComputeLines3(pK, pD, pJ, i, FALSE); });
}

int SignalLatestKDJ(CKData* pKData, int* pnReason)
{
    return OnLastBar<CKDJ>(pKData, [&](CKDJ& kdj, int i) { return kdj.SignalAt(i, pnReason); });
}

BOOL CalcLatestMACD(CKData* pKData, double* pDIF, double* pDEA)
{
    return OnLastBar<CMACD>(pKData, [&](CMACD& macd, int i) {
        return macd.ComputeLines4(nullptr, nullptr, pDIF, pDEA, i, FALSE);
    });
}

int SignalLatestMACD(CKData* pKData, int* pnReason)
{
    return OnLastBar<CMACD>(pKData, [&](CMACD& macd, int i) { return macd.SignalAt(i, pnReason); });
}

BOOL CalcLatestBIAS6(CKData* pKData, double* pdValue)
{
    return OnLastBar<CBIAS>(pKData, [&](CBIAS& bias, int i) {
        bias.m_nPeriod = 6;
        return bias.ComputeLines1(pdValue, i, FALSE);
    });
}

BOOL CalcLatestMIKE(CKData* pKData, double* pdLine3, double* pdLine4)
{
    return OnLastBar<CMIKE>(pKData, [&](CMIKE& mike, int i) {
        mike.m_nPeriod = 12;
        return mike.ComputeLines6(nullptr, nullptr, pdLine3, pdLine4, nullptr, nullptr, i, FALSE);
    });
}

BOOL SignalLatestDDLD(CFundFlowData* pFundFlow, int* pnState)
{
    if (!pFundFlow)
        return FALSE;
    CDDLD ddld;
    ddld.m_pFundFlow = pFundFlow;
    ddld.ReleaseCache();
    return ddld.IsBigOrderActive(pFundFlow->GetSize() - 1, pnState);
}
