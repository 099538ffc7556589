#include "indicators/FundFlowTechnique.h"

#include "core/StockClass.h"

#include <cstring>

namespace {

// The number of the first nCount records dated before dwDate, by binary search: where a record
// of that date stands when the records ascend by date.
int DateBound(const amount_day_data_t* pFirst, int nCount, DWORD dwDate)
{
    const amount_day_data_t* it = std::partition_point(
        pFirst, pFirst + nCount, [dwDate](const amount_day_data_t& r) { return r.m_date < dwDate; });
    return static_cast<int>(it - pFirst);
}

} // namespace

int FindFundFlowIndex(const CFundFlowData* pRecords, int nCount, DWORD dwDate)
{
    if (!pRecords)
        return -1;
    nCount = std::min(nCount, pRecords->GetSize());
    if (nCount <= 0)
        return -1;
    const amount_day_data_t* pFirst = pRecords->GetData();
    const int nBound = DateBound(pFirst, nCount, dwDate);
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
    ResetWindows();
    m_pWalkRecords = nullptr;
    m_nWalkRecords = -1;
    m_nAscending = -1;
    m_nAscendingTo = 0;
    m_nLastBound = -1;
}

bool CFundFlowTechnique::RecordsAscend()
{
    constexpr int kChecksPerSearch = 16;
    if (m_nAscending < 0) {
        const amount_day_data_t* pFirst = m_pFundFlow->GetData();
        const int nCount = m_pFundFlow->GetSize();
        const int nTo = std::min(nCount - 1, m_nAscendingTo + kChecksPerSearch);
        for (; m_nAscendingTo < nTo; ++m_nAscendingTo)
            if (pFirst[m_nAscendingTo + 1].m_date < pFirst[m_nAscendingTo].m_date) {
                m_nAscending = 0;
                return false;
            }
        if (m_nAscendingTo >= nCount - 1)
            m_nAscending = 1;
    }
    return m_nAscending == 1;
}

int CFundFlowTechnique::SearchRecordOfBar(int nIndex)
{
    const amount_day_data_t* pFirst = m_pFundFlow->GetData();
    const int nCount = m_pFundFlow->GetSize();
    if (pFirst != m_pWalkRecords || nCount != m_nWalkRecords) {
        // Other records than the walk read: nothing it kept holds for them.
        ResetWalk();
        m_pWalkRecords = pFirst;
        m_nWalkRecords = nCount;
    }
    if (nCount <= 0)
        return -1;
    const DWORD dwDate = Bar(nIndex).m_date;
    int nBound = 0;
    if (m_nLastBound >= 0 && dwDate >= m_dwLastDate && RecordsAscend()) {
        // The next bar's record is usually the next record: a few looks forward, else the search
        // over the records after the last bar's place.
        nBound = m_nLastBound;
        for (int nLooks = 0; nBound < nCount && pFirst[nBound].m_date < dwDate; ++nBound)
            if (++nLooks > 4) {
                nBound += DateBound(pFirst + nBound, nCount - nBound, dwDate);
                break;
            }
    } else {
        nBound = DateBound(pFirst, nCount, dwDate);
    }
    m_dwLastDate = dwDate;
    m_nLastBound = nBound;
    return nBound < nCount && pFirst[nBound].m_date == dwDate ? nBound : -1;
}

double CFundFlowTechnique::NewAmountScale(int nIndex)
{
    // The bar's market and the first six characters of its code decide; the record's code need
    // not be terminated.
    const kdata_t& bar = Bar(nIndex);
    char szCode[7] = {};
    std::memcpy(szCode, bar.m_szCode, 6);
    m_dScale = GetIndexKind(MakeStockKey(bar.m_dwMarket, szCode)) != 0 ? 0.000001 : 0.0001;
    m_dwScaleMarket = bar.m_dwMarket;
    std::memcpy(m_szScaleCode, bar.m_szCode, 6);
    return m_dScale;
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
