/*
 * Changes a tab's text; an unchanged text causes no strip update.
 */
#include "core/TSKTabManagerItem.h"

#include "core/TSKTabManager.h"

void CTSKTabManagerItem::SetText(LPCWSTR pszText)
{
    if (StoreText(pszText) && m_pManager)
        m_pManager->UpdateTabs();
}
