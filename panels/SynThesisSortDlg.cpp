/*
 * Wraps the rankings view in a dialog titled after its category. The sources and the category must
 * be set before the window is created, because OnCreate copies them into the view. The profile's
 * m_bRankingsOpen flag is raised at creation and cleared on destruction.
 */
#include "panels/SynThesisSortDlg.h"

#include "core/HostInterfaces.h"
#include "core/MainDlgIds.h"
#include "core/StockProfile.h"
#include "core/ViewMessages.h"
#include "panels/SynthesisSortItem.h"
#include "platform/base/textcodec.h"

IMPLEMENT_DYNCREATE(CSynThesisSortDlg, CDialog)

BEGIN_MESSAGE_MAP(CSynThesisSortDlg, CDialog)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_SORTDLG_SETCATEGORY, OnSetCategory)
END_MESSAGE_MAP()

CSynThesisSortDlg::CSynThesisSortDlg() = default;
CSynThesisSortDlg::~CSynThesisSortDlg() = default;

void CSynThesisSortDlg::SetSortSources(ICategoryMgr* pCategoryNames, IDataRequest* pDataRequest)
{
    m_pCategoryMgr = pCategoryNames;
    m_pDataRequest = pDataRequest;
}

void CSynThesisSortDlg::SetSortCategory(int nCategory) { m_nCategoryId = nCategory; }
void CSynThesisSortDlg::SetSortOwner(CWnd* pOwner) { m_pOwner = pOwner; }

// The window is checked as well as the pointer, so a caller gets null once the view's window is
// gone.
CItem* CSynThesisSortDlg::GetSortItem() { return m_pItem && ::IsWindow(m_pItem->GetSafeHwnd()) ? m_pItem : nullptr; }

void CSynThesisSortDlg::SetSortItemCategory(int nCategory)
{
    // This changes the view's stored category alone; the dialog's own value and its title stay as
    // they were.
    if (m_pItem)
        m_pItem->m_nCategoryId = nCategory;
}

int CSynThesisSortDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDialog::OnCreate(lpCreateStruct) == -1)
        return -1;
    auto* pItem = static_cast<CSynthesisSortItem*>(RUNTIME_CLASS(CSynthesisSortItem)->CreateObject());
    pItem->m_pCategoryMgr = m_pCategoryMgr;
    pItem->m_pDataRequest = m_pDataRequest;
    // A category of 0 or less leaves the view's default and the title alone. SendMessage returns
    // only after OnSetCategory has run, so the title is set before the view's window is made.
    if (m_nCategoryId > 0) {
        pItem->m_nCategoryId = m_nCategoryId;
        SendMessage(WM_SORTDLG_SETCATEGORY, static_cast<WPARAM>(m_nCategoryId), 0);
    }
    CRect rc;
    GetClientRect(&rc);
    if (pItem->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rc, this, IDC_SYNTH_SORT_ITEM))
        m_pItem = pItem;
    GetStockProfile()->m_bRankingsOpen = 1;
    return 0;
}

void CSynThesisSortDlg::OnDestroy()
{
    CDialog::OnDestroy();
    m_pItem = nullptr;
    GetStockProfile()->m_bRankingsOpen = 0;
}

LRESULT CSynThesisSortDlg::OnSetCategory(WPARAM wParam, LPARAM)
{
    CString strTitle(L"综合排名---");
    // Without a manager, a node or a name, the title is just the prefix; a name is converted from
    // GBK to wide text first.
    ICategoryNode* pNode = m_pCategoryMgr ? m_pCategoryMgr->GetCategory(static_cast<int>(wParam)) : nullptr;
    if (pNode && pNode->GetName())
        strTitle += CString(plat::GbkToWide(pNode->GetName()).c_str());
    SetWindowText(strTitle);
    return 0;
}

void CSynThesisSortDlg::OnCancel()
{
    // With an owner set, closing is left to it: the dialog only sends the message and does not end
    // itself.
    if (m_pOwner) {
        m_pOwner->SendMessage(WM_CHILDDLG_CLOSE, 0, 0);
        return;
    }
    CDialog::OnCancel();
}
