// Dialog items by id (check boxes, radio buttons, numbers) and the tab and group order the dialog
// manager walks.
#include "platform/wnd/winuser.h"

#include <climits>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

namespace {

DWORD StyleOf(HWND h) { return static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)); }
bool Usable(HWND h) { return (StyleOf(h) & WS_VISIBLE) && !(StyleOf(h) & WS_DISABLED); }

// The tab stops of hParent in tab order, walking into the child dialogs that take part in their
// parent's navigation (WS_EX_CONTROLPARENT).
void CollectTabStops(HWND hParent, std::vector<HWND>& stops)
{
    for (HWND h = GetWindow(hParent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (!Usable(h))
            continue;
        if (GetWindowLong(h, GWL_EXSTYLE) & WS_EX_CONTROLPARENT)
            CollectTabStops(h, stops);
        else if (StyleOf(h) & WS_TABSTOP)
            stops.push_back(h);
    }
}

} // namespace

BOOL CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    if (!IsWindow(hDlg))
        return FALSE;
    for (int nID = nIDFirstButton; nID <= nIDLastButton; ++nID)
        SendDlgItemMessage(hDlg, nID, BM_SETCHECK, nID == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck)
{
    const HWND hButton = GetDlgItem(hDlg, nIDButton);
    if (!hButton)
        return FALSE;
    SendMessage(hButton, BM_SETCHECK, uCheck, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND hDlg, int nIDButton)
{
    return static_cast<UINT>(SendDlgItemMessage(hDlg, nIDButton, BM_GETCHECK, 0, 0));
}

BOOL SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned)
{
    const std::wstring text = bSigned ? std::to_wstring(static_cast<int>(uValue)) : std::to_wstring(uValue);
    return SetDlgItemText(hDlg, nIDDlgItem, text.c_str());
}

UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned)
{
    if (lpTranslated)
        *lpTranslated = FALSE;
    wchar_t buffer[64] = {};
    if (!GetDlgItem(hDlg, nIDDlgItem))
        return 0;
    GetDlgItemText(hDlg, nIDDlgItem, buffer, 64);
    // Spaces around the number are allowed; a sign only when signed; anything else fails.
    const wchar_t* p = buffer;
    while (std::iswspace(static_cast<wint_t>(*p)))
        ++p;
    bool bNegative = false;
    if (bSigned && (*p == L'-' || *p == L'+'))
        bNegative = *p++ == L'-';
    if (!std::iswdigit(static_cast<wint_t>(*p)))
        return 0;
    long long value = 0;
    for (; std::iswdigit(static_cast<wint_t>(*p)); ++p) {
        value = value * 10 + (*p - L'0');
        if (value > (bSigned ? static_cast<long long>(INT_MAX) + 1 : static_cast<long long>(UINT_MAX)))
            return 0; // too large for the type
    }
    while (std::iswspace(static_cast<wint_t>(*p)))
        ++p;
    if (*p || (bSigned && !bNegative && value > INT_MAX))
        return 0;
    if (lpTranslated)
        *lpTranslated = TRUE;
    return static_cast<UINT>(bNegative ? -value : value);
}

LRESULT SendDlgItemMessage(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    const HWND hItem = GetDlgItem(hDlg, nIDDlgItem);
    return hItem ? SendMessage(hItem, Msg, wParam, lParam) : 0;
}

HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    std::vector<HWND> stops;
    CollectTabStops(hDlg, stops);
    if (stops.empty())
        return nullptr;
    std::size_t at = stops.size();
    for (std::size_t i = 0; i < stops.size(); ++i)
        if (hCtl && (stops[i] == hCtl || IsChild(stops[i], hCtl)))
            at = i;
    if (at == stops.size()) {
        // The focus is on no tab stop: the walk starts from the end (or the beginning).
        return bPrevious ? stops.back() : stops.front();
    }
    const std::size_t n = stops.size();
    return stops[bPrevious ? (at + n - 1) % n : (at + 1) % n];
}

HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    if (!hCtl || !IsWindow(hCtl))
        return nullptr;
    const HWND hParent = GetParent(hCtl);
    if (!hParent || (hParent != hDlg && !IsChild(hDlg, hParent)))
        return nullptr;
    std::vector<HWND> siblings;
    for (HWND h = GetWindow(hParent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        siblings.push_back(h);
    std::size_t at = 0;
    while (at < siblings.size() && siblings[at] != hCtl)
        ++at;
    if (at == siblings.size())
        return nullptr;
    // The group runs from the last WS_GROUP control at or before hCtl to the next one after it.
    std::size_t first = at;
    while (first > 0 && !(StyleOf(siblings[first]) & WS_GROUP))
        --first;
    std::size_t last = at + 1;
    while (last < siblings.size() && !(StyleOf(siblings[last]) & WS_GROUP))
        ++last;
    const std::size_t n = last - first;
    for (std::size_t step = 1; step < n; ++step) {
        const std::size_t i = bPrevious ? first + (at - first + n - step) % n : first + (at - first + step) % n;
        if (Usable(siblings[i]))
            return siblings[i];
    }
    return hCtl;
}
