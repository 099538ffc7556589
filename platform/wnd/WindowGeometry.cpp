// Window rectangles, visibility, show states, z-order and hit testing.
#include "platform/wnd/Painting.h"
#include "platform/wnd/WindowCore.h"

#include <algorithm>

using namespace plat::detail;

namespace {

int Width(const RECT& rc) { return rc.right - rc.left; }
int Height(const RECT& rc) { return rc.bottom - rc.top; }

UINT SizeType(DWORD dwStyle)
{
    if (dwStyle & WS_MINIMIZE)
        return SIZE_MINIMIZED;
    if (dwStyle & WS_MAXIMIZE)
        return SIZE_MAXIMIZED;
    return SIZE_RESTORED;
}

struct Change {
    bool bMoved = false;
    bool bSized = false;
    UINT nSizeType = SIZE_RESTORED;
    int cx = 0, cy = 0;
    POINT ptClient{0, 0}; // client origin in parent client (or screen) coordinates
};

// Sets the window rectangle and reports what changed; invalidates unless bNoRedraw.
Change SetRectLocked(WindowObject& w, const RECT& rc, bool bNoRedraw)
{
    Change ch;
    const RECT old = w.rcWindow;
    if (!bNoRedraw && (w.dwStyle & WS_VISIBLE))
        InvalidateBehindLocked(w);
    w.rcWindow = rc;
    UpdateClientRectLocked(w);
    ch.bMoved = old.left != rc.left || old.top != rc.top;
    // The client area counts once the window has measured it (RecalcChange): the estimate from
    // the style alone may differ from what WM_NCCALCSIZE answers.
    ch.bSized = Width(old) != Width(rc) || Height(old) != Height(rc);
    ch.nSizeType = SizeType(w.dwStyle);
    ch.cx = Width(w.rcClient);
    ch.cy = Height(w.rcClient);
    ch.ptClient = POINT{rc.left + w.rcClient.left, rc.top + w.rcClient.top};
    if (!bNoRedraw) {
        if (!w.hParent && ch.bSized)
            InvalidateTreeLocked(w, true); // a resized surface starts blank
        else
            InvalidateLocked(w, nullptr, true);
        MarkFrameDirtyLocked(w);
    }
    return ch;
}

// Asks the window for its client area after a change of its rectangle or frame and brings the
// change's size and client origin up to date with the answer.
void RecalcChange(HWND hWnd, const RECT& rcOldClient, Change& ch)
{
    RecalcClientArea(hWnd);
    std::lock_guard guard(GetCore().lock);
    const WindowObject* w = FindLocked(hWnd);
    if (!w)
        return;
    ch.bSized = ch.bSized || Width(rcOldClient) != Width(w->rcClient) || Height(rcOldClient) != Height(w->rcClient);
    ch.cx = Width(w->rcClient);
    ch.cy = Height(w->rcClient);
    ch.ptClient = POINT{w->rcWindow.left + w->rcClient.left, w->rcWindow.top + w->rcClient.top};
}

void SendChange(HWND hWnd, const Change& ch, bool bForceSize = false)
{
    if (ch.bMoved)
        CallProc(hWnd, WM_MOVE, 0, MAKELPARAM(ch.ptClient.x, ch.ptClient.y));
    if (ch.bSized || bForceSize)
        CallProc(hWnd, WM_SIZE, ch.nSizeType, MAKELPARAM(ch.cx, ch.cy));
}

RECT MaximizedRectLocked(const WindowObject& w)
{
    if (const WindowObject* parent = FindLocked(w.hParent))
        return RECT{0, 0, Width(parent->rcClient), Height(parent->rcClient)};
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

RECT MinimizedRect(const RECT& normal)
{
    return RECT{normal.left, normal.top, normal.left + GetSystemMetrics(SM_CXMINIMIZED),
                normal.top + GetSystemMetrics(SM_CYMINIMIZED)};
}

void MoveInZOrderLocked(WindowObject& w, HWND hAfter)
{
    auto& list = SiblingsLocked(w);
    std::erase(list, w.hWnd);
    const bool bTopLevel = !w.hParent;
    if (hAfter == HWND_TOPMOST && bTopLevel)
        w.dwExStyle |= WS_EX_TOPMOST;
    else if ((hAfter == HWND_NOTOPMOST || hAfter == HWND_BOTTOM) && bTopLevel)
        w.dwExStyle &= ~WS_EX_TOPMOST;
    auto firstPlain = [&] {
        return std::find_if(list.begin(), list.end(), [](HWND h) {
            const WindowObject* o = FindLocked(h);
            return !o || !(o->dwExStyle & WS_EX_TOPMOST);
        });
    };
    if (hAfter == HWND_BOTTOM) {
        list.push_back(w.hWnd);
    } else if (hAfter == HWND_TOP || hAfter == HWND_TOPMOST || hAfter == HWND_NOTOPMOST) {
        list.insert((bTopLevel && !(w.dwExStyle & WS_EX_TOPMOST)) ? firstPlain() : list.begin(), w.hWnd);
    } else {
        auto it = std::find(list.begin(), list.end(), hAfter);
        list.insert(it == list.end() ? list.begin() : it + 1, w.hWnd);
    }
    InvalidateLocked(w, nullptr, true);
}

// Shows or hides without activation; answers the previous visibility.
bool SetVisible(HWND hWnd, bool bShow)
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
    std::lock_guard guard(GetCore().lock);
    if (WindowObject* w = FindLocked(hWnd)) {
        if (bShow) {
            w->dwStyle |= WS_VISIBLE;
            InvalidateTreeLocked(*w, true);
        } else {
            w->dwStyle &= ~WS_VISIBLE;
            InvalidateBehindLocked(*w);
            if (w->queue && w->queue->hActive == hWnd)
                w->queue->hActive = nullptr;
        }
    }
    return bWas;
}

// Changes the show state (normal, maximised, minimised).
void SetShowState(HWND hWnd, DWORD dwState)
{
    Change ch;
    RECT rcOldClient{};
    {
        std::lock_guard guard(GetCore().lock);
        WindowObject* w = FindLocked(hWnd);
        if (!w || (w->dwStyle & (WS_MAXIMIZE | WS_MINIMIZE)) == dwState)
            return;
        if (!(w->dwStyle & (WS_MAXIMIZE | WS_MINIMIZE)))
            w->rcNormal = w->rcWindow;
        w->dwStyle = (w->dwStyle & ~(WS_MAXIMIZE | WS_MINIMIZE)) | dwState;
        RECT rc = w->rcNormal;
        if (dwState == WS_MAXIMIZE)
            rc = MaximizedRectLocked(*w);
        else if (dwState == WS_MINIMIZE)
            rc = MinimizedRect(w->rcNormal);
        rcOldClient = w->rcClient;
        ch = SetRectLocked(*w, rc, false);
    }
    RecalcChange(hWnd, rcOldClient, ch);
    SendChange(hWnd, ch, true);
}

bool IsTopLevel(HWND hWnd)
{
    std::lock_guard guard(GetCore().lock);
    const WindowObject* w = FindLocked(hWnd);
    return w && !w->hParent;
}

bool ContainsLocked(const RECT& rc, POINT pt) { return PtInRect(&rc, pt) != FALSE; }

} // namespace

namespace plat::detail {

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
    MarkFrameDirtyLocked(*w);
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
        return SetVisible(hWnd, false) ? TRUE : FALSE;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        SetShowState(hWnd, 0);
        bWas = SetVisible(hWnd, true);
        bActivate = true;
        break;
    case SW_SHOWMAXIMIZED:
        SetShowState(hWnd, WS_MAXIMIZE);
        bWas = SetVisible(hWnd, true);
        bActivate = true;
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        SetShowState(hWnd, WS_MINIMIZE);
        bWas = SetVisible(hWnd, true);
        bActivate = nCmdShow == SW_SHOWMINIMIZED;
        break;
    case SW_SHOW:
        bWas = SetVisible(hWnd, true);
        bActivate = true;
        break;
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
        bWas = SetVisible(hWnd, true);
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
    Change ch;
    bool bFrameResize = false;
    bool bRectChanged = false;
    RECT rcOldClient{};
    {
        std::lock_guard guard(GetCore().lock);
        WindowObject* w = FindLocked(hWnd);
        if (!w || hWnd == GetCore().hDesktop)
            return FALSE;
        RECT rc = w->rcWindow;
        if (!(uFlags & SWP_NOMOVE))
            OffsetRect(&rc, x - rc.left, y - rc.top);
        if (!(uFlags & SWP_NOSIZE)) {
            rc.right = rc.left + std::max(0, cx);
            rc.bottom = rc.top + std::max(0, cy);
        }
        const bool bNoRedraw = (uFlags & SWP_NOREDRAW) != 0;
        if (!(uFlags & SWP_NOZORDER))
            MoveInZOrderLocked(*w, hWndInsertAfter);
        if (!EqualRect(&rc, &w->rcWindow) || (uFlags & SWP_FRAMECHANGED)) {
            rcOldClient = w->rcClient;
            ch = SetRectLocked(*w, rc, bNoRedraw);
            bRectChanged = true;
        }
        if ((w->dwStyle & (WS_MAXIMIZE | WS_MINIMIZE)) == 0)
            w->rcNormal = w->rcWindow;
    }
    if (bRectChanged) {
        RecalcChange(hWnd, rcOldClient, ch);
        bFrameResize = (uFlags & SWP_FRAMECHANGED) && (Width(rcOldClient) != ch.cx || Height(rcOldClient) != ch.cy);
    }
    SendChange(hWnd, ch, bFrameResize);
    if (uFlags & SWP_SHOWWINDOW) {
        SetVisible(hWnd, true);
        if (!(uFlags & SWP_NOACTIVATE) && IsTopLevel(hWnd))
            SetActiveWindow(hWnd);
    } else if (uFlags & SWP_HIDEWINDOW) {
        SetVisible(hWnd, false);
    }
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect)
{
    if (!lpRect)
        return FALSE;
    std::lock_guard guard(GetCore().lock);
    const WindowObject* w = FindLocked(hWnd);
    if (!w)
        return FALSE;
    *lpRect = RECT{0, 0, Width(w->rcClient), Height(w->rcClient)};
    return TRUE;
}

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect)
{
    if (!lpRect)
        return FALSE;
    std::lock_guard guard(GetCore().lock);
    const WindowObject* w = FindLocked(hWnd);
    if (!w)
        return FALSE;
    const POINT origin = WindowOriginLocked(*w);
    *lpRect = RECT{origin.x, origin.y, origin.x + Width(w->rcWindow), origin.y + Height(w->rcWindow)};
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint)
{
    if (!lpPoint)
        return FALSE;
    std::lock_guard guard(GetCore().lock);
    const WindowObject* w = FindLocked(hWnd);
    if (!w)
        return FALSE;
    const POINT origin = ClientOriginLocked(*w);
    lpPoint->x += origin.x;
    lpPoint->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint)
{
    if (!lpPoint)
        return FALSE;
    std::lock_guard guard(GetCore().lock);
    const WindowObject* w = FindLocked(hWnd);
    if (!w)
        return FALSE;
    const POINT origin = ClientOriginLocked(*w);
    lpPoint->x -= origin.x;
    lpPoint->y -= origin.y;
    return TRUE;
}

int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints)
{
    std::lock_guard guard(GetCore().lock);
    POINT from{0, 0}, to{0, 0};
    if (hWndFrom) {
        const WindowObject* w = FindLocked(hWndFrom);
        if (!w)
            return 0;
        from = ClientOriginLocked(*w);
    }
    if (hWndTo) {
        const WindowObject* w = FindLocked(hWndTo);
        if (!w)
            return 0;
        to = ClientOriginLocked(*w);
    }
    const int dx = from.x - to.x, dy = from.y - to.y;
    for (UINT i = 0; lpPoints && i < cPoints; ++i) {
        lpPoints[i].x += dx;
        lpPoints[i].y += dy;
    }
    return MAKELONG(dx, dy);
}

BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle)
{
    if (!lpRect)
        return FALSE;
    if (!(dwStyle & (WS_CHILD | WS_POPUP)))
        dwStyle |= WS_CAPTION;
    const RECT in = FrameInsets(dwStyle, dwExStyle);
    lpRect->left -= in.left;
    lpRect->top -= in.top + (bMenu ? GetSystemMetrics(SM_CYMENU) : 0);
    lpRect->right += in.right;
    lpRect->bottom += in.bottom;
    return TRUE;
}

BOOL IsWindowVisible(HWND hWnd)
{
    std::lock_guard guard(GetCore().lock);
    const WindowObject* w = FindLocked(hWnd);
    return w && IsVisibleLocked(*w);
}

BOOL IsIconic(HWND hWnd)
{
    std::lock_guard guard(GetCore().lock);
    const WindowObject* w = FindLocked(hWnd);
    return w && (w->dwStyle & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hWnd)
{
    std::lock_guard guard(GetCore().lock);
    const WindowObject* w = FindLocked(hWnd);
    return w && (w->dwStyle & WS_MAXIMIZE);
}

BOOL IsChild(HWND hWndParent, HWND hWnd)
{
    std::lock_guard guard(GetCore().lock);
    const WindowObject* w = FindLocked(hWnd);
    while (w && w->hParent) {
        if (w->hParent == hWndParent)
            return TRUE;
        w = FindLocked(w->hParent);
    }
    return FALSE;
}

HWND GetParent(HWND hWnd)
{
    std::lock_guard guard(GetCore().lock);
    const WindowObject* w = FindLocked(hWnd);
    if (!w)
        return nullptr;
    if (w->hParent)
        return w->hParent;
    return (w->dwStyle & WS_POPUP) ? w->hOwner : nullptr;
}

HWND SetParent(HWND hWndChild, HWND hWndNewParent)
{
    std::lock_guard guard(GetCore().lock);
    WindowObject* w = FindLocked(hWndChild);
    WindowObject* parent = FindLocked(hWndNewParent);
    if (!w || !w->hParent || !parent || parent == w || hWndNewParent == GetCore().hDesktop)
        return nullptr; // only child windows move between parents here
    for (const WindowObject* p = parent; p; p = FindLocked(p->hParent))
        if (p == w)
            return nullptr;
    const HWND hOld = w->hParent;
    InvalidateBehindLocked(*w);
    std::erase(SiblingsLocked(*w), hWndChild);
    w->hParent = hWndNewParent;
    parent->children.insert(parent->children.begin(), hWndChild);
    InvalidateTreeLocked(*w, true);
    return hOld;
}

HWND GetWindow(HWND hWnd, UINT uCmd)
{
    std::lock_guard guard(GetCore().lock);
    const WindowObject* w = FindLocked(hWnd);
    if (!w)
        return nullptr;
    if (uCmd == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    if (uCmd == GW_OWNER)
        return w->hOwner;
    const auto& list = SiblingsLocked(*w);
    auto it = std::find(list.begin(), list.end(), hWnd);
    if (list.empty() || it == list.end())
        return nullptr;
    switch (uCmd) {
    case GW_HWNDFIRST:
        return list.front();
    case GW_HWNDLAST:
        return list.back();
    case GW_HWNDNEXT:
        return it + 1 == list.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return it == list.begin() ? nullptr : *(it - 1);
    default:
        return nullptr;
    }
}

HWND GetTopWindow(HWND hWnd)
{
    if (!hWnd) {
        std::lock_guard guard(GetCore().lock);
        return GetCore().topLevels.empty() ? nullptr : GetCore().topLevels.front();
    }
    return GetWindow(hWnd, GW_CHILD);
}

HWND GetDesktopWindow() { return GetCore().hDesktop; }

HWND GetAncestor(HWND hWnd, UINT gaFlags)
{
    std::lock_guard guard(GetCore().lock);
    WindowObject* w = FindLocked(hWnd);
    if (!w || hWnd == GetCore().hDesktop)
        return nullptr;
    switch (gaFlags) {
    case GA_PARENT:
        return w->hParent ? w->hParent : GetCore().hDesktop;
    case GA_ROOT:
        return TopLevelOfLocked(w)->hWnd;
    case GA_ROOTOWNER: {
        WindowObject* top = TopLevelOfLocked(w);
        while (WindowObject* owner = FindLocked(top->hOwner))
            top = owner;
        return top->hWnd;
    }
    default:
        return nullptr;
    }
}

HWND WindowFromPoint(POINT pt)
{
    std::lock_guard guard(GetCore().lock);
    const WindowObject* hit = nullptr;
    for (HWND h : GetCore().topLevels) {
        const WindowObject* w = FindLocked(h);
        if (w && (w->dwStyle & WS_VISIBLE) && ContainsLocked(w->rcWindow, pt)) {
            hit = w;
            break;
        }
    }
    while (hit) {
        POINT local = pt;
        const POINT origin = ClientOriginLocked(*hit);
        local.x -= origin.x;
        local.y -= origin.y;
        const RECT client{0, 0, Width(hit->rcClient), Height(hit->rcClient)};
        if (!ContainsLocked(client, local))
            break;
        const WindowObject* next = nullptr;
        for (HWND h : hit->children) {
            const WindowObject* c = FindLocked(h);
            if (c && (c->dwStyle & WS_VISIBLE) && !(c->dwStyle & WS_DISABLED) && ContainsLocked(c->rcWindow, local)) {
                next = c;
                break;
            }
        }
        if (!next)
            break;
        hit = next;
    }
    return hit ? hit->hWnd : nullptr;
}

HWND ChildWindowFromPointEx(HWND hWndParent, POINT pt, UINT uFlags)
{
    std::lock_guard guard(GetCore().lock);
    const WindowObject* parent = FindLocked(hWndParent);
    if (!parent)
        return nullptr;
    const RECT client{0, 0, Width(parent->rcClient), Height(parent->rcClient)};
    if (!ContainsLocked(client, pt))
        return nullptr;
    for (HWND h : parent->children) {
        const WindowObject* c = FindLocked(h);
        if (!c || !ContainsLocked(c->rcWindow, pt))
            continue;
        if ((uFlags & CWP_SKIPINVISIBLE) && !(c->dwStyle & WS_VISIBLE))
            continue;
        if ((uFlags & CWP_SKIPDISABLED) && (c->dwStyle & WS_DISABLED))
            continue;
        if ((uFlags & CWP_SKIPTRANSPARENT) && (c->dwExStyle & WS_EX_TRANSPARENT))
            continue;
        return h;
    }
    return hWndParent;
}

HWND ChildWindowFromPoint(HWND hWndParent, POINT pt) { return ChildWindowFromPointEx(hWndParent, pt, CWP_ALL); }

DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId)
{
    std::lock_guard guard(GetCore().lock);
    const WindowObject* w = FindLocked(hWnd);
    if (!w)
        return 0;
    if (lpdwProcessId)
        *lpdwProcessId = 1;
    return w->nThreadId;
}
