// CStockGraph: the full draw. Background and layout, the time axis, the indicator windows, the
// main chart with its title line, price axis, candles, extreme-price labels, news and rights
// markers, overlay stock and main-chart indicators, then the cursor box, the pane toggle and the
// period box.
#include "kline/StockGraph.h"

#include "core/ChartDraw.h"
#include "core/ColorFont.h"
#include "core/ListFormat.h"
#include "core/QuoteMath.h"
#include "core/StockClass.h"
#include "core/StockHelpers.h"
#include "core/StockTime.h"
#include "kline/ColumnStack.h"
#include "kline/KLineProfile.h"
#include "kline/KLineServices.h"
#include "kline/LongPeriods.h"
#include "kline/PenRun.h"
#include "kline/TechDraw.h"
#include "kline/TechRoutines.h"
#include "platform/gdi/CClientDC.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/DcUse.h"
#include "realtime/ArrowButton.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr COLORREF kNewsPen = RGB(255, 84, 255);
constexpr COLORREF kRightsText = RGB(255, 0, 0);
constexpr COLORREF kPeriodBoxPen = RGB(0, 64, 64);

COLORREF Role(int nRole) { return GetColorFont()->m_clrRoles[static_cast<std::size_t>(nRole)]; }

// A value against its reference: above in clrRise, below in clrFall, equal in clrPlane.
COLORREF Compare(double v, double ref)
{
    return Role(v > ref ? CColorFont::clrRise : v < ref ? CColorFont::clrFall : CColorFont::clrPlane);
}

// Sign colour with a dead band: clrRise above dBand, clrFall below -dBand, else clrPlane.
COLORREF SignColor(double v, double dBand)
{
    return Role(v > dBand ? CColorFont::clrRise : v < -dBand ? CColorFont::clrFall : CColorFont::clrPlane);
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The days of month m (1 to 12) of year y.
int DaysInMonth(int y, int m)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return kDays[m - 1] + (m == 2 && IsLeap(y) ? 1 : 0);
}

// Year, month and day of a date code of the period, when it names a real day.
bool SplitDateCode(DWORD dwCode, BOOL bDayBased, int* pnYear, int* pnMonth, int* pnDay)
{
    int y, m, d;
    if (bDayBased) {
        y = static_cast<int>(dwCode / 10000);
        m = static_cast<int>(dwCode / 100 % 100);
        d = static_cast<int>(dwCode % 100);
    } else {
        if (dwCode == 0xFFFFFFFFu)
            return false;
        y = static_cast<int>(dwCode / 100000000u) + 1990;
        m = static_cast<int>(dwCode / 1000000u % 100);
        d = static_cast<int>(dwCode / 10000u % 100);
    }
    if (y < 1900 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m))
        return false;
    *pnYear = y;
    *pnMonth = m;
    *pnDay = d;
    return true;
}

CString PriceText(double v, int nDecimals)
{
    CString s;
    s = FormatFigure(v, nDecimals);
    return s;
}

// Where one candle goes: its body, its wick's ends at the centre column and its colour.
struct candle_t {
    int x = 0;
    RECT rcBody{0, 0, 0, 0};
    int yHigh = 0, yLow = 0;
    COLORREF clr = 0;
};

BOOL CandleOf(CStockGraph* pGraph, int nView, int nSeries, const kdata_t* pBars, int nBars, BOOL bOverlay,
              double dMin, double dMax, candle_t* pCandle)
{
    if (nView < pGraph->m_nFirst || nView > pGraph->m_nLast || pGraph->m_nFirst < 0 || nSeries < 0 || nSeries >= nBars ||
        dMax - dMin < 0.0001)
        return FALSE;
    int nLeft = 0, nRight = 0, x = 0;
    if (!pGraph->GetBarRect(nView, nullptr, &nLeft, &nRight, &x))
        return FALSE;
    const RECT& rcBars = pGraph->m_rcBars;
    const value_scale_t scale{dMin, dMax, rcBars.bottom, rcBars.bottom - rcBars.top};
    const kdata_t& bar = pBars[nSeries];
    const int yOpen = scale.Y(bar.m_fOpen), yClose = scale.Y(bar.m_fClose);
    pCandle->x = x;
    pCandle->rcBody = RECT{nLeft, std::min(yOpen, yClose), nRight, std::max(yOpen, yClose) + 1};
    pCandle->yHigh = scale.Y(bar.m_fHigh);
    pCandle->yLow = scale.Y(bar.m_fLow);
    pCandle->clr = bOverlay ? Role(CColorFont::clrCoordsDJ)
                            : Role(bar.m_fClose >= bar.m_fOpen ? CColorFont::clrYang : CColorFont::clrYin);
    return TRUE;
}

// A candle in a column stack, its body rcBody and its wicks in column x from yHigh down to yLow:
// the same pixels DrawBar paints (a hollow body one pixel wide is all frame).
void StackCandleRuns(CColumnStack* pStack, int x, const RECT& rcBody, int yHigh, int yLow, CPen* pPen)
{
    if (rcBody.left == x && rcBody.right == x + 1 && yHigh <= rcBody.top && yLow + 1 >= rcBody.bottom) {
        // The wicks reach out from the body's ends in its one column: one run from high to low.
        pStack->AddRun(x, yHigh, yLow + 1, pPen);
        return;
    }
    pStack->AddRect(rcBody, pPen);
    pStack->AddSegment(POINT{x, yHigh}, POINT{x, rcBody.top}, pPen);
    pStack->AddSegment(POINT{x, rcBody.bottom}, POINT{x, yLow + 1}, pPen);
}

// A candle one pixel wide in a column stack.
void StackCandle(CColumnStack* pStack, CStockGraph* pGraph, int nView, int nSeries, const kdata_t* pBars, int nBars,
                 BOOL bOverlay, double dMin, double dMax)
{
    candle_t c;
    if (CandleOf(pGraph, nView, nSeries, pBars, nBars, bOverlay, dMin, dMax, &c))
        StackCandleRuns(pStack, c.x, c.rcBody, c.yHigh, c.yLow, GetChartPen(c.clr));
}

// StackCandle for the visible bars of a series at a pitch below one pixel, with what is the same
// for every bar (the placement, the scale, the colours and their pens) worked out once.
class CCandleStacker {
public:
    CCandleStacker(CStockGraph* pGraph, const kdata_t* pBars, int nBars, double dMin, double dMax)
        : m_place(pGraph->BarScale()),
          m_scale{dMin, dMax, pGraph->m_rcBars.bottom, pGraph->m_rcBars.bottom - pGraph->m_rcBars.top},
          m_pBars(pBars), m_nBars(nBars), m_bDraws(pGraph->m_nFirst >= 0 && dMax - dMin >= 0.0001),
          m_pens{GetChartPen(Role(CColorFont::clrYin)), GetChartPen(Role(CColorFont::clrYang))}
    {
    }
    // Bar i, one of the visible bars.
    void Add(CColumnStack* pStack, int i) const
    {
        if (!m_bDraws || i < 0 || i >= m_nBars)
            return;
        const kdata_t& bar = m_pBars[i];
        const int x = m_place.Left(i);
        const int yOpen = m_scale.Y(bar.m_fOpen), yClose = m_scale.Y(bar.m_fClose);
        const int yHigh = m_scale.Y(bar.m_fHigh), yLow = m_scale.Y(bar.m_fLow);
        const RECT rcBody{x, std::min(yOpen, yClose), x + 1, std::max(yOpen, yClose) + 1};
        // Picked by index: whether a bar rises is as good as random.
        StackCandleRuns(pStack, x, rcBody, yHigh, yLow, m_pens[bar.m_fClose >= bar.m_fOpen ? 1 : 0]);
    }

private:
    bar_scale_t m_place;
    value_scale_t m_scale;
    const kdata_t* m_pBars;
    int m_nBars;
    bool m_bDraws;
    CPen* m_pens[2]; // falling, rising
};

} // namespace

void CStockGraph::GetGraphFont(LOGFONTW* pFont)
{
    const CColorFont* pTable = GetColorFont();
    *pFont = m_bBigFont ? pTable->m_lfBig[CColorFont::lfGraphSmall] : pTable->m_lfNormal[CColorFont::lfGraphSmall];
}

void CStockGraph::Draw(CDC* pDC, BOOL bCompact, RECT rc)
{
    if (!pDC) {
        if (!HasOwnerWindow())
            return;
        CClientDC dc(m_pOwner);
        Draw(&dc, bCompact, rc);
        return;
    }
    m_bCompact = bCompact;
    if (bCompact)
        m_nBottomMargin = 2;
    pDC->FillSolidRect(&rc, Role(CColorFont::clrBaseBK));
    // The window count follows the profile's list at every draw.
    const BOOL bCountChanged = static_cast<int>(m_arrWindows.size()) != WindowTechs().GetSize();
    if (!EqualRect(&rc, &m_rcLayout)) {
        Layout(rc); // a set relayout flag survives: the next draw lays out once more
    } else if (m_bRelayout || bCountChanged) {
        Layout(rc);
        m_bRelayout = FALSE;
    }
    m_bFreshBackground = TRUE;
    DrawAll(pDC);
    m_bFreshBackground = FALSE;
}

void CStockGraph::DrawAll(CDC* pDC)
{
    if (!HasOwnerWindow())
        return;
    if (!pDC) {
        CClientDC dc(m_pOwner);
        DrawAll(&dc);
        return;
    }
    ForgetDrawn();
    m_arrButtonStates.clear(); // the titles are drawn with no button lit
    if (!HasStock())
        return;
    if (m_nPagesLeft > 0)
        ContinueHistory();
    else
        RequestHistory();
    if (GetKData(m_nKType)->IsEmpty()) {
        DrawNoData(pDC);
    } else if (ComputeVisibleRange()) {
        DrawTimeAxis(pDC);
        DrawIndicatorWindows(pDC);
        DrawMainChart(pDC);
        if (m_bCrossHair) {
            // What lies under the box, for a box that later has no bar to show.
            m_infoBuffer.TakeBeneath(pDC, m_rcInfo);
            DrawInfoBox(pDC, m_rcInfo);
        }
    }
    if (m_bShowToggle)
        DrawArrowButton(m_bToggleState, m_rcToggle, pDC);
    if (m_bShowPeriodBox)
        DrawPeriodBox(pDC);
    SendCursorBar();
}

void CStockGraph::DrawNoData(CDC* pDC)
{
    CString strText = GetStockName(m_stock);
    strText += L"(";
    strText += CString(m_stock.m_szCode);
    strText += L")";
    strText += GetPeriodName(m_nKType);
    strText += L"没有历史数据...";
    CFont* pOldFont = GetColorFont()->SelectFont(pDC, CColorFont::lfGraphSmall, m_bBigFont);
    pDC->SetBkColor(Role(CColorFont::clrBaseBK));
    pDC->SetTextColor(Role(CColorFont::clrText));
    RECT rc = m_rcChart;
    pDC->DrawText(strText, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SelectObject(pOldFont);
}

void CStockGraph::DrawPeriodBox(CDC* pDC)
{
    if (IsRectEmpty(&m_rcPeriodBox))
        return;
    CPen pen(PS_SOLID, 1, kPeriodBoxPen);
    CPen* pOldPen = pDC->SelectObject(&pen);
    CGdiObject* pOldBrush = pDC->SelectStockObject(NULL_BRUSH);
    pDC->RoundRect(&m_rcPeriodBox, CPoint(2, 2));
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldBrush);
    CFont* pOldFont = GetColorFont()->SelectFont(pDC, CColorFont::lfGraphSmall, m_bBigFont);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(Role(CColorFont::clrText));
    RECT rc = m_rcPeriodBox;
    pDC->DrawText(GetPeriodName(m_nKType), &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SetBkMode(nOldMode);
    pDC->SelectObject(pOldFont);
}

void CStockGraph::DrawTimeAxis(CDC* pDC)
{
    const int nTop = m_rcLayout.bottom - m_nBottomMargin;
    const RECT rcStrip{m_rcChart.left, nTop + 1, m_rcChart.right, m_rcChart.bottom};
    // After Draw's fill of the whole chart the strip is background already: the axis is the
    // first thing drawn.
    if (rcStrip.bottom > rcStrip.top && !m_bFreshBackground)
        pDC->FillSolidRect(&rcStrip, Role(CColorFont::clrBaseBK));
    const CKData& series = *GetKData(m_nKType);
    const BOOL bDayBased = IsDayBasedPeriod(m_nKType);
    CFont* pOldFont = GetColorFont()->SelectFont(pDC, CColorFont::lfGraphSmall, m_bBigFont);
    pDC->SetBkColor(Role(CColorFont::clrBaseBK));
    pDC->SetTextColor(Role(CColorFont::clrCoordsDJ));
    const bar_scale_t scale = BarScale();
    int nFreeFrom = INT_MIN;
    // Each bar's date is split once: a bar's date is the next bar's date before.
    const int nStart = std::max(m_nFirst, 1);
    int y0 = 0, m0 = 0, d0 = 0;
    bool bBefore = nStart <= m_nLast && nStart < series.GetSize() &&
                   SplitDateCode(series[nStart - 1].m_date, bDayBased, &y0, &m0, &d0);
    // A bar in the month of the real day before it (in its day, for minutes) changes no label:
    // only its day is checked, its date not split again.
    const auto monthOf = [bDayBased](DWORD dwCode) { return bDayBased ? dwCode / 100 : dwCode / 10000; };
    DWORD dwMonthBefore = bBefore ? monthOf(series[nStart - 1].m_date) : 0;
    int nDaysBefore = bBefore && bDayBased ? DaysInMonth(y0, m0) : 0;
    for (int i = nStart; i <= m_nLast && i < series.GetSize(); ++i) {
        const DWORD dwCode = series[i].m_date;
        if (bBefore && monthOf(dwCode) == dwMonthBefore) {
            if (!bDayBased)
                continue;
            const int d = static_cast<int>(dwCode % 100);
            if (d >= 1 && d <= nDaysBefore) {
                d0 = d;
                continue;
            }
        }
        int y1 = 0, m1 = 0, d1 = 0;
        const bool bThis = SplitDateCode(dwCode, bDayBased, &y1, &m1, &d1);
        const bool bBoth = bBefore && bThis;
        const int yPrev = y0, mPrev = m0, dPrev = d0;
        bBefore = bThis;
        if (bThis) {
            y0 = y1;
            m0 = m1;
            d0 = d1;
            dwMonthBefore = monthOf(dwCode);
            nDaysBefore = bDayBased ? DaysInMonth(y1, m1) : 0;
        }
        if (!bBoth)
            continue;
        int nLabel = -1;
        if (m_nKType == KTYPE_DAY) {
            if (m1 != mPrev || y1 != yPrev)
                nLabel = m1;
        } else if (bDayBased) {
            if (y1 != yPrev)
                nLabel = y1 % 100;
        } else if (d1 != dPrev || m1 != mPrev || y1 != yPrev) {
            nLabel = d1;
        }
        const int x = scale.Left(i);
        if (nLabel < 0 || x <= nFreeFrom)
            continue;
        CString strLabel;
        strLabel.Format(L"%02d", nLabel);
        pDC->TextOut(x, nTop + 2, strLabel);
        nFreeFrom = x + pDC->GetTextExtent(strLabel).cx;
    }
    pDC->SelectObject(pOldFont);
}

void CStockGraph::DrawTitleLine(CDC* pDC)
{
    CString strTitle = GetStockName(m_stock) + GetPeriodName(m_nKType);
    // Every period that shows the rights mode says so; minute bars are never adjusted.
    const BOOL bAdjusted = IsDayBasedPeriod(m_nKType);
    if (bAdjusted && m_nRights == RIGHTS_BACKWARD)
        strTitle += L"(后复权)";
    else if (bAdjusted && m_nRights == RIGHTS_FORWARD)
        strTitle += L"(前复权)";
    CFont* pOldFont = GetColorFont()->SelectFont(pDC, CColorFont::lfGraphSmall, m_bBigFont);
    pDC->SetBkColor(Role(CColorFont::clrBaseBK));
    pDC->SetTextColor(Role(CColorFont::clrTechTitle));
    int x = m_rcBars.left + 1;
    const int y = m_rcLayout.top + 2;
    pDC->TextOut(x, y, strTitle);
    if (m_bCompact) {
        x += pDC->GetTextExtent(strTitle).cx + 5;
        double dChange = 0;
        if (!CalcChangePercent(m_report, &dChange))
            dChange = 0;
        const double dPrice = m_report.m_fPrice;
        const double dDiff = m_report.m_fOpen > 0.0001f ? dPrice - m_report.m_fPrevClose : 0.0;
        const struct {
            LPCWSTR szLabel;
            double v;
            COLORREF clr;
        } pairs[] = {
            {L"涨幅:", dChange, SignColor(dChange, 0)},
            {L"价格:", dPrice, Compare(dPrice, m_report.m_fPrevClose)},
            {L"涨跌:", dDiff, SignColor(dDiff, 0)},
        };
        for (const auto& p : pairs) {
            pDC->SetTextColor(Role(CColorFont::clrText));
            pDC->TextOut(x, y, p.szLabel);
            x += pDC->GetTextExtent(p.szLabel).cx;
            CString strValue;
            strValue = FormatFigure(L"%0.2f", p.v);
            pDC->SetTextColor(p.clr);
            pDC->TextOut(x, y, strValue);
            x += pDC->GetTextExtent(strValue).cx + 5;
        }
    }
    pDC->SelectObject(pOldFont);
}

BOOL CStockGraph::ComputePriceRange(int nFirst, int nLast, double* pdMin, double* pdMax, int* pnLowIndex,
                                    int* pnHighIndex)
{
    if (nFirst < 0 || nLast < 0)
        return FALSE;
    CKData* pSeries = GetKData(m_nKType);
    CKLine kline(pSeries);
    if (!kline.GetPriceRange(nFirst, nLast, pdMin, pdMax, pnLowIndex, pnHighIndex))
        return FALSE;
    if (m_bOverlay && AlignOverlay()) {
        CKLine overlay(&m_overlayScaled);
        double dMin = 0, dMax = 0;
        int nLow = -1, nHigh = -1;
        if (overlay.GetPriceRange(0, m_overlayScaled.GetSize() - 1, &dMin, &dMax, &nLow, &nHigh)) {
            *pdMin = std::min(*pdMin, dMin);
            *pdMax = std::max(*pdMax, dMax);
        } else {
            // An overlay without a range is left out rather than blanking the chart.
            m_bOverlayShown = FALSE;
        }
    }
    const CSPDWordArray& techs = ProfileKLineTechs();
    for (int i = 0; i < techs.GetSize(); ++i) {
        const int nId = DrawnMainTech(static_cast<int>(techs[i]));
        CTechnique* pTech = nullptr;
        switch (nId) {
        case 1: case 2: case 3: case 4: case 5: case 6: case 9: case 11:
            CopyUserParams(this, nId);
            pTech = m_techSet.GetTechById(nId);
            break;
        case 10:
            // Support and resistance widens the range as the moving averages do.
            CopyUserParams(this, 1);
            pTech = &m_techSet.m_ma;
            break;
        default: break;
        }
        double dMin = 0, dMax = 0;
        if (pTech && pTech->GetValueRange(nFirst, nLast, &dMin, &dMax)) {
            *pdMin = std::min(*pdMin, dMin);
            *pdMax = std::max(*pdMax, dMax);
        }
    }
    return TRUE;
}

void CStockGraph::DrawMainChart(CDC* pDC)
{
    const CKData& series = *GetKData(m_nKType);
    if (series.IsEmpty())
        return;
    // After Draw's fill of the whole chart the main chart is background already.
    if (!m_bFreshBackground)
        pDC->FillSolidRect(&m_rcMain, Role(CColorFont::clrBaseBK));
    DrawRectFrame(Role(CColorFont::clrBorder), pDC, m_rcMain);
    DrawTitleLine(pDC);
    double dMin = 0, dMax = 0;
    int nLow = -1, nHigh = -1;
    if (!ComputePriceRange(m_nFirst, m_nLast, &dMin, &dMax, &nLow, &nHigh))
        return;
    m_dMax = dMax;
    m_dMin = dMin;
    LOGFONTW lf{};
    GetGraphFont(&lf);
    DrawAxisFrame(pDC, &lf, m_nTitleHeight, 3, TRUE, TRUE, 2, m_rcMain, dMin, dMax, AxisLabelRoom(m_rcMain));

    m_arrNewsMarks.clear();
    m_arrRightsMarks.clear();
    // Where bars share columns, a column stack paints them; the bars with the extreme labels and
    // the last bar (which leaves the DC as drawing every bar does) draw themselves, in turn.
    const BOOL bShared = ColumnsShared(pDC, m_fPitch);
    CColumnStack stack(pDC);
    {
        const plat::DcUse use(*pDC); // several calls a bar, and nothing but drawing in between
        CPenRun pens(pDC);
        const CCandleStacker candles(this, series.GetData(), series.GetSize(), dMin, dMax);
        // Without news or rights records no bar has a marker.
        const bool bMarkers = m_nKType == KTYPE_DAY && (m_news.GetSize() > 0 || m_drData.GetSize() > 0);
        for (int i = m_nFirst; i <= m_nLast; ++i) {
            if (bMarkers)
                DrawMarkers(pDC, i, &stack);
            if (bShared && i != nLow && i != nHigh && i != m_nLast) {
                candles.Add(&stack, i);
                continue;
            }
            stack.Paint();
            DrawBar(pDC, i, i, series.GetData(), series.GetSize(), FALSE, nLow, nHigh, dMin, dMax, &pens);
        }
        stack.Paint();
    }
    if (m_bOverlay)
        DrawOverlay(pDC, dMin, dMax);

    RECT rcIndicator = m_rcBars;
    rcIndicator.top -= m_nTitleHeight;
    const CSPDWordArray& techs = ProfileKLineTechs();
    for (int i = 0; i < techs.GetSize(); ++i)
        if (techs[i] != 7 && techs[i] != 8)
            DrawMainIndicator(FALSE, pDC, static_cast<int>(techs[i]), rcIndicator, dMin, dMax);
    if (techs.GetSize() > 0)
        DrawMainIndicator(TRUE, pDC, static_cast<int>(techs[0]), rcIndicator, dMin, dMax);
}

void CStockGraph::DrawBar(CDC* pDC, int nView, int nSeries, const kdata_t* pBars, int nBars, BOOL bOverlay,
                          int nLowIndex, int nHighIndex, double dMin, double dMax, CPenRun* pPens)
{
    if (!pPens) {
        CPenRun pens(pDC);
        DrawBar(pDC, nView, nSeries, pBars, nBars, bOverlay, nLowIndex, nHighIndex, dMin, dMax, &pens);
        return;
    }
    candle_t candle;
    if (!CandleOf(this, nView, nSeries, pBars, nBars, bOverlay, dMin, dMax, &candle))
        return;
    const kdata_t& bar = pBars[nSeries];
    const int x = candle.x, yHigh = candle.yHigh, yLow = candle.yLow;
    const RECT& rcBody = candle.rcBody;
    const COLORREF clr = candle.clr;
    pDC->SetBkColor(Role(CColorFont::clrBaseBK));
    if (bar.m_fOpen > bar.m_fClose)
        pDC->FillSolidRect(&rcBody, clr);
    else
        pDC->Draw3dRect(&rcBody, clr, clr);
    pPens->Use(GetChartPen(clr));
    pDC->MoveTo(x, yHigh);
    pDC->LineTo(x, rcBody.top);
    pDC->MoveTo(x, rcBody.bottom);
    pDC->LineTo(x, yLow + 1); // the low's own pixel belongs to the wick
    if (!bOverlay && (nSeries == nLowIndex || nSeries == nHighIndex)) {
        const COLORREF clrText = Role(CColorFont::clrText);
        pPens->Use(GetChartPen(clrText));
        CFont* pOldFont = GetColorFont()->SelectFont(pDC, CColorFont::lfGraphSmall, m_bBigFont);
        const int nOldMode = pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(clrText);
        // A label goes right of its bar, or left of it where the right frame leaves no room.
        const auto Label = [&](int y, int nLeaderDy, int nTextDy, float fPrice) {
            const CString strText = PriceText(fPrice, 2);
            const int cx = pDC->GetTextExtent(strText).cx;
            const int nSide = x + 10 + cx < m_rcBars.right ? 1 : -1;
            pDC->MoveTo(x, y);
            pDC->LineTo(x + nSide * 10, y + nLeaderDy);
            pDC->TextOut(nSide > 0 ? x + 10 : x - 10 - cx, y + nTextDy, strText);
        };
        if (nSeries == nLowIndex)
            Label(yLow, 0, -5, bar.m_fLow);
        if (nSeries == nHighIndex)
            Label(yHigh, 5, 0, bar.m_fHigh);
        pDC->SetBkMode(nOldMode);
        pDC->SelectObject(pOldFont);
    }
}

void CStockGraph::DrawMarkers(CDC* pDC, int nIndex, CColumnStack* pPending)
{
    const CKData& series = *GetKData(m_nKType);
    const DWORD dwDate = series[nIndex].m_date;
    int x = 0;
    if (!GetBarRect(nIndex, nullptr, nullptr, nullptr, &x))
        return;
    const newsindex_t* pNews = m_news.GetData();
    const newsindex_t* pNewsEnd = pNews + m_news.GetSize();
    const newsindex_t* pFound =
        std::lower_bound(pNews, pNewsEnd, dwDate, [](const newsindex_t& n, DWORD d) { return n.m_date < d; });
    if (pFound != pNewsEnd && pFound->m_date == dwDate) {
        pPending->Paint();
        const int t = m_rcBars.top;
        CPen* pOldPen = pDC->SelectObject(GetChartPen(kNewsPen));
        pDC->MoveTo(x - 3, t + 2);
        pDC->LineTo(x + 3, t + 8);
        pDC->MoveTo(x + 3, t + 2);
        pDC->LineTo(x - 3, t + 8);
        pDC->MoveTo(x, t + 2);
        pDC->LineTo(x, t + 8);
        pDC->SelectObject(pOldPen);
        m_arrNewsMarks.push_back({RECT{x - 3, t + 2, x + 3, t + 8}, *pFound});
    }
    const drdata_t* pRights = m_drData.GetData();
    const drdata_t* pRightsEnd = pRights ? pRights + m_drData.GetSize() : nullptr;
    const drdata_t* pRecord =
        std::lower_bound(pRights, pRightsEnd, dwDate, [](const drdata_t& r, DWORD d) { return r.m_date < d; });
    if (pRecord != pRightsEnd && pRecord->m_date == dwDate) {
        pPending->Paint();
        RECT rc{x - 5, m_rcBars.bottom - 12, x + 5, m_rcBars.bottom - 2};
        m_arrRightsMarks.push_back({rc, *pRecord});
        CFont* pOldFont = GetColorFont()->SelectFont(pDC, CColorFont::lfSystem, FALSE);
        const int nOldMode = pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(kRightsText);
        pDC->DrawText(L"s", -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        pDC->SetBkMode(nOldMode);
        pDC->SelectObject(pOldFont);
    }
}

const CKData* CStockGraph::OverlaySeries()
{
    CKData& day = m_stockOverlay.GetKDataDay();
    if (m_nKType == KTYPE_DAY)
        return &day;
    if (!IsDayBasedPeriod(m_nKType))
        return &m_stockOverlay.GetKData(m_nKType);
    // Only day bars of the overlay ever arrive: the long periods are built from them.
    if (m_nOverlayPeriodType != m_nKType || m_nOverlayBuiltVersion != m_nOverlayVersion) {
        m_overlayPeriod.SetKType(m_nKType);
        BuildLongPeriod(day, m_nKType, &m_overlayPeriod);
        m_nOverlayPeriodType = m_nKType;
        m_nOverlayBuiltVersion = m_nOverlayVersion;
    }
    return &m_overlayPeriod;
}

BOOL CStockGraph::AlignOverlay()
{
    m_bOverlayShown = FALSE;
    const CKData* pOverlay = OverlaySeries();
    const CKData& series = *GetKData(m_nKType);
    if (!pOverlay || pOverlay->IsEmpty() || series.IsEmpty() || m_nFirst < 0 || m_nLast >= series.GetSize())
        return FALSE;
    m_nOverlayFirst = m_nOverlayLast = 0;
    // Bars of the two stocks meet by period: in weeks, months and years each stock's bar carries
    // its own last trading day.
    const std::int64_t nFirst = PeriodOfDate(series[m_nFirst].m_date, m_nKType);
    const std::int64_t nLast = PeriodOfDate(series[m_nLast].m_date, m_nKType);
    const int nSize = pOverlay->GetSize();
    for (int k = 0; k < nSize; ++k) {
        const std::int64_t nPeriod = PeriodOfDate((*pOverlay)[k].m_date, m_nKType);
        if (nPeriod == nFirst)
            m_nOverlayFirst = k;
        if (nPeriod == nLast || k == nSize - 1) {
            m_nOverlayLast = k;
            break;
        }
    }
    if ((m_nOverlayFirst == 0 && m_nOverlayLast == 0) || m_nOverlayFirst > m_nOverlayLast)
        return FALSE;
    // The overlay starts at the main stock's first visible open and shows the relative move.
    const double dOpen = (*pOverlay)[m_nOverlayFirst].m_fOpen;
    if (dOpen <= 0.0001)
        return FALSE;
    const double dRatio = series[m_nFirst].m_fOpen / dOpen;
    m_overlayScaled.SetSize(0);
    for (int k = m_nOverlayFirst; k <= m_nOverlayLast; ++k) {
        kdata_t bar = (*pOverlay)[k];
        bar.m_fOpen = static_cast<float>(bar.m_fOpen * dRatio);
        bar.m_fHigh = static_cast<float>(bar.m_fHigh * dRatio);
        bar.m_fLow = static_cast<float>(bar.m_fLow * dRatio);
        bar.m_fClose = static_cast<float>(bar.m_fClose * dRatio);
        m_overlayScaled.Add(bar);
    }
    m_bOverlayShown = !m_overlayScaled.IsEmpty();
    return m_bOverlayShown;
}

void CStockGraph::DrawOverlay(CDC* pDC, double dMin, double dMax)
{
    if (!m_bOverlayShown)
        return;
    const CKData& series = *GetKData(m_nKType);
    const kdata_t* pCopy = m_overlayScaled.GetData();
    const int nCopy = m_overlayScaled.GetSize();
    // As the main chart's candles: in a column stack where bars share columns, the last drawing
    // itself.
    const BOOL bShared = ColumnsShared(pDC, m_fPitch);
    CColumnStack stack(pDC);
    int nPendingView = -1, nPendingCopy = -1;
    int i = m_nFirst, j = 0;
    while (i <= m_nLast && j < nCopy) {
        const std::int64_t nMain = PeriodOfDate(series[i].m_date, m_nKType);
        const std::int64_t nOverlay = PeriodOfDate(pCopy[j].m_date, m_nKType);
        if (nMain == nOverlay) {
            if (nPendingView >= 0) {
                if (bShared)
                    StackCandle(&stack, this, nPendingView, nPendingCopy, pCopy, nCopy, TRUE, dMin, dMax);
                else
                    DrawBar(pDC, nPendingView, nPendingCopy, pCopy, nCopy, TRUE, -1, -1, dMin, dMax);
            }
            nPendingView = i;
            nPendingCopy = j;
            ++i;
            ++j;
        } else if (nMain < nOverlay) {
            ++i;
        } else {
            ++j;
        }
    }
    stack.Paint();
    if (nPendingView >= 0)
        DrawBar(pDC, nPendingView, nPendingCopy, pCopy, nCopy, TRUE, -1, -1, dMin, dMax);
}

BOOL CStockGraph::InfoBoxLines(CDC* pDC, RECT rc, CInfoBoxBuffer::lines_t* pLines)
{
    if (m_nFirst < 0)
        return FALSE;
    const CKData& series = *GetKData(m_nKType);
    const int nBars = series.GetSize();
    int nEarliest = -1, nLatest = -1;
    for (UINT n : m_arrSelected) {
        const int i = static_cast<int>(n);
        if (i >= nBars)
            continue;
        nEarliest = nEarliest < 0 ? i : std::min(nEarliest, i);
        nLatest = std::max(nLatest, i);
    }
    if (nEarliest < 0) {
        if (m_nCursor < 0 || m_nCursor >= nBars)
            return FALSE;
        nEarliest = nLatest = m_nCursor;
    }
    kdata_t sum = series[nEarliest];
    sum.m_fClose = series[nLatest].m_fClose;
    double dVolume = 0, dAmount = 0;
    BOOL bSelection = !m_arrSelected.empty();
    for (int i = nEarliest; i <= nLatest; ++i) {
        const BOOL bIn = !bSelection || std::find(m_arrSelected.begin(), m_arrSelected.end(), static_cast<UINT>(i)) !=
                                            m_arrSelected.end();
        if (!bIn)
            continue;
        sum.m_fHigh = std::max(sum.m_fHigh, series[i].m_fHigh);
        sum.m_fLow = std::min(sum.m_fLow, series[i].m_fLow);
        dVolume += series[i].m_fVolume;
        dAmount += series[i].m_fAmount;
    }
    const double dRef = nEarliest > 0 ? series[nEarliest - 1].m_fClose : series[nEarliest].m_fOpen;
    const double dAverage = dVolume >= 1 ? dAmount / dVolume : 0;
    const int nDecimals = GetPriceDecimals(m_stock);

    time_t t = 0;
    CString strTime;
    const BOOL bDayBased = IsDayBasedPeriod(m_nKType);
    if (bDayBased ? FromStockTimeDay(sum.m_date, &t) : FromStockTimeMin(sum.m_date, &t))
        FormatTime(bDayBased ? L"%y-%m-%d" : L"%m/%d/%H:%M", &strTime, &t);
    const double dChange = sum.m_fClose - dRef;
    const double dPercent = dRef > 0.0001 ? dChange * 100 / dRef : 0;
    // Figures are right-aligned 3 pixels inside the box: an index's volume and amount in 万 or 亿
    // rather than with their leading digits cut at the box's left edge.
    const int nRoom = rc.right - 3 - (rc.left + 1);
    CString strVolume, strPercent;
    strVolume.Format(L"%.0f", dVolume / 100);
    if (pDC->GetTextExtent(strVolume).cx > nRoom)
        strVolume = FitBigNumber(pDC, dVolume / 100, TRUE, nRoom);
    strPercent = FormatFigure(L"%.2f%%", dPercent);
    const COLORREF clrFigure = Role(CColorFont::clrTechTitle);
    *pLines = CInfoBoxBuffer::lines_t{{
        {strTime, Role(CColorFont::clrPlane)},
        {PriceText(sum.m_fOpen, nDecimals), Compare(sum.m_fOpen, dRef)},
        {PriceText(sum.m_fHigh, nDecimals), Compare(sum.m_fHigh, dRef)},
        {PriceText(sum.m_fLow, nDecimals), Compare(sum.m_fLow, dRef)},
        {PriceText(sum.m_fClose, nDecimals), Compare(sum.m_fClose, dRef)},
        {strVolume, clrFigure},
        {FitBigNumber(pDC, dAmount, TRUE, nRoom), clrFigure},
        {PriceText(dAverage, nDecimals), clrFigure},
        {PriceText(dChange, nDecimals), SignColor(dChange, 0.0001)},
        {strPercent, SignColor(dChange, 0.0001)},
    }};
    return TRUE;
}

namespace {

const int kInfoValueY[10] = {18, 53, 87, 121, 155, 189, 223, 257, 291, 325};

} // namespace

BOOL CStockGraph::PaintInfoBox(CDC* pDC, RECT rc, const CInfoBoxBuffer::lines_t& lines,
                               const CInfoBoxBuffer::lines_t* pShown)
{
    const int nRoom = rc.right - 3 - (rc.left + 1);
    if (pShown) {
        // A line is its band alone while no text there is taller than the 16 pixels from a label
        // to its value, or wider than the box.
        const int nGap = 16;
        for (int k = 0; k < 10 && pShown; ++k) {
            for (const CString* pText : {&lines[static_cast<std::size_t>(k)].strText,
                                         &(*pShown)[static_cast<std::size_t>(k)].strText}) {
                const CSize size = pDC->GetTextExtent(*pText);
                if (size.cx > nRoom || size.cy > nGap)
                    pShown = nullptr;
            }
        }
    }
    if (!pShown) {
        pDC->FillSolidRect(&rc, Role(CColorFont::clrBaseBK));
        DrawRectFrame(Role(CColorFont::clrBorder), pDC, rc);
        pDC->SetBkColor(Role(CColorFont::clrBaseBK));
        static const LPCWSTR kLabels[10] = {L"时    间", L"开    盘", L"最    高", L"最    低", L"收    盘",
                                            L"成 交 量", L"成 交 额", L"成交均价", L"涨    跌", L"涨 跌 幅"};
        static const int kLabelY[10] = {2, 37, 71, 105, 139, 173, 207, 241, 275, 309};
        pDC->SetTextColor(Role(CColorFont::clrText));
        for (int k = 0; k < 10; ++k)
            pDC->TextOut(rc.left + 1, rc.top + kLabelY[k], kLabels[k]);
    }
    pDC->SetBkColor(Role(CColorFont::clrBaseBK));
    const UINT nOldAlign = pDC->SetTextAlign(TA_RIGHT | TA_TOP);
    for (int k = 0; k < 10; ++k) {
        const CInfoBoxBuffer::line_t& line = lines[static_cast<std::size_t>(k)];
        if (pShown) {
            if (line == (*pShown)[static_cast<std::size_t>(k)])
                continue;
            // The band of the line inside the frame, background as the whole box starts.
            const RECT rcBand{rc.left + 1, rc.top + kInfoValueY[k], rc.right,
                              rc.top + kInfoValueY[k] + pDC->GetTextExtent(L"0").cy};
            pDC->FillSolidRect(&rcBand, Role(CColorFont::clrBaseBK));
        }
        pDC->SetTextColor(line.clr);
        pDC->TextOut(rc.right - 3, rc.top + kInfoValueY[k], line.strText);
    }
    pDC->SetTextAlign(nOldAlign);
    return !pShown;
}

void CStockGraph::DrawInfoBox(CDC* pDC, RECT rc)
{
    CFont* pOldFont = GetColorFont()->SelectFont(pDC, CColorFont::lfGraphSmall, m_bBigFont);
    CInfoBoxBuffer::lines_t lines;
    if (InfoBoxLines(pDC, rc, &lines))
        PaintInfoBox(pDC, rc, lines, nullptr);
    pDC->SelectObject(pOldFont);
}
