// The base of the indicators whose parameters are one period and a buy and a sell intensity.
#pragma once

#include "indicators/Technique.h"

class CPeriodSignalTechnique : public CTechnique {
public:
    void LoadDefaultParams() override;
    BOOL CheckParams() override;

    int m_nPeriod;
    int m_nBuyIntensity;  // 10
    int m_nSellIntensity; // -10

protected:
    CPeriodSignalTechnique(CKData* pKData, int nDefaultPeriod);

private:
    int m_nDefaultPeriod;
};
