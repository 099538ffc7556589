// The request state of a stock's tick pages: how many pages the stock has, which arrived, and
// which were asked for within the current second. Requests made within one second are merged;
// after a second the data-request object sees an empty requested mask again and may ask anew for
// pages that have not arrived. Every operation takes the lock, so the state may be read from any
// thread.
#pragma once

#include "platform/base/wintypes.h"

#include <mutex>

class DealPageThrottle {
public:
    // Length of the window in which requests are merged, in GetTickCount milliseconds.
    static constexpr DWORD kWindowMs = 1000;

    DealPageThrottle();
    DealPageThrottle(const DealPageThrottle&) = delete;
    DealPageThrottle& operator=(const DealPageThrottle&) = delete;

    // Forgets everything (a new stock): no pages, nothing received or requested, a new window.
    void Reset();
    // The page count and received mask of the last answers.
    void GetPages(int* pnPageCount, DWORD* pdwReceived);
    // The pages requested in the current window; a window older than a second is closed first
    // (the mask becomes 0 and a new window starts now).
    DWORD GetRequested();
    // Records pages just requested: they replace the mask when the window is older than a second
    // (a new window starts now), else they join it.
    void SetRequested(DWORD dwRequested);
    // An answer of the stock: page dwPageBit arrived and the stock now has nPageCount pages. Both
    // masks keep only the bits of existing pages (all 32 bits from 32 pages on, none for 0 or a
    // negative count).
    void OnPageAnswer(int nPageCount, DWORD dwPageBit);

    // The requested mask as it stands, without closing the window (for display and tests).
    DWORD PeekRequested();

private:
    // The bits of pages 0 .. nPageCount - 1 that a 32-bit mask can hold.
    static DWORD PageBits(int nPageCount);
    BOOL WindowExpired(DWORD dwNow) const { return dwNow - m_dwTick > kWindowMs; }

    int m_nPageCount = 0;
    DWORD m_dwReceived = 0;
    DWORD m_dwRequested = 0;
    DWORD m_dwTick = 0; // GetTickCount at which the requested mask was last reset
    std::mutex m_cs;
};
