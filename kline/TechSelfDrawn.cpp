// The indicator windows that draw more than curves: volume, MACD, CV and CCCKK.
#include "core/ChartDraw.h"
#include "core/ColorFont.h"
#include "core/ListFormat.h"
#include "core/TechCatalogue.h"
#include "indicators/TechniqueSet.h"
#include "kline/ColumnStack.h"
#include "kline/KLineGeometry.h"
#include "kline/PenRun.h"
#include "kline/StockGraph.h"
#include "kline/TechDraw.h"
#include "kline/TechRoutines.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/DcUse.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace {

struct stroke_t {
    int x, y0, y1;
    COLORREF clr;
};

BOOL HasVisibleBars(const CStockGraph* pGraph)
{
    return pGraph->m_nFirst != -1 && pGraph->m_nLast != -1 && pGraph->m_nFirst <= pGraph->m_nLast;
}

COLORREF Role(int nRole) { return GetColorFont()->m_clrRoles[static_cast<std::size_t>(nRole)]; }

// The curve pass's start: the indicator's range over the visible bars and the window's axis
// frame, its labels scaled by dLabelScale. FALSE when either fails.
BOOL BeginCurvePass(CDC* pDC, CStockGraph* pGraph, CTechnique* pTech, int nRows, int nDecimals, RECT rc,
                    double dLabelScale, double* pdMin, double* pdMax)
{
    if (!pTech->GetValueRange(pGraph->m_nFirst, pGraph->m_nLast, pdMin, pdMax))
        return FALSE;
    LOGFONTW lf{};
    pGraph->GetGraphFont(&lf);
    return DrawAxisFrame(pDC, &lf, pGraph->m_nTitleHeight, nRows, FALSE, TRUE, nDecimals, rc, *pdMin * dLabelScale,
                         *pdMax * dLabelScale, pGraph->AxisLabelRoom(rc));
}

// Histogram strokes, held inside the plot band so they never reach the title or the next window.
// bShared: bars share columns (ColumnsShared), and the strokes go through a column stack.
void DrawStrokes(CDC* pDC, const std::vector<stroke_t>& strokes, BOOL bShared)
{
    if (bShared) {
        CColumnStack stack(pDC);
        const stroke_t* pLast = nullptr;
        for (const stroke_t& s : strokes) {
            if (s.y0 == s.y1)
                continue;
            stack.AddSegment(POINT{s.x, s.y0}, POINT{s.x, s.y1}, GetChartPen(s.clr));
            pLast = &s;
        }
        stack.Paint();
        if (pLast) // where drawing each stroke leaves the current position
            pDC->MoveTo(pLast->x, pLast->y1);
        return;
    }
    // A pen is selected once for each run of strokes in one colour (a histogram's bars come in
    // runs of rising and falling), and the DC's own pen is back when they are drawn.
    const plat::DcUse use(*pDC);
    CPenRun pens(pDC);
    for (const stroke_t& s : strokes) {
        if (s.y0 == s.y1)
            continue;
        pens.Use(GetChartPen(s.clr));
        pDC->MoveTo(s.x, s.y0);
        pDC->LineTo(s.x, s.y1);
    }
}

void DrawLines(CDC* pDC, COLORREF clr, const std::vector<RECT>& lines, BOOL bShared)
{
    if (lines.empty())
        return;
    if (bShared) {
        CColumnRuns runs(pDC, GetChartPen(clr));
        std::vector<CColumnRuns::step_t> steps;
        steps.reserve(lines.size());
        for (const RECT& l : lines) {
            if (l.left == l.right - 1)
                steps.push_back({l.right, l.top, l.bottom});
            else
                runs.AddSegment(POINT{l.left, l.top}, POINT{l.right, l.bottom});
        }
        runs.AddSteps(steps.data(), steps.size());
        runs.Paint();
        pDC->MoveTo(lines.back().right, lines.back().bottom);
        return;
    }
    const plat::DcUse use(*pDC);
    CPen* pOld = pDC->SelectObject(GetChartPen(clr));
    for (const RECT& l : lines) {
        pDC->MoveTo(l.left, l.top);
        pDC->LineTo(l.right, l.bottom);
    }
    pDC->SelectObject(pOld);
}

// A curve's steps from the column before each bar's, in one colour.
void DrawSteps(CDC* pDC, COLORREF clr, const CColumnRuns::step_t* pSteps, std::size_t nSteps)
{
    if (nSteps == 0)
        return;
    CColumnRuns runs(pDC, GetChartPen(clr));
    runs.AddSteps(pSteps, nSteps);
    runs.Paint();
    pDC->MoveTo(pSteps[nSteps - 1].x, pSteps[nSteps - 1].y); // where drawing each segment leaves it
}

// MACD below a pixel a bar with its lines kept, as the loop bar by bar draws it: the rows of DIF,
// DEA and the histogram worked out in passes of their own, the strokes and the curves' steps
// from them. FALSE, nothing drawn, where the lines are not kept.
BOOL DrawKeptMacd(CDC* pDC, CStockGraph* pGraph, CTechnique* pTech, const value_scale_t& scale, int nBandTop,
                  int nBandBottom, int y0, COLORREF clrRise, COLORREF clrFall)
{
    const int nFirst = pGraph->m_nFirst, nLast = pGraph->m_nLast;
    const bar_scale_t place = pGraph->BarScale();
    int nStart = 0;
    std::array<const double*, 6> apdLines{};
    // Below a pixel a bar, trunc(x - pitch) is the column before x from column 1 on (x left of
    // it truncating towards zero): every segment is a step.
    if (!(place.fPitch > 0) || !pTech->KeptLines(4, nFirst, nLast, &nStart, &apdLines) || place.Centre(nStart + 1) < 1)
        return FALSE;
    const auto nBars = static_cast<std::size_t>(nLast - nStart + 1);
    struct rows_t {
        std::vector<int> dif, dea, hist;
        std::vector<double> histValues; // twice DIF - DEA
        std::vector<CColumnRuns::step_t> difSteps, deaSteps;
    };
    thread_local rows_t t_rows;
    rows_t& r = t_rows;
    for (std::vector<int>* p : {&r.dif, &r.dea, &r.hist})
        p->resize(nBars);
    r.difSteps.resize(nBars);
    r.deaSteps.resize(nBars);
    const double *pdDif = apdLines[2], *pdDea = apdLines[3];
    // Bar nStart + i has its centre at pLeft[i] + nHalfBody.
    const int* pLeft = BarLefts(place, nFirst, nLast) + (nStart - nFirst);
    const int nHalfBody = place.BodyWidth() / 2;
    const auto X = [&](std::size_t i) { return pLeft[i] + nHalfBody; };
    scale.Rows(pdDif, nBars, r.dif.data());
    scale.Rows(pdDea, nBars, r.dea.data());
    r.histValues.resize(nBars);
    for (std::size_t i = 0; i < nBars; ++i)
        r.histValues[i] = 2 * (pdDif[i] - pdDea[i]);
    scale.Rows(r.histValues.data(), nBars, r.hist.data());
    for (int& y : r.hist)
        y = std::clamp(y, nBandTop, nBandBottom);
    {
        // Each bar after the first: its stroke from the zero line, rising or falling.
        CColumnStack stack(pDC);
        CPen* const pens[2] = {GetChartPen(clrFall), GetChartPen(clrRise)};
        std::size_t nLastStroke = 0;
        for (std::size_t i = 1; i < nBars; ++i) {
            const int y1 = r.hist[i];
            if (y1 == y0)
                continue;
            stack.AddRun(X(i), y1 > y0 ? y0 : y1 + 1, y1 > y0 ? y1 : y0 + 1, pens[pdDif[i] - pdDea[i] > 0 ? 1 : 0]);
            nLastStroke = i;
        }
        stack.Paint();
        if (nLastStroke > 0) // where drawing each stroke leaves the current position
            pDC->MoveTo(X(nLastStroke), r.hist[nLastStroke]);
    }
    // A segment where both curves lie inside the band at both its ends; the points before one
    // outside stay.
    const auto InBand = [&](int y) { return y >= nBandTop && y <= nBandBottom; };
    int nPrevDif = r.dif[0], nPrevDea = r.dea[0];
    std::size_t nSteps = 0;
    for (std::size_t i = 1; i < nBars; ++i) {
        const int yDif = r.dif[i], yDea = r.dea[i];
        if (!InBand(yDif) || !InBand(yDea) || !InBand(nPrevDif) || !InBand(nPrevDea))
            continue;
        r.difSteps[nSteps] = CColumnRuns::step_t{X(i), nPrevDif, yDif};
        r.deaSteps[nSteps++] = CColumnRuns::step_t{X(i), nPrevDea, yDea};
        nPrevDif = yDif;
        nPrevDea = yDea;
    }
    DrawSteps(pDC, Role(CColorFont::clrIndex1), r.difSteps.data(), nSteps);
    DrawSteps(pDC, Role(CColorFont::clrIndex2), r.deaSteps.data(), nSteps);
    return TRUE;
}

} // namespace

void DrawTechVolume(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMaximised, BOOL bCompact, RECT rc)
{
    if (!HasVisibleBars(pGraph))
        return;
    CopyUserParams(pGraph, 14);
    CVOLUME& volume = pGraph->m_techSet.m_volume;
    const CSPDWordArray& periods = volume.m_adwPeriods;
    if (bTitle) {
        CTechTitlePass title(pDC, pGraph, 14, GetSTTShortName(14, 0), nState, bMaximised, rc,
                             CTechTitlePass::Clear::WholeBand, bCompact);
        const int nCursor = title.CursorBar();
        double v = 0;
        CString strPiece;
        if (volume.ComputeForPeriod(&v, nCursor, 1, FALSE) && title.Fits(TRUE)) {
            strPiece.Format(L"VOLUME:%s", FormatFigure(v * 0.01, 2).GetString());
            title.Draw(strPiece, GetTechLineColor(0));
            title.Advance(strPiece);
        }
        for (int i = 0; i < periods.GetSize(); ++i) {
            const int nPeriod = static_cast<int>(periods[i]);
            if (!volume.ComputeForPeriod(&v, nCursor, nPeriod, FALSE))
                continue;
            if (!title.Fits(TRUE))
                break;
            strPiece.Format(L"%dMV:%s", nPeriod, FormatFigure(v * 0.01, 2).GetString());
            title.Draw(strPiece, GetTechLineColor(i));
            title.Advance(strPiece);
        }
        return;
    }
    double dMin = 0, dMax = 0;
    if (!BeginCurvePass(pDC, pGraph, &volume, 3, 0, rc, 0.01, &dMin, &dMax))
        return;
    const value_scale_t scale{dMin, dMax, rc.bottom, rc.bottom - rc.top - pGraph->m_nTitleHeight};
    if (!scale.HasSpan())
        return;
    const int nBandTop = rc.top + pGraph->m_nTitleHeight;
    const CKData& bars = *pGraph->GetKData(pGraph->m_nKType);
    const COLORREF clrYang = Role(CColorFont::clrYang), clrYin = Role(CColorFont::clrYin);
    // A bar one pixel wide is all frame: hollow and filled bars cover the same pixels.
    const BOOL bShared = ColumnsShared(pDC, pGraph->m_fPitch);
    CColumnStack stack(pDC);
    COLORREF clrLast = CLR_INVALID;
    const plat::DcUse use(*pDC);
    // Every bar of the loop is visible (or none is): its body is the placement's, worked out here once.
    const bar_scale_t place = pGraph->BarScale();
    const int nBodyWidth = place.BodyWidth();
    // Falling and rising, picked by index: whether a bar rises is as good as random.
    CPen* const pens[2] = {bShared ? GetChartPen(clrYin) : nullptr, bShared ? GetChartPen(clrYang) : nullptr};
    const int nFirst = pGraph->m_nFirst < 0 ? pGraph->m_nLast + 1 : pGraph->m_nFirst;
    const kdata_t* pBars = bars.GetData();
    for (int j = nFirst; j <= pGraph->m_nLast && j < bars.GetSize(); ++j) {
        const kdata_t& bar = pBars[j];
        const int nLeft = place.Left(j);
        const RECT rcBar{nLeft, scale.Y(bar.m_fVolume), nLeft + nBodyWidth, rc.bottom - 1};
        if (rcBar.bottom <= rcBar.top)
            continue;
        const BOOL bRising = bar.m_fClose >= bar.m_fOpen;
        if (bShared) {
            clrLast = bRising ? clrYang : clrYin;
            // One column wide: the rectangle is its one run.
            stack.AddRun(nLeft, rcBar.top, rcBar.bottom, pens[bRising ? 1 : 0]);
        } else if (bRising) {
            pDC->Draw3dRect(&rcBar, clrYang, clrYang);
        } else {
            pDC->FillSolidRect(&rcBar, clrYin);
        }
    }
    stack.Paint();
    if (clrLast != CLR_INVALID)
        pDC->SetBkColor(clrLast); // as the last bar's fill leaves it
    // The averages are mapped with the bars' height, not the curves'.
    for (int i = 0; i < periods.GetSize(); ++i)
        DrawPeriodCurve(pDC, pGraph, &volume, static_cast<int>(periods[i]), scale, nBandTop, rc.bottom,
                        GetTechLinePen(i));
}

void DrawTechMACD(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMaximised, int nTechId,
                  CTechnique* pTech, RECT rc)
{
    if (!HasVisibleBars(pGraph))
        return;
    CopyUserParams(pGraph, 12);
    if (!pTech) {
        pTech = &pGraph->m_techSet.m_macd;
        nTechId = 12;
    }
    const CMACD* pMacd = dynamic_cast<const CMACD*>(pTech);
    double o1 = 0, o2 = 0, o3 = 0, o4 = 0;
    if (bTitle) {
        CTechTitlePass title(pDC, pGraph, nTechId, GetSTTShortName(nTechId, 0), nState, bMaximised, rc,
                             CTechTitlePass::Clear::WholeBand);
        if (!pMacd || !pTech->ComputeLines4(&o1, &o2, &o3, &o4, title.CursorBar(), FALSE) ||
            rc.left + 300 > rc.right - 55)
            return;
        CString strPiece;
        strPiece.Format(L"EMA(%d) EMA(%d) DIF ", pMacd->m_nShortPeriod, pMacd->m_nLongPeriod);
        strPiece += FormatFigure(L"%.2f ", o3);
        title.Draw(strPiece, Role(CColorFont::clrIndex1));
        title.Advance(strPiece);
        strPiece.Format(L"DEA(%d) ", pMacd->m_nSignalPeriod);
        strPiece += FormatFigure(L"%.2f", o4);
        title.Draw(strPiece, Role(CColorFont::clrIndex2));
        return;
    }
    double dMin = 0, dMax = 0;
    if (!BeginCurvePass(pDC, pGraph, pTech, 5, 2, rc, 1.0, &dMin, &dMax))
        return;
    const value_scale_t scale{dMin, dMax, rc.bottom, rc.bottom - rc.top - pGraph->m_nTitleHeight};
    if (!scale.HasSpan())
        return;
    const int nBandTop = rc.top + pGraph->m_nTitleHeight;
    const auto InBand = [&](int y) { return y >= nBandTop && y <= rc.bottom; };
    const auto Clip = [&](int y) { return std::clamp(y, nBandTop, static_cast<int>(rc.bottom)); };
    const int y0 = Clip(scale.Y(0.0));
    const COLORREF clrRise = Role(CColorFont::clrRise), clrFall = Role(CColorFont::clrFall);
    const BOOL bShared = ColumnsShared(pDC, pGraph->m_fPitch);
    if (bShared && DrawKeptMacd(pDC, pGraph, pTech, scale, nBandTop, rc.bottom, y0, clrRise, clrFall))
        return;
    // A stroke and two segments a visible bar at most.
    const std::size_t nBars = pGraph->VisibleBarCount();
    std::vector<stroke_t> strokes;
    std::vector<RECT> dif, dea;
    strokes.reserve(nBars);
    dif.reserve(nBars);
    dea.reserve(nBars);
    BOOL bHavePoint = FALSE, bComputedBefore = FALSE;
    int nPrevDif = 0, nPrevDea = 0;
    for (int j = pGraph->m_nFirst; j <= pGraph->m_nLast; ++j) {
        int x = 0;
        if (!pGraph->GetBarRect(j, nullptr, nullptr, nullptr, &x))
            continue;
        bComputedBefore = pTech->ComputeLines4(&o1, &o2, &o3, &o4, j, bComputedBefore);
        if (!bComputedBefore)
            continue;
        const int yDif = scale.Y(o3), yDea = scale.Y(o4);
        if (!bHavePoint) {
            nPrevDif = yDif;
            nPrevDea = yDea;
            bHavePoint = TRUE;
            continue;
        }
        strokes.push_back({x, y0, Clip(scale.Y(2 * (o3 - o4))), o3 - o4 > 0 ? clrRise : clrFall});
        if (!InBand(yDif) || !InBand(yDea) || !InBand(nPrevDif) || !InBand(nPrevDea))
            continue;
        const int x0 = TruncPixel(x - static_cast<double>(pGraph->m_fPitch));
        dif.push_back(RECT{x0, nPrevDif, x, yDif});
        dea.push_back(RECT{x0, nPrevDea, x, yDea});
        nPrevDif = yDif;
        nPrevDea = yDea;
    }
    DrawStrokes(pDC, strokes, bShared);
    DrawLines(pDC, Role(CColorFont::clrIndex1), dif, bShared);
    DrawLines(pDC, Role(CColorFont::clrIndex2), dea, bShared);
}

void DrawTechCV(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMaximised, RECT rc)
{
    if (!HasVisibleBars(pGraph))
        return;
    CopyUserParams(pGraph, 38);
    CTechnique* pTech = &pGraph->m_techSet.m_cv;
    if (bTitle) {
        DrawTechLine1(pDC, pGraph, TRUE, nState, bMaximised, 38, pTech, pGraph->GetKData(pGraph->m_nKType),
                      Role(CColorFont::clrIndex1), 1, rc, 0, 0);
        return;
    }
    double dMin = 0, dMax = 0;
    if (!BeginCurvePass(pDC, pGraph, pTech, 5, 0, rc, 1.0, &dMin, &dMax))
        return;
    const value_scale_t scale{dMin, dMax, rc.bottom, rc.bottom - rc.top - pGraph->m_nTitleHeight};
    if (!scale.HasSpan())
        return;
    const int nBandTop = rc.top + pGraph->m_nTitleHeight;
    const int nZero = scale.Y(0.0);
    const int y0 = std::clamp(nZero, nBandTop, static_cast<int>(rc.bottom));
    const COLORREF clrRise = Role(CColorFont::clrRise), clrFall = Role(CColorFont::clrFall);
    std::vector<stroke_t> strokes;
    strokes.reserve(pGraph->VisibleBarCount()); // a stroke a visible bar at most
    BOOL bSeen = FALSE, bComputedBefore = FALSE;
    double v = 0;
    for (int j = pGraph->m_nFirst; j <= pGraph->m_nLast; ++j) {
        int x = 0;
        if (!pGraph->GetBarRect(j, nullptr, nullptr, nullptr, &x))
            continue;
        bComputedBefore = pTech->ComputeLines1(&v, j, bComputedBefore);
        if (!bComputedBefore)
            continue;
        if (!bSeen) {
            bSeen = TRUE;
            continue;
        }
        const int y = scale.Y(v);
        if (y >= nBandTop && y <= rc.bottom)
            strokes.push_back({x, y0, y, y < nZero ? clrRise : clrFall});
    }
    DrawStrokes(pDC, strokes, ColumnsShared(pDC, pGraph->m_fPitch));
}

void DrawTechCCCKK(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMaximised, RECT rc)
{
    if (!HasVisibleBars(pGraph))
        return;
    CopyUserParams(pGraph, 76);
    CTechnique* pTech = &pGraph->m_techSet.m_cckk;
    double dMin = 0, dMax = 0;
    if (!bTitle && !BeginCurvePass(pDC, pGraph, pTech, 5, 0, rc, 1.0, &dMin, &dMax))
        return;
    tech_lines_style_t style;
    style.nTechId = 76;
    style.nLines = 3;
    style.nFirstShown = 1; // output 1 is the signal line: no curve and no piece
    style.clr = {Role(CColorFont::clrIndex1), Role(CColorFont::clrIndex1), Role(CColorFont::clrIndex2)};
    style.labels[1] = L"C";
    style.labels[2] = L"K";
    style.bStarWhenFirstPositive = TRUE;
    DrawTechLines(pDC, pGraph, bTitle, nState, bMaximised, pTech, style, rc, dMin, dMax);
}
