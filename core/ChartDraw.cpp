#include "core/ChartDraw.h"

#include "core/ColorFont.h"
#include "core/ListFormat.h"
#include "outside/tallybase/KTypes.h"
#include "platform/base/debug.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/ColumnPaint.h"
#include "platform/gdi/DcUse.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr COLORREF kPureRed = RGB(255, 0, 0);
constexpr COLORREF kButtonRim = RGB(0, 64, 64);
constexpr COLORREF kHotButtonRim = RGB(128, 0, 0);
constexpr COLORREF kHotGlyph = RGB(240, 240, 0);

// A title button: its left edge counted back from the bar's right end, and the insets of the
// rectangle its glyph is centred in.
struct TitleButton {
    int nState;
    int nFromRight;
    int nInsetLeft, nInsetTop, nInsetRight, nInsetBottom;
};
constexpr int kButtonSize = 14;
constexpr TitleButton kTitleButtons[] = {
    {TITLE_HOVER_DELETE, 18, 3, 2, 1, 2},
    {TITLE_HOVER_NOTES, 34, 3, 3, 1, 2},
    {TITLE_HOVER_MAXIMISE, 50, 2, 2, 2, 2},
};

LPCWSTR ButtonGlyph(int nState, BOOL bMaximised)
{
    switch (nState) {
    case TITLE_HOVER_DELETE: return L"X";
    case TITLE_HOVER_NOTES: return L"？";
    default: return bMaximised ? L"—" : L"□";
    }
}

LPCWSTR PeriodWord(int nKType)
{
    switch (nKType) {
    case KTYPE_MIN5: return L"五分钟";
    case KTYPE_MIN15: return L"十五分钟";
    case KTYPE_MIN30: return L"三十分钟";
    case KTYPE_MIN60: return L"六十分钟";
    case KTYPE_DAY: return L"日线";
    case KTYPE_WEEK: return L"周线";
    case KTYPE_MONTH: return L"月线";
    case KTYPE_YEAR: return L"年线";
    case KTYPE_MIN1: return L"一分钟";
    default: return L"当前";
    }
}

void DrawTitleButton(CDC* pDC, const TitleButton& button, BOOL bHot, LPCWSTR pszGlyph, RECT rcBar)
{
    const CColorFont* pTable = GetColorFont();
    const CRect rcButton(rcBar.right - button.nFromRight, rcBar.top + 2, rcBar.right - button.nFromRight + kButtonSize,
                         rcBar.top + 2 + kButtonSize);
    CPen* pOldPen = pDC->SelectObject(GetPen(bHot ? kHotButtonRim : kButtonRim, 1));
    pDC->RoundRect(&rcButton, CPoint(2, 2));
    pDC->SelectObject(pOldPen);

    CRect rcGlyph(rcButton.left + button.nInsetLeft, rcButton.top + button.nInsetTop,
                  rcButton.right - button.nInsetRight, rcButton.bottom - button.nInsetBottom);
    pDC->FillSolidRect(&rcGlyph, pTable->m_clrRoles[CColorFont::clrBaseBK]);
    pDC->SetTextColor(bHot ? kHotGlyph : pTable->m_clrRoles[CColorFont::clrCoordsDJ]);
    pDC->DrawText(pszGlyph, -1, &rcGlyph, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

} // namespace

CPen* GetPen(COLORREF clr, int nWidth)
{
    static CPen s_penRed(PS_SOLID, 1, kPureRed);
    if (nWidth == 1 && clr == kPureRed)
        return &s_penRed;
    // Made again only for another colour or width: the grid and the frames of every window ask
    // for the same one many times a paint.
    static CPen s_pen;
    static COLORREF s_clr = CLR_INVALID;
    static int s_nWidth = -1;
    if (!s_pen.GetSafeHandle() || clr != s_clr || nWidth != s_nWidth) {
        s_pen.DeleteObject();
        s_pen.CreatePen(PS_SOLID, nWidth, clr);
        s_clr = clr;
        s_nWidth = nWidth;
    }
    return &s_pen;
}

void DrawLine(COLORREF clr, CDC* pDC, int nWidth, int x1, int y1, int x2, int y2)
{
    ASSERT(pDC != nullptr);
    CPen* pOldPen = pDC->SelectObject(GetPen(clr, nWidth));
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
    pDC->SelectObject(pOldPen);
}

namespace {

// The dots of DrawDotLine in the pen the DC has selected.
void DrawDotsInPen(CDC* pDC, int x1, int y1, int x2, int y2)
{
    if ((y1 == y2 && x1 <= x2) || (x1 == x2 && y1 <= y2)) {
        // A row or a column (every grid line): a dot every third pixel up to the end, each a
        // segment of one pixel (its end point left out), handed to the DC as a dotted line in one
        // call: a chart's grid has thousands of dots.
        const bool bColumn = y1 != y2;
        const int nDots = (x2 - x1 + y2 - y1 + 2) / 3;
        if (nDots > 0) {
            plat::PolyDots(pDC->GetSafeHdc(), POINT{x1, y1}, bColumn, 3, static_cast<std::size_t>(nDots));
            const int nLast = 3 * (nDots - 1) + 1;
            pDC->MoveTo(bColumn ? x1 : x1 + nLast, bColumn ? y1 + nLast : y1); // where drawing the dots one by one leaves the position
        }
        return;
    }
    // Any other direction: the dots step along both axes, each stopped at its end.
    thread_local std::vector<POINT> t_pts;
    thread_local std::vector<DWORD> t_counts;
    std::vector<POINT>& pts = t_pts;
    pts.clear();
    int x = x1;
    int y = y1;
    while (x < x2 || y < y2) {
        x = std::min(x, x2);
        y = std::min(y, y2);
        pts.push_back(POINT{x, y});
        x = std::min(x + 1, x2);
        y = std::min(y + 1, y2);
        pts.push_back(POINT{x, y});
        x += 2;
        y += 2;
    }
    const std::size_t nPts = pts.size();
    if (nPts > 0) {
        if (t_counts.size() < nPts / 2)
            t_counts.resize(nPts / 2, 2);
        pDC->PolyPolyline(pts.data(), t_counts.data(), static_cast<int>(nPts / 2));
        pDC->MoveTo(pts[nPts - 1]);
    }
}

} // namespace

void DrawDotLine(COLORREF clr, CDC* pDC, int x1, int y1, int x2, int y2)
{
    ASSERT(pDC != nullptr);
    CPen* pOldPen = pDC->SelectObject(GetPen(clr, 1));
    DrawDotsInPen(pDC, x1, y1, x2, y2);
    pDC->SelectObject(pOldPen);
}

// The rows and the edges below are drawn in one pen selected once, in one use of the DC: every
// window of a chart has a frame and its grid rows at every paint.
void DrawDotRows(int nBottom, CDC* pDC, COLORREF clr, int nRows, int nLeft, int nTop, int nRight)
{
    if (nBottom <= nTop || nRows <= 0)
        return;
    const plat::DcUse use(*pDC);
    CPen* pOldPen = pDC->SelectObject(GetPen(clr, 1));
    for (int i = 0; i < nRows; ++i) {
        const int y = nTop + i * (nBottom - nTop) / nRows; // divided after the product, so rows spread evenly
        DrawDotsInPen(pDC, nLeft, y, nRight, y);
    }
    pDC->SelectObject(pOldPen);
}

void DrawRectFrame(COLORREF clr, CDC* pDC, RECT rc)
{
    ASSERT(pDC != nullptr);
    const plat::DcUse use(*pDC);
    CPen* pOldPen = pDC->SelectObject(GetPen(clr, 1));
    const POINT edges[4][2] = {{{rc.left, rc.top}, {rc.left, rc.bottom}},
                               {{rc.left, rc.top}, {rc.right, rc.top}},
                               {{rc.left, rc.bottom}, {rc.right, rc.bottom}},
                               {{rc.right, rc.top}, {rc.right, rc.bottom}}};
    for (const auto& edge : edges) {
        pDC->MoveTo(edge[0]);
        pDC->LineTo(edge[1]);
    }
    pDC->SelectObject(pOldPen);
}

CString FitBigNumber(CDC* pDC, double v, BOOL bInteger, int nRoom)
{
    CString s = FormatBigNumber(v, bInteger);
    const double dMagnitude = std::fabs(v);
    const auto Fits = [&] { return pDC->GetTextExtent(s).cx <= nRoom; };
    if (nRoom <= 0 || dMagnitude <= 9999.9999 || !std::isfinite(v) || Fits())
        return s;
    if (dMagnitude < 99999999.9999) {
        s.Format(L"%.0f万", v * 0.0001);
        return s;
    }
    s.Format(L"%.0f亿", v * 1e-8);
    // Ten thousand 亿 and more (an index's amount) in 万亿 when even whole 亿 are too wide.
    if (dMagnitude < 1e12 || Fits())
        return s;
    s.Format(L"%.2f万亿", v * 1e-12);
    if (!Fits())
        s.Format(L"%.0f万亿", v * 1e-12);
    return s;
}

void DrawAxisLabels(COLORREF clrText, int nRows, int nLeft, int nTop, BOOL bBottomLabel, BOOL bTopLabel, int nDecimals,
                    double dMin, double dMax, int nHeight, CDC* pDC, int nLabelRoom)
{
    ASSERT(pDC != nullptr);
    if (nRows <= 0)
        return;
    if (nDecimals < 0)
        nDecimals = 0;
    CString strFormat;
    strFormat.Format(L"%%.%df", nDecimals);
    // Values between this and 0 would be written as "-0.00".
    const double dNegativeZero = -0.6 * std::pow(10.0, -nDecimals);
    pDC->SetTextColor(clrText);
    // Chosen from the top down: in a window too short for a label per row, a label that would
    // cover part of the one above it is left out, so that those shown stay legible. Rows tall
    // enough for the text get every label. They are written from the bottom up.
    struct Label {
        CString strText;
        int x, y;
    };
    // A label wider than its room would lose its leading digits at the strip's edge and read as
    // another number: then every label of the axis is written in 万 or 亿, so that they compare.
    const auto Value = [&](int i) {
        const double v = dMin + (dMax - dMin) * i / nRows;
        return v < 0 && v > dNegativeZero ? 0.0 : v;
    };
    BOOL bUnits = FALSE;
    for (int i = 0; i <= nRows && nLabelRoom > 0 && !bUnits; ++i) {
        CString strLabel;
        strLabel.Format(strFormat, Value(i));
        bUnits = pDC->GetTextExtent(strLabel).cx > nLabelRoom;
    }
    std::vector<Label> labels;
    int nFreeFrom = std::numeric_limits<int>::min(); // the first y below the last label kept
    for (int i = nRows; i >= 0; --i) {
        if ((i == 0 && !bBottomLabel) || (i == nRows && !bTopLabel))
            continue;
        const double v = Value(i);
        CString strLabel;
        if (bUnits)
            strLabel = FitBigNumber(pDC, v, nDecimals == 0, nLabelRoom);
        else
            strLabel.Format(strFormat, v);
        const CSize size = pDC->GetTextExtent(strLabel);
        const int y = nTop + nHeight * (nRows - i) / nRows - 7;
        if (y < nFreeFrom)
            continue;
        labels.push_back({strLabel, nLeft - size.cx - 1, y});
        nFreeFrom = y + size.cy;
    }
    for (auto it = labels.rbegin(); it != labels.rend(); ++it)
        pDC->TextOut(it->x, it->y, it->strText);
}

BOOL DrawAxisFrame(CDC* pDC, const LOGFONTW* pFont, int nTitleH, int nRows, BOOL bBottomLabel, BOOL bTopLabel,
                   int nDecimals, RECT rc, double dMin, double dMax, int nLabelRoom)
{
    ASSERT(pDC != nullptr);
    if (rc.bottom - rc.top <= nTitleH)
        return FALSE;
    const CColorFont* pTable = GetColorFont();
    const COLORREF clrBorder = pTable->m_clrRoles[CColorFont::clrBorder];
    const int nPlotTop = rc.top + nTitleH;
    DrawRectFrame(clrBorder, pDC, rc);
    DrawDotRows(rc.bottom, pDC, clrBorder, nRows, rc.left, nPlotTop, rc.right);

    CFont* pOldFont = SelectLogFont(pDC, pFont ? *pFont : pTable->m_lfNormal[CColorFont::lfGraphSmall]);
    pDC->SetBkColor(pTable->m_clrRoles[CColorFont::clrBaseBK]);
    const int nPlotHeight = rc.bottom - nPlotTop;
    if (nPlotHeight > 0)
        DrawAxisLabels(pTable->m_clrRoles[CColorFont::clrText], nRows, rc.left, nPlotTop, bBottomLabel, bTopLabel,
                       nDecimals, dMin, dMax, nPlotHeight, pDC, nLabelRoom);
    pDC->SelectObject(pOldFont);
    return TRUE;
}

BOOL DrawTextAt(CDC* pDC, int x, int y, LPCWSTR pszText, LOGFONTW lf, COLORREF clrBk, COLORREF clrText)
{
    ASSERT(pDC != nullptr);
    CFont* pOldFont = SelectLogFont(pDC, lf);
    pDC->SetBkColor(clrBk);
    pDC->SetTextColor(clrText);
    const UINT nOldAlign = pDC->SetTextAlign(TA_LEFT | TA_TOP);
    pDC->TextOut(x, y, CString(pszText));
    pDC->SetTextAlign(nOldAlign);
    pDC->SelectObject(pOldFont);
    return TRUE;
}

BOOL DrawTechTitle(CDC* pDC, int nTechId, int nState, BOOL bMaximised, LPCWSTR pszTitle, LOGFONTW lf, COLORREF clrBk,
                   COLORREF clrText, RECT rc)
{
    DrawTextAt(pDC, rc.left + 5, rc.top + 1, pszTitle, lf, clrBk, clrText);
    // Main-chart indicators (and ids that name no indicator) have no window to delete or maximise.
    if (nTechId < 12 || nTechId > 76)
        return TRUE;

    CFont* pOldFont = SelectLogFont(pDC, GetColorFont()->m_lfNormal[CColorFont::lfGraphSmall]);
    if (nState == TITLE_HOVER_NONE || nState == TITLE_HOVER_DELETE || nState == TITLE_HOVER_NOTES ||
        nState == TITLE_HOVER_MAXIMISE) {
        pDC->SelectStockObject(NULL_BRUSH);
        for (const TitleButton& button : kTitleButtons)
            DrawTitleButton(pDC, button, button.nState == nState, ButtonGlyph(button.nState, bMaximised), rc);
    }
    pDC->SelectObject(pOldFont);
    return TRUE;
}

BOOL DrawPeriodUnsupported(const period_notice_t& notice, CDC* pDC)
{
    ASSERT(pDC != nullptr);
    CString strText;
    strText.Format(L"%s指标暂不支持%s周期", notice.strName.GetString(), PeriodWord(notice.nKType));
    CFont* pOldFont = SelectLogFont(pDC, notice.lf);
    pDC->SetBkColor(notice.clrBk);
    pDC->SetTextColor(notice.clrText);
    const UINT nOldAlign = pDC->SetTextAlign(notice.nAlign);
    const CSize size = pDC->GetTextExtent(strText);
    pDC->TextOut((notice.rc.left + notice.rc.right - size.cx) / 2, (notice.rc.top + notice.rc.bottom - size.cy) / 2,
                 strText);
    pDC->SetTextAlign(nOldAlign);
    pDC->SelectObject(pOldFont);
    return TRUE;
}
