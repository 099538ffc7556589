/*
 * Runs at most one drag per thread around a Session on RunDragDrop's stack, which the procedure of
 * a hidden capture window reaches through a thread-local pointer. DragProc turns that window's
 * input into Track, Drop and Cancel calls. Track keeps the hovered target and its last effect;
 * Drop and Cancel set bEnded, which ends the modal loop. An installed hook takes the loop's place
 * and supplies the input through DragDropScript.
 */
#include "platform/ole/DragDrop.h"

#include "platform/base/debug.h"
#include "platform/ole/COleDataSource.h"
#include "platform/ole/COleDropTarget.h"
#include "platform/wnd/CWnd.h"
#include "platform/wnd/Input.h"
#include "platform/wnd/ModalLoop.h"

#include <mutex>

namespace plat {
namespace {

constexpr LPCWSTR kDragClass = L"TrellisDragDrop";

// The state of one drag. hTargetWnd and pTarget are either both set or both null.
struct Session {
    const COleDataSource* pSource = nullptr;
    DWORD dwAllowed = 0;
    HWND hDragWnd = nullptr;
    HWND hTargetWnd = nullptr;        // the window whose target is hovered
    COleDropTarget* pTarget = nullptr; // not owned
    DROPEFFECT lastEffect = DROPEFFECT_NONE;
    DROPEFFECT result = DROPEFFECT_NONE;
    bool bEnded = false;
    COleDataObject data;
};

// Null while no drag runs on this thread.
thread_local Session* t_pSession = nullptr;

std::mutex& HookLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

DragDropHook& TheHook()
{
    static auto* hook = new DragDropHook;
    return *hook;
}

POINT ScreenPoint(HWND hWnd, LPARAM lParam)
{
    // The signed macros matter: with the capture held, a point left of or above the window has
    // negative coordinates.
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(hWnd, &pt);
    return pt;
}

CPoint ClientPoint(HWND hWnd, POINT screen)
{
    ScreenToClient(hWnd, &screen);
    return CPoint(screen);
}

void Leave(Session& s)
{
    // Looked up again because the target may have been revoked or its window destroyed since the
    // last move; then it gets no call.
    if (s.pTarget && FindDropTarget(s.hTargetWnd) == s.pTarget)
        s.pTarget->OnDragLeave(CWnd::FromHandle(s.hTargetWnd));
    s.pTarget = nullptr;
    s.hTargetWnd = nullptr;
    s.lastEffect = DROPEFFECT_NONE;
}

// Finds the target under the pointer and asks it for the effect of a drop there.
void Track(Session& s, POINT screen, DWORD dwKeyState)
{
    HWND hWnd = WindowFromPoint(screen);
    COleDropTarget* pTarget = nullptr;
    // A window without WS_CHILD ends the climb, because GetParent would answer the owner of a
    // popup, which does not lie under the pointer as its parent.
    while (hWnd && !(pTarget = FindDropTarget(hWnd)))
        hWnd = (GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD) ? GetParent(hWnd) : nullptr;
    DROPEFFECT effect = DROPEFFECT_NONE;
    if (hWnd != s.hTargetWnd || pTarget != s.pTarget || (s.pTarget && FindDropTarget(s.hTargetWnd) != s.pTarget)) {
        // Leave clears the fields set next, so it must come first; the old target also hears of
        // the leave before the new one hears of the enter.
        Leave(s);
        s.hTargetWnd = hWnd;
        s.pTarget = pTarget;
        if (pTarget)
            effect = pTarget->OnDragEnter(CWnd::FromHandle(hWnd), &s.data, dwKeyState, ClientPoint(hWnd, screen));
    } else if (pTarget) {
        CWnd* pWnd = CWnd::FromHandle(hWnd);
        const CPoint pt = ClientPoint(hWnd, screen);
        const DROPEFFECT scrolled = pTarget->OnDragScroll(pWnd, dwKeyState, pt);
        // An answer of 0x80000001 (scroll and copy) gives effect 1, and OnDragOver is not asked.
        effect = (scrolled & DROPEFFECT_SCROLL) ? (scrolled & ~DROPEFFECT_SCROLL)
                                                : pTarget->OnDragOver(pWnd, &s.data, dwKeyState, pt);
    }
    // A move (2) answered where only copy (1) is allowed becomes 0, and a button release there
    // cancels the drag.
    s.lastEffect = pTarget ? (effect & s.dwAllowed) : DROPEFFECT_NONE;
}

void Cancel(Session& s)
{
    // Once the drag has ended, its result stays as it is.
    if (s.bEnded)
        return;
    Leave(s);
    s.result = DROPEFFECT_NONE;
    s.bEnded = true;
}

void Drop(Session& s, POINT screen, DWORD dwKeyState)
{
    if (s.bEnded)
        return;
    // Asks once more at the release point, so the effect fits the place and the keys of the drop
    // itself.
    Track(s, screen, dwKeyState);
    if (!s.pTarget || s.lastEffect == DROPEFFECT_NONE) {
        Cancel(s);
        return;
    }
    const DROPEFFECT effect = s.lastEffect;
    COleDropTarget* pTarget = s.pTarget;
    const HWND hWnd = s.hTargetWnd;
    // Cleared before OnDrop, so a Cancel that arrives while OnDrop runs, say from a capture
    // change, sends the target no OnDragLeave.
    s.pTarget = nullptr;
    s.hTargetWnd = nullptr;
    s.result = pTarget->OnDrop(CWnd::FromHandle(hWnd), &s.data, effect, ClientPoint(hWnd, screen)) ? effect
                                                                                                    : DROPEFFECT_NONE;
    s.bEnded = true;
}

DWORD KeyState(WPARAM wParam, DWORD dwButton)
{
    return dwButton | static_cast<DWORD>(wParam & (MK_SHIFT | MK_CONTROL));
}

LRESULT DragProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    Session* s = t_pSession;
    // Messages sent during creation, before the session is set, and during destruction, after it
    // is cleared, get default handling.
    if (!s || s->hDragWnd != hWnd)
        return DefWindowProc(hWnd, nMsg, wParam, lParam);
    switch (nMsg) {
    case WM_MOUSEMOVE:
        if (!s->bEnded)
            Track(*s, ScreenPoint(hWnd, lParam), KeyState(wParam, MK_LBUTTON));
        return 0;
    case WM_LBUTTONUP:
        Drop(*s, ScreenPoint(hWnd, lParam), KeyState(wParam, 0));
        return 0;
    case WM_RBUTTONDOWN:
        Cancel(*s);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE)
            Cancel(*s);
        return 0;
    case WM_CAPTURECHANGED:
        // lParam is the window gaining the capture; this window taking it again is no loss.
        if (reinterpret_cast<HWND>(lParam) != hWnd)
            Cancel(*s);
        return 0;
    default:
        return DefWindowProc(hWnd, nMsg, wParam, lParam);
    }
}

HWND MakeDragWindow()
{
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DragProc;
        wc.lpszClassName = kDragClass;
        RegisterClass(&wc);
    });
    return CreateWindowEx(0, kDragClass, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
}

} // namespace

void DragDropScript::MoveTo(HWND hTop, POINT ptClient, UINT nKeyFlags)
{
    SendMouseInput(hTop, MouseAction::Move, MouseButton::None, ptClient, nKeyFlags | MK_LBUTTON);
}

void DragDropScript::Drop(HWND hTop, POINT ptClient, UINT nKeyFlags)
{
    SendMouseInput(hTop, MouseAction::Up, MouseButton::Left, ptClient, nKeyFlags);
}

void DragDropScript::Cancel()
{
    if (Session* s = t_pSession)
        SendMessage(s->hDragWnd, WM_KEYDOWN, VK_ESCAPE, 1);
}

bool DragDropScript::Ended() const { return !t_pSession || t_pSession->bEnded; }

void SetDragDropHook(DragDropHook hook)
{
    std::lock_guard guard(HookLock());
    TheHook() = std::move(hook);
}

ScopedDragDropHook::ScopedDragDropHook(DragDropHook hook)
{
    // One lock covers both steps, so no other hook can slip in between. Nested scopes must end in
    // reverse order, or a stale hook comes back.
    std::lock_guard guard(HookLock());
    m_previous = std::move(TheHook());
    TheHook() = std::move(hook);
}

ScopedDragDropHook::~ScopedDragDropHook()
{
    std::lock_guard guard(HookLock());
    TheHook() = std::move(m_previous);
}

DROPEFFECT RunDragDrop(const COleDataSource& source, DWORD dwEffects)
{
    if (t_pSession) {
        TRACE(L"DoDragDrop: a drag is already running on this thread\n");
        return DROPEFFECT_NONE;
    }
    Session session;
    session.pSource = &source;
    session.dwAllowed = dwEffects;
    session.data.Attach(&source);
    session.hDragWnd = MakeDragWindow();
    if (!session.hDragWnd)
        return DROPEFFECT_NONE;
    // Set before the capture is taken, so DragProc acts on the input that follows.
    t_pSession = &session;
    SetCapture(session.hDragWnd);

    DragDropHook hook;
    {
        // Copied under the lock but called outside it: a hook that sets another hook would
        // otherwise deadlock.
        std::lock_guard guard(HookLock());
        hook = TheHook();
    }
    if (hook) {
        DragDropScript script;
        hook(script);
        if (!session.bEnded) {
            TRACE(L"DoDragDrop: the hook left the drag running; it is cancelled\n");
            Cancel(session);
        }
    } else if (!detail::RunModalLoop([&] { return session.bEnded; })) {
        Cancel(session); // WM_QUIT
    }

    // The drag must count as ended before ReleaseCapture, whose WM_CAPTURECHANGED reaches DragProc
    // and would otherwise let Cancel reset the result.
    session.bEnded = true;
    if (GetCapture() == session.hDragWnd)
        ReleaseCapture();
    t_pSession = nullptr;
    DestroyWindow(session.hDragWnd);
    return session.result;
}

} // namespace plat
