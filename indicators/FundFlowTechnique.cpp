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
    const int nBound = FundFlowDateBound(pFirst, nCount, dwDate);
    return nBound < nCount && pFirst[nBound].m_date == dwDate ? nBound : -1;
}

void CFundFlowTechnique::ReleaseCache()
{
    CTechnique::ReleaseCache();
    ResetWalk();
}

void CFundFlowTechnique::ResetWalk()
{
    // Fresh windows: a reset one would still step from its old sum to the first record.
    m_flow.windows = {};
    m_pWalkRecords = nullptr;
    m_nWalkRecords = -1;
    m_nAscending = -1;
    m_nAscendingTo = 0;
    m_place = {};
}

void CFundFlowTechnique::WalkRecords(const amount_day_data_t* pFirst, int nCount)
{
    if (pFirst != m_pWalkRecords || nCount != m_nWalkRecords) {
        ResetWalk();
        m_pWalkRecords = pFirst;
        m_nWalkRecords = nCount;
    }
}

bool CFundFlowTechnique::RecordsAscend(int nChecks)
{
    if (m_nAscending < 0) {
        const amount_day_data_t* pFirst = m_pFundFlow->GetData();
        const int nCount = m_pFundFlow->GetSize();
        const int nTo = nCount - 1 - m_nAscendingTo > nChecks ? m_nAscendingTo + nChecks : nCount - 1;
        // A local index and date, so that the loop is a load and a compare per record.
        int j = m_nAscendingTo;
        DWORD dwDate = j < nCount ? pFirst[j].m_date : 0;
        for (; j < nTo && pFirst[j + 1].m_date >= dwDate; ++j)
            dwDate = pFirst[j + 1].m_date;
        m_nAscendingTo = j;
        if (j < nTo)
            m_nAscending = 0;
        else if (j >= nCount - 1)
            m_nAscending = 1;
    }
    return m_nAscending == 1;
}

int CFundFlowTechnique::SearchRecordOfBar(int nIndex)
{
    const amount_day_data_t* pFirst = m_pFundFlow->GetData();
    const int nCount = m_pFundFlow->GetSize();
    WalkRecords(pFirst, nCount);
    if (nCount <= 0)
        return -1;
    const DWORD dwDate = Bar(nIndex).m_date;
    if (RecordsAscend(16))
        return m_place.Step(pFirst, nCount, dwDate);
    // Records not known to ascend: the binary search over them all decides, as it does cold.
    // Its place serves the steps once they are known to ascend.
    m_place = {dwDate, FundFlowDateBound(pFirst, nCount, dwDate)};
    return m_place.nBound < nCount && pFirst[m_place.nBound].m_date == dwDate ? m_place.nBound : -1;
}

double CFundFlowTechnique::CFlowWalk::NewAmountScale(const kdata_t& bar)
{
    // The bar's market and the first six characters of its code decide; the record's code need
    // not be terminated.
    char szCode[7] = {};
    std::memcpy(szCode, bar.m_szCode, 6);
    dScale = GetIndexKind(MakeStockKey(bar.m_dwMarket, szCode)) != 0 ? 0.000001 : 0.0001;
    dwScaleMarket = bar.m_dwMarket;
    std::memcpy(szScaleCode, bar.m_szCode, 6);
    return dScale;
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
