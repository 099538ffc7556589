// The request object the host hands with a web view (3110, 21761 to 21778): the stock's code and
// the address of a page of StockWebAddr.xml in the host's folder.
#pragma once

#include <string>

class CHostViewRequest;

// Whether the view is one of the web views.
bool IsWebViewId(int nViewId);
// The page a web view opens: 3110 the file's first item, 21761 onwards its items in turn (past
// the last item they begin again at the first). Empty when the file has no item with an address.
std::wstring WebViewAddress(int nViewId);
// A new request object for the view, the stock's six-digit code and the view's page; the
// library releases it.
CHostViewRequest* MakeWebViewRequest(int nViewId, const std::string& strCode);
