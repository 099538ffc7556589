// Positions, sizes, z-order and show states: SetWindowPos and the deferred positioning share one
// path; ShowWindow with its maximised and minimised states.
//
// A change runs as on Windows: WM_WINDOWPOSCHANGING lets each window adjust what it is given,
// the rectangles and the z-order change together under the core lock, WM_NCCALCSIZE asks each
// window whose rectangle or frame changed for its client area, and WM_WINDOWPOSCHANGED tells each
// window what happened; its default handling sends WM_MOVE and WM_SIZE. Owned windows
// stay above their owner in the z-order, and topmost windows above the others.
#include "platform/base/debug.h"
#include "platform/wnd/Painting.h"
#include "platform/wnd/SizeMove.h"
#include "platform/wnd/WindowCore.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

using namespace plat::detail;

namespace {

// Private flags of WM_WINDOWPOSCHANGED: the client area kept its place or size, so its default
// handling sends no WM_MOVE or WM_SIZE.
constexpr UINT kNoClientSize = 0x0800;
constexpr UINT kNoClientMove = 0x1000;

int Width(const RECT& rc) { return rc.right - rc.left; }
int Height(const RECT& rc) { return rc.bottom - rc.top; }

struct Change {
    bool bMoved = false;
    bool bSized = false;       // the window or its client area changed size
    bool bWindowSized = false; // the window rectangle changed size
    bool bClientSized = false; // the client area changed size
};

// Sets the window rectangle and reports what changed; invalidates unless bNoRedraw.
Change SetRectLocked(WindowObject& w, const RECT& rc, bool bNoRedraw)
{
    Change ch;
    const RECT old = w.rcWindow;
    const RECT oldClient = w.rcClient;
    if (!bNoRedraw && (w.dwStyle & WS_VISIBLE))
        InvalidateBehindLocked(w);
    w.rcWindow = rc;
    UpdateClientRectLocked(w);
    ch.bMoved = old.left != rc.left || old.top != rc.top;
    ch.bClientSized = Width(oldClient) != Width(w.rcClient) || Height(oldClient) != Height(w.rcClient);
    ch.bWindowSized = Width(old) != Width(rc) || Height(old) != Height(rc);
    ch.bSized = ch.bWindowSized || ch.bClientSized;
    if (ch.bMoved || ch.bSized)
        w.bNcDirty = true;
    if (!bNoRedraw) {
        if (!w.hParent && ch.bSized)
            InvalidateTreeLocked(w, true); // a resized surface starts blank
        else
            InvalidateLocked(w, nullptr, true);
    }
    return ch;
}

// Asks the window for its client area after a change of its rectangle or frame and brings the
// change up to date with the answer; rcOldClient is the client rectangle before the change.
void RecalcChange(HWND hWnd, const RECT& rcOldClient, Change& ch)
{
    RecalcClientArea(hWnd);
    std::lock_guard guard(GetCore().lock);
    const WindowObject* w = FindLocked(hWnd);
    if (!w)
        return;
    ch.bClientSized = Width(rcOldClient) != Width(w->rcClient) || Height(rcOldClient) != Height(w->rcClient);
    ch.bSized = ch.bWindowSized || ch.bClientSized;
}

bool OwnedByLocked(const WindowObject& w, HWND hOwner)
{
    for (const WindowObject* p = FindLocked(w.hOwner); p; p = FindLocked(p->hOwner))
        if (p->hWnd == hOwner)
            return true;
    return false;
}

bool IsTopmostLocked(HWND h)
{
    const WindowObject* o = FindLocked(h);
    return o && (o->dwExStyle & WS_EX_TOPMOST);
}

void MoveInZOrderLocked(WindowObject& w, HWND hAfter)
{
    auto& list = SiblingsLocked(w);
    const std::vector<HWND> before = list;
    std::erase(list, w.hWnd);
    const bool bTopLevel = !w.hParent;
    if (hAfter == HWND_TOPMOST && bTopLevel)
        w.dwExStyle |= WS_EX_TOPMOST;
    else if ((hAfter == HWND_NOTOPMOST || hAfter == HWND_BOTTOM) && bTopLevel)
        w.dwExStyle &= ~WS_EX_TOPMOST;
    auto firstPlain = [&] { return std::find_if(list.begin(), list.end(), [](HWND h) { return !IsTopmostLocked(h); }); };
    if (hAfter == HWND_BOTTOM) {
        list.push_back(w.hWnd);
    } else if (hAfter == HWND_TOP || hAfter == HWND_TOPMOST || hAfter == HWND_NOTOPMOST) {
        list.insert((bTopLevel && !(w.dwExStyle & WS_EX_TOPMOST)) ? firstPlain() : list.begin(), w.hWnd);
    } else {
        auto it = std::find(list.begin(), list.end(), hAfter);
        if (bTopLevel && it != list.end() && !(w.dwExStyle & WS_EX_TOPMOST) && IsTopmostLocked(hAfter))
            list.insert(firstPlain(), w.hWnd); // a plain window never goes among the topmost ones
        else
            list.insert(it == list.end() ? list.begin() : it + 1, w.hWnd);
    }
    if (bTopLevel) {
        // The windows it owns (of its own band) come right above it, in their order.
        std::vector<HWND> owned;
        for (HWND h : list)
            if (const WindowObject* o = FindLocked(h);
                o && OwnedByLocked(*o, w.hWnd) && IsTopmostLocked(h) == ((w.dwExStyle & WS_EX_TOPMOST) != 0))
                owned.push_back(h);
        if (!owned.empty()) {
            std::erase_if(list, [&](HWND h) { return std::find(owned.begin(), owned.end(), h) != owned.end(); });
            list.insert(std::find(list.begin(), list.end(), w.hWnd), owned.begin(), owned.end());
        }
    }
    if (list == before)
        return;
    // A top-level window composes into a surface of its own, which the new order only shows
    // differently; a child's siblings overlap it in the same pixels.
    if (w.hParent) {
        w.bNcDirty = true;
        InvalidateLocked(w, nullptr, true);
    }
}

// Shows or hides without activation; answers the previous visibility. With bNotify the window
// hears of it through WM_WINDOWPOSCHANGED, as ShowWindow tells it.
bool SetVisible(HWND hWnd, bool bShow, bool bNotify)
{
    bool bWas;
    {
        std::lock_guard guard(GetCore().lock);
        WindowObject* w = FindLocked(hWnd);
        if (!w)
            return false;
        bWas = (w->dwStyle & WS_VISIBLE) != 0;
    }
    if (bWas == bShow)
        return bWas;
    CallProc(hWnd, WM_SHOWWINDOW, bShow ? TRUE : FALSE, 0);
    bool bWasActive = false;
    {
        std::lock_guard guard(GetCore().lock);
        if (WindowObject* w = FindLocked(hWnd)) {
            if (bShow) {
                w->dwStyle |= WS_VISIBLE;
                w->bNcDirty = true;
                InvalidateTreeLocked(*w, true);
            } else {
                w->dwStyle &= ~WS_VISIBLE;
                InvalidateBehindLocked(*w);
                if (w->queue && w->queue->hActive == hWnd) {
                    w->queue->hActive = nullptr;
                    bWasActive = true;
                }
            }
        }
    }
    // The keyboard leaves what the user no longer sees.
    if (!bShow)
        MoveFocusOffHidden(hWnd, bWasActive);
    if (bNotify) {
        WINDOWPOS wp{hWnd, nullptr, 0, 0, 0, 0,
                     static_cast<UINT>((bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                                       SWP_NOACTIVATE | kNoClientSize | kNoClientMove)};
        CallProc(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    }
    return bWas;
}

// Where a window minimised in this area goes: the first free place along its bottom, from the left.
RECT MinimizedSlotLocked(const WindowObject& w, const RECT& area)
{
    const int cx = GetSystemMetrics(SM_CXMINIMIZED), cy = GetSystemMetrics(SM_CYMINIMIZED);
    for (int i = 0;; ++i) {
        const RECT slot{area.left + i * cx, area.bottom - cy, area.left + (i + 1) * cx, area.bottom};
        bool bTaken = false;
        for (HWND h : SiblingsLocked(w))
            if (const WindowObject* o = FindLocked(h); o && o != &w && (o->dwStyle & WS_MINIMIZE) && (o->dwStyle & WS_VISIBLE))
                bTaken = bTaken || (o->rcWindow.left == slot.left && o->rcWindow.top == slot.top);
        if (!bTaken || slot.right > area.right)
            return slot;
    }
}

void SendPosChanged(HWND hWnd, UINT nFlags, const Change& ch, bool bForceSize)
{
    RECT rc;
    {
        std::lock_guard guard(GetCore().lock);
        const WindowObject* w = FindLocked(hWnd);
        if (!w)
            return;
        rc = w->rcWindow;
    }
    if (!ch.bMoved)
        nFlags |= SWP_NOMOVE | kNoClientMove;
    if (!ch.bSized)
        nFlags |= SWP_NOSIZE;
    if (!ch.bClientSized && !bForceSize)
        nFlags |= kNoClientSize;
    WINDOWPOS wp{hWnd, nullptr, rc.left, rc.top, Width(rc), Height(rc), nFlags};
    CallProc(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
}

// Changes the show state (normal, maximised, minimised).
void SetShowState(HWND hWnd, DWORD dwState)
{
    {
        std::lock_guard guard(GetCore().lock);
        const WindowObject* w = FindLocked(hWnd);
        if (!w || (w->dwStyle & (WS_MAXIMIZE | WS_MINIMIZE)) == dwState)
            return;
    }
    const MINMAXINFO mmi = dwState == WS_MAXIMIZE ? QueryMinMaxInfo(hWnd) : MINMAXINFO{};
    Change ch;
    RECT rcOldClient{};
    {
        std::lock_guard guard(GetCore().lock);
        WindowObject* w = FindLocked(hWnd);
        if (!w)
            return;
        rcOldClient = w->rcClient;
        if (!(w->dwStyle & (WS_MAXIMIZE | WS_MINIMIZE)))
            w->rcNormal = w->rcWindow;
        w->dwStyle = (w->dwStyle & ~(WS_MAXIMIZE | WS_MINIMIZE)) | dwState;
        RECT rc = w->rcNormal;
        if (dwState == WS_MAXIMIZE) {
            rc = RECT{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
                      mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
        } else if (dwState == WS_MINIMIZE) {
            RECT area = WorkAreaRect();
            if (const WindowObject* parent = FindLocked(w->hParent))
                area = RECT{0, 0, Width(parent->rcClient), Height(parent->rcClient)};
            rc = MinimizedSlotLocked(*w, area);
        }
        w->bNcDirty = true;
        ch = SetRectLocked(*w, rc, false);
    }
    RecalcChange(hWnd, rcOldClient, ch);
    SendPosChanged(hWnd, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED, ch, true);
}

bool IsTopLevel(HWND hWnd)
{
    std::lock_guard guard(GetCore().lock);
    const WindowObject* w = FindLocked(hWnd);
    return w && !w->hParent;
}

struct Request {
    HWND hWnd;
    HWND hAfter;
    int x, y, cx, cy;
    UINT flags;
};

struct Outcome {
    HWND hWnd;
    UINT flags;
    Change ch;
    bool bRectChanged; // the rectangle or the frame changed: the client area is asked for again
    RECT rcOldClient;
    bool bAny; // something changed that the window hears of
};

BOOL Apply(std::vector<Request> batch)
{
    for (Request& r : batch) {
        if (!IsWindow(r.hWnd) || r.hWnd == GetDesktopWindow())
            return FALSE;
        if (r.flags & SWP_NOSENDCHANGING)
            continue;
        WINDOWPOS wp{r.hWnd, r.hAfter, r.x, r.y, r.cx, r.cy, r.flags};
        CallProc(r.hWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
        r = Request{r.hWnd, wp.hwndInsertAfter, wp.x, wp.y, wp.cx, wp.cy, wp.flags};
    }
    std::vector<Outcome> outcomes;
    {
        std::lock_guard guard(GetCore().lock);
        for (const Request& r : batch) {
            WindowObject* w = FindLocked(r.hWnd);
            if (!w)
                continue;
            Outcome o{r.hWnd, r.flags & ~(kNoClientSize | kNoClientMove), {}, false, w->rcClient, false};
            RECT rc = w->rcWindow;
            if (!(r.flags & SWP_NOMOVE))
                OffsetRect(&rc, r.x - rc.left, r.y - rc.top);
            if (!(r.flags & SWP_NOSIZE)) {
                rc.right = rc.left + std::max(0, r.cx);
                rc.bottom = rc.top + std::max(0, r.cy);
            }
            const bool bNoRedraw = (r.flags & SWP_NOREDRAW) != 0;
            if (!(r.flags & SWP_NOZORDER)) {
                MoveInZOrderLocked(*w, r.hAfter);
                o.bAny = true;
            }
            if (!EqualRect(&rc, &w->rcWindow) || (r.flags & SWP_FRAMECHANGED)) {
                if (r.flags & SWP_FRAMECHANGED)
                    w->bNcDirty = true;
                o.ch = SetRectLocked(*w, rc, bNoRedraw);
                o.bRectChanged = true;
                o.bAny = true;
            }
            if ((w->dwStyle & (WS_MAXIMIZE | WS_MINIMIZE)) == 0)
                w->rcNormal = w->rcWindow;
            outcomes.push_back(o);
        }
    }
    for (Outcome& o : outcomes)
        if (o.bRectChanged)
            RecalcChange(o.hWnd, o.rcOldClient, o.ch);
    for (const Outcome& o : outcomes) {
        const bool bFrameResize = (o.flags & SWP_FRAMECHANGED) && o.ch.bClientSized;
        const bool bShowChange = (o.flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) &&
                                 ((o.flags & SWP_SHOWWINDOW) != 0) != (IsWindowVisible(o.hWnd) != FALSE);
        if (o.flags & SWP_SHOWWINDOW)
            SetVisible(o.hWnd, true, false);
        else if (o.flags & SWP_HIDEWINDOW)
            SetVisible(o.hWnd, false, false);
        if (o.bAny || bShowChange)
            SendPosChanged(o.hWnd, o.flags & ~((bShowChange ? 0u : static_cast<UINT>(SWP_SHOWWINDOW | SWP_HIDEWINDOW))), o.ch,
                           bFrameResize);
    }
    for (const Outcome& o : outcomes)
        if ((o.flags & SWP_SHOWWINDOW) && !(o.flags & SWP_NOACTIVATE) && IsTopLevel(o.hWnd))
            SetActiveWindow(o.hWnd);
    return TRUE;
}

// Deferred positioning: the batches by handle.
struct Batches {
    std::mutex lock;
    std::unordered_map<HDWP, std::vector<Request>> open;
    std::uintptr_t nNext = 0x40000;
};

Batches& TheBatches()
{
    static Batches* batches = new Batches;
    return *batches;
}

} // namespace

namespace plat::detail {

void RaiseWindowLocked(WindowObject& w)
{
    if (!w.hParent)
        MoveInZOrderLocked(w, HWND_TOP);
}

bool RecalcClientArea(HWND hWnd)
{
    RECT rc;
    {
        std::lock_guard guard(GetCore().lock);
        const WindowObject* w = FindLocked(hWnd);
        if (!w)
            return false;
        rc = w->rcWindow;
    }
    CallProc(hWnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rc));
    std::lock_guard guard(GetCore().lock);
    WindowObject* w = FindLocked(hWnd);
    if (!w)
        return false;
    // The answer is kept inside the window rectangle, in the window's own coordinates.
    const int width = Width(w->rcWindow), height = Height(w->rcWindow);
    RECT client{rc.left - w->rcWindow.left, rc.top - w->rcWindow.top, rc.right - w->rcWindow.left,
                rc.bottom - w->rcWindow.top};
    client.left = std::clamp<LONG>(client.left, 0, std::max(0, width));
    client.top = std::clamp<LONG>(client.top, 0, std::max(0, height));
    client.right = std::clamp<LONG>(client.right, client.left, std::max<LONG>(client.left, width));
    client.bottom = std::clamp<LONG>(client.bottom, client.top, std::max<LONG>(client.top, height));
    if (EqualRect(&client, &w->rcClient))
        return false;
    w->rcClient = client;
    w->rcUpdate = RECT{0, 0, 0, 0};
    InvalidateLocked(*w, nullptr, true);
    w->bNcDirty = true;
    return true;
}

} // namespace plat::detail

BOOL ShowWindow(HWND hWnd, int nCmdShow)
{
    if (!IsWindow(hWnd))
        return FALSE;
    bool bActivate = false;
    bool bWas = IsWindowVisible(hWnd) != FALSE;
    switch (nCmdShow) {
    case SW_HIDE:
        return SetVisible(hWnd, false, true) ? TRUE : FALSE;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        SetShowState(hWnd, 0);
        bWas = SetVisible(hWnd, true, true);
        bActivate = true;
        break;
    case SW_SHOWMAXIMIZED:
        SetShowState(hWnd, WS_MAXIMIZE);
        bWas = SetVisible(hWnd, true, true);
        bActivate = true;
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        SetShowState(hWnd, WS_MINIMIZE);
        bWas = SetVisible(hWnd, true, true);
        bActivate = nCmdShow == SW_SHOWMINIMIZED;
        break;
    case SW_SHOW:
        bWas = SetVisible(hWnd, true, true);
        bActivate = true;
        break;
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
        bWas = SetVisible(hWnd, true, true);
        break;
    default:
        return bWas ? TRUE : FALSE;
    }
    if (bActivate && IsTopLevel(hWnd))
        SetActiveWindow(hWnd);
    return bWas ? TRUE : FALSE;
}

BOOL MoveWindow(HWND hWnd, int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    return SetWindowPos(hWnd, nullptr, x, y, nWidth, nHeight,
                        SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags)
{
    return Apply({Request{hWnd, hWndInsertAfter, x, y, cx, cy, uFlags}});
}

HDWP BeginDeferWindowPos(int nNumWindows)
{
    if (nNumWindows < 0)
        return nullptr;
    Batches& b = TheBatches();
    std::lock_guard guard(b.lock);
    const HDWP h = reinterpret_cast<HDWP>(b.nNext);
    b.nNext += 4;
    b.open[h].reserve(static_cast<std::size_t>(nNumWindows));
    return h;
}

HDWP DeferWindowPos(HDWP hWinPosInfo, HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags)
{
    Batches& b = TheBatches();
    std::lock_guard guard(b.lock);
    auto it = b.open.find(hWinPosInfo);
    if (it == b.open.end())
        return nullptr;
    if (!IsWindow(hWnd) || hWnd == GetDesktopWindow()) {
        TRACE(L"DeferWindowPos: %p is no window; the deferred positions are dropped\n", static_cast<void*>(hWnd));
        b.open.erase(it);
        return nullptr;
    }
    // A window named twice takes the later position.
    std::erase_if(it->second, [&](const Request& r) { return r.hWnd == hWnd; });
    it->second.push_back(Request{hWnd, hWndInsertAfter, x, y, cx, cy, uFlags});
    return hWinPosInfo;
}

BOOL EndDeferWindowPos(HDWP hWinPosInfo)
{
    std::vector<Request> batch;
    {
        Batches& b = TheBatches();
        std::lock_guard guard(b.lock);
        auto it = b.open.find(hWinPosInfo);
        if (it == b.open.end())
            return FALSE;
        batch = std::move(it->second);
        b.open.erase(it);
    }
    return Apply(std::move(batch));
}
