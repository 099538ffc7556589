// CIndividualSharePanel: the pages of one stock (views 3030 to 3035): its minute chart, its
// K-line chart, its full tick list, its price table and its basic information, with the news
// station on the last tab. The stock shown becomes the profile's current stock; PageUp and
// PageDown step through the browse list; "F8" cycles the K-line period.
//
// CMarketIndexPanel: the pages of a market index (views 3010 to 3015); it takes only index
// stocks, and PageUp and PageDown switch between the Shanghai and Shenzhen indices.
#pragma once

#include "panels/TabPagePanel.h"

class CIndividualSharePanel : public CTabPagePanel {
    DECLARE_DYNCREATE(CIndividualSharePanel)
public:
    CIndividualSharePanel();
    // 0 gives 3030.
    void SetViewId(int nViewId) override;
    void OnViewCommand(viewcmd_t* pCmd) override;

protected:
    void PreparePage(int nTab, CPanel* pPage) override;
    void OnPageSwitched(int nTab, CPanel* pPage) override;
    BOOL IsSteppingView(int nViewId) const override;
    BOOL FindSteppedStock(UINT_PTR nTimer, stockkey_t* pOut) override;
    DECLARE_MESSAGE_MAP()
};

class CMarketIndexPanel : public CTabPagePanel {
    DECLARE_DYNCREATE(CMarketIndexPanel)
public:
    CMarketIndexPanel();
    // 0 gives 3010.
    void SetViewId(int nViewId) override;
    void OnViewCommand(viewcmd_t* pCmd) override;

protected:
    void PreparePage(int nTab, CPanel* pPage) override;
    BOOL IsSteppingView(int nViewId) const override;
    BOOL FindSteppedStock(UINT_PTR nTimer, stockkey_t* pOut) override;
    DECLARE_MESSAGE_MAP()
};
