/*
 * Models a scroll bar as plain state plus a layout computed on demand. LayoutScrollBar turns state
 * into rectangles, HitScrollBar and PaintScrollBar read those rectangles, and PosFromThumb goes
 * back from a thumb coordinate to a position. ScrollTracker::Begin, Move and End carry one mouse
 * press through these functions and send the scroll messages. The running tracker is held in a
 * thread-local pointer, which the timer callback also uses to find it. Handlers may end the
 * tracking from inside a message, so the order of steps around each send matters.
 */
#include "platform/ctl/ScrollBarLogic.h"

#include "platform/ctl/PaintHelpers.h"

#include <algorithm>
#include <memory>

namespace plat::ctl {
namespace {

// Begin, TimerProc and Finish must use the same id: setting it again on the same window replaces
// the running timer, and Finish kills it by this id.
constexpr UINT_PTR kRepeatTimer = 0xFFF7;
constexpr UINT kFirstRepeat = 400; // ms before a held arrow or page area repeats
constexpr UINT kRepeat = 50;       // ms between repeats
constexpr int kMinThumb = 8;

// Owns the running tracker; empty when no press is being tracked. Begin fills it and Finish takes
// the tracker out.
thread_local std::unique_ptr<ScrollTracker> t_tracker;

int Along(const RECT& rc, bool bVert) { return bVert ? rc.bottom - rc.top : rc.right - rc.left; }
int Across(const RECT& rc, bool bVert) { return bVert ? rc.right - rc.left : rc.bottom - rc.top; }
int Start(const RECT& rc, bool bVert) { return bVert ? rc.top : rc.left; }
int Coord(POINT pt, bool bVert) { return bVert ? pt.y : pt.x; }

RECT Span(const RECT& bar, bool bVert, int from, int to)
{
    return bVert ? RECT{bar.left, from, bar.right, to} : RECT{from, bar.top, to, bar.bottom};
}

} // namespace

// With 0..99 and a page of 10 the last position is 99 - 9 = 90, where the page shows 90..99. The
// outer max keeps the result from falling below nMin, which std::clamp needs in ClampScrollPos.
int MaxScrollPos(const ScrollBarState& s) { return std::max(s.nMin, s.nMax - std::max(static_cast<int>(s.nPage) - 1, 0)); }

int ClampScrollPos(const ScrollBarState& s, int nPos) { return std::clamp(nPos, s.nMin, MaxScrollPos(s)); }

bool ScrollBarNeeded(const ScrollBarState& s)
{
    if (s.nMax <= s.nMin)
        return false;
    // Both ends count, so 0..99 is 100 positions: a page of 100 needs no bar, a page of 99 does.
    // Widened because the difference of two ints may not fit an int.
    const long long range = static_cast<long long>(s.nMax) - s.nMin + 1;
    return s.nPage == 0 || static_cast<long long>(s.nPage) < range;
}

// The order matters: the page is limited by the new range, and the position is clamped last
// against both. With a page of 10, shrinking 0..99 to 0..49 moves position 90 to 40 even without
// SIF_POS.
int ApplyScrollInfo(ScrollBarState& s, const SCROLLINFO& si)
{
    if (si.fMask & SIF_RANGE) {
        s.nMin = si.nMin;
        s.nMax = std::max(si.nMin, si.nMax);
    }
    if (si.fMask & SIF_PAGE) {
        const long long range = static_cast<long long>(s.nMax) - s.nMin + 1;
        s.nPage = static_cast<UINT>(std::min<long long>(si.nPage, range));
    }
    if (si.fMask & SIF_POS)
        s.nPos = si.nPos;
    s.nPos = ClampScrollPos(s, s.nPos);
    s.bSet = true;
    return s.nPos;
}

// Writes just the fields named in fMask; the others keep what the caller put there. Outside a drag
// the tracking position reads as the normal position.
void ReadScrollInfo(const ScrollBarState& s, SCROLLINFO& si)
{
    if (si.fMask & SIF_RANGE) {
        si.nMin = s.nMin;
        si.nMax = s.nMax;
    }
    if (si.fMask & SIF_PAGE)
        si.nPage = s.nPage;
    if (si.fMask & SIF_POS)
        si.nPos = s.nPos;
    if (si.fMask & SIF_TRACKPOS)
        si.nTrackPos = s.bTracking ? s.nTrackPos : s.nPos;
}

// A vertical bar 16 wide and 100 long has 16-pixel arrows and a track of 68. With 0..99, page 10
// and position 45, the thumb is 68 * 10 / 100 = 6, raised to 8, and its offset is 60 * 45 / 90 =
// 30, so it covers 46..54.
ScrollLayout LayoutScrollBar(const RECT& rcBar, bool bVert, const ScrollBarState& s, bool bEnabled)
{
    ScrollLayout l;
    l.bVert = bVert;
    l.rcBar = rcBar;
    const int length = Along(rcBar, bVert);
    const int start = Start(rcBar, bVert);
    int arrow = Across(rcBar, bVert);
    if (2 * arrow > length)
        arrow = length / 2;
    l.rcLineUp = Span(rcBar, bVert, start, start + arrow);
    l.rcLineDown = Span(rcBar, bVert, start + length - arrow, start + length);
    l.rcTrack = Span(rcBar, bVert, start + arrow, start + length - arrow);
    const int track = length - 2 * arrow;
    // The arrows and track are already set here; the thumb stays empty, which the hit test and the
    // painting take as no thumb and no page areas.
    if (!bEnabled || !ScrollBarNeeded(s) || s.nDisabled == ESB_DISABLE_BOTH)
        return l;
    int thumb = Across(rcBar, bVert);
    if (s.nPage > 0) {
        const long long range = static_cast<long long>(s.nMax) - s.nMin + 1;
        thumb = static_cast<int>(static_cast<long long>(track) * s.nPage / range);
        thumb = std::max(thumb, kMinThumb);
    }
    if (thumb > track || track < kMinThumb)
        return l; // no room for a thumb
    // During a drag the thumb follows the tracking position, while nPos stays as it was.
    const int pos = s.bTracking ? s.nTrackPos : s.nPos;
    const int span = MaxScrollPos(s) - s.nMin;
    const int offset =
        span > 0 ? static_cast<int>(static_cast<long long>(track - thumb) * (ClampScrollPos(s, pos) - s.nMin) / span) : 0;
    const int thumbStart = start + arrow + offset;
    l.rcThumb = Span(rcBar, bVert, thumbStart, thumbStart + thumb);
    return l;
}

// PtInRect leaves out the right and bottom edges, so neighbouring parts share no pixel. By the
// last line the point can only be on the track beside the thumb.
ScrollPart HitScrollBar(const ScrollLayout& l, POINT pt)
{
    if (!PtInRect(&l.rcBar, pt))
        return ScrollPart::None;
    if (PtInRect(&l.rcLineUp, pt))
        return ScrollPart::LineUp;
    if (PtInRect(&l.rcLineDown, pt))
        return ScrollPart::LineDown;
    if (IsRectEmpty(&l.rcThumb))
        return ScrollPart::None;
    if (PtInRect(&l.rcThumb, pt))
        return ScrollPart::Thumb;
    return Coord(pt, l.bVert) < Start(l.rcThumb, l.bVert) ? ScrollPart::PageUp : ScrollPart::PageDown;
}

// The inverse of the offset in LayoutScrollBar. With a track from 16 to 84 and a thumb of 8, a
// start of 46 gives offset 30 and (30 * 90 + 30) / 60 = 45. Starts beyond the track are clamped,
// so dragging past an end gives nMin or the largest position.
int PosFromThumb(const ScrollLayout& l, const ScrollBarState& s, int nThumbStart)
{
    const int track = Along(l.rcTrack, l.bVert);
    const int thumb = Along(l.rcThumb, l.bVert);
    const int room = track - thumb;
    if (room <= 0)
        return s.nMin;
    const int offset = std::clamp(nThumbStart - Start(l.rcTrack, l.bVert), 0, room);
    const int span = MaxScrollPos(s) - s.nMin;
    // Rounded to the nearest position, so that a thumb put back where it was gives the same position.
    return s.nMin + static_cast<int>((static_cast<long long>(offset) * span + room / 2) / room);
}

void PaintScrollBar(HDC hdc, const ScrollLayout& l, const ScrollBarState& s, ScrollPart pressed, bool bEnabled,
                    HBRUSH hbrTrack)
{
    const bool bActive = bEnabled && ScrollBarNeeded(s) && s.nDisabled != ESB_DISABLE_BOTH;
    // An arrow is greyed when the whole bar is inactive or when its own disable bit is set.
    auto arrowState = [&](ScrollPart part, UINT nDisableBit) {
        UINT st = 0;
        if (!bActive || (s.nDisabled & nDisableBit))
            st |= DFCS_INACTIVE;
        if (pressed == part)
            st |= DFCS_PUSHED;
        return st;
    };
    RECT up = l.rcLineUp, down = l.rcLineDown;
    DrawFrameControl(hdc, &up, DFC_SCROLL, (l.bVert ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | arrowState(ScrollPart::LineUp, ESB_DISABLE_LTUP));
    DrawFrameControl(hdc, &down, DFC_SCROLL,
                     (l.bVert ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | arrowState(ScrollPart::LineDown, ESB_DISABLE_RTDN));
    ::FillRect(hdc, &l.rcTrack, hbrTrack);
    if (IsRectEmpty(&l.rcThumb))
        return;
    if (pressed == ScrollPart::PageUp || pressed == ScrollPart::PageDown) {
        const int t0 = Start(l.rcTrack, l.bVert), t1 = t0 + Along(l.rcTrack, l.bVert);
        const int th0 = Start(l.rcThumb, l.bVert), th1 = th0 + Along(l.rcThumb, l.bVert);
        const RECT area = pressed == ScrollPart::PageUp ? Span(l.rcBar, l.bVert, t0, th0) : Span(l.rcBar, l.bVert, th1, t1);
        Fill(hdc, area, GetSysColor(COLOR_3DDKSHADOW));
    }
    RECT thumb = l.rcThumb;
    DrawEdge(hdc, &thumb, EDGE_RAISED, BF_RECT | BF_SOFT | BF_MIDDLE);
}

// The result isn't clamped to any range, and nNew is left untouched when the answer is false.
bool ScrollRequestPos(HWND hWnd, int nBar, int nCode, int nPos, int nLine, int nPage, int nLast, int& nNew)
{
    switch (nCode) {
    case SB_LINEUP: nNew = nPos - nLine; return true;
    case SB_LINEDOWN: nNew = nPos + nLine; return true;
    case SB_PAGEUP: nNew = nPos - nPage; return true;
    case SB_PAGEDOWN: nNew = nPos + nPage; return true;
    case SB_TOP: nNew = 0; return true;
    case SB_BOTTOM: nNew = nLast; return true;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // Asks the bar for the position, since the message itself carries only 16 bits of it.
        SCROLLINFO si{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
        ::GetScrollInfo(hWnd, nBar, &si);
        nNew = si.nTrackPos;
        return true;
    }
    default: return false;
    }
}

// The cast to short keeps the sign: 120 gives 3, -240 gives -6. The division comes first, so a
// turn of less than a full notch gives 0.
int WheelLines(WPARAM wParam) { return 3 * (static_cast<short>(HIWORD(wParam)) / WHEEL_DELTA); }

bool ScrollTracker::Begin(std::shared_ptr<ScrollTarget> target, POINT pt)
{
    if (!target || t_tracker)
        return false;
    const ScrollLayout l = target->Layout();
    const ScrollBarState s = target->State();
    const ScrollPart part = HitScrollBar(l, pt);
    if (part == ScrollPart::None)
        return false;
    if ((part == ScrollPart::LineUp && (s.nDisabled & ESB_DISABLE_LTUP)) ||
        (part == ScrollPart::LineDown && (s.nDisabled & ESB_DISABLE_RTDN)))
        return false;
    // The constructor is private, so std::make_unique could not call it.
    t_tracker.reset(new ScrollTracker(std::move(target)));
    ScrollTracker& t = *t_tracker;
    t.m_part = part;
    t.m_ptLast = pt;
    t.m_target->SetPressed(part == ScrollPart::Thumb ? ScrollPart::None : part);
    if (part == ScrollPart::Thumb) {
        // Keeps the thumb from jumping to the pointer: a press at 50 on a thumb starting at 46
        // stores 4, and a move to 60 then asks for a thumb start of 56.
        t.m_nGrab = Coord(pt, l.bVert) - Start(l.rcThumb, l.bVert);
        t.m_target->SetTracking(true, s.nPos);
        return true;
    }
    // The first step goes out at once; the timer only supplies the later ones.
    t.Send(part == ScrollPart::LineUp ? SB_LINEUP : part == ScrollPart::LineDown ? SB_LINEDOWN
           : part == ScrollPart::PageUp ? SB_PAGEUP
                                        : SB_PAGEDOWN);
    if (t_tracker.get() == &t) // the notification may have ended the tracking
        ::SetTimer(t.m_target->TimerWindow(), kRepeatTimer, kFirstRepeat, &ScrollTracker::TimerProc);
    return true;
}

ScrollTracker* ScrollTracker::Active() { return t_tracker.get(); }

// The receiver may end the tracking and destroy this object before SendMessage returns, so no
// member may be used after the call.
void ScrollTracker::Send(int nCode, int nPos) const
{
    const HWND hNotify = m_target->NotifyWindow();
    if (hNotify)
        ::SendMessage(hNotify, m_target->NotifyMessage(), MAKEWPARAM(nCode, static_cast<WORD>(nPos)),
                      reinterpret_cast<LPARAM>(m_target->NotifySource()));
}

// Takes a fresh layout each time, because the thumb moves with the steps: a held page area stops
// repeating once the thumb arrives under the pointer.
bool ScrollTracker::StillOnPart() const
{
    const ScrollPart now = HitScrollBar(m_target->Layout(), m_ptLast);
    return now == m_part;
}

void ScrollTracker::Move(POINT pt)
{
    m_ptLast = pt;
    if (m_part == ScrollPart::Thumb) {
        const ScrollLayout l = m_target->Layout();
        const ScrollBarState s = m_target->State();
        const int nPos = PosFromThumb(l, s, Coord(pt, l.bVert) - m_nGrab);
        if (nPos == s.nTrackPos)
            return;
        // Set before the message, so that the state already holds the new position when the
        // handler runs.
        m_target->SetTracking(true, nPos);
        Send(SB_THUMBTRACK, nPos);
        return;
    }
    // The pressed look follows the pointer on and off the part held.
    m_target->SetPressed(StillOnPart() ? m_part : ScrollPart::None);
}

// The timer keeps running while the pointer is off the part, so the steps resume when it comes
// back.
void ScrollTracker::Repeat()
{
    if (m_part == ScrollPart::Thumb || !StillOnPart())
        return;
    Send(m_part == ScrollPart::LineUp ? SB_LINEUP : m_part == ScrollPart::LineDown ? SB_LINEDOWN
         : m_part == ScrollPart::PageUp ? SB_PAGEUP
                                        : SB_PAGEDOWN);
}

void ScrollTracker::TimerProc(HWND hWnd, UINT, UINT_PTR nId, DWORD)
{
    ScrollTracker* t = Active();
    // A tick may arrive after its press has ended, or for another window; its timer is then
    // removed.
    if (!t || t->m_target->TimerWindow() != hWnd) {
        ::KillTimer(hWnd, nId);
        return;
    }
    // The first tick swaps the long initial delay for the short interval.
    if (!t->m_bRepeating) {
        t->m_bRepeating = true;
        ::SetTimer(hWnd, kRepeatTimer, kRepeat, &ScrollTracker::TimerProc);
    }
    t->Repeat();
}

void ScrollTracker::End(POINT pt)
{
    m_ptLast = pt;
    if (m_part == ScrollPart::Thumb) {
        // Uses the position from the last Move, not one computed from pt. It is sent before Finish
        // clears the tracking, so the handler can still read it as the tracking position.
        const ScrollBarState s = m_target->State();
        Send(SB_THUMBPOSITION, s.nTrackPos);
    }
    Finish();
}

void ScrollTracker::Cancel() { Finish(); }

// With t_tracker emptied first, Active answers NULL during the calls below. The timer is killed
// before SB_ENDSCROLL goes out, since a new press started by its handler would use the same timer
// id.
void ScrollTracker::Finish()
{
    // Keeps the tracker alive until the end of this call, which the notifications may re-enter.
    std::unique_ptr<ScrollTracker> self = std::move(t_tracker);
    ::KillTimer(m_target->TimerWindow(), kRepeatTimer);
    m_target->SetTracking(false, m_target->State().nPos);
    m_target->SetPressed(ScrollPart::None);
    Send(SB_ENDSCROLL);
}

} // namespace plat::ctl
