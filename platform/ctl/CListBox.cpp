/*
 * Creates the list box, reads item text and finds items by position, and passes the draw and
 * measure messages that arrive through OnChildNotify to virtual handlers.
 */
#include "platform/ctl/CListBox.h"

IMPLEMENT_DYNAMIC(CListBox, CWnd)

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(L"ListBox", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CListBox::GetText(int nIndex, CString& rString) const
{
    const int n = GetTextLen(nIndex);
    // An owner-drawn list without LBS_HASSTRINGS stores only item data, and LB_GETTEXT would copy
    // that value instead of characters, so such a list yields an empty string.
    const bool bOwnerData = (GetStyle() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) && !(GetStyle() & LBS_HASSTRINGS);
    if (n < 0 || bOwnerData) {
        rString.Empty();
        return;
    }
    // Room for the terminator that LB_GETTEXT writes; the resize below removes it again.
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    GetText(nIndex, text.data());
    text.resize(static_cast<std::size_t>(n));
    rString = CString(std::move(text));
}

UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const
{
    const LRESULT r = ::SendMessage(m_hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
    // The reply packs two answers: the item index in the low word, and in the high word 1 when the
    // point is outside the client area.
    bOutside = HIWORD(r) != 0;
    return LOWORD(r);
}

void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_DRAWITEM)
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    else if (message == WM_MEASUREITEM)
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    else
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    if (pResult)
        *pResult = TRUE;
    return TRUE;
}
