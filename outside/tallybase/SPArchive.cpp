/*
 * Moves integers, doubles and raw bytes between memory and a file through one buffer, which holds
 * pending output when storing and data read ahead when loading. The stream operators turn values
 * into little-endian bytes and pass them to WriteBytes or ReadBytes. A failure sets a flag that
 * stays set, so a caller can run a whole series of operations and check IsOk once; for a storing
 * archive that check belongs after Close, which writes the last bytes.
 */
#include "outside/tallybase/SPArchive.h"

#include "outside/tallybase/SPFile.h"
#include "platform/base/debug.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

template <typename U>
void PutLittleEndian(U v, BYTE* out)
{
    // Shifting makes the byte order independent of the machine: 0x01020304 is stored as 04 03 02
    // 01.
    for (std::size_t i = 0; i < sizeof(U); ++i)
        out[i] = static_cast<BYTE>(v >> (8 * i));
}

template <typename U>
U GetLittleEndian(const BYTE* in)
{
    U v = 0;
    for (std::size_t i = 0; i < sizeof(U); ++i)
        v |= static_cast<U>(in[i]) << (8 * i);
    return v;
}

} // namespace

CSPArchive::CSPArchive(CSPFile* pFile, UINT nMode, int nBufSize, void* /*lpBuf*/)
    : m_pFile(pFile), m_nMode(nMode), m_buffer(static_cast<std::size_t>(nBufSize > 0 ? nBufSize : 4096))
{
    if (!m_pFile || !m_pFile->IsOpen()) {
        TRACE(L"Tallybase: archive without an open file\n");
        m_pFile = nullptr;
        m_bFailed = true;
    }
}

CSPArchive::~CSPArchive() { Close(); }

void CSPArchive::Close()
{
    // The archive's own bytes must reach the file before the file is flushed. Clearing the pointer
    // afterwards makes a second Close, such as the destructor's, do nothing.
    if (m_pFile && IsStoring() && (!FlushBuffer() || !m_pFile->Flush()))
        m_bFailed = true;
    m_pFile = nullptr;
}

BOOL CSPArchive::FlushBuffer()
{
    if (m_nPos == 0)
        return TRUE;
    const BOOL bOk = m_pFile && m_pFile->Write(m_buffer.data(), static_cast<UINT>(m_nPos));
    // Pending bytes are dropped even when the write fails, so they are not tried again.
    m_nPos = 0;
    return bOk;
}

BOOL CSPArchive::WriteBytes(const void* p, UINT n)
{
    if (m_bFailed || !m_pFile || !IsStoring() || (!p && n > 0)) {
        m_bFailed = true;
        return FALSE;
    }
    const BYTE* src = static_cast<const BYTE*>(p);
    while (n > 0) {
        // A full buffer is written only once more bytes arrive. With 4094 of 4096 bytes pending, a
        // 4-byte value puts two in, flushes, and puts two in the emptied buffer.
        if (m_nPos == m_buffer.size() && !FlushBuffer()) {
            TRACE(L"Tallybase: archive write failed\n");
            m_bFailed = true;
            return FALSE;
        }
        const std::size_t chunk = std::min<std::size_t>(n, m_buffer.size() - m_nPos);
        std::memcpy(m_buffer.data() + m_nPos, src, chunk);
        m_nPos += chunk;
        src += chunk;
        n -= static_cast<UINT>(chunk);
    }
    return TRUE;
}

BOOL CSPArchive::ReadBytes(void* p, UINT n)
{
    BYTE* dst = static_cast<BYTE*>(p);
    if (!dst)
        return FALSE;
    // The loading operators ignore the result and rely on these zeros when a read is refused.
    std::memset(dst, 0, n);
    if (m_bFailed || !m_pFile || !IsLoading()) {
        m_bFailed = true;
        return FALSE;
    }
    UINT nDone = 0;
    while (nDone < n) {
        // Both positions start at 0, so the first read fills the buffer.
        if (m_nPos == m_nFill) {
            m_nPos = 0;
            m_nFill = m_pFile->Read(m_buffer.data(), static_cast<UINT>(m_buffer.size()));
            if (m_nFill == 0) {
                TRACE(L"Tallybase: archive data ends %u bytes early\n", n - nDone);
                // Also wipes the bytes already copied, so no half-read value gets out.
                std::memset(dst, 0, n);
                m_bFailed = true;
                return FALSE;
            }
        }
        const std::size_t chunk = std::min<std::size_t>(n - nDone, m_nFill - m_nPos);
        std::memcpy(dst + nDone, m_buffer.data() + m_nPos, chunk);
        m_nPos += chunk;
        nDone += static_cast<UINT>(chunk);
    }
    return TRUE;
}

CSPArchive& CSPArchive::operator<<(int v) { return *this << static_cast<DWORD>(v); }

CSPArchive& CSPArchive::operator<<(DWORD v)
{
    BYTE bytes[4];
    PutLittleEndian<std::uint32_t>(v, bytes);
    WriteBytes(bytes, sizeof(bytes));
    return *this;
}

CSPArchive& CSPArchive::operator<<(double v)
{
    BYTE bytes[8];
    PutLittleEndian<std::uint64_t>(std::bit_cast<std::uint64_t>(v), bytes);
    WriteBytes(bytes, sizeof(bytes));
    return *this;
}

CSPArchive& CSPArchive::operator>>(int& v)
{
    DWORD dw = 0;
    *this >> dw;
    // Restores the sign: -1 travels as 0xFFFFFFFF and comes back as -1.
    v = static_cast<int>(dw);
    return *this;
}

CSPArchive& CSPArchive::operator>>(DWORD& v)
{
    BYTE bytes[4];
    ReadBytes(bytes, sizeof(bytes));
    v = GetLittleEndian<std::uint32_t>(bytes);
    return *this;
}

CSPArchive& CSPArchive::operator>>(double& v)
{
    BYTE bytes[8];
    ReadBytes(bytes, sizeof(bytes));
    v = std::bit_cast<double>(GetLittleEndian<std::uint64_t>(bytes));
    return *this;
}
