// The pages of the quote detail's column mode. Sections: the rows of a quote block; the stock's
// quote block; the index and sector block; the seven pages.
//
// A quote block is a column of groups. Its first row stands b below the block's top, the rows of
// a group c apart; a group ends with a separator a below its last row, and the next group starts
// b below that line. Labels are written in lfGraphMiddle first, then the values in lfSystem.
#include "realtime/DetailPainter.h"

#include "core/ChartDraw.h"
#include "core/ColorFont.h"
#include "core/ListFormat.h"
#include "core/PriceLimits.h"
#include "core/QuoteMath.h"
#include "core/StockClass.h"
#include "core/StockHelpers.h"
#include "core/StockTime.h"
#include "indicators/ChipDistribution.h"
#include "platform/base/chinatime.h"
#include "platform/mfc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

COLORREF Role(int nRole) { return GetColorFont()->m_clrRoles[static_cast<std::size_t>(nRole)]; }

COLORREF SignColor(double d)
{
    return d > 0 ? Role(CColorFont::clrRise) : d < 0 ? Role(CColorFont::clrFall) : Role(CColorFont::clrPlane);
}

CString Fmt(LPCWSTR szFormat, double d) { return FormatFigure(szFormat, d); }

// The rows of a quote block: texts collected first, then written label font first, value font
// second, so that each font is selected once.
class CQuoteRows {
public:
    CQuoteRows(CDetailPainter* pPainter, int nLeft, int nTop, int nWidth)
        : m_pPainter(pPainter), m_nLeft(nLeft), m_nRight(nLeft + nWidth), m_nMid(nLeft + nWidth / 2),
          m_y(nTop + pPainter->m_nSepBelow)
    {
    }

    int Left() const { return m_nLeft; }
    int Mid() const { return m_nMid; }
    int Right() const { return m_nRight; }
    int Y() const { return m_y; }
    // Starts the rows at y (labels) with values nValueShift pixels lower.
    void MoveTo(int y, int nValueShift)
    {
        m_y = y;
        m_nValueShift = nValueShift;
    }

    void Label(int x, LPCWSTR szText) { m_cells.push_back({x, m_y, szText, Role(CColorFont::clrText), TRUE, TA_LEFT}); }
    void Value(int x, const CString& s, COLORREF clr)
    {
        m_cells.push_back({x, m_y + m_nValueShift, s, clr, FALSE, TA_RIGHT});
    }
    // The next row of the group.
    void NextRow() { m_y += m_pPainter->m_nRowPitch; }
    // Ends the group: a separator a below the last row; the next row d below it.
    void EndGroup()
    {
        m_lines.push_back(m_y + m_pPainter->m_nSepAbove);
        m_y += m_pPainter->m_nGroupStep;
    }
    void Line(int y) { m_lines.push_back(y); }
    // The y of the last row written (before the last EndGroup).
    int LastRow() const { return m_y - m_pPainter->m_nGroupStep; }

    void Flush(CDC* pDC)
    {
        const COLORREF clrBorder = Role(CColorFont::clrBorder);
        for (int y : m_lines)
            DrawLine(clrBorder, pDC, 1, m_nLeft, y, m_nRight, y);
        const UINT nOldAlign = pDC->GetTextAlign();
        for (BOOL bLabels : {TRUE, FALSE}) {
            CFont* pOld = m_pPainter->SelectRoleFont(pDC, bLabels ? CColorFont::lfGraphMiddle : CColorFont::lfSystem);
            for (const Cell& cell : m_cells) {
                if (cell.bLabel != bLabels)
                    continue;
                pDC->SetTextAlign(cell.nAlign | TA_TOP);
                pDC->SetTextColor(cell.clr);
                pDC->TextOut(cell.x, cell.y, cell.strText);
            }
            pDC->SelectObject(pOld);
        }
        pDC->SetTextAlign(nOldAlign);
    }

private:
    struct Cell {
        int x;
        int y;
        CString strText;
        COLORREF clr;
        BOOL bLabel;
        UINT nAlign;
    };
    CDetailPainter* m_pPainter;
    int m_nLeft, m_nRight, m_nMid;
    int m_y;
    int m_nValueShift = 0;
    std::vector<Cell> m_cells;
    std::vector<int> m_lines;
};

// Local hhmm of a snapshot time.
int LocalHourMinute(std::int32_t t)
{
    const std::tm local = plat::LocalTime(t);
    return local.tm_hour * 100 + local.tm_min;
}

} // namespace

// The header and the stock's quote block ------------------------------------------------------

void DrawQuoteHeader(CDetailPainter* pPainter, CDC* pDC, int nLeft)
{
    const int y = pPainter->m_rcClient.top + 5;
    const COLORREF clr = Role(CColorFont::clrSomeValue);
    const UINT nOldAlign = pDC->SetTextAlign(TA_LEFT | TA_TOP);
    pDC->SetTextColor(clr);
    CFont* pOld = pPainter->SelectRoleFont(pDC, CColorFont::lfSystem);
    const stockkey_t& key = pPainter->m_key;
    pDC->TextOut(nLeft + 25, y, CString(CStringA(key.m_szCode, static_cast<int>(strnlen(key.m_szCode, sizeof key.m_szCode)))));
    pDC->SelectObject(pOld);
    pOld = pPainter->SelectRoleFont(pDC, CColorFont::lfGraphMiddle);
    pDC->TextOut(nLeft + 80, y, GetStockName(key));
    pDC->SelectObject(pOld);
    pDC->SetTextAlign(nOldAlign);
}

int DrawStockQuote(CDetailPainter* pPainter, CDC* pDC, int nLeft, int nTop, int nWidth)
{
    DrawQuoteHeader(pPainter, pDC, nLeft);
    const report_t& r = pPainter->m_lastReport;
    CQuoteRows rows(pPainter, nLeft, nTop, nWidth);
    const int xL = rows.Left() + 2, xM = rows.Mid() + 2, vL = rows.Mid() - 1, vR = rows.Right() - 1;
    const COLORREF clrSomeValue = Role(CColorFont::clrSomeValue);
    const COLORREF clrText = Role(CColorFont::clrText);
    const auto price = [&](double d) { return pPainter->PriceText(d); };
    const auto color = [&](double d) { return pPainter->PriceColor(d); };

    // Bid/ask ratio and difference.
    double dDiff = 0, dRatio = 0;
    const BOOL bRatio = CalcBidAskRatio(&dDiff, r, &dRatio);
    rows.Label(xL, L"委比");
    rows.Label(xM, L"委差");
    if (bRatio) {
        rows.Value(vL, Fmt(L"%.2f%%", dRatio), SignColor(dRatio));
        rows.Value(vR, Fmt(L"%.0f", dDiff * 0.01), SignColor(dDiff));
    }
    rows.EndGroup();

    // The order book: asks from level 5 down to 1, then bids from 1 to 5. Prices are left out
    // during the call auction (09:16 to 09:24), when the book shows only volumes.
    const int hhmm = LocalHourMinute(r.m_time);
    const BOOL bPrices = hhmm < 916 || hhmm > 924;
    const auto level = [&](LPCWSTR szLabel, float fPrice, float fVolume) {
        rows.Label(xL, szLabel);
        if (bPrices && std::fabs(fPrice) > 0.000001)
            rows.Value(vL, price(fPrice), color(fPrice));
        const double dLots = fVolume / 100.0;
        if (std::fabs(dLots) > 0.000001)
            rows.Value(vR, Fmt(L"%.0f", dLots), clrSomeValue);
    };
    static const LPCWSTR kAsks[5] = {L"卖⑤", L"卖④", L"卖③", L"卖②", L"卖①"};
    static const LPCWSTR kBids[5] = {L"买①", L"买②", L"买③", L"买④", L"买⑤"};
    for (int i = 0; i < 5; ++i) {
        if (i > 0)
            rows.NextRow();
        level(kAsks[i], r.m_fSellPrice[4 - i], r.m_fSellVolume[4 - i]);
    }
    rows.EndGroup();
    for (int i = 0; i < 5; ++i) {
        if (i > 0)
            rows.NextRow();
        level(kBids[i], r.m_fBuyPrice[i], r.m_fBuyVolume[i]);
    }
    rows.EndGroup();

    // Prices and volumes of the day.
    const COLORREF clrPrice = color(r.m_fPrice);
    rows.Label(xL, L"现价");
    rows.Value(vL, price(r.m_fPrice), clrPrice);
    rows.Label(xM, L"今开");
    rows.Value(vR, price(r.m_fOpen), color(r.m_fOpen));
    rows.NextRow();
    rows.Label(xL, L"涨跌");
    rows.Value(vL, price(std::fabs(r.m_fOpen) > QUOTE_EPSILON ? r.m_fPrice - r.m_fPrevClose : 0.0), clrPrice);
    rows.Label(xM, L"最高");
    rows.Value(vR, price(r.m_fHigh), color(r.m_fHigh));
    rows.NextRow();
    double dChange = 0;
    rows.Label(xL, L"涨幅");
    rows.Value(vL, CalcChangePercent(r, &dChange) ? Fmt(L"%.2f%%", dChange) : CString(L"-"), clrPrice);
    rows.Label(xM, L"最低");
    rows.Value(vR, price(r.m_fLow), color(r.m_fLow));
    rows.NextRow();
    rows.Label(xL, L"总量");
    rows.Value(vL, BigNumberText(r.m_fVolume / 100.0), clrSomeValue);
    rows.Label(xM, L"量比");
    rows.Value(vR, Fmt(L"%.2f", r.m_fVolumeRatio), clrText);
    rows.NextRow();
    rows.Label(xL, L"外盘");
    rows.Value(vL, BigNumberText((r.m_fVolume - r.m_fInnerVolume) / 100.0), Role(CColorFont::clrRise));
    rows.Label(xM, L"内盘");
    rows.Value(vR, BigNumberText(r.m_fInnerVolume / 100.0), Role(CColorFont::clrFall));
    rows.EndGroup();

    // Valuation from the finance record.
    const stockfinance_t& f = pPainter->m_finance;
    rows.Label(xL, L"换手");
    rows.Value(vL, Fmt(L"%.2f%%", r.m_fTurnover), clrText);
    rows.Label(xM, L"股本");
    rows.Value(vR, f.m_fTotalShares == 0 ? CString(L"-") : BigNumberText(f.m_fTotalShares), clrText);
    rows.NextRow();
    double dCapital = 0;
    if (!GetCapitalByClass(&dCapital, f))
        dCapital = 0;
    rows.Label(xL, L"净资");
    rows.Value(vL, Fmt(L"%.2f", f.m_fNetAssetsPerShare), clrText);
    rows.Label(xM, L"流通");
    rows.Value(vR, BigNumberText(dCapital), clrText);
    rows.NextRow();
    double dPE = 0;
    if (!CalcPERatio(&dPE, r.m_fPrice, f))
        dPE = 0;
    rows.Label(xL, L"收益");
    rows.Value(vL, Fmt(L"%.2f", f.m_fEps), clrText);
    rows.Label(xM, L"PE(静)");
    rows.Value(vR, Fmt(L"%.2f", dPE), clrText);
    rows.EndGroup();

    rows.Flush(pDC);
    return rows.LastRow() - 9;
}

// The index and sector block ---------------------------------------------------------------

int DrawIndexQuote(CDC* pDC, CDetailPainter* pPainter, int nLeft, int nTop, int nWidth)
{
    DrawQuoteHeader(pPainter, pDC, nLeft);
    const report_t& r = pPainter->m_lastReport;
    const int nKind = GetIndexKind(pPainter->m_key);
    CQuoteRows rows(pPainter, nLeft, nTop, nWidth);
    const int xL = rows.Left() + 2, xM = rows.Mid() + 2, vL = rows.Mid() - 1, vR = rows.Right() - 1;
    const COLORREF clrSomeValue = Role(CColorFont::clrSomeValue);
    const COLORREF clrText = Role(CColorFont::clrText);
    const auto price = [&](double d) { return pPainter->PriceText(d); };
    const auto color = [&](double d) { return pPainter->PriceColor(d); };

    if (nKind != 0) {
        // Two bars of the market's sell and buy amounts (levels 2 and 3 of the book carry them),
        // each split into its level-3 part and the rest. A quote without amounts has no bars.
        const double u = r.m_fSellVolume[2], v = std::max(0.0, double(r.m_fSellVolume[1]) - u);
        const double w = r.m_fBuyVolume[2], z = std::max(0.0, double(r.m_fBuyVolume[1]) - w);
        const double m = std::max({u, v, w, z});
        if (m > 0) {
            const int R = (nLeft + nWidth - 48) / 2;
            const auto bar = [&](double a, double b, int y, COLORREF clr) {
                const int x1 = std::max(0, static_cast<int>(R * std::max(a, 0.0) / m));
                const int x2 = std::max(0, static_cast<int>(R * b / m));
                if (x1 > nLeft + 2)
                    pDC->FillSolidRect(CRect(nLeft + 2, y, x1, y + 5), clr);
                if (x2 > nLeft + 2)
                    pDC->FillSolidRect(CRect(nLeft + 2 + x1 + 1, y, x2 + x1 + 1, y + 5), clr);
            };
            bar(u, v, nTop + 8, Role(CColorFont::clrFall));
            bar(w, z, nTop + 22, Role(CColorFont::clrRise));
            pDC->SetBkColor(Role(CColorFont::clrBaseBK)); // the fills took the text background
        }
        CFont* pOld = pPainter->SelectRoleFont(pDC, CColorFont::lfGraphSmall);
        const UINT nOldAlign = pDC->SetTextAlign(TA_RIGHT | TA_TOP);
        pDC->SetTextColor(clrSomeValue);
        pDC->TextOut(vR, nTop + 2, Fmt(L"%.1f亿", r.m_fSellVolume[1] * 0.00000001));
        pDC->TextOut(vR, nTop + 18, Fmt(L"%.1f亿", r.m_fBuyVolume[1] * 0.00000001));
        pDC->SetTextAlign(nOldAlign);
        pDC->SelectObject(pOld);

        // Turnovers of the sub-markets; their values stand at top + 38 whatever the metrics.
        rows.Line(nTop + 36);
        rows.MoveTo(nTop + 36 + pPainter->m_nSepBelow, 38 - 36 - pPainter->m_nSepBelow);
        const struct {
            LPCWSTR szLabel;
            float fValue;
        } markets[] = {{L"A股成交", r.m_fBuyPrice[4]},
                       {L"B股成交", r.m_fSellPrice[4]},
                       {L"国债成交", r.m_fSellVolume[3]},
                       {L"基金成交", r.m_fBuyVolume[3]},
                       {L"权证成交", r.m_fBuyVolume[4]}};
        for (std::size_t i = 0; i < std::size(markets); ++i) {
            if (i > 0)
                rows.NextRow();
            rows.Label(xL, markets[i].szLabel);
            rows.Value(vR, Fmt(L"%.0f万", markets[i].fValue * 0.0001), clrSomeValue);
        }
        rows.EndGroup();
    }

    const COLORREF clrPrice = color(r.m_fPrice);
    const BOOL bPrevClose = r.m_fPrevClose > QUOTE_EPSILON;
    double d = 0;
    rows.Label(xL, L"最新指数");
    rows.Value(vR, price(r.m_fPrice), clrPrice);
    rows.NextRow();
    rows.Label(xL, L"今日开盘");
    rows.Value(vR, price(r.m_fOpen), color(r.m_fOpen));
    rows.NextRow();
    rows.Label(xL, L"昨日收盘");
    rows.Value(vR, price(r.m_fPrevClose), Role(CColorFont::clrPlane));
    rows.NextRow();
    rows.Label(xL, L"指数涨跌");
    rows.Value(vR, Fmt(L"%.2f", std::fabs(r.m_fOpen) > QUOTE_EPSILON ? r.m_fPrice - r.m_fPrevClose : 0.0), clrPrice);
    rows.NextRow();
    rows.Label(xL, L"指数涨幅");
    rows.Value(vR, bPrevClose ? Fmt(L"%.2f%%", CalcChangePercent(r, &d) ? d : 0.0) : CString(L"-"), clrPrice);
    rows.NextRow();
    rows.Label(xL, L"指数振幅");
    rows.Value(vR, bPrevClose ? Fmt(L"%.2f%%", CalcAmplitude(r, &d) ? d : 0.0) : CString(L"-"), clrText);
    rows.NextRow();
    rows.Label(xL, L"总成交量");
    rows.Value(vR, Fmt(L"%.0f", r.m_fVolume), clrSomeValue);
    rows.NextRow();
    rows.Label(xL, L"总成交额");
    rows.Value(vR, Fmt(L"%.0f万", r.m_fAmount * 0.0001), clrSomeValue);
    rows.NextRow();
    rows.Label(xL, L"最高指数");
    rows.Value(vR, price(r.m_fHigh), color(r.m_fHigh));
    rows.NextRow();
    rows.Label(xL, L"最低指数");
    rows.Value(vR, price(r.m_fLow), color(r.m_fLow));
    rows.NextRow();
    LPCWSTR szTurnover = pPainter->m_key.m_dwMarket == MARKET_CNBI ? L"板块换手"
                         : nKind == 1                              ? L"上证换手"
                         : nKind == 2                              ? L"深证换手"
                                                                   : L"";
    rows.Label(xL, szTurnover);
    rows.Value(vR, Fmt(L"%.2f%%", r.m_fTurnover), clrText);
    rows.EndGroup();

    rows.Label(xL, L"涨家数");
    rows.Value(vL, Fmt(L"%.0f", r.m_fAdvance), Role(CColorFont::clrRise));
    rows.Label(xM, L"跌家数");
    rows.Value(vR, Fmt(L"%.0f", r.m_fDecline), Role(CColorFont::clrFall));
    rows.EndGroup();

    rows.Flush(pDC);
    return rows.LastRow() - 9;
}

// The pages --------------------------------------------------------------------------------

BOOL CDetailPainter::IsStockBlock() const
{
    return GetIndexKind(m_key) == 0 && m_key.m_dwMarket != MARKET_CNBI;
}

BOOL CDetailPainter::DrawPageFrame(CDC* pDC)
{
    if (m_rcContent.IsRectEmpty())
        return FALSE;
    pDC->FillSolidRect(&m_rcContent, Role(CColorFont::clrBaseBK));
    const COLORREF clrBorder = Role(CColorFont::clrBorder);
    pDC->Draw3dRect(&m_rcContent, clrBorder, clrBorder);
    pDC->SetBkColor(Role(CColorFont::clrBaseBK));
    return TRUE;
}

int CDetailPainter::DrawQuoteBlock(CDC* pDC, BOOL bRule)
{
    const int nLeft = m_rcContent.left, nTop = m_rcContent.top, nWidth = m_rcContent.Width();
    const int r = IsStockBlock() ? DrawStockQuote(this, pDC, nLeft, nTop, nWidth)
                                 : DrawIndexQuote(pDC, this, nLeft, nTop, nWidth);
    if (bRule)
        DrawLine(Role(CColorFont::clrBorder), pDC, 1, m_rcContent.left, nTop + r + 1, m_rcContent.right, nTop + r + 1);
    return r;
}

void CDetailPainter::DrawTicksPage(CDC* pDC)
{
    if (!DrawPageFrame(pDC))
        return;
    const int r = DrawQuoteBlock(pDC, FALSE);
    const CRect& rc = m_rcContent;
    m_rcTicks = CRect(rc.left, rc.top + r + 1, rc.right, rc.bottom);
    m_nTickRows = std::max(1, (rc.bottom - (rc.top + r + 1) - 24) / 16);
    CDealData& deals = m_stockData.GetDealData();
    DrawTickList(pDC, deals, m_lastReport, std::max(0, deals.GetSize() - m_nTickRows), m_nTickRows, m_rcTicks);
}

void CDetailPainter::DrawPricesPage(CDC* pDC)
{
    if (!DrawPageFrame(pDC))
        return;
    const int r = DrawQuoteBlock(pDC, TRUE);
    const CRect& rc = m_rcContent;
    m_rcPrices = CRect(rc.left, rc.top + r + 1, rc.right, rc.bottom);
    const int y0 = rc.top + r + 2;
    const int nRows = (rc.bottom - y0 - 1) / 16;
    if (m_prices.empty() || nRows < 1)
        return;
    CFont* pOld = SelectRoleFont(pDC, CColorFont::lfSystem);
    const UINT nOldAlign = pDC->GetTextAlign();
    const int nStart = std::max(0, static_cast<int>(m_prices.size()) - nRows);
    DrawPriceRows(pDC, m_prices, m_lastReport.m_fPrevClose, nStart, nRows, rc.left, rc.right, y0);
    pDC->SetTextAlign(nOldAlign);
    pDC->SelectObject(pOld);
}

void CDetailPainter::DrawIndexPage(CDC* pDC)
{
    if (!DrawPageFrame(pDC))
        return;
    // The view puts the index chart where the ticks stand below the block in its current size.
    const int r = DrawQuoteBlock(pDC, TRUE);
    const CRect& rc = m_rcContent;
    m_rcTicks = CRect(rc.left, rc.top + r + 1, rc.right, rc.bottom);
}

void CDetailPainter::DrawValuesPage(CDC* pDC)
{
    if (!DrawPageFrame(pDC))
        return;
    const int r = DrawQuoteBlock(pDC, TRUE);
    const CRect& rc = m_rcContent;
    const int y0 = rc.top + r + 2;
    const int xL = rc.left + 2, xV = rc.left + 2 + static_cast<int>(0.9 * rc.Width());
    const COLORREF clrText = Role(CColorFont::clrText);
    const report_t& q = m_lastReport;

    // The band of the stock's board; an index has no limits.
    double dUp = 0, dDown = 0;
    const time_t tQuote = q.m_time;
    const BOOL bLimits = CalcPriceLimits(m_key, GetStockName(m_key), q.m_fPrevClose,
                                         q.m_time > 0 ? ToStockTimeDay(&tQuote) : 0, &dUp, &dDown);
    CQuoteRows rows(this, rc.left, y0, rc.Width());
    rows.Label(xL, L"涨停价");
    rows.Value(xV, bLimits ? PriceText(dUp) : CString(L"--"), bLimits ? Role(CColorFont::clrRise) : clrText);
    rows.NextRow();
    rows.Label(xL, L"跌停价");
    rows.Value(xV, bLimits ? PriceText(dDown) : CString(L"--"), bLimits ? Role(CColorFont::clrFall) : clrText);
    rows.EndGroup();
    if (IsStockBlock()) {
        rows.Label(xL, L"所属行业");
        rows.Value(xV, GetCategoryName(std::atoi(m_code.m_strIndustry.c_str())), clrText);
        rows.EndGroup();
        CKData& bars = m_stockData.GetKData(m_nKType);
        double dAL = 0, dNH = 0, dCDP = 0, dAH = 0, dNL = 0;
        const BOOL bBar = bars.GetSize() > 0;
        if (bBar) {
            const kdata_t& last = bars[bars.GetSize() - 1];
            CalcCDP(&dAL, &dNH, &dCDP, &dAH, &dNL, last.m_fHigh, last.m_fLow, last.m_fClose);
        }
        const struct {
            LPCWSTR szLabel;
            double dValue;
        } pivots[] = {{L"AH", dAH}, {L"NH", dNH}, {L"CDP", dCDP}, {L"NL", dNL}, {L"AL", dAL}};
        for (std::size_t i = 0; i < std::size(pivots); ++i) {
            if (i > 0)
                rows.NextRow();
            rows.Label(xL, pivots[i].szLabel);
            if (bBar)
                rows.Value(xV, PriceText(pivots[i].dValue), PriceColor(pivots[i].dValue));
            else
                rows.Value(xV, L"-", clrText);
        }
        rows.EndGroup();
    } else {
        const int nKind = GetIndexKind(m_key);
        rows.Label(xL, nKind == 1   ? L"上海市场统计 含B股 除H股："
                       : nKind == 2 ? L"深圳市场统计 含B股 除H股："
                                    : L"");
        rows.EndGroup();
        rows.Label(xL, L"总股本");
        rows.Value(xV, BigNumberText(m_finance.m_fTotalShares), clrText);
        rows.NextRow();
        rows.Label(xL, L"A股平均净益率");
        rows.Value(xV, Fmt(L"%.2f%%", m_finance.m_fRoe), clrText);
        rows.EndGroup();
    }
    rows.Flush(pDC);
}

void CDetailPainter::DrawRatingPage(CDC* pDC)
{
    if (!DrawPageFrame(pDC))
        return;
    const int r = DrawQuoteBlock(pDC, FALSE);
    const CRect& rc = m_rcContent;
    const int y0 = rc.top + r + 2;
    DrawLine(Role(CColorFont::clrBorder), pDC, 1, rc.left + 2, y0, rc.left + 2 + rc.Width(), y0);
    // No more stars than a row can show, whatever the record says.
    const int nStars = std::clamp(m_rating.m_nRatingStars, 0, 50);
    CString strStars(L"基本面评估:");
    strStars += CString(L'*', nStars);
    CString strForecast;
    strForecast.Format(L"机构预测价格:%.2f", m_rating.m_fForecastPrice);
    CFont* pOld = SelectRoleFont(pDC, CColorFont::lfGraphMiddle);
    const UINT nOldAlign = pDC->SetTextAlign(TA_LEFT | TA_TOP);
    pDC->SetTextColor(Role(CColorFont::clrText));
    pDC->TextOut(rc.left + 2, y0 + m_nSepAbove, strStars);
    pDC->TextOut(rc.left + 2, y0 + m_nSepAbove + m_nRowPitch, strForecast);
    pDC->SetTextAlign(nOldAlign);
    pDC->SelectObject(pOld);
}

void CDetailPainter::DrawAlertsPage(CDC* pDC)
{
    DrawPageFrame(pDC);
}

void CDetailPainter::DrawChipsPage(CDC* pDC)
{
    if (!DrawPageFrame(pDC))
        return;
    CKData* pKData = m_cursorBar.pKData;
    if (!pKData)
        return;
    const CRect& rc = m_rcContent;
    DrawQuoteHeader(this, pDC, rc.left);
    const double dUpper = m_cursorBar.dMax, dLower = m_cursorBar.dMin;
    const double dSpan = dUpper - dLower;
    // A flat chart has no price scale to spread the chips over.
    if (!(dSpan > 1e-6))
        return;
    const int nCount = pKData->GetSize();
    const int nBar = m_cursorBar.nHover >= 0 && m_cursorBar.nHover < nCount ? m_cursorBar.nHover : nCount - 1;
    // The chips of the cursor bar: the volume of the bar and of up to 100 bars before it.
    const int nDays = std::min(nBar, 100);
    CCW cw(pKData);
    cw.m_dTurnoverRatio = 1.5;
    CSPDWordArray prices, volumes;
    double dLow = 0, dHigh = 0, dTotal = 0;
    const double dCapital = 0.0;
    if (!cw.BuildDistribution(nBar - nDays, nBar, &dCapital, prices, volumes, &dLow, &dHigh, &dTotal, dSpan * 0.003) ||
        dLow < 0 || dHigh < 0.0001 || dTotal < 0.0001)
        return;
    const double dClose = nBar >= 0 && nBar < pKData->GetSize() ? (*pKData)[nBar].m_fClose : 0.0;

    // One line per level, level with the price on the K-line chart beside the view.
    const int nAreaTop = m_cursorBar.rcBars.top, nAreaBottom = m_cursorBar.rcBars.bottom;
    CPen penBelow(PS_SOLID, 1, RGB(0xFF, 0x80, 0x00));
    CPen penAbove(PS_SOLID, 1, RGB(0xA0, 0xA0, 0xFF));
    CPen* pOldPen = pDC->SelectObject(&penBelow);
    BOOL bAbove = FALSE;
    for (int i = 0; i < prices.GetSize() && i < volumes.GetSize(); ++i) {
        const double dPrice = prices[i] * 0.001;
        if (!bAbove && dPrice > dClose) {
            pDC->SelectObject(&penAbove);
            bAbove = TRUE;
        }
        const int y = static_cast<int>(nAreaBottom - (dPrice - dLower) * (nAreaBottom - nAreaTop) / dSpan);
        const int x = static_cast<int>(rc.left + rc.Width() * static_cast<double>(volumes[i]) * 40 / dTotal);
        if (rc.top + 1 < y && y < rc.bottom - 2) {
            pDC->MoveTo(rc.left + 1, y);
            pDC->LineTo(x, y);
        }
    }
    pDC->SelectObject(pOldPen);

    double dRatio = 0, dAverage = 0, dLow90 = 0, dHigh90 = 0, dConc90 = 0, dLow70 = 0, dHigh70 = 0, dConc70 = 0;
    CCW::GetProfitRatio(&dRatio, prices, volumes, dClose);
    CCW::GetAverageCost(&dAverage, prices, volumes);
    CCW::GetCostRange(&dLow90, &dHigh90, &dConc90, prices, 0.9, volumes);
    CCW::GetCostRange(&dLow70, &dHigh70, &dConc70, prices, 0.7, volumes);

    const int x0 = rc.left + 2, y1 = rc.bottom - 100;
    CFont* pOld = SelectRoleFont(pDC, CColorFont::lfGraphSmall);
    const UINT nOldAlign = pDC->SetTextAlign(TA_LEFT | TA_TOP);
    pDC->SetTextColor(Role(CColorFont::clrText));
    pDC->SetBkColor(Role(CColorFont::clrBaseBK));
    const time_t tBar = nBar >= 0 && nBar < pKData->GetSize() ? (*pKData)[nBar].m_time : 0;
    pDC->TextOut(x0 + 10, y1, FormatDateWeek(tBar));
    pDC->TextOut(x0, y1 + 20, L"获利比例：");
    pDC->TextOut(x0 + 100, y1 + 20, Fmt(L"%.1f%%", dRatio * 100));
    CBrush brushAbove(RGB(0xA0, 0xA0, 0xFF));
    CBrush brushBelow(RGB(0xFF, 0x80, 0x00));
    const CRect rcGauge(x0 + 60, y1 + 20, x0 + 160, y1 + 32);
    pDC->FrameRect(&rcGauge, &brushAbove);
    const CRect rcProfit(rcGauge.left, rcGauge.top, x0 + 60 + static_cast<int>(100 * dRatio), rcGauge.bottom);
    pDC->FrameRect(&rcProfit, &brushBelow);
    pDC->TextOut(x0, y1 + 36, Fmt(L"平均成本： %.3f", dAverage));
    CString s;
    s.Format(L"90%%成本%.2f-%.2f集中%.0f%%", dLow90, dHigh90, dConc90 * 100);
    pDC->TextOut(x0, y1 + 52, s);
    s.Format(L"70%%成本%.2f-%.2f集中%.0f%%", dLow70, dHigh70, dConc70 * 100);
    pDC->TextOut(x0, y1 + 68, s);
    pDC->SetTextAlign(nOldAlign);
    pDC->SelectObject(pOld);
}
