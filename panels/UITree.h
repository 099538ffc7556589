// The splitter layout tree: a binary tree of rectangles of an owner window's client area. An
// inner node splits its rectangle top/bottom or left/right into exactly two children; a leaf
// shows one view (the owner creates and places the windows) and may carry a row of tabs along its
// bottom edge. The tree keeps the proportions of every split when the root's rectangle changes.
#pragma once

#include "platform/mfc.h"

#include <memory>
#include <string>
#include <vector>

// One tab of a leaf: its rectangle, whether it is current, the view id it stands for, the window
// of that view (recorded when the user leaves the tab; not owned) and its caption in GBK.
struct layouttab_t {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool selected = false;
    int id = 0;
    CWnd* view = nullptr;
    char name[32] = {}; // NUL-terminated, at most 31 bytes, never a half character
};

// One node, owned by its tree. Rectangles are pixels in the owner's client coordinates, always
// finite. A node has both children or none.
struct layoutnode_t {
    layoutnode_t* parent = nullptr;  // none for the root
    layoutnode_t* sibling = nullptr; // the other child of the parent; none for the root
    double left = 0, top = 0, right = 0, bottom = 0;
    int data = 0;          // id of the view the node shows; 0 = none
    CWnd* view = nullptr;  // window of that view; not owned
    int index = -1;        // number of the node from the file; -1 when it gives none
    std::vector<layouttab_t> tabs;
    int position = -1;     // 0 children stacked (first on top), 1 side by side, other: fixed
    layoutnode_t* first = nullptr;  // top or left child
    layoutnode_t* second = nullptr; // bottom or right child
};

// Split kinds of layoutnode_t::position.
constexpr int LAYOUT_STACKED = 0;
constexpr int LAYOUT_SIDE_BY_SIDE = 1;
// Height of a leaf's tab row, along its bottom edge.
constexpr int LAYOUT_TAB_HEIGHT = 16;
// A layout file with more nodes, or nested deeper, than this is refused as a whole.
constexpr int LAYOUT_MAX_NODES = 4096;
constexpr int LAYOUT_MAX_DEPTH = 64;

// Truncates a coordinate toward zero as an int, saturating at the ends of int's range.
int LayoutTrunc(double value);

namespace QN {

class CUITree {
public:
    CUITree() = default;
    // Frees every node.
    virtual ~CUITree();
    CUITree(const CUITree&) = delete;
    CUITree& operator=(const CUITree&) = delete;

    // Every node in breadth-first order (a node, then its first and second child at the end of
    // the queue); FALSE, and an empty list, for an empty tree.
    BOOL ListNodes(std::vector<layoutnode_t*>& list) const;
    // After the node's own rectangle was set: divides it between the children by the share the
    // first child had along the split (a share that cannot be computed gives half), then the
    // children in turn, and lays out the tabs of every node reached.
    void Relayout(layoutnode_t* pNode);
    // The tabs of the node side by side in a row of LAYOUT_TAB_HEIGHT along its bottom edge.
    static void LayoutTabs(layoutnode_t* pNode);
    // Reads the layout file (a native or Windows-style path in GBK). FALSE, with the tree as it
    // was, when the file cannot be read or parsed, has no "splitter"/"root", or is larger or
    // deeper than the caps.
    BOOL LoadXml(const std::string& strPath);
    // Makes the tree a single node with that rectangle, index 1.
    void MakeRoot(double left, double top, double right, double bottom);

    layoutnode_t* root = nullptr;

private:
    layoutnode_t* NewNode();
    std::vector<std::unique_ptr<layoutnode_t>> m_nodes; // owner of every node of the tree
};

} // namespace QN
