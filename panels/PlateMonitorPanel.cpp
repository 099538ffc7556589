/*
 * Hosts the pages of a sector as a table-driven set of tabs: kPlatePages gives the tab base class
 * each page's caption, view id, panel class name and control id. PreparePage marks the two chart
 * pages as sector pages, and view commands either set the stock or carry a key text before they
 * end in a tab switch.
 */
#include "panels/PlateMonitorPanel.h"

#include "core/StockKey.h"
#include "core/ViewIds.h"
#include "core/ViewRecords.h"
#include "panels/KLinePanel.h"
#include "panels/PanelIds.h"
#include "panels/RealTimePanel.h"

#include <cstring>
#include <strings.h>

IMPLEMENT_DYNCREATE(CPlateMonitorPanel, CTabPagePanel)

BEGIN_MESSAGE_MAP(CPlateMonitorPanel, CTabPagePanel)
END_MESSAGE_MAP()

namespace {

constexpr int VIEW_PLATE_KLINE = 3024;
// This is the row index of CKLinePanel in kPlatePages; moving the rows means changing it too, or
// "F8" finds no K-line page.
constexpr int kTabKLine = 2;

constexpr tabpage_t kPlatePages[] = {
    {L"监测列表", VIEW_PLATE_MONITOR, "CMonitorListPanel", IDC_FIRST_PAGE + 5},
    {L"分时走势", VIEW_PLATE_REALTIME, "CRealTimePanel", IDC_FIRST_PAGE},
    {L"日线走势", VIEW_PLATE_KLINE, "CKLinePanel", IDC_FIRST_PAGE + 1},
    {L"股市情报站", 0, nullptr, 0},
    {nullptr, VIEW_PLATE_HOT, "CHotPlatePanel", IDC_FIRST_PAGE + 4},
    {nullptr, VIEW_PLATE_DEALS, "CDealDataPanel", IDC_FIRST_PAGE + 2},
    {nullptr, 3026, "CPriceTablePanel", IDC_FIRST_PAGE + 3},
};

} // namespace

CPlateMonitorPanel::CPlateMonitorPanel() : CTabPagePanel(kPlatePages, *GetDefaultPlateKey()) {}

void CPlateMonitorPanel::SetViewId(int nViewId) { m_nViewId = nViewId ? nViewId : VIEW_PLATE_MONITOR; }

void CPlateMonitorPanel::PreparePage(int, CPanel* pPage)
{
    // A page of another class matches neither cast and is left as it is.
    if (auto* pRealtime = dynamic_cast<CRealTimePanel*>(pPage))
        pRealtime->m_nPageKind = RT_PAGE_KIND_PLATE;
    else if (auto* pKLine = dynamic_cast<CKLinePanel*>(pPage))
        pKLine->m_nPageKind = PAGE_KIND_PLATE;
}

void CPlateMonitorPanel::OnViewCommand(viewcmd_t* pCmd)
{
    if (!pCmd)
        return;
    if (pCmd->nKind == 1) {
        SetStock(MakeStockKey(pCmd->dwMarket, pCmd->szCode));
    } else if (pCmd->nKind == 2) {
        // One byte more than the field and zero-filled, so the text ends properly even when szCmd
        // fills its whole length.
        char text[sizeof pCmd->szCmd + 1] = {};
        std::memcpy(text, pCmd->szCmd, sizeof pCmd->szCmd);
        auto* pKLine = dynamic_cast<CKLinePanel*>(GetPage(kTabKLine));
        // NextPeriod runs only after the other tests pass, and a TRUE result ends the command
        // here; otherwise the tab switch below still takes place.
        if (::strcasecmp(text, "F8") == 0 && m_nViewId == VIEW_PLATE_KLINE && pKLine && pKLine->NextPeriod())
            return;
    }
    ShowTabOfView(pCmd->nViewId);
}

// The sector pages take no keys of the panel's own.
BOOL CPlateMonitorPanel::PreTranslateMessage(MSG* pMsg) { return CPanel::PreTranslateMessage(pMsg); }
BOOL CPlateMonitorPanel::IsSteppingView(int) const { return FALSE; }
BOOL CPlateMonitorPanel::FindSteppedStock(UINT_PTR, stockkey_t*) { return FALSE; }
