/*
 * Turns mouse positions over a splitter layout into edge drags and tab switches, and paints the
 * layout's lines. OnMouseMove arms the object when it finds an edge and keeps a snapshot of that
 * node; BeginDrag works only when armed, and the line then follows the moves until EndDrag hands
 * both end points to the container. A tab click rewrites the leaf's id and view at once, then asks
 * the owner by message to place or create the window. The container changes the tree, but moving
 * the child windows is left to the owner.
 */
#include "panels/MouseSet.h"

#include "platform/base/debug.h"

namespace {

constexpr COLORREF kFrameColour = RGB(255, 0, 0);
constexpr COLORREF kSelectedTabFill = RGB(50, 50, 50);

CRect TruncRect(double l, double t, double r, double b)
{
    return CRect(LayoutTrunc(l), LayoutTrunc(t), LayoutTrunc(r), LayoutTrunc(b));
}

} // namespace

CMouseSet::CMouseSet()
{
    LOGFONTW lf{};
    lf.lfHeight = 14;
    lf.lfWeight = 400;
    lf.lfCharSet = 1;
    lf.lfQuality = 2;
    wcscpy(lf.lfFaceName, L"宋体");
    m_font.CreateFontIndirect(&lf);
}

CMouseSet::~CMouseSet() { m_font.DeleteObject(); }

// Asked afresh on each move and release, since Windows can give the capture to another window
// without EndDrag being called.
BOOL CMouseSet::HoldsCapture() const
{
    return m_pOwner && CWnd::GetCapture() == m_pOwner ? TRUE : FALSE;
}

void CMouseSet::OnMouseMove(double x, double y)
{
    if (m_bArmed && m_bDragging && HoldsCapture()) {
        // The first call wipes the old line by drawing over it, the second draws the new one. The
        // return that follows skips the hit test, so m_nEdge and m_snapshot stay those of the edge
        // being dragged.
        DrawDragLine(m_ptLastLine.x, m_ptLastLine.y);
        DrawDragLine(x, y);
        m_ptLastLine = CPoint(LayoutTrunc(x), LayoutTrunc(y));
        return;
    }
    if (!m_pContain)
        return;
    layoutnode_t* pNode = nullptr;
    m_nEdge = m_pContain->HitTestEdge({x, y}, &pNode);
    // Copied field by field in the order snapshot_t declares them, so a change there has to be
    // made here too.
    if (pNode && m_nEdge != LAYOUT_EDGE_NONE)
        m_snapshot = {pNode->left, pNode->top, pNode->right, pNode->bottom, pNode->data, pNode->view, pNode->index};
    if (m_nEdge == LAYOUT_EDGE_LEFT || m_nEdge == LAYOUT_EDGE_RIGHT || m_nEdge == LAYOUT_EDGE_TOP ||
        m_nEdge == LAYOUT_EDGE_BOTTOM) {
        // Relies on the edge constants: of the four edges that get this far, left and right must
        // not be numbered above LAYOUT_EDGE_RIGHT, and top and bottom must be.
        const UINT nCursor = m_nEdge <= LAYOUT_EDGE_RIGHT ? IDC_SPLIT_WE : IDC_SPLIT_NS;
        // If the cursor cannot be loaded the pointer keeps its shape, but the edge is armed all
        // the same.
        if (HCURSOR hCursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(nCursor)))
            ::SetCursor(hCursor);
        m_bArmed = 1;
    } else {
        m_bArmed = 0;
    }
}

void CMouseSet::BeginDrag(double x, double y)
{
    m_ptPress = {x, y};
    if (!m_bArmed || !m_pOwner)
        return;
    m_pOwner->SetCapture();
    m_bDragging = 1;
    DrawDragLine(x, y);
    // Must hold the place of the line just drawn, because the next move erases the line there.
    m_ptLastLine = CPoint(LayoutTrunc(x), LayoutTrunc(y));
}

BOOL CMouseSet::EndDrag(double x, double y)
{
    m_ptRelease = {x, y};
    if (!m_bArmed || !HoldsCapture())
        return FALSE;
    ::ReleaseCapture();
    DrawDragLine(x, y);
    // Disarmed until a move finds an edge again, so a second press without a move starts no drag.
    m_bArmed = 0;
    m_bDragging = 0;
    if (m_pContain)
        m_pContain->EndDrag(m_ptRelease, m_ptPress);
    return TRUE;
}

void CMouseSet::DrawDragLine(double x, double y)
{
    if (!m_pOwner || !::IsWindow(m_pOwner->GetSafeHwnd()))
        return;
    CClientDC dc(m_pOwner);
    CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* pOldPen = dc.SelectObject(&pen);
    // XOR with a white pen inverts the pixels, so drawing the same line twice gives back what was
    // there.
    const int nOldRop = dc.SetROP2(R2_XORPEN);
    // Only one coordinate follows the pointer; the other two come from the snapshot. With a top of
    // 20 and a bottom of 400, a side edge dragged to x 150 draws from (150, 20) to (150, 400).
    if (m_nEdge == LAYOUT_EDGE_LEFT || m_nEdge == LAYOUT_EDGE_RIGHT) {
        dc.MoveTo(LayoutTrunc(x), LayoutTrunc(m_snapshot.top));
        dc.LineTo(LayoutTrunc(x), LayoutTrunc(m_snapshot.bottom));
    } else if (m_nEdge == LAYOUT_EDGE_TOP || m_nEdge == LAYOUT_EDGE_BOTTOM) {
        dc.MoveTo(LayoutTrunc(m_snapshot.left), LayoutTrunc(y));
        dc.LineTo(LayoutTrunc(m_snapshot.right), LayoutTrunc(y));
    }
    dc.SetROP2(nOldRop);
    dc.SelectObject(pOldPen);
}

BOOL CMouseSet::OnTabClick(double x, double y)
{
    if (!m_pContain)
        return FALSE;
    std::vector<layoutnode_t*> nodes;
    m_pContain->GetNodeList(nodes);
    layoutnode_t* pLeaf = nullptr;
    std::size_t nTab = 0;
    const CPoint pt(LayoutTrunc(x), LayoutTrunc(y));
    for (layoutnode_t* pNode : nodes) {
        if (pNode->first)
            continue;
        for (std::size_t i = 0; i < pNode->tabs.size() && !pLeaf; ++i) {
            const layouttab_t& tab = pNode->tabs[i];
            // PtInRect leaves out the right and bottom edges, so a point on the border of two
            // adjoining tabs belongs to one of them only.
            if (TruncRect(tab.left, tab.top, tab.right, tab.bottom).PtInRect(pt)) {
                pLeaf = pNode;
                nTab = i;
            }
        }
        if (pLeaf)
            break;
    }
    // A click on the tab already shown reports FALSE and leaves the window alone.
    if (!pLeaf || pLeaf->tabs[nTab].id == pLeaf->data)
        return FALSE;
    // The tabs of the view being left keep its window, so that coming back shows it again.
    CWnd* pHide = nullptr;
    for (layouttab_t& tab : pLeaf->tabs) {
        if (tab.id != pLeaf->data)
            continue;
        // A view the owner made on request was stored in the leaf, not in the tab; it is recorded
        // here when its tab is left.
        if (!tab.view)
            tab.view = pLeaf->view;
        tab.selected = false;
        pHide = tab.view;
    }
    if (pHide && ::IsWindow(pHide->GetSafeHwnd()))
        pHide->ShowWindow(SW_HIDE);
    layouttab_t& clicked = pLeaf->tabs[nTab];
    clicked.selected = true;
    // The leaf is changed before either message goes out, because the owner's handlers read its id
    // and view.
    pLeaf->data = clicked.id;
    pLeaf->view = clicked.view;
    if (pLeaf->view) {
        TRACE(L"ShowView nIndex:%d,nId:%d\n", pLeaf->index, static_cast<int>(nTab));
        // The owner places the window while it is still hidden, so it does not appear at an
        // outdated position.
        if (m_pOwner)
            m_pOwner->SendMessage(WM_LAYOUT_SHOW_VIEW, 0, reinterpret_cast<LPARAM>(pLeaf));
        if (::IsWindow(pLeaf->view->GetSafeHwnd()))
            pLeaf->view->ShowWindow(SW_SHOW);
    } else {
        TRACE(L"CreatView nIndex:%d,nId:%d\n", pLeaf->index, static_cast<int>(nTab));
        if (m_pOwner)
            m_pOwner->SendMessage(WM_LAYOUT_CREATE_VIEW, 0, reinterpret_cast<LPARAM>(pLeaf));
    }
    return TRUE;
}

void CMouseSet::Draw(CDC* pDC)
{
    if (!pDC || !m_pContain)
        return;
    std::vector<layoutnode_t*> nodes;
    m_pContain->GetNodeList(nodes);
    CPen pen(PS_SOLID, 1, kFrameColour);
    CPen* pOldPen = pDC->SelectObject(&pen);
    for (const layoutnode_t* pNode : nodes) {
        const CRect rc = TruncRect(pNode->left, pNode->top, pNode->right, pNode->bottom);
        // Four separate strokes; nodes that share an edge draw over the same pixels, which a solid
        // pen makes harmless.
        pDC->MoveTo(rc.left, rc.top);
        pDC->LineTo(rc.left, rc.bottom);
        pDC->MoveTo(rc.left, rc.top);
        pDC->LineTo(rc.right, rc.top);
        pDC->MoveTo(rc.left, rc.bottom);
        pDC->LineTo(rc.right, rc.bottom);
        pDC->MoveTo(rc.right, rc.top);
        pDC->LineTo(rc.right, rc.bottom);
    }
    // The frame pen is taken out before the early return below, so the caller's DC is left as it
    // came on either path.
    pDC->SelectObject(pOldPen);
    std::vector<layouttab_t> tabs;
    if (!m_pContain->GetAllTabs(tabs))
        return;
    CFont* pOldFont = pDC->SelectObject(&m_font);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF clrOldText = pDC->SetTextColor(kFrameColour);
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const layouttab_t& tab = tabs[i];
        CRect rc = TruncRect(tab.left, tab.top, tab.right, tab.bottom);
        pDC->Draw3dRect(&rc, kFrameColour, kFrameColour);
        if (tab.selected) {
            CRect rcInside = rc;
            // One pixel in on each side keeps the fill off the frame. The text is drawn afterwards
            // and so lies on top.
            rcInside.DeflateRect(1, 1);
            pDC->FillSolidRect(&rcInside, kSelectedTabFill);
            TRACE(L"-------FillSolidRect id:%d--left:%d\n", static_cast<int>(i), rcInside.left);
        }
        CString strName(tab.name);
        pDC->DrawText(strName, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    pDC->SetTextColor(clrOldText);
    pDC->SetBkMode(nOldMode);
    pDC->SelectObject(pOldFont);
}
