// CPanel: the base of every panel, a view that holds items (or, for a tab panel, its pages) as
// child windows and passes the stock, the mode and refreshes down to them.
//
// Items and pages delete themselves when their windows are destroyed; a panel lists them without
// owning them (AddItem, AddSubPanel) and forgets each one as it goes, so its lists never hold a
// deleted object.
#pragma once

#include "core/StockKey.h"
#include "platform/mfc.h"

#include <vector>

class ICategoryMgr;
class IDataRequest;
class CItem;
class CPanelMag;
struct viewcmd_t;

class CPanel : public CView {
    DECLARE_DYNAMIC(CPanel)
public:
    // Stores the view id the panel shows; 0 picks the class's default view.
    virtual void SetViewId(int nViewId) = 0;
    // Acts on a view command: kind 1 sets the stock, kind 2 carries a command text, the view id
    // may select a page. Afterwards m_nViewId holds the id actually shown.
    virtual void OnViewCommand(viewcmd_t* pCmd) = 0;
    virtual int GetItemCount();
    // Ignored for an empty code; else stores the key and gives it to every item (not reloaded).
    virtual void SetStock(stockkey_t key);
    // Reload of every item (never the pages).
    virtual void ReloadItems();
    // StopPush of every item (never the pages).
    virtual void StopItems();
    // Called by the panel manager after it hid or showed the panel, any number of times.
    virtual void OnHide();
    virtual void OnShow();
    virtual BOOL IsRealtimePanel();
    // Destroys every item window, empties the item list, then destroys the panel's own window
    // (its pages go with it); the panel object is gone afterwards.
    virtual void Close();
    // After a colour change: repaints every item, or has every page do so.
    virtual void RedrawAll();
    // Stores the mode and passes it to every item, or to every page.
    virtual void SetMode(int nMode);
    // Refresh of every item, or RefreshAll of every page.
    virtual void RefreshAll();

    // Copies m_stock when its code is not empty; FALSE, *pKey untouched, otherwise.
    BOOL GetStockKey(stockkey_t* pKey) const;

    // Appends an item whose window exists (a child of this panel); the panel forgets it when it
    // goes. An item is listed by one panel at a time.
    void AddItem(CItem* pItem);
    // Appends a page (a sub-panel) in the same way.
    void AddSubPanel(CPanel* pPanel);
    const std::vector<CItem*>& GetItems() const { return m_listItems; }
    const std::vector<CPanel*>& GetSubPanels() const { return m_listSubPanels; }
    // The view that takes the keyboard the panel is given: its first visible item (a chart or a
    // list, made first), else its visible page; NULL without either.
    CWnd* GetKeyboardView() const;
    // A page or view just shown takes the keyboard when the panel holds it (the panel itself or
    // a window inside it): the page the user switched to answers the keys at once.
    void HandKeyboardTo(CWnd* pView);

    stockkey_t m_stock;                    // SHSE 601398 until a stock is set
    ICategoryMgr* m_pCategoryMgr = nullptr; // host's; set before the window is created
    IDataRequest* m_pDataRequest = nullptr; // host's; set before the window is created
    int m_nViewId = 0;
    int m_bHoldsItems = 1; // 1: the broadcasts go to the items; 0: to the pages
    int m_nMode = 0;

protected:
    CPanel();
    ~CPanel() override;

    afx_msg void OnSetFocus(CWnd* pOldWnd);
    DECLARE_MESSAGE_MAP()

private:
    friend class CItem;
    friend class CPanelMag;
    void ForgetItem(CItem* pItem);
    void ForgetSubPanel(CPanel* pPanel);
    // Calls onItem for every item when the panel holds items, else onPage for every page.
    template <class FItem, class FPage>
    void Broadcast(FItem onItem, FPage onPage);

    std::vector<CItem*> m_listItems;      // in creation order; not owned
    std::vector<CPanel*> m_listSubPanels; // pages, in order; not owned
    CPanel* m_pParentPanel = nullptr;     // the panel listing this one as a page; not owned
    CPanelMag* m_pPanelMag = nullptr;     // the manager listing this panel; not owned
};
