/*
 * Keeps the subscribed ids in a plain list, duplicates included, and calls the one subscriber for
 * each matching entry: an id subscribed twice is delivered twice, and the second answer is
 * returned.
 */
#include "host/bus/HostMsgCenter.h"

#include <algorithm>

void CHostMsgCenter::SubscribeMsg(UINT nMsgId) { m_vecSubscriptions.push_back(nMsgId); }

int CHostMsgCenter::Deliver(UINT nMsgId, void* pPayload, int nLength)
{
    int nResult = 0;
    for (UINT nId : m_vecSubscriptions)
        if (nId == nMsgId)
            nResult = m_pSubscriber->OnMsg(0, 0, pPayload, nLength, nMsgId, 0);
    return nResult;
}

BOOL CHostMsgCenter::IsSubscribed(UINT nMsgId) const
{
    return std::find(m_vecSubscriptions.begin(), m_vecSubscriptions.end(), nMsgId) != m_vecSubscriptions.end();
}
