// Creating and destroying windows.
//
// Destruction follows Windows' order, which owners rely on: WM_DESTROY goes to the window first
// and then down its tree while every child still exists (a parent's OnDestroy may still close its
// children), then WM_NCDESTROY comes back up, children before their parent. A handle is stale
// once its WM_NCDESTROY returned; the object itself is freed when the last dispatch into it ended.
#include "platform/base/debug.h"
#include "platform/wnd/Menu.h"
#include "platform/wnd/Painting.h"
#include "platform/wnd/WindowCore.h"

#include <algorithm>

using namespace plat::detail;

namespace {

constexpr int kDefaultX = 100, kDefaultY = 100, kDefaultWidth = 800, kDefaultHeight = 600;

// Topmost windows form a band at the front of the list. A topmost window goes to the very front,
// any other just behind the band: B added to T1, T2, A gives T1, T2, B, A.
void InsertTopLevelLocked(Core& core, HWND hWnd, bool bTopmost)
{
    auto& list = core.topLevels;
    auto pos = list.begin();
    if (!bTopmost)
        pos = std::find_if(list.begin(), list.end(), [](HWND h) {
            const WindowObject* w = FindLocked(h);
            return !w || !(w->dwExStyle & WS_EX_TOPMOST);
        });
    list.insert(pos, hWnd);
}

// Returns a copy, because the callers run window procedures without the lock and these may change
// the list of children.
std::vector<HWND> ChildrenOf(HWND hWnd)
{
    std::lock_guard guard(GetCore().lock);
    const WindowObject* w = FindLocked(hWnd);
    return w ? w->children : std::vector<HWND>{};
}

// First phase: WM_DESTROY, the window before its children.
void SendDestroyDown(HWND hWnd)
{
    {
        std::lock_guard guard(GetCore().lock);
        WindowObject* w = FindLocked(hWnd);
        if (!w)
            return;
        // From here on DestroyWindow refuses this window, so a procedure that answers WM_DESTROY
        // by destroying it again does not start a second round.
        w->bDestroying = true;
    }
    CallProc(hWnd, WM_DESTROY, 0, 0);
    for (HWND child : ChildrenOf(hWnd)) {
        bool bFresh;
        {
            std::lock_guard guard(GetCore().lock);
            const WindowObject* c = FindLocked(child);
            // The parent's WM_DESTROY, or that of an earlier sibling, may already have closed this
            // child. One that is gone or already being destroyed gets no second WM_DESTROY.
            bFresh = c && !c->bDestroying;
        }
        if (bFresh)
            SendDestroyDown(child);
    }
}

// Must run while the window is still in the table and its parent too, as the sibling list is found
// through the parent. Focus, activation and capture are cleared in the queues of all threads, not
// just the window's own.
void ForgetLocked(Core& core, WindowObject& w)
{
    auto& siblings = SiblingsLocked(w);
    std::erase(siblings, w.hWnd);
    for (auto& [id, weak] : core.queues) {
        if (auto q = weak.lock()) {
            if (q->hFocus == w.hWnd)
                q->hFocus = nullptr;
            if (q->hActive == w.hWnd)
                q->hActive = nullptr;
            if (q->hCapture == w.hWnd)
                q->hCapture = nullptr;
        }
    }
    KillWindowTimersLocked(w.hWnd);
}

// Second phase: WM_NCDESTROY, children before the window; then the handle goes stale.
void FinishDestroyUp(HWND hWnd)
{
    for (HWND child : ChildrenOf(hWnd))
        FinishDestroyUp(child);
    CallProc(hWnd, WM_NCDESTROY, 0, 0);
    Core& core = GetCore();
    HMENU hSysMenu = nullptr;
    {
        std::lock_guard guard(core.lock);
        // Looked up afresh, as the procedure ran without the lock and the entry may be gone.
        auto it = core.live.find(hWnd);
        if (it == core.live.end())
            return;
        WindowObject& w = *it->second;
        ForgetLocked(core, w);
        // Taken out under the lock but destroyed after it is released.
        hSysMenu = w.hSysMenu;
        w.hSysMenu = nullptr;
        w.bDestroyed = true;
        std::unique_ptr<WindowObject> owned = std::move(it->second);
        core.live.erase(it);
        if (core.hLastFound == hWnd) {
            core.hLastFound = nullptr;
            core.pLastFound = nullptr;
        }
        // A dispatch is still running when, say, a window destroys itself while handling a
        // message. The object then moves to dying and the last CallProcLocked to return frees it;
        // otherwise it is freed at the end of this block.
        if (owned->nDispatchDepth > 0)
            core.dying.push_back(std::move(owned));
    }
    if (hSysMenu)
        DestroyMenu(hSysMenu);
    if (WindowHook observer = GetDestroyObserver())
        observer(hWnd);
}

} // namespace

HWND CreateWindowEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam)
{
    Core& core = GetCore();
    auto queue = CurrentQueue();
    const bool bChild = (dwStyle & WS_CHILD) != 0;
    // The show bits are held back from the new window's style, so it stays hidden during
    // WM_NCCREATE and WM_CREATE; ShowWindow applies them at the end.
    const DWORD dwShowStyle = dwStyle & (WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
    HWND hWnd;
    {
        std::lock_guard guard(core.lock);
        const WindowClass* cls = IS_INTRESOURCE(lpszClassName) ? nullptr : FindClassLocked(lpszClassName);
        if (!cls) {
            TRACE(L"CreateWindowEx: window class \"%s\" is not registered\n",
                  IS_INTRESOURCE(lpszClassName) ? L"(atom)" : lpszClassName);
            return nullptr;
        }
        WindowObject* parent = FindLocked(hWndParent);
        if (bChild && (!parent || hWndParent == core.hDesktop)) {
            TRACE(L"CreateWindowEx: a child window of class \"%s\" needs a parent window\n", lpszClassName);
            return nullptr;
        }
        auto w = std::make_unique<WindowObject>();
        w->hWnd = reinterpret_cast<HWND>(core.nNextHandle);
        core.nNextHandle += 4;
        w->strClass = cls->strName;
        w->nClassStyle = cls->nStyle;
        w->hbrBackground = cls->hbrBackground;
        w->pfnProc = cls->pfnProc;
        w->hIconBig = cls->hIcon;
        w->dwStyle = dwStyle & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
        if (!bChild && !(dwStyle & WS_POPUP))
            w->dwStyle |= WS_CAPTION | WS_CLIPSIBLINGS; // overlapped windows always have a caption
        w->dwExStyle = dwExStyle;
        // For a child window the menu argument carries its control id.
        w->nId = reinterpret_cast<UINT_PTR>(hMenu);
        // CW_USEDEFAULT in x decides y as well, whatever y holds: 100,100 for a top-level window
        // and 0,0 for a child. The width does the same for the height.
        if (x == CW_USEDEFAULT)
            x = y = bChild ? 0 : kDefaultX;
        if (nWidth == CW_USEDEFAULT) {
            nWidth = bChild ? 0 : kDefaultWidth;
            nHeight = bChild ? 0 : kDefaultHeight;
        }
        (void)kDefaultY;
        w->rcWindow = RECT{x, y, x + std::max(0, nWidth), y + std::max(0, nHeight)};
        w->rcNormal = w->rcWindow;
        w->queue = queue;
        w->nThreadId = queue->nThreadId;
        if (bChild) {
            w->hParent = hWndParent;
            parent->children.push_back(w->hWnd); // new children go to the bottom of the z-order
        } else {
            // The owner is always a top-level window: when a button is passed as the parent of a
            // popup, the window the button lies in becomes the owner. The desktop counts as no
            // owner.
            WindowObject* owner = TopLevelOfLocked(parent);
            w->hOwner = owner && owner->hWnd != core.hDesktop ? owner->hWnd : nullptr;
            InsertTopLevelLocked(core, w->hWnd, (dwExStyle & WS_EX_TOPMOST) != 0);
        }
        UpdateClientRectLocked(*w);
        hWnd = w->hWnd;
        core.live.emplace(hWnd, std::move(w));
    }
    // The window is in the table by now and has had no message yet, so an object attached here
    // sees WM_NCCREATE too.
    if (WindowHook hook = GetCreateHook())
        hook(hWnd);

    CREATESTRUCTW cs{lpParam, hInstance, hMenu, hWndParent, nHeight, nWidth, y, x, static_cast<LONG>(dwStyle),
                     lpszWindowName, lpszClassName, dwExStyle};
    const bool bNcCreated = CallProc(hWnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) != 0;
    if (bNcCreated)
        RecalcClientArea(hWnd);
    // A 0 from WM_NCCREATE skips WM_CREATE. Either refusal destroys the window, which still gets
    // WM_DESTROY and WM_NCDESTROY.
    if (!bNcCreated || CallProc(hWnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hWnd);
        return nullptr;
    }
    // A procedure may have destroyed the window while handling its creation, without reporting
    // failure.
    if (!IsWindow(hWnd))
        return nullptr;
    RECT rc;
    GetClientRect(hWnd, &rc);
    CallProc(hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.right, rc.bottom));
    POINT origin{0, 0};
    // WM_MOVE carries the client area's corner, in the parent's client coordinates for a child and
    // in screen coordinates otherwise.
    MapWindowPoints(hWnd, bChild ? hWndParent : nullptr, &origin, 1);
    CallProc(hWnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
    if (dwShowStyle & WS_VISIBLE) {
        const int nShow = (dwShowStyle & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                          : (dwShowStyle & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                                                         : SW_SHOW;
        ShowWindow(hWnd, nShow);
    }
    return IsWindow(hWnd) ? hWnd : nullptr;
}

BOOL DestroyWindow(HWND hWnd)
{
    Core& core = GetCore();
    std::vector<HWND> owned;
    HWND hPassTo = nullptr; // the owner of the active window that goes
    {
        std::lock_guard guard(core.lock);
        WindowObject* w = FindLocked(hWnd);
        if (!w || hWnd == core.hDesktop || w->bDestroying)
            return FALSE;
        if (w->nThreadId != GetCurrentThreadId()) {
            TRACE(L"DestroyWindow: window %p belongs to another thread\n", static_cast<void*>(hWnd));
            return FALSE;
        }
        // Noted now, because ForgetLocked clears hActive before the activation can be passed on.
        if (w->queue && w->queue->hActive == hWnd)
            hPassTo = w->hOwner;
        w->bDestroying = true;
        if (w->dwStyle & WS_VISIBLE) {
            w->dwStyle &= ~WS_VISIBLE;
            InvalidateBehindLocked(*w);
        }
        for (HWND h : core.topLevels)
            if (const WindowObject* t = FindLocked(h); t && t->hOwner == hWnd)
                owned.push_back(h);
    }
    // The windows it owns go first, each through a full destruction of its own. The lock must be
    // free here, since each call takes it; a window already closed by an earlier one just returns
    // FALSE.
    for (HWND h : owned)
        DestroyWindow(h);
    // A window going with the capture loses it first, and hears of it.
    if (const HWND hCapture = GetCapture(); hCapture && (hCapture == hWnd || IsChild(hWnd, hCapture)))
        ReleaseCapture();
    SendDestroyDown(hWnd);
    FinishDestroyUp(hWnd);
    // Done last, when the window is out of the table and its queue no longer names it as active.
    if (hPassTo)
        PassActivation(hPassTo);
    return TRUE;
}

BOOL IsWindow(HWND hWnd)
{
    std::lock_guard guard(GetCore().lock);
    return FindLocked(hWnd) != nullptr;
}
