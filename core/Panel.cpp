/*
 * Keeps the links between a panel and its child windows and passes stock, mode and refresh calls
 * down through them. SetStock, ReloadItems and StopItems reach only the panel's own items, while
 * the calls made through Broadcast recurse into the pages when m_bHoldsItems is 0. Lists and back
 * pointers have to change together, since a page that goes reports to the one panel its back
 * pointer names.
 */
#include "core/Panel.h"

#include "core/Item.h"
#include "core/PanelMag.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CPanel, CView)

BEGIN_MESSAGE_MAP(CPanel, CView)
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CPanel::CPanel() : m_stock(*GetDefaultStockKey()) {}

// Cuts the links in both directions: children that outlive the panel must not call back into it,
// and the parent and the manager must not keep it listed.
CPanel::~CPanel()
{
    for (CItem* pItem : m_listItems)
        pItem->m_pParentPanel = nullptr;
    for (CPanel* pPage : m_listSubPanels)
        pPage->m_pParentPanel = nullptr;
    if (m_pParentPanel)
        m_pParentPanel->ForgetSubPanel(this);
    if (m_pPanelMag)
        m_pPanelMag->ForgetPanel(this);
}

void CPanel::AddItem(CItem* pItem)
{
    ASSERT(pItem && !pItem->m_pParentPanel);
    m_listItems.push_back(pItem);
    pItem->m_pParentPanel = this;
}

void CPanel::AddSubPanel(CPanel* pPanel)
{
    // A page has a single back pointer, so listing it in two panels would leave the first one
    // untold when the page goes. ASSERT checks this in debug builds only.
    ASSERT(pPanel && pPanel != this && !pPanel->m_pParentPanel);
    m_listSubPanels.push_back(pPanel);
    pPanel->m_pParentPanel = this;
}

void CPanel::ForgetItem(CItem* pItem) { std::erase(m_listItems, pItem); }
void CPanel::ForgetSubPanel(CPanel* pPanel) { std::erase(m_listSubPanels, pPanel); }

// The broadcasts walk the lists by position: a call that makes an item go shortens the list
// without leaving a deleted object in it.
int CPanel::GetItemCount() { return static_cast<int>(m_listItems.size()); }

void CPanel::SetStock(stockkey_t key)
{
    if (key.m_szCode[0] == 0)
        return;
    m_stock = key;
    for (std::size_t i = 0; i < m_listItems.size(); ++i)
        m_listItems[i]->SetStock(key, 0);
}

void CPanel::ReloadItems()
{
    for (std::size_t i = 0; i < m_listItems.size(); ++i)
        m_listItems[i]->Reload();
}

void CPanel::StopItems()
{
    for (std::size_t i = 0; i < m_listItems.size(); ++i)
        m_listItems[i]->StopPush();
}

void CPanel::OnHide() {}
void CPanel::OnShow() {}
BOOL CPanel::IsRealtimePanel() { return FALSE; }

void CPanel::Close()
{
    // Each item is unlinked before its window goes, so the list shrinks on every pass and the
    // item's deletion finds no panel to report to.
    while (!m_listItems.empty()) {
        CItem* pItem = m_listItems.front();
        m_listItems.erase(m_listItems.begin());
        pItem->m_pParentPanel = nullptr;
        pItem->DestroyWindow(); // the item deletes itself
    }
    if (m_hWnd)
        DestroyWindow(); // `this` is gone once the destruction has unwound
}

template <class FItem, class FPage>
void CPanel::Broadcast(FItem onItem, FPage onPage)
{
    if (m_bHoldsItems) {
        for (std::size_t i = 0; i < m_listItems.size(); ++i)
            onItem(*m_listItems[i]);
    } else {
        for (std::size_t i = 0; i < m_listSubPanels.size(); ++i)
            onPage(*m_listSubPanels[i]);
    }
}

void CPanel::RedrawAll()
{
    Broadcast(
        [](CItem& item) {
            // Invalidate requires a window.
            if (item.m_hWnd)
                item.Invalidate(TRUE);
        },
        [](CPanel& page) { page.RedrawAll(); });
}

void CPanel::SetMode(int nMode)
{
    m_nMode = nMode;
    Broadcast([nMode](CItem& item) { item.SetMode(nMode); }, [nMode](CPanel& page) { page.SetMode(nMode); });
}

void CPanel::RefreshAll()
{
    Broadcast([](CItem& item) { item.Refresh(); }, [](CPanel& page) { page.RefreshAll(); });
}

// IsWindowVisible is also false when a parent window is hidden, so a hidden panel offers no view.
CWnd* CPanel::GetKeyboardView() const
{
    for (CItem* pItem : m_listItems)
        if (pItem->m_hWnd && pItem->IsWindowVisible())
            return pItem;
    for (CPanel* pPage : m_listSubPanels)
        if (pPage->m_hWnd && pPage->IsWindowVisible())
            return pPage;
    return nullptr;
}

void CPanel::HandKeyboardTo(CWnd* pView)
{
    const HWND hFocus = ::GetFocus();
    const auto inside = [hFocus](HWND hRoot) { return hFocus && (hFocus == hRoot || ::IsChild(hRoot, hFocus)); };
    // Moves the focus only from within this panel, so no other window loses the keyboard, and
    // leaves it alone when it already lies inside pView, perhaps in a child control.
    if (pView && pView->m_hWnd && inside(m_hWnd) && !inside(pView->m_hWnd))
        pView->SetFocus();
}

void CPanel::OnSetFocus(CWnd* pOldWnd)
{
    // The base handler may move the focus; the test below then leaves it where it went.
    CView::OnSetFocus(pOldWnd);
    // The keyboard goes on to the view the user works in: a page passes it on in turn.
    if (CWnd* pView = GetKeyboardView(); pView && ::GetFocus() == m_hWnd)
        pView->SetFocus();
}

BOOL CPanel::GetStockKey(stockkey_t* pKey) const
{
    if (!pKey || m_stock.m_szCode[0] == 0)
        return FALSE;
    *pKey = m_stock;
    return TRUE;
}
