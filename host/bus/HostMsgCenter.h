// The host's message centre: modules subscribe message ids, the host delivers them.
#pragma once

#include "core/HostInterfaces.h"

#include <set>
#include <vector>

class CHostMsgCenter final : public IMsgCenter {
public:
    // The module whose subscriptions this centre takes (the library's module object).
    explicit CHostMsgCenter(IMsgCallBack* pSubscriber) : m_pSubscriber(pSubscriber) {}

    void SubscribeMsg(UINT nMsgId) override;

    // Delivers a message to the subscriber once per subscription of its id, as a bus does;
    // answers the last result, or 0 when the id is not subscribed.
    int Deliver(UINT nMsgId, void* pPayload, int nLength);
    BOOL IsSubscribed(UINT nMsgId) const;
    // Every subscription in the order it was made.
    const std::vector<UINT>& Subscriptions() const { return m_vecSubscriptions; }

private:
    IMsgCallBack* m_pSubscriber; // not owned
    std::vector<UINT> m_vecSubscriptions;
};
