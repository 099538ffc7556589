// CListBox: a list of strings or owner-drawn items ("ListBox" class). Owner-drawn lists draw in
// DrawItem (and size their items in MeasureItem), which their parent's WM_DRAWITEM and
// WM_MEASUREITEM reach by reflection.
#pragma once

#include "platform/wnd/CWnd.h"

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    CListBox() = default;
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetCount() const { return Send(LB_GETCOUNT); }
    // -1 when nothing is selected. In a multiple-selection list this is the item with the focus
    // rectangle, selected or not; use GetSel there.
    int GetCurSel() const { return Send(LB_GETCURSEL); }
    // For single-selection lists only; -1 removes the selection and is answered with LB_ERR
    // although it worked.
    int SetCurSel(int nSelect) { return Send(LB_SETCURSEL, static_cast<WPARAM>(nSelect)); }
    // Above 0 if the item is selected, 0 if not, and LB_ERR (-1) for a bad index, so test for > 0
    // rather than for non-zero.
    int GetSel(int nIndex) const { return Send(LB_GETSEL, static_cast<WPARAM>(nIndex)); }
    // The caller provides GetTextLen(nIndex) + 1 characters; the message has no argument for the
    // buffer size.
    int GetText(int nIndex, LPWSTR lpszBuffer) const { return Send(LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)); }
    void GetText(int nIndex, CString& rString) const;
    int GetTextLen(int nIndex) const { return Send(LB_GETTEXTLEN, static_cast<WPARAM>(nIndex)); }
    // Avoids Send because its int result would cut pointers on a 64-bit build. LB_ERR for a bad
    // index cannot be told from stored data of -1.
    DWORD_PTR GetItemData(int nIndex) const { return static_cast<DWORD_PTR>(::SendMessage(m_hWnd, LB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0)); }
    int SetItemData(int nIndex, DWORD_PTR dwItemData) { return Send(LB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData)); }
    void* GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
    int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
    // Returns the index where the item landed, which in a list with LBS_SORT need not be the end.
    // Use that index for SetItemData.
    int AddString(LPCWSTR lpszItem) { return Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszItem)); }
    // Does not sort, even with LBS_SORT; -1 appends.
    int InsertString(int nIndex, LPCWSTR lpszItem) { return Send(LB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszItem)); }
    // Later items move up one place, so a loop deleting several should run from the highest index
    // down.
    int DeleteString(UINT nIndex) { return Send(LB_DELETESTRING, nIndex); }
    void ResetContent() { Send(LB_RESETCONTENT); }
    // Matches the start of an item, ignoring case, from the item after nStartAfter and wrapping
    // round; -1 covers the list from the top. FindStringExact compares the whole text.
    int FindString(int nStartAfter, LPCWSTR lpszItem) const { return Send(LB_FINDSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszItem)); }
    int FindStringExact(int nIndexStart, LPCWSTR lpszFind) const { return Send(LB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), reinterpret_cast<LPARAM>(lpszFind)); }
    int SelectString(int nStartAfter, LPCWSTR lpszItem) { return Send(LB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszItem)); }
    // The index matters only with LBS_OWNERDRAWVARIABLE; other lists have one height for all items
    // and expect index 0.
    int SetItemHeight(int nIndex, UINT cyItemHeight) { return Send(LB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), MAKELPARAM(cyItemHeight, 0)); }
    int GetItemHeight(int nIndex) const { return Send(LB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex)); }
    int GetTopIndex() const { return Send(LB_GETTOPINDEX); }
    int SetTopIndex(int nIndex) { return Send(LB_SETTOPINDEX, static_cast<WPARAM>(nIndex)); }
    // In client coordinates of the list box, also for an item scrolled out of view.
    int GetItemRect(int nIndex, LPRECT lpRect) const { return Send(LB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect)); }
    // The item nearest the point; bOutside tells whether the point lies outside every item.
    UINT ItemFromPoint(CPoint pt, BOOL& bOutside) const;
    // Positions are in dialog units, in ascending order, and take effect only in a list with
    // LBS_USETABSTOPS.
    BOOL SetTabStops(int nTabStops, LPINT rgTabStops) { return Send(LB_SETTABSTOPS, static_cast<WPARAM>(nTabStops), reinterpret_cast<LPARAM>(rgTabStops)); }
    void SetTabStops() { Send(LB_SETTABSTOPS); }
    // A count of 1 makes the control repeat this distance for all stops. The value is passed by
    // address because the message expects an array.
    BOOL SetTabStops(const int& cxEachStop) { return Send(LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&cxEachStop)); }

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    // Narrows the result to int, which suits counts, indexes and status codes but not item data.
    int Send(UINT nMsg, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return static_cast<int>(::SendMessage(m_hWnd, nMsg, wParam, lParam));
    }
};
