/*
 * Keeps a list's items in order and finds them by text, with sorted insertion and searches both
 * resting on CompareNoCase, so that texts are ordered and matched under the same folding of case.
 */
#include "platform/ctl/ListModel.h"

#include <cwctype>

namespace plat::ctl {
namespace {

wchar_t Fold(wchar_t c) { return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c))); }

} // namespace

// Compares up to the shorter length; when that part is equal the shorter text comes first, so "ab"
// precedes "abc".
int CompareNoCase(std::wstring_view a, std::wstring_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const wchar_t x = Fold(a[i]), y = Fold(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

int ListModel::Insert(int nIndex, ListItem item, bool bSorted)
{
    if (bSorted) {
        std::size_t at = 0;
        // Passing over equal texts keeps them in the order they were added.
        while (at < m_items.size() && CompareNoCase(m_items[at].strText, item.strText) <= 0)
            ++at;
        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
        return static_cast<int>(at);
    }
    if (nIndex == -1 || nIndex == Count()) {
        m_items.push_back(std::move(item));
        return Count() - 1;
    }
    if (!Valid(nIndex))
        return -1;
    m_items.insert(m_items.begin() + nIndex, std::move(item));
    return nIndex;
}

bool ListModel::Erase(int nIndex)
{
    if (!Valid(nIndex))
        return false;
    m_items.erase(m_items.begin() + nIndex);
    return true;
}

int ListModel::Find(int nStart, std::wstring_view text, bool bExact) const
{
    const int n = Count();
    if (n == 0)
        return -1;
    // The start item itself is tried last: with five items and nStart 3 the order is 4, 0, 1, 2,
    // 3.
    const int first = Valid(nStart) ? nStart + 1 : 0;
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n;
        const std::wstring& s = m_items[static_cast<std::size_t>(i)].strText;
        if (bExact ? CompareNoCase(s, text) == 0 : (s.size() >= text.size() && CompareNoCase(std::wstring_view(s).substr(0, text.size()), text) == 0))
            return i;
    }
    return -1;
}

} // namespace plat::ctl
