/*
 * Hosts a minute chart in a window: it requests the chart's data, feeds it the answers and draws
 * the tab strip that picks the sub-chart. Requests leave through m_pDataRequest; packets come in
 * at OnQuoteData, pass through the window's message queue handler OnQuoteDataMsg and end in
 * m_realTime. The chart object holds the shared state, such as the key, the number of days, the
 * sub-chart mode and the overlay. RequestSequence reads the key from there, so a new stock must be
 * set in the chart before data is requested. Menu commands either change the overlay or are passed
 * to the parent window or the main dialog.
 */
#include "realtime/RealtimeItem.h"

#include "core/ChartDialogs.h"
#include "core/ChartDraw.h"
#include "core/ColorFont.h"
#include "core/QuoteMarshal.h"
#include "core/QuotePacket.h"
#include "core/StockClass.h"
#include "core/StockTime.h"
#include "core/TrellisApp.h"
#include "core/TrellisDlg.h"
#include "core/ViewIds.h"
#include "core/ViewMessages.h"
#include "core/ViewRecords.h"
#include "realtime/RealTimeIds.h"
#include "realtime/RealTimePaint.h"
#include "core/StockProfile.h"

#include <algorithm>
#include <cstring>
#include <span>

IMPLEMENT_DYNCREATE(CRealtimeItem, CItem)

BEGIN_MESSAGE_MAP(CRealtimeItem, CItem)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONUP()
    ON_WM_KEYDOWN()
    ON_MESSAGE(WM_QUOTE_DATA, OnQuoteDataMsg)
    ON_COMMAND(ID_OVERLAY_ADD, OnOverlayAdd)
    ON_COMMAND(ID_OVERLAY_REMOVE, OnOverlayRemove)
    ON_COMMAND(ID_STOCK_BLOCKS, OnStockBlocks)
    ON_COMMAND(ID_SWITCH_TO_KLINE, OnSwitchToKLine)
    ON_COMMAND_RANGE(ID_RT_SELECT_INDEX_FIRST, ID_RT_SELECT_INDEX_LAST, OnSelectIndex)
    ON_COMMAND(ID_RT_ADD_SELFSELECT, OnAddSelfSelect)
    ON_COMMAND(ID_CHART_BASEINFO, OnBaseInfo)
    ON_COMMAND(ID_RT_RANKLIST, OnRankList)
END_MESSAGE_MAP()

namespace {

// Both the layout of the strip and the line drawn above it use this height, so the two stay
// aligned.
constexpr int kTabBandHeight = 20;

// The sub-chart tabs by the kind of stock shown, and the mode of each (-1: the tab leaves the
// mode as it is).
struct tab_t {
    LPCWSTR pszCaption;
    int nMode;
};
// A tab's place in its table is also its index in m_arrTabs and in m_nTabIndex, so the order here
// decides which mode a click sets. Each table needs at least two entries, because RebuildTabs
// falls back to index 1.
constexpr tab_t kStockTabs[] = {{L"指标", -1},          {L"成交量", RT_SUB_NONE},      {L"资金线", RT_SUB_FUND_LINE},
                                {L"资金异动", RT_SUB_FUND_CHANGE}, {L"交易差", RT_SUB_TRADE_DIFF}, {L"量比", RT_SUB_VOLUME_RATIO},
                                {L"买卖总量", RT_SUB_BUY_SELL}};
constexpr tab_t kIndexTabs[] = {{L"指标", -1}, {L"成交量", RT_SUB_NONE}, {L"资金线", RT_SUB_FUND_LINE},
                                {L"涨跌率", RT_SUB_ADVANCE_DECLINE}};
constexpr tab_t kPlateTabs[] = {{L"指标", -1}, {L"成交量", RT_SUB_NONE}};

// The MARKET_CNBI test comes first, so such a key gets the short strip whatever GetIndexKind says
// of it. The span points into the constant tables and stays valid after the return.
std::span<const tab_t> TabsOf(stockkey_t key)
{
    if (key.m_dwMarket == MARKET_CNBI)
        return kPlateTabs;
    if (GetIndexKind(key) != 0)
        return kIndexTabs;
    return kStockTabs;
}

using rtpaint::Role;

} // namespace

CRealtimeItem::CRealtimeItem() = default;
CRealtimeItem::~CRealtimeItem() = default;

// --- Requests ---------------------------------------------------------------------------------

void CRealtimeItem::SubscribeAndRequestMinutes(const stockkey_t& key)
{
    // The shown stock and the overlay both go through these three calls, so their data is
    // requested in the same way.
    m_pDataRequest->Subscribe(&key, 1, SUBSCRIBE_BEGIN);
    m_pDataRequest->RequestMinute(&key, MINUTE_FROM_TIME, GetStockProfile()->m_bPaging);
    m_pDataRequest->Subscribe(&key, 1, SUBSCRIBE_END);
}

void CRealtimeItem::RequestSequence()
{
    // The key is the chart's own, not m_stock. Without a code or a request object nothing is sent
    // and the retry timer is not armed.
    const stockkey_t key = m_realTime.m_key;
    if (!m_pDataRequest || key.m_szCode[0] == '\0')
        return;
    SubscribeAndRequestMinutes(key);
    // Setting a timer with an id already in use replaces it, so repeated requests restart the wait
    // instead of adding timers.
    if (m_hWnd)
        SetTimer(IDT_REALTIME_REFRESH, REALTIME_REFRESH_MS);
    // Only the current day has been requested at this point; RequestPastDays raises the count to
    // the number of days shown.
    m_nRequestedDays = 1;
    RequestPastDays(TRUE);
    if (m_bOverlaySubscribed) {
        stockkey_t overlay{};
        m_realTime.GetOverlayKey(&overlay);
        if (overlay.m_szCode[0] != '\0')
            SubscribeAndRequestMinutes(overlay);
    }
    if (m_bShowSubChart)
        m_pDataRequest->RequestFundFlowMinute(&key, MINUTE_FROM_TIME, GetStockProfile()->m_bPaging);
    // The news marks: a stock's own news of today; an index shows the market's news, which the
    // main dialog holds; a sector has none.
    if (GetIndexKind(key) != 0) {
        CtrellisDlg* pMain = GetExistingMainDlg();
        if (pMain && pMain->m_arrNews.GetSize() > 0) {
            // The packet lives on the stack and points into the main dialog's array, which is not
            // copied here. It enters the chart by the same OnReceiveData call as packets that
            // arrive by message.
            quote_packet_t packet{};
            packet.m_nType = PK_NEWS_INDEX;
            packet.m_nCount = pMain->m_arrNews.GetSize();
            packet.m_pData = const_cast<newsindex_t*>(pMain->m_arrNews.GetData());
            packet.m_nDataLen = static_cast<std::size_t>(packet.m_nCount) * sizeof(newsindex_t);
            m_realTime.OnReceiveData(&packet);
        } else if (pMain) {
            // The main dialog's answer has not come yet, or went out before this chart listened:
            // the chart asks for the market's news itself and takes them when they arrive.
            m_pDataRequest->RequestNewsIndex(nullptr, GetTodayMidnight());
        }
    } else if (key.m_dwMarket != MARKET_CNBI) {
        m_pDataRequest->RequestNewsIndex(&key, GetTodayMidnight());
    }
}

// Days before the current one are requested by offset, with a date of 0. With bAll and three days
// shown, the offsets are -1 and -2.
void CRealtimeItem::RequestPastDays(BOOL bAll)
{
    const int n = m_realTime.m_nDays;
    const stockkey_t key = m_realTime.m_key;
    if (n <= 1 || !m_pDataRequest || key.m_szCode[0] == '\0')
        return;
    if (bAll) {
        for (int k = 1; k <= n - 1; ++k)
            m_pDataRequest->RequestHisMinute(&key, 0, -k);
    } else if (n > m_nRequestedDays) {
        // One request is enough here because the key handler adds one day at a time: going from
        // three days to four asks for offset -3.
        m_pDataRequest->RequestHisMinute(&key, 0, 1 - n);
    }
    // The count does not drop when fewer days are shown, so going from four days to three and back
    // to four sends nothing new.
    m_nRequestedDays = std::max(m_nRequestedDays, n);
}

void CRealtimeItem::CancelOverlay()
{
    if (!m_pDataRequest || !m_bOverlaySubscribed)
        return;
    // The key is read from the chart, so this must run before the overlay there is replaced or
    // removed. An overlay that is the same stock as the one shown is skipped, since cancelling it
    // would cancel the main chart's subscription too. The subscribed flag is left to the caller.
    stockkey_t overlay{};
    m_realTime.GetOverlayKey(&overlay);
    if (overlay.m_szCode[0] != '\0' && !IsSameStockKey(&overlay, m_stock))
        m_pDataRequest->Subscribe(&overlay, 1, SUBSCRIBE_CANCEL);
}

void CRealtimeItem::Reload()
{
    // If no key can be had, the chart keeps its present key and data and the requests below go out
    // for that key.
    stockkey_t key{};
    if (GetStockKey(&key)) {
        m_realTime.SetStock(key);
        m_realTime.ClearData();
    }
    RequestSequence();
}

void CRealtimeItem::StopPush()
{
    // When the overlay is the same stock, this one cancel covers both, and CancelOverlay passes
    // over it.
    if (m_pDataRequest && m_stock.m_szCode[0] != '\0')
        m_pDataRequest->Subscribe(&m_stock, 1, SUBSCRIBE_CANCEL);
    CancelOverlay();
}

void CRealtimeItem::Refresh()
{
    // Unlike Reload, this leaves the key and the data already in the chart alone and just asks
    // again.
    TRACE(L"realtime outtime,refresh data,%hs\n", m_realTime.m_key.m_szCode);
    RequestSequence();
}

BOOL CRealtimeItem::SetStock(stockkey_t key, int nLock)
{
    // The history dates are dropped even when the base class refuses the key. FALSE also covers a
    // view that has no window yet, in which case the tabs are not rebuilt.
    m_hisDates.clear();
    if (!CItem::SetStock(key, nLock) || !m_hWnd)
        return FALSE;
    RebuildTabs();
    return TRUE;
}

void CRealtimeItem::SetMode(int nMode)
{
    // Set before the base class call, so any drawing that call might start already uses the new
    // font size.
    m_realTime.m_bBigFont = nMode;
    CItem::SetMode(nMode);
}

void CRealtimeItem::SetHistoryDay(int nDate, float fPrevClose)
{
    stockkey_t key{};
    if (!GetStockKey(&key))
        key = *GetDefaultStockKey();
    // The date and the previous close are filled in after ClearData, so clearing cannot touch
    // them. Outside history mode the chart is just given its key and emptied.
    m_realTime.SetStock(key);
    m_realTime.ClearData();
    if (m_bHistoryMode) {
        m_realTime.m_nHistoryDate = nDate;
        // A history chart names its date and passes offset 0, the reverse of RequestPastDays,
        // which passes date 0 and an offset.
        if (m_pDataRequest)
            m_pDataRequest->RequestHisMinute(&key, nDate, 0);
        m_hisDates.push_back(nDate);
        m_realTime.m_fPrevClose = fPrevClose;
    }
    if (m_hWnd)
        Invalidate(TRUE);
}

void CRealtimeItem::OnQuoteData(void* pPacket)
{
    // The chart is not touched here: the packet is handed to the window, and OnQuoteDataMsg feeds
    // the chart. Without a window it goes no further.
    if (m_hWnd)
        MarshalQuotePacket(m_hWnd, pPacket);
}

LRESULT CRealtimeItem::OnQuoteDataMsg(WPARAM, LPARAM lParam)
{
    const auto* pPacket = reinterpret_cast<const quote_packet_t*>(lParam);
    if (!pPacket)
        return 0;
    // Minute packets are taken also while the view is hidden: only the repaint waits until it
    // shows, so a view shown later draws the whole day.
    if (pPacket->m_nType == PK_MINUTE || pPacket->m_nType == PK_HIS_MINUTE) {
        const auto minutes = GetPacketRecords<minute_t>(pPacket);
        // This block serves the trace alone; the test is needed because front() on an empty range
        // is undefined. The chart gets the packet below in either case.
        if (!minutes.empty()) {
            const time_t t = minutes.front().m_time;
            TRACE(L"---Recv Minute data=%u---\n", static_cast<unsigned>(ToStockTimeMin(&t)));
        }
    }
    m_realTime.OnReceiveData(pPacket);
    return 0;
}

// --- Tabs -----------------------------------------------------------------------------------

void CRealtimeItem::RebuildTabs()
{
    // The old tabs go first, so that the new ones are numbered from 0 in step with the table.
    RemoveAllTabs();
    const std::span<const tab_t> tabs = TabsOf(m_stock);
    for (const tab_t& tab : tabs)
        InsertTab(nullptr, -1, this)->SetText(tab.pszCaption);
    const int nLast = static_cast<int>(tabs.size()) - 1;
    // What is kept is the position, not the mode: index 3 is 资金异动 for a stock but 涨跌率 for an
    // index. A position the new strip lacks, such as 5 on the four tabs of an index, becomes 1.
    int nTab = m_nTabIndex >= 0 && m_nTabIndex <= nLast ? m_nTabIndex : 1;
    // The drawn sub-chart follows the current tab; 指标 keeps a mode only this kind has a tab for.
    int& nMode = m_realTime.m_nSubMode;
    // The search skips entry 0, whose mode is -1. If 指标 is current over the trade difference and
    // the stock changes to an index, no tab there has that mode, so tab 1 is taken.
    if (nTab == 0 && std::none_of(tabs.begin() + 1, tabs.end(), [&](const tab_t& t) { return t.nMode == nMode; }))
        nTab = 1;
    if (tabs[static_cast<std::size_t>(nTab)].nMode >= 0)
        nMode = tabs[static_cast<std::size_t>(nTab)].nMode;
    m_nTabIndex = nTab;
    // m_arrTabs owns the tab and only a plain pointer is passed on, so the current tab has to be
    // set again after each rebuild.
    SetCurTab(m_arrTabs[static_cast<std::size_t>(nTab)].get());
    LayoutTabStrip();
}

BOOL CRealtimeItem::OnTab2Click(CTSKTab2ManagerItem* pTab)
{
    if (!pTab)
        return FALSE;
    const std::span<const tab_t> tabs = TabsOf(m_stock);
    // The position is remembered so that RebuildTabs can restore it for the next stock. Returning
    // TRUE lets OnLButtonDown go on to ClickTab.
    m_nTabIndex = pTab->m_nIndex;
    if (m_nTabIndex >= 0 && m_nTabIndex < static_cast<int>(tabs.size()) && tabs[static_cast<std::size_t>(m_nTabIndex)].nMode >= 0)
        m_realTime.m_nSubMode = tabs[static_cast<std::size_t>(m_nTabIndex)].nMode;
    if (m_hWnd)
        Invalidate(TRUE);
    return TRUE;
}

void CRealtimeItem::UpdateTabs2()
{
    if (m_hWnd)
        Invalidate(TRUE);
}

void CRealtimeItem::LayoutTabStrip()
{
    if (!m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    m_nMinTabWidth = 40;
    // The strip stops 500 pixels short of the right edge: a client area of 800 by 400 gives a
    // strip from (1, 380) to (300, 400).
    m_rcTabs = CRect(rc.left + 1, rc.bottom - kTabBandHeight, rc.right - 500, rc.bottom);
    // No device context is at hand here; OnDraw lays the tabs out again with the tab font
    // selected.
    LayoutTabs(this, nullptr, m_rcTabs.left, m_rcTabs.top, m_rcTabs.right, m_rcTabs.bottom);
}

// --- Window ---------------------------------------------------------------------------------

int CRealtimeItem::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CItem::OnCreate(lpCreateStruct) == -1)
        return -1;
    HGDIOBJ hFont = ::GetStockObject(DEFAULT_GUI_FONT);
    if (!hFont)
        hFont = ::GetStockObject(ANSI_VAR_FONT);
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), 0);
    // The owner pointer and the callback registered here are both taken back in OnDestroy.
    m_realTime.m_pOwner = this;
    if (m_pDataRequest)
        m_pDataRequest->AddCallBack(this);
    return 0;
}

void CRealtimeItem::OnDestroy()
{
    // The timer is stopped first, while the window handle is still valid.
    KillTimer(IDT_REALTIME_REFRESH);
    CItem::OnDestroy();
    // A packet still on its way is stored but repaints nothing.
    m_realTime.m_pOwner = nullptr;
    if (m_pDataRequest)
        m_pDataRequest->RemoveCallBack(this);
}

void CRealtimeItem::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != IDT_REALTIME_REFRESH) {
        CItem::OnTimer(nIDEvent);
        return;
    }
    // One retry for an answer that never came: asks again while a shown chart has no minute of
    // its own day yet. The retry's requests arm the timer again; it stays off until the next
    // reload or refresh, so a stock without minutes is not asked for every 15 seconds.
    KillTimer(IDT_REALTIME_REFRESH);
    // A chart hidden at this moment gets no retry later either, because the timer has already been
    // stopped.
    if (!m_bHistoryMode && m_realTime.m_days[0].IsEmpty() && IsWindowVisible()) {
        Refresh();
        KillTimer(IDT_REALTIME_REFRESH);
    }
}

// OnDraw covers the client area itself through a memory context, so erasing first would only add
// flicker.
BOOL CRealtimeItem::OnEraseBkgnd(CDC*) { return TRUE; }

void CRealtimeItem::OnSize(UINT nType, int cx, int cy)
{
    CItem::OnSize(nType, cx, cy);
    // The strip hangs on the bottom edge, so its rectangle has to follow every change of size.
    LayoutTabStrip();
}

void CRealtimeItem::OnDraw(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    CMemDC dc(pDC, &rc);
    m_realTime.Draw(rc, &dc, m_bShowSubChart, TRUE);
    const COLORREF clrBorder = Role(CColorFont::clrBorder);
    DrawRectFrame(clrBorder, &dc, CRect(rc.left, rc.top, rc.right - 1, rc.bottom - 1));
    if (!m_bShowSubChart)
        return;
    CFont* pOldFont = GetColorFont()->SelectFont(&dc, CColorFont::lfTabText, FALSE);
    // Laid out again now that the tab font is selected, so the rectangles used below belong to
    // this drawing.
    LayoutTabs(this, &dc, m_rcTabs.left, m_rcTabs.top, m_rcTabs.right, m_rcTabs.bottom);
    const int nOldMode = dc.SetBkMode(TRANSPARENT);
    for (const auto& pTab : m_arrTabs) {
        // Work on copies: the frame takes the tab's full rectangle and the fill one a pixel
        // smaller on each side, so the fill does not cover the frame.
        CRect rcTab = pTab->m_rcTab;
        if (rcTab.IsRectEmpty())
            continue;
        const bool bCurrent = pTab.get() == m_pCurTab;
        DrawRectFrame(clrBorder, &dc, rcTab);
        CRect rcInner = rcTab;
        rcInner.DeflateRect(1, 1);
        dc.FillSolidRect(&rcInner, Role(bCurrent ? CColorFont::clrTabSelBK : CColorFont::clrTabNoselBK));
        dc.SetTextColor(Role(bCurrent ? CColorFont::clrTabSelText : CColorFont::clrTabNoSelText));
        dc.DrawText(pTab->m_strText, &rcInner, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    dc.SetBkMode(nOldMode);
    DrawLine(clrBorder, &dc, 1, rc.left, rc.bottom - 1, rc.right, rc.bottom - 1);
    DrawLine(clrBorder, &dc, 1, rc.left, rc.bottom - kTabBandHeight, rc.right, rc.bottom - kTabBandHeight);
    // The old font goes back before dc is destroyed at the end of the function.
    dc.SelectObject(pOldFont);
}

// --- Mouse and keys -------------------------------------------------------------------------

void CRealtimeItem::OnLButtonDown(UINT, CPoint point)
{
    // The chart sees each click first, even one on the tab strip. Taking the focus is what brings
    // the later key presses to OnKeyDown.
    m_realTime.OnLButtonDown(point);
    SetFocus();
    if (!m_bShowSubChart)
        return;
    // OnTab2Click sets the mode and the remembered position before ClickTab runs.
    if (CTSKTab2ManagerItem* pTab = HitTest(point); pTab && OnTab2Click(pTab))
        ClickTab(pTab);
}

void CRealtimeItem::OnLButtonDblClk(UINT, CPoint point) { m_realTime.OnLButtonDblClk(point); }
void CRealtimeItem::OnMouseMove(UINT, CPoint point) { m_realTime.OnMouseMove(point); }
void CRealtimeItem::OnRButtonUp(UINT, CPoint point) { m_realTime.OnRButtonUp(point); }

void CRealtimeItem::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // The days shown change in the live chart only: a history chart shows its one day. Ctrl
    // counts however it came to be held, also when it went down before the view had the focus.
    const bool bCtrl = ::GetKeyState(VK_CONTROL) < 0;
    if (bCtrl && !m_bHistoryMode && (nChar == VK_UP || nChar == VK_DOWN)) {
        int& nDays = m_realTime.m_nDays;
        // Up stops at one day and Down at ten. Only Down requests data, since showing fewer days
        // needs nothing new.
        if (nChar == VK_UP && nDays >= 2 && nDays <= 11) {
            --nDays;
            Invalidate(TRUE);
        } else if (nChar == VK_DOWN && nDays <= 9) {
            ++nDays;
            Invalidate(TRUE);
            RequestPastDays(FALSE);
        }
        // Ctrl with Up or Down ends here even at a limit, so the base class does not act on it as
        // well.
        return;
    }
    CItem::OnKeyDown(nChar, nRepCnt, nFlags);
}

// --- Commands -------------------------------------------------------------------------------

void CRealtimeItem::Notify(UINT nMsg, const stockkey_t* pKey)
{
    // SendMessage returns after the parent has handled the message, so pKey may point to a
    // caller's local variable, as in OnSelectIndex. The parent must not keep the pointer.
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(nMsg, static_cast<WPARAM>(m_nIndex), reinterpret_cast<LPARAM>(pKey));
}

void CRealtimeItem::OnOverlayAdd()
{
    stockkey_t picked{};
    if (!PickOverlayStock(m_stock, &picked, this))
        return;
    // The overlay replaced stops its pushes.
    CancelOverlay();
    // The old overlay key is lost from here on, which is why the cancel has to come before this.
    m_realTime.m_overlay.Clear();
    m_realTime.m_overlay.SetStockCode(picked.m_dwMarket, picked.m_szCode);
    // Emptied so that the last snapshot of the previous overlay is not taken for one of the new
    // stock.
    m_realTime.m_overlayLastReport = report_t{};
    m_realTime.m_bOverlay = 1;
    if (m_pDataRequest) {
        // With this flag set, RequestSequence renews the overlay's data along with the main
        // stock's on each reload or retry.
        m_bOverlaySubscribed = 1;
        SubscribeAndRequestMinutes(picked);
    }
    Invalidate(TRUE);
}

void CRealtimeItem::OnOverlayRemove()
{
    // Cancelling needs both the overlay key and the subscribed flag, so it runs before the two are
    // cleared.
    CancelOverlay();
    m_realTime.RemoveOverlay();
    m_bOverlaySubscribed = 0;
}

void CRealtimeItem::OnStockBlocks() { ShowStockBlocks(m_stock, this); }
void CRealtimeItem::OnSwitchToKLine() { Notify(WM_REALTIME_TO_KLINE, &m_stock); }

void CRealtimeItem::OnSelectIndex(UINT nID)
{
    stockkey_t key{};
    // The command's distance from the first id is the index number, so the menu ids must be
    // consecutive. When no key exists for that number the parent is not told.
    if (m_realTime.GetIndexKey(static_cast<int>(nID - ID_RT_SELECT_INDEX_FIRST), &key))
        Notify(WM_REALTIME_SELECT_INDEX, &key);
}

void CRealtimeItem::OnAddSelfSelect()
{
    if (!m_pDataRequest)
        return;
    m_pDataRequest->AddSelfSelectStk(m_stock.m_szCode, m_stock.m_dwMarket);
    // The parent is told as soon as the request has been made; nothing here waits for its outcome.
    Notify(WM_OWNLIST_CHANGED, &m_stock);
}

void CRealtimeItem::OnBaseInfo() { Notify(WM_SHOW_BASEINFO, &m_stock); }

void CRealtimeItem::OnRankList()
{
    CtrellisDlg* pMain = GetExistingMainDlg();
    if (m_stock.m_szCode[0] == '\0' || !pMain)
        return;
    viewcmd_t cmd{};
    cmd.nKind = 2;
    cmd.nViewId = VIEW_RANKLIST;
    cmd.dwMarket = m_stock.m_dwMarket;
    // The copy takes the full size of the target field, so the source code array must be at least
    // that long.
    std::memcpy(cmd.szCode, m_stock.m_szCode, sizeof cmd.szCode);
    // cmd was zeroed above and the copy leaves the last byte alone, so the text stays terminated.
    std::strncpy(cmd.szCmd, "rtToList", sizeof cmd.szCmd - 1);
    pMain->m_PanelMag.ShowView(&cmd);
}
