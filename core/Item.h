// CItem: the base of every chart and list view. It holds the host's objects, the stock it shows,
// its position in its panel and its display mode; the panel that lists it (CPanel::AddItem) is
// told when it goes.
#pragma once

#include "core/NewView.h"
#include "core/StockKey.h"

class ICategoryMgr;
class IDataRequest;
class CPanel;

class CItem : public CNewView {
    DECLARE_DYNAMIC(CItem)
public:
    // Requests everything the item shows for m_stock again (subscribe and send its requests).
    virtual void Reload() = 0;
    // Ends the item's push subscriptions; nothing in the base.
    virtual void StopPush();
    // Refused (FALSE) while the item is locked or when the key's code is empty; else stores the
    // key, and a non-zero nLock locks the item for good.
    virtual BOOL SetStock(stockkey_t key, int nLock);
    virtual void SetIndex(int nIndex);
    // Stores the display mode and repaints the whole window.
    virtual void SetMode(int nMode);
    // Periodic or forced refresh; nothing in the base.
    virtual void Refresh();

    // Copies m_stock when its code is not empty; FALSE, *pKey untouched, otherwise.
    BOOL GetStockKey(stockkey_t* pKey) const;
    // The panel whose item list holds this item, or NULL (not owned).
    CPanel* GetParentPanel() const { return m_pParentPanel; }

    ICategoryMgr* m_pCategoryMgr = nullptr; // host's; set by the creating panel before the window
    IDataRequest* m_pDataRequest = nullptr; // host's; set by the creating panel before the window
    int m_bLocked = 0;
    stockkey_t m_stock{};
    int m_nIndex = 0; // position in the panel: the wParam of the item's notifications
    int m_nMode = 0;  // display mode; its meaning belongs to the panel

protected:
    CItem() = default;
    ~CItem() override;

    DECLARE_MESSAGE_MAP()

private:
    friend class CPanel;
    CPanel* m_pParentPanel = nullptr; // not owned; cleared when the panel goes first
};
