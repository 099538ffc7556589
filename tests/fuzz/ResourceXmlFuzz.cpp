// Resource XML: any text stays inside its padding when TinyXML parses it (the text is parsed
// from the end of a page followed by one that may not be read, since TinyXML itself is not
// instrumented), and as a dialogs, menus or strings file it loads or is refused without a fault.
#include "platform/mfc.h"
#include "platform/base/debug.h"
#include "platform/res/Resources.h"
#include "platform/res/XmlText.h"
#include "tests/fuzz/FuzzSupport.h"

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Parses the padded text from the very end of a readable page.
void ParseAtPageEnd(const std::string& text)
{
    static const std::size_t s_nPage = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::string padded = plat::PaddedXmlText(text);
    const std::size_t nPages = (padded.size() + s_nPage - 1) / s_nPage + 1;
    void* p = ::mmap(nullptr, nPages * s_nPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    FUZZ_CHECK(p != MAP_FAILED);
    char* pBase = static_cast<char*>(p);
    FUZZ_CHECK(::mprotect(pBase + (nPages - 1) * s_nPage, s_nPage, PROT_NONE) == 0);
    char* pText = pBase + (nPages - 1) * s_nPage - padded.size();
    std::memcpy(pText, padded.data(), padded.size());
    TiXmlDocument doc;
    doc.Parse(pText, nullptr, TIXML_ENCODING_UTF8);
    ::munmap(p, nPages * s_nPage);
}

// The ids the file's entries name, and a few more.
std::set<UINT> IdsOf(const std::string& text)
{
    std::set<UINT> ids{1, 2, 900};
    TiXmlDocument doc;
    if (plat::ParseXmlText(doc, text, "ids") && doc.RootElement())
        for (const TiXmlElement* e = doc.RootElement()->FirstChildElement(); e && ids.size() < 16;
             e = e->NextSiblingElement())
            if (const char* id = e->Attribute("id"))
                ids.insert(static_cast<UINT>(std::strtoul(id, nullptr, 0) & 0xFFFF));
    return ids;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool s_bQuiet = [] {
        plat::SetDebugOutputToStderr(false);
        return true;
    }();
    (void)s_bQuiet;
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    ParseAtPageEnd(text);

    static const char* const kKinds[] = {"dialogs.xml", "menus.xml", "strings.xml", "dialogs-fuzz.xml"};
    const char* file = kKinds[data[0] % 4];
    for (const char* other : kKinds)
        std::remove((fuzzsupport::Folder() / other).c_str());
    fuzzsupport::WriteFile(file, text.data(), text.size());
    plat::SetResourceFolder(fuzzsupport::Folder().string());
    for (UINT nId : IdsOf(text)) {
        if (const auto t = plat::LoadDialogTemplate(nId)) {
            FUZZ_CHECK(t->sz.cx >= 0 && t->sz.cy >= 0);
            for (const auto& c : t->controls)
                FUZZ_CHECK(c.rc.right >= c.rc.left && c.rc.bottom >= c.rc.top);
        }
        if (HMENU hMenu = plat::LoadMenuResource(nId))
            DestroyMenu(hMenu);
        wchar_t buffer[16] = {};
        const int n = LoadString(nullptr, nId, buffer, 16);
        FUZZ_CHECK(n >= 0 && n < 16 && buffer[n] == L'\0');
    }
    plat::SetResourceFolder("");
    return 0;
}
