// Panels that hold one view filling the whole panel: the full tick list and the price table of
// the panel's stock (pages of the tab panels), and one stock in nine K-line periods (view 3060),
// which always follows the stock last shown in a single-stock view.
#pragma once

#include "core/Panel.h"

class CDetailItem;
class CItem;

// The base of the tick-list and price-table pages: a quote-detail view in a full-page mode.
class CFullDetailPanel : public CPanel {
    DECLARE_DYNAMIC(CFullDetailPanel)
public:
    void SetViewId(int nViewId) override;
    // Kind 1 sets the stock.
    void OnViewCommand(viewcmd_t* pCmd) override;
    // The detail view takes the keyboard focus.
    void OnShow() override;
    // Paints nothing: the view covers the panel.
    void OnDraw(CDC* pDC) override;

    CDetailItem* m_pDetailItem = nullptr;

protected:
    explicit CFullDetailPanel(int nDisplayMode);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    int m_nDisplayMode;
};

// "分时成交": the whole page is the tick list, opened on the newest deals.
class CDealDataPanel : public CFullDetailPanel {
    DECLARE_DYNCREATE(CDealDataPanel)
public:
    CDealDataPanel();
};

// "分价表": the whole page is the price table.
class CPriceTablePanel : public CFullDetailPanel {
    DECLARE_DYNCREATE(CPriceTablePanel)
public:
    CPriceTablePanel();
};

// View 3060: the profile's current stock in nine K-line periods.
class CPreiodKLinePanel : public CPanel {
    DECLARE_DYNCREATE(CPreiodKLinePanel)
public:
    CPreiodKLinePanel();
    void SetViewId(int nViewId) override;
    // A kind-1 command makes its key the current stock; every command then brings the view to
    // the current stock, unless it already shows it.
    void OnViewCommand(viewcmd_t* pCmd) override;
    void OnDraw(CDC* pDC) override;

    CItem* m_pItem = nullptr;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};
