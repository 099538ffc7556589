#include "outside/tallybase/SPFile.h"

#include "platform/base/debug.h"
#include "platform/base/files.h"

#include <string>

CSPFile::~CSPFile() { Close(); }

BOOL CSPFile::Open(const wchar_t* szFileName, UINT nOpenFlags)
{
    Close();
    if (!szFileName || !*szFileName)
        return FALSE;
    const std::string path = plat::ToNativePath(szFileName);
    const bool bCreate = (nOpenFlags & modeCreate) != 0;
    const bool bWrite = (nOpenFlags & (modeWrite | modeReadWrite)) != 0;
    const char* mode = bCreate ? (nOpenFlags & modeWrite) && !(nOpenFlags & modeReadWrite) ? "wb" : "w+b"
                               : bWrite ? "r+b" : "rb";
    m_fp = std::fopen(path.c_str(), mode);
    if (!m_fp)
        TRACE(L"Tallybase: cannot open file %s\n", szFileName);
    return m_fp != nullptr;
}

void CSPFile::Close()
{
    if (m_fp)
        std::fclose(m_fp);
    m_fp = nullptr;
}

UINT CSPFile::Read(void* buffer, UINT nCount)
{
    if (!m_fp || !buffer)
        return 0;
    return static_cast<UINT>(std::fread(buffer, 1, nCount, m_fp));
}

BOOL CSPFile::Write(const void* buffer, UINT nCount)
{
    if (!m_fp || (!buffer && nCount > 0))
        return FALSE;
    return std::fwrite(buffer, 1, nCount, m_fp) == nCount;
}

BOOL CSPFile::Flush() { return m_fp && std::fflush(m_fp) == 0; }
