/*
 * Wraps a layout tree: loads and sizes it, looks up its nodes and views, and turns a mouse drag
 * into a moved edge. The container owns the tree, and the lookups fetch a fresh node list from it
 * each time. EndDrag builds on HitTestEdge: the press point picks the node and the edge, the
 * release point gives the new position, and both neighbours are laid out again.
 */
#include "panels/UIContain.h"

namespace QN {

CUIContain::CUIContain(std::unique_ptr<CUITree> pTree) : m_pTree(std::move(pTree))
{
    // A NULL tree is replaced by an empty one, so the other methods use m_pTree without testing
    // it.
    if (!m_pTree)
        m_pTree = std::make_unique<CUITree>();
}

CUIContain::~CUIContain() = default;

BOOL CUIContain::LoadLayout(const std::string& strPath) { return m_pTree->LoadXml(strPath); }

void CUIContain::CreateRoot(layoutpoint_t topLeft, layoutpoint_t bottomRight)
{
    m_pTree->MakeRoot(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
}

void CUIContain::SetRootRect(layoutpoint_t topLeft, layoutpoint_t bottomRight)
{
    layoutnode_t* pRoot = m_pTree->root;
    // Without a root there is nothing to resize, and the call has no effect.
    if (!pRoot)
        return;
    pRoot->left = topLeft.x;
    pRoot->top = topLeft.y;
    pRoot->right = bottomRight.x;
    pRoot->bottom = bottomRight.y;
    m_pTree->Relayout(pRoot);
}

BOOL CUIContain::GetNodeList(std::vector<layoutnode_t*>& list) const { return m_pTree->ListNodes(list); }

BOOL CUIContain::GetAllTabs(std::vector<layouttab_t>& tabs) const
{
    tabs.clear();
    std::vector<layoutnode_t*> nodes;
    m_pTree->ListNodes(nodes);
    // A node with a first child is a split and is passed over; only leaves give their tabs. The
    // caller gets copies, so changing them does not change the tree.
    for (const layoutnode_t* pNode : nodes)
        if (!pNode->first)
            tabs.insert(tabs.end(), pNode->tabs.begin(), pNode->tabs.end());
    return tabs.empty() ? FALSE : TRUE;
}

int CUIContain::HitTestEdge(layoutpoint_t point, layoutnode_t** ppNode) const
{
    std::vector<layoutnode_t*> nodes;
    m_pTree->ListNodes(nodes);
    // Point and edges go through the same LayoutTrunc before they are compared, so an edge at a
    // fractional position can be hit by a whole-pixel mouse point.
    const int x = LayoutTrunc(point.x);
    const int y = LayoutTrunc(point.y);
    for (layoutnode_t* pNode : nodes) {
        int nKind = LAYOUT_EDGE_NONE;
        // The strict comparisons leave out the ends of an edge, so a point exactly on a corner
        // hits none of that node's edges.
        const bool bAcrossY = pNode->top < point.y && point.y < pNode->bottom;
        const bool bAcrossX = pNode->left < point.x && point.x < pNode->right;
        if (x == LayoutTrunc(pNode->left) && bAcrossY)
            nKind = LAYOUT_EDGE_LEFT;
        else if (x == LayoutTrunc(pNode->right) && bAcrossY)
            nKind = LAYOUT_EDGE_RIGHT;
        else if (y == LayoutTrunc(pNode->top) && bAcrossX)
            nKind = LAYOUT_EDGE_TOP;
        else if (y == LayoutTrunc(pNode->bottom) && bAcrossX)
            nKind = LAYOUT_EDGE_BOTTOM;
        if (nKind == LAYOUT_EDGE_NONE)
            continue;
        // The root's edges are the outer border and cannot be dragged. When the root is the first
        // match the search ends, and a child sharing that border is not tried; ppNode stays
        // untouched.
        if (pNode == m_pTree->root)
            return LAYOUT_EDGE_NONE;
        if (ppNode)
            *ppNode = pNode;
        return nKind;
    }
    return LAYOUT_EDGE_NONE;
}

int CUIContain::EndDrag(layoutpoint_t release, layoutpoint_t press)
{
    layoutnode_t* pNode = nullptr;
    const int nKind = HitTestEdge(press, &pNode);
    // A press on no edge gives -1, and the tree is unchanged.
    if (nKind < LAYOUT_EDGE_LEFT || nKind > LAYOUT_EDGE_BOTTOM || !pNode)
        return -1;
    layoutnode_t* pSibling = pNode->sibling;
    const int nPosition = pNode->parent ? pNode->parent->position : -1;
    // The edge stops LAYOUT_MIN_EXTENT short of the node's far edge and of the sibling's; the
    // first bound wins when the two conflict.
    const auto clamp = [](double value, double lower, double upper) {
        return value < lower + LAYOUT_MIN_EXTENT ? lower + LAYOUT_MIN_EXTENT
               : value > upper - LAYOUT_MIN_EXTENT ? upper - LAYOUT_MIN_EXTENT
                                                   : value;
    };
    // Only a right edge under a side-by-side parent or a bottom edge under a stacked one moves.
    // Both neighbours get the same value, so no gap opens: with a node from 0 to 200 and its
    // sibling up to 500, a release at 260 sets both to 260, provided LAYOUT_MIN_EXTENT is at most
    // 240.
    if (pSibling && nKind == LAYOUT_EDGE_RIGHT && nPosition == LAYOUT_SIDE_BY_SIDE) {
        pNode->right = pSibling->left = clamp(release.x, pNode->left, pSibling->right);
    } else if (pSibling && nKind == LAYOUT_EDGE_BOTTOM && nPosition == LAYOUT_STACKED) {
        pNode->bottom = pSibling->top = clamp(release.y, pNode->top, pSibling->bottom);
    } else {
        // Other edges are left where they are, yet the index is still answered, so a result other
        // than -1 does not prove that something moved.
        return pNode->index;
    }
    // Both sides changed size, so the contents of both must be laid out again.
    m_pTree->Relayout(pNode);
    m_pTree->Relayout(pSibling);
    return pNode->index;
}

layoutnode_t* CUIContain::FindNode(int nIndex) const
{
    std::vector<layoutnode_t*> nodes;
    m_pTree->ListNodes(nodes);
    for (layoutnode_t* pNode : nodes)
        if (pNode->index == nIndex)
            return pNode;
    return nullptr;
}

BOOL CUIContain::SetNodeData(int nIndex, int nData)
{
    layoutnode_t* pNode = FindNode(nIndex);
    if (!pNode)
        return FALSE;
    pNode->data = nData;
    return TRUE;
}

BOOL CUIContain::SetNodeView(int nIndex, CWnd* pView)
{
    layoutnode_t* pNode = FindNode(nIndex);
    if (!pNode)
        return FALSE;
    // Only the pointer is stored; the window is neither moved nor shown here.
    pNode->view = pView;
    return TRUE;
}

CWnd* CUIContain::FindViewById(int nId) const
{
    std::vector<layoutnode_t*> nodes;
    m_pTree->ListNodes(nodes);
    for (const layoutnode_t* pNode : nodes) {
        if (pNode->first)
            continue;
        // A leaf's own id is tried before those of its tabs, and the first match ends the search
        // even if its view is NULL. A NULL answer can therefore also mean a known id without a
        // view.
        if (pNode->data == nId)
            return pNode->view;
        for (const layouttab_t& tab : pNode->tabs)
            if (tab.id == nId)
                return tab.view;
    }
    return nullptr;
}

} // namespace QN
