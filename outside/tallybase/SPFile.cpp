#include "outside/tallybase/SPFile.h"

#include "platform/base/debug.h"

static_assert(UINT{CSPFile::modeWrite} == UINT{CFile::modeWrite} &&
              UINT{CSPFile::modeReadWrite} == UINT{CFile::modeReadWrite} &&
              UINT{CSPFile::modeCreate} == UINT{CFile::modeCreate});

CSPFile::~CSPFile() { Close(); }

BOOL CSPFile::Open(const wchar_t* szFileName, UINT nOpenFlags)
{
    Close();
    if (!szFileName || !*szFileName)
        return FALSE;
    if (!m_file.Open(szFileName, nOpenFlags & (modeWrite | modeReadWrite | modeCreate))) {
        TRACE(L"Tallybase: cannot open file %s\n", szFileName);
        return FALSE;
    }
    return TRUE;
}

void CSPFile::Close() { m_file.Close(); }
UINT CSPFile::Read(void* buffer, UINT nCount) { return m_file.Read(buffer, nCount); }
BOOL CSPFile::Write(const void* buffer, UINT nCount) { return m_file.Write(buffer, nCount); }
BOOL CSPFile::Flush() { return m_file.Flush(); }
