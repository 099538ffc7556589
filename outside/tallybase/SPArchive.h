// Buffered binary archive over a CSPFile.
//
// Encoding: 32-bit integers (int, DWORD) as 4 bytes little-endian, doubles as their 8 IEEE-754
// bytes little-endian; arrays (CSPDWordArray::Serialize) as a 32-bit count followed by the
// elements. Nothing else is written: no header, no type tags.
#pragma once

#include "platform/base/wintypes.h"

#include <cstddef>
#include <vector>

class CSPFile;

class CSPArchive {
public:
    enum Mode { store = 0, load = 1 };
    // nMode bit 0 set = loading. The archive keeps its own buffer of nBufSize bytes (4096 when
    // not above 0); lpBuf is not used. The file is borrowed and must stay open while the archive
    // is used; a NULL or closed file gives an archive in its failed state.
    CSPArchive(CSPFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    // Flushes a storing archive that was not closed.
    ~CSPArchive();
    CSPArchive(const CSPArchive&) = delete;
    CSPArchive& operator=(const CSPArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return !IsLoading(); }
    // Flushes a storing archive and lets go of the file, which stays open. Later operations fail.
    void Close();
    // FALSE once a load ran past the end of the data, a write failed, or the archive was used
    // in the other direction or after Close; values read after that are 0.
    BOOL IsOk() const { return !m_bFailed; }

    CSPArchive& operator<<(int v);
    CSPArchive& operator<<(DWORD v);
    CSPArchive& operator<<(double v);
    CSPArchive& operator>>(int& v);
    CSPArchive& operator>>(DWORD& v);
    CSPArchive& operator>>(double& v);

    BOOL WriteBytes(const void* p, UINT n);
    // Fills p with n bytes; FALSE, with p zeroed, when the data ends first.
    BOOL ReadBytes(void* p, UINT n);

private:
    BOOL FlushBuffer();
    CSPFile* m_pFile; // borrowed; NULL after Close
    UINT m_nMode;
    std::vector<BYTE> m_buffer;
    std::size_t m_nPos = 0;  // load: read position in the buffer; store: bytes pending
    std::size_t m_nFill = 0; // load: bytes in the buffer
    bool m_bFailed = false;
};
