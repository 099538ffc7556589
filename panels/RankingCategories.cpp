/*
 * Holds one constant table that serves both as the list of menu entries and as the map from a
 * command id to its category.
 */
#include "panels/RankingCategories.h"

#include "core/CategoryIds.h"

#include <iterator>

namespace {

// "保险重仓" has a category of its own: the host's insurance sector, apart from "社会保仓".
constexpr rankcategory_t kEntries[] = {
    {65004, L"上证A股", 110002}, {65005, L"上证B股", 120002},  {65006, L"深圳A股", 110003},
    {65007, L"深圳B股", 120003}, {65008, L"沪深A股", 110001},  {65009, L"沪深B股", 120001},
    {65012, L"中小板", 110004},  {65013, L"创业板", 520551},   {65015, L"基金重仓", 520536},
    {65016, L"社会保仓", 520520}, {65017, L"QIFF重 ", 520535}, {65018, L"保险重仓", 500462},
    {65019, nullptr, CATEGORY_MY_STOCKS},
};

} // namespace

const rankcategory_t* GetRankCategories(int* pnCount)
{
    if (pnCount)
        *pnCount = static_cast<int>(std::size(kEntries));
    return kEntries;
}

int RankCommandToCategory(UINT nCmd)
{
    // The ids have gaps, so they are matched by value, not by offset: 65012 is the seventh entry
    // and gives 110004, while 65010 matches nothing and gives -1.
    for (const rankcategory_t& e : kEntries)
        if (e.nCmd == nCmd)
            return e.nCategory;
    return -1;
}
