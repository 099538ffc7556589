// The web pages configured by name in StockWebAddr.xml (current directory):
//   <webaddr><item name="XWSJ" url="http://..."/>...</webaddr>
#pragma once

#include "platform/base/cstring.h"

#include <vector>

struct webaddr_t {
    CString strName;
    CString strUrl;
};

// Every item of the file in order (an item without "name" or "url" gives an empty text);
// empty when the file or its "webaddr" element is missing. Texts are GBK unless the document
// declares or marks UTF-8. The file is read at every call.
std::vector<webaddr_t> LoadStockWebAddrs();

// The address configured for a name (exact, case-sensitive); empty when the file, the name or
// its "url" is missing. The file is read at every call.
CString GetStockWebAddr(LPCWSTR szName);

// The origin of an http or https address: lower-case scheme "://" host ":" port, the port
// filled in for the scheme's default; empty for any other address, and for one that the HTTP
// client refuses because readers of addresses would take it to different hosts.
CString GetWebOrigin(LPCWSTR szUrl);

// TRUE when the address has the origin of an address configured in StockWebAddr.xml.
BOOL IsConfiguredWebOrigin(LPCWSTR szUrl);
