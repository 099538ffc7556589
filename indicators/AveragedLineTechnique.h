// The base of the line-plus-average indicators whose parameters are the period of the line, the
// period of its averaged second line and a buy and a sell intensity.
#pragma once

#include "indicators/Technique.h"

class CAveragedLineTechnique : public CTechnique {
public:
    void LoadDefaultParams() override;
    // Inline, so that a final class's computation checks its parameters without a call.
    BOOL CheckParams() override
    {
        return IsPeriod(m_nPeriod) && IsPeriod(m_nAvgPeriod) && IsIntensity(m_nBuyIntensity) &&
               IsIntensity(m_nSellIntensity);
    }
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    // Line 1 and its mean over m_nAvgPeriod computable bars.
    BOOL ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast) override;

    int m_nPeriod;
    int m_nAvgPeriod;
    int m_nBuyIntensity;  // 10
    int m_nSellIntensity; // -10

protected:
    CAveragedLineTechnique(CKData* pKData, int nDefaultPeriod, int nDefaultAvgPeriod);

private:
    int m_nDefaultPeriod;
    int m_nDefaultAvgPeriod;
};
