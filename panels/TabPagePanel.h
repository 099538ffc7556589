// CTabPagePanel: a panel of pages instead of views. A vertical tab strip 20 pixels wide stands
// at its left edge, one tab per page, and one page is visible to the right of it. Pages are made
// on first use and kept until the panel closes; the panel keeps one stock for all of them, hands
// it to a page when that page is shown, steps through stocks with PageUp and PageDown on its
// chart pages, opens the news station from its last tab and tells the host of every page switch.
//
// A tab panel is described by its page table; the stock panel, the index panel and the plate
// monitor each give their own and adjust a page before its window is made.
#pragma once

#include "controls/CustomTabCtrl.h"
#include "core/Panel.h"

#include <span>
#include <vector>

// One tab of a tab panel. A tab without a page class opens the news station; a page without a
// caption has no tab (such pages come after the tabs).
struct tabpage_t {
    LPCWSTR szText;
    int nViewId;
    const char* szClass; // run-time class of the page, NULL for the news-station tab
    UINT nCtrlId;
};

class CTabPagePanel : public CPanel {
    DECLARE_DYNAMIC(CTabPagePanel)
public:
    void OnDraw(CDC* pDC) override;
    void OnHide() override;
    void OnShow() override;
    // Closes every page, then the panel.
    void Close() override;
    // Keys anywhere inside the panel reach the panel first.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Shows the page of a tab, making it first when needed; the news-station tab opens the news
    // station and changes nothing else.
    void SwitchPage(int nTab);
    // The tab of a page's view id, or -1.
    int TabOfView(int nViewId) const;
    // The page of a tab (NULL until it was first shown, or while its class is not linked in).
    CPanel* GetPage(int nTab) const;

    CCustomTabCtrl m_TabCtrl;
    std::vector<CPanel*> m_pPages; // one slot per tab with a page
    int m_nCurTab = -1;
    CPanel* m_pCurPage = nullptr;

protected:
    // Set by a panel whose pages take its display mode at every switch.
    BOOL m_bPassModeToPages = FALSE;

    CTabPagePanel(std::span<const tabpage_t> pages, const stockkey_t& startStock);
    ~CTabPagePanel() override;

    // Sets what a page needs before its window is made (its page kind, its owner).
    virtual void PreparePage(int nTab, CPanel* pPage);
    // After the page of a tab became the visible one with the panel's stock, before it is placed
    // and shown.
    virtual void OnPageSwitched(int nTab, CPanel* pPage);
    // TRUE on the pages where PageUp and PageDown step through stocks.
    virtual BOOL IsSteppingView(int nViewId) const = 0;
    // The stock one back (IDT_PAGE_PREV) or forward (IDT_PAGE_NEXT) from the panel's stock, which
    // the panel shows next.
    virtual BOOL FindSteppedStock(UINT_PTR nTimer, stockkey_t* pOut) = 0;

    // Selects the tab of the view id (an id outside the table keeps the current tab) and shows
    // its page again, with the panel's possibly new stock.
    void ShowTabOfView(int nViewId);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTabSelected(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    CPanel* CreatePage(int nTab);
    void PlacePage(CPanel* pPage);

    std::span<const tabpage_t> m_pages;
    stockkey_t m_startStock;
};

// Width of the tab strip; the pages start one pixel right of it, past the border line.
constexpr int TAB_STRIP_WIDTH = 20;
