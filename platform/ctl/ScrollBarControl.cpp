// The "ScrollBar" class: a scroll bar as a control of its own (SBS_HORZ, SBS_VERT), reporting to
// its parent with WM_HSCROLL / WM_VSCROLL and its own handle in lParam. As on Windows the bar does
// not move its position by itself: the parent answers each notification with SetScrollPos, and
// during a thumb drag GetScrollInfo(SIF_TRACKPOS) follows the thumb.
#include "platform/ctl/Control.h"
#include "platform/ctl/PaintHelpers.h"
#include "platform/ctl/ScrollBarLogic.h"

#include <algorithm>

namespace plat::ctl {
namespace {

class ScrollBar;

// Lets the shared tracker drive a bar that is a control. Unlike the window's own bars, its layout
// is in client coordinates, matching the points that ScrollBar::Proc passes to the tracker.
class ControlBarTarget : public ScrollTarget {
public:
    explicit ControlBarTarget(std::shared_ptr<ScrollBar> bar) : m_bar(std::move(bar)) {}
    ScrollBarState State() const override;
    void SetTracking(bool bTracking, int nTrackPos) override;
    ScrollLayout Layout() const override;
    void SetPressed(ScrollPart part) override;
    HWND NotifyWindow() const override;
    UINT NotifyMessage() const override;
    HWND NotifySource() const override;
    HWND TimerWindow() const override { return NotifySource(); }

private:
    // Shared ownership: the bar object lives at least as long as the target, even if its window is
    // destroyed in the middle of a drag.
    std::shared_ptr<ScrollBar> m_bar;
};

// The state is public because ControlBarTarget reads and writes it directly. A shared_ptr must own
// the object before a button press arrives, since shared_from_this fails without one.
class ScrollBar : public Control, public std::enable_shared_from_this<ScrollBar> {
public:
    using Control::Control;
    LRESULT Proc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

    ScrollBarState m_state;
    ScrollPart m_pressed = ScrollPart::None;
    bool Vertical() const { return (Style() & SBS_VERT) != 0; }
    ScrollLayout LayoutNow() const { return LayoutScrollBar(ClientRect(), Vertical(), m_state, Enabled()); }
    void Redraw() const { ::InvalidateRect(m_hWnd, nullptr, FALSE); }
    HWND Hwnd() const { return m_hWnd; }
    void Notify(int nCode) const
    {
        if (const HWND hParent = Parent())
            ::SendMessage(hParent, Vertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(nCode, 0), reinterpret_cast<LPARAM>(m_hWnd));
    }

private:
    // There is one active tracker at a time, perhaps another bar's. Comparing the source handle
    // keeps mouse messages sent here from moving or ending a drag that belongs elsewhere.
    bool MyTracker() const
    {
        ScrollTracker* t = ScrollTracker::Active();
        return t && t->Target().NotifySource() == m_hWnd;
    }
    void Paint();
};

ScrollBarState ControlBarTarget::State() const { return m_bar->m_state; }
void ControlBarTarget::SetTracking(bool bTracking, int nTrackPos)
{
    m_bar->m_state.bTracking = bTracking;
    m_bar->m_state.nTrackPos = nTrackPos;
    m_bar->Redraw();
}
ScrollLayout ControlBarTarget::Layout() const { return m_bar->LayoutNow(); }
// Redraws only on a real change, so repeated calls with the same part cause no repaint.
void ControlBarTarget::SetPressed(ScrollPart part)
{
    if (m_bar->m_pressed != part) {
        m_bar->m_pressed = part;
        m_bar->Redraw();
    }
}
HWND ControlBarTarget::NotifyWindow() const { return ::GetParent(m_bar->Hwnd()); }
UINT ControlBarTarget::NotifyMessage() const { return m_bar->Vertical() ? WM_VSCROLL : WM_HSCROLL; }
HWND ControlBarTarget::NotifySource() const { return m_bar->Hwnd(); }

void ScrollBar::Paint()
{
    PAINTSTRUCT ps;
    const HDC hdc = ::BeginPaint(m_hWnd, &ps);
    // The brush obtained through WM_CTLCOLORSCROLLBAR colours the track; without one the system's
    // scroll bar colour is used.
    const HBRUSH hTrack = AskColors(hdc, WM_CTLCOLORSCROLLBAR);
    PaintScrollBar(hdc, LayoutNow(), m_state, m_pressed, Enabled(), hTrack ? hTrack : GetSysColorBrush(COLOR_SCROLLBAR));
    ::EndPaint(m_hWnd, &ps);
}

LRESULT ScrollBar::Proc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // Meaningful for the mouse messages only; for others lParam holds something else and pt goes
    // unused.
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (nMsg) {
    case WM_CREATE:
        m_state.nMax = 100; // a new bar's range, as on Windows
        m_state.bSet = true;
        return 0;
    case WM_PAINT:
        Paint();
        return 0;
    // Claims the background as erased, so the bar does not flicker between an erase and its own
    // painting.
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
    // The second of two quick presses arrives as a double click and must start tracking like the
    // first, or fast clicks on an arrow would lose every other step.
    case WM_LBUTTONDBLCLK:
        if (!Enabled())
            return 0;
        // The capture is taken only when tracking has begun; it brings the moves and the release
        // here even when the pointer leaves the bar.
        if (ScrollTracker::Begin(std::make_shared<ControlBarTarget>(shared_from_this()), pt))
            ::SetCapture(m_hWnd);
        return 0;
    case WM_MOUSEMOVE:
        if (MyTracker())
            ScrollTracker::Active()->Move(pt);
        return 0;
    case WM_LBUTTONUP:
        if (MyTracker()) {
            // The release ends the tracking first: losing the capture afterwards cancels nothing.
            ScrollTracker::Active()->End(pt);
            if (::GetCapture() == m_hWnd)
                ::ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Another window taking the capture breaks off the drag, as the release would no longer
        // arrive here. After a normal release no tracker is active any more, so this does nothing.
        if (MyTracker() && reinterpret_cast<HWND>(lParam) != m_hWnd)
            ScrollTracker::Active()->Cancel();
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    // The arrow keys work only along the bar's own direction, the paging keys on both kinds. Each
    // handled key sends its code and then SB_ENDSCROLL; other keys return before that, so the
    // parent sees no end without a step.
    case WM_KEYDOWN: {
        const bool v = Vertical();
        switch (wParam) {
        case VK_UP: if (v) Notify(SB_LINEUP); break;
        case VK_DOWN: if (v) Notify(SB_LINEDOWN); break;
        case VK_LEFT: if (!v) Notify(SB_LINELEFT); break;
        case VK_RIGHT: if (!v) Notify(SB_LINERIGHT); break;
        case VK_PRIOR: Notify(SB_PAGEUP); break;
        case VK_NEXT: Notify(SB_PAGEDOWN); break;
        case VK_HOME: Notify(SB_TOP); break;
        case VK_END: Notify(SB_BOTTOM); break;
        default: return 0;
        }
        Notify(SB_ENDSCROLL);
        return 0;
    }
    case SBM_SETPOS: {
        const int old = m_state.nPos;
        // The position is forced into the valid range before it is stored; the answer is the one
        // held before.
        m_state.nPos = ClampScrollPos(m_state, static_cast<int>(wParam));
        if (lParam)
            Redraw();
        return old;
    }
    case SBM_GETPOS:
        return m_state.nPos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        const int old = m_state.nPos;
        // With SIF_RANGE alone the zeros for page and position are fillers that the mask leaves
        // out. The answer is the position from before the change.
        SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, static_cast<int>(wParam), static_cast<int>(lParam), 0, 0, 0};
        ApplyScrollInfo(m_state, si);
        if (nMsg == SBM_SETRANGEREDRAW)
            Redraw();
        return old;
    }
    case SBM_GETRANGE:
        if (wParam)
            *reinterpret_cast<LPINT>(wParam) = m_state.nMin;
        if (lParam)
            *reinterpret_cast<LPINT>(lParam) = m_state.nMax;
        return 0;
    case SBM_SETSCROLLINFO: {
        const auto* si = reinterpret_cast<const SCROLLINFO*>(lParam);
        if (!si)
            return m_state.nPos;
        const int pos = ApplyScrollInfo(m_state, *si);
        // With this flag a bar that has nothing to scroll gets both arrows disabled, and enabled
        // again once it has. This replaces what SBM_ENABLE_ARROWS set before.
        if (si->fMask & SIF_DISABLENOSCROLL)
            m_state.nDisabled = ScrollBarNeeded(m_state) ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH;
        if (wParam)
            Redraw();
        return pos;
    }
    case SBM_GETSCROLLINFO: {
        auto* si = reinterpret_cast<SCROLLINFO*>(lParam);
        if (!si)
            return FALSE;
        ReadScrollInfo(m_state, *si);
        return TRUE;
    }
    case SBM_ENABLE_ARROWS:
        // The bits name the arrows to disable, so zero enables both.
        m_state.nDisabled = static_cast<UINT>(wParam) & ESB_DISABLE_BOTH;
        Redraw();
        return TRUE;
    // The enabled state is not stored here: Paint and LayoutNow ask for it each time, so a redraw
    // is enough.
    case WM_ENABLE:
        Redraw();
        return 0;
    default:
        return Control::Proc(nMsg, wParam, lParam);
    }
}

} // namespace

LRESULT ScrollBarClassProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc<ScrollBar>(hWnd, nMsg, wParam, lParam);
}

} // namespace plat::ctl
