#include "kline/TechDraw.h"

#include "core/ChartDraw.h"
#include "core/ColorFont.h"
#include "core/ListFormat.h"
#include "core/StockClass.h"
#include "core/TechCatalogue.h"
#include "indicators/Technique.h"
#include "kline/ColumnStack.h"
#include "kline/KLineGeometry.h"
#include "kline/StockGraph.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/DcUse.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <vector>

const int* BarLefts(const bar_scale_t& place, int nFirst, int nLast)
{
    struct kept_t {
        bar_scale_t place;
        int nFirst = 0, nLast = -1;
        std::vector<int> lefts;
    };
    thread_local kept_t t_kept;
    kept_t& k = t_kept;
    if (k.nFirst != nFirst || k.nLast != nLast || k.place.nFirst != place.nFirst || k.place.fPitch != place.fPitch ||
        k.place.nLeft != place.nLeft) {
        k.lefts.resize(static_cast<std::size_t>(nLast - nFirst + 1));
        for (int j = nFirst; j <= nLast; ++j)
            k.lefts[static_cast<std::size_t>(j - nFirst)] = place.Left(j);
        k.place = place;
        k.nFirst = nFirst;
        k.nLast = nLast;
    }
    return k.lefts.data();
}

void StepsFromRows(const int* pLefts, int nHalfBody, const int* pRows, std::size_t nBars,
                   std::vector<CColumnRuns::step_t>* pSteps)
{
    pSteps->resize(nBars > 0 ? nBars - 1 : 0);
    for (std::size_t i = 1; i < nBars; ++i)
        (*pSteps)[i - 1] = CColumnRuns::step_t{pLefts[i] + nHalfBody, pRows[i - 1], pRows[i]};
}

namespace {

// One segment of a curve: from (x0, y0) to (x1, y1), the end point left out as LineTo does.
struct segment_t {
    int x0, y0, x1, y1;
};

BOOL HasVisibleBars(const CStockGraph* pGraph)
{
    return pGraph->m_nFirst != -1 && pGraph->m_nLast != -1 && pGraph->m_nFirst <= pGraph->m_nLast;
}

BOOL ComputeLines(CTechnique* p, int nLines, double* v, int i, BOOL bUseLast)
{
    switch (nLines) {
    case 1: return p->ComputeLines1(&v[0], i, bUseLast);
    case 2: return p->ComputeLines2(&v[0], &v[1], i, bUseLast);
    case 3: return p->ComputeLines3(&v[0], &v[1], &v[2], i, bUseLast);
    case 4: return p->ComputeLines4(&v[0], &v[1], &v[2], &v[3], i, bUseLast);
    case 5: return p->ComputeLines5(&v[0], &v[1], &v[2], &v[3], &v[4], i, bUseLast);
    default: return p->ComputeLines6(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], i, bUseLast);
    }
}

COLORREF Role(int nRole) { return GetColorFont()->m_clrRoles[static_cast<std::size_t>(nRole)]; }

// bShared: bars share columns (ColumnsShared), and segments go through a column stack.
void DrawSegments(CDC* pDC, CPen* pPen, const std::vector<segment_t>& segments, int nMode, BOOL bShared)
{
    if (segments.empty())
        return;
    if (bShared && nMode != 2) {
        CColumnRuns runs(pDC, pPen);
        for (const segment_t& s : segments)
            runs.AddSegment(POINT{s.x0, s.y0}, POINT{s.x1, s.y1});
        runs.Paint();
        // Where drawing each segment leaves the current position.
        pDC->MoveTo(segments.back().x1, segments.back().y1);
        return;
    }
    const plat::DcUse use(*pDC);
    CPen* pOldPen = pDC->SelectObject(pPen);
    for (const segment_t& s : segments) {
        if (nMode == 2) {
            pDC->Ellipse(s.x1 - 2, s.y1 - 2, s.x1 + 2, s.y1 + 2);
        } else {
            pDC->MoveTo(s.x0, s.y0);
            pDC->LineTo(s.x1, s.y1);
        }
    }
    pDC->SelectObject(pOldPen);
}

// Where a curve's points may lie: from below the title band to the window's bottom edge.
struct plot_band_t {
    int nTop, nBottom;
    bool Holds(int y) const { return y >= nTop && y <= nBottom; }
};

// The steps of curves nFirstCurve .. nLastCurve (of nLines) over the visible bars nFirst..nLast
// below a pixel a bar, where the lines are kept and every curve from the first bar with values
// on lies inside the band: each segment then joins a bar to the one before, from the column
// before its own. TRUE with the steps, each curve's last row and the last bar's centre; FALSE,
// nothing changed, otherwise.
BOOL KeptCurveSteps(CTechnique* pTech, int nLines, int nFirstCurve, int nLastCurve, const value_scale_t& scale,
                    const plot_band_t& band, int nFirst, int nLast, const int* pLefts, int nHalfBody, float fPitch,
                    std::array<std::vector<CColumnRuns::step_t>, 6>* pSteps, std::array<int, 6>* pLastY, int* pnLastX)
{
    int nStart = 0;
    std::array<const double*, 6> apdLines{};
    // Below a pixel a bar, trunc(x - pitch) is the column before x from column 1 on (x left of
    // it truncating towards zero).
    if (nFirstCurve > nLastCurve || nLastCurve >= nLines || !(fPitch > 0) ||
        !pTech->KeptLines(nLines, nFirst, nLast, &nStart, &apdLines) || pLefts[nStart + 1 - nFirst] + nHalfBody < 1)
        return FALSE;
    const std::size_t nBars = static_cast<std::size_t>(nLast - nStart + 1);
    thread_local std::array<std::vector<int>, 6> t_rows;
    for (int k = nFirstCurve; k <= nLastCurve; ++k) {
        std::vector<int>& rows = t_rows[static_cast<std::size_t>(k)];
        rows.resize(nBars);
        scale.Rows(apdLines[static_cast<std::size_t>(k)], nBars, rows.data());
        int nTop = INT_MAX, nBottom = INT_MIN;
        for (const int y : rows) {
            nTop = std::min(nTop, y);
            nBottom = std::max(nBottom, y);
        }
        if (!band.Holds(nTop) || !band.Holds(nBottom))
            return FALSE;
    }
    // Bar nStart + i has its centre at pLeft[i] + nHalfBody.
    const int* pLeft = pLefts + (nStart - nFirst);
    for (int k = nFirstCurve; k <= nLastCurve; ++k) {
        const auto n = static_cast<std::size_t>(k);
        const std::vector<int>& rows = t_rows[n];
        StepsFromRows(pLeft, nHalfBody, rows.data(), nBars, &(*pSteps)[n]);
        (*pLastY)[n] = rows.back();
    }
    *pnLastX = pLeft[nBars - 1] + nHalfBody;
    return TRUE;
}

} // namespace

COLORREF GetTechLineColor(int nLine)
{
    const int n = nLine >= 0 ? nLine % 6 : 0;
    return Role(CColorFont::clrIndex1 + n);
}

CPen* GetTechLinePen(int nLine)
{
    struct palette_pen_t {
        CPen pen;
        COLORREF clr = CLR_INVALID;
    };
    static std::array<palette_pen_t, 6> s_pens;
    const int n = nLine >= 0 ? nLine % 6 : 0;
    palette_pen_t& slot = s_pens[static_cast<std::size_t>(n)];
    const COLORREF clr = GetTechLineColor(n);
    // Made again when the colour table was reloaded with another colour for the slot.
    if (slot.clr != clr) {
        slot.pen.DeleteObject();
        slot.pen.CreatePen(PS_SOLID, 1, clr);
        slot.clr = clr;
    }
    return &slot.pen;
}

CPen* GetChartPen(COLORREF clr)
{
    // Bars and strokes ask for their two or three colours bar after bar, thousands of times a
    // draw: the last two pens answered are found without the map (pens are never deleted).
    struct recent_t {
        COLORREF clr;
        CPen* pPen;
    };
    thread_local std::array<recent_t, 2> t_recent{};
    if (t_recent[0].pPen && t_recent[0].clr == clr)
        return t_recent[0].pPen;
    if (t_recent[1].pPen && t_recent[1].clr == clr) {
        std::swap(t_recent[0], t_recent[1]);
        return t_recent[0].pPen;
    }
    static std::map<COLORREF, std::unique_ptr<CPen>> s_pens;
    auto& pPen = s_pens[clr];
    if (!pPen)
        pPen = std::make_unique<CPen>(PS_SOLID, 1, clr);
    t_recent[1] = t_recent[0];
    t_recent[0] = recent_t{clr, pPen.get()};
    return pPen.get();
}

int TechTitleUnit(CStockGraph* pGraph, int nTechId)
{
    const bool bUnitId = nTechId == 61 || nTechId == 63 || nTechId == 65 || nTechId == 66 || nTechId == 68 ||
                         (nTechId >= 69 && nTechId <= 73);
    return bUnitId && GetIndexKind(pGraph->m_stock) != 0 ? 1 : 0;
}

CTechTitlePass::CTechTitlePass(CDC* pDC, CStockGraph* pGraph, int nTechId, const CString& strTitle, int nState,
                               BOOL bMaximised, RECT rc, Clear clear, BOOL bPlain)
    : m_pDC(pDC), m_pGraph(pGraph), m_rc(rc)
{
    CColorFont* pTable = GetColorFont();
    const COLORREF clrBk = pTable->m_clrRoles[CColorFont::clrBaseBK];
    const COLORREF clrTitle = pTable->m_clrRoles[CColorFont::clrTechTitle];
    // Measured in the font the engine selected on entry: the title font.
    const int cx = pDC->GetTextExtent(strTitle).cx;
    const RECT rcClear{clear == Clear::AfterTitle ? rc.left + cx + 10 : rc.left + 1, rc.top + 1, rc.right - 55,
                       rc.top + pGraph->m_nTitleHeight - 1};
    m_strip.head = CTitleStrips::head_t{rc,       nTechId,           strTitle, nState, bMaximised, static_cast<int>(clear),
                                        bPlain,   pGraph->m_bBigFont, pGraph->m_nTitleHeight, clrBk, clrTitle, rcClear};
    // Drawn into the window in part, or else at once and whole.
    m_bRemember = pGraph->m_titleStrips.Active();
    if (!m_bRemember) {
        pGraph->m_titleStrips.Forget();
        DrawHead();
    }
    m_pOldFont = pTable->SelectFont(pDC, CColorFont::lfTechTitle, pGraph->m_bBigFont);
    pDC->SetBkColor(clrBk);
    m_x = rc.left + cx + 25;
}

CTechTitlePass::~CTechTitlePass()
{
    if (m_bRemember)
        DrawChanged();
    m_pDC->SelectObject(m_pOldFont);
}

void CTechTitlePass::DrawHead()
{
    const CTitleStrips::head_t& h = m_strip.head;
    if (h.rcClear.right > h.rcClear.left && h.rcClear.bottom > h.rcClear.top)
        m_pDC->FillSolidRect(&h.rcClear, h.clrBk);
    if (h.bPlain)
        DrawTitleText();
    else
        DrawTechTitle(m_pDC, h.nTechId, h.nState, h.bMaximised, h.strTitle, TitleFont(), h.clrBk, h.clrTitle, m_rc);
}

const LOGFONTW& CTechTitlePass::TitleFont() const
{
    const CColorFont* pTable = GetColorFont();
    return m_strip.head.bBigFont ? pTable->m_lfBig[CColorFont::lfTechTitle] : pTable->m_lfNormal[CColorFont::lfTechTitle];
}

void CTechTitlePass::DrawTitleText()
{
    const CTitleStrips::head_t& h = m_strip.head;
    DrawTextAt(m_pDC, m_rc.left + 5, m_rc.top + 1, h.strTitle, TitleFont(), h.clrBk, h.clrTitle);
}

void CTechTitlePass::DrawChanged()
{
    CTitleStrips& strips = m_pGraph->m_titleStrips;
    const CTitleStrips::strip_t* pShown = strips.Find(m_rc);
    const int nFirst = pShown ? CTitleStrips::FirstChanged(*pShown, m_strip) : CTitleStrips::kWhole;
    // A title the strip's clear leaves in place is drawn again over itself, as a whole redraw
    // does: the anti-aliased pixels its glyphs reach past its box darken with every drawing.
    const BOOL bTitleAgain = m_strip.head.nClear == static_cast<int>(Clear::AfterTitle);
    if (nFirst == CTitleStrips::kNothing) {
        if (bTitleAgain)
            DrawTitleText();
        return;
    }
    std::size_t nFrom = 0;
    if (nFirst == CTitleStrips::kWhole) {
        DrawHead();
    } else {
        // The strip from the first changed piece on, as a whole redraw clears it.
        nFrom = static_cast<std::size_t>(nFirst);
        const RECT& rcClear = m_strip.head.rcClear;
        int x = rcClear.right;
        if (nFrom < pShown->pieces.size())
            x = pShown->pieces[nFrom].x;
        if (nFrom < m_strip.pieces.size())
            x = std::min(x, m_strip.pieces[nFrom].x);
        // Beyond the pieces' ends the strip is background already: cleared as far as the gap
        // that separates pieces.
        int nEnd = x;
        const std::vector<CTitleStrips::piece_t>* const both[] = {&pShown->pieces, &m_strip.pieces};
        for (const std::vector<CTitleStrips::piece_t>* pPieces : both)
            for (std::size_t i = nFrom; i < pPieces->size(); ++i)
                nEnd = std::max(nEnd, (*pPieces)[i].x + (*pPieces)[i].cx + 10);
        const RECT rcPart{x, rcClear.top, std::min(static_cast<int>(rcClear.right), nEnd), rcClear.bottom};
        if (rcPart.right > rcPart.left && rcPart.bottom > rcPart.top)
            m_pDC->FillSolidRect(&rcPart, m_strip.head.clrBk);
        if (bTitleAgain)
            DrawTitleText();
    }
    for (std::size_t i = nFrom; i < m_strip.pieces.size(); ++i) {
        const CTitleStrips::piece_t& piece = m_strip.pieces[i];
        m_pDC->SetTextColor(piece.clr);
        m_pDC->TextOut(piece.x, m_rc.top + 1, piece.strText);
    }
    strips.Remember(std::move(m_strip));
}

int CTechTitlePass::CursorBar() const
{
    return m_pGraph->m_nCursor >= 0 ? m_pGraph->m_nCursor : m_pGraph->GetKData(m_pGraph->m_nKType)->GetSize() - 1;
}

BOOL CTechTitlePass::Fits(BOOL bInclusive) const
{
    const int nEnd = m_x + m_pGraph->m_nValueReserve;
    const int nLimit = static_cast<int>(m_rc.right) - 55;
    return bInclusive ? nEnd <= nLimit : nEnd < nLimit;
}

void CTechTitlePass::Draw(const CString& strText, COLORREF clr)
{
    if (m_bRemember) {
        m_strip.pieces.push_back(CTitleStrips::piece_t{m_x, strText, clr, m_pDC->GetTextExtent(strText).cx});
        return;
    }
    m_pDC->SetTextColor(clr);
    m_pDC->TextOut(m_x, m_rc.top + 1, strText);
}

void CTechTitlePass::Advance(const CString& strText) { m_x += m_pDC->GetTextExtent(strText).cx + 10; }

void DrawTechLines(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMaximised, CTechnique* pTech,
                   const tech_lines_style_t& style, RECT rc, double dMin, double dMax)
{
    if (!pTech || !HasVisibleBars(pGraph))
        return;
    std::array<double, 6> v{};
    if (bTitle) {
        const CString strTitle = GetSTTShortName(style.nTechId, TechTitleUnit(pGraph, style.nTechId));
        CTechTitlePass title(pDC, pGraph, style.nTechId, strTitle, nState, bMaximised, rc,
                             CTechTitlePass::Clear::AfterTitle);
        if (!ComputeLines(pTech, style.nLines, v.data(), title.CursorBar(), FALSE))
            return;
        CString strPiece;
        if (style.bShortNamePiece) {
            strPiece = strTitle + L"  " + FormatFigure(L"%.2f", v[0]);
            if (title.Fits())
                title.Draw(strPiece, style.clr[0]);
            return;
        }
        for (int k = style.nFirstShown; k < style.nLines; ++k) {
            const auto n = static_cast<std::size_t>(k);
            strPiece = style.labels[n] + L" " + FormatFigure(L"%.2f", v[n]);
            if (title.Fits())
                title.Draw(strPiece, style.clr[n]);
            title.Advance(strPiece);
        }
        return;
    }

    const int nTitleH = pGraph->m_nTitleHeight;
    const value_scale_t curve{dMin, dMax, rc.bottom, rc.bottom - rc.top - nTitleH - 2};
    const value_scale_t bars{dMin, dMax, rc.bottom, rc.bottom - rc.top - nTitleH};
    if (!curve.HasSpan())
        return;
    const plot_band_t band{rc.top + nTitleH, rc.bottom};
    const int nFirstCurve = std::max(style.nFirstShown, style.bFirstAsBars ? 1 : 0);
    const int nLastCurve = style.bBarsOnly ? nFirstCurve - 1 : style.nLines - 1;
    const COLORREF clrFall = Role(CColorFont::clrFall);

    const float fPitch = pGraph->m_fPitch;
    const BOOL bShared = ColumnsShared(pDC, fPitch);
    // Bars sharing columns hand their curves' segments straight to column runs, painted after
    // the bars; otherwise the segments are gathered and drawn one by one.
    const bool bRuns = bShared && style.nMode != 2;
    std::array<std::optional<CColumnRuns>, 6> runs;
    std::array<std::vector<segment_t>, 6> segments;
    // The runs' steps from one column to the next, kept from draw to draw: thousands a curve.
    thread_local std::array<std::vector<CColumnRuns::step_t>, 6> t_steps;
    std::array<std::vector<CColumnRuns::step_t>, 6>& steps = t_steps;
    for (int k = nFirstCurve; k <= nLastCurve && k < static_cast<int>(segments.size()); ++k) {
        const auto n = static_cast<std::size_t>(k);
        if (bRuns)
            runs[n].emplace(pDC, GetChartPen(style.clr[n]));
        else
            segments[n].reserve(pGraph->VisibleBarCount());
    }
    int nLastX = 0; // the end of the last segment handed to the runs, when there is one
    BOOL bRunSegments = FALSE;
    std::vector<std::pair<RECT, COLORREF>> barRects;
    std::vector<int> stars;
    std::array<int, 6> prevY{}, newY{};
    BOOL bHavePoint = FALSE, bComputedBefore = FALSE;
    if (pGraph->m_nFirst < 0)
        return; // no bar shows
    // Every bar of the loop is visible: its body is the placement's, worked out here once.
    const bar_scale_t place = pGraph->BarScale();
    const int nBodyWidth = place.BodyWidth();
    const int* pLefts = pGraph->m_nFirst <= pGraph->m_nLast ? BarLefts(place, pGraph->m_nFirst, pGraph->m_nLast) : nullptr;
    // Curves alone, their lines kept and every bar from the first with values on inside the
    // band: each curve's rows in a pass of their own, and its steps from them.
    const BOOL bWhole = bRuns && !style.bFirstAsBars && !style.bStarWhenFirstPositive &&
                        KeptCurveSteps(pTech, style.nLines, nFirstCurve, nLastCurve, curve, band, pGraph->m_nFirst,
                                       pGraph->m_nLast, pLefts, nBodyWidth / 2, fPitch, &steps, &prevY, &nLastX);
    if (bWhole)
        bRunSegments = TRUE;
    else if (bRuns)
        for (int k = nFirstCurve; k <= nLastCurve && k < static_cast<int>(steps.size()); ++k)
            steps[static_cast<std::size_t>(k)].clear();
    for (int j = bWhole ? pGraph->m_nLast + 1 : pGraph->m_nFirst; j <= pGraph->m_nLast; ++j) {
        const int nLeft = pLefts[j - pGraph->m_nFirst], nRight = nLeft + nBodyWidth, x = nLeft + nBodyWidth / 2;
        // Values of the bar before are handed on only when that bar computed.
        const BOOL bUseLast = style.bBarsOnly ? FALSE : bComputedBefore;
        bComputedBefore = ComputeLines(pTech, style.nLines, v.data(), j, bUseLast);
        if (!bComputedBefore)
            continue;
        if (style.bFirstAsBars) {
            const int y0 = bars.Y(0.0), yb = bars.Y(v[0]);
            if (yb != y0 && std::abs(yb - y0) < std::abs(rc.bottom - rc.top) && yb > -65536 && y0 > -65536)
                barRects.push_back({RECT{nLeft, std::min(y0, yb), nRight, std::max(y0, yb)},
                                    v[0] > 0 ? kTechBarRise : clrFall});
        }
        if (nLastCurve < nFirstCurve)
            continue;
        BOOL bInBand = TRUE;
        for (int k = nFirstCurve; k <= nLastCurve; ++k) {
            const auto n = static_cast<std::size_t>(k);
            newY[n] = curve.Y(v[n]);
            bInBand = bInBand && band.Holds(newY[n]) && band.Holds(prevY[n]);
        }
        if (!bHavePoint) {
            prevY = newY;
            bHavePoint = TRUE;
            continue;
        }
        if (!bInBand)
            continue; // the remembered points stay
        const int x0 = TruncPixel(x - static_cast<double>(fPitch));
        for (int k = nFirstCurve; k <= nLastCurve; ++k) {
            const auto n = static_cast<std::size_t>(k);
            if (bRuns && x0 == x - 1)
                steps[n].push_back({x, prevY[n], newY[n]});
            else if (bRuns)
                runs[n]->AddSegment(POINT{x0, prevY[n]}, POINT{x, newY[n]});
            else
                segments[n].push_back({x0, prevY[n], x, newY[n]});
        }
        nLastX = x;
        bRunSegments = bRuns;
        prevY = newY;
        if (style.bStarWhenFirstPositive && v[0] > 0)
            stars.push_back(x);
    }

    if (bShared && !barRects.empty()) {
        CColumnStack stack(pDC);
        for (const auto& [rcBar, clr] : barRects)
            stack.AddRect(rcBar, GetChartPen(clr));
        stack.Paint();
        pDC->SetBkColor(barRects.back().second); // as the last bar's fill leaves it
    } else {
        const plat::DcUse use(*pDC);
        for (const auto& [rcBar, clr] : barRects)
            pDC->FillSolidRect(&rcBar, clr);
    }
    for (int k = nFirstCurve; k <= nLastCurve; ++k) {
        const auto n = static_cast<std::size_t>(k);
        if (!bRuns) {
            DrawSegments(pDC, GetChartPen(style.clr[n]), segments[n], style.nMode, bShared);
        } else if (bRunSegments) {
            runs[n]->AddSteps(steps[n].data(), steps[n].size());
            runs[n]->Paint();
            pDC->MoveTo(nLastX, prevY[n]); // where drawing each segment leaves the current position
        }
    }
    if (!stars.empty()) {
        CColorFont* pTable = GetColorFont();
        CFont* pOldFont = pTable->SelectFont(pDC, CColorFont::lfTechTitle, pGraph->m_bBigFont);
        pDC->SetBkColor(Role(CColorFont::clrBaseBK));
        pDC->SetTextColor(Role(CColorFont::clrIndex2));
        for (int x : stars) {
            RECT rcStar{x - 5, rc.bottom - 15, x + 5, rc.bottom - 5};
            pDC->DrawText(L"☆", -1, &rcStar, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        pDC->SelectObject(pOldFont);
    }
}

void DrawTechPeriodLines(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMaximised, int nTechId,
                         CTechnique* pTech, CKData* pKData, CSPDWordArray* pPeriods, RECT rc, double dMin, double dMax)
{
    (void)pKData;
    if (!pTech || !pPeriods || !HasVisibleBars(pGraph))
        return;
    const CString strName = GetSTTShortName(nTechId, 0);
    if (bTitle) {
        CTechTitlePass title(pDC, pGraph, nTechId, strName, nState, bMaximised, rc, CTechTitlePass::Clear::AfterTitle);
        const int nCursor = title.CursorBar();
        for (int i = 0; i < pPeriods->GetSize(); ++i) {
            const int nPeriod = static_cast<int>((*pPeriods)[i]);
            double v = 0;
            if (!pTech->ComputeForPeriod(&v, nCursor, nPeriod, FALSE))
                continue;
            if (!title.Fits(TRUE))
                break;
            CString strPiece;
            strPiece.Format(L"%d%s ", nPeriod, strName.GetString());
            strPiece += FormatFigure(L"%.2f", v);
            title.Draw(strPiece, GetTechLineColor(i));
            title.Advance(strPiece);
        }
        return;
    }
    const value_scale_t curve{dMin, dMax, rc.bottom, rc.bottom - rc.top - pGraph->m_nTitleHeight - 2};
    if (!curve.HasSpan())
        return;
    for (int i = 0; i < pPeriods->GetSize(); ++i)
        DrawPeriodCurve(pDC, pGraph, pTech, static_cast<int>((*pPeriods)[i]), curve, rc.top + pGraph->m_nTitleHeight,
                        rc.bottom, GetTechLinePen(i));
}

void DrawPeriodCurve(CDC* pDC, CStockGraph* pGraph, CTechnique* pTech, int nPeriod, const value_scale_t& scale,
                     int nBandTop, int nBandBottom, CPen* pPen)
{
    const plot_band_t band{nBandTop, nBandBottom};
    // Bars sharing columns hand their segments straight to the column runs, gathered as they come.
    std::optional<CColumnRuns> runs;
    if (ColumnsShared(pDC, pGraph->m_fPitch))
        runs.emplace(pDC, pPen);
    std::vector<segment_t> segments;
    if (!runs)
        segments.reserve(pGraph->VisibleBarCount());
    std::optional<POINT> ptLast; // the end of the last segment handed to the runs
    BOOL bHavePoint = FALSE, bComputedBefore = FALSE;
    int nPrevY = 0;
    double v = 0;
    // A line kept whole is read in place.
    const double* pdLine = pTech->m_pKData && pGraph->m_nFirst >= 0 && pGraph->m_nLast < pTech->m_pKData->GetSize()
                               ? pTech->PeriodLine(nPeriod, pGraph->m_nFirst, pGraph->m_nLast)
                               : nullptr;
    if (pGraph->m_nFirst < 0)
        return; // no bar shows
    // Every bar of the loop is visible: its centre is the placement's, worked out here once.
    const bar_scale_t place = pGraph->BarScale();
    const int nHalfBody = place.BodyWidth() / 2;
    const double dPitch = static_cast<double>(place.fPitch);
    const int* pLefts = pGraph->m_nFirst <= pGraph->m_nLast ? BarLefts(place, pGraph->m_nFirst, pGraph->m_nLast) : nullptr;
    // Bars sharing columns, with the line kept: its rows are worked out in a pass of their own
    // first, where the divisions of one bar need not wait for the segment of the bar before.
    constexpr int kNoRow = INT_MIN; // no value: the row of a value is held inside +-2^30
    // Both kept from draw to draw: thousands a curve.
    thread_local std::vector<int> t_rows;
    thread_local std::vector<CColumnRuns::step_t> t_steps; // the runs' steps from one column to the next
    std::vector<int>& rows = t_rows;
    std::vector<CColumnRuns::step_t>& steps = t_steps;
    const bool bRows = runs && pdLine; // rows holds the visible bars' rows
    // The curve from its first value on without a gap and inside the band: every bar after the
    // first joins the bar before, and the steps are the rows taken in pairs.
    BOOL bWhole = FALSE;
    int nStart = pGraph->m_nFirst; // the first bar with a value, when bWhole
    if (bRows) {
        rows.resize(pGraph->VisibleBarCount());
        scale.Rows(pdLine + pGraph->m_nFirst, rows.size(), rows.data(), true, kNoRow);
        int nLastNone = pGraph->m_nFirst - 1, nValues = 0, nTopRow = INT_MAX, nBottomRow = INT_MIN;
        for (int j = pGraph->m_nFirst; j <= pGraph->m_nLast; ++j) {
            const int y = rows[static_cast<std::size_t>(j - pGraph->m_nFirst)];
            if (y == kNoRow) {
                nLastNone = j;
            } else {
                ++nValues;
                nTopRow = std::min(nTopRow, y);
                nBottomRow = std::max(nBottomRow, y);
            }
        }
        nStart = nLastNone + 1;
        bWhole = nValues == pGraph->m_nLast - nLastNone && nStart < pGraph->m_nLast && band.Holds(nTopRow) &&
                 band.Holds(nBottomRow) && pLefts[nStart + 1 - pGraph->m_nFirst] + nHalfBody >= 1 && dPitch > 0;
    }
    if (bWhole) {
        // Bar nStart is visible bar nFrom.
        const std::size_t nFrom = static_cast<std::size_t>(nStart - pGraph->m_nFirst);
        StepsFromRows(pLefts + nFrom, nHalfBody, rows.data() + nFrom, rows.size() - nFrom, &steps);
        ptLast = POINT{steps.back().x, steps.back().y};
    } else {
        steps.clear();
    }
    for (int j = bWhole ? pGraph->m_nLast + 1 : pGraph->m_nFirst; j <= pGraph->m_nLast; ++j) {
        const int x = pLefts[j - pGraph->m_nFirst] + nHalfBody;
        int y = kNoRow;
        if (bRows) {
            y = rows[static_cast<std::size_t>(j - pGraph->m_nFirst)];
            bComputedBefore = y != kNoRow;
        } else {
            bComputedBefore = pdLine ? std::isfinite(v = pdLine[j])
                                     : pTech->ComputeForPeriod(&v, j, nPeriod, bComputedBefore);
            if (bComputedBefore)
                y = scale.Y(v);
        }
        if (!bComputedBefore)
            continue;
        if (!bHavePoint) {
            nPrevY = y;
            bHavePoint = TRUE;
            continue;
        }
        if (!band.Holds(y) || !band.Holds(nPrevY))
            continue;
        if (runs) {
            // Below a pixel a bar, trunc(x - pitch) is the column before x (x itself left of
            // column 1, truncation going towards zero).
            if (x >= 1 && dPitch > 0)
                steps.push_back({x, nPrevY, y});
            else
                runs->AddSegment(POINT{TruncPixel(x - dPitch), nPrevY}, POINT{x, y});
            ptLast = POINT{x, y};
        } else {
            segments.push_back({TruncPixel(x - dPitch), nPrevY, x, y});
        }
        nPrevY = y;
    }
    if (!runs) {
        DrawSegments(pDC, pPen, segments, 1, FALSE);
    } else if (ptLast) {
        runs->AddSteps(steps.data(), steps.size());
        runs->Paint();
        pDC->MoveTo(*ptLast); // where drawing each segment leaves the current position
    }
}

namespace {

tech_lines_style_t MakeStyle(int nTechId, int nLines, std::initializer_list<COLORREF> clr,
                          std::initializer_list<CString> labels)
{
    tech_lines_style_t style;
    style.nTechId = nTechId;
    style.nLines = nLines;
    std::size_t k = 0;
    for (COLORREF c : clr)
        style.clr[k++] = c;
    k = 0;
    for (const CString& s : labels)
        style.labels[k++] = s;
    return style;
}

} // namespace

void DrawTechLine1(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMaximised, int nTechId,
                   CTechnique* pTech, CKData*, COLORREF clr, int nMode, RECT rc, double dMin, double dMax)
{
    tech_lines_style_t style = MakeStyle(nTechId, 1, {clr}, {});
    style.nMode = nMode;
    style.bShortNamePiece = TRUE;
    DrawTechLines(pDC, pGraph, bTitle, nState, bMaximised, pTech, style, rc, dMin, dMax);
}

void DrawTechLines2(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMaximised, int nTechId,
                    CTechnique* pTech, CKData*, COLORREF clr1, COLORREF clr2, CString str1, CString str2, RECT rc,
                    double dMin, double dMax)
{
    DrawTechLines(pDC, pGraph, bTitle, nState, bMaximised, pTech, MakeStyle(nTechId, 2, {clr1, clr2}, {str1, str2}),
                  rc, dMin, dMax);
}

void DrawTechLines3(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMaximised, int nTechId,
                    CTechnique* pTech, CKData*, COLORREF clr1, COLORREF clr2, COLORREF clr3, CString str1,
                    CString str2, CString str3, RECT rc, double dMin, double dMax)
{
    DrawTechLines(pDC, pGraph, bTitle, nState, bMaximised, pTech,
                  MakeStyle(nTechId, 3, {clr1, clr2, clr3}, {str1, str2, str3}), rc, dMin, dMax);
}

void DrawTechLines4(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMaximised, int nTechId,
                    CTechnique* pTech, CKData*, COLORREF clr1, COLORREF clr2, COLORREF clr3, COLORREF clr4,
                    CString str1, CString str2, CString str3, CString str4, RECT rc, double dMin, double dMax)
{
    DrawTechLines(pDC, pGraph, bTitle, nState, bMaximised, pTech,
                  MakeStyle(nTechId, 4, {clr1, clr2, clr3, clr4}, {str1, str2, str3, str4}), rc, dMin, dMax);
}

void DrawTechLines5(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMaximised, CTechnique* pTech,
                    CKData*, const std::array<COLORREF, 5>& clr, const std::array<CString, 5>& labels, RECT rc,
                    double dMin, double dMax)
{
    DrawTechLines(pDC, pGraph, bTitle, nState, bMaximised, pTech,
                  MakeStyle(40, 5, {clr[0], clr[1], clr[2], clr[3], clr[4]},
                           {labels[0], labels[1], labels[2], labels[3], labels[4]}),
                  rc, dMin, dMax);
}

void DrawTechLines6(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, CTechnique* pTech, CKData*,
                    const std::array<COLORREF, 6>& clr, const std::array<CString, 6>& labels, RECT rc, double dMin,
                    double dMax)
{
    tech_lines_style_t style;
    style.nTechId = 9;
    style.nLines = 6;
    style.clr = clr;
    style.labels = labels;
    DrawTechLines(pDC, pGraph, bTitle, 0, FALSE, pTech, style, rc, dMin, dMax);
}

void DrawTechBars1(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMaximised, CTechnique* pTech,
                   CKData*, COLORREF clr, CString str, RECT rc, double dMin, double dMax)
{
    tech_lines_style_t style = MakeStyle(67, 1, {clr}, {str});
    style.bFirstAsBars = TRUE;
    style.bBarsOnly = TRUE;
    DrawTechLines(pDC, pGraph, bTitle, nState, bMaximised, pTech, style, rc, dMin, dMax);
}

void DrawTechBars2(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMaximised, int nTechId,
                   CTechnique* pTech, CKData*, COLORREF clr1, COLORREF clr2, CString str1, CString str2, int nMode,
                   RECT rc, double dMin, double dMax)
{
    tech_lines_style_t style = MakeStyle(nTechId, 2, {clr1, clr2}, {str1, str2});
    style.bFirstAsBars = TRUE;
    style.nMode = nMode;
    DrawTechLines(pDC, pGraph, bTitle, nState, bMaximised, pTech, style, rc, dMin, dMax);
}

void DrawTechBars3(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMaximised, int nTechId,
                   CTechnique* pTech, CKData*, COLORREF clr1, COLORREF clr2, CString str1, CString str2, CString str3,
                   RECT rc, double dMin, double dMax)
{
    tech_lines_style_t style = MakeStyle(nTechId, 3, {clr1, clr2, kTechPureRed}, {str1, str2, str3});
    style.bFirstAsBars = TRUE;
    DrawTechLines(pDC, pGraph, bTitle, nState, bMaximised, pTech, style, rc, dMin, dMax);
}

void DrawTechBars4(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMaximised, CTechnique* pTech,
                   CKData*, const std::array<COLORREF, 4>& clr, const std::array<CString, 4>& labels, RECT rc,
                   double dMin, double dMax)
{
    tech_lines_style_t style = MakeStyle(64, 4, {clr[0], clr[1], clr[2], clr[3]}, {labels[0], labels[1], labels[2], labels[3]});
    style.bFirstAsBars = TRUE;
    DrawTechLines(pDC, pGraph, bTitle, nState, bMaximised, pTech, style, rc, dMin, dMax);
}

void DrawByKind(TechDrawer drawer, CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMaximised,
                int nTechId, CTechnique* pTech, const tech_labels_t& labels, RECT rc, double dMin, double dMax)
{
    static const int kLines[] = {1, 2, 3, 4, 5, 1, 2, 3, 4};
    const int n = static_cast<int>(drawer);
    tech_lines_style_t style;
    style.nTechId = nTechId;
    style.nLines = kLines[n];
    for (int k = 0; k < style.nLines; ++k) {
        const auto i = static_cast<std::size_t>(k);
        style.clr[i] = GetTechLineColor(k);
        style.labels[i] = i < labels.size() && labels[i] ? CString(labels[i]) : CString();
    }
    style.bShortNamePiece = drawer == TechDrawer::Line1;
    style.bFirstAsBars = n >= static_cast<int>(TechDrawer::Bars1);
    style.bBarsOnly = drawer == TechDrawer::Bars1;
    if (drawer == TechDrawer::Bars3)
        style.clr[2] = kTechPureRed;
    DrawTechLines(pDC, pGraph, bTitle, nState, bMaximised, pTech, style, rc, dMin, dMax);
}

