/*
 * Turns numbers into short texts and comparisons into colours or signs. FormatFigure does the
 * plain formatting and FormatBigNumber adds the units, calling it only for magnitudes that need
 * none.
 */
#include "core/ListFormat.h"

#include "core/ColorFont.h"

#include <algorithm>
#include <cmath>

CString FormatFigure(LPCWSTR szFormat, double d)
{
    CString s;
    // With "%.2f", -0.004 formats without its sign as "0.00", equals the zero text and returns it.
    // -0.006 gives "0.01", so it falls through and reads "-0.01".
    if (std::signbit(d) && std::isfinite(d)) {
        CString strZero;
        strZero.Format(szFormat, 0.0);
        s.Format(szFormat, -d);
        if (s == strZero)
            return strZero;
    }
    s.Format(szFormat, d);
    return s;
}

CString FormatFigure(double d, int nDecimals)
{
    CString strFormat;
    strFormat.Format(L"%%.%df", std::clamp(nDecimals, 0, 9));
    return FormatFigure(strFormat.GetString(), d);
}

CString FormatBigNumber(double x, BOOL bInteger)
{
    CString s;
    if (!std::isfinite(x))
        return s;
    const double dMagnitude = std::fabs(x);
    if (dMagnitude <= 9999.9999)
        s = FormatFigure(bInteger ? L"%.0f" : L"%.2f", x);
    else if (dMagnitude < 99999999.9999)
        s.Format(bInteger ? L"%.0f万" : L"%.2f万", x * 0.0001);
    else
        s.Format(L"%.2f亿", x * 1e-8);
    return s;
}

CString BigNumberText(double x) { return FormatBigNumber(x, FALSE); }

COLORREF CompareColor(double a, double b)
{
    const auto& roles = GetColorFont()->m_clrRoles;
    if (a > b)
        return roles[CColorFont::clrRise];
    if (a < b)
        return roles[CColorFont::clrFall];
    return roles[CColorFont::clrPlane];
}

int CompareText(const CString& a, const CString& b)
{
    const int n = a.Compare(b);
    return n > 0 ? 1 : (n < 0 ? -1 : 0);
}
