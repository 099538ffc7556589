// ColorFont.ini files for tests, and a scope in which the module's colour table reads one.
#pragma once

#include "core/ColorFont.h"
#include "tests/support/TempDir.h"

#include <string>

namespace testsupport {

// One section of ColorFont.ini: a colour role's R, G and B.
std::wstring ColorSection(const std::wstring& name, int r, int g, int b);
// One font role's section: the normal size, then the big one.
std::wstring FontSection(const std::wstring& name, int height, int weight, const std::wstring& face, int bigHeight,
                         int bigWeight, const std::wstring& bigFace);

// While alive, GetColorFont() holds the colours and fonts of the given text (written as GBK);
// afterwards it reads the file it read before again.
class ScopedColorTable {
public:
    explicit ScopedColorTable(const std::wstring& iniText);
    ~ScopedColorTable();
    ScopedColorTable(const ScopedColorTable&) = delete;
    ScopedColorTable& operator=(const ScopedColorTable&) = delete;

    CColorFont& Table() { return *GetColorFont(); }

private:
    TempDir m_dir;
    CString m_strPreviousPath;
};

// While alive, GetColorFont() holds the colours and fonts of the file at szPath (a Windows
// path); afterwards it reads the file it read before again.
class ScopedColorFile {
public:
    explicit ScopedColorFile(LPCWSTR szPath);
    ~ScopedColorFile();
    ScopedColorFile(const ScopedColorFile&) = delete;
    ScopedColorFile& operator=(const ScopedColorFile&) = delete;

private:
    CString m_strPreviousPath;
};

} // namespace testsupport
