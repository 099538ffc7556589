/*
 * Builds ColorFont.ini sections as text and points the shared colour and font table at a file for
 * the life of a guard. Both guards remember the table's path, load another file, and load the
 * remembered path again at the end. Since they act on one shared table, nested guards must end in
 * reverse order.
 */
#include "tests/support/ColorFontFile.h"

namespace testsupport {

std::wstring ColorSection(const std::wstring& name, int r, int g, int b)
{
    return L"[" + name + L"]\r\nR=" + std::to_wstring(r) + L"\r\nG=" + std::to_wstring(g) + L"\r\nB=" +
           std::to_wstring(b) + L"\r\n";
}

std::wstring FontSection(const std::wstring& name, int height, int weight, const std::wstring& face, int bigHeight,
                         int bigWeight, const std::wstring& bigFace)
{
    return L"[" + name + L"]\r\nHeight=" + std::to_wstring(height) + L"\r\nWeight=" + std::to_wstring(weight) +
           L"\r\nFaceName=" + face + L"\r\nBigHeight=" + std::to_wstring(bigHeight) + L"\r\nBigWeight=" +
           std::to_wstring(bigWeight) + L"\r\nBigFaceName=" + bigFace + L"\r\n";
}

ScopedColorTable::ScopedColorTable(const std::wstring& iniText) : m_strPreviousPath(GetColorFont()->m_strPath)
{
    // The path was saved in the initialiser list because loading changes which file the table
    // reads.
    m_dir.Write("ColorFont.ini", Gbk(iniText));
    GetColorFont()->LoadFrom(m_dir.WinPath("ColorFont.ini").c_str());
}

ScopedColorTable::~ScopedColorTable() { GetColorFont()->LoadFrom(m_strPreviousPath); }

ScopedColorFile::ScopedColorFile(LPCWSTR szPath) : m_strPreviousPath(GetColorFont()->m_strPath)
{
    GetColorFont()->LoadFrom(szPath);
}

ScopedColorFile::~ScopedColorFile() { GetColorFont()->LoadFrom(m_strPreviousPath); }

} // namespace testsupport
