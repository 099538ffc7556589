/*
 * Lays out and runs the market overview: three quadrants that switch between a minute chart and a
 * K-line chart, with four stock lists around them. OnCreate makes both charts of a quadrant at
 * once, and m_bShowKLine decides which of the two is visible and gets loaded. Messages from the
 * lists and charts then give the quadrants new stocks. Chart commands act on the focused quadrant,
 * which is kept as a copy of the clicked rectangle and found again by comparing rectangles.
 * PreTranslateMessage sees clicks and keys before the child views do, so it can record that
 * quadrant and pass the keys on to its chart.
 */
#include "panels/PanoramaPanel.h"

#include "core/ChartDraw.h"
#include "core/ColorFont.h"
#include "core/StockHelpers.h"
#include "core/StockKey.h"
#include "core/TrellisDlg.h"
#include "core/ViewIds.h"
#include "core/ViewMessages.h"
#include "core/ViewRecords.h"
#include "kline/KLineItem.h"
#include "panels/ListItem.h"
#include "panels/PanelViews.h"
#include "realtime/RealtimeItem.h"

#include <cstring>

IMPLEMENT_DYNCREATE(CPanoramaPanel, CPanel)

BEGIN_MESSAGE_MAP(CPanoramaPanel, CPanel)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_OWNLIST_ROW_SELECTED, OnOwnListRowSelected)
    ON_MESSAGE(WM_RANK_ROW_SELECTED, OnRankRowSelected)
    ON_MESSAGE(WM_REALTIME_TO_KLINE, OnRealtimeToKLine)
    ON_MESSAGE(WM_KLINE_TO_REALTIME, OnKLineToRealtime)
    ON_MESSAGE(WM_REALTIME_SELECT_INDEX, OnRealtimeSelectIndex)
    ON_MESSAGE(WM_KLINE_SELECT_INDEX, OnKLineSelectIndex)
    ON_MESSAGE(WM_OWNLIST_CHANGED, OnOwnListChanged)
    ON_MESSAGE(WM_SHOW_BASEINFO, OnShowBaseInfo)
END_MESSAGE_MAP()

namespace {

constexpr int kTitleHeight = 20;
constexpr int kBarWidth = 16;    // the lists' vertical bars stand right of them
constexpr int kTopListGap = 18;  // room for a top-ten list's horizontal bar
// Charts and lists share some of these ids, so reach the views through the panel's member pointers
// and not by control id.
constexpr UINT kMinuteIds[3] = {332, 333, 334};
constexpr UINT IDC_PANORAMA_KLINE = 332;
// Kinds and ids follow the order of pLists in OnCreate: the two top-ten lists, the bottom list,
// the side list.
constexpr int kListKinds[4] = {16, 17, 18, 19};
constexpr UINT kListIds[4] = {331, 332, 333, 334};
// Both view tables are indexed by quadrant: the first two open index pages, the third a stock
// page.
constexpr int kMinuteViews[3] = {VIEW_INDEX_REALTIME, VIEW_INDEX_REALTIME, VIEW_STOCK_REALTIME};
constexpr int kKLineViews[3] = {VIEW_INDEX_KLINE, VIEW_INDEX_KLINE, VIEW_STOCK_KLINE};
const wchar_t* const kTopTitles[2] = {L"排名前十 -- 上证A股", L"排名前十 -- 深证A股"};
constexpr wchar_t kSideTitle[] = L"板块排行榜";

bool HasCode(LPARAM lParam)
{
    const auto* pKey = reinterpret_cast<const stockkey_t*>(lParam);
    return pKey && pKey->m_szCode[0] != '\0';
}

} // namespace

// For 1000 × 600, w3 is 300, w6 600, h3 200 and h23 400. Quadrant A is then (0, 0, 300, 200),
// quadrant C (599, 400, 1000, 600), the first top list (300, 20, 584, 182) and the side list (600,
// 20, 984, 400). The 16 pixels missing at the right of a list are the place of its vertical bar.
panoramalayout_t ComputePanoramaLayout(int cx, int cy)
{
    // Integer division rounds down, so 2 * w3 can fall a pixel short of w6: a width of 1005 gives
    // 602 and 603. The same holds for 2 * h3 and h23.
    const int w3 = cx * 3 / 10;
    const int w6 = cx * 3 / 5;
    const int h3 = cy / 3;
    const int h23 = cy * 2 / 3;
    panoramalayout_t l;
    l.rcQuad = {CRect(0, 0, w3, h3), CRect(0, h3, w3, h23), CRect(w6 - 1, h23, cx, cy)};
    l.rcTopList = {CRect(w3, kTitleHeight, 2 * w3 - kBarWidth, h3 - kTopListGap),
                   CRect(w3, h3 + kTitleHeight, 2 * w3 - kBarWidth, 2 * h3 - kTopListGap)};
    l.rcBottomList = CRect(0, h23, w6 - 1 - kBarWidth, cy);
    l.rcSideList = CRect(2 * w3, kTitleHeight, cx - kBarWidth, h23);
    // A title box spans from its list's left to past its bar, above the list.
    const auto title = [](const CRect& rcList) {
        return CRect(rcList.left, rcList.top - kTitleHeight, rcList.right + kBarWidth, rcList.top);
    };
    l.rcTopTitle = {title(l.rcTopList[0]), title(l.rcTopList[1])};
    l.rcSideTitle = title(l.rcSideList);
    return l;
}

int IndexToTopCategory(const char* szCode)
{
    static const struct {
        const char* szCode;
        int nCategory;
    } kCategories[] = {
        {"399001", 100003}, {"399005", 110004}, {"399006", 110005}, {"000002", 110002},
        {"000003", 120002}, {"000011", 130001}, {"399107", 110003}, {"399108", 120003},
    };
    if (!szCode)
        return 0;
    // Comparing seven characters takes in the closing zero of a six-digit code, so a longer code
    // that merely starts the same does not match.
    for (const auto& c : kCategories)
        if (std::strncmp(szCode, c.szCode, 7) == 0)
            return c.nCategory;
    return 0;
}

CPanoramaPanel::CPanoramaPanel() { m_rcFocus.SetRectEmpty(); }

void CPanoramaPanel::SetViewId(int nViewId) { m_nViewId = nViewId ? nViewId : VIEW_PANORAMA; }

void CPanoramaPanel::OnViewCommand(viewcmd_t*) {}

// Changes the stored rectangles and moves no window; PlaceViews has to follow once the views
// exist.
void CPanoramaPanel::ApplyLayout(int cx, int cy)
{
    const panoramalayout_t l = ComputePanoramaLayout(cx, cy);
    m_rcQuad = l.rcQuad;
    m_rcTopList = l.rcTopList;
    m_rcBottomList = l.rcBottomList;
    m_rcSideList = l.rcSideList;
    m_rcTopTitle = l.rcTopTitle;
    m_rcSideTitle = l.rcSideTitle;
}

int CPanoramaPanel::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CPanel::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The views below are created straight into these rectangles, so the layout must be known
    // first.
    ApplyLayout(lpCreateStruct->cx, lpCreateStruct->cy);
    const stockkey_t starts[3] = {*GetShIndexKey(), *GetSzIndexKey(), *GetDefaultStockKey()};
    // Only the data-request object is handed on: the panorama's views choose no categories.
    const auto withoutCategories = [](CItem* pItem) { pItem->m_pCategoryMgr = nullptr; };
    for (int q = 0; q < 3; ++q) {
        m_pRealtime[q] = CreatePanelView<CRealtimeItem>(this, RUNTIME_CLASS(CRealtimeItem), kMinuteIds[q], m_rcQuad[q],
                                                        [&](CRealtimeItem* p) {
                                                            withoutCategories(p);
                                                            p->m_bShowSubChart = 0;
                                                        });
        // Sets the stock without loading it; ReloadQuadrants does that at the end. The K-line
        // charts get no stock here but receive one when their quadrant switches to them, or from a
        // ranking row for the third.
        if (m_pRealtime[q])
            m_pRealtime[q]->SetStock(starts[q], 0);
    }
    for (int q = 0; q < 3; ++q)
        m_pKLine[q] = CreatePanelView<CKLineItem>(this, RUNTIME_CLASS(CKLineItem), IDC_PANORAMA_KLINE, m_rcQuad[q],
                                                  [&](CKLineItem* p) {
                                                      withoutCategories(p);
                                                      p->m_bShowTabs = 0;
                                                  });
    const CRect rcLists[4] = {m_rcTopList[0], m_rcTopList[1], m_rcBottomList, m_rcSideList};
    CListItem* pLists[4] = {};
    for (int i = 0; i < 4; ++i)
        pLists[i] = CreatePanelView<CListItem>(this, RUNTIME_CLASS(CListItem), kListIds[i], rcLists[i], [&](CListItem* p) {
            withoutCategories(p);
            p->SetListKind(kListKinds[i]);
        });
    m_pTopList = {pLists[0], pLists[1]};
    m_pBottomList = pLists[2];
    m_pSideList = pLists[3];
    // CreatePanelView does not enter a view in the panel's item list, so that is done here; a view
    // that could not be made is left out.
    for (CItem* pItem : {static_cast<CItem*>(m_pRealtime[0]), static_cast<CItem*>(m_pRealtime[1]),
                         static_cast<CItem*>(m_pRealtime[2]), static_cast<CItem*>(m_pKLine[0]),
                         static_cast<CItem*>(m_pKLine[1]), static_cast<CItem*>(m_pKLine[2]),
                         static_cast<CItem*>(pLists[0]), static_cast<CItem*>(pLists[1]),
                         static_cast<CItem*>(pLists[2]), static_cast<CItem*>(pLists[3])})
        if (pItem)
            AddItem(pItem);
    // All six charts were created visible, so one of each pair has to be hidden now; the modes
    // start at 0, which leaves the minute charts.
    ApplyQuadrantModes();
    ReloadQuadrants();
    return 0;
}

void CPanoramaPanel::OnSize(UINT nType, int cx, int cy)
{
    CPanel::OnSize(nType, cx, cy);
    ApplyLayout(cx, cy);
    PlaceViews();
}

void CPanoramaPanel::PlaceViews()
{
    const auto place = [](CWnd* pWnd, const CRect& rc) { PlaceWindow(pWnd, rc.left, rc.top, rc.Width(), rc.Height()); };
    // The hidden chart of a quadrant is placed as well, so a later switch needs to show it and
    // nothing more.
    for (int q = 0; q < 3; ++q) {
        place(m_pRealtime[q], m_rcQuad[q]);
        place(m_pKLine[q], m_rcQuad[q]);
    }
    place(m_pTopList[0], m_rcTopList[0]);
    place(m_pTopList[1], m_rcTopList[1]);
    place(m_pBottomList, m_rcBottomList);
    place(m_pSideList, m_rcSideList);
}

// OnDraw fills the whole client area itself, so erasing first would only add flicker.
BOOL CPanoramaPanel::OnEraseBkgnd(CDC*) { return TRUE; }

void CPanoramaPanel::ApplyQuadrantModes()
{
    for (int q = 0; q < 3; ++q) {
        ShowWindowIf(m_pKLine[q], m_bShowKLine[q] ? TRUE : FALSE);
        ShowWindowIf(m_pRealtime[q], m_bShowKLine[q] ? FALSE : TRUE);
    }
}

void CPanoramaPanel::ReloadQuadrants()
{
    // A hidden chart is not loaded here; it requests its data when a switch or a selection gives
    // it a stock.
    for (int q = 0; q < 3; ++q)
        if (CItem* pChart = VisibleChart(q))
            pChart->Reload();
}

CItem* CPanoramaPanel::VisibleChart(int nQuad) const
{
    // Accepts the -1 of FocusedQuadrant and QuadrantAt and answers null, so callers can pass their
    // result on and test just the chart.
    if (nQuad < 0 || nQuad > 2)
        return nullptr;
    return m_bShowKLine[nQuad] ? static_cast<CItem*>(m_pKLine[nQuad]) : static_cast<CItem*>(m_pRealtime[nQuad]);
}

int CPanoramaPanel::FocusedQuadrant() const
{
    for (int q = 0; q < 3; ++q)
        if (m_rcQuad[q] == m_rcFocus)
            return q;
    return -1;
}

int CPanoramaPanel::QuadrantAt(CPoint point) const
{
    for (int q = 0; q < 3; ++q)
        if (m_rcQuad[q].PtInRect(point))
            return q;
    return -1;
}

void CPanoramaPanel::ShowStockIn(const stockkey_t* pKey, CItem* pChart)
{
    // Without a key the chart keeps the stock it has; the callers have set the quadrant's mode
    // already, so the switch itself still happens.
    if (!pKey || !pChart)
        return;
    stockkey_t shown{};
    // Switching to and fro with the same stock ends here and costs no new request.
    if (pChart->GetStockKey(&shown) && IsSameStock(shown.m_dwMarket, shown.m_szCode, *pKey))
        return;
    pChart->SetStock(*pKey, 0);
    pChart->Reload();
}

void CPanoramaPanel::RetargetTopList(int nQuad, const stockkey_t& key)
{
    // The third quadrant shows a single stock and has no top-ten list beside it.
    if (nQuad != 0 && nQuad != 1)
        return;
    CListItem* pList = m_pTopList[nQuad];
    // Index 399006 gives category 110005, while 000001 is answered here with 100002. A code in
    // neither place gives category 0, and the list is still asked to sort again.
    const int nCategory = std::strncmp(key.m_szCode, "000001", 7) == 0 ? 100002 : IndexToTopCategory(key.m_szCode);
    if (pList && pList->IsTopList()) {
        pList->m_nCategoryId = nCategory;
        pList->RequestSort();
    }
}

void CPanoramaPanel::OnHide()
{
    for (CListItem* pList : Lists())
        RunListRefresh(pList, FALSE);
}

void CPanoramaPanel::OnShow()
{
    for (CListItem* pList : Lists())
        RunListRefresh(pList, TRUE);
    if (m_pBottomList)
        m_pBottomList->ReloadIfFavourites();
}

void CPanoramaPanel::RedrawAll()
{
    // The cells are recoloured before the base class redraws, so that the redraw finds the new
    // colours in place.
    for (CListItem* pList : Lists())
        if (pList)
            pList->RecolourCells();
    CPanel::RedrawAll();
}

LRESULT CPanoramaPanel::OnOwnListRowSelected(WPARAM, LPARAM lParam)
{
    if (HasCode(lParam) && m_pBottomList) {
        // The stock is linked before the tab is chosen, so the tab opens with the new stock
        // already set.
        m_pBottomList->SetLinkedStock(*reinterpret_cast<const stockkey_t*>(lParam));
        m_pBottomList->SelectTab(1);
    }
    return 0;
}

LRESULT CPanoramaPanel::OnRankRowSelected(WPARAM, LPARAM lParam)
{
    if (!HasCode(lParam))
        return 0;
    // A copy, so that both charts get the same stock even if the sender's memory behind lParam
    // changes while the first one reloads.
    const stockkey_t key = *reinterpret_cast<const stockkey_t*>(lParam);
    // The hidden chart takes the stock too; when the quadrant is switched later, ShowStockIn finds
    // it already shown and requests nothing.
    for (CItem* pChart : {static_cast<CItem*>(m_pRealtime[2]), static_cast<CItem*>(m_pKLine[2])})
        if (pChart) {
            pChart->SetStock(key, 0);
            pChart->Reload();
        }
    return 0;
}

LRESULT CPanoramaPanel::OnRealtimeToKLine(WPARAM, LPARAM lParam)
{
    // The quadrant comes from the last click and not from the message. PreTranslateMessage records
    // a click before the chart receives it, so a command chosen in a chart finds its own quadrant
    // here.
    const int q = FocusedQuadrant();
    if (q >= 0) {
        // The mode is set first and ApplyQuadrantModes runs last, so the chart has its new stock
        // before it becomes visible.
        m_bShowKLine[q] = 1;
        ShowStockIn(reinterpret_cast<const stockkey_t*>(lParam), m_pKLine[q]);
    }
    ApplyQuadrantModes();
    return 0;
}

LRESULT CPanoramaPanel::OnKLineToRealtime(WPARAM, LPARAM lParam)
{
    const int q = FocusedQuadrant();
    if (q >= 0) {
        m_bShowKLine[q] = 0;
        ShowStockIn(reinterpret_cast<const stockkey_t*>(lParam), m_pRealtime[q]);
    }
    ApplyQuadrantModes();
    return 0;
}

LRESULT CPanoramaPanel::OnRealtimeSelectIndex(WPARAM, LPARAM lParam)
{
    const int q = FocusedQuadrant();
    if (!HasCode(lParam) || q < 0)
        return 0;
    const stockkey_t key = *reinterpret_cast<const stockkey_t*>(lParam);
    // Just the minute chart is loaded; the K-line chart of the quadrant catches up through
    // ShowStockIn when it is switched to.
    if (m_pRealtime[q]) {
        m_pRealtime[q]->SetStock(key, 0);
        m_pRealtime[q]->Reload();
    }
    RetargetTopList(q, key);
    return 0;
}

LRESULT CPanoramaPanel::OnKLineSelectIndex(WPARAM, LPARAM lParam)
{
    const int q = FocusedQuadrant();
    if (!HasCode(lParam) || q < 0)
        return 0;
    const stockkey_t key = *reinterpret_cast<const stockkey_t*>(lParam);
    if (m_pKLine[q]) {
        m_pKLine[q]->SetStock(key, 0);
        m_pKLine[q]->Reload();
    }
    // Keeps the neighbouring top-ten list in step with the index, as the minute chart's handler
    // does; for the third quadrant nothing happens.
    RetargetTopList(q, key);
    return 0;
}

LRESULT CPanoramaPanel::OnShowBaseInfo(WPARAM, LPARAM lParam)
{
    // The key goes on unchecked, because a null key or an empty code opens nothing there.
    ShowBaseInfoViewOf(reinterpret_cast<const stockkey_t*>(lParam));
    return 0;
}

LRESULT CPanoramaPanel::OnOwnListChanged(WPARAM, LPARAM)
{
    if (m_pBottomList)
        m_pBottomList->ReloadIfFavourites();
    return 0;
}

// The panel keeps the keyboard it is given: its keys go to the chart of the focused quadrant
// (PreTranslateMessage), whichever view holds the focus.
void CPanoramaPanel::OnSetFocus(CWnd* pOldWnd) { CView::OnSetFocus(pOldWnd); }

BOOL CPanoramaPanel::PreTranslateMessage(MSG* pMsg)
{
    // The conversion below needs both a message and a live window.
    if (!pMsg || !m_hWnd)
        return CPanel::PreTranslateMessage(pMsg);
    // The message carries the pointer in screen coordinates, while the quadrants are in client
    // coordinates.
    CPoint point = pMsg->pt;
    ScreenToClient(&point);
    switch (pMsg->message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        // Takes the keyboard for the panel. The click is not used up: it goes on to the base
        // class, and from there can still reach the view under the pointer.
        SetFocus();
        const int q = QuadrantAt(point);
        if (q >= 0)
            m_rcFocus = m_rcQuad[q];
        break;
    }
    case WM_LBUTTONDBLCLK: {
        viewcmd_t cmd{};
        cmd.nKind = 1;
        const int q = QuadrantAt(point);
        if (q >= 0) {
            // On the second quadrant with its K-line chart showing, this gives VIEW_INDEX_KLINE;
            // the chart's own stock goes along below. If the chart has none, market and code stay
            // zero.
            cmd.nViewId = m_bShowKLine[q] ? kKLineViews[q] : kMinuteViews[q];
            stockkey_t key{};
            if (CItem* pChart = VisibleChart(q); pChart && pChart->GetStockKey(&key)) {
                cmd.dwMarket = key.m_dwMarket;
                std::memcpy(cmd.szCode, key.m_szCode, sizeof cmd.szCode);
            }
            m_rcFocus = m_rcQuad[q];
        }
        ApplyQuadrantModes();
        ShowViewInMain(&cmd);
        // The double click ends here and does not reach the chart.
        return TRUE;
    }
    case WM_KEYDOWN:
        if (CItem* pChart = VisibleChart(FocusedQuadrant()); pChart && pChart->GetSafeHwnd())
            pChart->SendMessage(WM_KEYDOWN, pMsg->wParam, 0);
        // Key presses stop here even when no quadrant has been clicked yet, so a list that holds
        // the focus does not receive them.
        return TRUE;
    default:
        break;
    }
    return CPanel::PreTranslateMessage(pMsg);
}

void CPanoramaPanel::OnDraw(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    CColorFont* pColors = GetColorFont();
    // Covers the entire client area, which OnEraseBkgnd relies on.
    pDC->FillSolidRect(&rc, pColors->m_clrRoles[CColorFont::clrBaseBK]);
    CFont* pOldFont = SelectLogFont(pDC, pColors->m_lfNormal[CColorFont::lfGraphMiddle]);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(pColors->m_clrRoles[CColorFont::clrText]);
    const COLORREF clrBorder = pColors->m_clrRoles[CColorFont::clrBorder];
    const struct {
        const CRect* pRect;
        const wchar_t* szTitle;
    } titles[] = {{&m_rcSideTitle, kSideTitle}, {&m_rcTopTitle[0], kTopTitles[0]}, {&m_rcTopTitle[1], kTopTitles[1]}};
    for (const auto& t : titles) {
        // A copy, because DrawText takes a rectangle it may write to and the stored layout must
        // stay as it is.
        CRect rcTitle = *t.pRect;
        DrawRectFrame(clrBorder, pDC, rcTitle);
        pDC->DrawText(t.szTitle, -1, &rcTitle, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    CPen pen(PS_SOLID, 1, clrBorder);
    CPen* pOldPen = pDC->SelectObject(&pen);
    // The same fractions as in ComputePanoramaLayout; change both together, or the lines leave the
    // edges of the views.
    const int w3 = rc.Width() * 3 / 10, w6 = rc.Width() * 3 / 5, h23 = rc.Height() * 2 / 3;
    pDC->MoveTo(0, h23);
    pDC->LineTo(w6, h23);
    pDC->MoveTo(w3, 0);
    pDC->LineTo(w3, h23);
    // The pen must be out of the device context before it is destroyed at the end of this method.
    pDC->SelectObject(pOldPen);
    if (pOldFont)
        pDC->SelectObject(pOldFont);
}
