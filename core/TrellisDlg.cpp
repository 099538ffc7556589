#include "core/TrellisDlg.h"

#include "core/TrellisApp.h"

#include <cstring>

namespace {

// The one main dialog; set by GetMainDlg, cleared by DeleteMainDlg.
CtrellisDlg* g_pMainDlg = nullptr;

} // namespace

CtrellisDlg* GetMainDlg()
{
    if (!g_pMainDlg)
        g_pMainDlg = new CtrellisDlg();
    return g_pMainDlg;
}

CtrellisDlg* GetExistingMainDlg()
{
    return g_pMainDlg && ::IsWindow(g_pMainDlg->GetSafeHwnd()) ? g_pMainDlg : nullptr;
}

void DeleteMainDlg()
{
    CtrellisDlg* pDlg = g_pMainDlg;
    if (!pDlg)
        return;
    g_pMainDlg = nullptr;
    if (::IsWindow(pDlg->GetSafeHwnd()))
        pDlg->DestroyWindow();
    delete pDlg;
}

int SynthSortCodeToCategory(const char* szCode)
{
    static const struct {
        const char* szCode;
        int nCategory;
    } kCategories[] = {
        {"82", 120002},  {"83", 110003},  {"84", 120003},  {"85", 110001},  {"86", 120001},  {"89", 110004},
        {"810", 520551}, {"812", 520536}, {"813", 520520}, {"814", 520535}, {"815", 520520},
    };
    if (!szCode)
        return -1;
    for (const auto& c : kCategories)
        if (std::strcmp(szCode, c.szCode) == 0)
            return c.nCategory;
    return -1;
}

CtrellisDlg::CtrellisDlg() : CDialog(IDD, nullptr) {}

CtrellisDlg::~CtrellisDlg() = default;

void CtrellisDlg::SetHostObjects(IModuleMgr* pModuleMgr, ICategoryMgr* pCategoryMgr, IDataRequest* pDataRequest)
{
    m_PanelMag.SetHostObjects(pModuleMgr, pCategoryMgr, pDataRequest);
    m_pCategoryMgr = pCategoryMgr;
    m_pDataRequest = pDataRequest;
}

BOOL CtrellisDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    return FALSE;
}

// The dialog never ends itself: OK and Cancel do nothing.
void CtrellisDlg::OnOK() {}
void CtrellisDlg::OnCancel() {}

// FIXME: the synthesis-sort dialog, the list mode, the news station and the colour redraw
// come with the panels and pop-ups.
void CtrellisDlg::ShowSynthSortDlg(int nCategory) { TRACE(L"trellisdlg: rankings of %d not available yet\n", nCategory); }
void CtrellisDlg::ToggleListMode() {}
void CtrellisDlg::RedrawAfterColorChange() {}
void CtrellisDlg::ShowNewsStation(int) {}
void CtrellisDlg::SetNewsStationTitle(CString) {}
