/*
 * Steps to the stock before or after a given one in a list gathered anew on each call: the user's
 * own stocks when they load and hold the key, else the whole stock list.
 */
#include "realtime/RealTimeProfile.h"

#include "core/CurrentView.h"
#include "core/StockHelpers.h"
#include "core/StockList.h"

#include <vector>

namespace {

constexpr int CATEGORY_OWN_STOCKS = 999999;

// The browse list that holds key, in list order; empty when none does.
std::vector<stockkey_t> BrowseListOf(stockkey_t key)
{
    std::vector<stockkey_t> keys;
    if (LoadCategoryStocks(keys, CATEGORY_OWN_STOCKS))
        for (const stockkey_t& k : keys)
            if (IsSameStockKey(&k, key))
                return keys;
    keys.clear();
    // The keys are copied under the lock, so the search below runs without holding it.
    CStockList* pAll = GetAllStockList();
    pAll->Lock();
    for (int i = 0; i < pAll->GetCount(); ++i)
        keys.push_back(GetStockRowKey(*pAll->GetAt(i)));
    pAll->Unlock();
    for (const stockkey_t& k : keys)
        if (IsSameStockKey(&k, key))
            return keys;
    return {};
}

BOOL Neighbour(stockkey_t key, stockkey_t* pOut, int nStep)
{
    if (!pOut)
        return FALSE;
    const std::vector<stockkey_t> keys = BrowseListOf(key);
    const int n = static_cast<int>(keys.size());
    // Adding n keeps the remainder from going negative: with five stocks, one back from index 0 is
    // (0 - 1 + 5) % 5 = 4. A list of one answers key itself.
    for (int i = 0; i < n; ++i)
        if (IsSameStockKey(&keys[static_cast<std::size_t>(i)], key)) {
            *pOut = keys[static_cast<std::size_t>((i + nStep + n) % n)];
            return TRUE;
        }
    return FALSE;
}

} // namespace

int GetProfilePaging() { return 0; }
int GetProfileViewId() { return GetProfileCurViewId(); }
BOOL GetProfileNextStock(stockkey_t key, stockkey_t* pOut) { return Neighbour(key, pOut, 1); }
BOOL GetProfilePrevStock(stockkey_t key, stockkey_t* pOut) { return Neighbour(key, pOut, -1); }
