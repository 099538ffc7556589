// Small painting helpers of the minute charts: colours by role, text at a point, one-pixel
// lines as fills.
#pragma once

#include "core/ColorFont.h"
#include "core/ListFormat.h"
#include "core/QuoteMath.h"
#include "platform/gdi.h"

namespace rtpaint {

inline COLORREF Role(int nRole) { return GetColorFont()->m_clrRoles[static_cast<std::size_t>(nRole)]; }

// The colour of a value against a base: rise above, fall below, plane within 0.0001.
inline COLORREF DirectionColor(double dValue, double dBase)
{
    if (dValue - dBase > QUOTE_EPSILON)
        return Role(CColorFont::clrRise);
    if (dValue - dBase < -QUOTE_EPSILON)
        return Role(CColorFont::clrFall);
    return Role(CColorFont::clrPlane);
}

// Writes the text with its reference point at (x, y) in the alignment; answers its width.
inline int WriteText(CDC* pDC, int x, int y, const CString& str, COLORREF clr, UINT nAlign = TA_LEFT | TA_TOP)
{
    pDC->SetTextColor(clr);
    pDC->SetTextAlign(nAlign);
    pDC->TextOut(x, y, str);
    return pDC->GetTextExtent(str).cx;
}

// One value in a printf format (MSVC rules: %s is wide).
inline CString FormatValue(LPCWSTR pszFormat, double v) { return FormatFigure(pszFormat, v); }

// The pixels of a solid one-pixel line from (x1, y) to (x2, y), the end point left out: a fill
// costs less than a stroke.
inline void FillRow(CDC* pDC, int x1, int x2, int y, COLORREF clr)
{
    const CRect rc(x1, y, x2, y + 1);
    pDC->FillSolidRect(&rc, clr);
}

// The pixels of a solid one-pixel line from (x, y1) down to (x, y2), the end point left out.
inline void FillColumn(CDC* pDC, int x, int y1, int y2, COLORREF clr)
{
    const CRect rc(x, y1, x + 1, y2);
    pDC->FillSolidRect(&rc, clr);
}

} // namespace rtpaint
