#include "core/StockWebAddr.h"

#include "platform/base/debug.h"
#include "platform/base/files.h"
#include "platform/base/textcodec.h"
#include "platform/res/XmlText.h"

#include <cwctype>

namespace {

constexpr wchar_t kFile[] = L".\\StockWebAddr.xml";

bool DeclaresUtf8(const std::string& bytes, const TiXmlDocument& doc)
{
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return true;
    for (const TiXmlNode* p = doc.FirstChild(); p; p = p->NextSibling())
        if (const TiXmlDeclaration* pDecl = p->ToDeclaration()) {
            std::string enc = pDecl->Encoding();
            for (char& c : enc)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return enc == "utf-8" || enc == "utf8";
        }
    return false;
}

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
    const bool bUtf8 = DeclaresUtf8(*bytes, doc);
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
    for (const webaddr_t& item : LoadStockWebAddrs())
        if (item.strName == strName)
            return item.strUrl;
    return CString();
}

CString GetWebOrigin(LPCWSTR szUrl)
{
    if (!szUrl)
        return CString();
    const std::wstring url(szUrl);
    const std::size_t nScheme = url.find(L"://");
    if (nScheme == std::wstring::npos)
        return CString();
    std::wstring scheme = url.substr(0, nScheme);
    for (wchar_t& c : scheme)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    const wchar_t* szDefaultPort = scheme == L"http" ? L"80" : (scheme == L"https" ? L"443" : nullptr);
    if (!szDefaultPort)
        return CString();
    // The authority ends at the path, query or fragment; user information before '@' is no
    // part of the host.
    const std::size_t nStart = nScheme + 3;
    const std::size_t nEnd = url.find_first_of(L"/?#\\", nStart);
    std::wstring authority = url.substr(nStart, nEnd == std::wstring::npos ? std::wstring::npos : nEnd - nStart);
    if (const std::size_t nAt = authority.rfind(L'@'); nAt != std::wstring::npos)
        authority.erase(0, nAt + 1);
    std::wstring host = authority;
    std::wstring port = szDefaultPort;
    const std::size_t nColon = authority.rfind(L':');
    if (nColon != std::wstring::npos && authority.find(L']', nColon) == std::wstring::npos) {
        host = authority.substr(0, nColon);
        port = authority.substr(nColon + 1);
        if (port.empty())
            port = szDefaultPort;
        for (wchar_t c : port)
            if (c < L'0' || c > L'9')
                return CString();
    }
    if (host.empty())
        return CString();
    for (wchar_t& c : host)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return CString(scheme + L"://" + host + L":" + port);
}

BOOL IsConfiguredWebOrigin(LPCWSTR szUrl)
{
    const CString strOrigin = GetWebOrigin(szUrl);
    if (strOrigin.IsEmpty())
        return FALSE;
    for (const webaddr_t& item : LoadStockWebAddrs())
        if (GetWebOrigin(item.strUrl) == strOrigin)
            return TRUE;
    return FALSE;
}
