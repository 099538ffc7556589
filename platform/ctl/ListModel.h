// The items of a list box or combo box: text, item data and (owner-drawn variable lists) a
// height each, with the sorted insertion and the searches both controls answer.
#pragma once

#include "platform/base/wintypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace plat::ctl {

// Compares texts without case, as the lists sort them.
int CompareNoCase(std::wstring_view a, std::wstring_view b);

struct ListItem {
    std::wstring strText;
    ULONG_PTR nData = 0;
    int nHeight = 0; // owner-drawn variable lists only
    bool bSelected = false;
};

class ListModel {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    bool Valid(int i) const { return i >= 0 && i < Count(); }
    ListItem& At(int i) { return m_items[static_cast<std::size_t>(i)]; }
    const ListItem& At(int i) const { return m_items[static_cast<std::size_t>(i)]; }
    // Inserts at nIndex (-1: the end); with bSorted the place is found by text, without case.
    // Answers the index, -1 when nIndex is out of range.
    int Insert(int nIndex, ListItem item, bool bSorted);
    bool Erase(int nIndex);
    void Clear() { m_items.clear(); }
    // The first item after nStart (-1: from the top), wrapping around, whose text begins with
    // (bExact: equals) the text, without case; -1 for none.
    int Find(int nStart, std::wstring_view text, bool bExact) const;

private:
    std::vector<ListItem> m_items;
};

} // namespace plat::ctl
