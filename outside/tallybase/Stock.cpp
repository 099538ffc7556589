/*
 * Numbers the nine bar series of one stock and empties its containers.
 */
#include "outside/tallybase/Stock.h"

CStock::CStock()
{
    // Index 0 gets K type 1 and index 8 gets 9, matching the nKType - 1 lookup in GetKData.
    for (std::size_t i = 0; i < m_kdata.size(); ++i)
        m_kdata[i].SetKType(static_cast<int>(i) + 1);
}

CKData& CStock::GetKData(int nKType)
{
    if (nKType < 1 || nKType > static_cast<int>(m_kdata.size()))
        nKType = KTYPE_DAY;
    return m_kdata[static_cast<std::size_t>(nKType - 1)];
}

void CStock::Clear()
{
    for (CKData& kdata : m_kdata) {
        kdata.RemoveAll();
        // Each series is given rights data of its own, so it is reset here besides m_drdata.
        kdata.SetDRData(CDRData());
    }
    m_minute.RemoveAll();
    m_extMinute.RemoveAll();
    m_report.RemoveAll();
    m_deals.RemoveAll();
    m_drdata.RemoveAll();
    m_fundFlow.RemoveAll();
    m_ffMinute.RemoveAll();
}
