// The common controls as the library calls them: class names, styles, messages, notification
// codes and records of image lists, list views, tree views, tab controls, date-time pickers and
// tool tips, with their Windows values. Text records are the wide ones (wchar_t).
#pragma once

#include "platform/base/chinatime.h"
#include "platform/gdi/GdiDefs.h"
#include "platform/wnd/winuser.h"

// Supplies the numbers and record layouts by which a caller and a control talk. A control is
// created by class name and then driven by messages, whose records the caller fills in; it reports
// back with notification records that begin with an NMHDR. Image lists are not windows and are
// worked through plain functions on a handle instead. Item records carry a mask that says which of
// their fields count, so a field set without its mask bit is ignored. Message ranges of different
// controls overlap, so a message number has meaning only together with the class of the window it
// is sent to.
#define WC_LISTVIEW L"SysListView32"
#define WC_TREEVIEW L"SysTreeView32"
#define WC_TABCONTROL L"SysTabControl32"
#define DATETIMEPICK_CLASS L"SysDateTimePick32"
#define TOOLTIPS_CLASS L"tooltips_class32"
#define WC_BUTTON L"Button"
#define WC_STATIC L"Static"
#define WC_EDIT L"Edit"
#define WC_LISTBOX L"ListBox"
#define WC_COMBOBOX L"ComboBox"
#define WC_SCROLLBAR L"ScrollBar"

// Colours proper are 0x00BBGGRR, so a nonzero top byte keeps both of these markers apart from real
// colours, white (0x00FFFFFF) included.
#define CLR_NONE 0xFFFFFFFFu
#define CLR_DEFAULT 0xFF000000u

// ---------------------------------------------------------------------------------------------
// Image lists

TRELLIS_DECLARE_HANDLE(HIMAGELIST);

// A separate bit, to be combined with one ILC_COLOR value. The depth values equal their bit count
// (0x18 is 24, 0x20 is 32), but ILC_COLORDDB shares bits with them, so compare the depth as a
// number rather than testing single bits.
#define ILC_MASK 0x00000001
#define ILC_COLOR 0x00000000
#define ILC_COLORDDB 0x000000FE
#define ILC_COLOR4 0x00000004
#define ILC_COLOR8 0x00000008
#define ILC_COLOR16 0x00000010
#define ILC_COLOR24 0x00000018
#define ILC_COLOR32 0x00000020
#define ILD_NORMAL 0x00000000
#define ILD_TRANSPARENT 0x00000001
#define ILD_BLEND25 0x00000002
// ILD_FOCUS and ILD_SELECTED are second names for the blend bits, so one switch cannot hold a case
// for both ILD_SELECTED and ILD_BLEND50.
#define ILD_FOCUS ILD_BLEND25
#define ILD_BLEND50 0x00000004
#define ILD_SELECTED ILD_BLEND50
#define ILD_BLEND ILD_BLEND50
#define ILD_MASK 0x00000010

// Describes one image by the strip that holds it, so a caller wanting that picture alone must cut
// rcImage out of hbmImage. The bitmaps stay the list's: deleting them would take them from under
// later draws.
struct IMAGEINFO {
    HBITMAP hbmImage; // the list's strip of images, owned by the list
    HBITMAP hbmMask;  // its monochrome mask, or NULL without ILC_MASK
    int Unused1;
    int Unused2;
    RECT rcImage;     // the image's place in the strip
};

// A list of images of one size, stored side by side in a strip bitmap (and a mask strip with
// ILC_MASK). nInitial and nGrow only reserve room here.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow);
BOOL ImageList_Destroy(HIMAGELIST himl);
// Adds every whole image of the bitmap (its width divided by the image width); the mask's black
// pixels are opaque. Answers the index of the first image added, -1 on failure.
int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask);
// As ImageList_Add with a mask made from the pixels of crMask, which become transparent.
int ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask);
// Removing one image moves the later ones down by one, so indices above i that are stored in items
// then name a different picture.
BOOL ImageList_Remove(HIMAGELIST himl, int i); // -1 removes them all
int ImageList_GetImageCount(HIMAGELIST himl);
BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy);
BOOL ImageList_GetImageInfo(HIMAGELIST himl, int i, IMAGEINFO* pImageInfo);
// Answers the previous colour, which lets a caller put it back afterwards.
COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk);
COLORREF ImageList_GetBkColor(HIMAGELIST himl);
// Draws image i at (x, y): through its mask with ILD_TRANSPARENT or a background colour of
// CLR_NONE, else over the list's background colour; ILD_SELECTED blends it half with the
// highlight colour.
BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle);
// A bitmap resource split into images of width cx, transparent where crMask is.
HIMAGELIST ImageList_LoadBitmap(HINSTANCE hi, LPCWSTR lpbmp, int cx, int cGrow, COLORREF crMask);

// ---------------------------------------------------------------------------------------------
// List views

#define LVS_ICON 0x0000
// The view is a number in the low two bits, not a set of flags: LVS_LIST (3) contains the bits of
// both LVS_REPORT and LVS_SMALLICON. Mask with LVS_TYPEMASK and compare; a style of 0x0005 gives
// 1, a report view, with LVS_SINGLESEL beside it.
#define LVS_REPORT 0x0001
#define LVS_SMALLICON 0x0002
#define LVS_LIST 0x0003
#define LVS_TYPEMASK 0x0003
#define LVS_SINGLESEL 0x0004
#define LVS_SHOWSELALWAYS 0x0008
#define LVS_SORTASCENDING 0x0010
#define LVS_SORTDESCENDING 0x0020
// Without this style the list view destroys its image lists along with itself, so a list used by
// several controls needs it, and its owner must then destroy the list.
#define LVS_SHAREIMAGELISTS 0x0040
#define LVS_NOLABELWRAP 0x0080
#define LVS_AUTOARRANGE 0x0100
#define LVS_EDITLABELS 0x0200
// The control stores no item contents in this mode: the count comes from LVM_SETITEMCOUNT and the
// contents are asked for with LVN_GETDISPINFOW as they are needed.
#define LVS_OWNERDATA 0x1000
#define LVS_NOSCROLL 0x2000
#define LVS_NOCOLUMNHEADER 0x4000
#define LVS_NOSORTHEADER 0x8000

// These go through LVM_SETEXTENDEDLISTVIEWSTYLE, not through the window style, where the same
// numbers mean something else: 0x0004 is LVS_EX_CHECKBOXES here but LVS_SINGLESEL there.
#define LVS_EX_GRIDLINES 0x00000001
#define LVS_EX_SUBITEMIMAGES 0x00000002
#define LVS_EX_CHECKBOXES 0x00000004
#define LVS_EX_TRACKSELECT 0x00000008
#define LVS_EX_HEADERDRAGDROP 0x00000010
#define LVS_EX_FULLROWSELECT 0x00000020
#define LVS_EX_ONECLICKACTIVATE 0x00000040
#define LVS_EX_TWOCLICKACTIVATE 0x00000080
#define LVS_EX_FLATSB 0x00000100

#define LVM_FIRST 0x1000
#define LVM_GETBKCOLOR (LVM_FIRST + 0)
#define LVM_SETBKCOLOR (LVM_FIRST + 1)
#define LVM_GETIMAGELIST (LVM_FIRST + 2)
#define LVM_SETIMAGELIST (LVM_FIRST + 3)
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
// Later items move down one index, so a loop deleting several items should run from the highest
// index to the lowest.
#define LVM_DELETEITEM (LVM_FIRST + 8)
#define LVM_DELETEALLITEMS (LVM_FIRST + 9)
// The search starts after the index given, so -1 begins at the first item; the answer is -1 when
// nothing matches. Feeding each answer back in with LVNI_SELECTED walks the selection.
#define LVM_GETNEXTITEM (LVM_FIRST + 12)
// The RECT is input as well as output: its left field must hold an LVIR_ value before the call to
// say which part of the item is wanted.
#define LVM_GETITEMRECT (LVM_FIRST + 14)
#define LVM_HITTEST (LVM_FIRST + 18)
#define LVM_ENSUREVISIBLE (LVM_FIRST + 19)
#define LVM_SCROLL (LVM_FIRST + 20)
#define LVM_REDRAWITEMS (LVM_FIRST + 21)
#define LVM_DELETECOLUMN (LVM_FIRST + 28)
#define LVM_GETCOLUMNWIDTH (LVM_FIRST + 29)
#define LVM_SETCOLUMNWIDTH (LVM_FIRST + 30)
#define LVM_GETTEXTCOLOR (LVM_FIRST + 35)
#define LVM_SETTEXTCOLOR (LVM_FIRST + 36)
#define LVM_GETTEXTBKCOLOR (LVM_FIRST + 37)
#define LVM_SETTEXTBKCOLOR (LVM_FIRST + 38)
#define LVM_GETTOPINDEX (LVM_FIRST + 39)
#define LVM_GETCOUNTPERPAGE (LVM_FIRST + 40)
// An index of -1 applies the change to all items. Only the state and stateMask fields of the
// record matter here.
#define LVM_SETITEMSTATE (LVM_FIRST + 43)
#define LVM_GETITEMSTATE (LVM_FIRST + 44)
#define LVM_SETITEMCOUNT (LVM_FIRST + 47)
// The comparison function receives the lParam values of two items, not their indices, so items
// must carry an lParam that the function can order by.
#define LVM_SORTITEMS (LVM_FIRST + 48)
#define LVM_GETSELECTEDCOUNT (LVM_FIRST + 50)
// wParam is a mask of the styles to change and lParam their new values; a mask of 0 replaces the
// whole set, dropping styles that lParam leaves out.
#define LVM_SETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 54)
#define LVM_GETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 55)
#define LVM_SUBITEMHITTEST (LVM_FIRST + 57)
#define LVM_GETSELECTIONMARK (LVM_FIRST + 66)
#define LVM_SETSELECTIONMARK (LVM_FIRST + 67)
#define LVM_GETITEMW (LVM_FIRST + 75)
#define LVM_SETITEMW (LVM_FIRST + 76)
#define LVM_INSERTITEMW (LVM_FIRST + 77)
#define LVM_FINDITEMW (LVM_FIRST + 83)
#define LVM_GETCOLUMNW (LVM_FIRST + 95)
#define LVM_SETCOLUMNW (LVM_FIRST + 96)
#define LVM_INSERTCOLUMNW (LVM_FIRST + 97)
#define LVM_GETITEMTEXTW (LVM_FIRST + 115)
#define LVM_SETITEMTEXTW (LVM_FIRST + 116)
#define LVM_GETITEM LVM_GETITEMW
#define LVM_SETITEM LVM_SETITEMW
#define LVM_INSERTITEM LVM_INSERTITEMW
#define LVM_FINDITEM LVM_FINDITEMW
#define LVM_GETCOLUMN LVM_GETCOLUMNW
#define LVM_SETCOLUMN LVM_SETCOLUMNW
#define LVM_INSERTCOLUMN LVM_INSERTCOLUMNW
#define LVM_GETITEMTEXT LVM_GETITEMTEXTW
#define LVM_SETITEMTEXT LVM_SETITEMTEXTW

#define LVIF_TEXT 0x0001
#define LVIF_IMAGE 0x0002
#define LVIF_PARAM 0x0004
#define LVIF_STATE 0x0008
#define LVIF_INDENT 0x0010
#define LVIS_FOCUSED 0x0001
#define LVIS_SELECTED 0x0002
#define LVIS_CUT 0x0004
#define LVIS_DROPHILITED 0x0008
#define LVNI_ALL 0x0000
#define LVNI_FOCUSED 0x0001
#define LVNI_SELECTED 0x0002
#define LVNI_ABOVE 0x0100
#define LVNI_BELOW 0x0200
#define LVCF_FMT 0x0001
#define LVCF_WIDTH 0x0002
#define LVCF_TEXT 0x0004
#define LVCF_SUBITEM 0x0008
#define LVCFMT_LEFT 0x0000
#define LVCFMT_RIGHT 0x0001
#define LVCFMT_CENTER 0x0002
#define LVCFMT_JUSTIFYMASK 0x0003
#define LVHT_NOWHERE 0x0001
#define LVHT_ONITEMICON 0x0002
#define LVHT_ONITEMLABEL 0x0004
#define LVHT_ONITEMSTATEICON 0x0008
#define LVHT_ONITEM (LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON)
// Has the same value as LVHT_ONITEMSTATEICON, so a point above the control also passes a test
// against LVHT_ONITEM (0x000E). Check that iItem is not -1 before treating the point as a hit.
#define LVHT_ABOVE 0x0008
#define LVHT_BELOW 0x0010
#define LVHT_TORIGHT 0x0020
#define LVHT_TOLEFT 0x0040
#define LVIR_BOUNDS 0
#define LVIR_ICON 1
#define LVIR_LABEL 2
#define LVIR_SELECTBOUNDS 3
#define LVSCW_AUTOSIZE (-1)
#define LVSCW_AUTOSIZE_USEHEADER (-2)
#define LVSIL_NORMAL 0
#define LVSIL_SMALL 1
#define LVSIL_STATE 2
#define LVFI_PARAM 0x0001
#define LVFI_STRING 0x0002
#define LVFI_PARTIAL 0x0008
#define LVFI_WRAP 0x0020

// Unsigned arithmetic wraps, giving 0xFFFFFF9C, and the codes count downwards from there:
// LVN_ITEMCHANGED is 0xFFFFFF9B, or -101 read as signed. Keep comparisons unsigned.
#define LVN_FIRST (0U - 100U)
// Sent before the change, and a handler that answers TRUE prevents it; LVN_ITEMCHANGED comes after
// the change and its answer has no effect.
#define LVN_ITEMCHANGING (LVN_FIRST - 0)
#define LVN_ITEMCHANGED (LVN_FIRST - 1)
#define LVN_INSERTITEM (LVN_FIRST - 2)
#define LVN_DELETEITEM (LVN_FIRST - 3)
#define LVN_DELETEALLITEMS (LVN_FIRST - 4)
#define LVN_COLUMNCLICK (LVN_FIRST - 8)
#define LVN_BEGINDRAG (LVN_FIRST - 9)
#define LVN_ITEMACTIVATE (LVN_FIRST - 14)
#define LVN_KEYDOWN (LVN_FIRST - 55)
#define LVN_BEGINLABELEDITW (LVN_FIRST - 75)
#define LVN_ENDLABELEDITW (LVN_FIRST - 76)
#define LVN_GETDISPINFOW (LVN_FIRST - 77)

// Used both to set and to get an item: mask names the fields that are read or filled in, and iItem
// and iSubItem say which cell is meant. Subitem 0 is the item itself.
struct LVITEMW {
    UINT mask;
    int iItem;
    int iSubItem;
    // Only bits set in stateMask are changed. With state LVIS_SELECTED (2) and stateMask 3, the
    // item becomes selected and loses its focus bit; with stateMask 2, the focus bit stays as it
    // was.
    UINT state;
    UINT stateMask;
    // When getting text this must point to the caller's buffer with cchTextMax giving its size in
    // characters; when setting, it is a terminated string or LPSTR_TEXTCALLBACKW.
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
    int iIndent;
};
using LVITEM = LVITEMW;
using LPLVITEM = LVITEMW*;

struct LVCOLUMNW {
    UINT mask;
    int fmt;
    int cx;
    LPWSTR pszText;
    int cchTextMax;
    int iSubItem;
    int iImage;
    int iOrder;
};
using LVCOLUMN = LVCOLUMNW;
using LPLVCOLUMN = LVCOLUMNW*;

// The caller fills in pt, in client coordinates, and the control answers in the other fields;
// iSubItem is answered by LVM_SUBITEMHITTEST.
struct LVHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
    int iSubItem;
};
using LPLVHITTESTINFO = LVHITTESTINFO*;

// The flags decide what is compared: psz with LVFI_STRING or LVFI_PARTIAL, lParam with LVFI_PARAM.
struct LVFINDINFOW {
    UINT flags;
    LPCWSTR psz;
    LPARAM lParam;
    POINT pt;
    UINT vkDirection;
};
using LVFINDINFO = LVFINDINFOW;

struct NMLISTVIEW {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    // To see what a change did, compare this with uOldState: LVIS_SELECTED present here and absent
    // there means the item has just been selected. Deselecting one item and selecting another
    // arrive as separate notifications.
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
};
using LPNMLISTVIEW = NMLISTVIEW*;
using NM_LISTVIEW = NMLISTVIEW;

// NM_CLICK, NM_DBLCLK and NM_RCLICK of a list view.
struct NMITEMACTIVATE {
    // The fields as far as lParam repeat those of NMLISTVIEW in type and order; keep the two in
    // step when editing either.
    NMHDR hdr;
    // -1 when the click fell on no item, so check it before using it as an index.
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    UINT uKeyFlags;
};
using LPNMITEMACTIVATE = NMITEMACTIVATE*;

struct NMLVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
};
using LPNMLVKEYDOWN = NMLVKEYDOWN*;

using PFNLVCOMPARE = int (*)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

// ---------------------------------------------------------------------------------------------
// Tree views

TRELLIS_DECLARE_HANDLE(HTREEITEM);

#define TVS_HASBUTTONS 0x0001
#define TVS_HASLINES 0x0002
#define TVS_LINESATROOT 0x0004
#define TVS_EDITLABELS 0x0008
#define TVS_DISABLEDRAGDROP 0x0010
#define TVS_SHOWSELALWAYS 0x0020
#define TVS_RTLREADING 0x0040
#define TVS_NOTOOLTIPS 0x0080
#define TVS_CHECKBOXES 0x0100
#define TVS_TRACKSELECT 0x0200
#define TVS_SINGLEEXPAND 0x0400
#define TVS_INFOTIP 0x0800
#define TVS_FULLROWSELECT 0x1000
#define TVS_NOSCROLL 0x2000
#define TVS_NONEVENHEIGHT 0x4000
#define TVS_NOHSCROLL 0x8000

// Marker values in place of real item handles. The casts widen the negative number to pointer
// size, so TVI_ROOT is 0xFFFF0000 in 32 bits and is sign-extended in 64. TVI_ROOT serves as a
// parent, the other three as hInsertAfter.
#define TVI_ROOT ((HTREEITEM)(ULONG_PTR)(-0x10000))
#define TVI_FIRST ((HTREEITEM)(ULONG_PTR)(-0x0FFFF))
#define TVI_LAST ((HTREEITEM)(ULONG_PTR)(-0x0FFFE))
#define TVI_SORT ((HTREEITEM)(ULONG_PTR)(-0x0FFFD))

#define TVIF_TEXT 0x0001
#define TVIF_IMAGE 0x0002
#define TVIF_PARAM 0x0004
#define TVIF_STATE 0x0008
#define TVIF_HANDLE 0x0010
#define TVIF_SELECTEDIMAGE 0x0020
#define TVIF_CHILDREN 0x0040
#define TVIS_SELECTED 0x0002
#define TVIS_CUT 0x0004
#define TVIS_DROPHILITED 0x0008
#define TVIS_BOLD 0x0010
#define TVIS_EXPANDED 0x0020
// Once this is set, further expansions of the item send no TVN_ITEMEXPANDING notifications, until
// TVE_COLLAPSERESET clears it.
#define TVIS_EXPANDEDONCE 0x0040
#define TVIS_OVERLAYMASK 0x0F00
// Bits 12 to 15 hold a state image index, not flags: index 2 is stored as 2 << 12, or 0x2000.
// Index 0 means no state image.
#define TVIS_STATEIMAGEMASK 0xF000

#define TV_FIRST 0x1100
#define TVM_DELETEITEM (TV_FIRST + 1)
#define TVM_EXPAND (TV_FIRST + 2)
#define TVM_GETITEMRECT (TV_FIRST + 4)
#define TVM_GETCOUNT (TV_FIRST + 5)
#define TVM_GETINDENT (TV_FIRST + 6)
#define TVM_SETINDENT (TV_FIRST + 7)
#define TVM_GETIMAGELIST (TV_FIRST + 8)
#define TVM_SETIMAGELIST (TV_FIRST + 9)
#define TVM_GETNEXTITEM (TV_FIRST + 10)
// Takes a TVGN_ code that says what to do with the item: TVGN_CARET selects it, TVGN_DROPHILITE
// marks it as a drop target and TVGN_FIRSTVISIBLE scrolls it to the top.
#define TVM_SELECTITEM (TV_FIRST + 11)
#define TVM_GETVISIBLECOUNT (TV_FIRST + 16)
#define TVM_HITTEST (TV_FIRST + 17)
#define TVM_SORTCHILDREN (TV_FIRST + 19)
#define TVM_ENSUREVISIBLE (TV_FIRST + 20)
#define TVM_SETITEMHEIGHT (TV_FIRST + 27)
#define TVM_GETITEMHEIGHT (TV_FIRST + 28)
#define TVM_SETBKCOLOR (TV_FIRST + 29)
#define TVM_SETTEXTCOLOR (TV_FIRST + 30)
#define TVM_GETBKCOLOR (TV_FIRST + 31)
#define TVM_GETTEXTCOLOR (TV_FIRST + 32)
#define TVM_GETITEMSTATE (TV_FIRST + 39)
#define TVM_INSERTITEMW (TV_FIRST + 50)
#define TVM_GETITEMW (TV_FIRST + 62)
#define TVM_SETITEMW (TV_FIRST + 63)
#define TVM_INSERTITEM TVM_INSERTITEMW
#define TVM_GETITEM TVM_GETITEMW
#define TVM_SETITEM TVM_SETITEMW

// Values 1 to 3 are alternatives, although TVE_TOGGLE contains the bits of the other two, so
// compare them for equality. TVE_COLLAPSERESET is a true flag: it goes with TVE_COLLAPSE and
// deletes the child items as well.
#define TVE_COLLAPSE 0x0001
#define TVE_EXPAND 0x0002
#define TVE_TOGGLE 0x0003
#define TVE_COLLAPSERESET 0x8000
#define TVGN_ROOT 0x0000
#define TVGN_NEXT 0x0001
#define TVGN_PREVIOUS 0x0002
#define TVGN_PARENT 0x0003
#define TVGN_CHILD 0x0004
#define TVGN_FIRSTVISIBLE 0x0005
#define TVGN_NEXTVISIBLE 0x0006
#define TVGN_PREVIOUSVISIBLE 0x0007
#define TVGN_DROPHILITE 0x0008
#define TVGN_CARET 0x0009
#define TVGN_LASTVISIBLE 0x000A
#define TVSIL_NORMAL 0
#define TVSIL_STATE 2
#define TVC_UNKNOWN 0x0000
#define TVC_BYMOUSE 0x0001
#define TVC_BYKEYBOARD 0x0002
#define TVHT_NOWHERE 0x0001
#define TVHT_ONITEMICON 0x0002
#define TVHT_ONITEMLABEL 0x0004
#define TVHT_ONITEMINDENT 0x0008
#define TVHT_ONITEMBUTTON 0x0010
#define TVHT_ONITEMRIGHT 0x0020
#define TVHT_ONITEMSTATEICON 0x0040
// Comes to 0x0046, which shares no bit with TVHT_ABOVE and its neighbours, so this test needs no
// further check, unlike LVHT_ONITEM. Hits on the indent, on the button or to the right of the
// label are not included.
#define TVHT_ONITEM (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)
#define TVHT_ABOVE 0x0100
#define TVHT_BELOW 0x0200
#define TVHT_TORIGHT 0x0400
#define TVHT_TOLEFT 0x0800
#define I_CHILDRENCALLBACK (-1)

#define TVN_FIRST (0U - 400U)
#define TVN_KEYDOWN (TVN_FIRST - 12)
// Sent before the selection moves, and a nonzero answer keeps it where it is. TVN_ITEMEXPANDINGW
// can be refused in the same way.
#define TVN_SELCHANGINGW (TVN_FIRST - 50)
#define TVN_SELCHANGEDW (TVN_FIRST - 51)
#define TVN_GETDISPINFOW (TVN_FIRST - 52)
#define TVN_ITEMEXPANDINGW (TVN_FIRST - 54)
#define TVN_ITEMEXPANDEDW (TVN_FIRST - 55)
#define TVN_BEGINDRAGW (TVN_FIRST - 56)
// The place to release what an item's lParam refers to; the item is described by itemOld.
#define TVN_DELETEITEMW (TVN_FIRST - 58)
#define TVN_SELCHANGING TVN_SELCHANGINGW
#define TVN_SELCHANGED TVN_SELCHANGEDW
#define TVN_ITEMEXPANDING TVN_ITEMEXPANDINGW
#define TVN_ITEMEXPANDED TVN_ITEMEXPANDEDW
#define TVN_DELETEITEM TVN_DELETEITEMW

// The item is named by hItem inside the record, so there is no index to keep up to date as items
// come and go.
struct TVITEMW {
    UINT mask;
    HTREEITEM hItem;
    UINT state;
    UINT stateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    // Shown in place of iImage while the item is selected. An item whose picture should not change
    // needs the same index in both fields, each with its own mask bit.
    int iSelectedImage;
    // A nonzero count gives the item an expand button even before it has children, which allows
    // them to be added on TVN_ITEMEXPANDINGW. I_CHILDRENCALLBACK makes the control ask instead.
    int cChildren;
    LPARAM lParam;
};
using TVITEM = TVITEMW;
using LPTVITEM = TVITEMW*;
using TV_ITEM = TVITEMW;

// The new item becomes a child of hParent, placed after hInsertAfter, which is a sibling or one of
// the TVI_ markers.
struct TVINSERTSTRUCTW {
    HTREEITEM hParent;
    HTREEITEM hInsertAfter;
    TVITEMW item;
};
using TVINSERTSTRUCT = TVINSERTSTRUCTW;
using LPTVINSERTSTRUCT = TVINSERTSTRUCTW*;
using TV_INSERTSTRUCT = TVINSERTSTRUCTW;

struct TVHITTESTINFO {
    POINT pt;
    UINT flags;
    HTREEITEM hItem;
};
using LPTVHITTESTINFO = TVHITTESTINFO*;

struct NMTREEVIEWW {
    NMHDR hdr;
    UINT action; // TVC_* for selection changes, TVE_* for expansions
    // Which of the two items is filled in depends on the notification: selection changes use both,
    // expansions and drags use itemNew, deletions use itemOld.
    TVITEMW itemOld;
    TVITEMW itemNew;
    POINT ptDrag;
};
using NMTREEVIEW = NMTREEVIEWW;
using LPNMTREEVIEW = NMTREEVIEWW*;
using NM_TREEVIEW = NMTREEVIEWW;

struct NMTVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
};

// ---------------------------------------------------------------------------------------------
// Tab controls

#define TCS_TABS 0x0000
#define TCS_BOTTOM 0x0002
#define TCS_FLATBUTTONS 0x0008
#define TCS_BUTTONS 0x0100
#define TCS_MULTILINE 0x0200
#define TCS_FIXEDWIDTH 0x0400
#define TCS_FOCUSNEVER 0x8000

#define TCM_FIRST 0x1300
#define TCM_GETIMAGELIST (TCM_FIRST + 2)
#define TCM_SETIMAGELIST (TCM_FIRST + 3)
#define TCM_GETITEMCOUNT (TCM_FIRST + 4)
#define TCM_DELETEITEM (TCM_FIRST + 8)
#define TCM_DELETEALLITEMS (TCM_FIRST + 9)
#define TCM_GETITEMRECT (TCM_FIRST + 10)
#define TCM_GETCURSEL (TCM_FIRST + 11)
// Changing the tab this way sends no TCN_SELCHANGE, so the caller has to switch the page shown
// itself.
#define TCM_SETCURSEL (TCM_FIRST + 12)
#define TCM_HITTEST (TCM_FIRST + 13)
// Converts in both directions: wParam TRUE turns a display area into the window rectangle it
// needs, FALSE turns a window rectangle into the area left for the page.
#define TCM_ADJUSTRECT (TCM_FIRST + 40)
#define TCM_SETITEMSIZE (TCM_FIRST + 41)
#define TCM_GETROWCOUNT (TCM_FIRST + 44)
#define TCM_GETCURFOCUS (TCM_FIRST + 47)
#define TCM_SETCURFOCUS (TCM_FIRST + 48)
#define TCM_GETITEMW (TCM_FIRST + 60)
#define TCM_SETITEMW (TCM_FIRST + 61)
#define TCM_INSERTITEMW (TCM_FIRST + 62)
#define TCM_GETITEM TCM_GETITEMW
#define TCM_SETITEM TCM_SETITEMW
#define TCM_INSERTITEM TCM_INSERTITEMW

#define TCIF_TEXT 0x0001
#define TCIF_IMAGE 0x0002
#define TCIF_RTLREADING 0x0004
// The mask bits differ from those of the other controls: LVIF_PARAM and TVIF_PARAM are 0x0004,
// which here is TCIF_RTLREADING, so using one of them would leave lParam out.
#define TCIF_PARAM 0x0008
#define TCIF_STATE 0x0010
#define TCHT_NOWHERE 0x0001
#define TCHT_ONITEMICON 0x0002
#define TCHT_ONITEMLABEL 0x0004
#define TCHT_ONITEM (TCHT_ONITEMICON | TCHT_ONITEMLABEL)

#define TCN_FIRST (0U - 550U)
#define TCN_KEYDOWN (TCN_FIRST - 0)
#define TCN_SELCHANGE (TCN_FIRST - 1)
#define TCN_SELCHANGING (TCN_FIRST - 2)

struct TCITEMW {
    UINT mask;
    DWORD dwState;
    DWORD dwStateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};
using TCITEM = TCITEMW;
using LPTCITEM = TCITEMW*;
using TC_ITEM = TCITEMW;

// Has no item field: the index of the tab hit is the answer of TCM_HITTEST itself, -1 for none.
struct TCHITTESTINFO {
    POINT pt;
    UINT flags;
};
using LPTCHITTESTINFO = TCHITTESTINFO*;

// ---------------------------------------------------------------------------------------------
// Date-time pickers

#define DTS_UPDOWN 0x0001
#define DTS_SHOWNONE 0x0002
#define DTS_SHORTDATEFORMAT 0x0000
#define DTS_LONGDATEFORMAT 0x0004
// The format values share bits with other styles: this one contains DTS_LONGDATEFORMAT (0x0004),
// and DTS_TIMEFORMAT (0x0009) contains DTS_UPDOWN (0x0001). Test for the whole value, not for a
// nonzero result.
#define DTS_SHORTDATECENTURYFORMAT 0x000C
#define DTS_TIMEFORMAT 0x0009
#define DTS_APPCANPARSE 0x0010
#define DTS_RIGHTALIGN 0x0020

// The same base as LVM_FIRST, so DTM_GETSYSTEMTIME and LVM_SETBKCOLOR are both 0x1001; sending to
// the wrong kind of control does something else instead of failing.
#define DTM_FIRST 0x1000
#define DTM_GETSYSTEMTIME (DTM_FIRST + 1)
#define DTM_SETSYSTEMTIME (DTM_FIRST + 2)
#define DTM_GETRANGE (DTM_FIRST + 3)
#define DTM_SETRANGE (DTM_FIRST + 4)
#define DTM_SETFORMATW (DTM_FIRST + 50)
#define DTM_SETFORMAT DTM_SETFORMATW

#define GDT_ERROR (-1)
#define GDT_VALID 0
#define GDT_NONE 1
#define GDTR_MIN 0x0001
#define GDTR_MAX 0x0002

#define DTN_FIRST2 (0U - 753U)
#define DTN_CLOSEUP (DTN_FIRST2)
#define DTN_DROPDOWN (DTN_FIRST2 - 1)
#define DTN_DATETIMECHANGE (DTN_FIRST2 - 6)

struct NMDATETIMECHANGE {
    NMHDR nmhdr;
    DWORD dwFlags; // GDT_VALID or GDT_NONE
    // Holds a date only when dwFlags is GDT_VALID; GDT_NONE comes from a DTS_SHOWNONE picker whose
    // box is unchecked.
    SYSTEMTIME st;
};
using LPNMDATETIMECHANGE = NMDATETIMECHANGE*;

// ---------------------------------------------------------------------------------------------
// Tool tips

#define TTS_ALWAYSTIP 0x01
#define TTS_NOPREFIX 0x02
#define TTS_NOANIMATE 0x10
#define TTS_NOFADE 0x20
#define TTS_BALLOON 0x40

#define TTF_IDISHWND 0x0001
#define TTF_CENTERTIP 0x0002
#define TTF_RTLREADING 0x0004
// Lets the tip watch the tool window's mouse messages itself; without it the program must pass
// them on with TTM_RELAYEVENT or the tip does not appear.
#define TTF_SUBCLASS 0x0010
#define TTF_TRACK 0x0020
#define TTF_ABSOLUTE 0x0080
#define TTF_TRANSPARENT 0x0100

#define TTDT_AUTOMATIC 0
#define TTDT_RESHOW 1
#define TTDT_AUTOPOP 2
#define TTDT_INITIAL 3

#define TTM_ACTIVATE (WM_USER + 1)
#define TTM_SETDELAYTIME (WM_USER + 3)
#define TTM_RELAYEVENT (WM_USER + 7)
#define TTM_GETTOOLCOUNT (WM_USER + 13)
#define TTM_SETTIPBKCOLOR (WM_USER + 19)
#define TTM_SETTIPTEXTCOLOR (WM_USER + 20)
#define TTM_GETDELAYTIME (WM_USER + 21)
#define TTM_GETTIPBKCOLOR (WM_USER + 22)
#define TTM_GETTIPTEXTCOLOR (WM_USER + 23)
// Setting a width is also what allows a tip to have several lines; with the initial -1 the text
// stays on one line.
#define TTM_SETMAXTIPWIDTH (WM_USER + 24)
#define TTM_GETMAXTIPWIDTH (WM_USER + 25)
#define TTM_POP (WM_USER + 28)
#define TTM_UPDATE (WM_USER + 29)
#define TTM_ADDTOOLW (WM_USER + 50)
#define TTM_DELTOOLW (WM_USER + 51)
#define TTM_NEWTOOLRECTW (WM_USER + 52)
#define TTM_GETTOOLINFOW (WM_USER + 53)
#define TTM_SETTOOLINFOW (WM_USER + 54)
#define TTM_GETTEXTW (WM_USER + 56)
#define TTM_UPDATETIPTEXTW (WM_USER + 57)
#define TTM_ADDTOOL TTM_ADDTOOLW
#define TTM_DELTOOL TTM_DELTOOLW
#define TTM_NEWTOOLRECT TTM_NEWTOOLRECTW
#define TTM_GETTOOLINFO TTM_GETTOOLINFOW
#define TTM_SETTOOLINFO TTM_SETTOOLINFOW
#define TTM_GETTEXT TTM_GETTEXTW
#define TTM_UPDATETIPTEXT TTM_UPDATETIPTEXTW

// A marker of pointer width with all bits set, not an address: compare against it before reading a
// text pointer, as it also stands in item records.
#define LPSTR_TEXTCALLBACKW ((LPWSTR)(LONG_PTR)-1)
#define LPSTR_TEXTCALLBACK LPSTR_TEXTCALLBACKW

#define TTN_FIRST (0U - 520U)
#define TTN_SHOW (TTN_FIRST - 1)
#define TTN_POP (TTN_FIRST - 2)
#define TTN_GETDISPINFOW (TTN_FIRST - 10)
#define TTN_GETDISPINFO TTN_GETDISPINFOW
#define TTN_NEEDTEXT TTN_GETDISPINFOW

// A tool is identified by hwnd and uId together, so the same pair must be given again to change or
// delete it. cbSize has to be set before the record is sent.
struct TOOLINFOW {
    UINT cbSize;
    UINT uFlags;
    HWND hwnd;      // the window holding the tool
    UINT_PTR uId;   // the tool's id, or its window with TTF_IDISHWND
    RECT rect;      // client coordinates of hwnd; unused with TTF_IDISHWND
    HINSTANCE hinst;
    LPWSTR lpszText; // or LPSTR_TEXTCALLBACK: asked for with TTN_GETDISPINFO when shown
    LPARAM lParam;
    void* lpReserved;
};
using TOOLINFO = TOOLINFOW;
using LPTOOLINFO = TOOLINFOW*;
using TTTOOLINFO = TOOLINFOW;

struct NMTTDISPINFOW {
    NMHDR hdr;
    // Text can be supplied by pointing here or by copying into szText. A string pointed to must
    // outlive the handler, since the tip reads it after the handler returns.
    LPWSTR lpszText;
    // Room for 79 characters and the terminator; longer text has to go through lpszText.
    WCHAR szText[80];
    HINSTANCE hinst;
    UINT uFlags;
    LPARAM lParam;
};
using NMTTDISPINFO = NMTTDISPINFOW;
using LPNMTTDISPINFO = NMTTDISPINFOW*;
