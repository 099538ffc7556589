/*
 * Makes a uniquely named folder under the system's temporary directory, resolves fixture names
 * inside it for raw-byte writes and reads, and deletes the whole tree on destruction.
 */
#include "tests/support/TempDir.h"

#include "platform/base/textcodec.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

TempDir::TempDir()
{
    std::string templ = (std::filesystem::temp_directory_path() / "trellis-test-XXXXXX").string();
    // mkdtemp replaces the X's in templ's own buffer, so templ holds the real path only after this
    // call.
    if (!::mkdtemp(templ.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = templ;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::filesystem::remove_all(m_path, ec);
}

std::wstring TempDir::WinPath(const std::string& name) const
{
    std::wstring w = plat::Utf8ToWide(File(name));
    for (auto& c : w)
        if (c == L'/')
            c = L'\\';
    return w;
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const
{
    const auto path = m_path / name;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

std::string TempDir::Read(const std::string& name) const
{
    std::ifstream in(m_path / name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string Gbk(const std::wstring& text) { return plat::WideToGbk(text); }

std::string Utf16LeWithBom(const std::wstring& text) { return "\xFF\xFE" + plat::WideToUtf16Le(text); }

} // namespace testsupport
