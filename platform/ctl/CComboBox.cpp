/*
 * Creates the combo box window, reads item text into a CString, and turns the draw and measure
 * messages that arrive through OnChildNotify into virtual calls.
 */
#include "platform/ctl/CComboBox.h"

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(L"ComboBox", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    const int n = GetLBTextLen(nIndex);
    if (n < 0) {
        rString.Empty();
        return;
    }
    // The extra character holds the terminator that CB_GETLBTEXT writes: a 5-character item needs
    // a buffer of 6, cut back to 5 afterwards.
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    GetLBText(nIndex, text.data());
    text.resize(static_cast<std::size_t>(n));
    rString = CString(std::move(text));
}

// Both handlers are empty here; an owner-drawn combo box overrides them in a derived class.
void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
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
