/*
 * Shows nine charts in a grid and fills them from quote packets. The shared base registers for
 * packets when its window is created, passes them on through that window, and pages when a page
 * timer fires. The two views decide which stock and period each cell has, subscribe and request
 * the bars, and hand arriving packets to the cells. Cells must have their stock before a request
 * goes out, because the requests read it from them. A packet then repaints only the cells that
 * invalidated themselves.
 */
#include "kline/MultiKLineItem.h"

#include "core/ChartDraw.h"
#include "core/QuoteMarshal.h"
#include "core/StockHelpers.h"
#include "core/StockProfile.h"
#include "core/StockTime.h"
#include "core/TrellisApp.h"
#include "core/TrellisDlg.h"
#include "core/ViewIds.h"
#include "core/ViewRecords.h"
#include "realtime/PageKeyTimer.h"
#include "realtime/RealTimeIds.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CNineKLineItem, CItem)

BEGIN_MESSAGE_MAP(CNineKLineItem, CItem)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_KEYDOWN()
    ON_WM_TIMER()
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(CMultiKLineItem, CNineKLineItem)

BEGIN_MESSAGE_MAP(CMultiKLineItem, CNineKLineItem)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_MESSAGE(WM_QUOTE_DATA, OnQuoteDataMsg)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(CPreiodKLineItem, CNineKLineItem)

BEGIN_MESSAGE_MAP(CPreiodKLineItem, CNineKLineItem)
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(WM_QUOTE_DATA, OnQuoteDataMsg)
END_MESSAGE_MAP()

namespace {

// An empty code marks a cell or key without a stock, whatever its market field holds.
bool HasCode(const stockkey_t& key) { return key.m_szCode[0] != '\0'; }
int Paging() { return GetStockProfile()->m_bPaging; }

// The stock shown without one of the view's own.
stockkey_t DefaultKey() { return MakeStockKey(MARKET_SHSE, "601398"); }

// The cells' periods of the period view, cell by cell: row by row the grid reads 1, 5, 15
// minutes; 30, 60 minutes, day; week, month, year.
constexpr int kCellPeriods[9] = {KTYPE_MIN1, KTYPE_MIN30, KTYPE_WEEK, KTYPE_MIN5, KTYPE_MIN60,
                                 KTYPE_MONTH, KTYPE_MIN15, KTYPE_DAY, KTYPE_YEAR};

} // namespace

// --- Shared ---------------------------------------------------------------------------------

void CNineKLineItem::OnQuoteData(void* pPacket)
{
    // The packet is not handled in this call: it goes through the window, and the views take it up
    // in OnQuoteDataMsg. Without a window it is dropped.
    if (m_hWnd)
        MarshalQuotePacket(m_hWnd, pPacket);
}

void CNineKLineItem::PutStock(int nCell, stockkey_t key)
{
    // The chart is bound for its stock and its period together, so a caller that changes m_nKType
    // does so before calling this.
    CStockGraph& g = m_graphs[static_cast<std::size_t>(nCell)];
    g.SetStock(key);
    if (HasCode(g.m_stock))
        g.BindData();
}

void CNineKLineItem::OnDraw(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    // Only the cells a paint asks for are drawn: a packet repaints the charts it changed.
    CRect rcClip;
    pDC->GetClipBox(&rcClip);
    CMemDC dc(pDC, &rc);
    // Each edge is worked out from the full width, not by adding up rounded thirds, and the last
    // is the client edge itself. A width of 100 gives 0, 33, 66 and 100, so neighbours share edges
    // and no strip is left over.
    const int xs[4] = {rc.left, rc.left + (rc.right - rc.left) / 3, rc.left + (rc.right - rc.left) * 2 / 3, rc.right};
    const int ys[4] = {rc.top, rc.top + (rc.bottom - rc.top) / 3, rc.top + (rc.bottom - rc.top) * 2 / 3, rc.bottom};
    for (int i = 0; i < m_nCellCount && i < 9; ++i) {
        // Cells run down the columns: cell 5 has c = 1 and r = 2, the bottom of the middle column.
        const int c = i / 3, r = i % 3;
        RECT& rcCell = m_rcCells[static_cast<std::size_t>(i)];
        // Stored before the clip test, so that CellAt also knows the cells this paint passes over.
        rcCell = CRect(xs[c], ys[r], xs[c + 1], ys[r + 1]);
        RECT rcShown{};
        // An empty clip box leaves no cell out: all of them are drawn.
        if (!rcClip.IsRectEmpty() && !::IntersectRect(&rcShown, &rcCell, &rcClip))
            continue;
        m_graphs[static_cast<std::size_t>(i)].Draw(&dc, TRUE, rcCell);
    }
}

void CNineKLineItem::UpdateChangedCells()
{
    // The cells that took something of the packet have invalidated their rectangles.
    if (m_hWnd)
        UpdateWindow();
}

int CNineKLineItem::CellAt(CPoint point) const
{
    // Before the first drawing the rectangles are empty and hold no point, so the answer is -1.
    // PtInRect leaves out the right and bottom edges, so a point on a shared border belongs to one
    // cell only.
    for (int i = 0; i < 9; ++i)
        if (::PtInRect(&m_rcCells[static_cast<std::size_t>(i)], point))
            return i;
    return -1;
}

int CNineKLineItem::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CItem::OnCreate(lpCreateStruct) == -1)
        return -1;
    for (CStockGraph& g : m_graphs) {
        g.m_pOwner = this;
        g.m_bOwnerUpdates = TRUE;
    }
    // Comes after the charts have their owner, so the first packet finds them ready. The view
    // registers here only if m_pDataRequest is set before the window is created.
    if (m_pDataRequest)
        m_pDataRequest->AddCallBack(this);
    return 0;
}

void CNineKLineItem::OnDestroy()
{
    KillTimer(IDT_PAGE_PREV);
    KillTimer(IDT_PAGE_NEXT);
    CItem::OnDestroy();
    // A packet still on its way is stored but repaints nothing.
    for (CStockGraph& g : m_graphs)
        g.m_pOwner = nullptr;
    if (m_pDataRequest)
        m_pDataRequest->RemoveCallBack(this);
}

// Reports the background as erased, since OnDraw paints through a memory DC; erasing first would
// make the charts flicker.
BOOL CNineKLineItem::OnEraseBkgnd(CDC*) { return TRUE; }

void CNineKLineItem::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // No page is turned here. The key goes to the page timer, and OnTimer does the paging when
    // that fires.
    RestartPageTimer(this, nChar);
    CItem::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CNineKLineItem::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != IDT_PAGE_PREV && nIDEvent != IDT_PAGE_NEXT) {
        CItem::OnTimer(nIDEvent);
        return;
    }
    // A window timer repeats until it is killed, so without this one key press would go on turning
    // pages.
    KillTimer(nIDEvent);
    if (nIDEvent == IDT_PAGE_PREV)
        PageUp();
    else
        PageDown();
}

// --- Nine stocks ----------------------------------------------------------------------------

CMultiKLineItem::CMultiKLineItem() = default;

void CMultiKLineItem::PlaceStock(int nCell, stockkey_t key)
{
    CStockGraph& g = m_graphs[static_cast<std::size_t>(nCell)];
    // Copied by value, because PutStock overwrites the cell's stock and the old key is needed for
    // the cancel.
    const stockkey_t old = g.m_stock;
    PutStock(nCell, key);
    if (!m_pDataRequest || !HasCode(old) || IsSameStockKey(&old, g.m_stock))
        return;
    // The cell already holds its new stock, so a match here means another cell still shows the old
    // one and needs its pushes.
    for (const CStockGraph& other : m_graphs)
        if (IsSameStockKey(&other.m_stock, old))
            return;
    m_pDataRequest->Subscribe(&old, 1, SUBSCRIBE_CANCEL);
}

void CMultiKLineItem::Reload()
{
    stockkey_t key{};
    // The default goes into the cells only; it is not stored as the view's stock, unlike in
    // CPreiodKLineItem::Reload.
    if (!GetStockKey(&key))
        key = DefaultKey();
    m_graphs[0].m_nKType = m_nPeriod;
    PlaceStock(0, key);
    // The walk starts at cell 0 and moves on with each stock found, so it ends at the last one
    // placed.
    m_walkKey = m_graphs[0].m_stock;
    for (int i = 1; i < m_nCellCount; ++i) {
        CStockGraph& g = m_graphs[static_cast<std::size_t>(i)];
        g.m_nKType = m_nPeriod;
        stockkey_t next{};
        // Without a next stock the walk position stays. A cell that already had a stock keeps it,
        // and one that had none stays empty and is passed over by RequestCell.
        if (GetStockProfile()->GetNextStock(m_walkKey, next)) {
            m_walkKey = next;
            PlaceStock(i, next);
        } else if (HasCode(g.m_stock)) {
            g.BindData(); // the cell keeps its stock in the new period
        }
    }
    RequestAll();
}

void CMultiKLineItem::RequestAll()
{
    for (int i = 0; i < m_nCellCount; ++i)
        RequestCell(i);
    if (m_hWnd)
        Invalidate(TRUE);
}

void CMultiKLineItem::RequestCell(int nCell)
{
    const CStockGraph& g = m_graphs[static_cast<std::size_t>(nCell)];
    const stockkey_t key = g.m_stock;
    if (!HasCode(key) || !m_pDataRequest)
        return;
    const int nToday = GetTodayDate();
    m_pDataRequest->Subscribe(&key, 1, SUBSCRIBE_BEGIN);
    // Each cell asks for the bars of its own period: the week, month and year cells of an
    // ordinary stock take no day bars.
    switch (g.m_nKType) {
    case KTYPE_DAY: m_pDataRequest->RequestKDataDay(&key, nToday, -100, Paging()); break;
    case KTYPE_WEEK: m_pDataRequest->RequestKDataWeek(&key, nToday, -100, Paging()); break;
    case KTYPE_MONTH: m_pDataRequest->RequestKDataMonth(&key, nToday, -100, Paging()); break;
    case KTYPE_YEAR: m_pDataRequest->RequestKDataYear(&key, nToday, 0, Paging()); break;
    // The minute periods ask for an amount in proportion to the bar length, 12 for each minute: 5
    // x 12 = 60, 60 x 12 = 720.
    case KTYPE_MIN1: m_pDataRequest->RequestKData1Min(&key, nToday, -12, Paging()); break;
    case KTYPE_MIN5: m_pDataRequest->RequestKData5Min(&key, nToday, -60, Paging()); break;
    case KTYPE_MIN15: m_pDataRequest->RequestKData15Min(&key, nToday, -180, Paging()); break;
    case KTYPE_MIN30: m_pDataRequest->RequestKData30Min(&key, nToday, -360, Paging()); break;
    case KTYPE_MIN60: m_pDataRequest->RequestKData60Min(&key, nToday, -720, Paging()); break;
    default: break;
    }
    m_pDataRequest->Subscribe(&key, 1, SUBSCRIBE_END);
}

void CMultiKLineItem::StopPush()
{
    if (!m_pDataRequest)
        return;
    // The cells keep their stocks, so a later RequestAll subscribes them again.
    for (int i = 0; i < m_nCellCount; ++i)
        if (const stockkey_t& key = m_graphs[static_cast<std::size_t>(i)].m_stock; HasCode(key))
            m_pDataRequest->Subscribe(&key, 1, SUBSCRIBE_CANCEL);
}

void CMultiKLineItem::SetSelectedStock(stockkey_t key)
{
    if (m_nSelCell < 0 || m_nSelCell > 8 || !HasCode(key) || !m_pDataRequest)
        return;
    const CStockGraph& g = m_graphs[static_cast<std::size_t>(m_nSelCell)];
    if (IsSameStock(g.m_stock.m_dwMarket, g.m_stock.m_szCode, key))
        return;
    // Must come before RequestCell, which reads the stock from the cell. The walk position is left
    // alone, so PageDown goes on from where it was; PageUp starts from cell 0 and does follow a
    // stock put there.
    PlaceStock(m_nSelCell, key);
    RequestCell(m_nSelCell);
    if (m_hWnd)
        Invalidate(TRUE);
}

void CMultiKLineItem::NextPeriod()
{
    int nNext = 0;
    // Cell 0 decides for all the cells, so they share one period afterwards even if they differed.
    // A period outside the cycle changes nothing. As m_nPeriod is not updated, a later Reload
    // returns to that period.
    switch (m_graphs[0].m_nKType) {
    case KTYPE_MIN5: nNext = KTYPE_MIN15; break;
    case KTYPE_MIN15: nNext = KTYPE_MIN30; break;
    case KTYPE_MIN30: nNext = KTYPE_MIN60; break;
    case KTYPE_MIN60: nNext = KTYPE_DAY; break;
    case KTYPE_DAY: nNext = KTYPE_WEEK; break;
    case KTYPE_WEEK: nNext = KTYPE_MONTH; break;
    case KTYPE_MONTH: nNext = KTYPE_YEAR; break;
    case KTYPE_YEAR: nNext = KTYPE_MIN1; break;
    case KTYPE_MIN1: nNext = KTYPE_MIN5; break;
    default: return;
    }
    for (int i = 0; i < m_nCellCount; ++i) {
        CStockGraph& g = m_graphs[static_cast<std::size_t>(i)];
        g.m_nKType = nNext;
        if (HasCode(g.m_stock))
            g.BindData();
    }
    RequestAll();
}

void CMultiKLineItem::PageDown()
{
    for (int i = 0; i < m_nCellCount; ++i) {
        stockkey_t next{};
        // Goes on from the last stock reached. If the list has only three more, cells 0 to 2
        // change and cells 3 to 8 keep what they show.
        if (GetStockProfile()->GetNextStock(m_walkKey, next)) {
            m_walkKey = next;
            PlaceStock(i, next);
        }
    }
    RequestAll();
}

void CMultiKLineItem::PageUp()
{
    // The nine stocks before cell 0's, in list order: cell 0 the earliest, the last cell the one
    // just before the page shown, which becomes the walk position.
    std::array<stockkey_t, 9> before{};
    stockkey_t key = m_graphs[0].m_stock;
    int nFound = 0;
    for (; nFound < m_nCellCount; ++nFound) {
        // The key is both input and output, so each round steps one stock further back: before[0]
        // is the nearest to the old cell 0, and the last one found is the earliest.
        if (!GetStockProfile()->GetPrevStock(key, key))
            break;
        before[static_cast<std::size_t>(nFound)] = key;
    }
    if (nFound == 0)
        return;
    // Reverses the order found. With nine stocks cell 0 takes before[8] and cell 8 takes
    // before[0]; with four, cells 0 to 3 take before[3] to before[0] and the others keep theirs.
    for (int i = 0; i < nFound; ++i)
        PlaceStock(i, before[static_cast<std::size_t>(nFound - 1 - i)]);
    // With the walk set just before the old page, the next PageDown begins with the stock cell 0
    // showed until now.
    m_walkKey = before[0];
    RequestAll();
}

LRESULT CMultiKLineItem::OnQuoteDataMsg(WPARAM, LPARAM lParam)
{
    // Every cell is offered every packet, whatever its type or stock; OnReceiveData sorts out what
    // concerns its chart.
    if (const auto* pPacket = reinterpret_cast<const quote_packet_t*>(lParam))
        for (int i = 0; i < m_nCellCount; ++i)
            m_graphs[static_cast<std::size_t>(i)].OnReceiveData(pPacket);
    UpdateChangedCells();
    return 0;
}

void CMultiKLineItem::OnLButtonDown(UINT nFlags, CPoint point)
{
    // A click outside the cells keeps the selection that SetSelectedStock works on. The focus is
    // taken either way, as the page keys reach only the focused window.
    if (const int nCell = CellAt(point); nCell >= 0)
        m_nSelCell = nCell;
    SetFocus();
    CNineKLineItem::OnLButtonDown(nFlags, point);
}

void CMultiKLineItem::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // Selects the cell as a single click does, then asks the main dialog to show its stock in the
    // single-stock K-line view. Without a main dialog only the selection changes.
    if (const int nCell = CellAt(point); nCell >= 0) {
        m_nSelCell = nCell;
        if (CtrellisDlg* pMain = GetExistingMainDlg()) {
            const stockkey_t& key = m_graphs[static_cast<std::size_t>(nCell)].m_stock;
            viewcmd_t cmd{};
            cmd.nKind = 1;
            cmd.nViewId = VIEW_STOCK_KLINE;
            cmd.dwMarket = key.m_dwMarket;
            std::memcpy(cmd.szCode, key.m_szCode, sizeof cmd.szCode);
            pMain->m_PanelMag.ShowView(&cmd);
        }
    }
    CNineKLineItem::OnLButtonDblClk(nFlags, point);
}

// --- Nine periods ---------------------------------------------------------------------------

CPreiodKLineItem::CPreiodKLineItem()
{
    // The periods are set once and no method of this view changes them; OnQuoteDataMsg relies on
    // that when it picks a cell by packet type.
    for (std::size_t i = 0; i < 9; ++i)
        m_graphs[i].m_nKType = kCellPeriods[i];
}

void CPreiodKLineItem::Reload()
{
    stockkey_t key{};
    if (!GetStockKey(&key)) {
        key = DefaultKey();
        // Stores the default as the view's stock, so that StepStock has a key to page from.
        SetStock(key, 0);
    }
    for (int i = 0; i < m_nCellCount; ++i)
        PutStock(i, key);
    RequestData();
}

void CPreiodKLineItem::RequestData()
{
    // All nine cells show the same stock, so cell 0 speaks for the view; the callers fill the
    // cells before they call this.
    const stockkey_t key = m_graphs[0].m_stock;
    if (m_pDataRequest && HasCode(key)) {
        const int nToday = GetTodayDate();
        const int nPaging = Paging();
        m_pDataRequest->Subscribe(&key, 1, SUBSCRIBE_BEGIN);
        m_pDataRequest->RequestKData1Min(&key, nToday, -1, nPaging);
        m_pDataRequest->RequestKData5Min(&key, nToday, -2, nPaging);
        m_pDataRequest->RequestKData15Min(&key, nToday, -7, nPaging);
        m_pDataRequest->RequestKData30Min(&key, nToday, -15, nPaging);
        m_pDataRequest->RequestKData60Min(&key, nToday, -30, nPaging);
        m_pDataRequest->Subscribe(&key, 1, SUBSCRIBE_END);
        m_pDataRequest->RequestKDataDay(&key, nToday, -100, nPaging);
        m_pDataRequest->RequestKDataWeek(&key, nToday, -100, nPaging);
        m_pDataRequest->RequestKDataMonth(&key, nToday, -100, nPaging);
        m_pDataRequest->RequestKDataYear(&key, nToday, 0, nPaging);
    }
    if (m_hWnd)
        Invalidate(TRUE);
}

void CPreiodKLineItem::StopPush()
{
    if (m_pDataRequest && HasCode(m_graphs[0].m_stock))
        m_pDataRequest->Subscribe(&m_graphs[0].m_stock, 1, SUBSCRIBE_CANCEL);
}

void CPreiodKLineItem::StepStock(int nStep)
{
    stockkey_t key{};
    if (GetStockKey(&key)) {
        stockkey_t next{};
        const BOOL bFound = nStep < 0 ? GetStockProfile()->GetPrevStock(key, next) : GetStockProfile()->GetNextStock(key, next);
        if (bFound) {
            // The stock left behind stops its pushes.
            StopPush();
            key = next;
            // Follows StopPush because that reads the stock from cell 0: in the other order it
            // would cancel the new stock and leave the old one subscribed.
            for (int i = 0; i < m_nCellCount; ++i)
                PutStock(i, key);
        }
    }
    // Without a neighbour in the list, key is still the current stock, which is then requested
    // again.
    SetStock(key, 0);
    RequestData();
}

void CPreiodKLineItem::PageUp() { StepStock(-1); }
void CPreiodKLineItem::PageDown() { StepStock(1); }

LRESULT CPreiodKLineItem::OnQuoteDataMsg(WPARAM, LPARAM lParam)
{
    const auto* pPacket = reinterpret_cast<const quote_packet_t*>(lParam);
    if (!pPacket)
        return 0;
    // The numbers below repeat the order of kCellPeriods: KTYPE_DAY is its entry 7, so day packets
    // go to cell 7. A change to the table needs the same change here.
    const auto Cell = [this](std::size_t i) -> CStockGraph& { return m_graphs[i]; };
    switch (pPacket->m_nType) {
    case PK_KDATA_1MIN: Cell(0).OnReceiveData(pPacket); break;
    case PK_KDATA_30MIN: Cell(1).OnReceiveData(pPacket); break;
    case PK_KDATA_WEEK: Cell(2).OnReceiveData(pPacket); break;
    case PK_KDATA_5MIN: Cell(3).OnReceiveData(pPacket); break;
    case PK_KDATA_60MIN: Cell(4).OnReceiveData(pPacket); break;
    case PK_KDATA_MONTH: Cell(5).OnReceiveData(pPacket); break;
    case PK_KDATA_15MIN: Cell(6).OnReceiveData(pPacket); break;
    case PK_KDATA_DAY: Cell(7).OnReceiveData(pPacket); break;
    case PK_KDATA_YEAR: Cell(8).OnReceiveData(pPacket); break;
    case PK_REPORT:
    case PK_FF_DAY:
    case PK_FF_MINUTE:
        // Quotes and the fund flow belong to every period: each cell's fund-flow windows draw them.
        for (int i = 0; i < m_nCellCount; ++i)
            Cell(static_cast<std::size_t>(i)).OnReceiveData(pPacket);
        break;
    default: break;
    }
    // Also reached for packet types no cell took; with nothing invalidated, UpdateWindow paints
    // nothing.
    UpdateChangedCells();
    return 0;
}

void CPreiodKLineItem::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Takes the focus so that the page keys arrive here; this view has no selected cell to move.
    SetFocus();
    CNineKLineItem::OnLButtonDown(nFlags, point);
}
