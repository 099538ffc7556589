// The base of KST, CYO and DCYO, which weight the periods of one list in the same way and share
// their parameters: the list, the period of the averaged second line and two intensities.
#pragma once

#include "indicators/Technique.h"

class CPeriodListTechnique : public CTechnique {
public:
    void LoadDefaultParams() override;
    // Inline, so that a final class's computation checks its parameters without a call.
    BOOL CheckParams() override
    {
        return IsPeriodList(m_adwPeriods) && IsPeriod(m_nAvgPeriod) && IsIntensity(m_nBuyIntensity) &&
               IsIntensity(m_nSellIntensity);
    }
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    // Line 1 and its mean over m_nAvgPeriod computable bars.
    BOOL ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast) override;

    CSPDWordArray m_adwPeriods; // 9, 12, 18, 24
    int m_nAvgPeriod;           // 6
    int m_nBuyIntensity;        // 10
    int m_nSellIntensity;       // -10

protected:
    explicit CPeriodListTechnique(CKData* pKData);
    // The band-and-cross rule from bar 2 with the band over the last 120 bars after the longest
    // period and the average period.
    int SignalFromBar2(int nIndex, double dFracA, double dFracB, int* pnReason);
    // The longest period of the list.
    int LongestPeriod() const { return static_cast<int>(MaxPeriod(m_adwPeriods)); }
};
