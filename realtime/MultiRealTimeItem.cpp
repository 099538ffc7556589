/*
 * Keeps nine minute charts filled from one browse position. Paging and reloading first place
 * stocks in the cells, cancelling pushes that are no longer needed, and then request every cell
 * again; the order matters, because a stock cancelled for one cell may turn up in another. Packets
 * come in through the data-request callback, are passed on as a window message and then offered to
 * each chart. Drawing records the cell rectangles that mouse clicks are tested against.
 */
#include "realtime/MultiRealTimeItem.h"

#include "core/QuoteMarshal.h"
#include "core/TrellisApp.h"
#include "core/TrellisDlg.h"
#include "core/ViewIds.h"
#include "core/ViewRecords.h"
#include "realtime/PageKeyTimer.h"
#include "realtime/RealTimeIds.h"
#include "core/StockProfile.h"

#include <cstring>

IMPLEMENT_DYNCREATE(CMultiRealTimeItem, CItem)

BEGIN_MESSAGE_MAP(CMultiRealTimeItem, CItem)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KEYDOWN()
    ON_WM_TIMER()
    ON_MESSAGE(WM_QUOTE_DATA, OnQuoteDataMsg)
END_MESSAGE_MAP()

CMultiRealTimeItem::CMultiRealTimeItem() = default;
CMultiRealTimeItem::~CMultiRealTimeItem() = default;

void CMultiRealTimeItem::PlaceStock(int nCell, stockkey_t key)
{
    CRealTime& cell = m_cells[static_cast<std::size_t>(nCell)];
    const stockkey_t old = cell.m_key;
    // The early return keeps the data of a cell whose stock stays the same.
    if (IsSameStockKey(&old, key))
        return;
    cell.SetStock(key);
    cell.ClearData();
    if (!m_pDataRequest || old.m_szCode[0] == '\0')
        return;
    // The loop also meets the cell just changed, so SetStock has to come first; with the old key
    // still in it, the cell would count as showing the old stock and the pushes would not be
    // cancelled.
    for (const CRealTime& other : m_cells)
        if (IsSameStockKey(&other.m_key, old))
            return;
    m_pDataRequest->Subscribe(&old, 1, SUBSCRIBE_CANCEL);
}

void CMultiRealTimeItem::RequestCell(int nCell)
{
    const stockkey_t key = m_cells[static_cast<std::size_t>(nCell)].m_key;
    if (!m_pDataRequest || key.m_szCode[0] == '\0')
        return;
    m_pDataRequest->Subscribe(&key, 1, SUBSCRIBE_BEGIN);
    m_pDataRequest->RequestMinute(&key, MINUTE_FROM_TIME, GetStockProfile()->m_bPaging);
    m_pDataRequest->Subscribe(&key, 1, SUBSCRIBE_END);
}

void CMultiRealTimeItem::RequestAll()
{
    for (int i = 0; i < m_nCells; ++i)
        RequestCell(i);
    if (m_hWnd)
        Invalidate(TRUE);
}

void CMultiRealTimeItem::Reload()
{
    stockkey_t key{};
    if (!GetStockKey(&key))
        key = *GetDefaultStockKey();
    PlaceStock(0, key);
    m_navKey = key;
    // m_navKey advances only when a next stock is found; otherwise the cell keeps the stock it
    // had.
    for (int i = 1; i < m_nCells; ++i) {
        stockkey_t next{};
        if (GetStockProfile()->GetNextStock(m_navKey, next)) {
            m_navKey = next;
            PlaceStock(i, next);
        }
    }
    // Everything is asked for again: the cells start empty.
    for (CRealTime& cell : m_cells)
        cell.ClearData();
    RequestAll();
}

void CMultiRealTimeItem::StopPush()
{
    if (!m_pDataRequest)
        return;
    for (const CRealTime& cell : m_cells)
        if (cell.m_key.m_szCode[0] != '\0')
            m_pDataRequest->Subscribe(&cell.m_key, 1, SUBSCRIBE_CANCEL);
}

void CMultiRealTimeItem::SetSelectedStock(stockkey_t key)
{
    if (m_nSelected < 0 || m_nSelected >= m_nCells || key.m_szCode[0] == '\0' || !m_pDataRequest)
        return;
    const CRealTime& cell = m_cells[static_cast<std::size_t>(m_nSelected)];
    if (IsSameStock(cell.m_key.m_dwMarket, cell.m_key.m_szCode, key))
        return;
    PlaceStock(m_nSelected, key);
    RequestCell(m_nSelected);
    if (m_hWnd)
        Invalidate(TRUE);
}

// m_navKey is the last cell's stock, so with list positions 0 to 8 shown the cells get 9 to 17 and
// m_navKey ends at 17.
void CMultiRealTimeItem::PageDown()
{
    for (int i = 0; i < m_nCells; ++i) {
        stockkey_t next{};
        if (GetStockProfile()->GetNextStock(m_navKey, next)) {
            m_navKey = next;
            PlaceStock(i, next);
        }
    }
    RequestAll();
}

void CMultiRealTimeItem::PageUp()
{
    // The nine stocks before cell 0's, in list order: cell 0 the earliest, cell 8 the one just
    // before the page shown, which becomes the browse position. The list wraps, so either every
    // step finds a stock or none does.
    std::array<stockkey_t, 9> before{};
    stockkey_t key = m_cells[0].m_key;
    for (int i = 0; i < m_nCells; ++i) {
        // A failed step leaves before anything is placed, so the page shown stays whole.
        if (!GetStockProfile()->GetPrevStock(key, key))
            return;
        // The walk runs backwards: with positions 9 to 17 shown, the first step finds 8 and stores
        // it at index 8, the ninth finds 0 and stores it at index 0.
        before[static_cast<std::size_t>(m_nCells - 1 - i)] = key;
    }
    for (int i = 0; i < m_nCells; ++i)
        PlaceStock(i, before[static_cast<std::size_t>(i)]);
    m_navKey = before[static_cast<std::size_t>(m_nCells - 1)];
    RequestAll();
}

void CMultiRealTimeItem::OnQuoteData(void* pPacket)
{
    // The engines belong to the user-interface thread, so they are fed from OnQuoteDataMsg and not
    // here; without a window the packet is not passed on.
    if (m_hWnd)
        MarshalQuotePacket(m_hWnd, pPacket);
}

LRESULT CMultiRealTimeItem::OnQuoteDataMsg(WPARAM, LPARAM lParam)
{
    const auto* pPacket = reinterpret_cast<const quote_packet_t*>(lParam);
    for (CRealTime& cell : m_cells)
        cell.OnReceiveData(pPacket);
    return 0;
}

void CMultiRealTimeItem::OnDraw(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    CMemDC dc(pDC, &rc);
    // Both edges of a cell come from the whole size, so rounding leaves no gaps: a width of 100
    // gives 0, 33, 66 and 100.
    const int xs[4] = {rc.left, rc.left + rc.Width() / 3, rc.left + rc.Width() * 2 / 3, rc.right};
    const int ys[4] = {rc.top, rc.top + rc.Height() / 3, rc.top + rc.Height() * 2 / 3, rc.bottom};
    for (int i = 0; i < m_nCells; ++i) {
        const int c = i / 3, r = i % 3;
        CRect& rcCell = m_rcCells[static_cast<std::size_t>(i)];
        rcCell = CRect(xs[c], ys[r], xs[c + 1], ys[r + 1]);
        m_cells[static_cast<std::size_t>(i)].Draw(rcCell, &dc, FALSE, FALSE);
    }
}

int CMultiRealTimeItem::CellAt(CPoint point) const
{
    for (int i = 0; i < m_nCells; ++i)
        if (m_rcCells[static_cast<std::size_t>(i)].PtInRect(point))
            return i;
    return -1;
}

int CMultiRealTimeItem::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CItem::OnCreate(lpCreateStruct) == -1)
        return -1;
    for (CRealTime& cell : m_cells)
        cell.m_pOwner = this;
    // Registered last, when every chart has its owner window to repaint.
    if (m_pDataRequest)
        m_pDataRequest->AddCallBack(this);
    return 0;
}

void CMultiRealTimeItem::OnDestroy()
{
    // The timers go while the window still exists.
    KillTimer(IDT_PAGE_PREV);
    KillTimer(IDT_PAGE_NEXT);
    CItem::OnDestroy();
    for (CRealTime& cell : m_cells)
        cell.m_pOwner = nullptr;
    if (m_pDataRequest)
        m_pDataRequest->RemoveCallBack(this);
}

// Nothing is erased, since OnDraw paints the cells over the whole client area; erasing first would
// flicker.
BOOL CMultiRealTimeItem::OnEraseBkgnd(CDC*) { return TRUE; }

void CMultiRealTimeItem::OnLButtonDown(UINT, CPoint point)
{
    if (const int nCell = CellAt(point); nCell >= 0)
        m_nSelected = nCell;
    // Page Up and Page Down reach OnKeyDown only when this window has the focus.
    SetFocus();
}

void CMultiRealTimeItem::OnLButtonDblClk(UINT, CPoint point)
{
    const int nCell = CellAt(point);
    CtrellisDlg* pMain = GetExistingMainDlg();
    if (nCell < 0 || !pMain)
        return;
    const stockkey_t& key = m_cells[static_cast<std::size_t>(nCell)].m_key;
    viewcmd_t cmd{};
    cmd.nKind = 1;
    cmd.nViewId = VIEW_STOCK_REALTIME;
    cmd.dwMarket = key.m_dwMarket;
    std::memcpy(cmd.szCode, key.m_szCode, sizeof cmd.szCode);
    pMain->m_PanelMag.ShowView(&cmd);
}

void CMultiRealTimeItem::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    RestartPageTimer(this, nChar);
    CItem::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CMultiRealTimeItem::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == IDT_PAGE_PREV || nIDEvent == IDT_PAGE_NEXT) {
        // Windows timers repeat, so without this one key press would go on paging.
        KillTimer(nIDEvent);
        if (nIDEvent == IDT_PAGE_PREV)
            PageUp();
        else
            PageDown();
        return;
    }
    CItem::OnTimer(nIDEvent);
}
