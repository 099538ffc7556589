/*
 * Resets an indicator to the period its constructor was given, kept in m_nDefaultPeriod, and to
 * fixed intensities.
 */
#include "indicators/PeriodSignalTechnique.h"

CPeriodSignalTechnique::CPeriodSignalTechnique(CKData* pKData, int nDefaultPeriod)
    : CTechnique(pKData), m_nDefaultPeriod(nDefaultPeriod)
{
    CPeriodSignalTechnique::LoadDefaultParams();
}

void CPeriodSignalTechnique::LoadDefaultParams()
{
    m_nPeriod = m_nDefaultPeriod;
    m_nBuyIntensity = 10;
    m_nSellIntensity = -10;
}
