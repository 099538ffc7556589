// CRealTime drawing: the frame of the chart, the time axis, the title line, the grid and labels of
// every day column and its price, average, overlay and volume curves with the news marks.
#include "realtime/RealTime.h"

#include "core/ChartDraw.h"
#include "core/ColorFont.h"
#include "core/ListFormat.h"
#include "core/QuoteMath.h"
#include "core/StockClass.h"
#include "core/StockHelpers.h"
#include "platform/base/chinatime.h"
#include "realtime/RealTimeIds.h"
#include "realtime/RealTimePaint.h"
#include "realtime/RealTimeScale.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

using namespace rtpaint;

constexpr COLORREF kOverlayColor = RGB(0, 0, 255);
constexpr COLORREF kNewsColor = RGB(255, 84, 255);

// Trading seconds the curves of a day run to: now for today, the whole session for a past day.
int CurveEndSeconds(int nSlotDate)
{
    if (nSlotDate != GetTodayDate())
        return RT_TRADE_SECONDS;
    const time_t now = static_cast<time_t>(plat::Now());
    return GetTradeSeconds(&now);
}

} // namespace

CFont* CRealTime::SelectChartFont(CDC* pDC) const
{
    return GetColorFont()->SelectFont(pDC, CColorFont::lfGraphSmall, m_bBigFont);
}

void CRealTime::Draw(RECT rc, CDC* pDC, BOOL bSub, BOOL bFull)
{
    if (!m_pOwner || !::IsWindow(m_pOwner->GetSafeHwnd()))
        return;
    std::optional<CClientDC> client;
    if (!pDC) {
        client.emplace(m_pOwner);
        pDC = &*client;
    }
    if (!bFull)
        m_nTabHeight = 0;
    m_bFull = bFull;
    m_bSubShown = bSub && m_nSubMode >= RT_SUB_FUND_LINE && m_nSubMode <= RT_SUB_BUY_SELL;
    Layout(rc, bSub);
    if (CRect(rc).IsRectEmpty())
        return;

    const int nSaved = pDC->SaveDC();
    pDC->SetBkMode(OPAQUE);
    pDC->FillSolidRect(&rc, Role(CColorFont::clrBaseBK));
    DrawMainChart(pDC, rc);
    if (m_bSubShown) {
        DrawSubChart(pDC, 0);
        DrawSubChart(pDC, 1);
    }
    DrawCrossCursor(pDC);
    if (m_bCross)
        DrawCursorInfo(m_rcInfo, pDC);
    DrawToggleButtons(pDC);
    pDC->RestoreDC(nSaved);
}

void CRealTime::DrawTimeAxis(CDC* pDC, RECT rc)
{
    const CRect band(rc.left, rc.bottom - m_nTabHeight - m_nTimeAxisHeight + 1, m_rcPrice.right, rc.bottom - m_nTabHeight);
    pDC->FillSolidRect(&band, Role(CColorFont::clrBaseBK));
    pDC->SetBkColor(Role(CColorFont::clrBaseBK));
    const COLORREF clr = Role(CColorFont::clrCoordsDJ);
    // Labels centred on their x; the more important first (the day's ends and the past days'
    // dates, then midday, then the hours between), and one that would touch a label already
    // placed is left out, so that a narrow chart shows fewer labels rather than a smear.
    struct label_t {
        int x;
        CString strText;
        int nRank;
    };
    std::vector<label_t> labels;
    for (int i = 0; i < DayColumnCount(); ++i) {
        const CRect& col = m_dayPriceRects[static_cast<std::size_t>(i)];
        if (i == 0) {
            const int q = col.Width() / 4;
            labels.push_back({col.left, L"09:30", 0});
            labels.push_back({col.right, L"15:00", 0});
            labels.push_back({col.left + 2 * q, L"11:30", 1});
            labels.push_back({col.left + q, L"10:30", 2});
            labels.push_back({col.left + 3 * q, L"14:00", 2});
            continue;
        }
        const CMinute& day = m_days[static_cast<std::size_t>(i)];
        if (day.IsEmpty())
            continue;
        const std::tm local = plat::LocalTime(day[0].m_time);
        CString strDate;
        strDate.Format(L"%d/%d", local.tm_mon + 1, local.tm_mday);
        labels.push_back({col.left, strDate, 0});
    }
    std::stable_sort(labels.begin(), labels.end(), [](const label_t& a, const label_t& b) { return a.nRank < b.nRank; });
    std::vector<std::pair<int, int>> placed; // left and right of each label written
    constexpr int kGap = 2;
    for (const label_t& label : labels) {
        const int w = pDC->GetTextExtent(label.strText).cx;
        const int left = label.x - w / 2, right = left + w;
        const bool bTouches = std::any_of(placed.begin(), placed.end(), [&](const std::pair<int, int>& p) {
            return left < p.second + kGap && p.first < right + kGap;
        });
        if (bTouches)
            continue;
        placed.emplace_back(left, right);
        WriteText(pDC, label.x, band.top, label.strText, clr, TA_CENTER | TA_TOP);
    }
}

void CRealTime::DrawTitle(CDC* pDC, RECT rc)
{
    pDC->SetBkColor(Role(CColorFont::clrBaseBK));
    const CString strName = GetStockName(m_key);
    int x = m_rcPrice.left + 1;
    const int y = rc.top + 5;
    const int nNameWidth = WriteText(pDC, x, y, strName, Role(CColorFont::clrTechTitle));
    if (m_bHistory)
        return;
    x += nNameWidth + 10;
    const double dBase = GetReferencePrice();
    const double dPrice = m_lastReport.m_fPrice;
    const bool bKnown = dBase > QUOTE_EPSILON && dPrice > QUOTE_EPSILON;
    const double dPercent = bKnown ? (dPrice - dBase) * 100 / dBase : 0;
    // Before the open (no open price yet) the price is the auction's, not a change of the day.
    const double dChange = bKnown && std::fabs(m_lastReport.m_fOpen) > QUOTE_EPSILON ? dPrice - dBase : 0;
    const COLORREF clrText = Role(CColorFont::clrText);
    x += WriteText(pDC, x, y, L"涨幅:", clrText);
    x += WriteText(pDC, x, y, FormatValue(L"%0.2f%%", dPercent), DirectionColor(dPercent, 0));
    // Prices in the stock's own decimals (three for a Shanghai B share), as on the axis.
    const LPCWSTR pszPrice = GetPriceDecimals(m_key) == 3 ? L"%0.3f" : L"%0.2f";
    x += WriteText(pDC, x, y, L"价格:", clrText);
    x += WriteText(pDC, x, y, FormatValue(pszPrice, dPrice), bKnown ? DirectionColor(dPrice, dBase) : Role(CColorFont::clrPlane));
    x += WriteText(pDC, x, y, L"涨跌:", clrText);
    WriteText(pDC, x, y, FormatValue(pszPrice, dChange), DirectionColor(dChange, 0));
}

void CRealTime::DrawMainChart(CDC* pDC, RECT rc)
{
    m_markers.clear();
    CFont* pOldFont = SelectChartFont(pDC);
    DrawTimeAxis(pDC, rc);
    DrawTitle(pDC, rc);
    const price_range_t range = CalcPriceRange();
    for (int t = 0; t < DayColumnCount(); ++t) {
        price_range_t snapped = range;
        DrawDayFrame(pDC, t, &snapped);
        m_dMax = snapped.dMax;
        m_dMin = snapped.dMin;
        DrawDayCurves(pDC, t, snapped);
    }
    pDC->SelectObject(pOldFont);
}

BOOL CRealTime::DrawDayFrame(CDC* pDC, int nColumn, price_range_t* pRange)
{
    const CRect& col = m_dayPriceRects[static_cast<std::size_t>(nColumn)];
    const CRect& vol = m_dayVolumeRects[static_cast<std::size_t>(nColumn)];
    const int nDecimals = GetPriceDecimals(m_key);
    if (pRange->dMax - pRange->dMin <= 0 || col.Height() <= 0 || col.Width() <= 0 || vol.Height() <= 0 ||
        m_nRowHeight < 1 || nDecimals < 0)
        return FALSE;
    const double base = pRange->dBase >= QUOTE_EPSILON ? pRange->dBase : (pRange->dMin + pRange->dMax) / 2;
    const int n = ((col.Height() / 2) / m_nRowHeight) * 2;
    const int nv = ((vol.Height() / 2) / m_nRowHeight) * 2;
    if (n > 0) {
        const double half = SnapHalfRange(pRange->dMax - base, n, nDecimals);
        pRange->dMin = base - half;
        pRange->dMax = base + half;
    }

    const COLORREF clrBorder = Role(CColorFont::clrBorder);
    DrawRectFrame(clrBorder, pDC, col);
    DrawRectFrame(clrBorder, pDC, vol);
    // Solid one-pixel grid lines are the rectangles a 1-pixel pen's line covers (its end point left
    // out); they cost a fill instead of a stroke.
    for (int i = 0; i < n; ++i)
        FillRow(pDC, col.left, col.right, col.top + col.Height() * i / n, clrBorder);
    for (int i = 0; i < nv; ++i)
        FillRow(pDC, vol.left, vol.right, vol.top + vol.Height() * i / nv, clrBorder);
    for (int k = 1; k <= 8; ++k) {
        const int x = col.left + col.Width() * k / 8;
        if (k % 2 == 1)
            DrawDotLine(clrBorder, pDC, x, col.top, x, vol.bottom);
        else
            FillColumn(pDC, x, col.top, vol.bottom, clrBorder);
    }
    CPen penWide(PS_SOLID, 2, clrBorder);
    CPen* pOldPen = pDC->SelectObject(&penWide);
    const int yMid = col.top + col.Height() / 2;
    pDC->MoveTo(col.left, yMid);
    pDC->LineTo(col.right, yMid);
    pDC->SelectObject(pOldPen);

    if (nColumn != 0)
        return TRUE;
    // Price and percentage labels at every grid line, volume labels in lots of 100 shares.
    pDC->SetBkColor(Role(CColorFont::clrBaseBK));
    const double dTick = std::pow(10.0, -nDecimals);
    for (int i = 0; i <= n && n > 0; ++i) {
        double v = pRange->dMin + (pRange->dMax - pRange->dMin) * i / n;
        const COLORREF clr = DirectionColor(v, base);
        const double dPercent = base > QUOTE_EPSILON ? std::fabs(v - base) * 100 / base : 0;
        if (v < 0 && v > -0.51 * dTick)
            v = 0;
        CString strValue;
        strValue = FormatFigure(v, nDecimals);
        const int y = m_rcPrice.top + m_rcPrice.Height() * (n - i) / n - 7;
        WriteText(pDC, m_rcPrice.left - 1, y, strValue, clr, TA_RIGHT | TA_TOP);
        WriteText(pDC, m_rcPrice.right + 3, y, FormatValue(L"%.2f%%", dPercent), clr);
    }
    pDC->SetTextAlign(TA_LEFT | TA_TOP);
    DrawAxisLabels(Role(CColorFont::clrPlane), nv, m_rcVolume.left, m_rcVolume.top, FALSE, FALSE, 0, 0,
                   pRange->dMaxVolume / 100, m_rcVolume.Height(), pDC, m_rcVolume.left - m_rcAll.left - 1);
    return TRUE;
}

void CRealTime::DrawDayCurves(CDC* pDC, int nColumn, const price_range_t& range)
{
    const CMinute& day = m_days[static_cast<std::size_t>(nColumn)];
    if (day.IsEmpty())
        return;
    const CRect& col = m_dayPriceRects[static_cast<std::size_t>(nColumn)];
    const CRect& vol = m_dayVolumeRects[static_cast<std::size_t>(nColumn)];
    const double dMin = range.dMin, dMax = range.dMax, dMaxVol = range.dMaxVolume;
    const double dRef = GetReferencePrice();
    const int nDate = RecordDateCode(day[0].m_time);
    const int nNow = CurveEndSeconds(nDate);
    const bool bIndex = GetIndexKind(m_key) != 0;
    const CMinute& ext = m_stock.GetExtMinute();

    CPen penPrice(PS_SOLID, 1, Role(CColorFont::clrIndex1));
    CPen penAverage(PS_SOLID, 1, Role(CColorFont::clrIndex2));
    CPen penOverlay(PS_SOLID, 1, kOverlayColor);
    const COLORREF clrVolR = Role(CColorFont::clrVolumeR), clrVolF = Role(CColorFont::clrVolumeF);
    CPen* pOldPen = pDC->SelectObject(&penPrice);

    // Every curve is one polyline from the reference level at the column's left edge; the
    // volume bars are drawn in minute order, so that a later bar at the same x shows on top.
    const int yMid = col.top + col.Height() / 2;
    std::vector<POINT> price{{col.left, yMid}}, average{{col.left, yMid}}, overlay{{col.left, yMid}};
    struct bar_t {
        int x, yTop;
        COLORREF clr;
    };
    std::vector<bar_t> bars;
    bars.reserve(static_cast<std::size_t>(day.GetSize()));
    COLORREF clrVol = Role(CColorFont::clrRise);
    int yPrevPrice = yMid;
    double dAverage = 0;
    int u = 0;
    for (int s = 0; s <= RT_TRADE_SECONDS; s += 60) {
        bool bAny = false;
        for (; u < day.GetSize(); ++u) {
            const minute_t& minute = day[u];
            const int m = RecordTradeSeconds(minute.m_time);
            if (m > s)
                break;
            bAny = true;
            // A minute without a price is drawn at the reference price; the record stays as it is.
            const double p = minute.m_fPrice > QUOTE_EPSILON ? minute.m_fPrice : dRef;
            const int x = TradeSecondToX(col.left, col.right, m);
            int y = 0;
            const bool bInRange = ValueToY(p, col.top, col.bottom, dMin, dMax, &y) != FALSE;
            if (bInRange) {
                if (y < yPrevPrice)
                    clrVol = clrVolR;
                else if (y > yPrevPrice)
                    clrVol = clrVolF;
                price.push_back({x, y});
                yPrevPrice = y;
            }
            double dOverlay = 0;
            int yOverlay = 0;
            if (GetOverlayPrice(nColumn, m, &dOverlay) && ValueToY(dOverlay, col.top, col.bottom, dMin, dMax, &yOverlay))
                overlay.push_back({x, yOverlay});
            if (!bIndex) {
                dAverage = (u * dAverage + p) / (u + 1);
            } else {
                dAverage = 0;
                const int k = nColumn == 0 ? FindByTradeSecond(ext.GetData(), ext.GetSize(), m) : -1;
                if (k >= 0)
                    dAverage = ExtMinuteOf(ext[k]).m_fIndexLine;
            }
            int yAverage = 0;
            if (bInRange && ValueToY(dAverage, col.top, col.bottom, dMin, dMax, &yAverage))
                average.push_back({x, yAverage});
            const double v = u == 0 ? minute.m_fVolume : minute.m_fVolume - day[u - 1].m_fVolume;
            // The bars of the open and the close stand inside the frame, not on its lines.
            if (bInRange && dMaxVol > QUOTE_EPSILON && v >= 0 && v <= dMaxVol)
                bars.push_back({std::clamp(x, vol.left + 1, std::max(vol.left + 1, vol.right - 1)),
                                vol.bottom - static_cast<int>(v * vol.Height() / dMaxVol), clrVol});
        }
        if (!bAny && s <= nNow) {
            // No minute in this step: the lines go on flat up to now.
            const int x = TradeSecondToX(col.left, col.right, s);
            price.push_back({x, price.back().y});
            if (average.size() > 1)
                average.push_back({x, average.back().y});
        }
    }

    // A bar is the line from the pixel above the bottom to its top, the top pixel left out (a bar
    // of no height still shows that first pixel, as the line drawn down to the bottom does).
    for (const bar_t& bar : bars) {
        if (bar.yTop < vol.bottom - 1)
            FillColumn(pDC, bar.x, bar.yTop + 1, vol.bottom, bar.clr);
        else if (bar.yTop >= vol.bottom)
            FillColumn(pDC, bar.x, vol.bottom - 1, vol.bottom, bar.clr);
    }
    pDC->SelectObject(&penAverage);
    pDC->Polyline(average.data(), static_cast<int>(average.size()));
    if (overlay.size() > 1) {
        pDC->SelectObject(&penOverlay);
        pDC->Polyline(overlay.data(), static_cast<int>(overlay.size()));
    }
    pDC->SelectObject(&penPrice);
    pDC->Polyline(price.data(), static_cast<int>(price.size()));

    // News marks of the day: a small magenta cross near the top of the column.
    CPen penNews(PS_SOLID, 1, kNewsColor);
    pDC->SelectObject(&penNews);
    for (int i = 0; i < m_news.GetSize(); ++i) {
        const newsindex_t& news = m_news[i];
        if (static_cast<int>(news.m_date) != nDate)
            continue;
        const int x = TradeSecondToX(col.left, col.right, RecordTradeSeconds(news.m_time));
        const CRect rcMark(x - 3, col.top + 5, x + 3, col.top + 11);
        m_markers.push_back({rcMark, news});
        pDC->MoveTo(rcMark.left, rcMark.top);
        pDC->LineTo(rcMark.right, rcMark.bottom);
        pDC->MoveTo(rcMark.right - 1, rcMark.top);
        pDC->LineTo(rcMark.left - 1, rcMark.bottom);
    }
    pDC->SelectObject(pOldPen);
}
