/*
 * Provides two dialogs that log the calls made on them, reachable through run-time class records
 * registered by ScopedSpyPopups. The sort dialog takes its sources and category through setters
 * and passes them to a child item it makes in OnInitDialog, so the setters must run before Create
 * for the item to receive them. With an owner set, Cancel sends a close request to it
 * synchronously, then touches members again.
 */
#include "tests/support/SpyPopups.h"

#include "core/MainDlgIds.h"
#include "core/ViewMessages.h"
#include "tests/support/SpyLog.h"

namespace testsupport {

namespace {

CObject* CreateSortDlg() { return new CSpySortDlg; }
CObject* CreateNewsDlg() { return new CSpyNewsDlg; }

CRuntimeClass g_sortDlgClass = {SYNTH_SORT_DLG_CLASS, static_cast<int>(sizeof(CSpySortDlg)), 0xFFFF, &CreateSortDlg,
                                RUNTIME_CLASS(CDialog)};
CRuntimeClass g_newsDlgClass = {NEWS_STATION_DLG_CLASS, static_cast<int>(sizeof(CSpyNewsDlg)), 0xFFFF,
                                &CreateNewsDlg, RUNTIME_CLASS(CDialog)};

} // namespace

CSpySortItem::~CSpySortItem() { Spy("SortItem", "deleted"); }
void CSpySortItem::Reload() { Spy("SortItem", "Reload " + std::to_string(m_nCategory)); }
void CSpySortItem::OnDraw(CDC*) { Spy("SortItem", "OnDraw"); }

BEGIN_MESSAGE_MAP(CSpySortDlg, CDialog)
    ON_MESSAGE(WM_SORTDLG_SETCATEGORY, OnSetCategory)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CSpySortDlg::~CSpySortDlg() { Spy("SortDlg", "deleted"); }

void CSpySortDlg::SetSortSources(ICategoryMgr* pCategoryNames, IDataRequest* pDataRequest)
{
    m_pCategoryNames = pCategoryNames;
    m_pDataRequest = pDataRequest;
    // m_hWnd is null until the window exists, so the suffix lets a test check whether the setter
    // came before Create.
    Spy("SortDlg", std::string("SetSortSources") + (m_hWnd ? " after Create" : " before Create"));
}

void CSpySortDlg::SetSortCategory(int nCategory)
{
    m_nCategory = nCategory;
    Spy("SortDlg", "SetSortCategory " + std::to_string(nCategory) + (m_hWnd ? " after Create" : " before Create"));
}

void CSpySortDlg::SetSortOwner(CWnd* pOwner)
{
    m_pOwner = pOwner;
    Spy("SortDlg", std::string("SetSortOwner") + (m_hWnd ? " after Create" : " before Create"));
}

void CSpySortDlg::SetSortItemCategory(int nCategory)
{
    // There is no item before OnInitDialog or after OnDestroy; the call is then logged but changes
    // nothing.
    if (m_pItem)
        m_pItem->m_nCategory = nCategory;
    Spy("SortDlg", "SetSortItemCategory " + std::to_string(nCategory));
}

BOOL CSpySortDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    Spy("SortDlg", "OnInitDialog " + std::to_string(m_nIDTemplate));
    m_pItem = new CSpySortItem;
    // Filled in before Create, so the item already has its category and data source when its
    // window's first messages arrive.
    m_pItem->m_nCategory = m_nCategory;
    m_pItem->m_pDataRequest = m_pDataRequest;
    if (!m_pItem->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), this, 1))
        m_pItem = nullptr; // it deleted itself
    return TRUE;
}

LRESULT CSpySortDlg::OnSetCategory(WPARAM wParam, LPARAM)
{
    // The cast restores the sign: a category of -1 logs as -1, not as a huge unsigned number.
    Spy("SortDlg", "WM_SORTDLG_SETCATEGORY " + std::to_string(static_cast<int>(wParam)));
    return 0;
}

void CSpySortDlg::OnDestroy()
{
    Spy("SortDlg", "OnDestroy");
    // Child windows are destroyed after the parent's WM_DESTROY, and the item deletes itself then,
    // so the pointer is dropped here before it dangles.
    m_pItem = nullptr;
    CDialog::OnDestroy();
}

void CSpySortDlg::OnCancel()
{
    // Without an owner there is nobody to ask, so the base class ends the dialog itself.
    if (!m_pOwner) {
        CDialog::OnCancel();
        return;
    }
    m_pOwner->SendMessage(WM_CHILDDLG_CLOSE, 0, 0);
    // The object must still exist here.
    Spy("SortDlg", "OnCancel returns, category " + std::to_string(m_nCategory));
}

BEGIN_MESSAGE_MAP(CSpyNewsDlg, CDialog)
END_MESSAGE_MAP()

CSpyNewsDlg::~CSpyNewsDlg() { Spy("NewsDlg", "deleted"); }

void CSpyNewsDlg::SetNewsOwner(CWnd* pOwner)
{
    m_pOwner = pOwner;
    Spy("NewsDlg", std::string("SetNewsOwner") + (m_hWnd ? " after Create" : " before Create"));
}

void CSpyNewsDlg::ShowNews(int nNewsId) { Spy("NewsDlg", "ShowNews " + std::to_string(nNewsId)); }

void CSpyNewsDlg::SetTitle(CString strTitle)
{
    SetWindowText(strTitle);
    Spy("NewsDlg", "SetTitle " + plat::WideToUtf8(strTitle.GetString()));
}

void CSpyNewsDlg::ShowInfoMine(const char* szCode, int nNewsId)
{
    // A null code is logged as empty text, leaving two spaces: "ShowInfoMine  7".
    Spy("NewsDlg", std::string("ShowInfoMine ") + (szCode ? szCode : "") + " " + std::to_string(nNewsId));
}

void CSpyNewsDlg::OnCancel()
{
    // Without an owner nothing is logged or closed, unlike the sort dialog, which falls back to
    // the base class.
    if (!m_pOwner)
        return;
    m_pOwner->SendMessage(WM_NEWSDLG_CLOSE, 0, 0);
    // Reads the member after SendMessage returns, so an owner that clears m_pOwner while handling
    // the request shows as "lost". The owner must not delete this object before OnCancel ends.
    Spy("NewsDlg", std::string("OnCancel returns, owner ") + (m_pOwner ? "kept" : "lost"));
}

ScopedSpyPopups::ScopedSpyPopups()
{
    m_registrations.push_back(std::make_unique<plat::RuntimeClassRegistration>(&g_sortDlgClass));
    m_registrations.push_back(std::make_unique<plat::RuntimeClassRegistration>(&g_newsDlgClass));
}

ScopedSpyPopups::~ScopedSpyPopups() = default;

} // namespace testsupport
