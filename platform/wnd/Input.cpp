#include "platform/wnd/Input.h"

#include "platform/wnd/winconst.h"
#include "platform/wnd/winmsg.h"

namespace plat {
namespace {

// The deepest visible, enabled descendant of hTop under a point of hTop's client area.
HWND DeepestAt(HWND hTop, POINT ptClient)
{
    HWND hWnd = hTop;
    POINT pt = ptClient;
    for (;;) {
        HWND hChild = ChildWindowFromPointEx(hWnd, pt, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED);
        if (!hChild || hChild == hWnd)
            return hWnd;
        MapWindowPoints(hWnd, hChild, &pt, 1);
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

} // namespace

HWND SendMouseInput(HWND hTop, MouseAction action, MouseButton button, POINT ptClient, UINT nKeyFlags,
                    int nWheelDelta)
{
    if (!IsWindow(hTop))
        return nullptr;
    if (action == MouseAction::Wheel) {
        HWND hTarget = GetFocus();
        if (!hTarget || !IsWindow(hTarget))
            hTarget = DeepestAt(hTop, ptClient);
        POINT ptScreen = ptClient;
        ClientToScreen(hTop, &ptScreen);
        SendMessage(hTarget, WM_MOUSEWHEEL, MAKEWPARAM(nKeyFlags, static_cast<WORD>(static_cast<short>(nWheelDelta))),
                    MAKELPARAM(ptScreen.x, ptScreen.y));
        return hTarget;
    }
    HWND hTarget = GetCapture();
    if (!hTarget || !IsWindow(hTarget))
        hTarget = DeepestAt(hTop, ptClient);
    POINT pt = ptClient;
    MapWindowPoints(hTop, hTarget, &pt, 1);

    UINT nMsg = ButtonMessage(button, action);
    if (action == MouseAction::DoubleClick && !(GetClassLongPtr(hTarget, GCL_STYLE) & CS_DBLCLKS))
        nMsg = ButtonMessage(button, MouseAction::Down);
    UINT nFlags = nKeyFlags;
    if (action == MouseAction::Down || action == MouseAction::DoubleClick)
        nFlags |= ButtonFlag(button);
    // A click brings the focus to the window clicked, as the system does for plain windows.
    if (action == MouseAction::Down && button != MouseButton::None && GetFocus() != hTarget)
        SetFocus(hTarget);
    SendMessage(hTarget, nMsg, nFlags, MAKELPARAM(pt.x, pt.y));
    return hTarget;
}

HWND SendKeyInput(HWND hTop, UINT nVirtualKey, bool bDown, wchar_t chText)
{
    HWND hTarget = GetFocus();
    if (!hTarget || !IsWindow(hTarget))
        hTarget = hTop;
    if (!IsWindow(hTarget))
        return nullptr;
    SendMessage(hTarget, bDown ? WM_KEYDOWN : WM_KEYUP, nVirtualKey, bDown ? 1 : static_cast<LPARAM>(0xC0000001u));
    if (bDown && chText)
        SendMessage(hTarget, WM_CHAR, chText, 1);
    return hTarget;
}

} // namespace plat
