/*
 * Gives indicators made of a line and its average their shared parameters and computation, keeping
 * the default periods from construction so that a reset restores them.
 */
#include "indicators/AveragedLineTechnique.h"

CAveragedLineTechnique::CAveragedLineTechnique(CKData* pKData, int nDefaultPeriod, int nDefaultAvgPeriod)
    : CTechnique(pKData), m_nDefaultPeriod(nDefaultPeriod), m_nDefaultAvgPeriod(nDefaultAvgPeriod)
{
    // Virtual calls don't reach derived classes during construction; the qualified name makes that
    // plain.
    CAveragedLineTechnique::LoadDefaultParams();
}

void CAveragedLineTechnique::LoadDefaultParams()
{
    m_nPeriod = m_nDefaultPeriod;
    m_nAvgPeriod = m_nDefaultAvgPeriod;
    m_nBuyIntensity = 10;
    m_nSellIntensity = -10;
}

BOOL CAveragedLineTechnique::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return LineRange2(nStart, nEnd, pdMin, pdMax);
}

BOOL CAveragedLineTechnique::ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast)
{
    return PrepareCompute(nIndex) && LineWithAverage(p1, p2, nIndex, m_nAvgPeriod);
}
