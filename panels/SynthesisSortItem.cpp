/*
 * Connects the rankings board to its window, the quote data and the parent dialog. On creation the
 * view registers for callbacks and requests its category; packets reach OnQuoteData, are
 * marshalled to the window, and OnQuoteDataMsg gives the ranking ones to the board. The board
 * invalidates what changed, and painting comes back through OnDraw. A category picked from the
 * menu starts a new request and is reported to the parent. m_pDataRequest must be set before the
 * window is created, since OnCreate is where the view registers.
 */
#include "panels/SynthesisSortItem.h"

#include "core/CategoryIds.h"
#include "core/ColorFont.h"
#include "core/QuoteMarshal.h"
#include "core/ViewMessages.h"
#include "panels/RankingCategories.h"
#include "platform/wnd/CPrintInfo.h"

IMPLEMENT_DYNCREATE(CSynthesisSortItem, CItem)

BEGIN_MESSAGE_MAP(CSynthesisSortItem, CItem)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_MESSAGE(WM_QUOTE_DATA, OnQuoteDataMsg)
    ON_COMMAND_RANGE(ID_RANK_CATEGORY_FIRST, ID_RANK_CATEGORY_LAST, OnCategory)
END_MESSAGE_MAP()

namespace {

// The logical size of the printed board. Its boxes are 340 wide and 195 or 196 high, which gives
// rows of 28.
constexpr int kPrintWidth = 1020;
constexpr int kPrintHeight = 586;

} // namespace

CSynthesisSortItem::CSynthesisSortItem() = default;
CSynthesisSortItem::~CSynthesisSortItem() = default;

// An unset category, such as the initial -1, falls back to CATEGORY_HS_A.
int CSynthesisSortItem::CurrentCategory() const { return m_nCategoryId > 0 ? m_nCategoryId : CATEGORY_HS_A; }

int CSynthesisSortItem::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CItem::OnCreate(lpCreateStruct) == -1)
        return -1;
    HGDIOBJ hFont = ::GetStockObject(DEFAULT_GUI_FONT);
    if (!hFont)
        hFont = ::GetStockObject(ANSI_VAR_FONT);
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
    // Registering comes before the request below, so that the answer finds this view on the
    // callback list.
    if (m_pDataRequest)
        m_pDataRequest->AddCallBack(this);
    m_board.m_pDataRequest = m_pDataRequest;
    // The board draws and selects nothing until it has an owner with a window.
    m_board.m_pOwner = this;
    m_board.m_nCategoryId = CurrentCategory();
    if (m_pDataRequest)
        m_pDataRequest->RequestRankings(m_board.m_nCategoryId);
    return 0;
}

void CSynthesisSortItem::OnDestroy()
{
    CItem::OnDestroy();
    // The data source must not keep a pointer to a view whose window is going.
    if (m_pDataRequest)
        m_pDataRequest->RemoveCallBack(this);
}

void CSynthesisSortItem::Reload()
{
    // The category comes from m_nCategoryId, not from the board, so it replaces one that
    // OnCategory gave to the board alone.
    m_board.m_nCategoryId = CurrentCategory();
    if (m_pDataRequest)
        m_pDataRequest->RequestRankings(m_board.m_nCategoryId);
}

void CSynthesisSortItem::OnDraw(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    m_board.Draw(pDC, rc);
}

void CSynthesisSortItem::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC || !pInfo)
        return;
    // In MM_ISOTROPIC the window extent must be set before the viewport extent, which GDI then
    // shrinks to keep the proportions. A drawing rectangle of 2040 x 2000 doubles the board to
    // 2040 x 1172.
    pDC->SetMapMode(MM_ISOTROPIC);
    pDC->SetWindowOrg(0, 0);
    pDC->SetWindowExt(kPrintWidth, kPrintHeight);
    pDC->SetViewportOrg(pInfo->m_rectDraw.left, pInfo->m_rectDraw.top);
    pDC->SetViewportExt(pInfo->m_rectDraw.Width(), pInfo->m_rectDraw.Height());
    m_board.Draw(pDC, CRect(0, 0, kPrintWidth, kPrintHeight));
}

BOOL CSynthesisSortItem::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    // The board draws only frames, text and the mark, so this fill is what removes old figures. It
    // is also the colour in which the board paints over an old mark.
    pDC->FillSolidRect(&rc, GetColorFont()->m_clrRoles[CColorFont::clrBaseBK]);
    return TRUE;
}

void CSynthesisSortItem::OnQuoteData(void* pPacket) { MarshalQuotePacket(m_hWnd, pPacket); }

LRESULT CSynthesisSortItem::OnQuoteDataMsg(WPARAM, LPARAM lParam)
{
    const auto* pPacket = reinterpret_cast<const quote_packet_t*>(lParam);
    // Answers and pushes take the same path; other packet types are ignored.
    if (pPacket && (pPacket->m_nType == PK_RANKINGS || pPacket->m_nType == PK_RANKINGS_PUSH))
        m_board.ReceiveRankings(pPacket);
    return 0;
}

void CSynthesisSortItem::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_board.Select(point);
    CItem::OnLButtonDown(nFlags, point);
}

void CSynthesisSortItem::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    m_board.OpenSelected(point);
    CItem::OnLButtonDblClk(nFlags, point);
}

void CSynthesisSortItem::OnRButtonDown(UINT nFlags, CPoint point)
{
    CNewMenu menu;
    menu.CreatePopupMenu();
    int nCount = 0;
    const rankcategory_t* pEntries = GetRankCategories(&nCount);
    // Entries without text get no menu item.
    for (int i = 0; i < nCount; ++i)
        if (pEntries[i].szText)
            menu.AppendMenu(MF_STRING, pEntries[i].nCmd, pEntries[i].szText);
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    // The menu needs screen coordinates. With this window as its owner, the choice arrives as a
    // command in OnCategory.
    menu.TrackPopupMenu(TPM_LEFTALIGN, ptScreen.x, ptScreen.y, this);
    CItem::OnRButtonDown(nFlags, point);
}

void CSynthesisSortItem::OnCategory(UINT nID)
{
    const int nCategory = RankCommandToCategory(nID);
    // A command that stands for no category leaves the board and the parent as they are.
    if (nCategory < 0)
        return;
    m_board.m_nCategoryId = nCategory;
    if (m_pDataRequest)
        m_pDataRequest->RequestRankings(nCategory);
    // SendMessage returns only after the parent has handled the new category.
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_SORTDLG_SETCATEGORY, static_cast<WPARAM>(nCategory), 0);
}
