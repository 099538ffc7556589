/*
 * Runs the K-line view between three parties: the panel that supplies a stock, the data-request
 * object that supplies bars, and the chart that stores and paints them. Reload copies the panel's
 * stock into the chart, sends the requests of the current period, then applies the rights mode;
 * packets come back through OnQuoteData and reach the chart in OnQuoteDataMsg. Tab clicks and
 * indicator commands mostly edit the indicator list in the shared stock profile, then invalidate
 * the window so that the next OnDraw shows the change. The data-request object must be set before
 * the window is created, because OnCreate passes it to the chart and registers for packets, and
 * OnDestroy undoes the registration.
 */
#include "kline/KLineItem.h"

#include "core/ChartDialogs.h"
#include "core/ChartDraw.h"
#include "core/ColorFont.h"
#include "core/QuoteMarshal.h"
#include "core/StockClass.h"
#include "core/StockProfile.h"
#include "core/StockTime.h"
#include "core/TechCatalogue.h"
#include "core/TrellisApp.h"
#include "core/TrellisDlg.h"
#include "core/ViewIds.h"
#include "core/ViewMessages.h"
#include "core/ViewRecords.h"
#include "kline/KLineDialogs.h"
#include "kline/KLineServices.h"
#include "platform/base/clock.h"

#include <cstring>
#include <ctime>
#include <vector>

IMPLEMENT_DYNCREATE(CKLineItem, CItem)

BEGIN_MESSAGE_MAP(CKLineItem, CItem)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_ERASEBKGND()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_MESSAGE(WM_QUOTE_DATA, OnQuoteDataMsg)
    ON_MESSAGE(WM_KLINE_CURSOR_BAR, OnCursorBar)
    ON_COMMAND(ID_KLINE_INTERVAL_STATS, OnIntervalStat)
    ON_COMMAND_RANGE(ID_KLINE_PERIOD_MIN1, ID_KLINE_PERIOD_YEAR, OnPeriodCommand)
    ON_COMMAND_RANGE(ID_KLINE_RIGHTS_BACKWARD, ID_KLINE_RIGHTS_NONE, OnRightsCommand)
    ON_COMMAND(ID_KLINE_OVERLAY_ADD, OnOverlayAdd)
    ON_COMMAND(ID_KLINE_OVERLAY_REMOVE, OnOverlayRemove)
    ON_COMMAND(ID_KLINE_SECTORS, OnStockBlocks)
    ON_COMMAND(ID_KLINE_TECH_ADD, OnTechAdd)
    ON_COMMAND(ID_KLINE_TECH_CHOOSE, OnTechSelect)
    ON_COMMAND(ID_KLINE_TECH_DEFAULTS, OnTechDefault)
    ON_COMMAND(ID_KLINE_TECH_SAVE, OnTechSave)
    ON_COMMAND(ID_KLINE_TECH_NOTES, OnTechNote)
    ON_COMMAND(ID_KLINE_TECH_PARAMS, OnTechParam)
    ON_COMMAND(ID_KLINE_TECH_DELETE, OnTechDelete)
    ON_COMMAND_RANGE(ID_KLINE_WINDOWS_1, ID_KLINE_WINDOWS_1 + 9, OnWindowsCommand)
    ON_COMMAND(ID_KLINE_TO_REALTIME, OnSwitchToRealtime)
    ON_COMMAND_RANGE(ID_KLINE_INDEX_FIRST, ID_KLINE_INDEX_LAST, OnSelectIndex)
    ON_COMMAND(ID_KLINE_ADD_OWN_STOCK, OnAddSelfSelect)
    ON_COMMAND(ID_KLINE_BASE_INFO, OnBaseInfo)
    ON_COMMAND(ID_KLINE_RANKINGS, OnRankList)
END_MESSAGE_MAP()

namespace {

constexpr int kStripHeight = 20;
// Height of both strips together. OnDraw cuts this much off the chart and PlaceTabStrips puts the
// strips into it, so both must use the same value.
constexpr int kTabsBand = 2 * kStripHeight;
constexpr int kStripRightGap = 200;

// The indicator strip: caption and the indicator it puts into the selected window (0: a label).
struct tech_tab_t {
    LPCWSTR pszText;
    int nTechId;
};
// OnCreate inserts one tab per row in this order and OnTabClick reads the table by the clicked
// tab's index, so a row's position matters: index 1 is MACD and puts in indicator 12.
constexpr tech_tab_t kTechTabs[] = {
    {L"基础", 0},  {L"MACD", 12}, {L"KDJ", 30}, {L"RSI", 32},  {L"DMA", 48},  {L"DMI", 35},
    {L"CCI", 37},  {L"PSY", 13},  {L"BRAR", 39}, {L"CR", 40},  {L"KD", 47},   {L"VR", 17},
    {L"MIKE", 9},  {L"OBV", 19},  {L"ASI", 55}, {L"SAR", 6},   {L"MTM", 34},  {L"BOLL", 4},
    {L"BIAS", 33}, {L"BBI", 3},   {L"PV", 5},   {L"MA", 1},    {L"MA2", 2},
};
// The feature strip: tab 1 restores the default combination, the last two apply to indices only.
constexpr tech_tab_t kFeatureTabs[] = {
    {L"特色", 0},       {L"默认组合", 0},   {L"资金净流", 61}, {L"资金强度", 62}, {L"资金线", 63},
    {L"大单力度", 64},  {L"资金通道", 65},  {L"资金差", 66},   {L"长短异动", 76}, {L"集中度", 67},
    {L"换手率", 75},    {L"市盈率市净率", 74}, {L"大盘生命线", 11}, {L"阻力支撑线", 10},
};
// Counted in rows of kFeatureTabs: rows 12 and 13 (indicators 11 and 10) are the index-only ones.
// A row inserted before them moves this number too.
constexpr int kFirstIndexOnlyTab = 12;

// Period codes of the commands 42002..42010.
constexpr int kCommandPeriods[] = {KTYPE_MIN1, KTYPE_MIN5,  KTYPE_MIN15, KTYPE_MIN30, KTYPE_MIN60,
                                   KTYPE_DAY,  KTYPE_WEEK, KTYPE_MONTH, KTYPE_YEAR};

// Relies on the day, week, month and year codes lying together in the KTYPE numbering, with day
// lowest and year highest.
bool IsLongPeriod(int nPeriod) { return nPeriod >= KTYPE_DAY && nPeriod <= KTYPE_YEAR; }
// The 1-minute code is tested on its own, so it need not lie next to the range from 5 to 60
// minutes.
bool IsMinutePeriod(int nPeriod) { return (nPeriod >= KTYPE_MIN5 && nPeriod <= KTYPE_MIN60) || nPeriod == KTYPE_MIN1; }

COLORREF Role(int nRole) { return GetColorFont()->m_clrRoles[static_cast<std::size_t>(nRole)]; }

// Indicators of the main chart, which no window shows.
bool IsMainChartTech(int nTechId) { return nTechId >= 1 && nTechId <= 11; }

// The indicator-window list is empty (only the main chart shows).
bool NoWindows() { return GetStockProfile()->GetTechs().GetSize() == 0; }

} // namespace

CKLineItem::CKLineItem() = default;

CKLineItem::~CKLineItem()
{
    if (m_toolTip.GetSafeHwnd())
        m_toolTip.DestroyWindow();
}

BOOL CKLineItem::IsIndexChart() const { return GetIndexKind(m_graph.m_stock) > 0; }

// Uses SendMessage, which returns only after the parent has handled the message. Callers can
// therefore pass the address of a local stock key in lParam.
void CKLineItem::NotifyParent(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // Periods can be set before the window exists; there is no parent to tell then.
    if (!m_hWnd)
        return;
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(nMsg, wParam, lParam);
}

// --- Requests ---------------------------------------------------------------------------------

void CKLineItem::Reload()
{
    stockkey_t key{};
    // If the view has no stock to give, the chart keeps the one it has and RequestData asks for
    // that one again.
    if (GetStockKey(&key)) {
        m_graph.SetStock(key);
        if (m_graph.m_stock.m_szCode[0] != '\0')
            m_graph.BindData();
    }
    RequestData();
    // Comes after RequestData, which may just have given the chart its DR records and switched on
    // its own history paging.
    ApplyRightsOfPeriod();
    if (m_hWnd)
        Invalidate(TRUE);
}

void CKLineItem::ApplyRightsOfPeriod()
{
    // A week, month or year in a rights mode is built from the adjusted day bars (asked for when
    // missing), whatever the period or stock before.
    const int nPeriod = m_graph.m_nKType;
    // The day period is left out here, while SetRights calls ApplyRights for it as well. Without a
    // stock code there are no bars to adjust.
    if (m_graph.m_nRights != RIGHTS_NONE && nPeriod != KTYPE_DAY && IsLongPeriod(nPeriod) &&
        m_graph.m_stock.m_szCode[0] != '\0')
        m_graph.ApplyRights();
}

// Works on the chart's stock, not the panel's, so Reload must set that first. Without a
// data-request object or a stock code it returns before changing anything, and m_bHistory keeps
// its value.
void CKLineItem::RequestData()
{
    const stockkey_t key = m_graph.m_stock;
    if (!m_pDataRequest || key.m_szCode[0] == '\0')
        return;
    const int nToday = GetTodayDate();
    const int nPaging = GetStockProfile()->m_bPaging;
    // From now on the chart pages day and week history itself.
    m_graph.m_bHistory = TRUE;
    m_pDataRequest->Subscribe(&key, 1, SUBSCRIBE_END);
    switch (m_graph.m_nKType) {
    // The stock's own day bars are not requested here, since they are left to the paging switched
    // on above. Only the overlay's day bars and the news are asked for, the news for the whole
    // market when the stock is an index.
    case KTYPE_DAY: {
        stockkey_t overlay{};
        m_graph.GetOverlayKey(&overlay);
        if (m_graph.m_bOverlay && overlay.m_szCode[0] != '\0')
            m_pDataRequest->RequestKDataDay(&overlay, nToday, 0, nPaging);
        const time_t tNow = static_cast<time_t>(plat::Now());
        if (GetIndexKind(key) > 0)
            m_pDataRequest->RequestNewsIndex(nullptr, tNow - 8640000); // the market's last 100 days
        else
            m_pDataRequest->RequestNewsIndex(&key, tNow - 25920000); // the stock's last 300 days
        break;
    }
    case KTYPE_MONTH: m_pDataRequest->RequestKDataMonth(&key, nToday, 0, nPaging); break;
    case KTYPE_YEAR: m_pDataRequest->RequestKDataYear(&key, nToday, 0, nPaging); break;
    // In the minute requests the third argument is minus twelve times the bar length in minutes:
    // 12 x 1 gives -12, 12 x 5 gives -60, and 12 x 60 gives -720.
    case KTYPE_MIN1: m_pDataRequest->RequestKData1Min(&key, nToday, -12, nPaging); break;
    case KTYPE_MIN5: m_pDataRequest->RequestKData5Min(&key, nToday, -60, nPaging); break;
    case KTYPE_MIN15: m_pDataRequest->RequestKData15Min(&key, nToday, -180, nPaging); break;
    case KTYPE_MIN30: m_pDataRequest->RequestKData30Min(&key, nToday, -360, nPaging); break;
    case KTYPE_MIN60: m_pDataRequest->RequestKData60Min(&key, nToday, -720, nPaging); break;
    default: break; // the week bars come with the chart's own history requests
    }
    if (m_bShowTabs) {
        m_pDataRequest->SubscribeFundFlow(&key, 1, SUBSCRIBE_BEGIN);
        m_pDataRequest->SubscribeFundFlow(&key, 1, SUBSCRIBE_END);
    }
    if (IDRDataSource* pSource = m_pDataRequest->GetDRDataSource()) {
        // This vector owns the records, and the pointers below point into it. They are taken only
        // once it is filled, because growing it could move the records, and they are valid only
        // until this block ends.
        std::vector<drdata_t> records;
        pSource->GetDRData(&records, key);
        if (!records.empty()) {
            std::vector<drdata_t*> pointers;
            pointers.reserve(records.size());
            for (drdata_t& record : records)
                pointers.push_back(&record);
            m_graph.SetDRData(pointers);
        }
    }
}

// Cancels for the stock the chart holds. It has to run before Reload binds the next stock, or it
// would cancel the new stock's pushes and leave the old ones running.
void CKLineItem::StopPush()
{
    if (m_pDataRequest && m_graph.m_stock.m_szCode[0] != '\0')
        m_pDataRequest->Subscribe(&m_graph.m_stock, 1, SUBSCRIBE_CANCEL);
}

void CKLineItem::SetMode(int nMode)
{
    m_graph.m_bBigFont = nMode;
    CItem::SetMode(nMode);
}

// Called by the data-request object for each packet. It does not touch the chart but marshals the
// packet to this window and, separately, to the parent, so that each handles it as a window
// message.
void CKLineItem::OnQuoteData(void* pPacket)
{
    if (!m_hWnd)
        return;
    MarshalQuotePacket(m_hWnd, pPacket);
    if (HWND hParent = ::GetParent(m_hWnd))
        MarshalQuotePacket(hParent, pPacket);
}

LRESULT CKLineItem::OnQuoteDataMsg(WPARAM, LPARAM lParam)
{
    // A message without a packet is ignored.
    if (const auto* pPacket = reinterpret_cast<const quote_packet_t*>(lParam))
        m_graph.OnReceiveData(pPacket);
    return 0;
}

LRESULT CKLineItem::OnCursorBar(WPARAM, LPARAM lParam)
{
    NotifyParent(WM_KLINE_CURSOR_BAR, 0, lParam);
    return 0;
}

// --- Periods and rights -----------------------------------------------------------------------

void CKLineItem::NextPeriod()
{
    UINT nID = 0;
    // Picks the command of the following period instead of setting the period directly, so that
    // OnPeriodCommand also records it as the chosen command. From 15 minutes the command is the
    // first one plus 3, which is entry 3 of kCommandPeriods, 30 minutes. An unknown period changes
    // nothing.
    switch (m_graph.m_nKType) {
    case KTYPE_MIN1: nID = ID_KLINE_PERIOD_MIN1 + 1; break;
    case KTYPE_MIN5: nID = ID_KLINE_PERIOD_MIN1 + 2; break;
    case KTYPE_MIN15: nID = ID_KLINE_PERIOD_MIN1 + 3; break;
    case KTYPE_MIN30: nID = ID_KLINE_PERIOD_MIN1 + 4; break;
    case KTYPE_MIN60: nID = ID_KLINE_PERIOD_DAY; break;
    case KTYPE_DAY: nID = ID_KLINE_PERIOD_DAY + 1; break;
    case KTYPE_WEEK: nID = ID_KLINE_PERIOD_DAY + 2; break;
    case KTYPE_MONTH: nID = ID_KLINE_PERIOD_YEAR; break;
    case KTYPE_YEAR: nID = ID_KLINE_PERIOD_MIN1; break;
    default: return;
    }
    OnPeriodCommand(nID);
}

void CKLineItem::OnPeriodCommand(UINT nID)
{
    // The method is public, so the id may come from outside the message map's range. The check
    // keeps the table index below within 0 to 8.
    if (nID < ID_KLINE_PERIOD_MIN1 || nID > ID_KLINE_PERIOD_YEAR)
        return;
    // The command ids must be consecutive and in the order of the table: 42007 - 42002 = 5 selects
    // KTYPE_DAY.
    SetPeriod(kCommandPeriods[nID - ID_KLINE_PERIOD_MIN1]);
    // SetPeriod does not set this field, so a caller that wants the command remembered has to come
    // through here.
    m_graph.m_nPeriodCmd = nID;
}

// Stores the period and resets the visible range, then either repaints from bars already held or
// asks for missing ones. Which path it takes depends on m_bHistory, which RequestData sets on its
// first full run. Whatever the path, the rights mode is applied and the parent is told at the end.
void CKLineItem::SetPeriod(int nPeriod)
{
    CStockGraph& g = m_graph;
    const bool bCode = g.m_stock.m_szCode[0] != '\0';
    // Set before anything else because Reload, RequestData and ApplyRightsOfPeriod take the period
    // from the chart, not from an argument.
    g.m_nKType = nPeriod;
    if (bCode)
        g.BindData();
    // These positions and the selection below count bars of the previous period and would point at
    // unrelated bars in the new one.
    g.m_nFirst = g.m_nLast = g.m_nCursor = g.m_nHover = -1;
    g.m_arrSelected.clear();
    g.m_bRightGap = TRUE;
    g.m_fPitch = g.m_fDefaultPitch;

    const auto Repaint = [this] {
        if (m_hWnd)
            Invalidate(TRUE);
    };
    // A minute period repaints what it holds, or asks for its bars.
    const auto MinutePeriod = [&] {
        const CKData* pBars = g.GetKData(nPeriod);
        BOOL bLoaded = FALSE;
        switch (nPeriod) {
        case KTYPE_MIN1: bLoaded = g.m_bMin1Loaded; break;
        case KTYPE_MIN5: bLoaded = g.m_bMin5Loaded; break;
        case KTYPE_MIN15: bLoaded = g.m_bMin15Loaded; break;
        case KTYPE_MIN30: bLoaded = g.m_bMin30Loaded; break;
        // Stands for 60 minutes: the lambda is called only after IsMinutePeriod has accepted the
        // period.
        default: bLoaded = g.m_bMin60Loaded; break;
        }
        // Both conditions are needed: a period marked as loaded but holding no bars is requested
        // again.
        if (bLoaded && pBars->GetSize() > 0)
            Repaint();
        else
            Reload();
    };

    if (g.m_bHistory) {
        if (IsLongPeriod(nPeriod)) {
            if (bCode)
                g.BindData();
            const stockkey_t key = g.m_stock;
            // Stocks of this market get their history through the chart's own request, even when
            // no data-request object is set.
            if (key.m_dwMarket == MARKET_CNBI) {
                g.RequestIndexHistory();
            } else if (m_pDataRequest) {
                const int nPaging = GetStockProfile()->m_bPaging;
                // Only year and month bars are asked for here, and only while not yet loaded. Day
                // and week fall through to the repaint because the chart pages them itself.
                if (nPeriod == KTYPE_YEAR && !g.m_bYearLoaded)
                    m_pDataRequest->RequestKDataYear(&key, GetTodayDate(), 0, nPaging);
                else if (nPeriod == KTYPE_MONTH && !g.m_bMonthLoaded)
                    m_pDataRequest->RequestKDataMonth(&key, GetTodayDate(), 0, nPaging);
            }
            Repaint();
        } else if (IsMinutePeriod(nPeriod)) {
            MinutePeriod();
        } else {
            Repaint();
        }
    } else {
        if (IsLongPeriod(nPeriod)) {
            // Before the chart pages its own history, the long periods are rebuilt from the day
            // bars it holds. With no day bars, Reload sends the requests, which also switches
            // m_bHistory on for the next change.
            CKData* pDay = g.GetKData(KTYPE_DAY);
            if (g.m_bDayLoaded && pDay->GetSize() > 0) {
                g.RebuildLongPeriods(pDay);
                Repaint();
            } else {
                Reload();
            }
        } else if (IsMinutePeriod(nPeriod)) {
            MinutePeriod();
        } else {
            Repaint();
        }
    }
    ApplyRightsOfPeriod();
    NotifyParent(WM_KLINE_PERIOD_CHANGED, static_cast<WPARAM>(nPeriod), 0);
}

void CKLineItem::OnRightsCommand(UINT nID)
{
    // Any id other than the two tested below ends as no adjustment.
    int nMode = RIGHTS_NONE;
    if (nID == ID_KLINE_RIGHTS_BACKWARD)
        nMode = RIGHTS_BACKWARD;
    else if (nID == ID_KLINE_RIGHTS_FORWARD)
        nMode = RIGHTS_FORWARD;
    // The menu marks the mode the chart shows: a mode refused in a minute period moves no mark.
    if (SetRights(nMode))
        m_graph.m_nRightsCmd = nID;
}

BOOL CKLineItem::SetRights(int nMode)
{
    if (!IsLongPeriod(m_graph.m_nKType))
        return FALSE;
    // ApplyRights takes no argument, so the mode has to be in the chart before the call. The
    // profile gets a copy of the same mode.
    m_graph.m_nRights = nMode;
    GetStockProfile()->m_nRightsMode = nMode;
    m_graph.ApplyRights();
    if (m_hWnd)
        Invalidate(TRUE);
    return TRUE;
}

// --- Tab strips -------------------------------------------------------------------------------

BOOL CKLineItem::OnTabClick(CTSKTabManagerItem* pTab)
{
    if (!pTab)
        return FALSE;
    const int nIndex = pTab->m_nIndex;
    // Tab 0 is the strip's label and puts nothing in. With the main chart selected, MACD (12) is
    // refused while BOLL (4) is accepted.
    if (nIndex > 0 && nIndex < static_cast<int>(std::size(kTechTabs)) && PutsIntoSelection(kTechTabs[nIndex].nTechId)) {
        // Read before PutTech, which can fill the empty list. Going from no windows to one changes
        // the division of the chart area, so a new layout is needed.
        const bool bWasEmpty = NoWindows();
        GetStockProfile()->PutTech(m_graph.m_nSelWindow, kTechTabs[nIndex].nTechId);
        if (bWasEmpty)
            m_graph.m_bRelayout = TRUE;
    }
    if (m_hWnd)
        Invalidate(TRUE);
    // TRUE lets OnLButtonDown make the tab current, even if it was the label or its indicator was
    // refused.
    return TRUE;
}

BOOL CKLineItem::OnTab2Click(CTSKTab2ManagerItem* pTab)
{
    if (!pTab)
        return FALSE;
    const int nIndex = pTab->m_nIndex;
    const bool bWasEmpty = NoWindows();
    if (nIndex == 1) {
        // The whole combination is replaced, so the cached indicators are dropped and the windows
        // laid out again, whatever the list held before.
        GetStockProfile()->ResetTechs();
        m_graph.m_techSet.ReleaseAllCaches();
        m_graph.m_bRelayout = TRUE;
    } else if (nIndex > 1 && nIndex < static_cast<int>(std::size(kFeatureTabs)) &&
               PutsIntoSelection(kFeatureTabs[nIndex].nTechId)) {
        // Tabs 12 and 13 do nothing for an ordinary stock. Their indicators, 11 and 10, also count
        // as main-chart ones, so PutsIntoSelection lets them through whether the main chart or a
        // window is selected.
        if (nIndex < kFirstIndexOnlyTab || IsIndexChart())
            GetStockProfile()->PutTech(m_graph.m_nSelWindow, kFeatureTabs[nIndex].nTechId);
    }
    // With no windows before the click, any tab but the label asks for a new layout, even one
    // whose indicator was refused.
    if (nIndex > 0 && bWasEmpty)
        m_graph.m_bRelayout = TRUE;
    if (m_hWnd)
        Invalidate(TRUE);
    return TRUE;
}

void CKLineItem::LayoutTabStrips(CDC* pDC)
{
    // Both tab base classes have members of these names, so each use must name its base; an
    // unqualified m_rcTabs would be ambiguous. The DC may be null, as PlaceTabStrips passes it.
    CTSKTabManager::LayoutTabs(this, pDC, CTSKTabManager::m_rcTabs.left, CTSKTabManager::m_rcTabs.top,
                               CTSKTabManager::m_rcTabs.right, CTSKTabManager::m_rcTabs.bottom);
    CTSKTab2Manager::LayoutTabs(this, pDC, CTSKTab2Manager::m_rcTabs.left, CTSKTab2Manager::m_rcTabs.top,
                                CTSKTab2Manager::m_rcTabs.right, CTSKTab2Manager::m_rcTabs.bottom);
}

void CKLineItem::UpdateTabs()
{
    if (!m_hWnd)
        return;
    CClientDC dc(this);
    // Selects the font DrawTabStrips uses, so that the layout is made with the text as it will be
    // drawn. The old font goes back before the DC is released.
    CFont* pOld = GetColorFont()->SelectFont(&dc, CColorFont::lfTabText, FALSE);
    LayoutTabStrips(&dc);
    dc.SelectObject(pOld);
    Invalidate(FALSE);
}

// UpdateTabs already lays out both strips, so a change in either ends in the same call.
void CKLineItem::UpdateTabs2() { UpdateTabs(); }

void CKLineItem::PlaceTabStrips()
{
    CRect rc;
    GetClientRect(&rc);
    CTSKTabManager::m_nMinTabWidth = 40;
    CTSKTab2Manager::m_nMinTabWidth = 40;
    // The indicator strip is the lower one. In a client area of 1000 by 600 it spans x 1 to 800
    // and y 580 to 600, and the feature strip lies above it at y 560 to 580. The rectangles are
    // set even when tabs are hidden; OnDraw and OnLButtonDown check m_bShowTabs themselves.
    CTSKTabManager::m_rcTabs = CRect(rc.left + 1, rc.bottom - kStripHeight, rc.right - kStripRightGap, rc.bottom);
    CTSKTab2Manager::m_rcTabs =
        CRect(rc.left + 1, rc.bottom - kTabsBand, rc.right - kStripRightGap, rc.bottom - kStripHeight);
    LayoutTabStrips(nullptr);
}

// --- Window -----------------------------------------------------------------------------------

int CKLineItem::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Returning -1 makes MFC abandon the window, so nothing below may run after the base class has
    // failed.
    if (CItem::OnCreate(lpCreateStruct) == -1)
        return -1;
    HGDIOBJ hFont = ::GetStockObject(DEFAULT_GUI_FONT);
    if (!hFont)
        hFont = ::GetStockObject(ANSI_VAR_FONT);
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), 0);
    for (const tech_tab_t& tab : kTechTabs)
        CTSKTabManager::InsertTab(nullptr, -1, this)->SetText(tab.pszText);
    // The table is never empty, so there is a first tab to make current.
    CTSKTabManager::SetCurTab(CTSKTabManager::m_arrTabs.front().get());
    for (const tech_tab_t& tab : kFeatureTabs)
        CTSKTab2Manager::InsertTab(nullptr, -1, this)->SetText(tab.pszText);
    m_graph.m_pOwner = this;
    // An object set after the window is created would miss both steps: the chart would have
    // nothing to request with, and no packets would be delivered here.
    if (m_pDataRequest) {
        m_graph.m_pDataRequest = m_pDataRequest;
        m_pDataRequest->AddCallBack(this);
    }
    // The chart gets the tooltip's address only if the control was created. The tool starts with
    // no text and an empty rectangle.
    if (m_toolTip.Create(this)) {
        m_toolTip.AddTool(this, L"", CRect(0, 0, 0, 0), 1);
        m_toolTip.SetMaxTipWidth(500);
        m_graph.m_pToolTip = &m_toolTip;
    }
    return 0;
}

void CKLineItem::OnDestroy()
{
    CItem::OnDestroy();
    // A packet still on its way is stored but repaints nothing.
    m_graph.m_pOwner = nullptr;
    m_graph.m_pToolTip = nullptr;
    // Pairs with AddCallBack in OnCreate, so the data-request object does not keep a pointer to a
    // view whose window is gone.
    if (m_pDataRequest)
        m_pDataRequest->RemoveCallBack(this);
}

void CKLineItem::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    CItem::OnWindowPosChanged(lpwndpos);
    // A change that neither moves, resizes nor shows the window, such as one of stacking order,
    // leaves the strips where they are.
    if (lpwndpos && (lpwndpos->flags & SWP_NOMOVE) && (lpwndpos->flags & SWP_NOSIZE) &&
        !(lpwndpos->flags & SWP_SHOWWINDOW))
        return;
    PlaceTabStrips();
}

// OnDraw paints the whole client area through a memory DC, so erasing first would only cause
// flicker.
BOOL CKLineItem::OnEraseBkgnd(CDC*) { return TRUE; }

void CKLineItem::DrawTabStrips(CDC* pDC, const CRect& rcClient, int nChartBottom)
{
    const COLORREF clrBorder = Role(CColorFont::clrBorder);
    CFont* pOldFont = GetColorFont()->SelectFont(pDC, CColorFont::lfTabText, FALSE);
    // Laid out again on each draw, now with a real DC and the tab font selected, because
    // PlaceTabStrips had neither.
    LayoutTabStrips(pDC);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const auto DrawTab = [&](const CRect& rcTab, const CString& strText, bool bCurrent) {
        // A tab with an empty rectangle has no place in the strip and is skipped.
        if (rcTab.IsRectEmpty())
            return;
        DrawRectFrame(clrBorder, pDC, rcTab);
        CRect rcInner = rcTab;
        // Keeps the fill one pixel inside the rectangle so that it does not cover the frame just
        // drawn.
        rcInner.DeflateRect(1, 1);
        pDC->FillSolidRect(&rcInner, Role(bCurrent ? CColorFont::clrTabSelBK : CColorFont::clrTabNoselBK));
        pDC->SetTextColor(Role(bCurrent ? CColorFont::clrTabSelText : CColorFont::clrTabNoSelText));
        CRect rcText = rcTab;
        pDC->DrawText(strText, &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    };
    for (const auto& pTab : CTSKTabManager::m_arrTabs)
        DrawTab(pTab->m_rcTab, pTab->m_strText, pTab.get() == CTSKTabManager::m_pCurTab);
    for (const auto& pTab : CTSKTab2Manager::m_arrTabs)
        DrawTab(pTab->m_rcTab, pTab->m_strText, pTab.get() == CTSKTab2Manager::m_pCurTab);
    pDC->SetBkMode(nOldMode);
    // The two lines mark the top of each strip: nChartBottom is where the feature strip begins,
    // and 20 pixels lower the indicator strip begins.
    DrawLine(clrBorder, pDC, 0, rcClient.left, nChartBottom, rcClient.right, nChartBottom);
    DrawLine(clrBorder, pDC, 0, rcClient.left, nChartBottom + kStripHeight, rcClient.right, nChartBottom + kStripHeight);
    pDC->SelectObject(pOldFont);
}

void CKLineItem::OnDraw(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    {
        // The enclosing block ends the memory DC before RedrawCursor runs, so the cursor goes on
        // top of the finished picture and not under it.
        CMemDC dc(pDC, &rc);
        CRect rcChart = rc;
        if (m_bShowTabs)
            rcChart.bottom -= kTabsBand;
        m_graph.Draw(&dc, !m_bShowTabs, rcChart);
        DrawRectFrame(Role(CColorFont::clrBorder), &dc, rc);
        if (m_bShowTabs)
            DrawTabStrips(&dc, rc, rcChart.bottom);
    }
    CRect rcClip;
    pDC->GetClipBox(&rcClip);
    // The cursor is drawn again only when the whole client area was repainted; a partial repaint
    // leaves it alone.
    if (rcClip == rc)
        m_graph.RedrawCursor();
}

// --- Keys and mouse ---------------------------------------------------------------------------

BOOL CKLineItem::PreTranslateMessage(MSG* pMsg)
{
    // Takes the focus on a click so that the arrow keys reach OnKeyDown.
    if (pMsg->message == WM_LBUTTONDOWN)
        SetFocus();
    else if (pMsg->message == WM_MOUSEMOVE && m_toolTip.GetSafeHwnd())
        m_toolTip.RelayEvent(pMsg);
    return CItem::PreTranslateMessage(pMsg);
}

void CKLineItem::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // GetKeyState sets the high bit of a short while the key is down, so a pressed key reads as
    // negative.
    const BOOL bShift = ::GetKeyState(VK_SHIFT) < 0;
    const BOOL bCtrl = ::GetKeyState(VK_CONTROL) < 0;
    CStockGraph& g = m_graph;
    switch (nChar) {
    case VK_LEFT:
        if (bCtrl) {
            g.m_bRightGap = FALSE;
            // Moves by the visible range less five bars, so that some stay in view. With first 100
            // and last 160 the step is 100 - 160 + 5 = -55; with last 103 it would be +2, the
            // wrong direction, so one bar to the left is used.
            const int nStep = g.m_nFirst - g.m_nLast + 5;
            g.MoveCursor(nStep < 0 ? nStep : -1, bShift);
        } else {
            g.MoveCursorLeft(bShift);
        }
        break;
    case VK_RIGHT:
        if (bCtrl) {
            g.m_bRightGap = FALSE;
            // Mirror of the left case: 160 - 100 - 5 = 55 bars, and at least one bar when the
            // range is too short.
            const int nStep = g.m_nLast - g.m_nFirst - 5;
            g.MoveCursor(nStep > 0 ? nStep : 1, bShift);
        } else {
            g.MoveCursorRight(bShift);
        }
        break;
    case VK_UP: g.ZoomIn(); break;
    case VK_DOWN: g.ZoomOut(); break;
    default: break;
    }
    CItem::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CKLineItem::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The chart sees the click before the strips do, so whatever it changes in the selection is
    // already in place when a tab handler reads it.
    m_graph.OnLButtonDown(point);
    if (m_bShowTabs) {
        // OnTabClick runs only on a hit, and the tab becomes current only if it returns TRUE.
        if (CTSKTabManagerItem* pTab = CTSKTabManager::HitTest(point); pTab && OnTabClick(pTab))
            CTSKTabManager::ClickTab(pTab);
        if (CTSKTab2ManagerItem* pTab = CTSKTab2Manager::HitTest(point); pTab) {
            if (OnTab2Click(pTab))
                CTSKTab2Manager::ClickTab(pTab);
            // The fund-flow windows need the records: ask for them while none arrived.
            if (m_graph.m_bFundFlowLoaded && m_graph.m_fundFlow.GetSize() > 0)
                Invalidate(TRUE);
            else
                Reload();
        }
    }
    CItem::OnLButtonDown(nFlags, point);
}

void CKLineItem::OnLButtonUp(UINT nFlags, CPoint point)
{
    m_graph.OnLButtonUp(point);
    CItem::OnLButtonUp(nFlags, point);
}

void CKLineItem::OnMouseMove(UINT nFlags, CPoint point)
{
    m_graph.OnMouseMove(point);
    CItem::OnMouseMove(nFlags, point);
}

void CKLineItem::OnRButtonDown(UINT nFlags, CPoint point)
{
    m_graph.OnRButtonDown(point);
    CItem::OnRButtonDown(nFlags, point);
}

void CKLineItem::OnRButtonUp(UINT nFlags, CPoint point)
{
    m_graph.OnRButtonUp(point);
    CItem::OnRButtonUp(nFlags, point);
}

void CKLineItem::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    m_graph.OnLButtonDblClk(point);
    CItem::OnLButtonDblClk(nFlags, point);
}

// --- Commands ---------------------------------------------------------------------------------

void CKLineItem::OnIntervalStat()
{
    CStockGraph& g = m_graph;
    // An interval needs at least two bars; equal ends count as no selection.
    if (g.m_nSelFirst >= g.m_nSelLast)
        return;
    CKData* pBars = g.GetKData(g.m_nKType);
    // Stays null without a data-request object or finance table, and is passed on to the
    // statistics that way.
    const stockfinance_t* pFinance = nullptr;
    if (m_pDataRequest) {
        if (IFinanceTable* pTable = m_pDataRequest->GetFinanceTable())
            pFinance = pTable->FindByCode(g.m_stock.m_szCode, g.m_stock.m_dwMarket);
        g.m_pFinance = pFinance;
    }
    RunIntervalStats(this, g.m_nKType, g.m_nSelFirst, g.m_nSelLast, pBars, pFinance);
}

void CKLineItem::OnOverlayAdd()
{
    stockkey_t picked{};
    // Closing the picker without a pick keeps the overlay as it was and asks for nothing.
    if (!PickOverlayStock(m_graph.m_stock, &picked, this))
        return;
    m_graph.SetOverlay(picked);
    // Day bars are requested whatever period is shown. In the day period RequestData asks for them
    // again on each Reload while the overlay is on.
    if (m_pDataRequest)
        m_pDataRequest->RequestKDataDay(&picked, GetTodayDate(), 0, GetStockProfile()->m_bPaging);
}

void CKLineItem::OnOverlayRemove()
{
    m_graph.RemoveOverlay();
    Invalidate(TRUE);
}

void CKLineItem::OnStockBlocks() { ShowStockBlocks(m_graph.m_stock, this); }

void CKLineItem::IndicatorsChanged(BOOL bRelayout)
{
    m_graph.m_techSet.ReleaseAllCaches();
    if (bRelayout)
        m_graph.m_bRelayout = TRUE;
    Invalidate(TRUE);
}

void CKLineItem::OnTechAdd()
{
    tech_chooser_t chooser;
    chooser.nInitTechId = m_graph.m_nSelTech;
    chooser.bAddMode = TRUE;
    // The chooser's outcome is not checked, so the indicators are recomputed and laid out again
    // even if nothing was picked.
    RunTechChooser(this, chooser);
    IndicatorsChanged(TRUE);
}

void CKLineItem::OnTechSelect()
{
    // Replacing needs a window as its target: -1 means none is selected, and a main-chart
    // indicator belongs to no window.
    if (m_graph.m_nSelWindow == -1 || MainChartSelected())
        return;
    tech_chooser_t chooser;
    chooser.nReplaceIndex = m_graph.m_nSelWindow;
    chooser.nInitTechId = m_graph.m_nSelTech;
    chooser.bReplaceMode = TRUE;
    RunTechChooser(this, chooser);
    // One indicator takes the place of another in the same window, so no new layout is requested.
    IndicatorsChanged(FALSE);
}

void CKLineItem::OnTechDefault()
{
    GetStockProfile()->LoadDefaultTechs();
    IndicatorsChanged(TRUE);
}

void CKLineItem::OnTechSave()
{
    // The box says what the write did: a file that cannot be written is no saved default.
    if (SaveTechsAsDefault())
        MessageBox(L"成功保存当前指标为默认指标!", nullptr, MB_OK);
    else
        MessageBox(L"保存默认指标失败!", nullptr, MB_OK | MB_ICONWARNING);
    Invalidate(TRUE);
}

void CKLineItem::OnTechNote()
{
    // -1 means that no indicator is selected.
    if (m_graph.m_nSelTech != -1)
        OpenTechNotes(m_graph.m_nSelTech);
    Invalidate(TRUE);
}

void CKLineItem::OnTechParam()
{
    if (m_graph.m_nSelTech == -1)
        return;
    tech_chooser_t chooser;
    chooser.nInitTechId = m_graph.m_nSelTech;
    RunTechChooser(this, chooser);
    IndicatorsChanged(FALSE);
}

BOOL CKLineItem::MainChartSelected() const
{
    // With the main chart selected the selection names its indicator, not a window.
    return IsMainChartTech(m_graph.m_nSelTech);
}

// With MA (1) selected, SAR (6) is accepted and KDJ (30) refused. With a window or nothing
// selected, every indicator is accepted.
BOOL CKLineItem::PutsIntoSelection(int nTechId) const
{
    // With the main chart selected no window is: only a main-chart indicator has a place there.
    return !MainChartSelected() || IsMainChartTech(nTechId);
}

void CKLineItem::OnTechDelete()
{
    // There is no window to delete.
    if (MainChartSelected())
        return;
    GetStockProfile()->RemoveTech(m_graph.m_nSelWindow);
    IndicatorsChanged(TRUE);
}

void CKLineItem::OnWindowsCommand(UINT nID)
{
    // One window means the main chart alone, which is an empty list. The other commands pass their
    // offset plus one: ID_KLINE_WINDOWS_1 + 2 asks for a count of 3.
    if (nID == ID_KLINE_WINDOWS_1)
        GetStockProfile()->GetTechs().RemoveAll();
    else
        GetStockProfile()->SetWindowCount(static_cast<int>(nID - ID_KLINE_WINDOWS_1) + 1);
    m_graph.m_bRelayout = TRUE;
    Invalidate(TRUE);
}

void CKLineItem::OnSwitchToRealtime()
{
    stockkey_t key{};
    GetStockKey(&key);
    NotifyParent(WM_KLINE_TO_REALTIME, static_cast<WPARAM>(m_nIndex), reinterpret_cast<LPARAM>(&key));
}

void CKLineItem::OnSelectIndex(UINT nID)
{
    const std::size_t nPos = nID - ID_KLINE_INDEX_FIRST;
    // The command range is fixed while the list of choices varies in length, so an id past its end
    // is ignored.
    if (nPos >= m_graph.m_arrIndexChoices.size())
        return;
    // Copied so that the pointer sent stays valid even if the parent's handling changes the
    // chart's list of choices.
    stockkey_t key = m_graph.m_arrIndexChoices[nPos];
    NotifyParent(WM_KLINE_SELECT_INDEX, static_cast<WPARAM>(m_nIndex), reinterpret_cast<LPARAM>(&key));
}

void CKLineItem::OnAddSelfSelect()
{
    stockkey_t key{};
    if (!GetStockKey(&key) || !m_pDataRequest)
        return;
    m_pDataRequest->AddSelfSelectStk(key.m_szCode, key.m_dwMarket);
    // Sent after the stock is added, so that a parent rereading the list in response does so after
    // the request.
    NotifyParent(WM_OWNLIST_CHANGED, 0, 0);
}

void CKLineItem::OnBaseInfo()
{
    stockkey_t key{};
    GetStockKey(&key);
    NotifyParent(WM_SHOW_BASEINFO, static_cast<WPARAM>(m_nIndex), reinterpret_cast<LPARAM>(&key));
}

void CKLineItem::OnRankList()
{
    CtrellisDlg* pMain = GetExistingMainDlg();
    if (m_graph.m_stock.m_szCode[0] == '\0' || !pMain)
        return;
    // Zeroed first: the strncpy below copies at most one byte less than the field holds, so the
    // last byte remains the terminator.
    viewcmd_t cmd{};
    cmd.nKind = 2;
    cmd.nViewId = VIEW_RANKLIST;
    cmd.dwMarket = m_graph.m_stock.m_dwMarket;
    // The length comes from the destination, so m_szCode must be at least as large as cmd.szCode.
    std::memcpy(cmd.szCode, m_graph.m_stock.m_szCode, sizeof cmd.szCode);
    std::strncpy(cmd.szCmd, "rtToList", sizeof cmd.szCmd - 1);
    pMain->m_PanelMag.ShowView(&cmd);
}
