/*
 * Registers tools with a tool tip window and changes or removes them later. MakeToolInfo builds
 * the window and id pair by which the control recognises a tool, and the other tool methods add
 * their text or rectangle to it. A later call reaches a tool only if it yields the same pair that
 * AddTool registered.
 */
#include "platform/ctl/CToolTipCtrl.h"

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    // Position and size are zero because the tip works out its own when it is shown.
    return CWnd::CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | dwStyle, 0, 0, 0, 0,
                          pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr, nullptr);
}

TOOLINFOW CToolTipCtrl::MakeToolInfo(CWnd* pWnd, UINT_PTR nIDTool) const
{
    TOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    ti.hwnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    // Id 0 stands for the whole window: TTF_IDISHWND tells the control that uId is a window
    // handle. Another id is used as it is, with no flags.
    if (nIDTool == 0) {
        ti.uFlags = TTF_IDISHWND;
        ti.uId = reinterpret_cast<UINT_PTR>(ti.hwnd);
    } else {
        ti.uId = nIDTool;
    }
    return ti;
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCWSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    if (!pWnd)
        return FALSE;
    TOOLINFOW ti = MakeToolInfo(pWnd, lpRectTool && nIDTool == 0 ? 0 : nIDTool);
    // A rectangle tool is identified by a plain id, so the window-handle flag and the handle in
    // uId are undone here.
    if (lpRectTool) {
        ti.uFlags &= ~static_cast<UINT>(TTF_IDISHWND);
        ti.uId = nIDTool;
        ti.rect = *lpRectTool;
    }
    ti.lpszText = const_cast<LPWSTR>(lpszText);
    return static_cast<BOOL>(::SendMessage(m_hWnd, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)));
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFOW ti = MakeToolInfo(pWnd, nIDTool);
    ::SendMessage(m_hWnd, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect)
{
    // Without a rectangle the tool keeps the one it has.
    if (!lpRect)
        return;
    TOOLINFOW ti = MakeToolInfo(pWnd, nIDTool);
    ti.rect = *lpRect;
    ::SendMessage(m_hWnd, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::UpdateTipText(LPCWSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFOW ti = MakeToolInfo(pWnd, nIDTool);
    ti.lpszText = const_cast<LPWSTR>(lpszText);
    ::SendMessage(m_hWnd, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
}

// Offers the control 4096 characters, terminator included; the message's result becomes the length
// of str.
void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const
{
    std::wstring buffer(4096, L'\0');
    TOOLINFOW ti = MakeToolInfo(pWnd, nIDTool);
    ti.lpszText = buffer.data();
    const auto n = static_cast<std::size_t>(::SendMessage(m_hWnd, TTM_GETTEXTW, buffer.size(), reinterpret_cast<LPARAM>(&ti)));
    buffer.resize(n);
    str = CString(std::move(buffer));
}
