/*
 * Gives indicators built on one period list their default parameters, averaged second line and
 * signal, leaving the range, averaging and band-cross work to shared helpers.
 */
#include "indicators/PeriodListTechnique.h"

#include "indicators/TechMath.h"

CPeriodListTechnique::CPeriodListTechnique(CKData* pKData) : CTechnique(pKData)
{
    CPeriodListTechnique::LoadDefaultParams();
}

void CPeriodListTechnique::LoadDefaultParams()
{
    tech::SetPeriods(m_adwPeriods, {9, 12, 18, 24});
    m_nAvgPeriod = 6;
    m_nBuyIntensity = 10;
    m_nSellIntensity = -10;
}

BOOL CPeriodListTechnique::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return LineRange2(nStart, nEnd, pdMin, pdMax);
}

BOOL CPeriodListTechnique::ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast)
{
    return PrepareCompute(nIndex) && LineWithAverage(p1, p2, nIndex, m_nAvgPeriod);
}

int CPeriodListTechnique::SignalFromBar2(int nIndex, double dFracA, double dFracB, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    if (nIndex < 2)
        return 0;
    // Invalid parameters are replaced before the next line reads them, since the longest period
    // and the average period are added there: 24 + 6 = 30 by default.
    LoadDefaultsIfInvalid();
    return SignalByBandCross(nIndex, LongestPeriod() + m_nAvgPeriod, dFracA, dFracB, m_nBuyIntensity,
                             m_nSellIntensity, pnReason);
}
