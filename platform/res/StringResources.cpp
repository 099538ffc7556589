// Strings from strings.xml, and CString::LoadString.
#include "platform/base/cstring.h"
#include "platform/base/textcodec.h"
#include "platform/res/ResourceDocument.h"
#include "platform/res/Resources.h"

#include <tinyxml.h>

#include <algorithm>

namespace plat {

std::optional<std::wstring> LoadStringResource(UINT nId)
{
    // Keeps the documents alive until the text has been copied into the returned string.
    detail::ResourceLock lock;
    for (const TiXmlElement* root : detail::ResourceRoots("strings", "strings"))
        for (const TiXmlElement* e = root->FirstChildElement("string"); e; e = e->NextSiblingElement("string"))
            if (detail::IdAttribute(*e) == nId)
                return Utf8ToWide(e->GetText() ? e->GetText() : "");
    return std::nullopt;
}

} // namespace plat

int LoadString(HINSTANCE, UINT uID, LPWSTR lpBuffer, int cchBufferMax)
{
    const auto text = plat::LoadStringResource(uID);
    if (!text)
        return 0;
    // A null buffer also gets the full length, not just a size of 0.
    if (!lpBuffer || cchBufferMax <= 0)
        return static_cast<int>(text->size());
    // One place is kept for the terminator: with a buffer of 5, "Trellis" is cut to "Trel" and the
    // answer is 4, the length copied.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(cchBufferMax - 1), text->size());
    text->copy(lpBuffer, n);
    lpBuffer[n] = 0;
    return static_cast<int>(n);
}

BOOL CString::LoadString(UINT nID)
{
    const auto text = plat::LoadStringResource(nID);
    // An empty string counts as failure here, and the CString then keeps its old value.
    if (!text || text->empty())
        return FALSE;
    *this = CString(*text);
    return TRUE;
}
