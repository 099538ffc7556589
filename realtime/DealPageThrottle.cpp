/*
 * Tracks, with one bit per page, which pages were requested and which have arrived. Requested bits
 * lapse when their time window expires; received bits stay until Reset or a smaller page count
 * drops them. One lock guards both masks, the count and the tick.
 */
#include "realtime/DealPageThrottle.h"

#include "platform/base/chinatime.h"

#include <cstdint>

DealPageThrottle::DealPageThrottle() : m_dwTick(GetTickCount()) {}

void DealPageThrottle::Reset()
{
    std::lock_guard lock(m_cs);
    m_nPageCount = 0;
    m_dwReceived = 0;
    m_dwRequested = 0;
    m_dwTick = GetTickCount();
}

void DealPageThrottle::GetPages(int* pnPageCount, DWORD* pdwReceived)
{
    std::lock_guard lock(m_cs);
    if (pnPageCount)
        *pnPageCount = m_nPageCount;
    if (pdwReceived)
        *pdwReceived = m_dwReceived;
}

DWORD DealPageThrottle::GetRequested()
{
    std::lock_guard lock(m_cs);
    const DWORD dwNow = GetTickCount();
    if (WindowExpired(dwNow)) {
        m_dwRequested = 0;
        m_dwTick = dwNow;
    }
    return m_dwRequested;
}

void DealPageThrottle::SetRequested(DWORD dwRequested)
{
    std::lock_guard lock(m_cs);
    const DWORD dwNow = GetTickCount();
    if (WindowExpired(dwNow)) {
        m_dwRequested = dwRequested;
        m_dwTick = dwNow;
    } else {
        // The tick stays put, so further requests do not prolong the window. Masks 1 and 4 add up
        // to 5; after expiry, 4 would stand alone.
        m_dwRequested |= dwRequested;
    }
}

void DealPageThrottle::OnPageAnswer(int nPageCount, DWORD dwPageBit)
{
    std::lock_guard lock(m_cs);
    m_dwReceived |= dwPageBit;
    m_nPageCount = nPageCount;
    // With 3 pages the kept mask is 7, so bits of pages beyond the new count vanish from both
    // masks.
    const DWORD dwKeep = PageBits(nPageCount);
    m_dwReceived &= dwKeep;
    m_dwRequested &= dwKeep;
}

// Skips the expiry test, so it can return bits that GetRequested would clear.
DWORD DealPageThrottle::PeekRequested()
{
    std::lock_guard lock(m_cs);
    return m_dwRequested;
}

DWORD DealPageThrottle::PageBits(int nPageCount)
{
    // Computed in 64 bits: a 32-bit shift by 32 or more is undefined, and a stock with 32 pages
    // or more keeps every bit of the mask.
    if (nPageCount <= 0)
        return 0;
    if (nPageCount >= 32)
        return 0xFFFFFFFFu;
    return static_cast<DWORD>((std::uint64_t{1} << nPageCount) - 1);
}
