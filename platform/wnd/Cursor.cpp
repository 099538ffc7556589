// The mouse cursor: its picture, its display count, its position and its confinement.
#include "platform/wnd/CursorState.h"

#include "platform/wnd/winuser.h"

#include <algorithm>
#include <mutex>
#include <optional>

namespace plat::detail {
namespace {

// Holds one process-wide cursor state behind a mutex and serves the Win32 cursor calls from it.
// Moves, whether from SetCursorPos or from injected input, meet in MoveCursorTo, which clamps the
// point before storing it. ClipCursor changes the confinement and clamps the stored point again,
// so GetCursorPos can hand it out unchecked.
struct CursorTable {
    std::mutex lock;
    POINT pt{0, 0};
    std::optional<RECT> clip;
    HCURSOR hCursor = nullptr;
    int nShow = 0;
};

CursorTable& Cursor()
{
    static CursorTable* table = new CursorTable; // outlives static destruction, like the other tables
    return *table;
}

// Inside the confinement: a clip rectangle's right and bottom edges are outside it.
POINT ClampLocked(const CursorTable& c, POINT pt)
{
    // The caller holds c.lock; the mutex is not recursive, so taking it here would deadlock.
    if (!c.clip)
        return pt;
    const RECT& rc = *c.clip;
    // With left 10 and right 20, x = 25 becomes 19. The inner max keeps the upper bound from
    // falling below the lower one, which std::clamp requires, so an empty rectangle yields its
    // left edge.
    pt.x = std::clamp<LONG>(pt.x, rc.left, std::max(rc.left, rc.right - 1));
    pt.y = std::clamp<LONG>(pt.y, rc.top, std::max(rc.top, rc.bottom - 1));
    return pt;
}

} // namespace

POINT MoveCursorTo(POINT ptScreen)
{
    CursorTable& c = Cursor();
    std::lock_guard guard(c.lock);
    c.pt = ClampLocked(c, ptScreen);
    return c.pt;
}

} // namespace plat::detail

using plat::detail::Cursor;

HCURSOR SetCursor(HCURSOR hCursor)
{
    auto& c = Cursor();
    std::lock_guard guard(c.lock);
    const HCURSOR hOld = c.hCursor;
    c.hCursor = hCursor;
    return hOld;
}

HCURSOR GetCursor()
{
    auto& c = Cursor();
    std::lock_guard guard(c.lock);
    return c.hCursor;
}

int ShowCursor(BOOL bShow)
{
    auto& c = Cursor();
    std::lock_guard guard(c.lock);
    // Calls nest: from 0, two hides give -2, and two shows are needed to return to 0.
    c.nShow += bShow ? 1 : -1;
    return c.nShow;
}

BOOL GetCursorPos(LPPOINT lpPoint)
{
    if (!lpPoint)
        return FALSE;
    auto& c = Cursor();
    std::lock_guard guard(c.lock);
    *lpPoint = c.pt;
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    // Takes no lock here, because MoveCursorTo locks the table itself.
    plat::detail::MoveCursorTo(POINT{x, y});
    return TRUE;
}

BOOL ClipCursor(const RECT* lpRect)
{
    auto& c = Cursor();
    std::lock_guard guard(c.lock);
    if (!lpRect) {
        c.clip.reset();
        return TRUE;
    }
    // Swapped edges are put in order first, so left 20 and right 10 confine to 10..20.
    RECT rc{std::min(lpRect->left, lpRect->right), std::min(lpRect->top, lpRect->bottom),
            std::max(lpRect->left, lpRect->right), std::max(lpRect->top, lpRect->bottom)};
    // Confined to the screen as well, as the system confines it.
    const RECT screen{0, 0, GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    IntersectRect(&rc, &rc, &screen);
    c.clip = rc;
    // A cursor outside the new rectangle moves in at once, not at the next mouse event.
    c.pt = plat::detail::ClampLocked(c, c.pt);
    return TRUE;
}

BOOL GetClipCursor(LPRECT lpRect)
{
    // Without a confinement the answer is the whole virtual screen, not an empty rectangle.
    if (!lpRect)
        return FALSE;
    auto& c = Cursor();
    std::lock_guard guard(c.lock);
    *lpRect = c.clip ? *c.clip : RECT{0, 0, GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    return TRUE;
}
