// The pictures of the skinned scroll bars, loaded by id from the host's resources at every paint.
#pragma once

#include "platform/mfc.h"

namespace skinbar {

// Picture ids of the horizontal bar.
inline constexpr UINT IDB_HSCROLL_THUMB = 256;
inline constexpr UINT IDB_HSCROLL_RIGHT = 257;
inline constexpr UINT IDB_HSCROLL_TRACK = 258; // 1 x 16, stretched along the bar
inline constexpr UINT IDB_HSCROLL_LEFT = 259;
// Picture ids of the vertical bars.
inline constexpr UINT IDB_VSCROLL_DOWN = 262;
inline constexpr UINT IDB_VSCROLL_TRACK = 263; // 16 x 1, stretched along the bar
inline constexpr UINT IDB_VSCROLL_THUMB = 264;
inline constexpr UINT IDB_VSCROLL_UP = 265;

// Copies the picture 1:1 from its top-left corner into rcDest; a picture that cannot be loaded
// leaves the area as it is.
void DrawPicture(CDC* pDC, UINT nId, const CRect& rcDest);
// Stretches the picture's top-left szSource pixels over rcDest.
void StretchPicture(CDC* pDC, UINT nId, const CRect& rcDest, CSize szSource);

} // namespace skinbar
