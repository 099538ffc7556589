/*
 * Looks up names and category members through the host's objects, and offers small helpers for
 * periods, numeric text and paths. The host objects are fetched anew on each call and tested for
 * NULL, so a lookup made without them yields an empty text or FALSE.
 */
#include "core/StockHelpers.h"

#include "core/DataRequest.h"
#include "core/HostInterfaces.h"
#include "core/HostObjects.h"
#include "core/HostPath.h"
#include "core/StockCode.h"

#include <cstring>
#include <cwctype>
#include <string>

namespace {

IStkCodeTable* HostCodeTable()
{
    IDataRequest* pRequest = GetHostDataRequest();
    return pRequest ? pRequest->GetCodeTable() : nullptr;
}

CString NameOf(const stkcode_t* pEntry) { return pEntry ? CString(pEntry->m_strName.c_str()) : CString(); }

} // namespace

CString GetStockName(stockkey_t key)
{
    IStkCodeTable* pTable = HostCodeTable();
    if (!pTable || key.m_szCode[0] == '\0')
        return CString();
    return NameOf(pTable->FindByKey(key));
}

CString GetStockNameByCode(const char* szCode, DWORD dwMarket)
{
    IStkCodeTable* pTable = HostCodeTable();
    if (!pTable || !szCode || szCode[0] == '\0')
        return CString();
    return NameOf(pTable->Find(szCode, dwMarket));
}

CString GetCategoryName(int nCategoryId)
{
    ICategoryMgr* pMgr = GetHostCategoryMgr();
    ICategoryNode* pNode = pMgr ? pMgr->GetCategory(nCategoryId) : nullptr;
    const char* szName = pNode ? pNode->GetName() : nullptr;
    return szName ? CString(szName) : CString();
}

// Appends to keys without clearing it, so the caller decides whether lists accumulate. The list is
// fetched in two steps: a call without a buffer obtains the length, a second one fills the text.
BOOL LoadCategoryStocks(std::vector<stockkey_t>& keys, int nCategoryId)
{
    ICategoryMgr* pMgr = GetHostCategoryMgr();
    ICategoryNode* pNode = pMgr ? pMgr->GetCategory(nCategoryId) : nullptr;
    if (!pNode || !pNode->HasStocks())
        return FALSE;
    int nLength = 0;
    pNode->GetStockList(nullptr, &nLength);
    if (nLength <= 0)
        return FALSE;
    // One byte more than asked for, so that the text is terminated whatever the host writes.
    std::string text(static_cast<std::size_t>(nLength) + 1, '\0');
    pNode->GetStockList(text.data(), &nLength);
    // Cuts the text at its first NUL, so unused buffer space does not end up in the last token.
    text.resize(strnlen(text.c_str(), text.size()));

    BOOL bAny = FALSE;
    std::size_t pos = 0;
    // The last token needs no newline: end then becomes the text size, and pos moves one past it,
    // which ends the loop.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string token = text.substr(pos, end - pos);
        pos = end + 1;
        if (token.empty())
            continue;
        // A token is a two-letter market prefix and a code; a prefix other than BI or SZ counts as
        // Shanghai. "SZ000001" gives the Shenzhen market and "000001", and characters after the
        // sixth of the code are dropped.
        DWORD dwMarket = MARKET_SHSE;
        if (token.compare(0, 2, "BI") == 0)
            dwMarket = MARKET_CNBI;
        else if (token.compare(0, 2, "SZ") == 0)
            dwMarket = MARKET_SZSE;
        const std::string code = token.size() > 2 ? token.substr(2, 6) : std::string();
        keys.push_back(MakeStockKey(dwMarket, code.c_str()));
        bAny = TRUE;
    }
    return bAny;
}

CString GetPeriodName(int nPeriod)
{
    static const wchar_t* const s_names[] = {L"5分钟", L"15分钟", L"30分钟", L"60分钟", L"日线",
                                             L"周线",  L"月线",   L"年线",   L"1分钟"};
    // Periods count from 1 and the table from 0: period 5 reads entry 4, the daily name, and 9 is
    // the one-minute period.
    return nPeriod >= 1 && nPeriod <= 9 ? CString(s_names[nPeriod - 1]) : CString(L"未知");
}

// Periods 5 to 8 are the daily, weekly, monthly and yearly ones of GetPeriodName.
BOOL IsDayBasedPeriod(int nPeriod) { return nPeriod >= 5 && nPeriod <= 8; }

// Checks characters, not number syntax: digits, points and white space pass in any arrangement,
// while a sign fails.
BOOL IsNumericText(CString s)
{
    if (s.IsEmpty())
        return FALSE;
    for (int i = 0; i < s.GetLength(); ++i) {
        const wchar_t ch = s[i];
        if (!(ch >= L'0' && ch <= L'9') && ch != L'.' && !std::iswspace(static_cast<wint_t>(ch)))
            return FALSE;
    }
    return TRUE;
}

CString GetExePath(CString rel) { return MakeHostPath(rel); }
