// The tree view (SysTreeView32): items in levels with text, item data and images from an image
// list, expanded and collapsed with their buttons, double clicks or the keys, one selected item.
// A selection change asks the parent first (TVN_SELCHANGING: a non-zero answer keeps the old
// selection) and tells it afterwards (TVN_SELCHANGED); clicks give NM_CLICK, NM_DBLCLK, NM_RCLICK.
#include "platform/ctl/Control.h"
#include "platform/ctl/ListModel.h"
#include "platform/ctl/PaintHelpers.h"
#include "platform/ctl/ScrollBarLogic.h"
#include "platform/ctl/commctrl.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <unordered_map>

namespace plat::ctl {
namespace {

// Proc turns window messages into calls on a tree kept as a map from handle to Node, with parent
// handles and ordered child lists linking the nodes. Rows flattens the open branches into a cached
// list, and painting, hit testing, scrolling and the keys work on indexes into that list. A change
// to the tree or its measures ends in Changed, which drops the cache, clamps the top row and
// refreshes the scroll bars. Notifications run the parent's code, which may delete items, so nodes
// are looked up again after a notification before they are used further.
constexpr int kDefaultIndent = 19;
constexpr int kButtonSize = 9;

// An item as stored in m_nodes. Links between items are handles rather than pointers, so a deleted
// item is noticed by a failed Find.
struct Node {
    // Null for a root item; its place among its siblings is then kept in m_roots.
    HTREEITEM hParent = nullptr;
    // The order here is the display order, which Rows walks and TVM_SORTCHILDREN rearranges.
    std::vector<HTREEITEM> children;
    std::wstring strText;
    LPARAM lParam = 0;
    int iImage = 0;
    int iSelectedImage = 0;
    // TVIS_SELECTED is kept out of this field: Insert and SetItem mask it off, and the read paths
    // add it for the item that equals m_hSel. That way two items cannot both claim the selection.
    UINT state = 0;
    int cChildren = 0; // I_CHILDRENCALLBACK or 1: shows a button before children exist
};

// One line of the flattened tree. nLevel is 0 for a root item and sets how far TextLeft indents
// the row.
struct Row {
    HTREEITEM hItem;
    int nLevel;
};

class TreeView : public Control {
public:
    using Control::Control;
    LRESULT Proc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

private:
    // Null and unknown handles give nullptr, so this doubles as the validity check for handles
    // that come in with messages. The pointer holds until that item is erased.
    Node* Find(HTREEITEM h)
    {
        auto it = m_nodes.find(h);
        return it == m_nodes.end() ? nullptr : &it->second;
    }
    // A root item has a null parent, which Find does not know, so the root list comes back and
    // callers need no separate case for the top level.
    std::vector<HTREEITEM>& ChildrenOf(HTREEITEM hParent)
    {
        Node* p = Find(hParent);
        return p ? p->children : m_roots;
    }
    // A non-zero cChildren counts too, so an item can show a button and be expanded while its list
    // is still empty, and the parent can add the children during TVN_ITEMEXPANDINGW.
    bool HasChildren(const Node& n) const { return !n.children.empty() || n.cChildren != 0; }
    HTREEITEM Insert(const TVINSERTSTRUCTW& is);
    void DeleteItem(HTREEITEM h, bool bNotify);
    bool Expand(HTREEITEM h, UINT nCode, UINT nAction);
    bool SelectItem(HTREEITEM h, UINT nAction);
    HTREEITEM NextItem(HTREEITEM h, UINT nCode);
    void FillItem(HTREEITEM h, TVITEMW& item);
    bool GetItem(TVITEMW& item);
    bool SetItem(const TVITEMW& item);
    const std::vector<Row>& Rows();
    int RowOf(HTREEITEM h);
    int ItemHeight() const;
    int VisibleRows() const;
    void SetTop(int nRow);
    void EnsureVisible(HTREEITEM h);
    void UpdateScrollBars();
    int RowWidth(const Row& row);
    int TextLeft(const Row& row) const;
    HTREEITEM HitTest(POINT pt, UINT* pFlags);
    RECT ItemRect(HTREEITEM h, bool bTextOnly);
    void Changed();
    void Paint();
    void PaintRow(HDC hdc, const Row& row, int y, const RECT& rc);
    void OnKey(UINT nKey);
    LRESULT NotifyTree(UINT nCode, UINT nAction, HTREEITEM hOld, HTREEITEM hNew);

    std::unordered_map<HTREEITEM, Node> m_nodes;
    std::vector<HTREEITEM> m_roots;
    // The next handle to give out; it only goes up, so the first items get 0x1000, 0x1004, 0x1008.
    // A handle of a deleted item is not handed to a new one, and null stays free to mean "no
    // item".
    std::uintptr_t m_nNext = 0x1000;
    HTREEITEM m_hSel = nullptr;
    // The drop target, drawn highlighted beside the real selection and independent of the focus.
    HTREEITEM m_hDrop = nullptr;
    HIMAGELIST m_hImages = nullptr;
    HIMAGELIST m_hStateImages = nullptr;
    int m_nIndent = kDefaultIndent;
    // Zero means the height is worked out from the font and the image list in ItemHeight.
    int m_nItemHeight = 0;
    // Index into Rows of the first row shown. SetTop and Changed keep it between 0 and the row
    // count less the visible rows.
    int m_nTop = 0;
    // Horizontal offset in pixels, subtracted in TextLeft so that painting and hit testing shift
    // together.
    int m_nScrollX = 0;
    // CLR_NONE stands for the system window colour, looked up at paint time.
    COLORREF m_clrBk = CLR_NONE;
    COLORREF m_clrText = CLR_NONE;
    std::vector<Row> m_rows;
    // Must be set whenever an item, its order or its expanded bit changes, or Rows would go on
    // returning handles of erased items. Changed does this.
    bool m_bRowsDirty = true;
    // Guards UpdateScrollBars against being entered again from the size change that showing or
    // hiding a bar can cause.
    bool m_bUpdatingBars = false;
};

HTREEITEM TreeView::Insert(const TVINSERTSTRUCTW& is)
{
    // TVI_ROOT and null both mean the top level and are stored as null, the form the rest of the
    // class tests for.
    const HTREEITEM hParent = (is.hParent == TVI_ROOT || !is.hParent) ? nullptr : is.hParent;
    if (hParent && !Find(hParent))
        return nullptr;
    const auto h = reinterpret_cast<HTREEITEM>(m_nNext);
    m_nNext += 4;
    Node n;
    n.hParent = hParent;
    const TVITEMW& it = is.item;
    if ((it.mask & TVIF_TEXT) && it.pszText && it.pszText != LPSTR_TEXTCALLBACKW)
        n.strText = it.pszText;
    if (it.mask & TVIF_PARAM)
        n.lParam = it.lParam;
    if (it.mask & TVIF_IMAGE)
        n.iImage = it.iImage;
    if (it.mask & TVIF_SELECTEDIMAGE)
        n.iSelectedImage = it.iSelectedImage;
    // Only the bits named in stateMask are taken, and selection is dropped because it is held in
    // m_hSel.
    if (it.mask & TVIF_STATE)
        n.state = it.state & it.stateMask & ~static_cast<UINT>(TVIS_SELECTED);
    if (it.mask & TVIF_CHILDREN)
        n.cChildren = it.cChildren;
    std::vector<HTREEITEM>& list = ChildrenOf(hParent);
    // The end of the list is the default place, which also serves TVI_LAST and an hInsertAfter
    // that is not among these siblings.
    std::size_t at = list.size();
    if (is.hInsertAfter == TVI_FIRST) {
        at = 0;
    } else if (is.hInsertAfter == TVI_SORT) {
        at = 0;
        // Stops at the first sibling whose text sorts after the new one, so equal texts keep their
        // order of insertion. With "apple" and "cherry" present, "banana" gets index 1. The result
        // is sorted only if the siblings already were.
        while (at < list.size() && CompareNoCase(m_nodes[list[at]].strText, n.strText) <= 0)
            ++at;
    } else if (is.hInsertAfter && is.hInsertAfter != TVI_LAST) {
        const auto pos = std::find(list.begin(), list.end(), is.hInsertAfter);
        if (pos != list.end())
            at = static_cast<std::size_t>(pos - list.begin()) + 1;
    }
    m_nodes.emplace(h, std::move(n));
    std::vector<HTREEITEM>& target = ChildrenOf(hParent); // the map may have moved nothing, but refetch
    target.insert(target.begin() + static_cast<std::ptrdiff_t>(at), h);
    Changed();
    return h;
}

void TreeView::DeleteItem(HTREEITEM h, bool bNotify)
{
    Node* n = Find(h);
    if (!n)
        return;
    // A copy, because each recursive call erases its handle from the item's own child list.
    // Children go before their parent, so the parent hears of the deepest items first.
    const std::vector<HTREEITEM> children = n->children;
    for (HTREEITEM c : children)
        DeleteItem(c, bNotify);
    n = Find(h);
    if (!n)
        return;
    // Sent while the item is still in the map, so FillItem can pass its lParam and the parent can
    // free what it attached to it.
    if (bNotify)
        NotifyTree(TVN_DELETEITEMW, TVC_UNKNOWN, h, nullptr);
    n = Find(h);
    if (!n)
        return;
    // The parent handle has to be read and the sibling list cleared of h before the node itself is
    // erased.
    std::vector<HTREEITEM>& siblings = ChildrenOf(n->hParent);
    std::erase(siblings, h);
    m_nodes.erase(h);
    // The handle must not outlive its item. No neighbour is chosen in its place here.
    if (m_hSel == h)
        m_hSel = nullptr;
    if (m_hDrop == h)
        m_hDrop = nullptr;
    Changed();
}

void TreeView::FillItem(HTREEITEM h, TVITEMW& item)
{
    // Text and images are not passed on; the receiver gets the handle, lParam and state, and the
    // mask says so. An unknown handle leaves lParam and state zero.
    item = TVITEMW{};
    item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
    item.hItem = h;
    if (const Node* n = Find(h)) {
        item.lParam = n->lParam;
        item.state = n->state | (h == m_hSel ? TVIS_SELECTED : 0);
        item.stateMask = 0xFFFF;
    }
}

// Packs an old and a new item into one NMTREEVIEWW and returns the parent's answer, which Expand
// and SelectItem read as a refusal when non-zero. A null handle leaves its half zeroed.
LRESULT TreeView::NotifyTree(UINT nCode, UINT nAction, HTREEITEM hOld, HTREEITEM hNew)
{
    NMTREEVIEWW nm{};
    nm.action = nAction;
    if (hOld)
        FillItem(hOld, nm.itemOld);
    if (hNew)
        FillItem(hNew, nm.itemNew);
    return NotifyParent(nm.hdr, nCode);
}

bool TreeView::Expand(HTREEITEM h, UINT nCode, UINT)
{
    Node* n = Find(h);
    if (!n)
        return false;
    const bool bExpanded = (n->state & TVIS_EXPANDED) != 0;
    // The low two bits hold collapse, expand or toggle. A toggle on a closed item gives bWant
    // true, and on an open one false.
    const UINT op = nCode & 3;
    const bool bWant = op == TVE_TOGGLE ? !bExpanded : op == TVE_EXPAND;
    // Nothing to change, or nothing to open, ends the call before the parent is notified, so
    // expanding an open item twice sends one pair of notifications.
    if (bWant == bExpanded || (bWant && !HasChildren(*n)))
        return false;
    const UINT action = bWant ? TVE_EXPAND : TVE_COLLAPSE;
    if (NotifyTree(TVN_ITEMEXPANDINGW, action, nullptr, h))
        return false; // the parent refused
    // The parent may have inserted children or deleted this very item while it handled the
    // notification.
    n = Find(h);
    if (!n)
        return false;
    // Collapsing clears TVIS_EXPANDED but leaves TVIS_EXPANDEDONCE, so the state still tells that
    // the branch was open before.
    n->state = bWant ? (n->state | TVIS_EXPANDED | TVIS_EXPANDEDONCE) : (n->state & ~static_cast<UINT>(TVIS_EXPANDED));
    // A collapsed branch gives its selection to its own item.
    if (!bWant && m_hSel) {
        // Climbs from the selected item towards the root; meeting an item whose parent is h proves
        // that the selection lies inside the closing branch. If h itself is selected, nothing
        // moves.
        for (HTREEITEM p = m_hSel; p; p = Find(p) ? Find(p)->hParent : nullptr)
            if (Find(p) && Find(p)->hParent == h) {
                SelectItem(h, TVC_UNKNOWN);
                break;
            }
    }
    // Comes before TVN_ITEMEXPANDEDW so that a handler asking for rows or rectangles gets the new
    // layout.
    Changed();
    NotifyTree(TVN_ITEMEXPANDEDW, action, nullptr, h);
    return true;
}

// The shared path for mouse, keyboard and TVM_SELECTITEM. A null h clears the selection; the
// result is false for an unknown item or when the parent refuses.
bool TreeView::SelectItem(HTREEITEM h, UINT nAction)
{
    if (h && !Find(h))
        return false;
    // Choosing the current item again sends no notification but still scrolls it into view.
    if (h == m_hSel) {
        EnsureVisible(h);
        return true;
    }
    const HTREEITEM hOld = m_hSel;
    if (NotifyTree(TVN_SELCHANGINGW, nAction, hOld, h)) {
        Invalidate(); // the selection stays where it was
        return false;
    }
    // The handler of TVN_SELCHANGINGW may have deleted the new item, so it is checked once more
    // before it is stored.
    if (h && !Find(h))
        return false;
    m_hSel = h;
    EnsureVisible(h);
    Invalidate();
    // m_hSel is already the new item here, so a handler that asks for TVGN_CARET gets it, and
    // itemNew carries TVIS_SELECTED. The old item is left out if it was deleted meanwhile.
    NotifyTree(TVN_SELCHANGEDW, nAction, Find(hOld) ? hOld : nullptr, h);
    return true;
}

HTREEITEM TreeView::NextItem(HTREEITEM h, UINT nCode)
{
    // These codes do not depend on h, so they are answered before h is looked up and work with a
    // null handle.
    switch (nCode) {
    case TVGN_ROOT:
        return m_roots.empty() ? nullptr : m_roots.front();
    case TVGN_CARET:
        return m_hSel;
    case TVGN_DROPHILITE:
        return m_hDrop;
    case TVGN_FIRSTVISIBLE: {
        const auto& rows = Rows();
        return m_nTop < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(m_nTop)].hItem : nullptr;
    }
    case TVGN_LASTVISIBLE: {
        const auto& rows = Rows();
        // The last row of the open branches, whether or not it is scrolled into view.
        return rows.empty() ? nullptr : rows.back().hItem;
    }
    default:
        break;
    }
    const Node* n = Find(h);
    if (!n)
        return nullptr;
    switch (nCode) {
    case TVGN_CHILD:
        return n->children.empty() ? nullptr : n->children.front();
    case TVGN_PARENT:
        return n->hParent;
    case TVGN_NEXT:
    case TVGN_PREVIOUS: {
        // Siblings are found by position in the parent's list, so the search is linear in their
        // number; the first has no previous and the last no next.
        const std::vector<HTREEITEM>& list = ChildrenOf(n->hParent);
        const auto it = std::find(list.begin(), list.end(), h);
        if (nCode == TVGN_NEXT)
            return it + 1 < list.end() ? *(it + 1) : nullptr;
        return it > list.begin() ? *(it - 1) : nullptr;
    }
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
        // "Visible" means lying in an open branch, not on screen. Moving by row index crosses
        // levels: after the last child of an open item comes that item's next sibling. An item
        // inside a closed branch has no row and gives null.
        const int r = RowOf(h);
        const auto& rows = Rows();
        if (r < 0)
            return nullptr;
        const int next = r + (nCode == TVGN_NEXTVISIBLE ? 1 : -1);
        return next >= 0 && next < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(next)].hItem : nullptr;
    }
    default:
        return nullptr;
    }
}

bool TreeView::GetItem(TVITEMW& item)
{
    const Node* n = Find(item.hItem);
    if (!n)
        return false;
    if (item.mask & TVIF_TEXT) {
        // The buffer length bounds the copy; with a length of zero or less the buffer is left
        // alone.
        if (item.cchTextMax > 0)
            CopyTextOut(n->strText, item.pszText, static_cast<std::size_t>(item.cchTextMax));
    }
    if (item.mask & TVIF_PARAM)
        item.lParam = n->lParam;
    if (item.mask & TVIF_IMAGE)
        item.iImage = n->iImage;
    if (item.mask & TVIF_SELECTEDIMAGE)
        item.iSelectedImage = n->iSelectedImage;
    // A stateMask of zero is taken as a request for the low 16 bits instead of giving nothing
    // back.
    if (item.mask & TVIF_STATE)
        item.state = (n->state | (item.hItem == m_hSel ? TVIS_SELECTED : 0)) & (item.stateMask ? item.stateMask : 0xFFFF);
    // The answer is 0 or 1 rather than the stored value: real children win, and I_CHILDRENCALLBACK
    // is reported as 1.
    if (item.mask & TVIF_CHILDREN)
        item.cChildren = n->children.empty() ? (n->cChildren ? 1 : 0) : 1;
    return true;
}

bool TreeView::SetItem(const TVITEMW& item)
{
    Node* n = Find(item.hItem);
    if (!n)
        return false;
    if ((item.mask & TVIF_TEXT) && item.pszText && item.pszText != LPSTR_TEXTCALLBACKW)
        n->strText = item.pszText;
    if (item.mask & TVIF_PARAM)
        n->lParam = item.lParam;
    if (item.mask & TVIF_IMAGE)
        n->iImage = item.iImage;
    if (item.mask & TVIF_SELECTEDIMAGE)
        n->iSelectedImage = item.iSelectedImage;
    if (item.mask & TVIF_CHILDREN)
        n->cChildren = item.cChildren;
    if (item.mask & TVIF_STATE) {
        const UINT mask = item.stateMask & ~static_cast<UINT>(TVIS_SELECTED);
        // Bits outside the mask survive: state 0x20 with mask 0x10 and new state 0x10 becomes
        // 0x30. Setting the expanded bit this way opens the branch without the expand
        // notifications, and Changed below then rebuilds the rows.
        n->state = (n->state & ~mask) | (item.state & mask);
    }
    Changed();
    return true;
}

// Returns the cached list, rebuilt on demand. The reference shows new contents after the next
// rebuild, so code that notifies the parent while walking the rows, such as OnKey and the WM_CHAR
// search, takes a copy.
const std::vector<Row>& TreeView::Rows()
{
    if (!m_bRowsDirty)
        return m_rows;
    m_bRowsDirty = false;
    m_rows.clear();
    // Parents come before their children, and a closed item's children are skipped. An open A with
    // A1 and A2, followed by a closed B, gives A at level 0, A1 and A2 at level 1, then B at level
    // 0. The lambda receives itself as a parameter so that it can recurse.
    auto walk = [&](auto&& self, const std::vector<HTREEITEM>& list, int level) -> void {
        for (HTREEITEM h : list) {
            m_rows.push_back(Row{h, level});
            const Node& n = m_nodes[h];
            if (n.state & TVIS_EXPANDED)
                self(self, n.children, level + 1);
        }
    };
    walk(walk, m_roots, 0);
    return m_rows;
}

int TreeView::RowOf(HTREEITEM h)
{
    const auto& rows = Rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].hItem == h)
            return static_cast<int>(i);
    // Reached for null, for an unknown handle and for an item hidden in a closed branch.
    return -1;
}

int TreeView::ItemHeight() const
{
    // A height set by TVM_SETITEMHEIGHT wins over the measured one. Callers divide by the result,
    // so it has to stay above zero.
    if (m_nItemHeight > 0)
        return m_nItemHeight;
    int cy = 0;
    if (m_hImages)
        ImageList_GetIconSize(m_hImages, nullptr, &cy);
    // The taller of text and icon decides: a 13 pixel line and a 16 pixel icon give max(15, 17) =
    // 17.
    return std::max(LineHeight(Font()) + 2, cy + 1);
}

// Counts whole rows: a 200 pixel client area with 18 pixel rows holds 11. The lower bound of 1
// keeps paging and the scroll page meaningful in a tiny window.
int TreeView::VisibleRows() const { return std::max(1, static_cast<int>(ClientRect().bottom) / ItemHeight()); }

void TreeView::SetTop(int nRow)
{
    const int count = static_cast<int>(Rows().size());
    // The last page stays full: 30 rows with 11 visible allow a top row of at most 19. With fewer
    // rows than fit, the top is 0.
    nRow = std::clamp(nRow, 0, std::max(0, count - VisibleRows()));
    if (nRow == m_nTop)
        return;
    m_nTop = nRow;
    UpdateScrollBars();
    Invalidate();
}

void TreeView::EnsureVisible(HTREEITEM h)
{
    // Its branch opens first, then the rows scroll to it.
    for (HTREEITEM p = Find(h) ? Find(h)->hParent : nullptr; p; p = Find(p) ? Find(p)->hParent : nullptr)
        if (Node* n = Find(p); n && !(n->state & TVIS_EXPANDED))
            Expand(p, TVE_EXPAND, TVC_UNKNOWN);
    const int r = RowOf(h);
    if (r < 0)
        return;
    // Scrolls by the least amount: with top 0 and 11 visible rows, row 15 sets the top to 5 and
    // becomes the last full row. A row already in view moves nothing.
    if (r < m_nTop)
        SetTop(r);
    else if (r >= m_nTop + VisibleRows())
        SetTop(r - VisibleRows() + 1);
}

int TreeView::TextLeft(const Row& row) const
{
    const DWORD style = Style();
    // Root items are pushed in by one more indent to make room for their lines or buttons, if
    // either is drawn.
    const bool bRootButtons = (style & TVS_LINESATROOT) && (style & (TVS_HASLINES | TVS_HASBUTTONS));
    // With an indent of 19, root buttons and a 16 pixel icon, a level 1 row has its text at 2 + 38
    // + 16 + 3 = 59 before scrolling.
    int x = 2 + m_nIndent * (row.nLevel + (bRootButtons ? 1 : 0));
    if (m_hImages) {
        int cx = 0;
        ImageList_GetIconSize(m_hImages, &cx, nullptr);
        x += cx + 3;
    }
    return x - m_nScrollX;
}

int TreeView::RowWidth(const Row& row)
{
    // Adding m_nScrollX undoes the shift made by TextLeft, so the width, and with it the scroll
    // range, does not depend on the current position.
    return TextLeft(row) + m_nScrollX + TextWidth(Font(), m_nodes[row.hItem].strText) + 6;
}

RECT TreeView::ItemRect(HTREEITEM h, bool bTextOnly)
{
    const int r = RowOf(h);
    if (r < 0)
        return RECT{0, 0, 0, 0};
    // Negative for rows above the top one; such an item still gets a rectangle, lying outside the
    // client area.
    const int y = (r - m_nTop) * ItemHeight();
    const RECT rc = ClientRect();
    if (!bTextOnly)
        return RECT{0, y, rc.right, y + ItemHeight()};
    const Row& row = Rows()[static_cast<std::size_t>(r)];
    const int left = TextLeft(row);
    // PaintRow starts the text 2 pixels in, so the extra 4 leave 2 pixels on either side.
    return RECT{left, y, left + TextWidth(Font(), m_nodes[h].strText) + 4, y + ItemHeight()};
}

HTREEITEM TreeView::HitTest(POINT pt, UINT* pFlags)
{
    const RECT rc = ClientRect();
    UINT flags = 0;
    HTREEITEM hit = nullptr;
    // Points outside the client area give a direction and no item. Above and below are tested
    // first, so a corner point reports its vertical side.
    if (pt.y < 0)
        flags = TVHT_ABOVE;
    else if (pt.y >= rc.bottom)
        flags = TVHT_BELOW;
    else if (pt.x < 0)
        flags = TVHT_TOLEFT;
    else if (pt.x >= rc.right)
        flags = TVHT_TORIGHT;
    if (!flags) {
        const int r = m_nTop + pt.y / ItemHeight();
        const auto& rows = Rows();
        if (r >= static_cast<int>(rows.size())) {
            flags = TVHT_NOWHERE;
        } else {
            const Row& row = rows[static_cast<std::size_t>(r)];
            hit = row.hItem;
            const RECT text = ItemRect(hit, true);
            const int textLeft = text.left;
            int imageLeft = textLeft;
            if (m_hImages) {
                int cx = 0;
                ImageList_GetIconSize(m_hImages, &cx, nullptr);
                imageLeft = textLeft - cx - 3;
            }
            // The same column as lineX in PaintRow; the two must change together or clicks would
            // miss the drawn button. With the text at 21, indent 19 and no images, the centre is
            // 21 - 9 - 2 = 10, and x from 5 to 15 counts as the button.
            const int buttonCenter = imageLeft - m_nIndent / 2 - 2;
            const Node& n = m_nodes[hit];
            if (pt.x >= textLeft && pt.x < text.right)
                flags = TVHT_ONITEMLABEL;
            else if (pt.x >= imageLeft && pt.x < textLeft)
                flags = TVHT_ONITEMICON;
            else if ((Style() & TVS_HASBUTTONS) && HasChildren(n) && std::abs(pt.x - buttonCenter) <= kButtonSize / 2 + 1 &&
                     (row.nLevel > 0 || (Style() & TVS_LINESATROOT)))
                flags = TVHT_ONITEMBUTTON;
            else if (pt.x < imageLeft)
                flags = TVHT_ONITEMINDENT;
            else
                flags = TVHT_ONITEMRIGHT;
        }
    }
    if (pFlags)
        *pFlags = flags;
    return hit;
}

void TreeView::UpdateScrollBars()
{
    if (m_bUpdatingBars || (Style() & TVS_NOSCROLL))
        return;
    m_bUpdatingBars = true;
    const int count = static_cast<int>(Rows().size());
    // The range is inclusive, so 30 rows give 0 to 29; with a page of 11 the last reachable
    // position is 19, the same bound as in SetTop.
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, count - 1),
                  static_cast<UINT>(VisibleRows()), m_nTop, 0};
    ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
    if (!(Style() & TVS_NOHSCROLL)) {
        int widest = 0;
        // Measures the text of each row in the open branches, so the cost of a change grows with
        // their number unless TVS_NOHSCROLL is set.
        for (const Row& row : Rows())
            widest = std::max(widest, RowWidth(row));
        SCROLLINFO sh{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, widest - 1),
                      static_cast<UINT>(std::max<LONG>(1, ClientRect().right)), m_nScrollX, 0};
        ::SetScrollInfo(m_hWnd, SB_HORZ, &sh, TRUE);
    }
    m_bUpdatingBars = false;
}

void TreeView::Changed()
{
    // The order matters: the rows are rebuilt for the new count, then the top is clamped to it,
    // then the bars are given both. If 30 rows shrink to 15 with 11 visible, a top of 19 falls to
    // 4.
    m_bRowsDirty = true;
    const int count = static_cast<int>(Rows().size());
    m_nTop = std::clamp(m_nTop, 0, std::max(0, count - VisibleRows()));
    UpdateScrollBars();
    Invalidate();
}

void TreeView::PaintRow(HDC hdc, const Row& row, int y, const RECT& rc)
{
    const Node& n = m_nodes[row.hItem];
    const int h = ItemHeight();
    const DWORD style = Style();
    const COLORREF line = GetSysColor(COLOR_3DSHADOW);
    const int cy = y + h / 2;
    const RECT text = ItemRect(row.hItem, true);
    int imageLeft = text.left;
    int cxImage = 0;
    if (m_hImages) {
        ImageList_GetIconSize(m_hImages, &cxImage, nullptr);
        imageLeft = text.left - cxImage - 3;
    }
    const bool bRootLines = (style & TVS_LINESATROOT) != 0;
    const int lineX = imageLeft - m_nIndent / 2 - 2;
    // Dotted lines: from the item to its button column, and the columns of its ancestors that
    // have siblings still to come.
    if ((style & TVS_HASLINES) && (row.nLevel > 0 || bRootLines)) {
        for (int x = lineX + 1; x < imageLeft; x += 2)
            ::SetPixelV(hdc, x, cy, line);
        // A last sibling's vertical line ends at the middle of its row, and the very first root's
        // line begins there, so no line hangs loose above or below the tree.
        const bool bLast = NextItem(row.hItem, TVGN_NEXT) == nullptr;
        const bool bFirstRoot = row.nLevel == 0 && m_roots.front() == row.hItem;
        for (int yy = bFirstRoot ? cy : y + (h % 2); yy < (bLast ? cy : y + h); yy += 2)
            ::SetPixelV(hdc, lineX, yy, line);
        // One indent to the left for each level climbed. An ancestor without a next sibling has no
        // line to continue past this row, so its column stays empty.
        int ancestorX = lineX - m_nIndent;
        for (HTREEITEM p = n.hParent; p; p = m_nodes[p].hParent, ancestorX -= m_nIndent) {
            if (!NextItem(p, TVGN_NEXT) || (m_nodes[p].hParent == nullptr && !bRootLines))
                continue;
            for (int yy = y + (h % 2); yy < y + h; yy += 2)
                ::SetPixelV(hdc, ancestorX, yy, line);
        }
    }
    if ((style & TVS_HASBUTTONS) && HasChildren(n) && (row.nLevel > 0 || bRootLines)) {
        const RECT box{lineX - kButtonSize / 2, cy - kButtonSize / 2, lineX + kButtonSize / 2 + 1, cy + kButtonSize / 2 + 1};
        // Drawn after the lines so that the filled box covers the dots running through it.
        Fill(hdc, box, GetSysColor(COLOR_WINDOW));
        Frame(hdc, box, line);
        HLine(hdc, box.left + 2, box.right - 2, cy, GetSysColor(COLOR_WINDOWTEXT));
        // The horizontal bar alone is a minus; the vertical one turns it into a plus for a closed
        // item.
        if (!(n.state & TVIS_EXPANDED))
            VLine(hdc, lineX, box.top + 2, box.bottom - 2, GetSysColor(COLOR_WINDOWTEXT));
    }
    // The drop target counts as selected for the image and the highlight, but the focus rectangle
    // below goes to m_hSel alone.
    const bool bSelected = row.hItem == m_hSel || row.hItem == m_hDrop;
    if (m_hImages) {
        int cyImage = 0;
        ImageList_GetIconSize(m_hImages, nullptr, &cyImage);
        ImageList_Draw(m_hImages, bSelected ? n.iSelectedImage : n.iImage, hdc, imageLeft, y + (h - cyImage) / 2, ILD_TRANSPARENT);
    }
    const bool bFocused = Focused();
    const bool bHighlight = bSelected && (bFocused || row.hItem == m_hDrop);
    // Without the focus, the selection shows as a grey box if TVS_SHOWSELALWAYS is set and
    // otherwise not at all.
    const bool bShowSel = bSelected && !bHighlight && (style & TVS_SHOWSELALWAYS);
    COLORREF textColor = m_clrText == CLR_NONE ? GetSysColor(COLOR_WINDOWTEXT) : m_clrText;
    if (bHighlight) {
        Fill(hdc, text, GetSysColor(COLOR_HIGHLIGHT));
        textColor = GetSysColor(COLOR_HIGHLIGHTTEXT);
    } else if (bShowSel) {
        Fill(hdc, text, GetSysColor(COLOR_3DFACE));
    }
    // Comes last so that a disabled control greys the text even on a highlighted row.
    if (!Enabled())
        textColor = GetSysColor(COLOR_GRAYTEXT);
    DrawLabel(hdc, n.strText, RECT{text.left + 2, y, text.right, y + h}, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, textColor);
    if (row.hItem == m_hSel && bFocused) {
        RECT focus = text;
        DrawFocusRect(hdc, &focus);
    }
    (void)rc;
}

void TreeView::Paint()
{
    PAINTSTRUCT ps;
    const HDC hdc = ::BeginPaint(m_hWnd, &ps);
    const RECT rc = ClientRect();
    // WM_ERASEBKGND reports the background as done without painting it, so the whole client area
    // has to be filled here.
    Fill(hdc, rc, m_clrBk == CLR_NONE ? GetSysColor(COLOR_WINDOW) : m_clrBk);
    const HGDIOBJ oldFont = ::SelectObject(hdc, Font());
    const auto rows = Rows();
    const int h = ItemHeight();
    for (std::size_t i = static_cast<std::size_t>(m_nTop); i < rows.size(); ++i) {
        const int y = static_cast<int>(i - static_cast<std::size_t>(m_nTop)) * h;
        // Tests the row's upper edge, so a row cut off by the lower border is still painted.
        if (y >= rc.bottom)
            break;
        PaintRow(hdc, rows[i], y, rc);
    }
    ::SelectObject(hdc, oldFont);
    ::EndPaint(m_hWnd, &ps);
}

void TreeView::OnKey(UINT nKey)
{
    NMTVKEYDOWN kd{};
    kd.wVKey = static_cast<WORD>(nKey);
    NotifyParent(kd.hdr, TVN_KEYDOWN);
    // Taken after TVN_KEYDOWN, since its handler may change the tree. The copy stays stable while
    // selectRow notifies the parent.
    const auto rows = Rows();
    if (rows.empty())
        return;
    // With no selection, or one without a row, paging starts from row 0; up and down test m_hSel
    // themselves and go to row 0.
    const int r = std::max(0, RowOf(m_hSel));
    auto selectRow = [&](int row) {
        row = std::clamp(row, 0, static_cast<int>(rows.size()) - 1);
        SelectItem(rows[static_cast<std::size_t>(row)].hItem, TVC_BYKEYBOARD);
    };
    Node* n = Find(m_hSel);
    switch (nKey) {
    case VK_UP: selectRow(m_hSel ? r - 1 : 0); break;
    case VK_DOWN: selectRow(m_hSel ? r + 1 : 0); break;
    // A page is one row less than fits, which keeps one row of context: from row 3 with 11
    // visible, page down goes to row 13. selectRow clamps the ends.
    case VK_PRIOR: selectRow(r - (VisibleRows() - 1)); break;
    case VK_NEXT: selectRow(r + (VisibleRows() - 1)); break;
    case VK_HOME: selectRow(0); break;
    case VK_END: selectRow(static_cast<int>(rows.size()) - 1); break;
    case VK_LEFT:
        // Left closes an open item first, and on a closed one moves to its parent. Right mirrors
        // this: it opens, then moves to the first child.
        if (n && (n->state & TVIS_EXPANDED))
            Expand(m_hSel, TVE_COLLAPSE, TVC_BYKEYBOARD);
        else if (n && n->hParent)
            SelectItem(n->hParent, TVC_BYKEYBOARD);
        break;
    case VK_RIGHT:
        if (n && !(n->state & TVIS_EXPANDED) && HasChildren(*n))
            Expand(m_hSel, TVE_EXPAND, TVC_BYKEYBOARD);
        else if (n && !n->children.empty())
            SelectItem(n->children.front(), TVC_BYKEYBOARD);
        break;
    case VK_ADD:
        if (n)
            Expand(m_hSel, TVE_EXPAND, TVC_BYKEYBOARD);
        break;
    case VK_SUBTRACT:
        if (n)
            Expand(m_hSel, TVE_COLLAPSE, TVC_BYKEYBOARD);
        break;
    default: break;
    }
}

LRESULT TreeView::Proc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // Meaningful for the mouse messages alone; for others lParam holds something else and pt is
    // ignored.
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (nMsg) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
        Changed();
        return 0;
    case WM_GETDLGCODE:
        // Asks a dialog to leave arrow keys and characters to the tree instead of using them for
        // its own navigation.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        Invalidate();
        NMHDR hdr{};
        NotifyParent(hdr, nMsg == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        // The focus moves before the hit test, because the focus notification can let the parent
        // alter the tree.
        if (!Focused())
            ::SetFocus(m_hWnd);
        UINT flags = 0;
        const HTREEITEM hit = HitTest(pt, &flags);
        // A click on the button toggles the branch and leaves the selection where it is.
        if (hit && (flags & TVHT_ONITEMBUTTON))
            Expand(hit, TVE_TOGGLE, TVC_BYMOUSE);
        else if (hit && (flags & (TVHT_ONITEM | TVHT_ONITEMRIGHT | TVHT_ONITEMINDENT)))
            SelectItem(hit, TVC_BYMOUSE);
        return 0;
    }
    case WM_LBUTTONUP: {
        NMHDR hdr{};
        NotifyParent(hdr, NM_CLICK);
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        UINT flags = 0;
        const HTREEITEM hit = HitTest(pt, &flags);
        // The double click message replaces the second button press, so it toggles as a press
        // would; quick clicks on a button each count and send no NM_DBLCLK.
        if (hit && (flags & TVHT_ONITEMBUTTON)) {
            Expand(hit, TVE_TOGGLE, TVC_BYMOUSE);
            return 0;
        }
        NMHDR hdr{};
        // A non-zero answer from the parent suppresses the default toggle, which applies to the
        // label and icon but not to the space beside them.
        if (!NotifyParent(hdr, NM_DBLCLK) && hit && (flags & TVHT_ONITEM))
            Expand(hit, TVE_TOGGLE, TVC_BYMOUSE);
        return 0;
    }
    case WM_RBUTTONDOWN:
        return 0;
    case WM_RBUTTONUP: {
        NMHDR hdr{};
        // If the parent does not handle the click, it is passed on as WM_CONTEXTMENU, which
        // carries screen coordinates.
        if (!NotifyParent(hdr, NM_RCLICK)) {
            POINT screen = pt;
            ::ClientToScreen(m_hWnd, &screen);
            ::SendMessage(m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(screen.x, screen.y));
        }
        return 0;
    }
    case WM_KEYDOWN:
        OnKey(static_cast<UINT>(wParam));
        return 0;
    case WM_CHAR:
        if (wParam >= 0x20) {
            // The next visible item whose text starts with the character.
            const auto rows = Rows();
            const int start = RowOf(m_hSel);
            for (std::size_t k = 1; k <= rows.size(); ++k) {
                // Starts behind the selection and wraps round, reaching the selected row last.
                // With 5 rows and row 2 selected the order is 3, 4, 0, 1, 2; without a selection
                // start is -1 and the search begins at row 0.
                const std::size_t i = (static_cast<std::size_t>(start + 1) + k - 1) % rows.size();
                const std::wstring& s = m_nodes[rows[i].hItem].strText;
                if (!s.empty() && std::towlower(static_cast<wint_t>(s[0])) == std::towlower(static_cast<wint_t>(wParam))) {
                    SelectItem(rows[i].hItem, TVC_BYKEYBOARD);
                    break;
                }
            }
        }
        return 0;
    case WM_MOUSEWHEEL:
        SetTop(m_nTop - WheelLines(wParam));
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL: {
        const bool v = nMsg == WM_VSCROLL;
        // Vertical positions count rows, horizontal ones pixels, hence the different steps.
        const int step = v ? 1 : 8, page = v ? VisibleRows() : static_cast<int>(ClientRect().right);
        int pos = 0;
        if (!ScrollRequestPos(m_hWnd, v ? SB_VERT : SB_HORZ, LOWORD(wParam), v ? m_nTop : m_nScrollX, step, page,
                              0x3FFFFFFF, pos))
            return 0;
        if (v) {
            SetTop(pos);
        } else {
            SCROLLINFO range{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
            ::GetScrollInfo(m_hWnd, SB_HORZ, &range);
            // The inclusive range gives the last position: content 300 wide in a 200 pixel client
            // has nMax 299 and page 200, so 100.
            m_nScrollX = std::clamp(pos, 0, std::max(0, range.nMax - static_cast<int>(range.nPage) + 1));
            UpdateScrollBars();
            Invalidate();
        }
        return 0;
    }
    case TVM_INSERTITEMW:
        return lParam ? reinterpret_cast<LRESULT>(Insert(*reinterpret_cast<const TVINSERTSTRUCTW*>(lParam))) : 0;
    case TVM_DELETEITEM: {
        const auto h = reinterpret_cast<HTREEITEM>(lParam);
        if (!h || h == TVI_ROOT) {
            // A copy, since DeleteItem removes handles from m_roots while the loop runs.
            const std::vector<HTREEITEM> roots = m_roots;
            for (HTREEITEM r : roots)
                DeleteItem(r, true);
            m_nTop = 0;
            return TRUE;
        }
        if (!Find(h))
            return FALSE;
        DeleteItem(h, true);
        return TRUE;
    }
    case TVM_EXPAND:
        return Expand(reinterpret_cast<HTREEITEM>(lParam), static_cast<UINT>(wParam), TVC_UNKNOWN) ? TRUE : FALSE;
    case TVM_GETNEXTITEM:
        return reinterpret_cast<LRESULT>(NextItem(reinterpret_cast<HTREEITEM>(lParam), static_cast<UINT>(wParam)));
    case TVM_SELECTITEM: {
        const auto h = reinterpret_cast<HTREEITEM>(lParam);
        switch (wParam) {
        case TVGN_CARET:
            return SelectItem(h, TVC_UNKNOWN) ? TRUE : FALSE;
        case TVGN_DROPHILITE:
            // Null or an unknown handle removes the drop highlight.
            m_hDrop = Find(h) ? h : nullptr;
            Invalidate();
            return TRUE;
        case TVGN_FIRSTVISIBLE:
            // The branch must be open before RowOf can find the item. SetTop still clamps, so an
            // item near the end may not become the first row.
            EnsureVisible(h);
            SetTop(RowOf(h));
            return RowOf(h) >= 0;
        default:
            return FALSE;
        }
    }
    case TVM_GETITEMW:
        return lParam && GetItem(*reinterpret_cast<TVITEMW*>(lParam)) ? TRUE : FALSE;
    case TVM_SETITEMW:
        return lParam && SetItem(*reinterpret_cast<const TVITEMW*>(lParam)) ? TRUE : FALSE;
    case TVM_GETITEMSTATE: {
        const Node* n = Find(reinterpret_cast<HTREEITEM>(wParam));
        if (!n)
            return 0;
        return (n->state | (reinterpret_cast<HTREEITEM>(wParam) == m_hSel ? TVIS_SELECTED : 0)) & static_cast<UINT>(lParam);
    }
    case TVM_GETCOUNT:
        return static_cast<LRESULT>(m_nodes.size());
    case TVM_GETINDENT:
        return m_nIndent;
    case TVM_SETINDENT:
        // Smaller values are raised to 8.
        m_nIndent = std::max(8, static_cast<int>(wParam));
        Changed();
        return 0;
    case TVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(wParam == TVSIL_STATE ? m_hStateImages : m_hImages);
    case TVM_SETIMAGELIST: {
        HIMAGELIST& slot = wParam == TVSIL_STATE ? m_hStateImages : m_hImages;
        const HIMAGELIST old = slot;
        slot = reinterpret_cast<HIMAGELIST>(lParam);
        Changed();
        // The former list goes back to the caller and is not destroyed here.
        return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETITEMRECT: {
        auto* prc = reinterpret_cast<RECT*>(lParam);
        if (!prc)
            return FALSE;
        HTREEITEM h;
        // The caller puts the item handle into the first bytes of the rectangle, so it has to be
        // read out before the rectangle is overwritten. An item without a row leaves the buffer as
        // it was.
        std::memcpy(&h, prc, sizeof(h));
        if (RowOf(h) < 0)
            return FALSE;
        *prc = ItemRect(h, wParam != 0);
        return TRUE;
    }
    case TVM_HITTEST: {
        auto* info = reinterpret_cast<TVHITTESTINFO*>(lParam);
        if (!info)
            return 0;
        info->hItem = HitTest(info->pt, &info->flags);
        return reinterpret_cast<LRESULT>(info->hItem);
    }
    case TVM_ENSUREVISIBLE:
        EnsureVisible(reinterpret_cast<HTREEITEM>(lParam));
        return TRUE;
    case TVM_SORTCHILDREN: {
        std::vector<HTREEITEM>& list = ChildrenOf(reinterpret_cast<HTREEITEM>(lParam) == TVI_ROOT ? nullptr : reinterpret_cast<HTREEITEM>(lParam));
        // Sorts one level and leaves grandchildren alone; items that compare equal keep their
        // order.
        std::stable_sort(list.begin(), list.end(), [&](HTREEITEM a, HTREEITEM b) { return CompareNoCase(m_nodes[a].strText, m_nodes[b].strText) < 0; });
        Changed();
        return TRUE;
    }
    case TVM_GETVISIBLECOUNT:
        return VisibleRows();
    case TVM_SETITEMHEIGHT: {
        const int old = ItemHeight();
        // The value is judged as a 16-bit number, so -1, or zero, returns to the measured height.
        // The value handed back is the height that was in effect, even if it was a measured one.
        m_nItemHeight = static_cast<int>(static_cast<short>(wParam)) > 0 ? static_cast<int>(wParam) : 0;
        Changed();
        return old;
    }
    case TVM_GETITEMHEIGHT:
        return ItemHeight();
    case TVM_SETBKCOLOR: {
        const COLORREF old = m_clrBk;
        m_clrBk = static_cast<COLORREF>(lParam);
        Invalidate();
        return static_cast<LRESULT>(old);
    }
    case TVM_GETBKCOLOR:
        return static_cast<LRESULT>(m_clrBk);
    case TVM_SETTEXTCOLOR: {
        const COLORREF old = m_clrText;
        m_clrText = static_cast<COLORREF>(lParam);
        Invalidate();
        return static_cast<LRESULT>(old);
    }
    case TVM_GETTEXTCOLOR:
        return static_cast<LRESULT>(m_clrText);
    default:
        return Control::Proc(nMsg, wParam, lParam);
    }
}

} // namespace

// The class above is private to its unnamed namespace; this function is how the window class
// reaches it.
LRESULT TreeViewClassProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc<TreeView>(hWnd, nMsg, wParam, lParam);
}

} // namespace plat::ctl
