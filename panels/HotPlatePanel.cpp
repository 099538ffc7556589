/*
 * Hosts two list windows side by side and links them: a row selected in the sector list arrives as
 * a message, and its key is passed to the member list, which then shows that block. OnCreate makes
 * both lists and OnSize places them. Either pointer stays null when its window could not be made,
 * so the other methods test it before use.
 */
#include "panels/HotPlatePanel.h"

#include "core/ColorFont.h"
#include "core/ViewMessages.h"
#include "core/ViewRecords.h"
#include "panels/ListItem.h"

IMPLEMENT_DYNCREATE(CHotPlatePanel, CPanel)

BEGIN_MESSAGE_MAP(CHotPlatePanel, CPanel)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_LIST_ROW_SELECTED, OnListRowSelected)
END_MESSAGE_MAP()

namespace {

// The member list is 400 pixels wide; each list has 16 pixels right of it for its bar.
constexpr int kMemberWidth = 400;
constexpr int kBarRoom = 16;

} // namespace

CHotPlatePanel::CHotPlatePanel() = default;
CHotPlatePanel::~CHotPlatePanel() = default;

void CHotPlatePanel::SetViewId(int nViewId)
{
    if (nViewId != 0)
        m_nViewId = nViewId;
}

CListItem* CHotPlatePanel::MakeList(int nListType, UINT nId)
{
    auto* pList = static_cast<CListItem*>(RUNTIME_CLASS(CListItem)->CreateObject());
    // The data request and the kind are set before Create, so the list already has them while its
    // window is being made.
    pList->m_pDataRequest = m_pDataRequest;
    pList->SetListKind(nListType);
    if (!pList->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(), this, nId))
        return nullptr; // a view whose window failed deletes itself
    return pList;
}

int CHotPlatePanel::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CPanel::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_pSectorList = MakeList(14, IDC_HOTPLATE_SECTORS);
    m_pMemberList = MakeList(15, IDC_HOTPLATE_MEMBERS);
    return 0;
}

void CHotPlatePanel::OnSize(UINT nType, int cx, int cy)
{
    CPanel::OnSize(nType, cx, cy);
    // A size message can come before OnCreate has made the lists; there is nothing to place then.
    if (!m_pSectorList || !::IsWindow(m_pSectorList->GetSafeHwnd()))
        return;
    // With cx 1000 the sector list spans 0 to 568 and the member list 584 to 984, which leaves 16
    // pixels right of each. Below 432 the sector width would turn negative and is held at 0.
    m_pSectorList->SetWindowPos(nullptr, 0, 0, std::max(0, cx - kMemberWidth - 2 * kBarRoom), cy,
                                SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_pMemberList && ::IsWindow(m_pMemberList->GetSafeHwnd()))
        m_pMemberList->SetWindowPos(nullptr, cx - kMemberWidth - kBarRoom, 0, kMemberWidth, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CHotPlatePanel::OnDraw(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, GetColorFont()->m_clrRoles[CColorFont::clrBaseBK]);
}

// OnDraw fills the whole client area, so erasing first would only add flicker.
BOOL CHotPlatePanel::OnEraseBkgnd(CDC*) { return TRUE; }

void CHotPlatePanel::OnViewCommand(viewcmd_t* pCmd)
{
    if (pCmd && pCmd->nKind == 1)
        SetStock(MakeStockKey(pCmd->dwMarket, pCmd->szCode));
}

LRESULT CHotPlatePanel::OnListRowSelected(WPARAM, LPARAM lParam)
{
    const auto* pKey = reinterpret_cast<const stockkey_t*>(lParam);
    // A row without a code leaves the member list showing its previous block.
    if (pKey && pKey->m_szCode[0] != '\0' && m_pMemberList)
        m_pMemberList->ShowBlock(*pKey);
    return 0;
}

void CHotPlatePanel::OnShow()
{
    for (CListItem* pList : {m_pSectorList, m_pMemberList})
        if (pList)
            pList->ResumeAfterHidden();
}

void CHotPlatePanel::RedrawAll()
{
    for (CListItem* pList : {m_pSectorList, m_pMemberList})
        if (pList && ::IsWindow(pList->GetSafeHwnd()))
            pList->RecolourCells();
    CPanel::RedrawAll();
}
