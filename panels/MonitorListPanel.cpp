/*
 * Fills a page with two lists and a chart, placed by the leaves of a splitter layout, and keeps
 * the lists and the chart on related stocks. OnCreate loads the layout and hangs a view on each
 * leaf it knows; resizing, an edge drag and a chart switch all end in PlaceViews, which turns leaf
 * rectangles into window positions. A chosen row arrives as WM_LIST_ROW_SELECTED, and the panel
 * sends itself the same message when code chooses a sector. The two charts share one leaf,
 * remembered in m_nChartNode, and SwitchChart decides which of them that leaf refers to.
 */
#include "panels/MonitorListPanel.h"

#include "core/ColorFont.h"
#include "core/HostPath.h"
#include "core/StockHelpers.h"
#include "core/StockKey.h"
#include "core/ViewMessages.h"
#include "core/ViewRecords.h"
#include "kline/KLineItem.h"
#include "panels/ListItem.h"
#include "panels/PanelViews.h"
#include "platform/base/files.h"
#include "platform/base/textcodec.h"
#include "platform/kit/CMemDC.h"
#include "platform/res/XmlText.h"
#include "realtime/RealtimeItem.h"

#include <algorithm>
#include <climits>
#include <cstring>

IMPLEMENT_DYNCREATE(CMonitorListPanel, CPanel)

BEGIN_MESSAGE_MAP(CMonitorListPanel, CPanel)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_LIST_ROW_SELECTED, OnListRowSelected)
    ON_MESSAGE(WM_SHOW_BASEINFO, OnShowBaseInfo)
    ON_MESSAGE(WM_REALTIME_TO_KLINE, OnRealtimeToKLine)
    ON_MESSAGE(WM_KLINE_TO_REALTIME, OnKLineToRealtime)
    ON_MESSAGE(WM_LAYOUT_CREATE_VIEW, OnLayoutCreateView)
    ON_MESSAGE(WM_LAYOUT_SHOW_VIEW, OnLayoutShowView)
END_MESSAGE_MAP()

namespace {

// OnSize starts the layout's root at this y and OnDraw rules a line there, so the tab strip and
// the layout meet without overlapping.
constexpr int kTabRowHeight = 20;
constexpr int kBarWidth = 16;
constexpr int kChartColumn = 416; // the border line stands this far left of the right edge
constexpr UINT IDC_MONITOR_SECTORS = 330;
constexpr UINT IDC_MONITOR_STOCKS = 331;
constexpr UINT IDC_MONITOR_KLINE = 332;
constexpr UINT IDC_MONITOR_MINUTE = 331;
// Indexed by the tab number, so the order must stay that of m_tabs as OnCreate fills it.
constexpr int kSectorKinds[2] = {9, 11}; // list kinds of the two tabs
constexpr int kStockListKind = 12;

} // namespace

CRect MonitorViewRect(const layoutnode_t& node)
{
    const int x = LayoutTrunc(node.left + 1);
    const int y = LayoutTrunc(node.top + 1);
    // The extents are taken from the already shifted x and y, so one more pixel off the far side
    // completes the margin. A stock leaf from (1, 20) to (201, 400) gives x 2, y 21, cx 198 and cy
    // 378; the bars then leave 182 by 362, so the view ends at (184, 383).
    int cx = LayoutTrunc(node.right - x - 1);
    int cy = LayoutTrunc(node.bottom - y - 1);
    if (node.data == MONITOR_SECTORS || node.data == MONITOR_STOCKS)
        cx -= kBarWidth;
    if (node.data == MONITOR_STOCKS)
        cy -= kBarWidth;
    // A leaf smaller than its margins holds an empty view, never one of negative size; a leaf
    // far outside the window (a file's own rectangle) ends at the edge of the coordinates.
    const auto end = [](int from, int extent) {
        // The sum is made in 64 bits because from + extent could overflow an int before the clamp
        // sees it.
        return static_cast<int>(std::min<long long>(INT_MAX, static_cast<long long>(from) + std::max(extent, 0)));
    };
    return CRect(x, y, end(x, cx), end(y, cy));
}

std::string ReadFirstBlockId()
{
    const std::optional<std::string> bytes = plat::ReadFileBytes(L".\\BlockDef.xml");
    if (!bytes)
        return {};
    TiXmlDocument doc;
    if (!plat::ParseXmlText(doc, *bytes, "BlockDef.xml", TIXML_ENCODING_LEGACY))
        return {};
    const TiXmlElement* pRoot = doc.FirstChildElement("BlockDef");
    // A missing root leaves e null, so the loop is skipped and the result is empty. The search
    // moves on only past elements that have no child at all.
    for (const TiXmlElement* e = pRoot ? pRoot->FirstChildElement("BlockType") : nullptr; e; e = e->NextSiblingElement())
        if (const TiXmlElement* pChild = e->FirstChildElement()) {
            // The first child found settles the answer: without an ID the result is empty, and
            // later siblings are not tried.
            const char* szId = pChild->Attribute("ID");
            return szId ? szId : "";
        }
    return {};
}

CMonitorListPanel::CMonitorListPanel() : m_layout(std::make_unique<QN::CUITree>())
{
    // The helper borrows both pointers. They point at this panel and at its own member, which is
    // declared before m_mouse and so is destroyed after it.
    m_mouse.m_pOwner = this;
    m_mouse.m_pContain = &m_layout;
    m_strLayoutPath = plat::WideToGbk(std::wstring(MakeHostPath(L"\\SpltConfig\\SPMonitorListPanel.xml").GetString()));
}

CMonitorListPanel::~CMonitorListPanel() = default;

void CMonitorListPanel::SetViewId(int nViewId)
{
    if (nViewId != 0)
        m_nViewId = nViewId;
}

void CMonitorListPanel::OnViewCommand(viewcmd_t* pCmd)
{
    // Commands of any other kind are ignored here, as is a null command.
    if (pCmd && pCmd->nKind == 1)
        SetStock(MakeStockKey(pCmd->dwMarket, pCmd->szCode));
}

void CMonitorListPanel::SetStock(stockkey_t key)
{
    CPanel::SetStock(key);
    // A sector given to the page once it was shown is chosen as a click on its row chooses it:
    // the stock list and the chart follow. Before, the first showing chooses it.
    if (key.m_dwMarket == MARKET_CNBI && key.m_szCode[0] != '\0' && ::IsWindow(m_hWnd) && !m_bFirstShow)
        SelectSector(key);
}

void CMonitorListPanel::SelectSector(stockkey_t key)
{
    // The row is moved first when the layout has a sector list; without one the stock list and the
    // chart still follow through the message.
    if (CListItem* pSectors = SectorList())
        pSectors->GoToStockCode(key);
    // The message carries the address of this by-value parameter. That works because SendMessage
    // returns only after the handler has run; a posted message would find the key gone. The wParam
    // of 0 marks the key as a sector, so the stock list is refilled too.
    SendMessage(WM_LIST_ROW_SELECTED, 0, reinterpret_cast<LPARAM>(&key));
}

CItem* CMonitorListPanel::MakeView(int nData)
{
    // Views start with an empty rectangle, since the callers run PlaceViews once the leaf knows
    // its view.
    const CRect rc(0, 0, 0, 0);
    const auto noCategories = [](CItem* p) { p->m_pCategoryMgr = nullptr; };
    CItem* pView = nullptr;
    switch (nData) {
    case MONITOR_SECTORS:
    case MONITOR_STOCKS: {
        // The sector list starts with the kind of the first tab, in step with m_nCurTab starting
        // at 0.
        const int nKind = nData == MONITOR_SECTORS ? kSectorKinds[0] : kStockListKind;
        pView = CreatePanelView<CListItem>(this, RUNTIME_CLASS(CListItem),
                                           nData == MONITOR_SECTORS ? IDC_MONITOR_SECTORS : IDC_MONITOR_STOCKS, rc,
                                           [&](CListItem* p) {
                                               noCategories(p);
                                               p->SetListKind(nKind);
                                           });
        break;
    }
    case MONITOR_KLINE:
        // The chart is also kept in a member, because the layout holds only the chart its leaf
        // shows now; SwitchChart needs the pointer to bring the hidden one back instead of making
        // another.
        pView = m_pKLineItem = CreatePanelView<CKLineItem>(this, RUNTIME_CLASS(CKLineItem), IDC_MONITOR_KLINE, rc,
                                                           [&](CKLineItem* p) {
                                                               noCategories(p);
                                                               p->m_bShowTabs = 0;
                                                           });
        break;
    case MONITOR_MINUTE:
        pView = m_pMinuteItem = CreatePanelView<CRealtimeItem>(this, RUNTIME_CLASS(CRealtimeItem), IDC_MONITOR_MINUTE, rc,
                                                               [&](CRealtimeItem* p) {
                                                                   noCategories(p);
                                                                   p->m_bShowSubChart = 0;
                                                               });
        break;
    default:
        break;
    }
    // For an unknown id or a failed creation nothing is listed, and the caller gets null.
    if (pView)
        AddItem(pView);
    return pView;
}

int CMonitorListPanel::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CPanel::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (m_layout.LoadLayout(m_strLayoutPath)) {
        std::vector<layoutnode_t*> nodes;
        m_layout.GetNodeList(nodes);
        for (layoutnode_t* pNode : nodes) {
            // A node with a first child is a split, not a leaf, and carries no view of its own.
            if (pNode->view || pNode->first)
                continue;
            const int nData = pNode->data;
            // The minute chart is not made here even if a leaf asks for it; SwitchChart or a click
            // on a leaf tab makes it when it is wanted.
            if (nData != MONITOR_SECTORS && nData != MONITOR_STOCKS && nData != MONITOR_KLINE)
                continue;
            // A layout may show a view once only; a second leaf of the same view stays empty.
            if (nData == MONITOR_KLINE && m_pKLineItem)
                continue;
            CItem* pView = MakeView(nData);
            if (!pView)
                continue;
            // Set only once the K-line view exists. In a layout without such a leaf the index
            // stays -1 and SwitchChart does nothing.
            if (nData == MONITOR_KLINE)
                m_nChartNode = pNode->index;
            pNode->view = pView;
        }
    } else {
        CRect rc;
        GetClientRect(&rc);
        // Without a layout file the tree is a bare root and no view is made. A client area of 800
        // by 600 gives a root from (10, 10) to (790, 550), which the next OnSize replaces.
        m_layout.CreateRoot({static_cast<double>(rc.left + 10), static_cast<double>(rc.top + 10)},
                            {static_cast<double>(rc.right - 10), static_cast<double>(rc.bottom - 50)});
    }
    m_tabs = {{{0, 0, 80, 20}, L"默认列表"}, {{80, 0, 160, 20}, L"财务统计"}};
    PlaceViews();
    return 0;
}

void CMonitorListPanel::PlaceViews()
{
    std::vector<layoutnode_t*> nodes;
    m_layout.GetNodeList(nodes);
    // Splits and empty leaves have no view and are passed over, as is a view whose window does not
    // exist.
    for (const layoutnode_t* pNode : nodes)
        if (pNode->view && ::IsWindow(pNode->view->GetSafeHwnd())) {
            const CRect rc = MonitorViewRect(*pNode);
            PlaceWindow(pNode->view, rc.left, rc.top, rc.Width(), rc.Height());
        }
}

void CMonitorListPanel::OnSize(UINT nType, int cx, int cy)
{
    CPanel::OnSize(nType, cx, cy);
    // A client area of 1000 by 700 gives a root from (1, 20) to (999, 699). PlaceViews has to come
    // after this, since it reads the rectangles of the nodes.
    m_layout.SetRootRect({1, static_cast<double>(kTabRowHeight)}, {static_cast<double>(cx - 1), static_cast<double>(cy - 1)});
    PlaceViews();
}

// TRUE tells Windows that the background is done. OnDraw fills the whole client area through a
// memory DC, so erasing first would only add flicker.
BOOL CMonitorListPanel::OnEraseBkgnd(CDC*) { return TRUE; }

// Null when no leaf currently shows a sector list, so callers test the result.
CListItem* CMonitorListPanel::SectorList() const { return dynamic_cast<CListItem*>(m_layout.FindViewById(MONITOR_SECTORS)); }

void CMonitorListPanel::OnHide()
{
    RunListRefresh(dynamic_cast<CItem*>(m_layout.FindViewById(MONITOR_SECTORS)), FALSE);
    RunListRefresh(dynamic_cast<CItem*>(m_layout.FindViewById(MONITOR_STOCKS)), FALSE);
}

void CMonitorListPanel::OnShow()
{
    RunListRefresh(dynamic_cast<CItem*>(m_layout.FindViewById(MONITOR_SECTORS)), TRUE);
    RunListRefresh(dynamic_cast<CItem*>(m_layout.FindViewById(MONITOR_STOCKS)), TRUE);
    if (!m_bFirstShow)
        return;
    // Cleared before any of the returns below, so the choice is tried once even if BlockDef.xml
    // cannot be read. From here on SetStock selects a sector itself.
    m_bFirstShow = false;
    // A sector asked for before the first showing is the one chosen; else the first of BlockDef.xml.
    if (m_stock.m_dwMarket == MARKET_CNBI && m_stock.m_szCode[0] != '\0' &&
        !IsSameStockKey(&m_stock, *GetDefaultPlateKey())) {
        SelectSector(m_stock);
        return;
    }
    const std::string strId = ReadFirstBlockId();
    // A shorter ID chooses nothing and leaves the page as it is. Of a longer one only the first
    // six characters count: "12345678" gives the code "123456".
    if (strId.size() < 6)
        return;
    stockkey_t key = MakeStockKey(MARKET_CNBI, strId.substr(0, 6).c_str());
    // Sent straight to the handler, so the stock list and the chart load without GoToStockCode
    // being called on the sector list.
    SendMessage(WM_LIST_ROW_SELECTED, 0, reinterpret_cast<LPARAM>(&key));
}

void CMonitorListPanel::RedrawAll()
{
    for (const int nData : {MONITOR_SECTORS, MONITOR_STOCKS})
        if (auto* pList = dynamic_cast<CListItem*>(m_layout.FindViewById(nData)))
            pList->RecolourCells();
    CPanel::RedrawAll();
}

void CMonitorListPanel::OnDraw(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    CMemDC dc(pDC, &rc);
    CColorFont* pColors = GetColorFont();
    dc.FillSolidRect(&rc, pColors->m_clrRoles[CColorFont::clrBaseBK]);
    DrawListTabs(&dc, m_tabs, m_nCurTab);
    CPen pen(PS_SOLID, 0, pColors->m_clrRoles[CColorFont::clrBorder]);
    CPen* pOldPen = dc.SelectObject(&pen);
    dc.MoveTo(rc.left, rc.top + kTabRowHeight);
    dc.LineTo(rc.right, rc.top + kTabRowHeight);
    // This line is measured from the right edge of the window, not taken from the layout: in a
    // client area 1200 wide it stands at x 784, wherever the split edges are.
    dc.MoveTo(rc.Width() - kChartColumn, rc.top + kTabRowHeight);
    dc.LineTo(rc.Width() - kChartColumn, rc.bottom);
    // The pen is declared after dc and therefore destroyed before it; it must be out of the DC by
    // then, because GDI does not delete a selected pen.
    dc.SelectObject(pOldPen);
    // Drawn last, so the frames and leaf tabs lie over the fill and the border lines.
    m_mouse.Draw(&dc);
}

void CMonitorListPanel::OnLButtonDown(UINT nFlags, CPoint point)
{
    const int nTab = HitListTab(m_tabs, point);
    // A press outside the tabs or on the current tab changes nothing in the sector list.
    if (nTab >= 0 && nTab != m_nCurTab) {
        m_nCurTab = nTab;
        const int nKind = kSectorKinds[nTab];
        if (CListItem* pList = SectorList(); pList && pList->ListType != nKind) {
            // The kind is set first and the columns follow from it; the rows are rebuilt last,
            // when the columns they fill are in place.
            pList->SetListKind(nKind);
            pList->SetupColumns(nKind);
            pList->RebuildRows();
        }
        // Both tabs are repainted, since one loses the highlight and the other gains it.
        for (const _tag_listTab& tab : m_tabs)
            InvalidateRect(&tab.rect, TRUE);
    }
    // Both calls are made for every press and sort it out themselves: BeginDrag acts only when the
    // last move armed an edge, OnTabClick only when a leaf tab is hit.
    m_mouse.BeginDrag(point.x, point.y);
    m_mouse.OnTabClick(point.x, point.y);
    CPanel::OnLButtonDown(nFlags, point);
}

void CMonitorListPanel::OnLButtonUp(UINT nFlags, CPoint point)
{
    // After a drag the split has moved, so the views go to their new leaves and the whole panel is
    // repainted to remove the old frames.
    if (m_mouse.EndDrag(point.x, point.y)) {
        PlaceViews();
        Invalidate(TRUE);
    }
    CPanel::OnLButtonUp(nFlags, point);
}

void CMonitorListPanel::OnMouseMove(UINT nFlags, CPoint point)
{
    m_mouse.OnMouseMove(point.x, point.y);
    CPanel::OnMouseMove(nFlags, point);
}

void CMonitorListPanel::ShowStockIn(const stockkey_t& key, CItem* pChart)
{
    // If the chart reports no stock, it is loaded without comparing. Otherwise an equal stock
    // returns early, so switching back and forth between the charts does not reload them each
    // time.
    stockkey_t shown{};
    if (pChart->GetStockKey(&shown) && IsSameStock(shown.m_dwMarket, shown.m_szCode, key))
        return;
    pChart->SetStock(key, 0);
    pChart->Reload();
}

LRESULT CMonitorListPanel::OnListRowSelected(WPARAM wParam, LPARAM lParam)
{
    const auto* pKey = reinterpret_cast<const stockkey_t*>(lParam);
    if (!pKey || pKey->m_szCode[0] == '\0')
        return 0;
    // Any other wParam leaves the stock list as it is and moves only the chart, so that choosing a
    // stock does not replace the list it was chosen from.
    if (wParam == 0)
        if (auto* pStocks = dynamic_cast<CListItem*>(m_layout.FindViewById(MONITOR_STOCKS)))
            pStocks->ShowBlock(*pKey);
    // Only the chart the chart leaf shows now is found.
    for (const int nData : {MONITOR_KLINE, MONITOR_MINUTE})
        if (auto* pChart = dynamic_cast<CItem*>(m_layout.FindViewById(nData))) {
            pChart->SetStock(*pKey, 0);
            pChart->Reload();
        }
    return 0;
}

void CMonitorListPanel::SwitchChart(LPARAM lParam, int nData)
{
    const auto* pKey = reinterpret_cast<const stockkey_t*>(lParam);
    if (!pKey || m_nChartNode == -1)
        return;
    const bool bKLine = nData == MONITOR_KLINE;
    // Both charts occupy the same leaf, so the one being left is hidden before the other appears.
    ShowWindowIf(bKLine ? static_cast<CItem*>(m_pMinuteItem) : static_cast<CItem*>(m_pKLineItem), FALSE);
    CItem* pChart = bKLine ? static_cast<CItem*>(m_pKLineItem) : static_cast<CItem*>(m_pMinuteItem);
    // The first switch to a chart makes it; later ones reuse the pointer MakeView stored.
    if (!pChart && !(pChart = MakeView(nData)))
        return;
    ShowWindowIf(pChart, TRUE);
    ShowStockIn(*pKey, pChart);
    // Id and view must change together. After a switch to minutes the leaf goes from 3 to 4, so
    // OnListRowSelected finds the minute chart under MONITOR_MINUTE and nothing under
    // MONITOR_KLINE, and PlaceViews sizes the chart now shown.
    m_layout.SetNodeData(m_nChartNode, nData);
    m_layout.SetNodeView(m_nChartNode, pChart);
    PlaceViews();
}

LRESULT CMonitorListPanel::OnRealtimeToKLine(WPARAM, LPARAM lParam)
{
    SwitchChart(lParam, MONITOR_KLINE);
    return 0;
}

LRESULT CMonitorListPanel::OnShowBaseInfo(WPARAM, LPARAM lParam)
{
    ShowBaseInfoViewOf(reinterpret_cast<const stockkey_t*>(lParam));
    return 0;
}

LRESULT CMonitorListPanel::OnKLineToRealtime(WPARAM, LPARAM lParam)
{
    SwitchChart(lParam, MONITOR_MINUTE);
    return 0;
}

LRESULT CMonitorListPanel::OnLayoutCreateView(WPARAM, LPARAM lParam)
{
    // A leaf tab of a view never made: the leaf gets that view (a view already shown elsewhere,
    // or an id of no view, leaves the leaf empty), so that no tab hides a view for good.
    auto* pLeaf = reinterpret_cast<layoutnode_t*>(lParam);
    if (!pLeaf)
        return 0;
    const int nData = pLeaf->data;
    // The chart pointers are tested besides the layout, because a chart hidden by SwitchChart
    // still exists though no leaf refers to it.
    const bool bExists = (nData == MONITOR_KLINE && m_pKLineItem) || (nData == MONITOR_MINUTE && m_pMinuteItem) ||
                         m_layout.FindViewById(nData) != nullptr;
    if (!bExists)
        pLeaf->view = MakeView(nData);
    PlaceViews();
    return 0;
}

LRESULT CMonitorListPanel::OnLayoutShowView(WPARAM, LPARAM)
{
    // While its tab was not current the view missed every resize and drag, since PlaceViews moves
    // only the views the leaves hold now. It is placed here before CMouseSet shows it.
    PlaceViews();
    return 0;
}
