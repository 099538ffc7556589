/*
 * Draws and hit-tests what a window shows outside its client area: edges, caption, its own scroll
 * bars and the corner box between them. Painting, hit-testing and layout each start from a
 * snapshot of the window taken under the core lock and derive the bar rectangles from it by one
 * rule, so what is drawn and what answers the mouse agree. Drawing uses window coordinates, while
 * mouse points and the tracker's layout are on the screen; the window's origin converts between
 * them. A drag goes from a mouse grab to the shared tracker, which writes its state back into the
 * window and has the frame redrawn.
 */
#include "platform/ctl/NonClient.h"

#include "platform/ctl/PaintHelpers.h"
#include "platform/ctl/ScrollBarLogic.h"
#include "platform/wnd/InputState.h"
#include "platform/wnd/WindowCore.h"

#include <algorithm>
#include <cwchar>

using namespace plat::detail;

namespace plat::ctl {
namespace {

// A copy of the window's data, so that layout and painting need not hold the core lock. It does
// not follow later changes; a new ReadFrame is needed to see them.
struct FrameInfo {
    bool bValid = false;
    int nWidth = 0, nHeight = 0;
    RECT rcClient{0, 0, 0, 0}; // window coordinates
    DWORD dwStyle = 0, dwExStyle = 0;
    POINT ptOrigin{0, 0};      // the window's top-left corner on the screen
    bool bTopLevel = false;
    // Indexed by SB_HORZ (0) and SB_VERT (1), like the window's own scroll array.
    ScrollBarState bars[2];
};

FrameInfo ReadFrame(HWND hWnd)
{
    FrameInfo f;
    std::lock_guard guard(GetCore().lock);
    const WindowObject* w = FindLocked(hWnd);
    // An unknown handle leaves bValid false, which BarRects and PaintNonClient check before they
    // use the rest.
    if (!w)
        return f;
    f.bValid = true;
    f.nWidth = w->rcWindow.right - w->rcWindow.left;
    f.nHeight = w->rcWindow.bottom - w->rcWindow.top;
    f.rcClient = w->rcClient;
    f.dwStyle = w->dwStyle;
    f.dwExStyle = w->dwExStyle;
    f.ptOrigin = WindowOriginLocked(*w);
    f.bTopLevel = w->hParent == nullptr;
    f.bars[0] = w->scroll[0];
    f.bars[1] = w->scroll[1];
    return f;
}

// A bar lies just outside the client rectangle, in room the client area has already given up. With
// a client right edge of 180 and a bar 16 wide, a window 200 wide shows it from 180 to 196; in a
// window 190 wide clipping leaves only 10 pixels, so the bar is dropped whole rather than drawn
// narrow.
WindowBarRects BarRects(const FrameInfo& f)
{
    WindowBarRects r;
    if (!f.bValid)
        return r;
    const RECT whole{0, 0, f.nWidth, f.nHeight};
    const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
    if (f.dwStyle & WS_VSCROLL) {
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
    // The corner belongs to neither bar and is there only when both are.
    if (!IsRectEmpty(&r.rcVert) && !IsRectEmpty(&r.rcHorz))
        r.rcSizeBox = RECT{r.rcVert.left, r.rcHorz.top, r.rcVert.right, r.rcHorz.bottom};
    return r;
}

HFONT CaptionFont()
{
    // Created on first use and then shared by all captions, so a caller must not delete it.
    static HFONT hFont = [] {
        LOGFONTW lf{};
        lf.lfHeight = -12;
        lf.lfWeight = FW_BOLD;
        lf.lfCharSet = DEFAULT_CHARSET;
        // Copying one character less than the array holds keeps the terminator that the zeroed
        // structure already has.
        std::wcsncpy(lf.lfFaceName, L"宋体", LF_FACESIZE - 1);
        return CreateFontIndirectW(&lf);
    }();
    return hFont;
}

void PaintCaption(HWND hWnd, HDC hdc, const RECT& rc, bool bActive)
{
    Fill(hdc, rc, GetSysColor(bActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    const int n = GetWindowTextLength(hWnd);
    std::wstring title(static_cast<std::size_t>(n) + 1, L'\0');
    // The buffer has one extra place for the terminator; the title is then cut to the length
    // really copied, which can differ from the length asked for before.
    title.resize(static_cast<std::size_t>(std::max(0, GetWindowText(hWnd, title.data(), n + 1))));
    RECT rcText{rc.left + 5, rc.top, rc.right - 4, rc.bottom};
    const HGDIOBJ old = SelectObject(hdc, CaptionFont());
    DrawLabel(hdc, title, rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS,
              GetSysColor(bActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    SelectObject(hdc, old);
}

// The window's own bar as a tracker drives it, in screen coordinates.
class WindowBarTarget : public ScrollTarget {
public:
    WindowBarTarget(HWND hWnd, int nBar) : m_hWnd(hWnd), m_nBar(nBar) {}

    // Reads the window anew on each call, so a position the program sets during the drag is seen
    // at the next query.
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
        const FrameInfo f = ReadFrame(m_hWnd);
        const WindowBarRects r = BarRects(f);
        RECT rc = m_nBar == SB_VERT ? r.rcVert : r.rcHorz;
        // The tracker is given screen points, so the bar moves by the window's origin: x 180 in a
        // window at 300 becomes 480.
        OffsetRect(&rc, f.ptOrigin.x, f.ptOrigin.y);
        return LayoutScrollBar(rc, m_nBar == SB_VERT, f.bars[m_nBar], IsWindowEnabled(m_hWnd) != FALSE);
    }
    void SetPressed(ScrollPart part) override { Update([&](ScrollBarState& s) { s.nPressed = static_cast<int>(part); }); }
    HWND NotifyWindow() const override { return m_hWnd; }
    UINT NotifyMessage() const override { return m_nBar == SB_VERT ? WM_VSCROLL : WM_HSCROLL; }
    // Null stands for the window's own bar, as in WM_HSCROLL and WM_VSCROLL. It also keeps
    // ScrollBar::MyTracker from taking this drag for one of a control.
    HWND NotifySource() const override { return nullptr; }
    HWND TimerWindow() const override { return m_hWnd; }

private:
    // The inner block releases the lock before RedrawFrame, since painting takes the same lock in
    // ReadFrame. If the window is gone, nothing is changed or redrawn.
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

// Works from the outside in: each edge shrinks rc to what is left for the next, so changing the
// order of the steps moves the rings.
void PaintNonClient(HWND hWnd)
{
    const FrameInfo f = ReadFrame(hWnd);
    if (!f.bValid)
        return;
    const HDC hdc = GetWindowDC(hWnd);
    // Cuts the client area out of the clip region, so nothing below can paint over the window's
    // content.
    ExcludeClipRect(hdc, f.rcClient.left, f.rcClient.top, f.rcClient.right, f.rcClient.bottom);
    RECT rc{0, 0, f.nWidth, f.nHeight};
    // The client and static edges are masked out because they are drawn later, inside the caption;
    // here only the outer frame is measured.
    const RECT frame = FrameInsets(f.dwStyle, f.dwExStyle & ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
    const bool bDialogFrame = (f.dwStyle & (WS_THICKFRAME | WS_DLGFRAME)) || (f.dwExStyle & WS_EX_DLGMODALFRAME);
    if (bDialogFrame || (f.dwStyle & WS_CAPTION) == WS_CAPTION) {
        DrawEdge(hdc, &rc, EDGE_RAISED, BF_RECT | BF_ADJUST);
        // The rest of a thicker frame is button face.
        const int extra = std::max(0, static_cast<int>(frame.left) - 2);
        // The raised edge has used two pixels: a left inset of 4 leaves two rings to draw, an
        // inset of 2 none.
        for (int i = 0; i < extra; ++i) {
            Frame(hdc, rc, GetSysColor(COLOR_3DFACE));
            InflateRect(&rc, -1, -1);
        }
    } else if (f.dwStyle & WS_BORDER) {
        Frame(hdc, rc, GetSysColor(COLOR_WINDOWFRAME));
        InflateRect(&rc, -1, -1);
    }
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be set; a plain non-zero
    // test would give a merely bordered window a title bar.
    if ((f.dwStyle & WS_CAPTION) == WS_CAPTION) {
        const RECT rcCaption{rc.left, rc.top, rc.right, rc.top + GetSystemMetrics(SM_CYCAPTION)};
        PaintCaption(hWnd, hdc, rcCaption, f.bTopLevel && GetActiveWindow() == hWnd);
        rc.top = rcCaption.bottom;
    }
    if (f.dwExStyle & WS_EX_CLIENTEDGE)
        DrawEdge(hdc, &rc, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    if (f.dwExStyle & WS_EX_STATICEDGE)
        DrawEdge(hdc, &rc, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    const WindowBarRects bars = BarRects(f);
    const bool bEnabled = IsWindowEnabled(hWnd) != FALSE;
    const HBRUSH hbrTrack = GetSysColorBrush(COLOR_SCROLLBAR);
    for (int nBar : {SB_HORZ, SB_VERT}) {
        const RECT& rcBar = nBar == SB_VERT ? bars.rcVert : bars.rcHorz;
        if (IsRectEmpty(&rcBar))
            continue;
        const ScrollBarState& s = f.bars[nBar];
        PaintScrollBar(hdc, LayoutScrollBar(rcBar, nBar == SB_VERT, s, bEnabled), s, static_cast<ScrollPart>(s.nPressed),
                       bEnabled, hbrTrack);
    }
    Fill(hdc, bars.rcSizeBox, GetSysColor(COLOR_3DFACE));
    ReleaseDC(hWnd, hdc);
}

// A point in the corner box hits neither bar and gives HTNOWHERE.
LRESULT HitTestScrollBars(HWND hWnd, POINT ptScreen)
{
    const FrameInfo f = ReadFrame(hWnd);
    const WindowBarRects bars = BarRects(f);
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
    if (!ScrollTracker::Begin(target, ptScreen))
        return false;
    SetMouseGrab([](UINT nMsg, POINT pt, UINT) {
        ScrollTracker* t = ScrollTracker::Active();
        // Tracking can also end without a button release, by Cancel for instance. The grab then
        // removes itself and lets this message through.
        if (!t) {
            SetMouseGrab({});
            return false;
        }
        if (nMsg == WM_MOUSEMOVE) {
            t->Move(pt);
        } else if (nMsg == WM_LBUTTONUP) {
            // The grab goes first, so that End and whatever it calls run without it.
            SetMouseGrab({});
            t->End(pt);
        }
        return true; // nothing else reaches the windows while the bar is held
    });
    return true;
}

} // namespace plat::ctl
