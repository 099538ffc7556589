// The default window procedure: what every window does with a message its own procedure left.
#include "platform/ctl/Control.h"
#include "platform/gdi/GdiApi.h"
#include "platform/wnd/NonClient.h"
#include "platform/wnd/PaintTarget.h"
#include "platform/wnd/SizeMove.h"
#include "platform/wnd/SysColors.h"
#include "platform/wnd/WindowCore.h"

#include <algorithm>

using namespace plat::detail;

namespace {

LRESULT SetText(HWND hWnd, LPCWSTR text)
{
    std::lock_guard guard(GetCore().lock);
    WindowObject* w = FindLocked(hWnd);
    if (!w)
        return FALSE;
    w->strText = text ? text : L"";
    if ((w->dwStyle & WS_CAPTION) == WS_CAPTION) {
        w->bNcDirty = true; // the caption shows the text
        if (w->queue)
            WakeQueueLocked(*w->queue);
    }
    return TRUE;
}

LRESULT GetText(HWND hWnd, WPARAM nMax, LPWSTR buffer)
{
    std::lock_guard guard(GetCore().lock);
    const WindowObject* w = FindLocked(hWnd);
    if (!w || !buffer || nMax == 0)
        return 0;
    const std::size_t n = std::min<std::size_t>(nMax - 1, w->strText.size());
    w->strText.copy(buffer, n);
    buffer[n] = 0;
    return static_cast<LRESULT>(n);
}

LRESULT TextLength(HWND hWnd)
{
    std::lock_guard guard(GetCore().lock);
    const WindowObject* w = FindLocked(hWnd);
    return w ? static_cast<LRESULT>(w->strText.size()) : 0;
}

LRESULT SwapIcon(HWND hWnd, WPARAM nSize, HICON hIcon, bool bSet)
{
    std::lock_guard guard(GetCore().lock);
    WindowObject* w = FindLocked(hWnd);
    if (!w)
        return 0;
    HICON& slot = nSize == ICON_BIG ? w->hIconBig : w->hIconSmall;
    HICON old = slot;
    if (bSet) {
        slot = hIcon;
        w->bNcDirty = true; // the caption shows the icon
    }
    return reinterpret_cast<LRESULT>(old);
}

HWND ChildParent(HWND hWnd)
{
    return (GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD) ? GetParent(hWnd) : nullptr;
}

// WM_SETCURSOR: a child's parent decides first; then the window under the pointer sets the
// cursor of its hit code (in the client area its class cursor, when it has one).
LRESULT SetCursorForHit(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    if (HWND hParent = ChildParent(hWnd))
        if (SendMessage(hParent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
    if (reinterpret_cast<HWND>(wParam) != hWnd)
        return FALSE;
    const int nHit = static_cast<short>(LOWORD(lParam));
    if (HCURSOR hCursor = CursorForHit(hWnd, nHit)) {
        ::SetCursor(hCursor);
        return nHit != HTCLIENT; // a class cursor leaves the decision open, as on Windows
    }
    return FALSE;
}

// WM_WINDOWPOSCHANGED: the client area's new place and size.
void AnnounceMoveAndSize(HWND hWnd, const WINDOWPOS* wp)
{
    POINT origin{0, 0};
    RECT rc{};
    UINT nType = SIZE_RESTORED;
    {
        std::lock_guard guard(GetCore().lock);
        const WindowObject* w = FindLocked(hWnd);
        if (!w)
            return;
        origin = POINT{w->rcWindow.left + w->rcClient.left, w->rcWindow.top + w->rcClient.top};
        rc = w->rcClient;
        nType = (w->dwStyle & WS_MINIMIZE) ? SIZE_MINIMIZED : (w->dwStyle & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    }
    if (!(wp->flags & 0x1000)) // moved
        SendMessage(hWnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
    if (!(wp->flags & 0x0800)) // the client area changed size
        SendMessage(hWnd, WM_SIZE, nType, MAKELPARAM(rc.right - rc.left, rc.bottom - rc.top));
}

// A top-level window passes a change of the system colours on to its descendants, as frame
// windows and dialogs do for the controls they hold.
void ForwardToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    for (HWND h = GetWindow(hWnd, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        SendMessage(h, message, wParam, lParam);
        ForwardToDescendants(h, message, wParam, lParam);
    }
}

// Fills the erase DC's clip area with the window's class brush; a brush value of 1..25 names
// the system colour one below it, as class registrations do. Nothing without a brush.
LRESULT EraseWithClassBrush(HWND hWnd, HDC hdc)
{
    HBRUSH hBrush = nullptr;
    {
        std::lock_guard guard(GetCore().lock);
        if (WindowObject* w = FindLocked(hWnd))
            hBrush = w->hbrBackground;
    }
    const auto value = reinterpret_cast<std::uintptr_t>(hBrush);
    if (value >= 1 && value <= 25)
        hBrush = GetSysColorBrush(static_cast<int>(value) - 1);
    RECT rc;
    if (!hdc || !hBrush || !GetClientRect(hWnd, &rc))
        return 0;
    FillRect(hdc, &rc, hBrush);
    return 1;
}

} // namespace

LRESULT DefWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            SetText(hWnd, cs->lpszName);
        return TRUE;
    }
    case WM_SETTEXT:
        return SetText(hWnd, reinterpret_cast<LPCWSTR>(lParam));
    case WM_GETTEXT:
        return GetText(hWnd, wParam, reinterpret_cast<LPWSTR>(lParam));
    case WM_GETTEXTLENGTH:
        return TextLength(hWnd);
    case WM_PAINT: {
        plat::PaintTarget target;
        RECT rc;
        if (plat::BeginWindowPaint(hWnd, &target, &rc))
            plat::EndWindowPaint(hWnd);
        return 0;
    }
    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND:
        return EraseWithClassBrush(hWnd, reinterpret_cast<HDC>(wParam));
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            SendMessage(hWnd, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(hWnd, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(hWnd, SW_MAXIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(hWnd, SW_RESTORE);
            break;
        case SC_MOVE:
            BeginSizeMove(hWnd, 0, lParam);
            break;
        case SC_SIZE:
            BeginSizeMove(hWnd, static_cast<int>(wParam & 0x000F), lParam);
            break;
        default:
            break;
        }
        return 0;
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
        // Unhandled, these go up to the parent.
        if (HWND hParent = ChildParent(hWnd))
            return SendMessage(hParent, message, wParam, lParam);
        return 0;
    case WM_SETCURSOR:
        return SetCursorForHit(hWnd, wParam, lParam);
    case WM_SETICON:
        return SwapIcon(hWnd, wParam, reinterpret_cast<HICON>(lParam), true);
    case WM_GETICON:
        return SwapIcon(hWnd, wParam, nullptr, false);
    case WM_QUERYDRAGICON:
        return SwapIcon(hWnd, ICON_BIG, nullptr, false);
    case WM_NCHITTEST:
        return NcHitTest(hWnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCCALCSIZE: {
        auto* prc = reinterpret_cast<RECT*>(lParam);
        if (!prc)
            return 0;
        std::lock_guard guard(GetCore().lock);
        if (const WindowObject* w = FindLocked(hWnd))
            *prc = DefaultClientRectLocked(*w, *prc);
        return 0;
    }
    case WM_NCPAINT:
        NcPaint(hWnd);
        return 0;
    case WM_NCLBUTTONDOWN:
        NcLButtonDown(hWnd, static_cast<int>(wParam), lParam);
        return 0;
    case WM_NCLBUTTONDBLCLK:
        NcLButtonDblClk(hWnd, static_cast<int>(wParam), lParam);
        return 0;
    case WM_WINDOWPOSCHANGED:
        if (lParam)
            AnnounceMoveAndSize(hWnd, reinterpret_cast<const WINDOWPOS*>(lParam));
        return 0;
    case WM_SYSCOLORCHANGE:
        if (!ChildParent(hWnd))
            ForwardToDescendants(hWnd, message, wParam, lParam);
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<LRESULT>(plat::ctl::DefaultControlColors(reinterpret_cast<HDC>(wParam), message));
    case WM_MOUSEACTIVATE:
        return MA_ACTIVATE;
    case WM_ACTIVATE:
        // An activated window takes the keyboard back where it had it.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
            plat::detail::TakeFocusOnActivate(hWnd, false);
        return 0;
    default:
        return 0;
    }
}

LRESULT CallWindowProc(WNDPROC proc, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(hWnd, message, wParam, lParam) : DefWindowProc(hWnd, message, wParam, lParam);
}
