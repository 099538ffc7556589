#include "realtime/BarChartData.h"

#include "core/ColorFont.h"
#include "core/ListFormat.h"
#include "platform/gdi.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

COLORREF Role(int nRole) { return GetColorFont()->m_clrRoles[static_cast<std::size_t>(nRole)]; }

// Per channel (a × wa + b × wb) / 100, in integers.
COLORREF Mix(COLORREF a, int wa, COLORREF b, int wb)
{
    return RGB((GetRValue(a) * wa + GetRValue(b) * wb) / 100, (GetGValue(a) * wa + GetGValue(b) * wb) / 100,
               (GetBValue(a) * wa + GetBValue(b) * wb) / 100);
}

// Column j of w of a bar: a ramp from the dark shade toward the bar's colour, the left half
// lightened toward white, more so the nearer the edge.
COLORREF ShadeColumn(COLORREF clr, COLORREF clrDark, int j, int w)
{
    int c[3];
    const int bar[3] = {GetRValue(clr), GetGValue(clr), GetBValue(clr)};
    const int dark[3] = {GetRValue(clrDark), GetGValue(clrDark), GetBValue(clrDark)};
    for (int k = 0; k < 3; ++k)
        c[k] = dark[k] + j * (bar[k] - dark[k]) / w;
    if (j < w / 2) {
        const int p = std::min(32 + 5 * j, 100);
        for (int& v : c)
            v = (25500 + (v - 255) * p) / 100;
    }
    return RGB(std::clamp(c[0], 0, 255), std::clamp(c[1], 0, 255), std::clamp(c[2], 0, 255));
}

} // namespace

COLORREF CBarChartData::Shade(COLORREF clr, int d)
{
    return RGB(std::abs(GetRValue(clr) - d), std::abs(GetGValue(clr) - d), std::abs(GetBValue(clr) - d));
}

void CBarChartData::AddBar(const CString& strLabel, double dValue, COLORREF clr)
{
    m_bars.push_back(std::make_unique<chartbar_t>(chartbar_t{strLabel, dValue, clr}));
    m_dMaxAbs = std::max(m_dMaxAbs, std::fabs(dValue));
    m_nTotalBarWidth = static_cast<int>(m_bars.size()) * (m_nBarWidth + m_nGap);
}

void CBarChartData::Reset()
{
    m_bars.clear();
    m_dMaxAbs = 0;
    m_nTotalBarWidth = 0;
    m_nBase = 0;
}

double CBarChartData::Divisor(double dMax)
{
    const double m = std::fabs(dMax);
    if (m >= 1e3 && m < 1e6)
        return 1e3;
    if (m >= 1e6 && m < 1e9)
        return 1e6;
    if (m >= 1e9 && m < 1e13)
        return 1e9;
    return 0;
}

CString CBarChartData::Caption() const
{
    double dTotal = 0;
    for (const auto& bar : m_bars)
        dTotal += bar->dValue;
    const double dDivisor = Divisor(m_dMaxAbs);
    LPCWSTR szUnit = dDivisor == 1e3 ? L"资金流结构分布(千)" : dDivisor == 1e6 ? L"资金流结构分布(百万)"
                     : dDivisor == 1e9                       ? L"资金流结构分布(十亿)"
                                                             : nullptr;
    CString s;
    if (szUnit) {
        s = szUnit;
        s += FormatFigure(L"  总计:%0.3f", dTotal / dDivisor);
    }
    return s;
}

void CBarChartData::DrawBars(CDC* pDC, RECT rc)
{
    const int nFullHeight = m_nBase - 20 - (m_bShowValues ? 10 : 0) - (m_bShowLabels ? 10 : 0);
    if (m_bShowLabels)
        pDC->FillSolidRect(CRect(rc.left, rc.bottom - 31, rc.right, rc.bottom), m_clrCorner);

    CColorFont* pColors = GetColorFont();
    m_pOldFont = pColors->SelectFont(pDC, CColorFont::lfGraphSmall, m_bLargeFont);
    pDC->SetTextColor(Role(CColorFont::clrTechTitle));
    pDC->TextOut(3, 3, Caption());
    pDC->SelectObject(m_pOldFont);

    const int z = (rc.bottom - rc.top) / 2;
    CPen pen(PS_SOLID, 1, Role(CColorFont::clrBorder));
    CPen* pOldPen = pDC->SelectObject(&pen);
    pDC->MoveTo(rc.left + 15, z);
    pDC->LineTo(rc.right - 30, z);
    pDC->SelectObject(pOldPen);

    m_dHalfFree = (rc.right - rc.left - m_nTotalBarWidth) * 0.5;
    const double dScale = m_dMaxAbs > 0 ? m_dMaxAbs : 1.0;
    for (std::size_t i = 0; i < m_bars.size(); ++i)
        DrawBar(pDC, static_cast<int>(i), *m_bars[i], dScale, nFullHeight);
}

void CBarChartData::DrawBar(CDC* pDC, int i, const chartbar_t& bar, double dScale, int nFullHeight)
{
    const int w = m_nBarWidth;
    const double h = bar.dValue * nFullHeight / dScale;
    const int hInt = static_cast<int>(h);
    const int y = m_nBase - (m_bShowLabels ? 10 : 0) - hInt; // the far end of the bar
    const int x = i * (w + m_nGap) + static_cast<int>(m_dHalfFree) + 15;
    const COLORREF clrEdge = Shade(bar.clr, 100), clrDark = Shade(bar.clr, 86);
    const COLORREF clrSoft = Mix(m_clrCorner, 60, clrEdge, 40);

    // The bar is laid out rising from the zero line; a falling bar is its mirror image below
    // the line. Row r of the rising layout is row Row(r) of the chart.
    const int zero = m_nBase - (m_bShowLabels ? 10 : 0);
    const BOOL bRising = bar.dValue >= 0;
    const auto Row = [&](int r) { return bRising ? r : 2 * zero - 1 - r; };
    const auto Fill = [&](int x0, int x1, int r0, int r1, COLORREF clr) {
        if (r1 < r0)
            std::swap(r0, r1);
        if (r0 == r1 || x1 <= x0)
            return;
        const int a = Row(r0), b = Row(r1 - 1);
        pDC->FillSolidRect(CRect(x0, std::min(a, b), x1, std::max(a, b) + 1), clr);
    };
    const double hUp = std::fabs(h);
    const int yUp = zero - static_cast<int>(hUp); // the far end in the rising layout

    // The body from the far end to the zero line in the edge shade; the columns inside shaded,
    // leaving the outer columns and the first and last rows as a border.
    Fill(x, x + w, yUp, zero, clrEdge);
    const int nInner = static_cast<int>(hUp - 2);
    for (int j = 1; j <= w - 2; ++j)
        Fill(x + j, x + j + 1, yUp + 1, yUp + 1 + nInner, ShadeColumn(bar.clr, clrDark, j, w));
    // The rounded far end.
    const auto Pixel = [&](int px, int r, COLORREF clr) { pDC->SetPixel(px, Row(r), clr); };
    Pixel(x, yUp, m_clrCorner);
    Pixel(x + w - 1, yUp, m_clrCorner);
    Pixel(x + 1, yUp, clrSoft);
    Pixel(x, yUp + 1, clrSoft);
    Pixel(x + w - 2, yUp, clrSoft);
    Pixel(x + w - 1, yUp + 1, clrSoft);
    Pixel(x + 1, yUp + 1, clrEdge);
    Pixel(x + w - 2, yUp + 1, clrEdge);

    if (!m_bShowValues && !m_bShowLabels)
        return;
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    m_pOldFont = GetColorFont()->SelectFont(pDC, CColorFont::lfGraphSmall, m_bLargeFont);
    if (m_bShowValues) {
        m_dDivisor = Divisor(dScale);
        CString strValue(L"0.00");
        if (m_dDivisor > 0)
            strValue = FormatFigure(L"%0.3f", bar.dValue / m_dDivisor);
        CRect rcValue = bRising ? CRect(x, y - 12, x + 5 * m_nGap + w - 1, y - 2)
                                : CRect(x, y + 2, x + 5 * m_nGap + w - 1, y + 12);
        pDC->SetTextColor(Role(bRising ? CColorFont::clrRise : CColorFont::clrFall));
        pDC->DrawText(strValue, &rcValue, DT_SINGLELINE | DT_VCENTER);
    }
    if (m_bShowLabels) {
        // The lowest row a bar can reach: the zero line + the full height, for either sign.
        const int b = static_cast<int>(h) + nFullHeight + y;
        CRect rcLabel(x, b + 10, x + w + m_nGap - 1, b + 30);
        pDC->SetTextColor(Role(CColorFont::clrText));
        pDC->DrawText(bar.strLabel, &rcLabel, DT_SINGLELINE | DT_VCENTER);
    }
    pDC->SelectObject(m_pOldFont);
    pDC->SetBkMode(nOldMode);
}

void CBarChartData::GetTipText(POINT point, RECT rcBitmap, CString& strText)
{
    strText.Empty();
    const double dWidth = rcBitmap.right - rcBitmap.left;
    const double dSpan = 2 * m_dHalfFree + m_nTotalBarWidth;
    // Nothing to hit before the bars were drawn (the base is set for each drawing and cleared
    // with the bars), or when the last drawing had no width.
    if (m_bars.empty() || m_nBase <= 0 || dWidth <= 0 || dSpan <= 0)
        return;
    m_dTipScale = dWidth / dSpan;
    m_dTipIndex = std::floor((point.x - m_dTipScale * m_dHalfFree) / (m_dTipScale * m_nGap + m_dTipScale * m_nBarWidth));
    if (m_dTipIndex < 0 || m_dTipIndex >= static_cast<double>(m_bars.size()))
        return;
    const chartbar_t& bar = *m_bars[static_cast<std::size_t>(m_dTipIndex)];
    const double dScale = m_dMaxAbs > 0 ? m_dMaxAbs : 1.0;
    strText.Format(L"%s\n%0.04f\n%0.02f%%\n", bar.strLabel.GetString(), bar.dValue, bar.dValue * 100 / dScale);
}
