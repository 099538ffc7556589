/*
 * Shows one stock list below a row of tabs and swaps the list's columns when a tab is clicked or
 * the list asks for it. Both routes end in SwitchColumnSet, which stores the sort of the set being
 * left, brings back that of the new set and rebuilds the rows. Tabs count from 0 and list kinds
 * from 1, so tab n stands for kind n + 1. List codes in view commands bypass this and act on the
 * list itself. The list exists only once OnCreate has made it, so the other methods test
 * m_pListItem first.
 */
#include "panels/ListItemPanel.h"

#include "core/ColorFont.h"
#include "core/ViewIds.h"
#include "core/ViewMessages.h"
#include "core/ViewRecords.h"
#include "panels/ListItem.h"

#include <cstring>

IMPLEMENT_DYNCREATE(CListItemPanel, CPanel)

BEGIN_MESSAGE_MAP(CListItemPanel, CPanel)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_LIST_COLUMNSET_CHANGED, OnColumnSetChanged)
END_MESSAGE_MAP()

namespace {

constexpr int kTabHeight = 20;
constexpr int kBarRoom = 16;

// The keyboard fairy's list codes and the category tab each selects.
struct listcode_t {
    const char* szCode;
    int nTab;
};
// Codes are compared whole, so "61" selects tab 3 while "611" selects tab 5.
constexpr listcode_t kListCodes[] = {{"F6", 0},  {"60", 1},  {"67", 1},  {"68", 2},  {"61", 3},
                                     {"63", 4},  {"611", 5}, {"69", 6},  {"610", 7}, {"612", 8},
                                     {"613", 9}, {"614", 10}, {"616", 11}};

COLORREF Role(int nRole) { return GetColorFont()->m_clrRoles[static_cast<std::size_t>(nRole)]; }

} // namespace

CListItemPanel::CListItemPanel() = default;
CListItemPanel::~CListItemPanel() = default;

void CListItemPanel::SetViewId(int nViewId) { m_nViewId = nViewId == 0 ? VIEW_RANKLIST : nViewId; }

int CListItemPanel::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CPanel::OnCreate(lpCreateStruct) == -1)
        return -1;
    auto* pList = static_cast<CListItem*>(RUNTIME_CLASS(CListItem)->CreateObject());
    // The pointers and the kind are set before Create, because the list's own WM_CREATE runs
    // inside that call.
    pList->m_pCategoryMgr = m_pCategoryMgr;
    pList->m_pDataRequest = m_pDataRequest;
    pList->SetListKind(2);
    // Must match the kind set above: kind 2 is tab 1.
    m_nCurTab = 1;
    CRect rc;
    GetClientRect(&rc);
    if (pList->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rc, this, IDC_LIST_ITEM)) {
        m_pListItem = pList;
        AddItem(pList);
    }
    static const wchar_t* const kCaptions[] = {L"实时行情", L"资金流", L"财务股本", L"Quenor特色"};
    // The 80-pixel widths last until the first paint, when DrawListTabs measures the captions and
    // overwrites the rectangles; only the first tab's left, top and bottom carry over.
    for (int i = 0; i < 4; ++i)
        m_arrTabs.push_back({RECT{80 * i, 0, 80 * i + 80, kTabHeight}, CString(kCaptions[i])});
    return 0;
}

void CListItemPanel::OnSize(UINT nType, int cx, int cy)
{
    CPanel::OnSize(nType, cx, cy);
    // WM_SIZE can arrive without a list window. A client area of 800 by 600 gives a list of 784 by
    // 580 at y 20; the clamp keeps tiny panels from giving negative sizes.
    if (m_pListItem && ::IsWindow(m_pListItem->GetSafeHwnd()))
        m_pListItem->SetWindowPos(nullptr, 0, kTabHeight, std::max(0, cx - kBarRoom), std::max(0, cy - kTabHeight),
                                  SWP_NOZORDER | SWP_NOACTIVATE);
}

void CListItemPanel::OnDraw(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    CMemDC memDC(pDC, &rc);
    memDC.FillSolidRect(&rc, Role(CColorFont::clrBaseBK));
    DrawListTabs(&memDC, m_arrTabs, m_nCurTab);
    memDC.FillSolidRect(CRect(rc.left, kTabHeight - 1, rc.right, kTabHeight + 1), Role(CColorFont::clrBorder));
}

// OnDraw fills the whole client area, so erasing first would only flicker.
BOOL CListItemPanel::OnEraseBkgnd(CDC*) { return TRUE; }

void CListItemPanel::InvalidateTabs()
{
    for (const _tag_listTab& tab : m_arrTabs)
        InvalidateRect(&tab.rect, FALSE);
}

void CListItemPanel::OnLButtonDown(UINT nFlags, CPoint point)
{
    for (int i = 0; i < static_cast<int>(m_arrTabs.size()); ++i)
        if (CRect(m_arrTabs[static_cast<std::size_t>(i)].rect).PtInRect(point) && i != m_nCurTab) {
            m_nCurTab = i;
            SwitchColumnSet(i);
        }
    InvalidateTabs();
    CPanel::OnLButtonDown(nFlags, point);
}

void CListItemPanel::SwitchColumnSet(int nTab, BOOL bKeepSortColumn)
{
    if (!m_pListItem)
        return;
    CListItem& list = *m_pListItem;
    const int nShownSortId = list.GetSortColumnId();
    const BOOL bShownAscending = list.m_bSortAscending;
    // Saved before anything changes the list. Kind 3, for example, goes to slot 2; kinds outside 1
    // to 5 have no slot.
    if (list.ListType >= 1 && list.ListType <= 5) {
        m_nSortColumnId[static_cast<std::size_t>(list.ListType - 1)] = list.GetSortColumnId();
        m_bSortAscending[static_cast<std::size_t>(list.ListType - 1)] = list.m_bSortAscending;
    }
    int nKind = 1;
    if (nTab >= 0 && nTab <= 4) {
        nKind = nTab + 1;
    } else {
        // A tab outside 0 to 4 falls back to kind 1 with its remembered sort reset to column id 6,
        // descending.
        m_nSortColumnId[0] = 6;
        m_bSortAscending[0] = FALSE;
    }
    list.m_bSortAscending = m_bSortAscending[static_cast<std::size_t>(nKind - 1)];
    if (nKind == list.ListType)
        return;
    list.SetListKind(nKind);
    list.SetupColumns(nKind);
    // The old set's grid index means nothing in the new set.
    list.nColSort = -1;
    if (bKeepSortColumn && nShownSortId != -1) {
        list.SetSortColumnById(nShownSortId);
        list.m_bSortAscending = bShownAscending;
    }
    // Still negative when no column was to be kept or the new set lacks it; the sort remembered
    // for the new set then applies, direction included.
    if (list.nColSort < 0) {
        list.m_bSortAscending = m_bSortAscending[static_cast<std::size_t>(nKind - 1)];
        if (const int id = m_nSortColumnId[static_cast<std::size_t>(nKind - 1)]; id != -1)
            list.SetSortColumnById(id);
    }
    list.RebuildRows();
}

LRESULT CListItemPanel::OnColumnSetChanged(WPARAM wParam, LPARAM)
{
    const int nKind = static_cast<int>(wParam);
    // Kind 5 has no tab in the row, so it is refused here although SwitchColumnSet could show it.
    if (nKind < 1 || nKind > 4)
        return 0;
    // The list's own 栏目切换: the column sorted by stays where the new set has it.
    m_nCurTab = nKind - 1;
    SwitchColumnSet(m_nCurTab, TRUE);
    InvalidateTabs();
    return 1;
}

void CListItemPanel::OnViewCommand(viewcmd_t* pCmd)
{
    if (!pCmd)
        return;
    if (pCmd->nKind == 1) {
        SetStock(MakeStockKey(pCmd->dwMarket, pCmd->szCode));
        return;
    }
    if (pCmd->nKind != 2)
        return;
    // One byte longer than the field and zeroed, so strcmp finds an end even when szCmd is filled
    // completely.
    char szText[sizeof pCmd->szCmd + 1] = {};
    std::memcpy(szText, pCmd->szCmd, sizeof pCmd->szCmd);
    if (std::strcmp(szText, "rtToList") == 0) {
        if (!m_pListItem)
            return;
        // The tab is changed first, so that the stock is looked for in the rows of that tab.
        m_pListItem->SelectTab(1);
        m_pListItem->GoToStockCode(MakeStockKey(pCmd->dwMarket, pCmd->szCode));
        return;
    }
    for (const listcode_t& code : kListCodes)
        if (std::strcmp(szText, code.szCode) == 0) {
            if (m_pListItem) {
                m_pListItem->SetSortColumnById(6);
                m_pListItem->SelectTab(code.nTab);
            }
            return;
        }
}

void CListItemPanel::OnShow()
{
    if (!m_pListItem || !::IsWindow(m_pListItem->GetSafeHwnd()))
        return;
    // Setting a timer with the same id replaces the running one, so repeated calls do not pile up
    // timers.
    m_pListItem->SetTimer(IDT_LIST_REFRESH, LIST_REFRESH_MS, nullptr);
    m_pListItem->ResumeAfterHidden();
    m_pListItem->ReloadIfFavourites();
}

void CListItemPanel::OnHide()
{
    if (m_pListItem && ::IsWindow(m_pListItem->GetSafeHwnd()))
        m_pListItem->KillTimer(IDT_LIST_REFRESH);
}

void CListItemPanel::RedrawAll()
{
    if (m_pListItem && ::IsWindow(m_pListItem->GetSafeHwnd()))
        m_pListItem->RecolourCells();
}
