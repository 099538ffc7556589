/*
 * Forwards file work to the platform's CFile and adds one more way to open, on a newly made file.
 * Open chooses between the two, and reading, writing and closing are the same for both.
 */
#include "outside/tallybase/SPFile.h"

#include "platform/base/debug.h"
#include "platform/base/filesync.h"

#include <cstdio>
#include <unistd.h>

// Open hands these bits to CFile unchanged, so the values must agree.
static_assert(UINT{CSPFile::modeWrite} == UINT{CFile::modeWrite} &&
              UINT{CSPFile::modeReadWrite} == UINT{CFile::modeReadWrite} &&
              UINT{CSPFile::modeCreate} == UINT{CFile::modeCreate});

CSPFile::~CSPFile() { Close(); }

BOOL CSPFile::CNewFile::OpenNew(const wchar_t* szFileName)
{
    Close();
    const int fd = plat::OpenNewFile(szFileName);
    m_fp = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (!m_fp) {
        // When fdopen fails the descriptor still belongs to this code and would leak.
        if (fd >= 0)
            ::close(fd);
        return FALSE;
    }
    m_strPath = szFileName;
    return TRUE;
}

BOOL CSPFile::Open(const wchar_t* szFileName, UINT nOpenFlags)
{
    Close();
    if (!szFileName || !*szFileName)
        return FALSE;
    // modeCreateNew wins over the other flags and opens for writing only; otherwise CFile sees
    // just the bits it shares.
    const BOOL bOpen = (nOpenFlags & modeCreateNew) ? m_file.OpenNew(szFileName)
                                                    : m_file.Open(szFileName, nOpenFlags & (modeWrite | modeReadWrite | modeCreate));
    if (!bOpen) {
        TRACE(L"Tallybase: cannot open file %s\n", szFileName);
        return FALSE;
    }
    return TRUE;
}

void CSPFile::Close() { m_file.Close(); }
UINT CSPFile::Read(void* buffer, UINT nCount) { return m_file.Read(buffer, nCount); }
BOOL CSPFile::Write(const void* buffer, UINT nCount) { return m_file.Write(buffer, nCount); }
BOOL CSPFile::Flush() { return m_file.Flush(); }
