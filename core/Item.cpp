/*
 * Keeps the stock, position and mode that derived views share, and tells the panel on destruction
 * so that it can drop its pointer.
 */
#include "core/Item.h"

#include "core/Panel.h"

IMPLEMENT_DYNAMIC(CItem, CNewView)

BEGIN_MESSAGE_MAP(CItem, CNewView)
END_MESSAGE_MAP()

CItem::~CItem()
{
    if (m_pParentPanel)
        m_pParentPanel->ForgetItem(this);
}

void CItem::StopPush() {}
void CItem::Refresh() {}
void CItem::SetIndex(int nIndex) { m_nIndex = nIndex; }

BOOL CItem::SetStock(stockkey_t key, int nLock)
{
    if (m_bLocked || key.m_szCode[0] == 0)
        return FALSE;
    m_stock = key;
    if (nLock)
        m_bLocked = nLock;
    return TRUE;
}

void CItem::SetMode(int nMode)
{
    m_nMode = nMode;
    // Before the window exists the mode is only stored; there is nothing to repaint yet.
    if (m_hWnd)
        Invalidate(TRUE);
}

BOOL CItem::GetStockKey(stockkey_t* pKey) const
{
    if (!pKey || m_stock.m_szCode[0] == 0)
        return FALSE;
    *pKey = m_stock;
    return TRUE;
}
