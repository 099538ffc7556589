// CTabCtrl: a row of tabs over a page (SysTabControl32).
#pragma once

#include "platform/ctl/commctrl.h"
#include "platform/wnd/CWnd.h"

class CImageList;

// The tabs live in the control; the object itself remembers just the image list pointer.
class CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    CTabCtrl() = default;
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    LONG InsertItem(int nItem, LPCWSTR lpszItem);
    LONG InsertItem(int nItem, LPCWSTR lpszItem, int nImage);
    // Returns the new tab's index, or -1 on failure. An nItem beyond the last tab appends.
    LONG InsertItem(int nItem, TCITEMW* pTabCtrlItem) { return Send(TCM_INSERTITEMW, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(pTabCtrlItem)); }
    BOOL DeleteItem(int nItem) { return Send(TCM_DELETEITEM, static_cast<WPARAM>(nItem)); }
    BOOL DeleteAllItems() { return Send(TCM_DELETEALLITEMS); }
    int GetItemCount() const { return Send(TCM_GETITEMCOUNT); }
    // -1 when no tab is selected.
    int GetCurSel() const { return Send(TCM_GETCURSEL); }
    // Returns the previously selected index, or -1. The parent gets no TCN_SELCHANGE for this
    // call, so the caller has to switch the page itself.
    int SetCurSel(int nItem) { return Send(TCM_SETCURSEL, static_cast<WPARAM>(nItem)); }
    int GetCurFocus() const { return Send(TCM_GETCURFOCUS); }
    // Unless the control has the button style, moving the focus also selects the tab and, unlike
    // SetCurSel, notifies the parent.
    void SetCurFocus(int nItem) { Send(TCM_SETCURFOCUS, static_cast<WPARAM>(nItem)); }
    // The caller sets the mask, and for text also pszText and cchTextMax, before calling.
    BOOL GetItem(int nItem, TCITEMW* pTabCtrlItem) const { return Send(TCM_GETITEMW, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(pTabCtrlItem)); }
    BOOL SetItem(int nItem, TCITEMW* pTabCtrlItem) { return Send(TCM_SETITEMW, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(pTabCtrlItem)); }
    BOOL GetItemRect(int nItem, LPRECT lpRect) const { return Send(TCM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(lpRect)); }
    // Returns the tab under pHitTestInfo->pt in client coordinates, or -1, and fills in the flags.
    int HitTest(TCHITTESTINFO* pHitTestInfo) const { return Send(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo)); }
    // With bLarger FALSE turns the control's rectangle into its page's; TRUE the other way.
    void AdjustRect(BOOL bLarger, LPRECT lpRect) { Send(TCM_ADJUSTRECT, static_cast<WPARAM>(bLarger), reinterpret_cast<LPARAM>(lpRect)); }
    CSize SetItemSize(CSize size);
    int GetRowCount() const { return Send(TCM_GETROWCOUNT); }
    CImageList* SetImageList(CImageList* pImageList);

private:
    // Narrows the result to int, which is enough for indexes, counts and flags but not for
    // handles. SetImageList therefore answers from m_pImageList instead of the message's result.
    int Send(UINT nMsg, WPARAM wParam = 0, LPARAM lParam = 0) const { return static_cast<int>(::SendMessage(m_hWnd, nMsg, wParam, lParam)); }
    CImageList* m_pImageList = nullptr; // not owned
};
