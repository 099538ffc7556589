// Support and resistance and the index lifeline over the main chart, and the fund-flow and
// valuation windows.
#include "core/ChartDraw.h"
#include "core/ColorFont.h"
#include "core/TechCatalogue.h"
#include "indicators/TechniqueSet.h"
#include "kline/KLineGeometry.h"
#include "kline/StockGraph.h"
#include "kline/TechDraw.h"
#include "kline/TechRoutines.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"

#include <cmath>

namespace {

// The role number is used as an index as it stands, with no bounds check here, so a caller must
// pass a role the table holds.
COLORREF Role(int nRole) { return GetColorFont()->m_clrRoles[static_cast<std::size_t>(nRole)]; }
// k counts from 0, as the drawers count their lines: Index(0) is clrIndex1 itself and Index(3) the
// fourth index colour.
COLORREF Index(int k) { return Role(CColorFont::clrIndex1 + k); }

// A -1 at either end stands for no bars, and a reversed range counts as none too. A single bar,
// with both ends equal, passes.
BOOL HasVisibleBars(const CStockGraph* pGraph)
{
    return pGraph->m_nFirst != -1 && pGraph->m_nLast != -1 && pGraph->m_nFirst <= pGraph->m_nLast;
}

// One fund-flow or valuation window. Labels a row leaves out are NULL. nDecimals goes to the axis
// frame alone, and with bCopyParams FALSE the working indicator keeps the parameters it has.
struct flow_routine_t {
    int nTechId;
    TechDrawer drawer;
    tech_labels_t labels;
    int nDecimals;
    BOOL bCopyParams;
};

// clang-format off
const flow_routine_t kFlowRoutines[] = {
    {61, TechDrawer::Bars3, {L"资金净流", L"MA5净流", L"MA30净流"}, 0, TRUE},
    {62, TechDrawer::Bars3, {L"资金强度", L"MA5强度", L"MA30强度"}, 2, TRUE},
    {63, TechDrawer::Lines2, {L"主力", L"散户"}, 0, FALSE},
    {64, TechDrawer::Bars4, {L"大单力度", L"DD1", L"DD2", L"DD3"}, 2, TRUE},
    {65, TechDrawer::Lines3, {L"大单均线", L"中单均线", L"小单均线"}, 0, TRUE},
    {66, TechDrawer::Line1, {}, 0, FALSE},
    {67, TechDrawer::Bars1, {L"主力筹码集中度"}, 2, TRUE},
    {68, TechDrawer::Lines2, {L"庄家线", L"散户线"}, 0, TRUE},
    {69, TechDrawer::Bars2, {L"超级机构净流", L"N日超级机构净流"}, 0, TRUE},
    {70, TechDrawer::Bars2, {L"机构净流", L"N日机构净流"}, 0, TRUE},
    {71, TechDrawer::Bars2, {L"大户净流", L"N日大户净流"}, 0, TRUE},
    {72, TechDrawer::Bars2, {L"中户净流", L"N日中户净流"}, 0, TRUE},
    {73, TechDrawer::Bars2, {L"散户净流", L"N日散户净流"}, 0, TRUE},
    {74, TechDrawer::Lines2, {L"市盈率", L"市净率"}, 0, FALSE},
    {75, TechDrawer::Lines2, {L"换手率", L"资金强度"}, 0, FALSE},
};
// clang-format on

// The zero line of ZJC (id 66), under its curve; only where it falls inside the plot band.
void DrawZeroLine(CDC* pDC, CStockGraph* pGraph, RECT rc, double dMin, double dMax)
{
    // The full plot height under the title band, without the 2 pixels the curves leave free.
    const int h = rc.bottom - rc.top - pGraph->m_nTitleHeight;
    // The mapping below divides by the range, so a flat one has to leave first.
    if (h <= 0 || std::fabs(dMax - dMin) <= 0.0001)
        return;
    // Measured down from the top of the plot, where dMax lies. With rc.top 100, a title band of
    // 20, rc.bottom 220 and a range of -50 to 150, h is 100 and the zero line falls at 150 * 100 /
    // 200 + 120 = 195.
    const int y0 = TruncPixel(dMax * h / (dMax - dMin) + rc.top + pGraph->m_nTitleHeight);
    // A range wholly above zero puts y0 below the window, and one wholly below zero puts it in the
    // title band or higher. Neither has a zero line to show.
    if (y0 < rc.top + pGraph->m_nTitleHeight || y0 > rc.bottom)
        return;
    DrawDotLine(Index(1), pDC, rc.left, y0, rc.right, y0);
}

} // namespace

// Finds the bars with the lowest low and the highest high among the visible ones, maps those two
// prices into the bar area and splits the distance between the two rows. It works in pixels after
// that, so the inner lines divide the drawn height.
void DrawTechZLZC(CDC* pDC, CStockGraph* pGraph, RECT rcMain, double dMin, double dMax)
{
    if (!HasVisibleBars(pGraph) || dMax - dMin < 0.0001)
        return;
    CKData* pKData = pGraph->GetKData(pGraph->m_nKType);
    CKLine kline(pKData);
    double dLow = 0, dHigh = 0;
    int nLow = -1, nHigh = -1;
    // The two indices start at -1, so a result that names no bar is turned away before it can
    // index the K-line data.
    if (!kline.GetPriceRange(pGraph->m_nFirst, pGraph->m_nLast, &dLow, &dHigh, &nLow, &nHigh) || nLow < 0 ||
        nHigh < 0)
        return;
    // Heights come from the bar area, so that the lines meet the tips of the bars drawn there.
    // rcMain gives only the left and right ends of the lines.
    const int nTop = pGraph->m_rcBars.top, nBottom = pGraph->m_rcBars.bottom;
    const value_scale_t scale{dMin, dMax, nBottom, nBottom - nTop};
    const int yLow = scale.Y((*pKData)[nLow].m_fLow);
    const int yHigh = scale.Y((*pKData)[nHigh].m_fHigh);
    if (yHigh == yLow)
        return; // the two lines coincide
    const COLORREF clr = GetTechLineColor(1);
    // The shared pen belongs to the process and is not deleted here. The DC's own pen is kept for
    // the end of the routine.
    CPen* pOld = pDC->SelectObject(GetChartPen(clr));
    for (int y : {yLow, yHigh}) {
        pDC->MoveTo(rcMain.left, y);
        pDC->LineTo(rcMain.right, y);
    }
    // This pen lives on the stack, so it must be out of the DC before the function returns and
    // destroys it; the last SelectObject sees to that.
    CPen dotted(PS_DOT, 1, clr);
    pDC->SelectObject(&dotted);
    for (double f : {0.236, 0.382, 0.5, 0.618, 0.809}) {
        // f is the share of the way up from the low line. With yLow 300 and yHigh 100, 0.236 gives
        // 23.6 + 229.2 = 252.8, row 252, and 0.5 gives row 200.
        const int y = TruncPixel(yHigh * f + yLow * (1 - f));
        pDC->MoveTo(rcMain.left, y);
        pDC->LineTo(rcMain.right, y);
    }
    pDC->SelectObject(pOld);
}

// Draws no axis frame and asks for no value range: the caller's main-chart range maps both lines.
void DrawTechDPSM(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, RECT rc, double dMin, double dMax)
{
    // Comes before the drawer, which computes its lines from the working indicator's parameters.
    CopyUserParams(pGraph, 11);
    DrawTechLines2(pDC, pGraph, bTitle, 0, FALSE, 11, &pGraph->m_techSet.m_dpsm, pGraph->GetKData(pGraph->m_nKType),
                   Index(0), Index(3), L"大盘生命线", L"大盘指数线", rc, dMin, dMax);
}

// Looks up the row, refreshes the parameters, frames the window in the curve pass, then either
// draws the indicator or, in a period other than day, the notice. An id outside the table draws
// nothing.
void DrawFundFlowTech(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMaximised, int nTechId, RECT rc)
{
    if (!HasVisibleBars(pGraph))
        return;
    const flow_routine_t* pRow = nullptr;
    // The loop runs to the end and keeps the last match; the ids in the table are unique, so that
    // is the one match.
    for (const flow_routine_t& r : kFlowRoutines)
        if (r.nTechId == nTechId)
            pRow = &r;
    if (!pRow)
        return;
    // Has to precede GetValueRange, or the axis would be scaled for the old parameters.
    if (pRow->bCopyParams)
        CopyUserParams(pGraph, nTechId);
    CTechnique* pTech = pGraph->m_techSet.GetTechById(nTechId);
    // The title pass leaves both at 0, since it maps no values to rows.
    double dMin = 0, dMax = 0;
    if (!bTitle) {
        // Range and frame come before the period check, so a weekly window gets its frame as well,
        // and a failure here ends the pass ahead of the notice.
        if (!pTech->GetValueRange(pGraph->m_nFirst, pGraph->m_nLast, &dMin, &dMax))
            return;
        LOGFONTW lf{};
        pGraph->GetGraphFont(&lf);
        if (!DrawAxisFrame(pDC, &lf, pGraph->m_nTitleHeight, 5, FALSE, TRUE, pRow->nDecimals, rc, dMin, dMax,
                           pGraph->AxisLabelRoom(rc)))
            return;
    }
    if (pGraph->m_nKType == KTYPE_DAY) {
        // Drawn before the curve so that the curve lies on top of it.
        if (nTechId == 66 && !bTitle)
            DrawZeroLine(pDC, pGraph, rc, dMin, dMax);
        DrawByKind(pRow->drawer, pDC, pGraph, bTitle, nState, bMaximised, nTechId, pTech, pRow->labels, rc, dMin, dMax);
        return;
    }
    // Fund flow is daily: other periods show a notice instead.
    CColorFont* pTable = GetColorFont();
    const COLORREF clrBk = pTable->m_clrRoles[CColorFont::clrBaseBK];
    const CString strTitle = GetTechShortName(nTechId);
    const int cx = pDC->GetTextExtent(strTitle).cx;
    // The value strip right of the title, one pixel inside the band at top and bottom. With
    // rc.left 0, a title 40 wide and rc.right 600 it runs from 50 to 545.
    const RECT rcClear{rc.left + cx + 10, rc.top + 1, rc.right - 55, rc.top + pGraph->m_nTitleHeight - 1};
    // In a narrow window the title reaches past the right margin and the strip has no width left
    // to clear.
    if (rcClear.right > rcClear.left)
        pDC->FillSolidRect(&rcClear, clrBk);
    // Filled once for both the title and the notice, so the two share font, colours and rectangle.
    // This part runs in the curve pass and the title pass alike.
    period_notice_t notice;
    notice.strName = strTitle;
    notice.nKType = pGraph->m_nKType;
    notice.lf = pGraph->m_bBigFont ? pTable->m_lfBig[CColorFont::lfTechTitle] : pTable->m_lfNormal[CColorFont::lfTechTitle];
    notice.clrBk = clrBk;
    notice.clrText = pTable->m_clrRoles[CColorFont::clrTechTitle];
    notice.rc = rc;
    DrawTechTitle(pDC, nTechId, nState, bMaximised, strTitle, notice.lf, clrBk, notice.clrText, rc);
    DrawPeriodUnsupported(notice, pDC);
}
