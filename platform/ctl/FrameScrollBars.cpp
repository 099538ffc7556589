/*
 * Places, paints, hit-tests and tracks the scroll bars that belong to a window's own frame.
 * ReadFrame copies what is needed from the window object under the core lock, and BarRects derives
 * the rectangles from that copy, so painting and hit testing work on one consistent snapshot. A
 * press builds a WindowBarTarget for the ScrollTracker and then takes the mouse grab, which feeds
 * the tracker until the button goes up. The target writes tracking state back into the window
 * object and has the frame redrawn. Rectangles are in window coordinates, while the mouse and the
 * tracker use screen coordinates.
 */
#include "platform/ctl/FrameScrollBars.h"

#include "platform/ctl/PaintHelpers.h"
#include "platform/ctl/ScrollBarLogic.h"
#include "platform/wnd/InputState.h"
#include "platform/wnd/WindowCore.h"

#include <memory>
#include <utility>

using namespace plat::detail;

namespace plat::ctl {
namespace {

// A copy of the window's data that stays usable once the lock is released. bars is indexed by
// SB_HORZ (0) and SB_VERT (1), like the window's own scroll array.
struct FrameInfo {
    bool bValid = false;
    int nWidth = 0, nHeight = 0;
    RECT rcClient{0, 0, 0, 0}; // window coordinates
    DWORD dwStyle = 0;
    POINT ptOrigin{0, 0};      // the window's top-left corner on the screen
    ScrollBarState bars[2];
};

FrameInfo ReadFrame(HWND hWnd)
{
    FrameInfo f;
    std::lock_guard guard(GetCore().lock);
    const WindowObject* w = FindLocked(hWnd);
    // An unknown window leaves bValid false, which BarRects turns into empty rectangles, so
    // callers then paint and hit nothing.
    if (!w)
        return f;
    f.bValid = true;
    f.nWidth = w->rcWindow.right - w->rcWindow.left;
    f.nHeight = w->rcWindow.bottom - w->rcWindow.top;
    f.rcClient = w->rcClient;
    f.dwStyle = w->dwStyle;
    f.ptOrigin = WindowOriginLocked(*w);
    f.bars[0] = w->scroll[0];
    f.bars[1] = w->scroll[1];
    return f;
}

WindowBarRects BarRects(const FrameInfo& f)
{
    WindowBarRects r;
    if (!f.bValid)
        return r;
    const RECT whole{0, 0, f.nWidth, f.nHeight};
    const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
    if (f.dwStyle & WS_VSCROLL) {
        // The bar lies just outside the client area, so the client rectangle must already leave
        // room for it. With a window 200 wide and cx = 17, a client edge at 180 gives 180 to 197;
        // an edge at 190 leaves 10 pixels after clipping and the bar is dropped.
        const RECT rc{f.rcClient.right, f.rcClient.top, f.rcClient.right + cx, f.rcClient.bottom};
        IntersectRect(&r.rcVert, &rc, &whole);
        if (r.rcVert.right - r.rcVert.left < cx)
            r.rcVert = RECT{0, 0, 0, 0}; // the window keeps no room for it
    }
    if (f.dwStyle & WS_HSCROLL) {
        const RECT rc{f.rcClient.left, f.rcClient.bottom, f.rcClient.right, f.rcClient.bottom + cy};
        IntersectRect(&r.rcHorz, &rc, &whole);
        if (r.rcHorz.bottom - r.rcHorz.top < cy)
            r.rcHorz = RECT{0, 0, 0, 0};
    }
    // The corner exists only when both bars got their room; with one bar it stays empty.
    if (!IsRectEmpty(&r.rcVert) && !IsRectEmpty(&r.rcHorz))
        r.rcSizeBox = RECT{r.rcVert.left, r.rcHorz.top, r.rcVert.right, r.rcHorz.bottom};
    return r;
}

// The grab callback captures nothing, so the replaced grab waits here, one slot per thread, until
// the callback puts it back.
thread_local MouseGrab t_outerGrab; // the grab a press on a bar replaced

// The window's own bar as a tracker drives it, in screen coordinates.
class WindowBarTarget : public ScrollTarget {
public:
    // nBar must be SB_HORZ or SB_VERT, since it indexes the two-entry scroll arrays unchecked.
    WindowBarTarget(HWND hWnd, int nBar) : m_hWnd(hWnd), m_nBar(nBar) {}

    ScrollBarState State() const override { return ReadFrame(m_hWnd).bars[m_nBar]; }
    void SetTracking(bool bTracking, int nTrackPos) override
    {
        Update([&](ScrollBarState& s) {
            s.bTracking = bTracking;
            s.nTrackPos = nTrackPos;
        });
    }
    ScrollLayout Layout() const override
    {
        // Read afresh at each call, so the tracker follows a window that moves, resizes or changes
        // its range while the bar is held.
        const FrameInfo f = ReadFrame(m_hWnd);
        const WindowBarRects r = BarRects(f);
        RECT rc = m_nBar == SB_VERT ? r.rcVert : r.rcHorz;
        OffsetRect(&rc, f.ptOrigin.x, f.ptOrigin.y);
        return LayoutScrollBar(rc, m_nBar == SB_VERT, f.bars[m_nBar], IsWindowEnabled(m_hWnd) != FALSE);
    }
    void SetPressed(ScrollPart part) override { Update([&](ScrollBarState& s) { s.nPressed = static_cast<int>(part); }); }
    HWND NotifyWindow() const override { return m_hWnd; }
    UINT NotifyMessage() const override { return m_nBar == SB_VERT ? WM_VSCROLL : WM_HSCROLL; }
    // A null source marks the message as coming from the window's own bar, as WM_HSCROLL and
    // WM_VSCROLL define it, and not from a scroll bar control.
    HWND NotifySource() const override { return nullptr; }
    HWND TimerWindow() const override { return m_hWnd; }

private:
    // Changes the bar's state under the lock and redraws after the inner scope has released it,
    // because painting reads the frame under that same lock. If the window is gone, nothing is
    // changed or redrawn.
    template <class F>
    void Update(F change)
    {
        {
            std::lock_guard guard(GetCore().lock);
            WindowObject* w = FindLocked(m_hWnd);
            if (!w)
                return;
            change(w->scroll[m_nBar]);
        }
        RedrawFrame(m_hWnd);
    }

    HWND m_hWnd;
    int m_nBar;
};

} // namespace

WindowBarRects WindowScrollBarRects(HWND hWnd) { return BarRects(ReadFrame(hWnd)); }

void PaintWindowScrollBars(HWND hWnd, HDC hdc)
{
    const FrameInfo f = ReadFrame(hWnd);
    const WindowBarRects bars = BarRects(f);
    if (IsRectEmpty(&bars.rcVert) && IsRectEmpty(&bars.rcHorz))
        return;
    const bool bEnabled = IsWindowEnabled(hWnd) != FALSE;
    const HBRUSH hbrTrack = GetSysColorBrush(COLOR_SCROLLBAR);
    for (int nBar : {SB_HORZ, SB_VERT}) {
        const RECT& rcBar = nBar == SB_VERT ? bars.rcVert : bars.rcHorz;
        if (IsRectEmpty(&rcBar))
            continue;
        const ScrollBarState& s = f.bars[nBar];
        // nPressed holds the ScrollPart that SetPressed stored as an int, so the held part is
        // painted pressed.
        PaintScrollBar(hdc, LayoutScrollBar(rcBar, nBar == SB_VERT, s, bEnabled), s, static_cast<ScrollPart>(s.nPressed),
                       bEnabled, hbrTrack);
    }
    Fill(hdc, bars.rcSizeBox, GetSysColor(COLOR_3DFACE));
}

LRESULT HitTestScrollBars(HWND hWnd, POINT ptScreen)
{
    const FrameInfo f = ReadFrame(hWnd);
    const WindowBarRects bars = BarRects(f);
    // From screen to window coordinates: with the origin at (100, 50), the point (285, 80) becomes
    // (185, 30).
    const POINT pt{ptScreen.x - f.ptOrigin.x, ptScreen.y - f.ptOrigin.y};
    if (PtInRect(&bars.rcVert, pt))
        return HTVSCROLL;
    if (PtInRect(&bars.rcHorz, pt))
        return HTHSCROLL;
    return HTNOWHERE;
}

bool BeginWindowScrollTracking(HWND hWnd, UINT nHit, POINT ptScreen)
{
    if (nHit != HTVSCROLL && nHit != HTHSCROLL)
        return false;
    auto target = std::make_shared<WindowBarTarget>(hWnd, nHit == HTVSCROLL ? SB_VERT : SB_HORZ);
    // The grab is taken only after the tracker has accepted the press; a refusal leaves the mouse
    // routing untouched.
    if (!ScrollTracker::Begin(target, ptScreen))
        return false;
    // The grab the press replaced comes back when the bar is let go.
    t_outerGrab = SetMouseGrab([](UINT nMsg, POINT pt, UINT) {
        ScrollTracker* t = ScrollTracker::Active();
        // Tracking can end without a button release reaching this callback. The outer grab then
        // goes back in place, and false lets this message go its normal way.
        if (!t) {
            SetMouseGrab(std::exchange(t_outerGrab, {}));
            return false;
        }
        if (nMsg == WM_MOUSEMOVE) {
            t->Move(pt);
        } else if (nMsg == WM_LBUTTONUP) {
            // The outer grab returns before End runs, so whatever End sets off meets the normal
            // mouse routing, and a grab taken meanwhile is not overwritten.
            SetMouseGrab(std::exchange(t_outerGrab, {}));
            t->End(pt);
        }
        return true; // nothing else reaches the windows while the bar is held
    });
    return true;
}

} // namespace plat::ctl
