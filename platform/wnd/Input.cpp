#include "platform/wnd/Input.h"

#include "platform/base/chinatime.h"
#include "platform/base/clock.h"
#include "platform/wnd/InputState.h"
#include "platform/wnd/ModalLoop.h"
#include "platform/wnd/WindowCore.h"

#include <algorithm>
#include <array>
#include <vector>

namespace plat {
namespace detail {
namespace {

struct InputState {
    POINT ptCursor{0, 0};
    std::array<bool, 256> keys{};
    MouseGrab grab;
    KeyGrab keyGrab;
    HWND hUnderMouse = nullptr;       // the window the mouse was last over
    std::vector<HWND> leaveRequests;  // windows waiting for WM_MOUSELEAVE
    int nInjectingKeys = 0;           // key input being routed now, which brings its own characters
};

// Input arrives on the thread that owns the windows; each thread keeps its own.
thread_local InputState t_input;

} // namespace

void SetMouseGrab(MouseGrab grab) { t_input.grab = std::move(grab); }
void SetKeyGrab(KeyGrab grab) { t_input.keyGrab = std::move(grab); }
POINT LastCursorPos() { return t_input.ptCursor; }
bool IsKeyHeld(UINT nVirtualKey) { return nVirtualKey < 256 && t_input.keys[nVirtualKey]; }
bool InjectingKeys() { return t_input.nInjectingKeys > 0; }

} // namespace detail

namespace {

using detail::t_input;

bool CoversPoint(HWND hWnd, POINT ptScreen)
{
    RECT rc;
    return GetWindowRect(hWnd, &rc) && PtInRect(&rc, ptScreen);
}

bool Usable(HWND hWnd)
{
    const DWORD style = static_cast<DWORD>(GetWindowLong(hWnd, GWL_STYLE));
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// The topmost visible, enabled child of hParent under the screen point that does not let the
// mouse through (HTTRANSPARENT), or NULL.
HWND ChildUnder(HWND hParent, POINT ptScreen)
{
    for (HWND h = GetWindow(hParent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (!Usable(h) || !CoversPoint(h, ptScreen))
            continue;
        if (SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(ptScreen.x, ptScreen.y)) == HTTRANSPARENT)
            continue;
        return h;
    }
    return nullptr;
}

// The deepest window of hTop's tree under the screen point; NULL when the point is not on hTop.
HWND DeepestAt(HWND hTop, POINT ptScreen)
{
    if (!CoversPoint(hTop, ptScreen))
        return nullptr;
    HWND hWnd = hTop;
    for (;;) {
        POINT ptClient = ptScreen;
        ScreenToClient(hWnd, &ptClient);
        RECT rcClient;
        GetClientRect(hWnd, &rcClient);
        if (!PtInRect(&rcClient, ptClient))
            return hWnd; // on the window's frame: its children lie in its client area
        const HWND hChild = ChildUnder(hWnd, ptScreen);
        if (!hChild)
            return hWnd;
        hWnd = hChild;
    }
}

UINT ButtonMessage(MouseButton button, MouseAction action)
{
    const bool bDown = action == MouseAction::Down;
    const bool bDouble = action == MouseAction::DoubleClick;
    switch (button) {
    case MouseButton::Left:
        return bDouble ? WM_LBUTTONDBLCLK : bDown ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case MouseButton::Right:
        return bDouble ? WM_RBUTTONDBLCLK : bDown ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case MouseButton::Middle:
        return bDouble ? WM_MBUTTONDBLCLK : bDown ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    case MouseButton::None:
        break;
    }
    return WM_MOUSEMOVE;
}

UINT ButtonFlag(MouseButton button)
{
    switch (button) {
    case MouseButton::Left:
        return MK_LBUTTON;
    case MouseButton::Right:
        return MK_RBUTTON;
    case MouseButton::Middle:
        return MK_MBUTTON;
    case MouseButton::None:
        break;
    }
    return 0;
}

// The non-client twin of a client mouse message.
UINT NonClientMessage(UINT nMsg)
{
    switch (nMsg) {
    case WM_MOUSEMOVE: return WM_NCMOUSEMOVE;
    case WM_LBUTTONDOWN: return WM_NCLBUTTONDOWN;
    case WM_LBUTTONUP: return WM_NCLBUTTONUP;
    case WM_LBUTTONDBLCLK: return WM_NCLBUTTONDBLCLK;
    case WM_RBUTTONDOWN: return WM_NCRBUTTONDOWN;
    case WM_RBUTTONUP: return WM_NCRBUTTONUP;
    case WM_RBUTTONDBLCLK: return WM_NCRBUTTONDBLCLK;
    default: return 0;
    }
}

// What the message loop does with a message from the system, done at once: the PreTranslateMessage
// walk (dialog navigation, tool-tip relaying), then the window's procedure.
void Route(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    MSG msg{hWnd, nMsg, wParam, lParam, GetTickCount(), t_input.ptCursor};
    if (detail::RunPreTranslateHook(&msg))
        return;
    SendMessage(hWnd, nMsg, wParam, lParam);
}

// Posts WM_MOUSELEAVE to the windows that asked for it and that the mouse is no longer over.
void UpdateMouseOver(HWND hUnder)
{
    if (hUnder == t_input.hUnderMouse)
        return;
    t_input.hUnderMouse = hUnder;
    auto& requests = t_input.leaveRequests;
    std::vector<HWND> left;
    for (HWND h : requests)
        if (h != hUnder)
            left.push_back(h);
    std::erase_if(requests, [&](HWND h) { return h != hUnder; });
    for (HWND h : left)
        PostMessage(h, WM_MOUSELEAVE, 0, 0);
}

} // namespace

HWND SendMouseInput(HWND hTop, MouseAction action, MouseButton button, POINT ptClient, UINT nKeyFlags,
                    int nWheelDelta)
{
    if (!IsWindow(hTop))
        return nullptr;
    POINT ptScreen = ptClient;
    ClientToScreen(hTop, &ptScreen);
    t_input.ptCursor = ptScreen;
    if (action == MouseAction::Wheel) {
        HWND hTarget = GetFocus();
        if (!hTarget || !IsWindow(hTarget))
            hTarget = DeepestAt(hTop, ptScreen);
        if (!hTarget)
            return nullptr;
        Route(hTarget, WM_MOUSEWHEEL, MAKEWPARAM(nKeyFlags, static_cast<WORD>(static_cast<short>(nWheelDelta))),
              MAKELPARAM(ptScreen.x, ptScreen.y));
        return hTarget;
    }
    UINT nMsg = ButtonMessage(button, action);
    UINT nFlags = nKeyFlags;
    if (action == MouseAction::Down || action == MouseAction::DoubleClick)
        nFlags |= ButtonFlag(button);
    if (detail::MouseGrab grab = t_input.grab; grab && grab(nMsg, ptScreen, nFlags))
        return nullptr;

    const HWND hUnder = DeepestAt(hTop, ptScreen);
    UpdateMouseOver(hUnder);
    const HWND hCapture = GetCapture();
    const HWND hTarget = hCapture && IsWindow(hCapture) ? hCapture : hUnder;
    if (!hTarget)
        return nullptr;
    if (action == MouseAction::DoubleClick && !(GetClassLongPtr(hTarget, GCL_STYLE) & CS_DBLCLKS))
        nMsg = ButtonMessage(button, MouseAction::Down);
    // A click brings the focus to the window clicked, as the system does for plain windows.
    // Statics never take it: a click on a label or a skinned bar leaves the focus where it is.
    if (action == MouseAction::Down && button != MouseButton::None && GetFocus() != hTarget && hTarget != hCapture &&
        !(SendMessage(hTarget, WM_GETDLGCODE, 0, 0) & DLGC_STATIC))
        SetFocus(hTarget);

    const LRESULT hit = hTarget == hCapture ? HTCLIENT : SendMessage(hTarget, WM_NCHITTEST, 0, MAKELPARAM(ptScreen.x, ptScreen.y));
    if (hit != HTCLIENT && hit != HTNOWHERE && hit != HTERROR && NonClientMessage(nMsg)) {
        Route(hTarget, NonClientMessage(nMsg), static_cast<WPARAM>(hit), MAKELPARAM(ptScreen.x, ptScreen.y));
        return hTarget;
    }
    POINT pt = ptScreen;
    ScreenToClient(hTarget, &pt);
    Route(hTarget, nMsg, nFlags, MAKELPARAM(pt.x, pt.y));
    return hTarget;
}

HWND SendScreenMouseInput(MouseAction action, MouseButton button, POINT ptScreen, UINT nKeyFlags, int nWheelDelta)
{
    HWND hTop = GetCapture() ? GetAncestor(GetCapture(), GA_ROOT) : nullptr;
    if (!hTop) {
        const DWORD nThread = GetCurrentThreadId();
        for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
            if (GetWindowThreadProcessId(h, nullptr) != nThread ||
                !(GetWindowLong(h, GWL_STYLE) & WS_VISIBLE) || !CoversPoint(h, ptScreen) ||
                SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(ptScreen.x, ptScreen.y)) == HTTRANSPARENT)
                continue;
            hTop = h;
            break;
        }
    }
    if (!hTop) {
        t_input.ptCursor = ptScreen;
        UpdateMouseOver(nullptr);
        return nullptr;
    }
    if (!IsWindowEnabled(hTop) && !GetCapture() && !t_input.grab) {
        // A window disabled by a modal dialog takes no mouse input.
        t_input.ptCursor = ptScreen;
        UpdateMouseOver(nullptr);
        return nullptr;
    }
    POINT pt = ptScreen;
    ScreenToClient(hTop, &pt);
    return SendMouseInput(hTop, action, button, pt, nKeyFlags, nWheelDelta);
}

HWND SendKeyInput(HWND hTop, UINT nVirtualKey, bool bDown, wchar_t chText)
{
    if (nVirtualKey < 256)
        t_input.keys[nVirtualKey] = bDown;
    if (nVirtualKey == VK_LSHIFT || nVirtualKey == VK_RSHIFT)
        t_input.keys[VK_SHIFT] = bDown;
    if (nVirtualKey == VK_LCONTROL || nVirtualKey == VK_RCONTROL)
        t_input.keys[VK_CONTROL] = bDown;
    if (detail::KeyGrab grab = t_input.keyGrab) {
        if (nVirtualKey == 0 ? (bDown && chText && grab(WM_CHAR, chText)) : grab(bDown ? WM_KEYDOWN : WM_KEYUP, nVirtualKey)) {
            if (nVirtualKey != 0 && bDown && chText && t_input.keyGrab)
                t_input.keyGrab(WM_CHAR, chText);
            return nullptr;
        }
    }
    HWND hTarget = GetFocus();
    if (!hTarget || !IsWindow(hTarget))
        hTarget = hTop;
    if (!IsWindow(hTarget))
        return nullptr;
    ++t_input.nInjectingKeys;
    if (nVirtualKey != 0)
        Route(hTarget, bDown ? WM_KEYDOWN : WM_KEYUP, nVirtualKey, bDown ? 1 : static_cast<LPARAM>(0xC0000001u));
    if (bDown && chText) {
        // The focus may have moved while the key was handled; the character goes where it is now.
        const HWND hNow = GetFocus() && IsWindow(GetFocus()) ? GetFocus() : hTarget;
        if (IsWindow(hNow))
            Route(hNow, WM_CHAR, chText, 1);
    }
    --t_input.nInjectingKeys;
    return hTarget;
}

} // namespace plat

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack)
{
    using plat::detail::t_input;
    if (!lpEventTrack || lpEventTrack->cbSize < sizeof(TRACKMOUSEEVENT))
        return FALSE;
    auto& requests = t_input.leaveRequests;
    if (lpEventTrack->dwFlags & TME_QUERY) {
        const HWND h = lpEventTrack->hwndTrack;
        const bool bTracked = std::find(requests.begin(), requests.end(), h) != requests.end();
        lpEventTrack->dwFlags = bTracked ? TME_LEAVE : 0;
        lpEventTrack->dwHoverTime = 0;
        return TRUE;
    }
    const HWND hWnd = lpEventTrack->hwndTrack;
    if (!IsWindow(hWnd))
        return FALSE;
    if (!(lpEventTrack->dwFlags & TME_LEAVE))
        return TRUE; // hover requests are not kept
    std::erase(requests, hWnd);
    if (lpEventTrack->dwFlags & TME_CANCEL)
        return TRUE;
    if (t_input.hUnderMouse != hWnd)
        PostMessage(hWnd, WM_MOUSELEAVE, 0, 0); // the mouse is not over it: it has left already
    else
        requests.push_back(hWnd);
    return TRUE;
}

BOOL GetCursorPos(LPPOINT lpPoint)
{
    if (!lpPoint)
        return FALSE;
    *lpPoint = plat::detail::t_input.ptCursor;
    return TRUE;
}
