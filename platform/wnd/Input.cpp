#include "platform/wnd/Input.h"

#include "platform/wnd/CursorState.h"
#include "platform/wnd/KeyState.h"
#include "platform/wnd/MenuWindow.h"
#include "platform/wnd/NonClient.h"
#include "platform/wnd/SizeMove.h"
#include "platform/wnd/WindowCore.h"

namespace plat {
namespace {

using detail::SetKeyDown;

// The deepest visible, enabled window of hWnd's tree under a screen point, hWnd itself when no
// child is there.
HWND DeepestAt(HWND hWnd, POINT ptScreen)
{
    for (;;) {
        POINT pt = ptScreen;
        ScreenToClient(hWnd, &pt);
        HWND hChild = ChildWindowFromPointEx(hWnd, pt, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED);
        if (!hChild || hChild == hWnd)
            return hWnd;
        hWnd = hChild;
    }
}

// Asks the window where it was hit; a transparent hit passes the point on to the parent.
int HitTestAt(HWND* phWnd, POINT ptScreen)
{
    for (;;) {
        const LRESULT hit = SendMessage(*phWnd, WM_NCHITTEST, 0, MAKELPARAM(ptScreen.x, ptScreen.y));
        if (hit != HTTRANSPARENT)
            return static_cast<int>(hit);
        const HWND hParent = (GetWindowLong(*phWnd, GWL_STYLE) & WS_CHILD) ? GetParent(*phWnd) : nullptr;
        if (!hParent)
            return HTNOWHERE;
        *phWnd = hParent;
    }
}

UINT ClientMessage(MouseButton button, MouseAction action)
{
    const bool bDown = action == MouseAction::Down;
    const bool bDouble = action == MouseAction::DoubleClick;
    switch (button) {
    case MouseButton::Left: return bDouble ? WM_LBUTTONDBLCLK : bDown ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case MouseButton::Right: return bDouble ? WM_RBUTTONDBLCLK : bDown ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case MouseButton::Middle: return bDouble ? WM_MBUTTONDBLCLK : bDown ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    case MouseButton::None: break;
    }
    return WM_MOUSEMOVE;
}

// The non-client counterpart of a client mouse message.
UINT NonClientMessage(UINT nClientMsg)
{
    switch (nClientMsg) {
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

UINT ButtonKey(MouseButton button)
{
    switch (button) {
    case MouseButton::Left: return VK_LBUTTON;
    case MouseButton::Right: return VK_RBUTTON;
    case MouseButton::Middle: return VK_MBUTTON;
    case MouseButton::None: break;
    }
    return 0;
}

// The MK_* flags of the buttons and modifiers down now.
UINT HeldFlags()
{
    UINT n = 0;
    if (detail::IsKeyDown(VK_LBUTTON))
        n |= MK_LBUTTON;
    if (detail::IsKeyDown(VK_RBUTTON))
        n |= MK_RBUTTON;
    if (detail::IsKeyDown(VK_MBUTTON))
        n |= MK_MBUTTON;
    if (detail::IsKeyDown(VK_SHIFT))
        n |= MK_SHIFT;
    if (detail::IsKeyDown(VK_CONTROL))
        n |= MK_CONTROL;
    return n;
}

// Shows the modifiers of an event's flags in the keyboard state while it is handled.
class ModifierScope {
public:
    explicit ModifierScope(UINT nKeyFlags)
    {
        if ((nKeyFlags & MK_SHIFT) && !SetKeyDown(VK_SHIFT, true))
            m_bShift = true;
        if ((nKeyFlags & MK_CONTROL) && !SetKeyDown(VK_CONTROL, true))
            m_bControl = true;
    }
    ~ModifierScope()
    {
        if (m_bShift)
            SetKeyDown(VK_SHIFT, false);
        if (m_bControl)
            SetKeyDown(VK_CONTROL, false);
    }
    ModifierScope(const ModifierScope&) = delete;
    ModifierScope& operator=(const ModifierScope&) = delete;

private:
    bool m_bShift = false;
    bool m_bControl = false;
};

// A press on a window that is not active: asks it (WM_MOUSEACTIVATE), then activates its
// top-level window and brings it to the top. Answers false when the press is to be eaten.
bool ActivateOnPress(HWND hWnd, int nHit, UINT nMsg)
{
    const HWND hTop = GetAncestor(hWnd, GA_ROOT);
    if (!hTop || hTop == GetActiveWindow())
        return true;
    const LRESULT answer = SendMessage(hWnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(hTop), MAKELPARAM(nHit, nMsg));
    if (answer == MA_NOACTIVATE || answer == MA_NOACTIVATEANDEAT)
        return answer == MA_NOACTIVATE;
    if (IsWindow(hTop))
        SetActiveWindow(hTop);
    return answer != MA_ACTIVATEANDEAT;
}

// hRoot: the tree the event is confined to (SendMouseInput), or NULL for the whole screen.
HWND Deliver(HWND hRoot, MouseAction action, MouseButton button, POINT ptScreen, UINT nKeyFlags, int nWheelDelta)
{
    ptScreen = detail::MoveCursorTo(ptScreen);
    const UINT nKey = ButtonKey(button);
    if (nKey && (action == MouseAction::Down || action == MouseAction::DoubleClick))
        SetKeyDown(nKey, true);
    else if (nKey && action == MouseAction::Up)
        SetKeyDown(nKey, false);
    const ModifierScope modifiers(nKeyFlags);
    const UINT nFlags = HeldFlags() | (nKeyFlags & (MK_SHIFT | MK_CONTROL | MK_XBUTTON1 | MK_XBUTTON2));
    UINT nMsg = ClientMessage(button, action);

    if (detail::InSizeMove()) {
        HWND hDragged = GetCapture();
        detail::TrackSizeMove(nMsg, ptScreen);
        return hDragged;
    }
    if (detail::NcButtonPending() && nMsg == WM_LBUTTONUP) {
        detail::NcButtonRelease(ptScreen);
        return nullptr;
    }

    if (action == MouseAction::Wheel) {
        HWND hTarget = GetFocus();
        if (!hTarget || !IsWindow(hTarget)) {
            hTarget = hRoot ? DeepestAt(hRoot, ptScreen) : WindowFromPoint(ptScreen);
            if (!hTarget)
                return nullptr;
        }
        SendMessage(hTarget, WM_MOUSEWHEEL, MAKEWPARAM(nFlags, static_cast<WORD>(static_cast<short>(nWheelDelta))),
                    MAKELPARAM(ptScreen.x, ptScreen.y));
        return hTarget;
    }

    HWND hTarget = GetCapture();
    int nHit = HTCLIENT;
    if (!hTarget || !IsWindow(hTarget)) {
        hTarget = hRoot ? DeepestAt(hRoot, ptScreen) : WindowFromPoint(ptScreen);
        if (!hTarget)
            return nullptr;
        if (!hRoot && !IsWindowEnabled(GetAncestor(hTarget, GA_ROOT))) {
            // A window disabled by a modal one takes no mouse input.
            SendMessage(hTarget, WM_SETCURSOR, reinterpret_cast<WPARAM>(hTarget), MAKELPARAM(HTERROR, nMsg));
            return nullptr;
        }
        nHit = HitTestAt(&hTarget, ptScreen);
        if (!IsWindow(hTarget))
            return nullptr;
        SendMessage(hTarget, WM_SETCURSOR, reinterpret_cast<WPARAM>(hTarget), MAKELPARAM(nHit, nMsg));
        const bool bPress = action == MouseAction::Down || action == MouseAction::DoubleClick;
        if (bPress && button != MouseButton::None && !ActivateOnPress(hTarget, nHit, nMsg))
            return hTarget;
        if (!IsWindow(hTarget))
            return nullptr;
    }

    // Points outside every frame still reach the window as client messages (HTNOWHERE), as the
    // injected input of a window's own tree always did.
    if (nHit != HTCLIENT && nHit != HTNOWHERE && nHit != HTERROR) {
        const UINT nNcMsg = NonClientMessage(nMsg);
        if (nNcMsg)
            SendMessage(hTarget, nNcMsg, static_cast<WPARAM>(nHit), MAKELPARAM(ptScreen.x, ptScreen.y));
        return hTarget;
    }
    POINT pt = ptScreen;
    ScreenToClient(hTarget, &pt);
    if (action == MouseAction::DoubleClick && !(GetClassLongPtr(hTarget, GCL_STYLE) & CS_DBLCLKS))
        nMsg = ClientMessage(button, MouseAction::Down);
    // A click brings the focus to the window clicked, as the system does for plain windows.
    if (action == MouseAction::Down && button != MouseButton::None && GetFocus() != hTarget)
        SetFocus(hTarget);
    SendMessage(hTarget, nMsg, nFlags, MAKELPARAM(pt.x, pt.y));
    return hTarget;
}

} // namespace

HWND SendMouseInput(HWND hTop, MouseAction action, MouseButton button, POINT ptClient, UINT nKeyFlags, int nWheelDelta)
{
    if (!IsWindow(hTop))
        return nullptr;
    POINT ptScreen = ptClient;
    ClientToScreen(hTop, &ptScreen);
    return Deliver(hTop, action, button, ptScreen, nKeyFlags, nWheelDelta);
}

HWND SendScreenMouseInput(MouseAction action, MouseButton button, POINT ptScreen, UINT nKeyFlags, int nWheelDelta)
{
    return Deliver(nullptr, action, button, ptScreen, nKeyFlags, nWheelDelta);
}

HWND SendKeyInput(HWND hTop, UINT nVirtualKey, bool bDown, wchar_t chText)
{
    const bool bWasDown = SetKeyDown(nVirtualKey, bDown);
    if (detail::InSizeMove()) {
        if (bDown && nVirtualKey == VK_ESCAPE)
            detail::EndSizeMove(true);
        return nullptr;
    }
    // An open menu takes the keys.
    HWND hTarget = detail::OpenMenuWindow();
    if (!hTarget)
        hTarget = GetFocus();
    if (!hTarget || !IsWindow(hTarget))
        hTarget = hTop;
    if (!IsWindow(hTarget))
        return nullptr;
    const bool bSys = nVirtualKey == VK_MENU || nVirtualKey == VK_LMENU || nVirtualKey == VK_RMENU ||
                      (detail::IsKeyDown(VK_MENU) && !detail::IsKeyDown(VK_CONTROL));
    // lParam: a repeat count of 1, bit 29 with Alt, bit 30 when the key was down before, bit 31
    // for a release.
    LPARAM lParam = 1;
    if (bSys && detail::IsKeyDown(VK_MENU))
        lParam |= 1 << 29;
    if (bWasDown || !bDown)
        lParam |= 1 << 30;
    if (!bDown)
        lParam |= static_cast<LPARAM>(0x80000000u);
    const UINT nMsg = bSys ? (bDown ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (bDown ? WM_KEYDOWN : WM_KEYUP);
    SendMessage(hTarget, nMsg, nVirtualKey, lParam);
    if (bDown && chText && !bSys)
        SendMessage(hTarget, WM_CHAR, chText, 1);
    return hTarget;
}

} // namespace plat
