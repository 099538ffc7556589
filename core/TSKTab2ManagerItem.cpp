/*
 * Stores a tab's new text and updates its strip, if it has one.
 */
#include "core/TSKTab2ManagerItem.h"

#include "core/TSKTab2Manager.h"

void CTSKTab2ManagerItem::SetText(LPCWSTR pszText)
{
    if (StoreText(pszText) && m_pManager)
        m_pManager->UpdateTabs2();
}
