// Number texts and comparison colours of the stock lists and charts.
#pragma once

#include "platform/base/cstring.h"
#include "platform/gdi/GdiDefs.h"

// Up to 9999.9999 in magnitude the value itself ("%.2f", or "%.0f" when bInteger); below
// 99999999.9999 in units of 万 (10^4, "%.2f万" or "%.0f万"); else in units of 亿 (10^8, always
// "%.2f亿"). Empty for NaN and infinities.
CString FormatBigNumber(double x, BOOL bInteger);
// The text of a format with one double (L"%.2f", L"%.2f%%", L"VOL:%.0f"...), where a negative
// value that rounds to zero reads as zero ("0.00", never "-0.00").
CString FormatFigure(LPCWSTR szFormat, double d);
// The same for nDecimals decimals ("%.*f").
CString FormatFigure(double d, int nDecimals);
// FormatBigNumber with two decimals.
CString BigNumberText(double x);
// clrRise when a > b, clrFall when a < b, clrPlane otherwise (also when either is NaN).
COLORREF CompareColor(double a, double b);
// Ordinal, case-sensitive: 1 when a > b, -1 when a < b, 0 when equal.
int CompareText(const CString& a, const CString& b);
