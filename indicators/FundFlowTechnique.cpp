#include "indicators/FundFlowTechnique.h"

#include "core/StockClass.h"

#include <cstring>

int FindFundFlowIndex(const CFundFlowData* pRecords, int nCount, DWORD dwDate)
{
    if (!pRecords)
        return -1;
    nCount = std::min(nCount, pRecords->GetSize());
    if (nCount <= 0)
        return -1;
    const amount_day_data_t* pFirst = pRecords->GetData();
    const amount_day_data_t* pLast = pFirst + nCount;
    const amount_day_data_t* it =
        std::partition_point(pFirst, pLast, [dwDate](const amount_day_data_t& r) { return r.m_date < dwDate; });
    return it != pLast && it->m_date == dwDate ? static_cast<int>(it - pFirst) : -1;
}

int CFundFlowTechnique::RecordOfBar(int nIndex) const
{
    return FindFundFlowIndex(m_pFundFlow, m_pFundFlow->GetSize(), Bar(nIndex).m_date);
}

double CFundFlowTechnique::AmountScale(int nIndex) const
{
    // The bar's market and the first six characters of its code decide; the record's code need
    // not be terminated.
    const kdata_t& bar = Bar(nIndex);
    char szCode[7] = {};
    std::memcpy(szCode, bar.m_szCode, 6);
    return GetIndexKind(MakeStockKey(bar.m_dwMarket, szCode)) != 0 ? 0.000001 : 0.0001;
}

CFlowPeriodTechnique::CFlowPeriodTechnique(CKData* pKData, int nDefaultPeriod)
    : CFundFlowTechnique(pKData), m_nPeriod(nDefaultPeriod), m_nDefaultPeriod(nDefaultPeriod)
{
}

void CFlowPeriodTechnique::LoadDefaultParams()
{
    m_nPeriod = m_nDefaultPeriod;
}

BOOL CFlowPeriodTechnique::CheckParams()
{
    return IsPeriod(m_nPeriod);
}
