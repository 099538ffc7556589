/*
 * Runs the indicator chooser on the live parameters of the user profile, with a snapshot taken at
 * construction as the way back. Selecting a tree item first commits and closes the page shown, and
 * a refusal blocks the change; then the new item's page is created over the profile's set.
 * Confirming commits the last page, saves the profile and adds or places the indicator, while the
 * other exits drop the page uncommitted and copy the snapshot back.
 */
#include "indicators/dlg/SetParamDlg.h"

#include "core/StockProfile.h"
#include "core/TechCatalogue.h"
#include "indicators/dlg/ParamDlg.h"
#include "outside/quickpick/Quickpick.h"

BEGIN_MESSAGE_MAP(CSetParamDlg, CDialog)
    ON_BN_CLICKED(IDC_SETPARAM_DEFAULTS, OnAllDefaults)
    ON_BN_CLICKED(IDC_SETPARAM_CONFIRM, OnConfirm)
    ON_NOTIFY(TVN_SELCHANGING, IDC_SETPARAM_TREE, OnSelChangingTree)
    ON_NOTIFY(TVN_SELCHANGED, IDC_SETPARAM_TREE, OnSelChangedTree)
END_MESSAGE_MAP()

namespace {

constexpr int kFirstTechId = 1;
constexpr int kLastTechId = 76;
// The page's top left corner within the chooser, in pixels.
constexpr POINT kPageOrigin{215, 23};

// Serves both directions: profile to snapshot on opening, and snapshot to profile when the chooser
// is left unconfirmed.
void CopyAll(CTechniqueSet& to, const CTechniqueSet& from)
{
    for (int nId = kFirstTechId; nId <= kLastTechId; ++nId)
        to.CopyParamsFrom(from, nId);
}

} // namespace

CSetParamDlg::CSetParamDlg(CWnd* pParent) : CDialog(IDD_SETPARAM, pParent)
{
    // The keyboard fairy stays off while the chooser is open and comes back as it was: another
    // window may have switched it off before.
    m_bQuickpickWasOn = QuickpickIsEnabled();
    EnableQuickpick(0);
    // Taken before a page can exist, so it holds none of this session's edits.
    CopyAll(m_snapshot, GetStockProfile()->m_techSet);
}

CSetParamDlg::~CSetParamDlg()
{
    if (m_pParamDlg && m_pParamDlg->GetSafeHwnd())
        m_pParamDlg->DestroyWindow();
    m_pParamDlg.reset();
    EnableQuickpick(m_bQuickpickWasOn ? 1 : 0);
}

void CSetParamDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SETPARAM_DEFAULTS, m_btnDefaults);
    DDX_Control(pDX, IDC_SETPARAM_CONFIRM, m_btnConfirm);
    DDX_Control(pDX, IDC_SETPARAM_TREE, m_tree);
}

BOOL CSetParamDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_tree to its control; the tree cannot be
    // filled before that.
    CDialog::OnInitDialog();
    if (m_images.Create(IDB_PARAM_TREE, 16, 1, RGB(0, 255, 0)))
        m_tree.SetImageList(&m_images, TVSIL_NORMAL);
    HTREEITEM hCategory = nullptr;
    HTREEITEM hMainCategory = nullptr;
    HTREEITEM hInit = nullptr;
    CString strPrevious;
    for (int nId = kFirstTechId; nId <= kLastTechId; ++nId) {
        const CString strCategory = GetSTTClassName(nId);
        // A node starts whenever the category name differs from the previous id's, so the ids of a
        // category must be consecutive to share one node. An id with an empty name goes under the
        // latest node, or to the root if there is none yet.
        if (!strCategory.IsEmpty() && strCategory != strPrevious) {
            hCategory = m_tree.InsertItem(strCategory, 0, 0, TVI_ROOT);
            // 0 is no indicator id: it finds no page, and OnConfirm's range check keeps it out of
            // the chart.
            m_tree.SetItemData(hCategory, 0);
            // Of the categories that begin at id 11 or below, the last one becomes the node opened
            // when no initial indicator is found.
            if (nId <= 11)
                hMainCategory = hCategory;
        }
        strPrevious = strCategory;
        HTREEITEM hItem = m_tree.InsertItem(GetTechTitle(nId), 1, 1, hCategory ? hCategory : TVI_ROOT);
        m_tree.SetItemData(hItem, static_cast<DWORD_PTR>(nId));
        if (nId == m_nInitTechId)
            hInit = hItem;
    }
    if (hInit) {
        if (HTREEITEM hParent = m_tree.GetParentItem(hInit))
            m_tree.Expand(hParent, TVE_EXPAND);
        // Selecting the item sends the tree's change notifications, so this also opens the
        // indicator's page.
        m_tree.SelectItem(hInit);
    } else if (hMainCategory) {
        m_tree.Expand(hMainCategory, TVE_EXPAND);
        m_tree.SelectItem(m_tree.GetChildItem(hMainCategory));
    }
    return TRUE;
}

BOOL CSetParamDlg::ClosePage()
{
    // A page whose window could not be created has nothing to commit and must not block the
    // selection.
    if (!m_pParamDlg || !m_pParamDlg->GetSafeHwnd()) {
        m_pParamDlg.reset();
        return TRUE;
    }
    if (!m_pParamDlg->ExchangeParams(TRUE)) {
        // One mistake, one message: a text the page's own prompt named needs no second one.
        if (!m_pParamDlg->PromptedOnCommit())
            MessageBox(L"您设定的参数不正确，请重新设定。", L"指标参数", MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    m_pParamDlg->SendMessage(WM_COMMAND, IDOK, 0);
    m_pParamDlg->DestroyWindow();
    m_pParamDlg.reset();
    return TRUE;
}

// A nonzero result vetoes the change, so a page with refused values stays open beside its own
// indicator.
void CSetParamDlg::OnSelChangingTree(NMHDR*, LRESULT* pResult)
{
    *pResult = ClosePage() ? 0 : -1;
}

void CSetParamDlg::OnSelChangedTree(NMHDR*, LRESULT* pResult)
{
    if (pResult)
        *pResult = 0;
    HTREEITEM hItem = m_tree.GetSelectedItem();
    if (!hItem)
        return;
    m_nSelTechId = static_cast<int>(m_tree.GetItemData(hItem));
    // The selection handler before this one has already emptied m_pParamDlg, so an item without a
    // page leaves the area blank.
    if (const param_page_t* pPage = FindParamPage(m_nSelTechId)) {
        m_pParamDlg.reset(pPage->pfnMake(GetStockProfile()->m_techSet));
        if (!m_pParamDlg->Create(pPage->nTemplate, this))
            TRACE(L"indicator chooser: the page template %u is missing\n", pPage->nTemplate);
    }
    if (m_pParamDlg && m_pParamDlg->GetSafeHwnd())
        m_pParamDlg->SetWindowPos(&CWnd::wndTop, kPageOrigin.x, kPageOrigin.y, 0, 0,
                                  SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    m_tree.SetFocus();
}

void CSetParamDlg::OnAllDefaults()
{
    GetStockProfile()->m_techSet.LoadAllDefaults();
    // The open page still shows the old values; without reloading it, the next commit would write
    // them over the defaults.
    if (m_pParamDlg && m_pParamDlg->GetSafeHwnd())
        m_pParamDlg->ExchangeParams(FALSE);
}

void CSetParamDlg::OnConfirm()
{
    // The commit comes first so that the save includes the page still open.
    if (!ClosePage())
        return;
    CStockProfile* pProfile = GetStockProfile();
    if (!pProfile->Save())
        MessageBox(L"指标参数保存失败!", L"指标参数", MB_OK | MB_ICONWARNING);
    // A failed save does not stop this step. A selected category, with id 0, is skipped, and add
    // mode wins if both modes are set.
    if (m_nSelTechId >= kFirstTechId && m_nSelTechId <= kLastTechId) {
        if (m_bAddMode)
            pProfile->AddTech(m_nSelTechId);
        else if (m_bReplaceMode)
            pProfile->PutTech(m_nReplaceIndex, m_nSelTechId);
    }
    EndDialog(IDOK);
}

void CSetParamDlg::RestoreSnapshot()
{
    // The page goes without a commit, before the snapshot is copied back, so its pending texts are
    // lost.
    if (m_pParamDlg && m_pParamDlg->GetSafeHwnd())
        m_pParamDlg->DestroyWindow();
    m_pParamDlg.reset();
    CopyAll(GetStockProfile()->m_techSet, m_snapshot);
}

void CSetParamDlg::OnOK()
{
    RestoreSnapshot();
    EndDialog(IDOK);
}

void CSetParamDlg::OnCancel()
{
    RestoreSnapshot();
    CDialog::OnCancel();
}
