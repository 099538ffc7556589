// CIniFile: any file loads, every key it holds reads, and after one save (UTF-16LE, which keeps
// every character) saving and loading again changes nothing.
#include "core/IniFile.h"
#include "platform/base/files.h"
#include "tests/fuzz/FuzzSupport.h"

#include <string>

namespace {

// Writes the input to disk, loads it, reads its keys and saves it to a second file; that file is
// loaded and saved to a third. The second and third loads are compared, not the first, so whatever
// the first save normalises does not count as a difference. An input whose first save fails ends
// there, while the second save must succeed.
bool SameContent(const CIniFile& a, const CIniFile& b)
{
    if (a.m_vecFileComments != b.m_vecFileComments || a.m_mapSections.size() != b.m_mapSections.size())
        return false;
    // The size check above lets ib step along with ia, since only a's end is tested.
    for (auto ia = a.m_mapSections.begin(), ib = b.m_mapSections.begin(); ia != a.m_mapSections.end(); ++ia, ++ib)
        if (ia->first != ib->first || ia->second.m_mapKeys != ib->second.m_mapKeys ||
            ia->second.m_vecComments != ib->second.m_vecComments)
            return false;
    return true;
}

std::wstring WinPath(const char* name)
{
    return plat::FromNativePath((fuzzsupport::Folder() / name).string()).GetString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::WriteFile("input.ini", data, size);
    CIniFile first(WinPath("input.ini"));
    first.Load();
    for (const auto& [name, section] : first.m_mapSections)
        for (const auto& [key, value] : section.m_mapKeys) {
            first.GetValue(name, key);
            first.GetInt(name, key, 0);
        }
    first.m_strPath = WinPath("once.ini");
    first.m_bUnicode = TRUE;
    if (!first.Save())
        return 0;
    CIniFile second(WinPath("once.ini"));
    second.Load();
    second.m_strPath = WinPath("twice.ini");
    FUZZ_CHECK(second.Save());
    CIniFile third(WinPath("twice.ini"));
    third.Load();
    FUZZ_CHECK(SameContent(second, third));
    return 0;
}
