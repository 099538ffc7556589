// CTreeCtrl: the tree view (SysTreeView32).
#pragma once

#include "platform/ctl/commctrl.h"
#include "platform/wnd/CWnd.h"

class CImageList;

// Items are named by HTREEITEM handles that the control issues; a handle is no longer valid once
// its item is deleted.
class CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    CTreeCtrl() = default;
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Returns the new item's handle, or null on failure. The other overloads end here.
    HTREEITEM InsertItem(LPTVINSERTSTRUCT lpInsertStruct);
    HTREEITEM InsertItem(UINT nMask, LPCWSTR lpszItem, int nImage, int nSelectedImage, UINT nState, UINT nStateMask,
                         LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter);
    // By default the item becomes the last one at the top level.
    HTREEITEM InsertItem(LPCWSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    HTREEITEM InsertItem(LPCWSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                         HTREEITEM hInsertAfter = TVI_LAST);
    // Deletes the item's descendants with it, so handles to those must be dropped too.
    BOOL DeleteItem(HTREEITEM hItem) { return Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(hItem)) != 0; }
    // TVI_ROOT in place of an item removes the whole tree.
    BOOL DeleteAllItems() { return Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)) != 0; }
    // nCode is a TVE_ value such as TVE_EXPAND, TVE_COLLAPSE or TVE_TOGGLE.
    BOOL Expand(HTREEITEM hItem, UINT nCode) { return Send(TVM_EXPAND, nCode, reinterpret_cast<LPARAM>(hItem)) != 0; }

    // Base of the navigation getters: nCode picks the relation to hItem, and null means there is
    // no such item. To walk an item's children, start with GetChildItem and repeat
    // GetNextSiblingItem until null.
    HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const
    {
        return reinterpret_cast<HTREEITEM>(Send(TVM_GETNEXTITEM, nCode, reinterpret_cast<LPARAM>(hItem)));
    }
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUS); }
    HTREEITEM GetParentItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PARENT); }
    // The topmost item in the window, which after scrolling need not be the root.
    HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
    // Follows the order on screen, so it crosses levels: after an expanded item comes its first
    // child.
    HTREEITEM GetNextVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXTVISIBLE); }
    HTREEITEM GetPrevVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUSVISIBLE); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    HTREEITEM GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }
    // Selects the item, asking the parent first; FALSE when the parent refused.
    BOOL SelectItem(HTREEITEM hItem) { return Select(hItem, TVGN_CARET); }
    // The code selects the effect: caret selection, drop highlight, or scrolling the item to the
    // top. The three wrappers differ in nothing else.
    BOOL Select(HTREEITEM hItem, UINT nCode) { return Send(TVM_SELECTITEM, nCode, reinterpret_cast<LPARAM>(hItem)) != 0; }
    // Draws the item as a drop target without moving the selection; null removes the highlight.
    BOOL SelectDropTarget(HTREEITEM hItem) { return Select(hItem, TVGN_DROPHILITE); }
    BOOL SelectSetFirstVisible(HTREEITEM hItem) { return Select(hItem, TVGN_FIRSTVISIBLE); }

    // pItem must already hold hItem and the mask; for text it also needs a buffer and its size.
    BOOL GetItem(TVITEMW* pItem) const { return Send(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(pItem)) != 0; }
    BOOL SetItem(TVITEMW* pItem) { return Send(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(pItem)) != 0; }
    CString GetItemText(HTREEITEM hItem) const;
    BOOL SetItemText(HTREEITEM hItem, LPCWSTR lpszItem);
    DWORD_PTR GetItemData(HTREEITEM hItem) const;
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
    BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
    BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
    // This message takes the item in wParam and the mask in lParam, unlike those here that carry
    // the item in lParam.
    UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const
    {
        return static_cast<UINT>(Send(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(hItem), static_cast<LPARAM>(nStateMask)));
    }
    BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);
    BOOL ItemHasChildren(HTREEITEM hItem) const;
    UINT GetCount() const { return static_cast<UINT>(Send(TVM_GETCOUNT)); }
    // How many items fit in the window, not how many are expanded.
    UINT GetVisibleCount() const { return static_cast<UINT>(Send(TVM_GETVISIBLECOUNT)); }
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    CImageList* GetImageList(int nImageListType) const;
    HTREEITEM HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    // The caller fills pt; the control fills flags and the item, which is also the result.
    HTREEITEM HitTest(TVHITTESTINFO* pHitTestInfo) const
    {
        return reinterpret_cast<HTREEITEM>(Send(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo)));
    }
    // Expands parents and scrolls as needed to bring the item into view.
    BOOL EnsureVisible(HTREEITEM hItem) { return Send(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(hItem)) != 0; }
    BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const;
    UINT GetIndent() const { return static_cast<UINT>(Send(TVM_GETINDENT)); }
    void SetIndent(UINT nIndent) { Send(TVM_SETINDENT, nIndent); }
    // Returns the previous height in pixels. -1 restores the default height.
    SHORT SetItemHeight(SHORT cyHeight) { return static_cast<SHORT>(Send(TVM_SETITEMHEIGHT, static_cast<WPARAM>(cyHeight))); }
    SHORT GetItemHeight() const { return static_cast<SHORT>(Send(TVM_GETITEMHEIGHT)); }
    // Returns the previous colour; -1 goes back to the system colour.
    COLORREF SetBkColor(COLORREF clr) { return static_cast<COLORREF>(Send(TVM_SETBKCOLOR, 0, static_cast<LPARAM>(clr))); }
    COLORREF SetTextColor(COLORREF clr) { return static_cast<COLORREF>(Send(TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(clr))); }
    BOOL SortChildren(HTREEITEM hItem) { return Send(TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(hItem)) != 0; }

private:
    // Keeps the full LRESULT because several messages return item handles, which an int could cut
    // short.
    LRESULT Send(UINT nMsg, WPARAM wParam = 0, LPARAM lParam = 0) const { return ::SendMessage(m_hWnd, nMsg, wParam, lParam); }
    // Indexed by 0 for normal and 2 for state; slot 1 is not used by the methods. The caller must
    // keep a list alive while it is set.
    CImageList* m_pImageLists[3] = {nullptr, nullptr, nullptr}; // normal and state lists, not owned
};
