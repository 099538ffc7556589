// What a scroll bar is made of and how the mouse drives it, shared by the scroll-bar control and
// the windows' own bars: the layout of arrows, track and thumb, the hit test, the painting, and a
// tracker that turns presses, drags and the repeat timer into WM_HSCROLL / WM_VSCROLL.
#pragma once

#include "platform/wnd/WindowObject.h"

namespace plat::ctl {

using ScrollBarState = plat::detail::ScrollBarState;

enum class ScrollPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

struct ScrollLayout {
    bool bVert = true;
    RECT rcBar{0, 0, 0, 0};
    RECT rcLineUp{0, 0, 0, 0};   // the up or left arrow
    RECT rcLineDown{0, 0, 0, 0}; // the down or right arrow
    RECT rcTrack{0, 0, 0, 0};    // between the arrows
    RECT rcThumb{0, 0, 0, 0};    // empty when the bar cannot scroll
};

// The largest position the bar takes: nMax - max(nPage - 1, 0), at least nMin.
int MaxScrollPos(const ScrollBarState& s);
int ClampScrollPos(const ScrollBarState& s, int nPos);
// Whether the range is larger than the page (the bar has something to scroll).
bool ScrollBarNeeded(const ScrollBarState& s);
// Applies the fMask parts of a SCROLLINFO; answers the new position.
int ApplyScrollInfo(ScrollBarState& s, const SCROLLINFO& si);
void ReadScrollInfo(const ScrollBarState& s, SCROLLINFO& si);

// The arrows take the bar's thickness each (less when the bar is too short for both and a thumb);
// the thumb's length is the page's share of the track, at least 8 pixels, or the bar's thickness
// without a page.
ScrollLayout LayoutScrollBar(const RECT& rcBar, bool bVert, const ScrollBarState& s, bool bEnabled);
ScrollPart HitScrollBar(const ScrollLayout& layout, POINT pt);
// The position whose thumb starts at nThumbStart (a coordinate along the bar).
int PosFromThumb(const ScrollLayout& layout, const ScrollBarState& s, int nThumbStart);
// Paints the bar: the arrows as frame controls, the track in hbrTrack (pressed page areas
// darker), the thumb raised. The thumb is drawn at the tracking position during a drag.
void PaintScrollBar(HDC hdc, const ScrollLayout& layout, const ScrollBarState& s, ScrollPart pressed, bool bEnabled,
                    HBRUSH hbrTrack);

// Where a WM_VSCROLL / WM_HSCROLL request moves a scrolled view from nPos: by nLine or nPage, to
// the start (0) or to nLast, or to the tracking position of the window's bar nBar. Answers false
// for the requests that move nothing (SB_ENDSCROLL).
bool ScrollRequestPos(HWND hWnd, int nBar, int nCode, int nPos, int nLine, int nPage, int nLast, int& nNew);
// The lines a WM_MOUSEWHEEL turns the view by, three per notch: positive towards the start.
int WheelLines(WPARAM wParam);

// The bar a tracker drives: where its state lives and where its notifications go.
class ScrollTarget {
public:
    virtual ~ScrollTarget() = default;
    virtual ScrollBarState State() const = 0;
    virtual void SetTracking(bool bTracking, int nTrackPos) = 0;
    // The layout in the coordinates the tracker's points use.
    virtual ScrollLayout Layout() const = 0;
    virtual void SetPressed(ScrollPart part) = 0;
    // The window that gets WM_HSCROLL / WM_VSCROLL, the message and its lParam.
    virtual HWND NotifyWindow() const = 0;
    virtual UINT NotifyMessage() const = 0;
    virtual HWND NotifySource() const = 0;
    // The window the repeat timer runs on.
    virtual HWND TimerWindow() const = 0;
};

// One press of the mouse on a bar, from button down to button up. At most one runs per thread.
class ScrollTracker {
public:
    // Starts tracking a press at pt (layout coordinates); false when the press hits nothing that
    // scrolls. The tracker keeps the target until End.
    static bool Begin(std::shared_ptr<ScrollTarget> target, POINT pt);
    // The tracker of this thread, or NULL.
    static ScrollTracker* Active();
    void Move(POINT pt);
    void End(POINT pt);
    // Ends without a final position (capture lost, cancel mode).
    void Cancel();
    const ScrollTarget& Target() const { return *m_target; }

private:
    explicit ScrollTracker(std::shared_ptr<ScrollTarget> target) : m_target(std::move(target)) {}
    void Send(int nCode, int nPos = 0) const;
    void Repeat();
    bool StillOnPart() const;
    static void TimerProc(HWND hWnd, UINT nMsg, UINT_PTR nId, DWORD dwTime);
    void Finish();

    std::shared_ptr<ScrollTarget> m_target;
    ScrollPart m_part = ScrollPart::None;
    POINT m_ptLast{0, 0};
    int m_nGrab = 0;      // the press's distance from the thumb's start
    bool m_bRepeating = false;
};

} // namespace plat::ctl
