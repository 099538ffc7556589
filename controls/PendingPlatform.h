// Window services the controls use that the platform layer does not offer yet: the keyboard
// state, cursors, the cursor clip, turned blits, transparent blits and disabled pictures. Until
// they arrive these answer "not held", do nothing or draw with the blits there are, so the
// controls run without them.
#pragma once

#include "platform/mfc.h"

#include <utility>

namespace pending {

// FIXME: GetKeyState (the window services) is missing; no key counts as held.
inline BOOL KeyHeld(int /*nVirtKey*/) { return FALSE; }

// FIXME: LoadCursor and SetCursor (the window services) are missing; the cursor stays.
inline void ShowCursorShape(LPCWSTR /*lpszCursorId*/) {}

// FIXME: ClipCursor (the window services) is missing; the cursor is never confined.
inline void ConfineCursor(const RECT* /*prcScreen*/) {}

// FIXME: PlgBlt (the window services) is missing; a quarter turn is copied pixel by pixel:
// source point (x, y) of an nLength x nThickness picture lands at (nThickness - 1 - y, x).
inline void QuarterTurnCopy(CDC* pDst, CDC* pSrc, int nLength, int nThickness)
{
    for (int y = 0; y < nThickness; ++y)
        for (int x = 0; x < nLength; ++x)
            pDst->SetPixelV(nThickness - 1 - y, x, pSrc->GetPixel(x, y));
}

// FIXME: TransparentBlt (the window services) is missing; the copy goes through a mask of the
// transparent colour: XOR the picture in, AND the mask, XOR it again.
inline void TransparentCopy(CDC* pDst, int x, int y, int cx, int cy, CDC* pSrc, COLORREF clrTransparent)
{
    CDC mask;
    CBitmap bmMask;
    if (!mask.CreateCompatibleDC(pDst) || !bmMask.CreateBitmap(cx, cy, 1, 1, nullptr))
        return;
    CBitmap* pOldMask = mask.SelectObject(&bmMask);
    const COLORREF clrSrcBk = pSrc->SetBkColor(clrTransparent);
    mask.BitBlt(0, 0, cx, cy, pSrc, 0, 0, SRCCOPY); // white where the picture is transparent
    pSrc->SetBkColor(clrSrcBk);
    const COLORREF clrText = pDst->SetTextColor(RGB(0, 0, 0));
    const COLORREF clrBk = pDst->SetBkColor(RGB(255, 255, 255));
    pDst->BitBlt(x, y, cx, cy, pSrc, 0, 0, SRCINVERT);
    pDst->BitBlt(x, y, cx, cy, &mask, 0, 0, SRCAND);
    pDst->BitBlt(x, y, cx, cy, pSrc, 0, 0, SRCINVERT);
    pDst->SetTextColor(clrText);
    pDst->SetBkColor(clrBk);
    mask.SelectObject(pOldMask);
}

// FIXME: DrawState (the window services) is missing; a disabled picture is embossed here as
// DSS_DISABLED draws it: its dark pixels in the highlight colour one pixel right and down, then
// in the shadow colour in place.
inline void DrawDisabledBitmap(CDC* pDst, int x, int y, int cx, int cy, HBITMAP hBitmap)
{
    CDC picture, mask;
    CBitmap bmMask;
    if (!picture.CreateCompatibleDC(pDst) || !mask.CreateCompatibleDC(pDst) || !bmMask.CreateBitmap(cx, cy, 1, 1, nullptr))
        return;
    HGDIOBJ hOldPicture = ::SelectObject(picture.m_hDC, hBitmap);
    CBitmap* pOldMask = mask.SelectObject(&bmMask);
    picture.SetBkColor(RGB(255, 255, 255));
    mask.BitBlt(0, 0, cx, cy, &picture, 0, 0, SRCCOPY); // white stays background, the rest is ink
    ::SelectObject(picture.m_hDC, hOldPicture);
    const COLORREF clrText = pDst->SetTextColor(RGB(0, 0, 0));
    const COLORREF clrBk = pDst->SetBkColor(RGB(255, 255, 255));
    constexpr DWORD kInkThroughMask = 0x00B8074Au; // the brush where the mask is black, else the destination
    for (const auto& [nShift, nColor] : {std::pair{1, COLOR_BTNHIGHLIGHT}, std::pair{0, COLOR_BTNSHADOW}}) {
        CBrush brush;
        brush.CreateSolidBrush(::GetSysColor(nColor));
        CBrush* pOldBrush = pDst->SelectObject(&brush);
        pDst->BitBlt(x + nShift, y + nShift, cx, cy, &mask, 0, 0, kInkThroughMask);
        pDst->SelectObject(pOldBrush);
    }
    pDst->SetTextColor(clrText);
    pDst->SetBkColor(clrBk);
    mask.SelectObject(pOldMask);
}

} // namespace pending

// Cursor ids as LoadCursor takes them.
#ifndef IDC_ARROW
#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define IDC_WAIT MAKEINTRESOURCEW(32514)
#define IDC_SIZENS MAKEINTRESOURCEW(32645)
#define IDC_SIZEWE MAKEINTRESOURCEW(32644)
#endif
