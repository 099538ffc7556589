// The base of the indicators whose parameters are one period and a buy and a sell intensity.
#pragma once

#include "indicators/Technique.h"

class CPeriodSignalTechnique : public CTechnique {
public:
    void LoadDefaultParams() override;
    // Inline, so that a final class's computation checks its parameters without a call.
    BOOL CheckParams() override
    {
        return IsPeriod(m_nPeriod) && IsIntensity(m_nBuyIntensity) && IsIntensity(m_nSellIntensity);
    }

    int m_nPeriod;
    int m_nBuyIntensity;  // 10
    int m_nSellIntensity; // -10

protected:
    CPeriodSignalTechnique(CKData* pKData, int nDefaultPeriod);

private:
    int m_nDefaultPeriod;
};
