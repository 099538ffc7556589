// CRealTime sub-charts below the volume bars: fund-flow lines and changes, trade difference,
// advancing and declining stocks, volume ratio and buy and sell volumes. Each is drawn in two
// passes: the chart, then its title line (which the mouse also redraws alone).
#include "realtime/RealTime.h"

#include "core/ChartDraw.h"
#include "core/ColorFont.h"
#include "core/QuoteMath.h"
#include "core/StockClass.h"
#include "core/StockTime.h"
#include "platform/base/chinatime.h"
#include "realtime/RealTimeIds.h"
#include "realtime/RealTimePaint.h"
#include "realtime/RealTimeScale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

using namespace rtpaint;

constexpr int kSubTitleHeight = 20;
constexpr int kStep = 60;

// Up to three series per step.
using sub_values_t = std::array<double, 3>;

double FundSum(const amount_minute_data_t& r)
{
    double d = 0;
    for (float f : r.m_fNetInflow)
        d += f;
    return d;
}

// The values of record k of a mode's list (k >= 0). Per-minute differences take the record
// before k; record 0 stands for itself. Mode 6 answers unscaled volumes (buy, sell, difference).
sub_values_t RecordValues(int nMode, CStock& stock, int k)
{
    sub_values_t v{0, 0, 0};
    if (nMode == RT_SUB_FUND_LINE || nMode == RT_SUB_FUND_CHANGE) {
        const CFFMinute& ff = stock.GetFFMinute();
        const amount_minute_data_t& r = ff[k];
        if (nMode == RT_SUB_FUND_LINE) {
            v[0] = (r.m_fNetInflow[2] + r.m_fNetInflow[3] + r.m_fNetInflow[4]) * 0.0001;
            v[1] = (r.m_fNetInflow[0] + r.m_fNetInflow[1]) * 0.0001;
        } else {
            v[0] = (FundSum(r) - (k > 0 ? FundSum(ff[k - 1]) : 0)) * 0.0001;
        }
        return v;
    }
    const CMinute& ext = stock.GetExtMinute();
    const ext_minute_t r = ExtMinuteOf(ext[k]);
    const ext_minute_t prev = k > 0 ? ExtMinuteOf(ext[k - 1]) : ext_minute_t{};
    switch (nMode) {
    case RT_SUB_TRADE_DIFF:
        v[0] = static_cast<double>(r.m_nTradeDiff) - (k > 0 ? static_cast<double>(prev.m_nTradeDiff) : 0);
        break;
    case RT_SUB_ADVANCE_DECLINE:
        v[0] = r.m_nAdvance;
        v[1] = r.m_nDecline;
        break;
    case RT_SUB_BUY_SELL:
        v[0] = r.m_fOuterVolume - (k > 0 ? prev.m_fOuterVolume : 0);
        v[1] = r.m_fInnerVolume - (k > 0 ? prev.m_fInnerVolume : 0);
        v[2] = v[0] - v[1];
        break;
    default:
        break;
    }
    return v;
}

// The record of trading second s in a mode's list, or -1.
int RecordAt(int nMode, CStock& stock, int s)
{
    if (nMode == RT_SUB_FUND_LINE || nMode == RT_SUB_FUND_CHANGE)
        return FindByTradeSecond(stock.GetFFMinute().GetData(), stock.GetFFMinute().GetSize(), s);
    return FindByTradeSecond(stock.GetExtMinute().GetData(), stock.GetExtMinute().GetSize(), s);
}

int SeriesCount(int nMode)
{
    switch (nMode) {
    case RT_SUB_FUND_LINE:
    case RT_SUB_ADVANCE_DECLINE:
        return 2;
    case RT_SUB_BUY_SELL:
        return 3;
    default:
        return 1;
    }
}

// The average volume per minute of the reference period from the latest snapshot that carries a
// volume ratio after the session's first minute; 0 when none does.
double VolumeRatioBase(const CReport& reports)
{
    for (int i = reports.GetSize() - 1; i >= 0; --i) {
        const report_t& r = reports[i];
        const int k = RecordTradeSeconds(r.m_time) / 60;
        if (k != 0 && r.m_fVolumeRatio >= 0.000001)
            return r.m_fVolume / (k * static_cast<double>(r.m_fVolumeRatio));
    }
    return 0;
}

// The parts of a sub-chart's title line: format, colour role, x offset from the sub-chart's left
// edge, the width the sub-chart needs for the part to be drawn (0: always), the series shown
// and its scale.
struct title_part_t {
    int nMode;
    LPCWSTR pszFormat;
    int nRole;
    int nOffset;
    int nNeeds;
    int nSeries;
    double dScale;
};
constexpr title_part_t kTitleParts[] = {
    {RT_SUB_FUND_LINE, L"资金线(万)  主力净买 %.f      ", CColorFont::clrIndex1, 5, 0, 0, 1},
    {RT_SUB_FUND_LINE, L"散户净买 %.f      ", CColorFont::clrIndex2, 180, 230, 1, 1},
    {RT_SUB_FUND_CHANGE, L"资金异动(万)  资金净流 %.f          ", CColorFont::clrIndex1, 5, 0, 0, 1},
    {RT_SUB_TRADE_DIFF, L"交易差   交易差 %.f        ", CColorFont::clrIndex1, 5, 0, 0, 1},
    {RT_SUB_ADVANCE_DECLINE, L"涨跌率  涨家:%.f      ", CColorFont::clrIndex1, 5, 0, 0, 1},
    {RT_SUB_ADVANCE_DECLINE, L"跌家:%.f      ", CColorFont::clrIndex2, 180, 230, 1, 1},
    {RT_SUB_VOLUME_RATIO, L"量比  量比 %.2f      ", CColorFont::clrIndex1, 5, 0, 0, 1},
    {RT_SUB_BUY_SELL, L"买卖总量(手)  买量%.f      ", CColorFont::clrIndex1, 5, 0, 0, 0.01},
    {RT_SUB_BUY_SELL, L"卖量%.f      ", CColorFont::clrIndex2, 150, 210, 1, 0.01},
    {RT_SUB_BUY_SELL, L"差量 %.f     ", CColorFont::clrIndex3, 210, 300, 2, 0.01},
};

} // namespace

int CRealTime::SubChartEnd()
{
    CStock& stock = m_stock;
    std::int32_t tLast = 0;
    switch (m_nSubMode) {
    case RT_SUB_FUND_LINE:
    case RT_SUB_FUND_CHANGE:
        if (!stock.GetFFMinute().IsEmpty())
            tLast = stock.GetFFMinute()[stock.GetFFMinute().GetSize() - 1].m_time;
        break;
    case RT_SUB_VOLUME_RATIO:
        if (!stock.GetReport().IsEmpty())
            tLast = stock.GetReport()[stock.GetReport().GetSize() - 1].m_time;
        break;
    default:
        if (!stock.GetExtMinute().IsEmpty())
            tLast = stock.GetExtMinute()[stock.GetExtMinute().GetSize() - 1].m_time;
        break;
    }
    // As the price line: a past session (a weekend, a holiday, before the open) is drawn to its
    // end; only today's runs to the time of day.
    const std::int32_t tDay = tLast > 0 ? tLast : (!m_days[0].IsEmpty() ? m_days[0][0].m_time : 0);
    if (tDay > 0 && RecordDateCode(tDay) != GetTodayDate())
        return RT_TRADE_SECONDS;
    const time_t now = static_cast<time_t>(plat::Now());
    int e = GetTradeSeconds(&now);
    if (e == 0)
        e = tLast > 0 ? RecordTradeSeconds(tLast) : 0;
    return std::min(e, RT_TRADE_SECONDS);
}

int CRealTime::TitleMinuteIndex()
{
    const CMinute& day = GetDayMinute();
    if (day.IsEmpty())
        return -1;
    return m_nCursorIndex >= 0 && m_nCursorIndex < day.GetSize() ? m_nCursorIndex : day.GetSize() - 1;
}

void CRealTime::DrawSubChart(CDC* pDC, int nPass)
{
    const int nMode = m_nSubMode;
    if (nMode < RT_SUB_FUND_LINE || nMode > RT_SUB_BUY_SELL || m_rcSub.Height() <= 0 || DayColumnCount() == 0)
        return;
    const bool bIndex = GetIndexKind(m_key) != 0;
    const bool bListEmpty = nMode == RT_SUB_FUND_LINE || nMode == RT_SUB_FUND_CHANGE ? m_stock.GetFFMinute().IsEmpty()
                            : nMode == RT_SUB_VOLUME_RATIO ? m_stock.GetReport().IsEmpty() || m_days[0].IsEmpty()
                                                           : m_stock.GetExtMinute().IsEmpty();
    // Modes 4 to 6 without data (and 4 for a stock) show their empty frame only.
    const bool bFrameOnly = (nMode >= RT_SUB_ADVANCE_DECLINE && bListEmpty) || (nMode == RT_SUB_ADVANCE_DECLINE && !bIndex);
    const CColorFont* pTable = GetColorFont();
    const LOGFONTW lf = m_bBigFont ? pTable->m_lfBig[CColorFont::lfGraphSmall] : pTable->m_lfNormal[CColorFont::lfGraphSmall];
    const CRect& col = m_dayPriceRects[0];
    const CRect rcPlot(m_rcSub.left, m_rcSub.top + kSubTitleHeight, m_rcSub.right, m_rcSub.bottom);

    if (nPass == 0) {
        pDC->FillSolidRect(&m_rcSub, Role(CColorFont::clrBaseBK));
        DrawRectFrame(Role(CColorFont::clrBorder), pDC, m_rcSub);
        if (bFrameOnly)
            return;
    }

    const double dRatioBase = nMode == RT_SUB_VOLUME_RATIO ? VolumeRatioBase(m_stock.GetReport()) : 0;
    if (nPass == 1) {
        if (bFrameOnly)
            return;
        const int nTitle = TitleMinuteIndex();
        if (nTitle < 0)
            return;
        const CMinute& day = GetDayMinute();
        const int m = RecordTradeSeconds(day[nTitle].m_time);
        // The sub-chart's records are of one day: another day's minute has no figures to show.
        const bool bFigures = m_nListDate == 0 || RecordDateCode(day[nTitle].m_time) == m_nListDate;
        sub_values_t v{0, 0, 0};
        if (bFigures && nMode == RT_SUB_VOLUME_RATIO) {
            if (dRatioBase >= 1e-8 && m != 0)
                v[0] = (day[nTitle].m_fVolume / dRatioBase) * 60 / m;
        } else if (bFigures) {
            const int k = RecordAt(nMode, m_stock, m);
            if (k >= 0)
                v = RecordValues(nMode, m_stock, k);
        }
        CFont* pOldFont = SelectChartFont(pDC);
        pDC->SetBkColor(Role(CColorFont::clrBaseBK));
        pDC->SetBkMode(OPAQUE);
        pDC->SetTextAlign(TA_LEFT | TA_TOP);
        for (const title_part_t& part : kTitleParts) {
            if (part.nMode != nMode || (part.nNeeds != 0 && m_rcSub.left + part.nNeeds >= m_rcSub.right))
                continue;
            if (!bFigures && part.nOffset != 5)
                continue;
            // Without figures only the caption, up to where its first figure would stand.
            const CString strText = bFigures ? FormatValue(part.pszFormat, v[static_cast<std::size_t>(part.nSeries)] * part.dScale)
                                             : CString(part.pszFormat).Left(CString(part.pszFormat).Find(L'%'));
            WriteText(pDC, m_rcSub.left + part.nOffset, m_rcSub.top + 2, strText, Role(part.nRole));
        }
        pDC->SelectObject(pOldFont);
        return;
    }

    // Pass 0: the series at every step, their range, the axis frame and the curves.
    const int nEnd = SubChartEnd();
    const int nSeries = SeriesCount(nMode);
    std::vector<POINT> steps; // (x, index into values)
    std::vector<sub_values_t> values;
    if (nMode == RT_SUB_VOLUME_RATIO) {
        if (dRatioBase < 1e-8)
            return;
        const CMinute& day = m_days[0];
        for (int i = 0; i < day.GetSize(); ++i) {
            const int m = RecordTradeSeconds(day[i].m_time);
            if (m != 0 && m <= nEnd) {
                steps.push_back({TradeSecondToX(col.left, col.right, m), static_cast<LONG>(values.size())});
                values.push_back({(day[i].m_fVolume / dRatioBase) * 60 / m, 0, 0});
            }
        }
    } else {
        for (int s = 0; s <= nEnd; s += kStep) {
            const int k = RecordAt(nMode, m_stock, s);
            steps.push_back({TradeSecondToX(col.left, col.right, s), static_cast<LONG>(values.size())});
            values.push_back(k >= 0 ? RecordValues(nMode, m_stock, k) : sub_values_t{0, 0, 0});
        }
    }

    double dMin = std::numeric_limits<double>::max(), dMax = std::numeric_limits<double>::lowest();
    if (nMode == RT_SUB_VOLUME_RATIO) {
        // Over every minute of the day, in whole minutes.
        const CMinute& day = m_days[0];
        for (int i = 0; i < day.GetSize(); ++i) {
            const int nMinutes = RecordTradeSeconds(day[i].m_time) / 60;
            const double r = nMinutes != 0 ? day[i].m_fVolume * (1 / dRatioBase) / nMinutes : 0;
            dMin = std::min(dMin, r);
            dMax = std::max(dMax, r);
        }
        if (dMax < QUOTE_EPSILON)
            dMax = 1;
    } else {
        for (const sub_values_t& v : values)
            for (int j = 0; j < nSeries; ++j) {
                dMin = std::min(dMin, v[static_cast<std::size_t>(j)]);
                dMax = std::max(dMax, v[static_cast<std::size_t>(j)]);
            }
        if (values.empty())
            dMin = dMax = 0;
        if (nMode == RT_SUB_BUY_SELL) {
            dMax = std::max(dMax, 500.0);
            dMin *= 0.01;
            dMax *= 0.01;
            for (sub_values_t& v : values)
                for (double& d : v)
                    d *= 0.01;
        }
    }

    const int nDecimals = nMode == RT_SUB_VOLUME_RATIO ? 2 : 0;
    // Labels wider than the left margin are written in 万 or 亿, so that none loses its sign.
    if (!DrawAxisFrame(pDC, &lf, 0, 5, FALSE, FALSE, nDecimals, rcPlot, dMin, dMax, rcPlot.left - m_rcAll.left - 1) ||
        dMax - dMin <= QUOTE_EPSILON)
        return;

    const int yMid = rcPlot.top + rcPlot.Height() / 2;
    const COLORREF clrLines[3] = {Role(CColorFont::clrIndex1), Role(CColorFont::clrIndex2), Role(CColorFont::clrIndex3)};
    if (nMode == RT_SUB_FUND_CHANGE) {
        CPen pen(PS_SOLID, 1, clrLines[0]);
        CBrush brush(clrLines[0]);
        CPen* pOldPen = pDC->SelectObject(&pen);
        CBrush* pOldBrush = pDC->SelectObject(&brush);
        for (const POINT& step : steps) {
            int y = 0;
            if (ValueToY(values[static_cast<std::size_t>(step.y)][0], rcPlot.top, rcPlot.bottom, dMin, dMax, &y))
                pDC->Ellipse(step.x - 1, y - 1, step.x + 1, y + 1);
        }
        pDC->SelectObject(pOldBrush);
        pDC->SelectObject(pOldPen);
        return;
    }
    if (nMode == RT_SUB_BUY_SELL) {
        // The difference as bars from the zero level, drawn first so that the lines stay on top.
        int yZero = 0;
        if (!ValueToY(0, rcPlot.top, rcPlot.bottom, dMin, dMax, &yZero))
            yZero = 0 < dMin ? rcPlot.bottom - 1 : rcPlot.top + 1;
        CPen penRise(PS_SOLID, 1, Role(CColorFont::clrRise));
        CPen penFall(PS_SOLID, 1, Role(CColorFont::clrFall));
        CPen* pOldPen = pDC->SelectObject(&penRise);
        for (const POINT& step : steps) {
            const double d = values[static_cast<std::size_t>(step.y)][2];
            int y = 0;
            if (std::fabs(d) / 2 < dMin || std::fabs(d) / 2 > dMax || !ValueToY(d, rcPlot.top, rcPlot.bottom, dMin, dMax, &y))
                continue;
            pDC->SelectObject(d > 0 ? &penRise : &penFall);
            pDC->MoveTo(step.x, yZero);
            pDC->LineTo(step.x, y);
        }
        pDC->SelectObject(pOldPen);
    }
    const int nLines = nMode == RT_SUB_BUY_SELL ? 2 : nSeries;
    for (int j = 0; j < nLines; ++j) {
        std::vector<POINT> line{{col.left, yMid}};
        for (const POINT& step : steps) {
            int y = 0;
            if (ValueToY(values[static_cast<std::size_t>(step.y)][static_cast<std::size_t>(j)], rcPlot.top, rcPlot.bottom,
                         dMin, dMax, &y))
                line.push_back({step.x, y});
        }
        CPen pen(PS_SOLID, 1, clrLines[j]);
        CPen* pOldPen = pDC->SelectObject(&pen);
        pDC->Polyline(line.data(), static_cast<int>(line.size()));
        pDC->SelectObject(pOldPen);
    }
}
