// The category entries of the "综合排名" menus (stock lists and rankings board) and the
// categories their commands open.
#pragma once

#include "platform/base/wintypes.h"

constexpr UINT ID_RANK_CATEGORY_FIRST = 65004;
constexpr UINT ID_RANK_CATEGORY_LAST = 65019;

struct rankcategory_t {
    UINT nCmd;
    const wchar_t* szText; // NULL: a command without a menu entry
    int nCategory;
};

// The entries in menu order (command order), the last one (65019, own stocks) without text.
const rankcategory_t* GetRankCategories(int* pnCount);
// The category of a command 65004..65019; -1 for 65010, 65011, 65014 and other ids.
int RankCommandToCategory(UINT nCmd);
