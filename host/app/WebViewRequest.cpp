/*
 * Maps a web view's id to an address from an XML file and packs it with the stock code into a
 * request. The file is read and parsed afresh on each lookup, so an edit counts from the next
 * request on. A file that cannot be read, one without usable items and an id outside the web views
 * all end in an empty address, and the request is made even then.
 */
#include "host/app/WebViewRequest.h"

#include "host/bus/HostViewRequest.h"
#include "platform/base/files.h"
#include "platform/base/textcodec.h"

#include <tinyxml.h>

#include <vector>

namespace {

constexpr int kWebView = 3110;
constexpr int kFirstWebView = 21761;
constexpr int kLastWebView = 21778;

// Items with a missing or empty url are left out and take no place in the numbering.
std::vector<std::wstring> ConfiguredAddresses()
{
    std::vector<std::wstring> urls;
    const auto bytes = plat::ReadNativeFileBytes("StockWebAddr.xml");
    if (!bytes)
        return urls;
    TiXmlDocument doc;
    doc.Parse(bytes->c_str(), nullptr, TIXML_ENCODING_UTF8);
    // Without a root element the loop below does not start and the list stays empty.
    const TiXmlElement* root = doc.RootElement();
    for (const TiXmlElement* item = root ? root->FirstChildElement("item") : nullptr; item;
         item = item->NextSiblingElement("item"))
        if (const char* szUrl = item->Attribute("url"); szUrl && *szUrl)
            urls.push_back(plat::Utf8ToWide(szUrl));
    return urls;
}

} // namespace

bool IsWebViewId(int nViewId) { return nViewId == kWebView || (nViewId >= kFirstWebView && nViewId <= kLastWebView); }

std::wstring WebViewAddress(int nViewId)
{
    const std::vector<std::wstring> urls = ConfiguredAddresses();
    if (urls.empty() || !IsWebViewId(nViewId))
        return {};
    // With three addresses, 21761 gives index 0, 21763 gives 2, and 21764 gives 3 % 3 = 0, the
    // first again. The checks above keep the subtraction from going negative and the modulus from
    // being zero.
    const std::size_t nIndex = nViewId == kWebView ? 0 : static_cast<std::size_t>(nViewId - kFirstWebView);
    return urls[nIndex % urls.size()];
}

CHostViewRequest* MakeWebViewRequest(int nViewId, const std::string& strCode)
{
    return CHostViewRequest::CreateWeb(nViewId, CString(plat::Utf8ToWide(strCode).c_str()),
                                       CString(WebViewAddress(nViewId).c_str()), {});
}
