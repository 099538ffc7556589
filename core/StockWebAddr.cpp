/*
 * Looks up configured web addresses by name and tells whether an address shares its origin with
 * one of them. Both lookups go through LoadStockWebAddrs, which parses the file afresh, so an edit
 * takes effect at the next call. A file that cannot be read or parsed acts as an empty list: no
 * name is found and no origin matches.
 */
#include "core/StockWebAddr.h"

#include "platform/base/debug.h"
#include "platform/base/files.h"
#include "platform/base/textcodec.h"
#include "platform/http/winhttp.h"
#include "platform/res/XmlText.h"

namespace {

constexpr wchar_t kFile[] = L".\\StockWebAddr.xml";

} // namespace

std::vector<webaddr_t> LoadStockWebAddrs()
{
    std::vector<webaddr_t> items;
    const std::optional<std::string> bytes = plat::ReadFileBytes(kFile);
    if (!bytes)
        return items;
    TiXmlDocument doc;
    if (!plat::ParseXmlText(doc, *bytes, "StockWebAddr.xml", TIXML_ENCODING_LEGACY)) {
        TRACE(L"StockWebAddr.xml: %S\n", doc.ErrorDesc());
        return items;
    }
    // The encoding is settled once for the document, then applied to each attribute; a missing
    // attribute reaches the lambda as NULL.
    const bool bUtf8 = plat::DeclaresUtf8(*bytes, doc);
    const auto text = [bUtf8](const char* p) {
        return p ? CString(bUtf8 ? plat::Utf8ToWide(p) : plat::GbkToWide(p)) : CString();
    };
    const TiXmlElement* pRoot = doc.FirstChildElement("webaddr");
    if (!pRoot)
        return items;
    for (const TiXmlElement* pItem = pRoot->FirstChildElement("item"); pItem; pItem = pItem->NextSiblingElement())
        items.push_back({text(pItem->Attribute("name")), text(pItem->Attribute("url"))});
    return items;
}

CString GetStockWebAddr(LPCWSTR szName)
{
    const CString strName(szName ? szName : L"");
    // The first of several items with the same name wins.
    for (const webaddr_t& item : LoadStockWebAddrs())
        if (item.strName == strName)
            return item.strUrl;
    return CString();
}

CString GetWebOrigin(LPCWSTR szUrl)
{
    // Read as the HTTP client reads the address it fetches, so that the host checked is the host
    // the page comes from.
    return szUrl ? CString(plat::HttpOrigin(szUrl)) : CString();
}

BOOL IsConfiguredWebOrigin(LPCWSTR szUrl)
{
    const CString strOrigin = GetWebOrigin(szUrl);
    // Without this test an address with no usable origin would equal an item whose url is missing,
    // since both origins are empty.
    if (strOrigin.IsEmpty())
        return FALSE;
    for (const webaddr_t& item : LoadStockWebAddrs())
        if (GetWebOrigin(item.strUrl) == strOrigin)
            return TRUE;
    return FALSE;
}
