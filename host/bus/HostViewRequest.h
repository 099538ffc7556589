// The host's view-request object of message 4114: made on the heap, released once by the library.
#pragma once

#include "core/HostInterfaces.h"

class CHostViewRequest final : public IViewRequest {
public:
    // A new request for the view; the library's Release deletes it.
    static CHostViewRequest* Create(int nViewId) { return new CHostViewRequest(nViewId); }
    void Release() override { delete this; }

private:
    explicit CHostViewRequest(int nViewId) { m_nViewId = nViewId; }
    ~CHostViewRequest() = default;
};
