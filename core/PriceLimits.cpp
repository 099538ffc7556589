#include "core/PriceLimits.h"

#include "core/QuoteMath.h"
#include "core/StockClass.h"
#include "core/StockTime.h"

#include <cmath>
#include <cstring>
#include <cwchar>

namespace {

// Special treatment shows in the name: "ST", "*ST", "SST" or "S*ST" before the company's name.
bool IsSpecialTreatmentName(LPCWSTR szName)
{
    if (!szName)
        return false;
    while (*szName == L' ' || *szName == L'\x3000')
        ++szName;
    for (LPCWSTR szMark : {L"ST", L"*ST", L"SST", L"S*ST"})
        if (std::wcsncmp(szName, szMark, std::wcslen(szMark)) == 0)
            return true;
    return false;
}

// The band of the day's price limits as a share of the previous close.
double PriceLimitBand(stockkey_t key, LPCWSTR szName, int nDate)
{
    const char* szCode = key.m_szCode;
    if (key.m_dwMarket == MARKET_SHSE && std::strncmp(szCode, "688", 3) == 0)
        return 0.20;
    if (key.m_dwMarket == MARKET_SZSE && (std::strncmp(szCode, "300", 3) == 0 || std::strncmp(szCode, "301", 3) == 0) &&
        nDate >= 20200824)
        return 0.20;
    return IsSpecialTreatmentName(szName) ? 0.05 : 0.10;
}

} // namespace

BOOL CalcPriceLimits(stockkey_t key, LPCWSTR szName, double dPrevClose, int nDate, double* pUp, double* pDown)
{
    if (!pUp || !pDown || !std::isfinite(dPrevClose) || dPrevClose <= QUOTE_EPSILON || GetIndexKind(key) != 0 ||
        key.m_dwMarket == MARKET_CNBI)
        return FALSE;
    const double dBand = PriceLimitBand(key, szName, nDate > 0 ? nDate : GetTodayDate());
    const double dTicks = std::pow(10.0, GetPriceDecimals(key));
    // The small margin keeps a half tick held in binary just below it (2.945) rounding up.
    const auto Round = [&](double d) { return std::floor(d * dTicks + 0.5 + 1e-6) / dTicks; };
    // The close as the exchange quoted it, not as a float holds it (3.10 is 3.0999999).
    const double dClose = Round(dPrevClose);
    *pUp = Round(dClose * (1 + dBand));
    *pDown = Round(dClose * (1 - dBand));
    return TRUE;
}
