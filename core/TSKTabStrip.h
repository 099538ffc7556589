// What the two tab-strip bases share. CTSKTabManager and CTSKTab2Manager are this strip over
// their own item classes, so that one view can inherit both and keep two independent strips;
// each names its own click reaction and update (OnTabClick and UpdateTabs, OnTab2Click and
// UpdateTabs2), which the strip reaches through UpdateStrip.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/debug.h"
#include "platform/base/wintypes.h"
#include "platform/gdi/CDC.h"

#include <memory>
#include <vector>

// The data of one tab; TManager is the strip it belongs to.
template <class TManager>
class CTSKTabStripItem {
public:
    CTSKTabStripItem() = default;
    virtual ~CTSKTabStripItem() = default;
    CTSKTabStripItem(const CTSKTabStripItem&) = delete;
    CTSKTabStripItem& operator=(const CTSKTabStripItem&) = delete;

    CString GetText() const { return m_strText; }

    int m_nIndex = -1;              // position in the strip; -1 until inserted
    CRect m_rcTab;                  // set by LayoutTabs; empty until then
    CString m_strText;
    TManager* m_pManager = nullptr; // the strip that owns the tab (not owned); may be NULL

protected:
    // Stores a text that differs from the current one; answers whether it did.
    BOOL StoreText(LPCWSTR pszText)
    {
        const CString strText(pszText);
        if (strText == m_strText)
            return FALSE;
        m_strText = strText;
        return TRUE;
    }
};

// The tabs of one strip, their layout side by side, the tab under a point and the current tab.
// TManager is the strip class that derives from this one.
template <class TItem, class TManager>
class CTSKTabStrip {
public:
    CTSKTabStrip() = default;
    // Deletes every tab.
    virtual ~CTSKTabStrip() { RemoveAllTabs(); }
    CTSKTabStrip(const CTSKTabStrip&) = delete;
    CTSKTabStrip& operator=(const CTSKTabStrip&) = delete;

    // Makes pTab (NULL for none) current and updates the strip when it was not current already.
    virtual void SetCurTab(TItem* pTab)
    {
        if (pTab == m_pCurTab)
            return;
        m_pCurTab = pTab;
        UpdateStrip();
    }
    // Makes a clicked tab current. Owners ask the click reaction first and call this only when
    // it said TRUE.
    virtual void ClickTab(TItem* pTab) { SetCurTab(pTab); }
    // Sets every tab's index to its position, then updates the strip.
    virtual void ReindexTabs()
    {
        int nIndex = 0;
        for (auto& tab : m_arrTabs)
            tab->m_nIndex = nIndex++;
        UpdateStrip();
    }
    // Places the tabs of pManager side by side from nLeft, each from nTop to nBottom: as wide as
    // its text in pDC plus 10 pixels, or without a DC the larger of pManager's m_nMinTabWidth
    // and 20. nRight is not used: tabs are never clipped. Answers the number of tabs (0 for no
    // manager).
    virtual int LayoutTabs(TManager* pManager, CDC* pDC, int nLeft, int nTop, int nRight, int nBottom)
    {
        if (!pManager)
            return 0;
        const int nPlainWidth = pManager->m_nMinTabWidth > 20 ? pManager->m_nMinTabWidth : 20;
        int x = nLeft;
        for (auto& tab : pManager->m_arrTabs) {
            const int nWidth = pDC ? pDC->GetTextExtent(tab->m_strText).cx + 10 : nPlainWidth;
            tab->m_rcTab = CRect(x, nTop, x + nWidth, nBottom);
            x += nWidth;
        }
        return static_cast<int>(pManager->m_arrTabs.size());
    }

    // Inserts pTab, or a new tab when it is NULL, at nIndex (an index below 0 or past the end
    // appends), binds it to pManager, takes ownership of it and reindexes. Answers the tab.
    TItem* InsertTab(TItem* pTab, int nIndex, TManager* pManager)
    {
        for (const auto& existing : m_arrTabs)
            ASSERT(existing.get() != pTab); // a tab inserted twice would be deleted twice
        std::unique_ptr<TItem> tab = pTab ? std::unique_ptr<TItem>(pTab) : std::make_unique<TItem>();
        const int nCount = static_cast<int>(m_arrTabs.size());
        if (nIndex < 0 || nIndex > nCount)
            nIndex = nCount;
        tab->m_pManager = pManager;
        TItem* pInserted = tab.get();
        m_arrTabs.insert(m_arrTabs.begin() + nIndex, std::move(tab));
        ReindexTabs();
        return pInserted;
    }
    // Deletes every tab; afterwards no tab is current.
    void RemoveAllTabs()
    {
        m_pCurTab = nullptr; // the current tab goes with the others
        m_arrTabs.clear();
    }
    // The first tab whose rectangle holds the point (right and bottom edges excluded), else NULL.
    TItem* HitTest(POINT pt) const
    {
        for (const auto& tab : m_arrTabs)
            if (::PtInRect(&tab->m_rcTab, pt))
                return tab.get();
        return nullptr;
    }

    // The strip's relayout and repaint: the derived strip's UpdateTabs or UpdateTabs2.
    virtual void UpdateStrip() = 0;

    std::vector<std::unique_ptr<TItem>> m_arrTabs; // in display order; owned
    CRect m_rcTabs;                                // the strip, set and used by the owner
    int m_nMinTabWidth = 0;                        // tab width without a DC (20 at least)
    TItem* m_pCurTab = nullptr;                    // one of m_arrTabs, or NULL
};
