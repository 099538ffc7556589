// The host's view-request object of message 4114: made on the heap, released once by the library.
#pragma once

#include "core/HostInterfaces.h"

class CHostViewRequest final : public IViewRequest {
public:
    // A new request for the view; the library's Release deletes it.
    static CHostViewRequest* Create(int nViewId) { return new CHostViewRequest(nViewId); }
    // A web page's request: the stock code, the page's address and the value names.
    static CHostViewRequest* CreateWeb(int nViewId, CString strCode, CString strUrl, std::vector<CString> names)
    {
        CHostViewRequest* p = new CHostViewRequest(nViewId);
        p->m_strCode = std::move(strCode);
        p->m_strUrl = std::move(strUrl);
        p->m_listNames = std::move(names);
        return p;
    }
    void Release() override { delete this; }

private:
    explicit CHostViewRequest(int nViewId) { m_nViewId = nViewId; }
    ~CHostViewRequest() = default;
};
