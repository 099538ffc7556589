// The windows' own scroll bars: SetScrollInfo and its relatives over the state the window
// object keeps, shown and hidden with the range, and the flat-scroll-bar twins. A scroll-bar
// control (SB_CTL) is asked with its SBM_ messages.
#include "platform/ctl/FrameScrollBars.h"
#include "platform/ctl/ScrollBarLogic.h"
#include "platform/wnd/Painting.h"
#include "platform/wnd/WindowCore.h"

using namespace plat::detail;

namespace {

// Keeps a window's horizontal and vertical bars as state in its WindowObject, guarded by the core
// lock, with their visibility held as style bits. Setters change the state under the lock, release
// it, then update the style and mark the frame for repainting. Position and range functions are
// built on SetScrollInfo and GetScrollInfo, and the flat variants forward to the plain ones.
// SB_CTL goes to the control itself, by message or by showing and hiding its window.
constexpr DWORD BarStyle(int nBar) { return nBar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL; }

// Applies a change of the bar's shown style; the frame is recomputed when it changed.
void ApplyBarStyle(HWND hWnd, DWORD dwAdd, DWORD dwRemove)
{
    bool bChanged = false;
    {
        // The guard has its own block so that the lock is released before SetWindowPos, which can
        // send messages to the window.
        std::lock_guard guard(GetCore().lock);
        WindowObject* w = FindLocked(hWnd);
        if (!w)
            return;
        // Removal comes first, so a bit present in both arguments ends up set.
        const DWORD dwNew = (w->dwStyle & ~dwRemove) | dwAdd;
        // An unchanged style skips the frame recalculation, which keeps repeated range updates
        // cheap.
        bChanged = dwNew != w->dwStyle;
        w->dwStyle = dwNew;
    }
    if (bChanged)
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

} // namespace

namespace plat::ctl {

void RedrawFrame(HWND hWnd)
{
    std::lock_guard guard(GetCore().lock);
    if (WindowObject* w = FindLocked(hWnd)) {
        // Does not paint; it leaves a mark and wakes the window's queue, if it has one. An unknown
        // window is ignored.
        w->bNcDirty = true;
        if (w->queue)
            WakeQueueLocked(*w->queue);
    }
}

} // namespace plat::ctl

int SetScrollInfo(HWND hWnd, int nBar, LPCSCROLLINFO lpsi, BOOL bRedraw)
{
    if (!lpsi)
        return 0;
    if (nBar == SB_CTL)
        return static_cast<int>(SendMessage(hWnd, SBM_SETSCROLLINFO, bRedraw, reinterpret_cast<LPARAM>(lpsi)));
    if (nBar != SB_HORZ && nBar != SB_VERT)
        return 0;
    // Both results are carried out of the locked block, because the style change and the redraw
    // below take the lock themselves.
    int nPos;
    bool bNeeded;
    {
        std::lock_guard guard(GetCore().lock);
        WindowObject* w = FindLocked(hWnd);
        if (!w)
            return 0;
        plat::ctl::ScrollBarState& s = w->scroll[nBar];
        nPos = plat::ctl::ApplyScrollInfo(s, *lpsi);
        bNeeded = plat::ctl::ScrollBarNeeded(s);
        // With this flag a bar that is not needed is greyed, and one that is needed again has both
        // arrows enabled.
        if (lpsi->fMask & SIF_DISABLENOSCROLL)
            s.nDisabled = bNeeded ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH;
    }
    // A range that needs no bar hides it, unless the caller wants it kept, disabled.
    if (lpsi->fMask & (SIF_RANGE | SIF_PAGE)) {
        if (bNeeded || (lpsi->fMask & SIF_DISABLENOSCROLL))
            ApplyBarStyle(hWnd, BarStyle(nBar), 0);
        else
            ApplyBarStyle(hWnd, 0, BarStyle(nBar));
    }
    if (bRedraw)
        plat::ctl::RedrawFrame(hWnd);
    return nPos;
}

BOOL GetScrollInfo(HWND hWnd, int nBar, LPSCROLLINFO lpsi)
{
    if (!lpsi)
        return FALSE;
    if (nBar == SB_CTL)
        return static_cast<BOOL>(SendMessage(hWnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(lpsi)));
    if (nBar != SB_HORZ && nBar != SB_VERT)
        return FALSE;
    std::lock_guard guard(GetCore().lock);
    const WindowObject* w = FindLocked(hWnd);
    if (!w)
        return FALSE;
    const plat::ctl::ScrollBarState& s = w->scroll[nBar];
    // A bar that has neither been set nor is shown by its style counts as absent, and lpsi stays
    // untouched.
    if (!s.bSet && !(w->dwStyle & BarStyle(nBar)))
        return FALSE;
    plat::ctl::ReadScrollInfo(s, *lpsi);
    return TRUE;
}

int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw)
{
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    // For the window's own bars a failed read is no obstacle: the position is set and 0 is
    // returned as the old one. For SB_CTL or an unknown bar it ends the call.
    if (!GetScrollInfo(hWnd, nBar, &si) && nBar != SB_HORZ && nBar != SB_VERT)
        return 0;
    const int nOld = si.nPos;
    si.fMask = SIF_POS;
    si.nPos = nPos;
    SetScrollInfo(hWnd, nBar, &si, bRedraw);
    return nOld;
}

int GetScrollPos(HWND hWnd, int nBar)
{
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    return GetScrollInfo(hWnd, nBar, &si) ? si.nPos : 0;
}

BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
    SetScrollInfo(hWnd, nBar, &si, bRedraw);
    // SetScrollInfo returns a position, where 0 is a normal value, so success is judged by the
    // window's existence instead.
    return IsWindow(hWnd);
}

BOOL GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos)
{
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
    const BOOL bOk = GetScrollInfo(hWnd, nBar, &si);
    // Either pointer may be null; on failure the others receive 0 rather than keeping old
    // contents.
    if (lpMinPos)
        *lpMinPos = bOk ? si.nMin : 0;
    if (lpMaxPos)
        *lpMaxPos = bOk ? si.nMax : 0;
    return bOk;
}

BOOL ShowScrollBar(HWND hWnd, int wBar, BOOL bShow)
{
    if (!IsWindow(hWnd))
        return FALSE;
    // Here hWnd is the scroll bar control, so its whole window is shown or hidden.
    if (wBar == SB_CTL) {
        ShowWindow(hWnd, bShow ? SW_SHOW : SW_HIDE);
        return TRUE;
    }
    const DWORD bits = wBar == SB_BOTH ? (WS_HSCROLL | WS_VSCROLL) : wBar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
    // Only the style bits change; range and position are kept for when the bar is shown again.
    if (bShow)
        ApplyBarStyle(hWnd, bits, 0);
    else
        ApplyBarStyle(hWnd, 0, bits);
    return TRUE;
}

BOOL EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows)
{
    if (wSBflags == SB_CTL)
        return static_cast<BOOL>(SendMessage(hWnd, SBM_ENABLE_ARROWS, wArrows, 0));
    {
        std::lock_guard guard(GetCore().lock);
        WindowObject* w = FindLocked(hWnd);
        if (!w)
            return FALSE;
        // SB_BOTH passes both tests, so one call sets the two bars alike. The mask keeps just the
        // arrow bits, and zero enables both arrows.
        if (wSBflags == SB_HORZ || wSBflags == SB_BOTH)
            w->scroll[SB_HORZ].nDisabled = wArrows & ESB_DISABLE_BOTH;
        if (wSBflags == SB_VERT || wSBflags == SB_BOTH)
            w->scroll[SB_VERT].nDisabled = wArrows & ESB_DISABLE_BOTH;
    }
    // Called after the locked block, as it takes the same lock.
    plat::ctl::RedrawFrame(hWnd);
    return TRUE;
}

BOOL InitializeFlatSB(HWND hWnd) { return IsWindow(hWnd); }
HRESULT UninitializeFlatSB(HWND hWnd) { return IsWindow(hWnd) ? S_OK : E_FAIL; }
int FlatSB_SetScrollInfo(HWND hWnd, int nBar, LPCSCROLLINFO lpsi, BOOL bRedraw) { return SetScrollInfo(hWnd, nBar, lpsi, bRedraw); }
BOOL FlatSB_GetScrollInfo(HWND hWnd, int nBar, LPSCROLLINFO lpsi) { return GetScrollInfo(hWnd, nBar, lpsi); }
int FlatSB_SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw) { return SetScrollPos(hWnd, nBar, nPos, bRedraw); }
int FlatSB_GetScrollPos(HWND hWnd, int nBar) { return GetScrollPos(hWnd, nBar); }
BOOL FlatSB_SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    return SetScrollRange(hWnd, nBar, nMinPos, nMaxPos, bRedraw);
}
BOOL FlatSB_GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos)
{
    return GetScrollRange(hWnd, nBar, lpMinPos, lpMaxPos);
}
BOOL FlatSB_ShowScrollBar(HWND hWnd, int nBar, BOOL bShow) { return ShowScrollBar(hWnd, nBar, bShow); }
BOOL FlatSB_EnableScrollBar(HWND hWnd, int wSBflags, UINT wArrows)
{
    return EnableScrollBar(hWnd, static_cast<UINT>(wSBflags), wArrows);
}
