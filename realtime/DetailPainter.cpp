// Sections: construction and data intake; layout and paging; the full-page lists and the two
// list renderers. The pages of the column mode are in DetailPages.cpp.
#include "realtime/DetailPainter.h"

#include "core/ColorFont.h"
#include "core/ListFormat.h"
#include "core/QuotePacket.h"
#include "core/RowConverters.h"
#include "core/StockClass.h"
#include "core/StockHelpers.h"
#include "core/StockTime.h"
#include "platform/mfc.h"
#include "realtime/DetailPaging.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

COLORREF Role(int nRole) { return GetColorFont()->m_clrRoles[static_cast<std::size_t>(nRole)]; }

// Leaves its alignment and colour set on the DC, so a renderer that must not change them saves and
// restores them itself.
void TextLeft(CDC* pDC, int x, int y, const CString& s, COLORREF clr)
{
    pDC->SetTextAlign(TA_LEFT | TA_TOP);
    pDC->SetTextColor(clr);
    pDC->TextOut(x, y, s);
}

// Here x is the right edge of the text, which lines up figures of different lengths in a column.
void TextRight(CDC* pDC, int x, int y, const CString& s, COLORREF clr)
{
    pDC->SetTextAlign(TA_RIGHT | TA_TOP);
    pDC->SetTextColor(clr);
    pDC->TextOut(x, y, s);
}

COLORREF ColorAgainst(double dPrice, double dPrevClose)
{
    if (dPrice > dPrevClose)
        return Role(CColorFont::clrRise);
    if (dPrice < dPrevClose)
        return Role(CColorFont::clrFall);
    return Role(CColorFont::clrPlane);
}

// Lots of a tick's volume: above 10000 lots in ten thousands.
CString LotsText(double dShares)
{
    // A lot is 100 shares: 1234500 shares are 12345 lots, scaled to 1.2345 before formatting,
    // while exactly 10000 lots are still written out in full.
    const double dLots = dShares / 100;
    CString s;
    if (dLots > 10000)
        s = FormatFigure(L"%.2f万", dLots * 0.0001);
    else
        s = FormatFigure(L"%.0f", dLots);
    return s;
}

} // namespace

// Construction and data intake ---------------------------------------------------------------

CDetailPainter::CDetailPainter() = default;

BOOL CDetailPainter::SetStock(stockkey_t key)
{
    // An empty code is refused before anything changes, so the current stock and its cursor bar
    // stay.
    if (key.m_szCode[0] == '\0')
        return FALSE;
    // The cursor bar belongs to the old stock's chart. The comparison has to come before m_key is
    // overwritten; setting the same stock again keeps the bar.
    if (!IsSameStockKey(&m_key, key))
        m_cursorBar = kline_cursor_t{};
    m_key = key;
    return TRUE;
}

void CDetailPainter::Reset()
{
    m_stockData.Clear();
    m_stockData.GetReport().RemoveAll();
    m_stockData.GetDealData().RemoveAll();
    m_lastReport = report_t{};
    // With day 0 the next dated record sets the day, even one older than the day held before.
    m_nListDate = 0;
    m_finance = stockfinance_t{};
    m_rating = stockrating_t{};
    m_code = stkcode_t{};
}

void CDetailPainter::SetMode(BOOL bBig)
{
    // Stores any nonzero value as 1. The spacings below change together with it, but the full-page
    // lists use the fixed DETAIL_ROW_PITCH, so their page size does not depend on this mode.
    m_bBig = bBig ? 1 : 0;
    if (m_bBig) {
        m_nSepAbove = 20;
        m_nSepBelow = 5;
        m_nRowPitch = 19;
        m_nGroupStep = 25;
    } else {
        m_nSepAbove = 17;
        m_nSepBelow = 2;
        m_nRowPitch = 16;
        m_nGroupStep = 19;
    }
}

void CDetailPainter::SetCursorBar(const kline_cursor_t* pCursor)
{
    // The cursor is copied, so pCursor need not outlive the call; null clears it.
    m_cursorBar = pCursor ? *pCursor : kline_cursor_t{};
}

// Sorts a packet's records into the stores by packet type, dropping those of other stocks, and
// asks for at most one repaint after the whole packet has been taken.
void CDetailPainter::OnData(const quote_packet_t* pPacket)
{
    if (!pPacket)
        return;
    BOOL bRepaint = FALSE;
    switch (pPacket->m_nType) {
    case PK_KDATA_DAY: {
        CKData& bars = m_stockData.GetKData(m_nKType);
        for (const kdata_t& bar : GetPacketRecords<kdata_t>(pPacket)) {
            if (!IsSameStock(bar.m_dwMarket, bar.m_szCode, m_key))
                continue;
            bars.InsertKDataSort(bar);
            bRepaint = TRUE;
        }
        break;
    }
    case PK_REPORT:
        for (const report_t& report : GetPacketRecords<report_t>(pPacket)) {
            if (!IsSameStock(report.m_dwMarket, report.m_szCode, m_key))
                continue;
            OnReport(report);
            bRepaint = TRUE;
        }
        break;
    case PK_DEALS: {
        CDealData& deals = m_stockData.GetDealData();
        const int nBefore = deals.GetSize();
        const int nDateBefore = m_nListDate;
        // TakeListDay must be tested last: it can empty the lists and move the day on, which a
        // record of another stock must not cause.
        for (const deal_data_t& deal : GetDealRecords(pPacket, nullptr))
            if (IsSameStock(deal.m_dwMarket, deal.m_szCode, m_key) && TakeListDay(deal.m_time))
                deals.InsertDealDataSort(deal);
        // The size alone would miss a change of day on which as many new ticks came in as old ones
        // were removed.
        bRepaint = deals.GetSize() != nBefore || m_nListDate != nDateBefore;
        break;
    }
    case PK_PRICE_TABLE: {
        price_table_head_t head{};
        const auto pairs = GetPriceTablePairs(pPacket, &head);
        if (!IsSameStock(head.m_dwMarket, head.m_szCode, m_key))
            break;
        const std::size_t nBefore = m_prices.size();
        // The table's volume replaces the stored one, whereas OnReport adds to it, so receiving
        // the same table twice does not double the figures.
        for (const price_pair_t& pair : pairs)
            m_prices[pair.m_fPrice] = pair.m_fVolume;
        if (m_prices.size() != nBefore) {
            m_nPriceTop = -1;
            bRepaint = TRUE;
        }
        break;
    }
    default:
        break;
    }
    if (bRepaint)
        Repaint();
}

// Decides whether a record may enter the day's lists, and moves them on to a newer day first. A
// record without a usable time is taken and leaves the day alone; one from an earlier day is
// refused. Call it before inserting, because it may empty the lists.
BOOL CDetailPainter::TakeListDay(std::int32_t t)
{
    const time_t tt = t;
    const int nDate = t > 0 ? ToStockTimeDay(&tt) : 0;
    if (nDate <= 0)
        return TRUE;
    if (nDate < m_nListDate)
        return FALSE;
    if (nDate > m_nListDate) {
        // The first dated record only sets the day, so undated records taken before it are not
        // thrown away.
        if (m_nListDate > 0) {
            // A new trading day: yesterday's ticks and volumes at each price are no part of it.
            m_stockData.GetReport().RemoveAll();
            m_stockData.GetMinute().RemoveAll();
            m_stockData.GetDealData().RemoveAll();
            m_prices.clear();
            // The stored rows and the anchor refer to the emptied lists; -1 returns both lists to
            // their last page and drops the anchor.
            m_nDealTop = -1;
            m_nPriceTop = -1;
            m_nAnchorTime = -1;
        }
        m_nListDate = nDate;
    }
    return TRUE;
}

// Carries one report through the stores in turn: last report, report list, minute, tick, volume at
// its price. A step that fails ends the chain, except the minute, which the tick does not need.
void CDetailPainter::OnReport(const report_t& report)
{
    if (!TakeListDay(report.m_time))
        return;
    // Set before the insertion, so the last report is updated even when the list returns a
    // negative result.
    m_lastReport = report;
    CReport& reports = m_stockData.GetReport();
    if (reports.InsertReportSort(report) < 0)
        return;
    minute_t minute{};
    if (ReportToMinute(&minute, &report))
        m_stockData.GetMinute().InsertMinuteSort(minute);
    CDealData& deals = m_stockData.GetDealData();
    const int nBefore = deals.GetSize();
    deal_data_t deal{};
    if (!ReportToDeal(&deal, &reports))
        return;
    deals.InsertDealDataSort(deal);
    // In the column mode the full-page lists are not on screen, so they go back to the newest
    // page. While one of them is shown, its position is left alone and arriving ticks do not move
    // the reader's page.
    if (m_nDisplayMode == DETAIL_MODE_PAGES) {
        m_nDealTop = -1;
        m_nAnchorTime = -1;
    }
    // Volume is added only if the tick list grew or had been empty: with 40 ticks before and 40
    // after, nothing is added and no deal is counted twice. The report must also carry the
    // new-deal flag.
    if ((nBefore == 0 || deals.GetSize() > nBefore) && (report.m_dwFlags & REPORT_FLAG_NEW_DEAL)) {
        // A price not seen before starts at 0; fabs keeps a negative volume from lowering the
        // total.
        m_prices[report.m_fPrice] += std::fabs(report.m_fLastVolume);
        if (m_nDisplayMode == DETAIL_MODE_PAGES)
            m_nPriceTop = -1;
    }
}

void CDetailPainter::Repaint()
{
    // Only marks the window for painting; Windows merges several such calls into one later paint.
    if (m_pOwner && ::IsWindow(m_pOwner->GetSafeHwnd()))
        ::InvalidateRect(m_pOwner->GetSafeHwnd(), nullptr, TRUE);
}

// Layout and paging --------------------------------------------------------------------------

void CDetailPainter::Draw(CDC* pDC, RECT rc)
{
    if (!m_pOwner || !::IsWindow(m_pOwner->GetSafeHwnd()))
        return;
    std::unique_ptr<CClientDC> pClientDC;
    // The paging keys pass no DC and draw at once; this one is released when the function returns.
    if (!pDC) {
        pClientDC = std::make_unique<CClientDC>(m_pOwner);
        pDC = pClientDC.get();
    }
    // An empty rectangle keeps the previous layout, on which PageSize and the lists depend. The
    // full-page lists use m_rcClient; m_rcContent leaves out the header, a 7 pixel gap and the
    // bottom area.
    if (!::IsRectEmpty(&rc)) {
        m_rcClient = rc;
        m_rcContent = CRect(rc.left, rc.top + m_nHeaderHeight + 7, rc.right, rc.bottom - m_nBottomHeight);
        if (m_nPage == DETAIL_PAGE_NONE)
            m_rcContent.SetRectEmpty();
    }
    pDC->FillSolidRect(&rc, Role(CColorFont::clrBaseBK));
    switch (m_nDisplayMode) {
    case DETAIL_MODE_PAGES:
        DrawPage(pDC);
        break;
    case DETAIL_MODE_TICKS:
        DrawFullPageTicks(pDC);
        break;
    case DETAIL_MODE_PRICES:
        DrawFullPagePrices(pDC);
        break;
    default:
        break;
    }
}

void CDetailPainter::DrawPage(CDC* pDC)
{
    if (m_nDisplayMode != DETAIL_MODE_PAGES)
        return;
    switch (m_nPage) {
    case DETAIL_PAGE_TICKS:
        DrawTicksPage(pDC);
        break;
    case DETAIL_PAGE_PRICES:
        DrawPricesPage(pDC);
        break;
    case DETAIL_PAGE_INDEX:
        DrawIndexPage(pDC);
        break;
    case DETAIL_PAGE_VALUES:
        DrawValuesPage(pDC);
        break;
    case DETAIL_PAGE_RATING:
        DrawRatingPage(pDC);
        break;
    case DETAIL_PAGE_ALERTS:
        DrawAlertsPage(pDC);
        break;
    case DETAIL_PAGE_CHIPS:
        DrawChipsPage(pDC);
        break;
    default:
        break;
    }
}

int CDetailPainter::PageSize() const
{
    // Uses the rectangle of the last Draw: 500 by 448 pixels give 2 columns of 25 rows, a page of
    // 50. It is at least 1, since both factors are.
    return FullPageColumns(m_rcClient) * FullPageRows(m_rcClient);
}

// For ticks this only records the direction and redraws; DrawFullPageTicks does the move, counting
// from the anchor. Without an anchor a stored row of 0 or more stays where it is, so
// UpdatePageAnchor has to set one first. For prices the new row is worked out here.
void CDetailPainter::PageUp()
{
    if (m_nDisplayMode == DETAIL_MODE_TICKS) {
        m_bPageUp = 1;
        if (m_nDealTop != 0)
            Draw(nullptr, m_rcClient);
    } else if (m_nDisplayMode == DETAIL_MODE_PRICES) {
        if (m_nPriceTop == 0)
            return;
        m_nPriceTop = PriceTopAfterPageUp(m_nPriceTop, static_cast<int>(m_prices.size()), PageSize());
        Draw(nullptr, m_rcClient);
    }
}

void CDetailPainter::PageDown()
{
    if (m_nDisplayMode == DETAIL_MODE_TICKS) {
        m_bPageUp = 0;
        // Redraws only if a tick lies beyond the current page: from row 40 with pages of 20 there
        // must be more than 60 ticks.
        if (m_nDealTop + PageSize() < m_stockData.GetDealData().GetSize())
            Draw(nullptr, m_rcClient);
    } else if (m_nDisplayMode == DETAIL_MODE_PRICES) {
        const int nTop = PriceTopAfterPageDown(m_nPriceTop, static_cast<int>(m_prices.size()), PageSize());
        // An unchanged row means there is no further page, so nothing is redrawn.
        if (nTop != m_nPriceTop) {
            m_nPriceTop = nTop;
            Draw(nullptr, m_rcClient);
        }
    }
}

// Remembers the page by the time of its first tick rather than by index, because sorted insertion
// can shift the indices. A first row outside the list clears the anchor.
void CDetailPainter::UpdatePageAnchor()
{
    const CDealData& deals = m_stockData.GetDealData();
    m_nAnchorTime = m_nDealTop >= 0 && m_nDealTop < deals.GetSize() ? deals[m_nDealTop].m_time : -1;
}

// The full-page lists and the two list renderers ---------------------------------------------

void CDetailPainter::DrawFullPageHeading(CDC* pDC, LPCWSTR szTitle)
{
    CFont* pOld = SelectRoleFont(pDC, CColorFont::lfGraphBig);
    pDC->SetBkColor(Role(CColorFont::clrBaseBK));
    const COLORREF clr = Role(CColorFont::clrTechTitle);
    const int y = m_rcClient.top + 3;
    TextLeft(pDC, m_rcClient.left + 1, y, GetStockName(m_key), clr);
    // strnlen stops at the array's size, so a code that fills the array without a terminator is
    // not read past its end.
    CStringA code(m_lastReport.m_szCode, static_cast<int>(strnlen(m_lastReport.m_szCode, sizeof m_lastReport.m_szCode)));
    TextLeft(pDC, m_rcClient.left + 96, y, CString(code), clr);
    TextLeft(pDC, m_rcClient.left + 180, y, szTitle, clr);
    pDC->SelectObject(pOld);
}

void CDetailPainter::DrawFullPageTicks(CDC* pDC)
{
    DrawFullPageHeading(pDC, L"分时成交明细  PageUp:上翻 PageDown:下翻");
    CDealData& deals = m_stockData.GetDealData();
    const int nCount = deals.GetSize();
    const int nPage = PageSize();
    // With no ticks m_nDealTop is not touched, so a stored -1 still opens the newest page once
    // ticks arrive.
    if (nPage <= 0 || nCount <= 0)
        return;
    int nAnchorIndex = -1;
    if (m_nAnchorTime != -1) {
        // nCount means the anchor time was not found, as distinct from -1 for no anchor. Page Up
        // then shows the last full page of ticks: 45 ticks in pages of 20 start at 25.
        nAnchorIndex = nCount;
        for (int i = 0; i < nCount; ++i) {
            if (deals[i].m_time == m_nAnchorTime) {
                nAnchorIndex = i;
                break;
            }
        }
    }
    // Storing the result turns -1 into a real row for the paging keys. Because the move counts
    // from the anchor and not from the current row, drawing the same list again gives the same
    // page: anchor 100 with pages of 50 stays at 50 after Page Up.
    m_nDealTop = TickListStart(m_nDealTop, nAnchorIndex, m_bPageUp, nCount, nPage);
    const int nRows = FullPageRows(m_rcClient);
    int nStart = m_nDealTop;
    // Each column continues where the one before ended: from row 50 with 25 rows they start at 50
    // and 75. With 70 ticks the second is not drawn, not even its frame.
    for (int c = 0; c < FullPageColumns(m_rcClient) && nStart < nCount; ++c, nStart += nRows)
        DrawTickList(pDC, deals, m_lastReport, nStart, nRows, FullPageColumnRect(m_rcClient, c));
}

void CDetailPainter::DrawFullPagePrices(CDC* pDC)
{
    DrawFullPageHeading(pDC, L"分价表  PageUp:上翻 PageDown:下翻");
    const int nCount = static_cast<int>(m_prices.size());
    // The map is ordered by price, so index 0 is the lowest price and the last page holds the
    // highest.
    m_nPriceTop = PriceTableStart(m_nPriceTop, nCount, PageSize());
    const int nRows = FullPageRows(m_rcClient);
    int nStart = m_nPriceTop;
    for (int c = 0; c < FullPageColumns(m_rcClient) && nStart < nCount; ++c, nStart += nRows)
        DrawPriceColumn(pDC, m_prices, m_lastReport, nStart, nRows, FullPageColumnRect(m_rcClient, c));
}

void CDetailPainter::DrawTickList(CDC* pDC, CDealData& deals, const report_t& last, int nStart, int nRows, RECT rc)
{
    const COLORREF clrBorder = Role(CColorFont::clrBorder);
    pDC->Draw3dRect(&rc, clrBorder, clrBorder);
    CPen pen(PS_SOLID, 1, clrBorder);
    CPen* pOldPen = pDC->SelectObject(&pen);
    pDC->MoveTo(rc.left, rc.top + 22);
    pDC->LineTo(rc.right, rc.top + 22);
    pDC->SelectObject(pOldPen);
    pDC->SetBkColor(Role(CColorFont::clrBaseBK));
    const UINT nOldAlign = pDC->GetTextAlign();

    // Right edge of the prices: a column 220 wide puts it 123 pixels from the left.
    const int xp = rc.left + 2 + static_cast<int>(0.55 * (rc.right - rc.left));
    CFont* pOldFont = SelectRoleFont(pDC, CColorFont::lfGraphMiddle);
    const COLORREF clrText = Role(CColorFont::clrText);
    TextLeft(pDC, rc.left + 3, rc.top + 5, L"时间", clrText);
    TextRight(pDC, xp - 1, rc.top + 5, L"价格", clrText);
    TextRight(pDC, rc.right - 2, rc.top + 5, L"现量", clrText);
    pDC->SelectObject(pOldFont);

    pOldFont = SelectRoleFont(pDC, CColorFont::lfSystem);
    int y = rc.top + 24;
    for (int nRow = 1, i = std::max(nStart, 0); nRow <= nRows && i < deals.GetSize(); ++nRow, ++i, y += DETAIL_ROW_PITCH) {
        const deal_data_t& deal = deals[i];
        // A tick with negative volume leaves its row blank, since continue still advances nRow, i
        // and y. Rows thus stay in step with the indices by which the columns and pages are
        // counted.
        if (deal.m_fVolume < 0)
            continue;
        const time_t t = deal.m_time;
        TextLeft(pDC, rc.left + 2, y, TimeToString(&t, L"%H:%M"), clrText);
        TextRight(pDC, xp, y, PriceText(deal.m_fPrice), ColorAgainst(deal.m_fPrice, last.m_fPrevClose));
        TextRight(pDC, rc.right - 16, y, LotsText(deal.m_fVolume), Role(CColorFont::clrSomeValue));
        // Only the low two bits give the side, so 6 counts as 2 and shows B.
        switch (deal.m_nSide & 3) {
        case 2:
            TextRight(pDC, rc.right - 1, y, L" B", Role(CColorFont::clrRise));
            break;
        case 3:
            TextRight(pDC, rc.right - 1, y, L" S", Role(CColorFont::clrFall));
            break;
        default:
            TextRight(pDC, rc.right - 1, y, L" -", Role(CColorFont::clrPlane));
            break;
        }
    }
    // TextRight has left the DC right-aligned; the caller gets its own alignment and font back.
    pDC->SetTextAlign(nOldAlign);
    pDC->SelectObject(pOldFont);
}

void CDetailPainter::DrawPriceColumn(CDC* pDC, const std::map<float, float>& prices, const report_t& last, int nStart,
                                     int nRows, RECT rc)
{
    pDC->FillSolidRect(&rc, Role(CColorFont::clrBaseBK));
    const COLORREF clrBorder = Role(CColorFont::clrBorder);
    pDC->Draw3dRect(&rc, clrBorder, clrBorder);
    // The frame is filled in its colour, which the text background keeps: the rows are drawn on
    // the view's background.
    pDC->SetBkColor(Role(CColorFont::clrBaseBK));
    CFont* pOldFont = SelectRoleFont(pDC, CColorFont::lfSystem);
    const UINT nOldAlign = pDC->GetTextAlign();

    DrawPriceRows(pDC, prices, last.m_fPrevClose, nStart, nRows, rc.left, rc.right, rc.top + 24);
    pDC->SetTextAlign(nOldAlign);
    pDC->SelectObject(pOldFont);
}

void CDetailPainter::DrawPriceRows(CDC* pDC, const std::map<float, float>& prices, double dPrevClose, int nStart,
                                   int nRows, int nLeft, int nRight, int y)
{
    // The scale comes from the whole table, not just the visible rows, so bars can be compared
    // across columns and pages. Starting at 5 keeps the divisor above zero for an empty table or
    // one of zero volumes.
    float fScale = 5.0f;
    for (const auto& entry : prices)
        fScale = std::max(fScale, entry.second);
    const int xv = nLeft + 2 + static_cast<int>(0.55 * (nRight - nLeft));
    // The bar area runs from 2 pixels after the volume to 4 before the right edge. In a column 220
    // wide that is 91 pixels, so half the largest volume draws 45.
    const int nBarWidth = nRight - 4 - (xv + 2);
    const COLORREF clrRise = Role(CColorFont::clrRise);
    const COLORREF clrText = Role(CColorFont::clrText);
    auto it = prices.begin();
    // A map has no access by index, so the iterator is stepped there. The start is held within 0
    // and the size, as stepping past the end is undefined; a start at the size draws no rows.
    std::advance(it, std::min<std::size_t>(static_cast<std::size_t>(std::max(nStart, 0)), prices.size()));
    for (int nRow = 0; nRow < nRows && it != prices.end(); ++nRow, ++it, y += DETAIL_ROW_PITCH) {
        TextLeft(pDC, nLeft + 2, y, PriceText(it->first), ColorAgainst(it->first, dPrevClose));
        CString strLots;
        strLots.Format(L"%.0f", it->second * 0.01);
        TextRight(pDC, xv, y, strLots, clrText);
        const int nBar = static_cast<int>(it->second * nBarWidth / fScale);
        if (nBar > 0) {
            pDC->FillSolidRect(xv + 2, y + 2, nBar, 12, clrRise);
            pDC->SetBkColor(Role(CColorFont::clrBaseBK)); // the fill took the text background
        }
    }
}

// Helpers ----------------------------------------------------------------------------------

COLORREF CDetailPainter::PriceColor(double dPrice) const
{
    return ColorAgainst(dPrice, m_lastReport.m_fPrevClose);
}

CString CDetailPainter::PriceText(double dPrice) const
{
    CString s;
    // Any decimal count other than 3 is written with two decimals.
    if (GetPriceDecimals(m_key) == 3)
        s = FormatFigure(L"%.3f", dPrice);
    else
        s = FormatFigure(L"%.2f", dPrice);
    return s;
}

CFont* CDetailPainter::SelectRoleFont(CDC* pDC, int nRole) const
{
    // Returns the font that was selected before; callers must select it back when they finish.
    return GetColorFont()->SelectFont(pDC, nRole, m_bBig);
}
