// CComboBox: a drop-down list of items with item data ("ComboBox" class).
#pragma once

#include "platform/wnd/CWnd.h"

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    CComboBox() = default;
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetCount() const { return Send(CB_GETCOUNT); }
    int GetCurSel() const { return Send(CB_GETCURSEL); }
    // An index of -1 clears the selection. The control answers CB_ERR for that too, so -1 does not
    // by itself mean failure.
    int SetCurSel(int nSelect) { return Send(CB_SETCURSEL, static_cast<WPARAM>(nSelect)); }
    // Calls SendMessage directly because Send narrows the result to int, which would cut a
    // pointer-sized value on a 64-bit build. A bad index yields CB_ERR, which looks the same as
    // stored data of -1.
    DWORD_PTR GetItemData(int nIndex) const { return static_cast<DWORD_PTR>(::SendMessage(m_hWnd, CB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0)); }
    int SetItemData(int nIndex, DWORD_PTR dwItemData) { return Send(CB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData)); }
    void* GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
    int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
    // The buffer must have room for GetLBTextLen(nIndex) + 1 characters; the message carries no
    // buffer size.
    int GetLBText(int nIndex, LPWSTR lpszText) const { return Send(CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszText)); }
    void GetLBText(int nIndex, CString& rString) const;
    int GetLBTextLen(int nIndex) const { return Send(CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex)); }
    int AddString(LPCWSTR lpszString) { return Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszString)); }
    // Inserts at exactly nIndex, even in a list with CBS_SORT, where AddString would sort; -1
    // appends.
    int InsertString(int nIndex, LPCWSTR lpszString) { return Send(CB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszString)); }
    // Later items move up one place, so indexes held by the caller shift. The result is the number
    // of items left.
    int DeleteString(UINT nIndex) { return Send(CB_DELETESTRING, nIndex); }
    void ResetContent() { Send(CB_RESETCONTENT); }
    // Matches the start of an item, ignoring case. The search begins after nStartAfter and wraps
    // round to the top; -1 searches the whole list from the first item.
    int FindString(int nStartAfter, LPCWSTR lpszString) const { return Send(CB_FINDSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszString)); }
    int FindStringExact(int nIndexStart, LPCWSTR lpszFind) const { return Send(CB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), reinterpret_cast<LPARAM>(lpszFind)); }
    int SelectString(int nStartAfter, LPCWSTR lpszString) { return Send(CB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszString)); }
    void ShowDropDown(BOOL bShowIt = TRUE) { Send(CB_SHOWDROPDOWN, static_cast<WPARAM>(bShowIt)); }
    BOOL GetDroppedState() const { return Send(CB_GETDROPPEDSTATE); }
    // Index -1 addresses the selection field rather than an item of the list.
    int SetItemHeight(int nIndex, UINT cyItemHeight) { return Send(CB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(cyItemHeight)); }
    int GetItemHeight(int nIndex) const { return Send(CB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex)); }

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    // Only for results that fit an int; item data goes round it.
    int Send(UINT nMsg, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return static_cast<int>(::SendMessage(m_hWnd, nMsg, wParam, lParam));
    }
};
