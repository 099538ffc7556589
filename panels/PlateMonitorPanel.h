// CPlateMonitorPanel: the pages of a sector (views 3020 to 3028): the monitor list of sectors,
// the sector's minute chart and K-line chart, and the news station on the last tab; the hot
// sectors, the tick list and the price table are pages without a tab, opened by their view id.
// PageUp and PageDown do not step sectors here; "F8" on the K-line page cycles its period.
#pragma once

#include "panels/TabPagePanel.h"

class CPlateMonitorPanel : public CTabPagePanel {
    DECLARE_DYNCREATE(CPlateMonitorPanel)
public:
    CPlateMonitorPanel();
    // 0 gives 3021.
    void SetViewId(int nViewId) override;
    void OnViewCommand(viewcmd_t* pCmd) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void PreparePage(int nTab, CPanel* pPage) override;
    BOOL IsSteppingView(int nViewId) const override;
    BOOL FindSteppedStock(UINT_PTR nTimer, stockkey_t* pOut) override;
    DECLARE_MESSAGE_MAP()
};
