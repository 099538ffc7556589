#include "platform/wnd/Input.h"

#include "platform/base/chinatime.h"
#include "platform/wnd/CursorState.h"
#include "platform/wnd/InputHooks.h"
#include "platform/wnd/InputState.h"
#include "platform/wnd/KeyState.h"
#include "platform/wnd/ModalLoop.h"
#include "platform/wnd/WindowCore.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace plat {
namespace detail {
namespace {

struct RoutingState {
    MouseGrab grab;
    KeyGrab keyGrab;
    HWND hUnderMouse = nullptr;      // the window the mouse was last over
    HWND hMouseRoot = nullptr;       // the tree the last mouse event was confined to, or NULL
    std::vector<HWND> leaveRequests; // windows waiting for WM_MOUSELEAVE
    int nInjectingKeys = 0;          // key input being routed now, which brings its own characters
    KeyboardHook keyboardHook;
    MousePressHook mousePressHook;
};

// Input arrives on the thread that owns the windows; each thread keeps its own.
thread_local RoutingState t_routing;

} // namespace

MouseGrab SetMouseGrab(MouseGrab grab) { return std::exchange(t_routing.grab, std::move(grab)); }
KeyGrab SetKeyGrab(KeyGrab grab) { return std::exchange(t_routing.keyGrab, std::move(grab)); }
bool InjectingKeys() { return t_routing.nInjectingKeys > 0; }

} // namespace detail

void SetKeyboardHook(KeyboardHook hook) { detail::t_routing.keyboardHook = std::move(hook); }
void SetMousePressHook(MousePressHook hook) { detail::t_routing.mousePressHook = std::move(hook); }

namespace {

using detail::SetKeyDown;
using detail::t_routing;

bool Usable(HWND hWnd)
{
    const DWORD style = static_cast<DWORD>(GetWindowLong(hWnd, GWL_STYLE));
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

LRESULT AskHit(HWND hWnd, POINT ptScreen) { return SendMessage(hWnd, WM_NCHITTEST, 0, MAKELPARAM(ptScreen.x, ptScreen.y)); }

// The window of hWnd's tree (hWnd lies under the point) that takes a mouse event at the screen
// point, with its hit code: the topmost visible, enabled child under the point, deepest first.
// A window answering HTTRANSPARENT (statics without SS_NOTIFY, group boxes, tool tips) lets the
// point through to the windows beneath it: its siblings lower in the z-order, then its parent.
// Answers HTTRANSPARENT when no window of the tree takes it.
LRESULT Probe(HWND hWnd, POINT ptScreen, HWND* phTarget)
{
    POINT ptClient = ptScreen;
    ScreenToClient(hWnd, &ptClient);
    RECT rcClient;
    GetClientRect(hWnd, &rcClient);
    // Children lie in the client area: a point on the frame belongs to the window itself.
    if (PtInRect(&rcClient, ptClient))
        for (HWND h = GetWindow(hWnd, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
            if (!Usable(h) || !detail::WindowCoversPoint(h, ptScreen))
                continue;
            if (const LRESULT hit = Probe(h, ptScreen, phTarget); hit != HTTRANSPARENT)
                return hit;
        }
    const LRESULT hit = AskHit(hWnd, ptScreen);
    if (hit != HTTRANSPARENT)
        *phTarget = hWnd;
    return hit;
}

// The window under a screen point and its hit code. hRoot confines the search to its tree, whose
// root takes points outside every window of it (as HTNOWHERE); without it every visible
// top-level window of the thread is asked, topmost first. NULL when nothing is there.
HWND WindowUnder(HWND hRoot, POINT ptScreen, LRESULT* pnHit)
{
    *pnHit = HTNOWHERE;
    if (hRoot) {
        HWND hTarget = hRoot;
        if (detail::WindowCoversPoint(hRoot, ptScreen))
            if (const LRESULT hit = Probe(hRoot, ptScreen, &hTarget); hit != HTTRANSPARENT)
                *pnHit = hit;
        return hTarget;
    }
    const DWORD nThread = GetCurrentThreadId();
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (GetWindowThreadProcessId(h, nullptr) != nThread || !(GetWindowLong(h, GWL_STYLE) & WS_VISIBLE) ||
            !detail::WindowCoversPoint(h, ptScreen))
            continue;
        if (!IsWindowEnabled(h)) {
            *pnHit = HTERROR; // disabled by a modal window: it takes no mouse input
            return h;
        }
        HWND hTarget = nullptr;
        if (const LRESULT hit = Probe(h, ptScreen, &hTarget); hit != HTTRANSPARENT) {
            *pnHit = hit;
            return hTarget;
        }
    }
    return nullptr;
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
bool ActivateOnPress(HWND hWnd, LRESULT nHit, UINT nMsg)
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

// What the message loop does with a message from the system, done at once: the PreTranslateMessage
// walk (dialog navigation, tool-tip relaying), then the window's procedure.
void Route(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    POINT pt;
    GetCursorPos(&pt);
    MSG msg{hWnd, nMsg, wParam, lParam, GetTickCount(), pt};
    if (detail::RunPreTranslateHook(&msg) || detail::RunModalDialogKeys(&msg))
        return;
    SendMessage(hWnd, nMsg, wParam, lParam);
}

// Posts WM_MOUSELEAVE to the windows that asked for it and that the mouse is no longer over.
void UpdateMouseOver(HWND hUnder)
{
    if (hUnder == t_routing.hUnderMouse)
        return;
    t_routing.hUnderMouse = hUnder;
    auto& requests = t_routing.leaveRequests;
    std::vector<HWND> left;
    for (HWND h : requests)
        if (h != hUnder)
            left.push_back(h);
    std::erase_if(requests, [&](HWND h) { return h != hUnder; });
    for (HWND h : left)
        PostMessage(h, WM_MOUSELEAVE, 0, 0);
}

// hRoot: the tree the event is confined to (SendMouseInput), or NULL for the whole screen.
HWND Deliver(HWND hRoot, MouseAction action, MouseButton button, POINT ptScreen, UINT nKeyFlags, int nWheelDelta)
{
    t_routing.hMouseRoot = hRoot;
    ptScreen = detail::MoveCursorTo(ptScreen);
    const UINT nKey = ButtonKey(button);
    if (nKey && (action == MouseAction::Down || action == MouseAction::DoubleClick))
        SetKeyDown(nKey, true);
    else if (nKey && action == MouseAction::Up)
        SetKeyDown(nKey, false);
    const ModifierScope modifiers(nKeyFlags);
    const UINT nFlags = HeldFlags() | (nKeyFlags & (MK_SHIFT | MK_CONTROL | MK_XBUTTON1 | MK_XBUTTON2));
    UINT nMsg = ClientMessage(button, action);

    if (action == MouseAction::Wheel) {
        HWND hTarget = GetFocus();
        if (!hTarget || !IsWindow(hTarget)) {
            LRESULT nHit;
            hTarget = WindowUnder(hRoot, ptScreen, &nHit);
            if (!hTarget || nHit == HTERROR)
                return nullptr;
        }
        Route(hTarget, WM_MOUSEWHEEL, MAKEWPARAM(nFlags, static_cast<WORD>(static_cast<short>(nWheelDelta))),
              MAKELPARAM(ptScreen.x, ptScreen.y));
        return hTarget;
    }
    if (detail::MouseGrab grab = t_routing.grab; grab && grab(nMsg, ptScreen, nFlags))
        return nullptr;
    if (MousePressHook hook = t_routing.mousePressHook;
        hook && button != MouseButton::None && (action == MouseAction::Down || action == MouseAction::DoubleClick))
        hook(ClientMessage(button, MouseAction::Down), ptScreen);

    LRESULT nHit = HTNOWHERE;
    const HWND hUnder = WindowUnder(hRoot, ptScreen, &nHit);
    UpdateMouseOver(nHit == HTERROR ? nullptr : hUnder);
    HWND hTarget = GetCapture();
    if (hTarget && IsWindow(hTarget)) {
        nHit = HTCLIENT;
    } else {
        hTarget = hUnder;
        if (!hTarget)
            return nullptr;
        SendMessage(hTarget, WM_SETCURSOR, reinterpret_cast<WPARAM>(hTarget), MAKELPARAM(nHit, nMsg));
        if (nHit == HTERROR)
            return nullptr;
        const bool bPress = action == MouseAction::Down || action == MouseAction::DoubleClick;
        if (bPress && button != MouseButton::None && !ActivateOnPress(hTarget, nHit, nMsg))
            return hTarget;
        if (!IsWindow(hTarget))
            return nullptr;
    }

    // Points outside every frame still reach the window as client messages (HTNOWHERE), as the
    // injected input of a window's own tree always did.
    if (nHit != HTCLIENT && nHit != HTNOWHERE) {
        if (const UINT nNcMsg = NonClientMessage(nMsg))
            Route(hTarget, nNcMsg, static_cast<WPARAM>(nHit), MAKELPARAM(ptScreen.x, ptScreen.y));
        return hTarget;
    }
    if (action == MouseAction::DoubleClick && !(GetClassLongPtr(hTarget, GCL_STYLE) & CS_DBLCLKS))
        nMsg = ClientMessage(button, MouseAction::Down);
    // A click brings the focus to the window clicked, as the system does for plain windows.
    // Statics never take it: a click on a label or a skinned bar leaves the focus where it is.
    if (action == MouseAction::Down && button != MouseButton::None && GetFocus() != hTarget && hTarget != GetCapture() &&
        !(SendMessage(hTarget, WM_GETDLGCODE, 0, 0) & DLGC_STATIC))
        SetFocus(hTarget);
    POINT pt = ptScreen;
    ScreenToClient(hTarget, &pt);
    Route(hTarget, nMsg, nFlags, MAKELPARAM(pt.x, pt.y));
    return hTarget;
}

HWND DeliverKey(HWND hTop, UINT nVirtualKey, bool bDown, wchar_t chText);

// Queues an event and runs the thread's messages up to it: the sends waiting, the posted
// messages and the input ahead of it, then the event itself (paints and timers wait, as they
// come after input). Answers the window the event went to.
template <class Event>
HWND DeliverInOrder(Event event)
{
    auto result = std::make_shared<std::optional<HWND>>();
    detail::QueueInput([result, event] { *result = event(); });
    MSG msg;
    while (!result->has_value() && detail::RetrieveUpToInput(&msg))
        if (msg.message != WM_NULL)
            detail::RouteMessage(&msg);
    return result->value_or(nullptr);
}

} // namespace

namespace detail {

void QueueMoveAtCursor()
{
    {
        auto q = CurrentQueue();
        std::lock_guard guard(GetCore().lock);
        if (std::exchange(q->bMovePending, true))
            return;
    }
    QueueInput([] {
        {
            auto q = CurrentQueue();
            std::lock_guard guard(GetCore().lock);
            q->bMovePending = false;
        }
        POINT pt;
        GetCursorPos(&pt);
        const HWND hRoot = t_routing.hMouseRoot;
        Deliver(hRoot && IsWindow(hRoot) ? hRoot : nullptr, MouseAction::Move, MouseButton::None, pt, 0, 0);
    });
}

} // namespace detail

HWND SendMouseInput(HWND hTop, MouseAction action, MouseButton button, POINT ptClient, UINT nKeyFlags, int nWheelDelta)
{
    if (!IsWindow(hTop))
        return nullptr;
    POINT ptScreen = ptClient;
    ClientToScreen(hTop, &ptScreen);
    return DeliverInOrder([=] { return Deliver(hTop, action, button, ptScreen, nKeyFlags, nWheelDelta); });
}

HWND SendScreenMouseInput(MouseAction action, MouseButton button, POINT ptScreen, UINT nKeyFlags, int nWheelDelta)
{
    return DeliverInOrder([=] { return Deliver(nullptr, action, button, ptScreen, nKeyFlags, nWheelDelta); });
}

HWND SendKeyInput(HWND hTop, UINT nVirtualKey, bool bDown, wchar_t chText)
{
    return DeliverInOrder([=] { return DeliverKey(hTop, nVirtualKey, bDown, chText); });
}

void PostScreenMouseInput(MouseAction action, MouseButton button, POINT ptScreen, UINT nKeyFlags, int nWheelDelta)
{
    detail::QueueInput([=] { Deliver(nullptr, action, button, ptScreen, nKeyFlags, nWheelDelta); });
}

void PostKeyInput(HWND hTop, UINT nVirtualKey, bool bDown, wchar_t chText)
{
    detail::QueueInput([=] { DeliverKey(hTop, nVirtualKey, bDown, chText); });
}

namespace {

HWND DeliverKey(HWND hTop, UINT nVirtualKey, bool bDown, wchar_t chText)
{
    const bool bWasDown = SetKeyDown(nVirtualKey, bDown);
    // Alt makes system keys; a character alone (from an input method) is never one.
    const bool bSys = nVirtualKey != 0 && (nVirtualKey == VK_MENU || nVirtualKey == VK_LMENU || nVirtualKey == VK_RMENU ||
                                           (detail::IsKeyDown(VK_MENU) && !detail::IsKeyDown(VK_CONTROL)));
    const UINT nMsg = bSys ? (bDown ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (bDown ? WM_KEYDOWN : WM_KEYUP);
    if (detail::KeyGrab grab = t_routing.keyGrab) {
        const bool bTaken = nVirtualKey == 0 ? bDown && chText && grab(WM_CHAR, chText) : grab(nMsg, nVirtualKey);
        if (bTaken) {
            if (nVirtualKey != 0 && bDown && chText && t_routing.keyGrab)
                t_routing.keyGrab(WM_CHAR, chText);
            return nullptr;
        }
    }
    if (KeyboardHook hook = t_routing.keyboardHook) {
        const bool bTaken = nVirtualKey == 0 ? bDown && chText && hook(WM_CHAR, chText) : hook(nMsg, nVirtualKey);
        if (bTaken) {
            if (nVirtualKey != 0 && bDown && chText)
                hook(WM_CHAR, chText);
            return nullptr;
        }
    }
    HWND hTarget = GetFocus();
    if (!hTarget || !IsWindow(hTarget))
        hTarget = hTop;
    if (!IsWindow(hTarget))
        return nullptr;
    // lParam: a repeat count of 1, bit 29 with Alt, bit 30 when the key was down before, bit 31
    // for a release.
    LPARAM lParam = 1;
    if (bSys && detail::IsKeyDown(VK_MENU))
        lParam |= 1 << 29;
    if (bWasDown || !bDown)
        lParam |= 1 << 30;
    if (!bDown)
        lParam |= static_cast<LPARAM>(0x80000000u);
    ++t_routing.nInjectingKeys;
    if (nVirtualKey != 0)
        Route(hTarget, nMsg, nVirtualKey, lParam);
    if (bDown && chText && !bSys) {
        // The focus may have moved while the key was handled; the character goes where it is now.
        const HWND hNow = GetFocus() && IsWindow(GetFocus()) ? GetFocus() : hTarget;
        if (IsWindow(hNow))
            Route(hNow, WM_CHAR, chText, 1);
    }
    --t_routing.nInjectingKeys;
    return hTarget;
}

} // namespace

} // namespace plat

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack)
{
    using plat::detail::t_routing;
    if (!lpEventTrack || lpEventTrack->cbSize < sizeof(TRACKMOUSEEVENT))
        return FALSE;
    auto& requests = t_routing.leaveRequests;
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
    if (t_routing.hUnderMouse != hWnd)
        PostMessage(hWnd, WM_MOUSELEAVE, 0, 0); // the mouse is not over it: it has left already
    else
        requests.push_back(hWnd);
    return TRUE;
}
