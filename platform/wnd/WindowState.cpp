// Focus, activation, capture, enabled state, window data and text.
#include "platform/wnd/InputState.h"
#include "platform/wnd/Painting.h"
#include "platform/wnd/WindowCore.h"
#include "platform/wnd/winctl.h"

#include <algorithm>

using namespace plat::detail;

namespace {

// The calling thread's queue when the window belongs to it, else null.
std::shared_ptr<ThreadQueue> OwnQueueLocked(HWND hWnd)
{
    // A stale handle gives null just as another thread's window does, so callers test both cases
    // at once.
    WindowObject* w = FindLocked(hWnd);
    auto q = CurrentQueue();
    return w && w->queue == q ? q : nullptr;
}

// The root counts as part of its own tree. The walk follows hParent and not hOwner, so a dialog
// owned by hRoot lies outside it; a stale hWnd gives false.
bool IsInTreeLocked(HWND hWnd, HWND hRoot)
{
    for (const WindowObject* w = FindLocked(hWnd); w; w = FindLocked(w->hParent))
        if (w->hWnd == hRoot)
            return true;
    return false;
}

// SetFocus acts differently on each answer: it moves the focus now, only remembers the window for
// later, or refuses.
enum class FocusFit {
    Takes,          // shown and enabled, with every parent
    WhenTopShows,   // shown and enabled inside a top-level window not yet shown
    Never,          // hidden inside its window, or disabled
};

// Whether the window can take the keyboard: a window the user cannot see or reach never does.
FocusFit FocusFitLocked(const WindowObject& w)
{
    // Climbs from the window to its top level, and the first obstacle decides. A shown, enabled
    // edit in a hidden top-level window gives WhenTopShows, but a hidden panel between them gives
    // Never before the top is reached. WS_DISABLED is tested first, so a top-level window both
    // hidden and disabled gives Never.
    for (const WindowObject* p = &w; p; p = FindLocked(p->hParent)) {
        if (p->dwStyle & WS_DISABLED)
            return FocusFit::Never;
        if (!(p->dwStyle & WS_VISIBLE))
            return p->hParent ? FocusFit::Never : FocusFit::WhenTopShows;
    }
    return FocusFit::Takes;
}

// A stale hFocus counts as no focus, since the walk up from it finds no window.
bool HoldsFocusLocked(const ThreadQueue& q, HWND hRoot) { return q.hFocus && IsInTreeLocked(q.hFocus, hRoot); }

} // namespace

// Moves the calling thread's focus in steps: check and remember under the lock, send WM_KILLFOCUS
// unlocked, store the new focus under the lock, then activate the top-level window and send
// WM_SETFOCUS. Null takes the focus away. The answer is the previous focus window, so null does
// not by itself mean failure.
HWND SetFocus(HWND hWnd)
{
    auto q = CurrentQueue();
    HWND hOld;
    HWND hTop = nullptr;
    {
        std::lock_guard guard(GetCore().lock);
        if (hWnd && !OwnQueueLocked(hWnd))
            return nullptr;
        hOld = q->hFocus;
        if (hWnd) {
            WindowObject* w = FindLocked(hWnd);
            WindowObject* top = TopLevelOfLocked(w);
            switch (FocusFitLocked(*w)) {
            case FocusFit::Never:
                return nullptr;
            case FocusFit::WhenTopShows:
                // A dialog still being made: its window takes the keyboard when it shows.
                top->hFocusSave = hWnd;
                return FindLocked(hOld) ? hOld : nullptr;
            case FocusFit::Takes:
                break;
            }
            hTop = top->hWnd;
        }
        // Asking for the focus a window already has sends no messages.
        if (hOld == hWnd)
            return hOld;
    }
    if (hOld)
        CallProc(hOld, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    {
        std::lock_guard guard(GetCore().lock);
        // A window that moved the focus elsewhere itself while losing it (an editor that opens
        // the next one as it ends) made the later request, which stands. (A window destroyed
        // meanwhile leaves no focus, and this request goes on.)
        if (q->hFocus != hOld && q->hFocus)
            return FindLocked(hOld) ? hOld : nullptr;
        // Looked up again because the WM_KILLFOCUS handler may have destroyed the window; the
        // focus then becomes null.
        WindowObject* w = FindLocked(hWnd);
        q->hFocus = w ? hWnd : nullptr;
        if (w)
            TopLevelOfLocked(w)->hFocusSave = hWnd;
    }
    if (hWnd) {
        // hFocus is already stored, so a TakeFocusOnActivate run for this top-level window during
        // activation finds the focus inside and leaves it there.
        if (hTop && hTop != GetActiveWindow())
            SetActiveWindow(hTop);
        CallProc(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(hOld), 0);
    }
    return IsWindow(hOld) ? hOld : nullptr;
}

namespace plat::detail {

// Works out under the lock where focus and activation should go, then moves them after releasing
// it, since SetFocus and PassActivation take the lock themselves. bWasActive comes from the caller
// and matters only for a top-level window.
void MoveFocusOffHidden(HWND hWnd, bool bWasActive)
{
    auto q = CurrentQueue();
    bool bMove = false;
    HWND hTo = nullptr;
    HWND hOwner = nullptr;
    {
        std::lock_guard guard(GetCore().lock);
        const WindowObject* w = FindLocked(hWnd);
        if (!w || w->queue != q)
            return;
        // True also when a descendant of the window has the focus.
        bMove = HoldsFocusLocked(*q, hWnd);
        if (bMove)
            for (const WindowObject* p = FindLocked(w->hParent); p; p = FindLocked(p->hParent))
                if (FocusFitLocked(*p) == FocusFit::Takes) {
                    // The nearest ancestor that fits wins. If none does, hTo stays null and
                    // SetFocus(nullptr) leaves the thread without focus.
                    hTo = p->hWnd;
                    break;
                }
        if (!w->hParent && bWasActive)
            hOwner = w->hOwner;
    }
    if (bMove)
        SetFocus(hTo);
    if (hOwner)
        PassActivation(hOwner);
}

void PassActivation(HWND hOwner)
{
    // An owner that is gone, hidden or disabled is passed over, and a window that is already
    // active keeps its place.
    if (!IsWindow(hOwner) || !IsWindowVisible(hOwner) || !IsWindowEnabled(hOwner) || GetActiveWindow())
        return;
    SetActiveWindow(hOwner);
}

// Tries three places in turn: the window remembered in hFocusSave, the first tab stop of a dialog,
// and the top-level window itself. It does nothing if the focus is already inside.
void TakeFocusOnActivate(HWND hTop, bool bDialog)
{
    auto q = CurrentQueue();
    HWND hSaved = nullptr;
    {
        std::lock_guard guard(GetCore().lock);
        const WindowObject* w = FindLocked(hTop);
        if (!w || w->hParent || w->queue != q || HoldsFocusLocked(*q, hTop))
            return;
        // The remembered window may since have been destroyed, moved to another parent, hidden or
        // disabled, so it is tested afresh.
        if (const WindowObject* s = FindLocked(w->hFocusSave);
            s && IsInTreeLocked(s->hWnd, hTop) && FocusFitLocked(*s) == FocusFit::Takes)
            hSaved = s->hWnd;
    }
    // SetFocus answers the previous window, and focus handlers may send the focus elsewhere, so
    // success is judged by where the focus really is.
    const auto holds = [&] {
        const HWND hFocus = GetFocus();
        return hFocus && (hFocus == hTop || IsChild(hTop, hFocus));
    };
    if (hSaved && (SetFocus(hSaved), holds()))
        return;
    if (bDialog)
        if (const HWND hFirst = GetNextDlgTabItem(hTop, nullptr, FALSE); hFirst && (SetFocus(hFirst), holds()))
            return;
    SetFocus(hTop);
}

} // namespace plat::detail

HWND GetFocus()
{
    auto q = CurrentQueue();
    std::lock_guard guard(GetCore().lock);
    // A window may be destroyed while the queue still names it; a stale handle is answered as
    // null.
    return FindLocked(q->hFocus) ? q->hFocus : nullptr;
}

HWND SetActiveWindow(HWND hWnd)
{
    auto q = CurrentQueue();
    HWND hOld;
    {
        std::lock_guard guard(GetCore().lock);
        WindowObject* w = FindLocked(hWnd);
        // Null passes and leaves no window active. Otherwise only a top-level window of the
        // calling thread is accepted.
        if (hWnd && (!w || w->hParent || w->queue != q))
            return nullptr;
        hOld = q->hActive;
        if (hOld == hWnd)
            return hOld;
        // Stored before any message goes out, so that WM_ACTIVATE handlers calling GetActiveWindow
        // see the new window.
        q->hActive = hWnd;
        // The captions change colour, and the window activated comes to the top.
        for (HWND h : {hOld, hWnd})
            if (WindowObject* o = FindLocked(h); o && (o->dwStyle & WS_CAPTION) == WS_CAPTION) {
                // WS_CAPTION is two style bits together, hence the comparison with the whole mask:
                // WS_BORDER alone is no caption.
                o->bNcDirty = true;
                WakeQueueLocked(*q);
            }
        if (w)
            RaiseWindowLocked(*w);
    }
    // The loser hears first. The low word holds the state and the high word whether the window is
    // minimised: with IsIconic giving 1, WA_INACTIVE makes 0x00010000 and WA_ACTIVE below makes
    // 0x00010001.
    if (hOld)
        CallProc(hOld, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(hOld)), reinterpret_cast<LPARAM>(hWnd));
    if (hWnd)
        CallProc(hWnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, IsIconic(hWnd)), reinterpret_cast<LPARAM>(hOld));
    return IsWindow(hOld) ? hOld : nullptr;
}

HWND GetActiveWindow()
{
    auto q = CurrentQueue();
    std::lock_guard guard(GetCore().lock);
    return FindLocked(q->hActive) ? q->hActive : nullptr;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }
// SetActiveWindow also answers null when no window was active before, so the second test tells
// that success from a refusal.
BOOL SetForegroundWindow(HWND hWnd) { return SetActiveWindow(hWnd) != nullptr || GetActiveWindow() == hWnd; }

HWND SetCapture(HWND hWnd)
{
    auto q = CurrentQueue();
    HWND hOld;
    {
        std::lock_guard guard(GetCore().lock);
        // Refusal leaves the present capture untouched.
        if (!OwnQueueLocked(hWnd))
            return nullptr;
        hOld = q->hCapture;
        q->hCapture = hWnd;
    }
    // A window that captures again while holding the capture gets no WM_CAPTURECHANGED.
    if (hOld && hOld != hWnd)
        CallProc(hOld, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
    if (hOld != hWnd)
        QueueMoveAtCursor();
    return IsWindow(hOld) ? hOld : nullptr;
}

BOOL ReleaseCapture()
{
    auto q = CurrentQueue();
    HWND hOld;
    {
        std::lock_guard guard(GetCore().lock);
        hOld = q->hCapture;
        // Cleared before the message, so a handler that calls ReleaseCapture again finds nothing
        // to release and the calls do not recurse.
        q->hCapture = nullptr;
    }
    if (hOld) {
        CallProc(hOld, WM_CAPTURECHANGED, 0, 0);
        QueueMoveAtCursor();
    }
    return TRUE;
}

HWND GetCapture()
{
    auto q = CurrentQueue();
    std::lock_guard guard(GetCore().lock);
    return FindLocked(q->hCapture) ? q->hCapture : nullptr;
}

BOOL IsWindowEnabled(HWND hWnd)
{
    std::lock_guard guard(GetCore().lock);
    const WindowObject* w = FindLocked(hWnd);
    return w && !(w->dwStyle & WS_DISABLED);
}

// Answers whether the window was disabled before the call, not whether the call succeeded; a stale
// handle also gives FALSE.
BOOL EnableWindow(HWND hWnd, BOOL bEnable)
{
    bool bWasDisabled;
    bool bLoseFocus = false;
    {
        std::lock_guard guard(GetCore().lock);
        WindowObject* w = FindLocked(hWnd);
        if (!w)
            return FALSE;
        bWasDisabled = (w->dwStyle & WS_DISABLED) != 0;
        // Nothing to change: disabling a disabled window compares true with !FALSE and returns
        // TRUE without repainting or sending WM_ENABLE.
        if (bWasDisabled == !bEnable)
            return bWasDisabled ? TRUE : FALSE;
        if (bEnable) {
            w->dwStyle &= ~WS_DISABLED;
        } else {
            w->dwStyle |= WS_DISABLED;
            // Disabling a parent also shuts out its children, so focus anywhere in the tree
            // counts.
            bLoseFocus = w->queue && w->queue->hFocus && IsInTreeLocked(w->queue->hFocus, hWnd);
        }
        InvalidateLocked(*w, nullptr, true);
    }
    if (bLoseFocus)
        SetFocus(nullptr);
    CallProc(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    return bWasDisabled ? TRUE : FALSE;
}

LONG_PTR GetWindowLongPtr(HWND hWnd, int nIndex)
{
    std::lock_guard guard(GetCore().lock);
    const WindowObject* w = FindLocked(hWnd);
    if (!w)
        return 0;
    switch (nIndex) {
    case GWL_STYLE:
        // The cast through LONG sign-extends: a style with WS_POPUP (0x80000000) reads as a
        // negative number where LONG_PTR is 64 bits wide.
        return static_cast<LONG>(w->dwStyle);
    case GWL_EXSTYLE:
        return static_cast<LONG>(w->dwExStyle);
    case GWLP_ID:
        return static_cast<LONG_PTR>(w->nId);
    case GWLP_USERDATA:
        return w->nUserData;
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->pfnProc);
    case GWLP_HWNDPARENT:
        // A child answers its parent, a top-level window its owner.
        return reinterpret_cast<LONG_PTR>(w->hParent ? w->hParent : w->hOwner);
    default:
        return 0;
    }
}

ULONG_PTR GetClassLongPtr(HWND hWnd, int nIndex)
{
    std::lock_guard guard(GetCore().lock);
    const WindowObject* w = FindLocked(hWnd);
    if (!w)
        return 0;
    switch (nIndex) {
    case GCL_STYLE:
        return w->nClassStyle;
    case GCLP_HBRBACKGROUND:
        return reinterpret_cast<ULONG_PTR>(w->hbrBackground);
    default:
        return 0;
    }
}

// Swaps the field and answers its old value. Setting a style here only stores the bits: no message
// is sent and nothing is repainted. Since 0 may be a true old value, it does not prove failure.
LONG_PTR SetWindowLongPtr(HWND hWnd, int nIndex, LONG_PTR dwNewLong)
{
    std::lock_guard guard(GetCore().lock);
    WindowObject* w = FindLocked(hWnd);
    if (!w)
        return 0;
    LONG_PTR old = 0;
    switch (nIndex) {
    case GWL_STYLE:
        old = static_cast<LONG>(w->dwStyle);
        w->dwStyle = static_cast<DWORD>(dwNewLong);
        break;
    case GWL_EXSTYLE:
        old = static_cast<LONG>(w->dwExStyle);
        w->dwExStyle = static_cast<DWORD>(dwNewLong);
        break;
    case GWLP_ID:
        old = static_cast<LONG_PTR>(w->nId);
        w->nId = static_cast<UINT_PTR>(dwNewLong);
        break;
    case GWLP_USERDATA:
        old = w->nUserData;
        w->nUserData = dwNewLong;
        break;
    case GWLP_WNDPROC:
        old = reinterpret_cast<LONG_PTR>(w->pfnProc);
        w->pfnProc = reinterpret_cast<WNDPROC>(dwNewLong);
        break;
    default:
        return 0;
    }
    return old;
}

LONG GetWindowLong(HWND hWnd, int nIndex) { return static_cast<LONG>(GetWindowLongPtr(hWnd, nIndex)); }
LONG SetWindowLong(HWND hWnd, int nIndex, LONG dwNewLong)
{
    if (nIndex == GWL_STYLE || nIndex == GWL_EXSTYLE) {
        // Styles are 32-bit values; keep the bits as they are instead of sign-extending them.
        return static_cast<LONG>(SetWindowLongPtr(hWnd, nIndex, static_cast<LONG_PTR>(static_cast<DWORD>(dwNewLong))));
    }
    return static_cast<LONG>(SetWindowLongPtr(hWnd, nIndex, dwNewLong));
}

BOOL SetWindowText(HWND hWnd, LPCWSTR lpString)
{
    if (!IsWindow(hWnd))
        return FALSE;
    // The text travels as a message, so the window's own procedure decides how to keep it. Null
    // text is sent as an empty string.
    return SendMessage(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString ? lpString : L"")) ? TRUE : FALSE;
}

int GetWindowText(HWND hWnd, LPWSTR lpString, int nMaxCount)
{
    if (!lpString || nMaxCount <= 0)
        return 0;
    // Terminated first, so the caller has a valid string even when the window is stale.
    lpString[0] = 0;
    if (!IsWindow(hWnd))
        return 0;
    return static_cast<int>(SendMessage(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
}

int GetWindowTextLength(HWND hWnd)
{
    if (!IsWindow(hWnd))
        return 0;
    return static_cast<int>(SendMessage(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

HWND GetDlgItem(HWND hDlg, int nIDDlgItem)
{
    std::lock_guard guard(GetCore().lock);
    const WindowObject* w = FindLocked(hDlg);
    if (!w)
        return nullptr;
    // Searches direct children only, and the first match wins if ids repeat. The id widens through
    // UINT, so -1 is compared as 0xFFFFFFFF and not as a sign-extended 64-bit value.
    for (HWND h : w->children)
        if (const WindowObject* c = FindLocked(h); c && c->nId == static_cast<UINT_PTR>(static_cast<UINT>(nIDDlgItem)))
            return h;
    return nullptr;
}

int GetDlgCtrlID(HWND hWnd)
{
    std::lock_guard guard(GetCore().lock);
    const WindowObject* w = FindLocked(hWnd);
    // A top-level window answers 0, whatever its nId holds.
    return w && w->hParent ? static_cast<int>(w->nId) : 0;
}

BOOL SetDlgItemText(HWND hDlg, int nIDDlgItem, LPCWSTR lpString)
{
    HWND hItem = GetDlgItem(hDlg, nIDDlgItem);
    return hItem ? SetWindowText(hItem, lpString) : FALSE;
}

UINT GetDlgItemText(HWND hDlg, int nIDDlgItem, LPWSTR lpString, int nMaxCount)
{
    HWND hItem = GetDlgItem(hDlg, nIDDlgItem);
    if (!hItem) {
        // A missing item still leaves an empty string in the buffer, as GetWindowText does for a
        // stale window.
        if (lpString && nMaxCount > 0)
            lpString[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowText(hItem, lpString, nMaxCount));
}
