// QN::CUIContain: an owner's handle on one layout tree: loading it, lookups by node index and
// view id, the edge under a point and applying a dragged edge.
#pragma once

#include "panels/UITree.h"

#include <memory>
#include <string>
#include <vector>

// Which edge of a node a point lies on.
constexpr int LAYOUT_EDGE_NONE = 0;
constexpr int LAYOUT_EDGE_LEFT = 1;
constexpr int LAYOUT_EDGE_RIGHT = 2;
constexpr int LAYOUT_EDGE_TOP = 3;
constexpr int LAYOUT_EDGE_BOTTOM = 4;
// How close a dragged edge may come to the far edges of the two nodes it divides.
constexpr int LAYOUT_MIN_EXTENT = 25;

// A point of the layout, in the owner's client coordinates.
struct layoutpoint_t {
    double x = 0;
    double y = 0;
};

namespace QN {

class CUIContain {
public:
    // Takes the tree (empty, or not) and owns it from now on.
    explicit CUIContain(std::unique_ptr<CUITree> pTree);
    virtual ~CUIContain();
    CUIContain(const CUIContain&) = delete;
    CUIContain& operator=(const CUIContain&) = delete;

    // Builds the tree from the layout file (a path in GBK); FALSE, with the tree as it was, when
    // the file cannot be read or parsed, lacks "splitter"/"root" or is beyond the tree's caps.
    BOOL LoadLayout(const std::string& strPath);
    // Makes the tree one root node of that rectangle: data 0, position -1, index 1.
    void CreateRoot(layoutpoint_t topLeft, layoutpoint_t bottomRight);
    // Sets the root's rectangle and relayouts the whole tree; nothing for an empty tree.
    void SetRootRect(layoutpoint_t topLeft, layoutpoint_t bottomRight);
    // Every node, breadth-first; FALSE for an empty tree.
    BOOL GetNodeList(std::vector<layoutnode_t*>& list) const;
    // Copies of the tabs of every leaf, leaves breadth-first; TRUE when there is at least one.
    BOOL GetAllTabs(std::vector<layouttab_t>& tabs) const;
    // The edge of the first node (breadth-first) that the point lies on, and that node; the
    // layout's outer frame (the root's edges) is no edge.
    int HitTestEdge(layoutpoint_t point, layoutnode_t** ppNode) const;
    // Moves the edge found under the press point to the release point, LAYOUT_MIN_EXTENT short of
    // the far edges of the two nodes; answers the index of the node whose edge it was, or -1.
    int EndDrag(layoutpoint_t release, layoutpoint_t press);
    // Set the field on the first node (breadth-first) of that index; FALSE when there is none.
    BOOL SetNodeData(int nIndex, int nData);
    BOOL SetNodeView(int nIndex, CWnd* pView);
    // The view of the first leaf showing the id, or else of the first leaf tab of the id; NULL.
    CWnd* FindViewById(int nId) const;

    CUITree& Tree() { return *m_pTree; }

private:
    layoutnode_t* FindNode(int nIndex) const;
    std::unique_ptr<CUITree> m_pTree;
};

} // namespace QN
