/*
 * Passes the caller's buffers and the object's settings to libbz2's one-call buffer functions and
 * turns the library's result code into a bool.
 */
#include "panels/Compress.h"

#include <bzlib.h>

bool bzip2::Compress(std::uint8_t* pDest, std::uint32_t* pDestLen, const std::uint8_t* pSource,
                     std::uint32_t nSourceLen)
{
    // libbz2 takes the capacity from nLen and overwrites it with the size written; the copy leaves
    // *pDestLen as it was on failure.
    unsigned int nLen = *pDestLen;
    const int nResult = BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(pDest), &nLen,
                                                 const_cast<char*>(reinterpret_cast<const char*>(pSource)), nSourceLen,
                                                 m_nBlockSize, m_nVerbosity, m_nWorkFactor);
    if (nResult != BZ_OK)
        return false;
    *pDestLen = nLen;
    return true;
}

bool bzip2::Decompress(std::uint8_t* pDest, std::uint32_t* pDestLen, const std::uint8_t* pSource,
                       std::uint32_t nSourceLen)
{
    unsigned int nLen = *pDestLen;
    const int nResult = BZ2_bzBuffToBuffDecompress(reinterpret_cast<char*>(pDest), &nLen,
                                                   const_cast<char*>(reinterpret_cast<const char*>(pSource)),
                                                   nSourceLen, m_nSmall, m_nVerbosity);
    if (nResult != BZ_OK)
        return false;
    *pDestLen = nLen;
    return true;
}

bzip2& bzip2::Shared()
{
    // Built once, on the first call, even when several threads arrive together; its members are
    // const, so callers share no changing state.
    static bzip2 s_instance(6, 0, 30, 0);
    return s_instance;
}
