// Window rectangles and coordinates, visibility, relations, hit testing and the search for
// top-level windows.
#include "platform/base/debug.h"
#include "platform/wnd/Painting.h"
#include "platform/wnd/WindowCore.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

using namespace plat::detail;

namespace {

// Answers geometry, relation and hit-test queries from the window records, and moves child windows
// between parents. The public functions that look up a window take the core lock, resolve the
// handle with FindLocked and report failure when it finds nothing. Child rectangles are kept in
// the parent's client coordinates and top-level ones in screen coordinates, so results are
// converted through the window and client origins. Searches walk lists kept topmost first and stop
// at the first match, which makes z-order decide between overlapping windows.
int Width(const RECT& rc) { return rc.right - rc.left; }
int Height(const RECT& rc) { return rc.bottom - rc.top; }

// PtInRect counts the left and top edges as inside but not the right and bottom ones: a rectangle
// from 0 to 100 holds 99 and not 100, and an empty one holds no point.
bool ContainsLocked(const RECT& rc, POINT pt) { return PtInRect(&rc, pt) != FALSE; }

// Whether a point (in the coordinates of w's rectangle) hits w: inside its rectangle and region.
bool HitsLocked(const WindowObject& w, POINT pt)
{
    if (!ContainsLocked(w.rcWindow, pt))
        return false;
    // The region is kept in window coordinates, so the corner is subtracted first: with
    // rcWindow.left at 100, a point at x 130 is tested at 30. Without a region the whole rectangle
    // counts.
    return !w.rgnWindow || w.rgnWindow->Contains(pt.x - w.rcWindow.left, pt.y - w.rcWindow.top);
}

bool EqualNoCase(const std::wstring& a, LPCWSTR b)
{
    // b must not be null here; FindWindow checks that before it calls. Comparing lengths first
    // keeps the loop within both strings.
    const std::size_t n = std::wcslen(b);
    if (a.size() != n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::towupper(static_cast<wint_t>(a[i])) != std::towupper(static_cast<wint_t>(b[i])))
            return false;
    return true;
}

} // namespace

// rcClient is stored relative to the window's corner, but callers get its size at origin zero: {4,
// 30, 204, 130} is reported as {0, 0, 200, 100}.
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
    // A child's rcWindow is relative to its parent, so only its size is used here and the position
    // comes from the screen origin.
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

// The inverse of ClientToScreen: it subtracts the same client origin, so a round trip restores the
// point as long as the window has not moved in between.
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
    // A null handle stands for the screen, whose origin stays at (0, 0). A handle that is not
    // found returns 0 before any point is changed, the same value as a mapping with no offset.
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
    // From a client origin of (100, 50) to one of (30, 20) the offset is (70, 30), so the point
    // (5, 5) becomes (75, 35).
    const int dx = from.x - to.x, dy = from.y - to.y;
    for (UINT i = 0; lpPoints && i < cPoints; ++i) {
        lpPoints[i].x += dx;
        lpPoints[i].y += dy;
    }
    // The offset is returned even when lpPoints is null; each half keeps only the low 16 bits of
    // its value.
    return MAKELONG(dx, dy);
}

BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle)
{
    if (!lpRect)
        return FALSE;
    // A style with neither WS_CHILD nor WS_POPUP is an overlapped window, which has a caption even
    // if the caller did not name it.
    if (!(dwStyle & (WS_CHILD | WS_POPUP)))
        dwStyle |= WS_CAPTION;
    const RECT in = FrameInsets(dwStyle, dwExStyle);
    lpRect->left -= in.left;
    // The menu bar lies above the client area, so only the top edge moves for it: with an inset of
    // 30 and a menu of 20, a top of 100 becomes 50.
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
    // The walk starts at the window's parent, so a window is not its own child. Owners are not
    // followed, and a null hWndParent never matches.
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
    // Only a popup reports its owner here; another top-level window gets null even if it has one,
    // and GW_OWNER still finds it.
    return (w->dwStyle & WS_POPUP) ? w->hOwner : nullptr;
}

HWND SetParent(HWND hWndChild, HWND hWndNewParent)
{
    std::lock_guard guard(GetCore().lock);
    WindowObject* w = FindLocked(hWndChild);
    WindowObject* parent = FindLocked(hWndNewParent);
    if (!w || !w->hParent || !parent || parent == w || hWndNewParent == GetCore().hDesktop)
        return nullptr; // only child windows move between parents here
    // Refuses to move a window into its own descendant. That would close a loop in the hParent
    // chain, and walks up it, such as the one in IsChild, might never end.
    for (const WindowObject* p = parent; p; p = FindLocked(p->hParent))
        if (p == w)
            return nullptr;
    const HWND hOld = w->hParent;
    // The old area is invalidated and the sibling entry erased while hParent still names the old
    // parent; the order matters because both depend on where the window sits now.
    InvalidateBehindLocked(*w);
    std::erase(SiblingsLocked(*w), hWndChild);
    w->hParent = hWndNewParent;
    // The front of the list is the top of the z-order. rcWindow keeps its numbers, which now count
    // from the new parent's client area.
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
    // With siblings A, B, C from the top, GW_HWNDNEXT of B is C and GW_HWNDPREV is A; stepping
    // past either end gives null.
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
        // Unlike GetParent, this never answers with an owner: a top-level window gets the desktop.
        return w->hParent ? w->hParent : GetCore().hDesktop;
    case GA_ROOT:
        return TopLevelOfLocked(w)->hWnd;
    case GA_ROOTOWNER: {
        WindowObject* top = TopLevelOfLocked(w);
        // Climbs one owner at a time and stops at the first window whose owner is null or no
        // longer found.
        while (WindowObject* owner = FindLocked(top->hOwner))
            top = owner;
        return top->hWnd;
    }
    default:
        return nullptr;
    }
}

namespace plat::detail {

bool WindowCoversPoint(HWND hWnd, POINT ptScreen)
{
    std::lock_guard guard(GetCore().lock);
    const WindowObject* w = FindLocked(hWnd);
    if (!w)
        return false;
    // For a child with rcWindow.left 10 and screen origin 210, a screen x of 215 becomes 15, which
    // is 5 inside its left edge.
    const POINT origin = WindowOriginLocked(*w);
    // In the coordinates of the window's rectangle (its parent's client area, or the screen).
    const POINT pt{ptScreen.x - origin.x + w->rcWindow.left, ptScreen.y - origin.y + w->rcWindow.top};
    return HitsLocked(*w, pt);
}

} // namespace plat::detail

HWND WindowFromPoint(POINT pt)
{
    std::lock_guard guard(GetCore().lock);
    const WindowObject* hit = nullptr;
    for (HWND h : GetCore().topLevels) {
        const WindowObject* w = FindLocked(h);
        // Top-level rectangles are in screen coordinates, so pt is tested unconverted. A disabled
        // top-level window still counts as hit, unlike a disabled child below.
        if (w && (w->dwStyle & WS_VISIBLE) && HitsLocked(*w, pt)) {
            hit = w;
            break;
        }
    }
    while (hit) {
        // Each level starts again from the screen point, because ClientOriginLocked gives a screen
        // origin; subtracting from the previous local point would count the outer offsets twice.
        POINT local = pt;
        const POINT origin = ClientOriginLocked(*hit);
        local.x -= origin.x;
        local.y -= origin.y;
        const RECT client{0, 0, Width(hit->rcClient), Height(hit->rcClient)};
        // A point on the frame belongs to the window itself, so its children are not searched.
        if (!ContainsLocked(client, local))
            break;
        const WindowObject* next = nullptr;
        for (HWND h : hit->children) {
            const WindowObject* c = FindLocked(h);
            // A hidden or disabled child is passed over, leaving the point to a sibling beneath it
            // or, failing that, to the parent.
            if (c && (c->dwStyle & WS_VISIBLE) && !(c->dwStyle & WS_DISABLED) && HitsLocked(*c, local)) {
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

// Looks at direct children only, with pt in the parent's client coordinates. Outside the client
// area the answer is null; inside it, with no matching child, it is the parent itself.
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
        if (!c || !HitsLocked(*c, pt))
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
    // Every window reports the same process id, 1. For an unknown window the caller's variable is
    // left untouched.
    if (lpdwProcessId)
        *lpdwProcessId = 1;
    return w->nThreadId;
}

HWND FindWindow(LPCWSTR lpClassName, LPCWSTR lpWindowName)
{
    // An atom is a small integer in a pointer's place, and EqualNoCase would read it as a string
    // address.
    if (lpClassName && IS_INTRESOURCE(lpClassName)) {
        TRACE(L"FindWindow: classes are found by name, not by atom\n");
        return nullptr;
    }
    std::lock_guard guard(GetCore().lock);
    for (HWND h : GetCore().topLevels) {
        const WindowObject* w = FindLocked(h);
        if (!w || w->bDestroying)
            continue;
        // A null class or title matches any window. Class names are compared without regard to
        // case, titles exactly.
        if (lpClassName && !EqualNoCase(w->strClass, lpClassName))
            continue;
        if (lpWindowName && w->strText != lpWindowName)
            continue;
        return h;
    }
    return nullptr;
}
