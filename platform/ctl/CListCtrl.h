// CListCtrl: the list view (SysListView32), used in report style with columns.
#pragma once

#include "platform/base/position.h"
#include "platform/ctl/commctrl.h"
#include "platform/wnd/CWnd.h"

class CImageList;

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    CListCtrl() = default;
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Columns; nWidth -1 makes the column as wide as its heading.
    int InsertColumn(int nCol, LPCWSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1, int nSubItem = -1);
    // Returns the new column's index, or -1 on failure.
    int InsertColumn(int nCol, const LVCOLUMNW* pColumn) { return Send(LVM_INSERTCOLUMNW, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(pColumn)); }
    BOOL DeleteColumn(int nCol) { return Send(LVM_DELETECOLUMN, static_cast<WPARAM>(nCol)); }
    BOOL SetColumnWidth(int nCol, int cx) { return Send(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nCol), MAKELPARAM(cx, 0)); }
    int GetColumnWidth(int nCol) const { return Send(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(nCol)); }
    BOOL GetColumn(int nCol, LVCOLUMNW* pColumn) const { return Send(LVM_GETCOLUMNW, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(pColumn)); }
    BOOL SetColumn(int nCol, const LVCOLUMNW* pColumn) { return Send(LVM_SETCOLUMNW, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(pColumn)); }

    // Items; each answers the new item's index, -1 on failure.
    int InsertItem(const LVITEMW* pItem) { return Send(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(pItem)); }
    int InsertItem(int nItem, LPCWSTR lpszItem);
    int InsertItem(int nItem, LPCWSTR lpszItem, int nImage);
    int InsertItem(UINT nMask, int nItem, LPCWSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam);
    // Later items move up one place, so delete several from the highest index down.
    BOOL DeleteItem(int nItem) { return Send(LVM_DELETEITEM, static_cast<WPARAM>(nItem)); }
    BOOL DeleteAllItems() { return Send(LVM_DELETEALLITEMS); }
    int GetItemCount() const { return Send(LVM_GETITEMCOUNT); }
    // The caller sets mask, iItem and iSubItem to say what to read; for text, also pszText and
    // cchTextMax.
    BOOL GetItem(LVITEMW* pItem) const { return Send(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(pItem)); }
    BOOL SetItem(const LVITEMW* pItem) { return Send(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(pItem)); }
    BOOL SetItemText(int nItem, int nSubItem, LPCWSTR lpszText);
    CString GetItemText(int nItem, int nSubItem) const;
    // The count copied, at most nLen - 1, so a full buffer may mean that text was cut. The
    // overload returning a CString retries with more room.
    int GetItemText(int nItem, int nSubItem, LPWSTR lpszText, int nLen) const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(int nItem) const;
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    BOOL SetItemState(int nItem, LVITEMW* pItem) { return Send(LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(pItem)); }
    // Returns only the state bits named in nMask.
    UINT GetItemState(int nItem, UINT nMask) const { return static_cast<UINT>(::SendMessage(m_hWnd, LVM_GETITEMSTATE, static_cast<WPARAM>(nItem), nMask)); }
    // Searches after nItem, which is itself excluded; -1 starts at the first item. The result is
    // -1 when no further item matches.
    int GetNextItem(int nItem, int nFlags) const { return Send(LVM_GETNEXTITEM, static_cast<WPARAM>(nItem), MAKELPARAM(nFlags, 0)); }
    POSITION GetFirstSelectedItemPosition() const;
    int GetNextSelectedItem(POSITION& pos) const;
    UINT GetSelectedCount() const { return static_cast<UINT>(Send(LVM_GETSELECTEDCOUNT)); }
    int GetSelectionMark() const { return Send(LVM_GETSELECTIONMARK); }
    // With bPartialOK TRUE, an item that is already partly visible is not scrolled.
    BOOL EnsureVisible(int nItem, BOOL bPartialOK) { return Send(LVM_ENSUREVISIBLE, static_cast<WPARAM>(nItem), bPartialOK); }
    int GetTopIndex() const { return Send(LVM_GETTOPINDEX); }
    int GetCountPerPage() const { return Send(LVM_GETCOUNTPERPAGE); }
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
    int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    // The caller fills in pt in client coordinates; the control fills in the flags and item.
    int HitTest(LVHITTESTINFO* pHitTestInfo) const { return Send(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo)); }
    // Unlike HitTest, this also reports the column, in iSubItem.
    int SubItemHitTest(LVHITTESTINFO* pInfo) { return Send(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(pInfo)); }
    // The search starts after nStart, so passing the last match finds the next one; -1 begins at
    // the top.
    int FindItem(LVFINDINFOW* pFindInfo, int nStart = -1) const { return Send(LVM_FINDITEMW, static_cast<WPARAM>(nStart), reinterpret_cast<LPARAM>(pFindInfo)); }
    // The callback receives the lParam values of two items and dwData, not indexes, so items need
    // meaningful data before sorting. Indexes held from before the sort may then name other items.
    BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) { return Send(LVM_SORTITEMS, dwData, reinterpret_cast<LPARAM>(pfnCompare)); }
    // The amounts are relative; in report view the vertical one is in pixels and is rounded to
    // whole lines.
    BOOL Scroll(CSize size) { return Send(LVM_SCROLL, static_cast<WPARAM>(size.cx), size.cy); }
    // Only marks the items for repainting; they are drawn with the next WM_PAINT, or at once
    // through UpdateWindow.
    BOOL RedrawItems(int nFirst, int nLast) { return Send(LVM_REDRAWITEMS, static_cast<WPARAM>(nFirst), nLast); }

    // LVS_EX_* styles; both answer the previous ones.
    DWORD SetExtendedStyle(DWORD dwNewStyle) { return static_cast<DWORD>(::SendMessage(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, dwNewStyle)); }
    DWORD GetExtendedStyle() const { return static_cast<DWORD>(::SendMessage(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0)); }
    BOOL SetBkColor(COLORREF cr) { return Send(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(cr)); }
    COLORREF GetBkColor() const { return static_cast<COLORREF>(::SendMessage(m_hWnd, LVM_GETBKCOLOR, 0, 0)); }
    BOOL SetTextColor(COLORREF cr) { return Send(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(cr)); }
    COLORREF GetTextColor() const { return static_cast<COLORREF>(::SendMessage(m_hWnd, LVM_GETTEXTCOLOR, 0, 0)); }
    // CLR_NONE leaves the background behind the text unpainted.
    BOOL SetTextBkColor(COLORREF cr) { return Send(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(cr)); }
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);

private:
    // Narrows to int, which suits indexes and BOOLs; styles, state bits and colours are read with
    // SendMessage directly to stay unsigned.
    int Send(UINT nMsg, WPARAM wParam = 0, LPARAM lParam = 0) const { return static_cast<int>(::SendMessage(m_hWnd, nMsg, wParam, lParam)); }
    // Indexed by image list type: LVSIL_NORMAL 0, LVSIL_SMALL 1, LVSIL_STATE 2. Each object must
    // outlive its use by the control, because destroying a CImageList destroys the handle the
    // control draws from.
    CImageList* m_pImageLists[3] = {nullptr, nullptr, nullptr}; // not owned
};
