// Frames, captions and caption buttons: their layout, hit testing and default painting.
//
// A window's frame is, from the outside in: the outer frame (a sizing frame of SM_CXFRAME, a
// dialog frame of SM_CXDLGFRAME or a thin border), the caption bar of SM_CYCAPTION below its top,
// and the client and static edges around the client area and the window's own scroll bars. The
// caption holds the system-menu icon at its left and, at its right, the close button and, left of
// it, the maximise and minimise buttons.
#include "platform/wnd/NonClient.h"

#include "platform/ctl/FrameScrollBars.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/IconApi.h"
#include "platform/res/Resources.h"
#include "platform/wnd/InputState.h"
#include "platform/wnd/SysColors.h"
#include "platform/wnd/WindowCore.h"

#include <algorithm>

namespace plat::detail {
namespace {

constexpr int kIconSize = 16;
constexpr int kGlyph = 10; // the caption buttons' glyphs are drawn in a box of this size

struct PressedButton {
    HWND hWnd = nullptr;
    int nHit = 0;
    MouseGrab outerGrab; // the grab the press replaced
};

// Set by NcLButtonDown, read by NcPaint for the pressed look and cleared by NcButtonRelease. While
// hWnd is null no caption button is held on this thread.
thread_local PressedButton t_pressed;

bool Inside(const RECT& rc, POINT pt) { return PtInRect(&rc, pt) != FALSE; }

// A copy of what hit testing and painting need from a window, taken under the core lock, so that
// both can send messages and draw after the lock is released.
struct WindowFacts {
    DWORD dwStyle = 0;
    DWORD dwExStyle = 0;
    RECT rcWindow{};   // screen coordinates
    RECT rcClient{};   // window coordinates
    bool bRegionHit = true;
    bool bActive = false;
    std::wstring strText;
    HICON hIcon = nullptr;
};

// Fills *f and answers true, or answers false for an unknown handle and leaves *f as it was.
// ptTest is a screen point and may be null; bRegionHit then keeps its initial true.
bool Facts(HWND hWnd, POINT* ptTest, WindowFacts* f)
{
    std::lock_guard guard(GetCore().lock);
    const WindowObject* w = FindLocked(hWnd);
    if (!w)
        return false;
    f->dwStyle = w->dwStyle;
    f->dwExStyle = w->dwExStyle;
    const POINT origin = WindowOriginLocked(*w);
    // Only the size comes from the stored rectangle; the position is the computed screen origin.
    f->rcWindow = RECT{origin.x, origin.y, origin.x + (w->rcWindow.right - w->rcWindow.left),
                       origin.y + (w->rcWindow.bottom - w->rcWindow.top)};
    f->rcClient = w->rcClient;
    // The window region is relative to the window's corner, so the screen point is shifted by the
    // origin first. A window without a region counts as hit anywhere in its rectangle.
    if (ptTest && w->rgnWindow)
        f->bRegionHit = w->rgnWindow->Contains(ptTest->x - origin.x, ptTest->y - origin.y);
    const WindowObject* top = TopLevelOfLocked(const_cast<WindowObject*>(w));
    // Only a top-level window can pass this test, so a child window with a caption is painted in
    // the inactive colours.
    f->bActive = top == w && w->queue && w->queue->hActive == hWnd;
    f->strText = w->strText;
    f->hIcon = w->hIconSmall ? w->hIconSmall : w->hIconBig;
    return true;
}

// The sizing zone a point of the outer frame falls in: a corner within the corner length of the
// window's corners, otherwise a side.
int SizingHit(const RECT& rc, POINT pt, int nFrame)
{
    // The corner zones reach further along each side than the frame is thick. With a caption
    // height of 20 and a frame of 4 the length is 24: in a large window at (0, 0) the point (10,
    // 2) is HTTOPLEFT, while (30, 2) is only HTTOP.
    const int nCorner = GetSystemMetrics(SM_CYCAPTION) + nFrame;
    const bool bLeft = pt.x < rc.left + nFrame, bRight = pt.x >= rc.right - nFrame;
    const bool bTop = pt.y < rc.top + nFrame, bBottom = pt.y >= rc.bottom - nFrame;
    const bool bNearLeft = pt.x < rc.left + nCorner, bNearRight = pt.x >= rc.right - nCorner;
    const bool bNearTop = pt.y < rc.top + nCorner, bNearBottom = pt.y >= rc.bottom - nCorner;
    // Corners are tested before sides because a corner point also satisfies a side's test. Each
    // corner takes a point on one frame band that is near the other side, which makes an L-shaped
    // zone. In a tiny window where zones overlap, the earlier test wins.
    if ((bTop && bNearLeft) || (bLeft && bNearTop))
        return HTTOPLEFT;
    if ((bTop && bNearRight) || (bRight && bNearTop))
        return HTTOPRIGHT;
    if ((bBottom && bNearLeft) || (bLeft && bNearBottom))
        return HTBOTTOMLEFT;
    if ((bBottom && bNearRight) || (bRight && bNearBottom))
        return HTBOTTOMRIGHT;
    if (bLeft)
        return HTLEFT;
    if (bRight)
        return HTRIGHT;
    if (bTop)
        return HTTOP;
    if (bBottom)
        return HTBOTTOM;
    // Not on the frame band at all; NcHitTest goes on to the caption.
    return HTNOWHERE;
}

void Fill(HDC hdc, const RECT& rc, int nColor) { plat::FillSolidRect(hdc, rc, GetSysColor(nColor)); }

void Line(HDC hdc, int x0, int y0, int x1, int y1)
{
    MoveToEx(hdc, x0, y0, nullptr);
    LineTo(hdc, x1, y1);
}

// A caption button: its face in the caption's colour (a pressed one darker) with a glyph of
// kGlyph pixels in its middle.
void DrawButton(HDC hdc, const RECT& rc, int nHit, bool bEnabled, bool bPressed, bool bRestoreLook, COLORREF clrCaption,
                COLORREF clrGlyph)
{
    // FramePartsOf leaves the rectangle empty for a button the window lacks, so callers can pass
    // all three without checking.
    if (IsRectEmpty(&rc))
        return;
    COLORREF clrFace = clrCaption;
    if (bPressed)
        clrFace = nHit == HTCLOSE ? RGB(232, 17, 35) : GetSysColor(COLOR_HIGHLIGHT);
    plat::FillSolidRect(hdc, rc, clrFace);
    HPEN hPen = CreatePen(PS_SOLID, 1, bEnabled ? clrGlyph : GetSysColor(COLOR_GRAYTEXT));
    HGDIOBJ hOld = SelectObject(hdc, hPen);
    // Rectangle fills its inside with the selected brush; the null brush leaves the face just
    // painted visible within the outline.
    HGDIOBJ hOldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
    // Centres the glyph box. For a button from x = 100 to 136, l is (236 - 10) / 2 = 113 and r is
    // 123.
    const int l = (rc.left + rc.right - kGlyph) / 2, t = (rc.top + rc.bottom - kGlyph) / 2;
    const int r = l + kGlyph, b = t + kGlyph;
    if (bRestoreLook && (nHit == HTMINBUTTON || nHit == HTMAXBUTTON)) {
        // Two windows, one behind the other.
        Rectangle(hdc, l, t + 2, r - 2, b);
        Line(hdc, l + 2, t, r, t);
        Line(hdc, r - 1, t, r - 1, b - 2);
        // The restore glyph is complete, so the switch below must not draw the ordinary one over
        // it.
        nHit = HTNOWHERE;
    }
    switch (nHit) {
    case HTMINBUTTON:
        Line(hdc, l, t + kGlyph / 2, r, t + kGlyph / 2);
        break;
    case HTMAXBUTTON:
        Rectangle(hdc, l, t, r, b);
        break;
    case HTCLOSE:
        Line(hdc, l, t, r, b);
        // LineTo leaves out its end point. Starting at r - 1 and aiming at l - 1 makes the last
        // pixel fall on column l, so this diagonal covers the same columns as the first.
        Line(hdc, r - 1, t, l - 1, b);
        break;
    default: break;
    }
    // The old objects go back first, because a pen must not be deleted while it is selected into a
    // DC.
    SelectObject(hdc, hOldBrush);
    SelectObject(hdc, hOld);
    DeleteObject(hPen);
}

// A raised outer frame: its band in the face colour inside a one-pixel line, which takes the
// caption's colour while the window is active.
void DrawOuterFrame(HDC hdc, const RECT& whole, int nFrame, bool bActiveLine)
{
    if (nFrame <= 0)
        return;
    const COLORREF clrLine = bActiveLine ? GetSysColor(COLOR_ACTIVECAPTION) : GetSysColor(COLOR_3DSHADOW);
    // A one-pixel frame has no room for a band, so it is just a line, in the same colour whether
    // the window is active or not.
    if (nFrame == 1) {
        plat::Draw3dRect(hdc, whole, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
        return;
    }
    const RECT inner{whole.left + nFrame, whole.top + nFrame, whole.right - nFrame, whole.bottom - nFrame};
    // The top and bottom bands span the full width and the side bands fit between them, so the
    // four cover the frame without overlapping. The outer line comes afterwards, or the bands
    // would paint over it.
    for (const RECT band : {RECT{whole.left, whole.top, whole.right, inner.top}, RECT{whole.left, inner.bottom, whole.right, whole.bottom},
                            RECT{whole.left, inner.top, inner.left, inner.bottom}, RECT{inner.right, inner.top, whole.right, inner.bottom}})
        Fill(hdc, band, COLOR_3DFACE);
    plat::Draw3dRect(hdc, whole, clrLine, clrLine);
}

// The release of the pressed caption button at a screen point: its command when the point is
// still over it, nothing otherwise.
void NcButtonRelease(POINT ptScreen)
{
    // The state is copied and cleared before anything else runs: NcPaint below must find no
    // pressed button, and the messages sent from here may lead to a new press that has to keep its
    // own state.
    const PressedButton pressed = t_pressed;
    t_pressed = PressedButton{};
    // Hands the mouse back to whatever held it before the press, even when the window has since
    // been destroyed.
    SetMouseGrab(pressed.outerGrab);
    if (!IsWindow(pressed.hWnd))
        return;
    NcPaint(pressed.hWnd);
    // Asks the window itself instead of calling NcHitTest, so that a window procedure with its own
    // answer to WM_NCHITTEST is respected. Dragging off the button before release thus cancels the
    // command.
    if (SendMessage(pressed.hWnd, WM_NCHITTEST, 0, MAKELPARAM(ptScreen.x, ptScreen.y)) != pressed.nHit)
        return;
    const DWORD dwStyle = static_cast<DWORD>(GetWindowLong(pressed.hWnd, GWL_STYLE));
    // SC_CLOSE stands for HTCLOSE, the one remaining button that NcLButtonDown records. The other
    // two become SC_RESTORE when the window is already in the state they would produce.
    WPARAM nCommand = SC_CLOSE;
    if (pressed.nHit == HTMINBUTTON)
        nCommand = (dwStyle & WS_MINIMIZE) ? SC_RESTORE : SC_MINIMIZE;
    else if (pressed.nHit == HTMAXBUTTON)
        nCommand = (dwStyle & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE;
    SendMessage(pressed.hWnd, WM_SYSCOMMAND, nCommand, MAKELPARAM(ptScreen.x, ptScreen.y));
}

} // namespace

FrameParts FramePartsOf(DWORD dwStyle, DWORD dwExStyle, int nWidth, int nHeight)
{
    FrameParts p;
    const RECT in = FrameInsets(dwStyle, dwExStyle);
    p.nEdge = (dwExStyle & WS_EX_CLIENTEDGE) ? GetSystemMetrics(SM_CXEDGE) : 0;
    p.nStaticEdge = (dwExStyle & WS_EX_STATICEDGE) ? GetSystemMetrics(SM_CXBORDER) : 0;
    // The left inset is the sum of the outer frame and both edges, so the frame is what remains:
    // an inset of 6 with a client edge of 2 and no static edge gives 4.
    p.nFrame = in.left - p.nEdge - p.nStaticEdge;
    p.bThick = (dwStyle & WS_THICKFRAME) != 0;
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME. Both must be set; a test for non-zero
    // would give a caption to a window with a plain border.
    if ((dwStyle & WS_CAPTION) != WS_CAPTION)
        return p;
    const int nCaption = GetSystemMetrics(SM_CYCAPTION);
    // The bottom is held above the lower frame in a very low window. With a frame of 4 and a
    // caption of 20, a height of 100 gives 4 to 24, a height of 20 gives 4 to 16, and a height of
    // 8 leaves nothing.
    p.rcCaption = RECT{p.nFrame, p.nFrame, nWidth - p.nFrame, std::min(p.nFrame + nCaption, nHeight - p.nFrame)};
    if (IsRectEmpty(&p.rcCaption)) {
        p.rcCaption = RECT{};
        return p;
    }
    const RECT& c = p.rcCaption;
    if (!(dwStyle & WS_SYSMENU))
        return p;
    // A button takes at most a quarter of the caption, so three of them still leave a quarter
    // free. A caption 80 wide with an SM_CXSIZE of 36 gets buttons of 20.
    const int nButton = std::min<int>(GetSystemMetrics(SM_CXSIZE), std::max<LONG>(0, (c.right - c.left) / 4));
    p.rcClose = RECT{c.right - nButton, c.top, c.right, c.bottom};
    // Either style reserves the places of both buttons; the one whose style is missing is shown
    // disabled. With neither, only the close button remains.
    if (dwStyle & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) {
        p.rcMax = RECT{p.rcClose.left - nButton, c.top, p.rcClose.left, c.bottom};
        p.rcMin = RECT{p.rcMax.left - nButton, c.top, p.rcMax.left, c.bottom};
        p.bMinEnabled = (dwStyle & WS_MINIMIZEBOX) != 0;
        p.bMaxEnabled = (dwStyle & WS_MAXIMIZEBOX) != 0;
    }
    // The extra 6 pixels leave 3 on each side of the icon, matching the offset NcPaint draws it
    // at.
    if (!(dwExStyle & (WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW)))
        p.rcIcon = RECT{c.left, c.top, std::min<LONG>(c.left + kIconSize + 6, c.right), c.bottom};
    return p;
}

LRESULT NcHitTest(HWND hWnd, POINT pt)
{
    WindowFacts f;
    if (!Facts(hWnd, &pt, &f))
        return HTNOWHERE;
    if (!Inside(f.rcWindow, pt) || !f.bRegionHit)
        return HTNOWHERE;
    const POINT local{pt.x - f.rcWindow.left, pt.y - f.rcWindow.top};
    if (Inside(f.rcClient, local))
        return HTCLIENT;
    // Scroll bars lie outside the client area but inside the edges, so they are asked before the
    // remaining area falls through to HTBORDER.
    if (const LRESULT nBar = plat::ctl::HitTestScrollBars(hWnd, pt); nBar != HTNOWHERE)
        return nBar;
    const int w = f.rcWindow.right - f.rcWindow.left, h = f.rcWindow.bottom - f.rcWindow.top;
    const FrameParts p = FramePartsOf(f.dwStyle, f.dwExStyle, w, h);
    // A maximised or minimised window cannot be sized by its frame; its frame then answers
    // HTBORDER, which NcLButtonDown ignores.
    const bool bNormal = !(f.dwStyle & (WS_MAXIMIZE | WS_MINIMIZE));
    if (p.bThick && bNormal) {
        const int nHit = SizingHit(RECT{0, 0, w, h}, local, p.nFrame);
        if (nHit != HTNOWHERE)
            return nHit;
    }
    // A disabled button still answers its own code. NcLButtonDown then drops the press, whereas
    // HTCAPTION would start moving the window.
    if (Inside(p.rcCaption, local)) {
        if (Inside(p.rcClose, local))
            return HTCLOSE;
        if (Inside(p.rcMax, local))
            return HTMAXBUTTON;
        if (Inside(p.rcMin, local))
            return HTMINBUTTON;
        if (Inside(p.rcIcon, local))
            return HTSYSMENU;
        return HTCAPTION;
    }
    return HTBORDER;
}

void NcPaint(HWND hWnd)
{
    WindowFacts f;
    if (!Facts(hWnd, nullptr, &f))
        return;
    const int w = f.rcWindow.right - f.rcWindow.left, h = f.rcWindow.bottom - f.rcWindow.top;
    const FrameParts p = FramePartsOf(f.dwStyle, f.dwExStyle, w, h);
    const plat::ctl::WindowBarRects bars = plat::ctl::WindowScrollBarRects(hWnd);
    const bool bBars = !IsRectEmpty(&bars.rcVert) || !IsRectEmpty(&bars.rcHorz);
    // Leaves before GetWindowDC when there is nothing to paint, as handing out a DC alone changes
    // ScreenRevision and would make a presenter show the screen again.
    if (p.nFrame == 0 && p.nEdge == 0 && p.nStaticEdge == 0 && IsRectEmpty(&p.rcCaption) && !bBars)
        return;
    HDC hdc = GetWindowDC(hWnd);
    // Keeps the client area's pixels out of reach of the fills below. The window DC has its origin
    // at the window's corner, as rcClient does.
    ExcludeClipRect(hdc, f.rcClient.left, f.rcClient.top, f.rcClient.right, f.rcClient.bottom);
    const bool bCaption = !IsRectEmpty(&p.rcCaption);
    DrawOuterFrame(hdc, RECT{0, 0, w, h}, p.nFrame, bCaption && f.bActive);
    // The edges go around the client area and the bars beside it, the static edge innermost.
    RECT inner = f.rcClient;
    for (const RECT& rc : {bars.rcVert, bars.rcHorz, bars.rcSizeBox})
        if (!IsRectEmpty(&rc))
            UnionRect(&inner, &inner, &rc);
    // Growing inner here puts the client edge outside the static one. With a client area starting
    // at x = 50, a static edge of 1 and a client edge of 2, the static edge starts at 49 and the
    // client edge at 47.
    if (p.nStaticEdge > 0) {
        InflateRect(&inner, p.nStaticEdge, p.nStaticEdge);
        RECT rc = inner;
        DrawEdge(hdc, &rc, BDR_SUNKENOUTER, BF_RECT);
    }
    if (p.nEdge > 0) {
        RECT rc{inner.left - p.nEdge, inner.top - p.nEdge, inner.right + p.nEdge, inner.bottom + p.nEdge};
        DrawEdge(hdc, &rc, EDGE_SUNKEN, BF_RECT);
    }
    plat::ctl::PaintWindowScrollBars(hWnd, hdc);
    if (bCaption) {
        const COLORREF clrCaption = GetSysColor(f.bActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        const COLORREF clrText = GetSysColor(f.bActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
        plat::FillSolidRect(hdc, p.rcCaption, clrCaption);
        // Between the caption and the client area (a caption shorter than the frame's top).
        const RECT below{p.nFrame, p.rcCaption.bottom, w - p.nFrame, f.rcClient.top - p.nEdge - p.nStaticEdge};
        if (!IsRectEmpty(&below))
            Fill(hdc, below, COLOR_3DFACE);
        int nTextLeft = p.rcCaption.left + 4;
        // The text starts after the icon's place even when the window has no icon to draw.
        if (!IsRectEmpty(&p.rcIcon)) {
            if (f.hIcon)
                DrawIconEx(hdc, p.rcIcon.left + 3, (p.rcIcon.top + p.rcIcon.bottom - kIconSize) / 2, f.hIcon, kIconSize,
                           kIconSize, 0, nullptr, DI_NORMAL);
            nTextLeft = p.rcIcon.right;
        }
        // FramePartsOf sets rcMin and rcMax together, so a non-empty rcMin is the leftmost button;
        // otherwise the close button or the caption's end limits the text.
        const LONG nButtonsLeft = !IsRectEmpty(&p.rcMin) ? p.rcMin.left : !IsRectEmpty(&p.rcClose) ? p.rcClose.left : p.rcCaption.right;
        RECT rcText{nTextLeft, p.rcCaption.top, nButtonsLeft - 2, p.rcCaption.bottom};
        if (rcText.right > rcText.left && !f.strText.empty()) {
            HGDIOBJ hOldFont = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
            SetBkMode(hdc, TRANSPARENT);
            SetTextColor(hdc, clrText);
            // DT_NOPREFIX shows an ampersand in the title as it is instead of underlining the next
            // letter.
            DrawTextW(hdc, f.strText.c_str(), -1, &rcText, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
            SelectObject(hdc, hOldFont);
        }
        // A press on another window must not show here; 0 equals none of the three button codes.
        const int nPressed = t_pressed.hWnd == hWnd ? t_pressed.nHit : 0;
        // The button that would restore the window gets the restore glyph, in step with the
        // SC_RESTORE that NcButtonRelease sends.
        const bool bIconic = (f.dwStyle & WS_MINIMIZE) != 0, bZoomed = (f.dwStyle & WS_MAXIMIZE) != 0;
        DrawButton(hdc, p.rcMin, HTMINBUTTON, p.bMinEnabled, nPressed == HTMINBUTTON, bIconic, clrCaption, clrText);
        DrawButton(hdc, p.rcMax, HTMAXBUTTON, p.bMaxEnabled, nPressed == HTMAXBUTTON, bZoomed, clrCaption, clrText);
        DrawButton(hdc, p.rcClose, HTCLOSE, true, nPressed == HTCLOSE, false, clrCaption, clrText);
    }
    ReleaseDC(hWnd, hdc);
}

HCURSOR CursorForHit(HWND hWnd, int nHit)
{
    switch (nHit) {
    case HTLEFT:
    case HTRIGHT: return LoadCursor(nullptr, IDC_SIZEWE);
    case HTTOP:
    case HTBOTTOM: return LoadCursor(nullptr, IDC_SIZENS);
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: return LoadCursor(nullptr, IDC_SIZENWSE);
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return LoadCursor(nullptr, IDC_SIZENESW);
    case HTCLIENT: {
        // The class record is read under the lock. A stale handle or an unknown class gives null,
        // as does a class without a cursor.
        std::lock_guard guard(GetCore().lock);
        const WindowObject* w = FindLocked(hWnd);
        const WindowClass* c = w ? FindClassLocked(w->strClass.c_str()) : nullptr;
        return c ? c->hCursor : nullptr;
    }
    case HTERROR:
    case HTNOWHERE: return nullptr;
    default: return LoadCursor(nullptr, IDC_ARROW);
    }
}

void NcLButtonDown(HWND hWnd, int nHit, LPARAM lParam)
{
    switch (nHit) {
    case HTVSCROLL:
    case HTHSCROLL:
        plat::ctl::BeginWindowScrollTracking(hWnd, static_cast<UINT>(nHit), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return;
    case HTCAPTION:
        // The low four bits of a system command carry extra information; HTCAPTION there marks a
        // move begun with the mouse on the caption.
        SendMessage(hWnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
        return;
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTCLOSE: {
        const FrameParts p = [&] {
            WindowFacts f;
            Facts(hWnd, nullptr, &f);
            return FramePartsOf(f.dwStyle, f.dwExStyle, f.rcWindow.right - f.rcWindow.left, f.rcWindow.bottom - f.rcWindow.top);
        }();
        if ((nHit == HTMINBUTTON && !p.bMinEnabled) || (nHit == HTMAXBUTTON && !p.bMaxEnabled))
            return;
        // The button stays pressed, and takes the mouse, until the left button comes up.
        t_pressed = PressedButton{hWnd, nHit, SetMouseGrab([](UINT nMsg, POINT pt, UINT) {
                                      // Only the left button's release ends the press. Other mouse
                                      // messages change nothing here, so the button keeps its
                                      // pressed look while the pointer is off it. The window is
                                      // found again through t_pressed, as the function captures
                                      // nothing.
                                      if (nMsg == WM_LBUTTONUP)
                                          NcButtonRelease(pt);
                                      return true;
                                  })};
        // Must follow the assignment to t_pressed, from which NcPaint takes the pressed look.
        NcPaint(hWnd);
        return;
    }
    default:
        // The sizing hit codes and the WMSZ codes run in the same order, so one offset converts
        // them: HTLEFT (10) becomes 1 and HTBOTTOMRIGHT (17) becomes 8, added to SC_SIZE.
        if (nHit >= HTSIZEFIRST && nHit <= HTSIZELAST)
            SendMessage(hWnd, WM_SYSCOMMAND, SC_SIZE + static_cast<WPARAM>(nHit - HTLEFT + WMSZ_LEFT), lParam);
        return;
    }
}

void NcLButtonDblClk(HWND hWnd, int nHit, LPARAM lParam)
{
    const DWORD dwStyle = static_cast<DWORD>(GetWindowLong(hWnd, GWL_STYLE));
    // A minimised window can be restored this way even without a maximise box. A caption that
    // fails these conditions ends in NcLButtonDown and starts a move, and a second quick click on
    // a button counts as another press.
    if (nHit == HTCAPTION && (dwStyle & (WS_MAXIMIZEBOX | WS_MINIMIZE)) && (dwStyle & WS_SYSMENU))
        SendMessage(hWnd, WM_SYSCOMMAND, (dwStyle & (WS_MAXIMIZE | WS_MINIMIZE)) ? SC_RESTORE : SC_MAXIMIZE, lParam);
    else if (nHit == HTSYSMENU)
        SendMessage(hWnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
    else
        NcLButtonDown(hWnd, nHit, lParam);
}

} // namespace plat::detail
