// Identity of a stock: its market code and its code text.
#pragma once

#include "platform/base/wintypes.h"

class CStockInfo {
public:
    // Keeps at most 15 characters of the code; a NULL code is empty.
    void SetStockCode(DWORD dwMarket, const char* szCode);
    DWORD GetMarket() const { return m_dwMarket; }
    const char* GetStockCode() const { return m_szCode; }

private:
    DWORD m_dwMarket = 0;
    char m_szCode[16] = {};
};
