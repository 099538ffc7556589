/*
 * Builds the list view's structures for callers that pass plain arguments, and reads its replies
 * back into simple values. The InsertItem overloads narrow down to one that fills an LVITEMW, and
 * the item data methods go through GetItem and SetItem. Selected items are walked with a position
 * that GetFirstSelectedItemPosition starts and GetNextSelectedItem advances. Image lists are
 * handed to the control and also remembered here, so that the previous object can be returned.
 */
#include "platform/ctl/CListCtrl.h"

#include "platform/ctl/CImageList.h"
#include "platform/ctl/PaintHelpers.h"
#include "platform/gdi/CFont.h"

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_LISTVIEW, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CListCtrl::InsertColumn(int nCol, LPCWSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem)
{
    LVCOLUMNW col{};
    col.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH;
    col.fmt = nFormat;
    col.pszText = const_cast<LPWSTR>(lpszColumnHeading);
    // A negative width means measuring the heading in the control's font and adding 15 pixels: a
    // heading 40 wide gives a column of 55. A null heading measures as empty.
    col.cx = nWidth >= 0 ? nWidth : plat::ctl::TextWidth(GetFont() ? static_cast<HFONT>(GetFont()->m_hObject) : nullptr,
                                                         lpszColumnHeading ? lpszColumnHeading : L"") + 15;
    if (nSubItem >= 0) {
        // The mask bit is set only for a given subitem; without it the control ignores iSubItem.
        col.mask |= LVCF_SUBITEM;
        col.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &col);
}

int CListCtrl::InsertItem(int nItem, LPCWSTR lpszItem)
{
    // The zeros are placeholders: the mask names only the text, so the control does not read the
    // state, image or data.
    return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0);
}

int CListCtrl::InsertItem(int nItem, LPCWSTR lpszItem, int nImage)
{
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}

int CListCtrl::InsertItem(UINT nMask, int nItem, LPCWSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam)
{
    LVITEMW item{};
    item.mask = nMask;
    item.iItem = nItem;
    item.pszText = const_cast<LPWSTR>(lpszItem);
    item.state = nState;
    item.stateMask = nStateMask;
    item.iImage = nImage;
    item.lParam = lParam;
    return InsertItem(&item);
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCWSTR lpszText)
{
    // The item index travels in WPARAM, and this message needs no mask; only the subitem and text
    // are filled in.
    LVITEMW item{};
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPWSTR>(lpszText);
    return Send(LVM_SETITEMTEXTW, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item));
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPWSTR lpszText, int nLen) const
{
    LVITEMW item{};
    item.iSubItem = nSubItem;
    item.pszText = lpszText;
    item.cchTextMax = nLen;
    return Send(LVM_GETITEMTEXTW, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item));
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    // Asked in growing buffers until the whole text fits.
    for (int size = 256;; size *= 4) {
        std::wstring buffer(static_cast<std::size_t>(size), L'\0');
        const int n = GetItemText(nItem, nSubItem, buffer.data(), size);
        // A reply of size - 1 characters may have been cut, so the next buffer is four times
        // larger: 256, 1024, 4096 and so on. The second test ends the loop at 4,194,304
        // characters, whatever the reply.
        if (n < size - 1 || size > (1 << 20)) {
            buffer.resize(static_cast<std::size_t>(std::max(0, n)));
            return CString(std::move(buffer));
        }
    }
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    item.lParam = static_cast<LPARAM>(dwData);
    return SetItem(&item);
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    // 0 means either that the item could not be read or that its data is 0.
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    LVITEMW item{};
    // Only bits in nMask change: nState 0 with nMask LVIS_SELECTED deselects the item and leaves
    // its focus alone.
    item.state = nState;
    item.stateMask = nMask;
    return SetItemState(nItem, &item);
}

// A position is the selected item's index plus one, so that NULL ends the walk.
POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    const int i = GetNextItem(-1, LVNI_SELECTED);
    // Item 0 becomes position 1, and the -1 for "none selected" becomes NULL.
    return reinterpret_cast<POSITION>(static_cast<std::intptr_t>(i + 1));
}

int CListCtrl::GetNextSelectedItem(POSITION& pos) const
{
    // Returns the item that pos stands for and moves pos on. With items 4 and 7 selected, position
    // 5 yields 4 and becomes 8; the next call yields 7 and sets NULL. Stop there, since a NULL
    // position would return -1 and start again.
    const int i = static_cast<int>(reinterpret_cast<std::intptr_t>(pos)) - 1;
    const int next = GetNextItem(i, LVNI_SELECTED);
    pos = reinterpret_cast<POSITION>(static_cast<std::intptr_t>(next + 1));
    return i;
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const
{
    if (!lpRect)
        return FALSE;
    // LVM_GETITEMRECT reads the wanted part (LVIR_BOUNDS, for example) from left before
    // overwriting the rectangle, so this has to come first.
    lpRect->left = static_cast<LONG>(nCode);
    return Send(LVM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(lpRect));
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    LVHITTESTINFO info{};
    info.pt = pt;
    const int i = HitTest(&info);
    // The flags are filled in by the message, and say which part was hit even when the index is
    // -1.
    if (pFlags)
        *pFlags = info.flags;
    return i;
}

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    if (nImageListType < 0 || nImageListType > 2)
        return nullptr;
    // The previous object comes from this record, not from the control's reply, which is only a
    // handle.
    CImageList* old = m_pImageLists[nImageListType];
    m_pImageLists[nImageListType] = pImageList;
    Send(LVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType), reinterpret_cast<LPARAM>(pImageList ? pImageList->m_hImageList : nullptr));
    return old;
}
