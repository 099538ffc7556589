// Window services the controls use that the platform layer does not offer yet: the keyboard
// state, cursors, the cursor clip and position, scrolling a window's pixels, mouse-leave
// tracking, frame controls and turned blits. Until they arrive these answer "not held" and
// "not known", do nothing or draw a plain stand-in, so the controls run without them.
#pragma once

#include "platform/mfc.h"

namespace pending {

// FIXME: GetKeyState (the window services) is missing; no key counts as held.
inline BOOL KeyHeld(int /*nVirtKey*/) { return FALSE; }

// FIXME: LoadCursor and SetCursor (the window services) are missing; the cursor stays.
inline void ShowCursorShape(LPCWSTR /*lpszCursorId*/) {}

// FIXME: ClipCursor (the window services) is missing; the cursor is never confined.
inline void ConfineCursor(const RECT* /*prcScreen*/) {}

// FIXME: GetCursorPos (the window services) is missing; the position cannot be read.
inline BOOL CursorPosition(POINT* /*pptScreen*/) { return FALSE; }

// FIXME: ScrollWindow (the common controls) is missing; callers invalidate what moved instead.
inline void ScrollPixels(CWnd* /*pWnd*/, int /*dx*/, int /*dy*/, const RECT* /*prcScroll*/, const RECT* /*prcClip*/) {}

// FIXME: TrackMouseEvent (the common controls) is missing; no WM_MOUSELEAVE is asked for.
inline void TrackMouseLeave(HWND /*hWnd*/) {}

// FIXME: DrawFrameControl (the common controls) is missing; a push button's frame is drawn in
// the classic colours here.
inline void DrawPushButtonFrame(CDC* pDC, const CRect& rc, BOOL bPushed)
{
    pDC->FillSolidRect(&rc, ::GetSysColor(COLOR_BTNFACE));
    CRect inner = rc;
    if (bPushed) {
        pDC->Draw3dRect(&inner, ::GetSysColor(COLOR_3DDKSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        inner.DeflateRect(1, 1);
        pDC->Draw3dRect(&inner, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_3DLIGHT));
    } else {
        pDC->Draw3dRect(&inner, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_3DDKSHADOW));
        inner.DeflateRect(1, 1);
        pDC->Draw3dRect(&inner, ::GetSysColor(COLOR_3DLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    }
}

// FIXME: PlgBlt (the window services) is missing; a quarter turn is copied pixel by pixel:
// source point (x, y) of an nLength x nThickness picture lands at (nThickness - 1 - y, x).
inline void QuarterTurnCopy(CDC* pDst, CDC* pSrc, int nLength, int nThickness)
{
    for (int y = 0; y < nThickness; ++y)
        for (int x = 0; x < nLength; ++x)
            pDst->SetPixelV(nThickness - 1 - y, x, pSrc->GetPixel(x, y));
}

} // namespace pending

// Cursor ids as LoadCursor takes them.
#ifndef IDC_ARROW
#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define IDC_WAIT MAKEINTRESOURCEW(32514)
#define IDC_SIZENS MAKEINTRESOURCEW(32645)
#define IDC_SIZEWE MAKEINTRESOURCEW(32644)
#endif
