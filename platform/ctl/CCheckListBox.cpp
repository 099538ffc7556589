/*
 * Gives each item of an owner-drawn list box a check box, with its state kept beside the list in
 * m_states. WindowProc watches the messages that add, delete or clear items and changes m_states
 * in step, so that an index means the same item in both. A click on the box or the space bar goes
 * through Toggle, which changes the state by SetCheck and tells the parent; DrawItem reads the
 * state back when the item is painted.
 */
#include "platform/ctl/CCheckListBox.h"

#include "platform/gdi/GdiApi.h"
#include "platform/wnd/SysColors.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CCheckListBox, CListBox)

namespace {

constexpr int kBox = 13;
constexpr int kBoxMargin = 2;

} // namespace

BOOL CCheckListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CListBox::Create(dwStyle | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, rect, pParentWnd, nID);
}

BOOL CCheckListBox::PreCreateWindow(CREATESTRUCT& cs)
{
    // The box is painted by DrawItem, which needs owner drawing, and the label comes from GetText,
    // which needs the list to keep its strings.
    cs.style = (cs.style & ~LBS_OWNERDRAWVARIABLE) | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
    return CListBox::PreCreateWindow(cs);
}

void CCheckListBox::PreSubclassWindow()
{
    ModifyStyle(LBS_OWNERDRAWVARIABLE, LBS_OWNERDRAWFIXED | LBS_HASSTRINGS);
    // A list that already holds items when it is attached gets one default state for each.
    // GetCount can report an error as -1, which counts as no items.
    m_states.assign(static_cast<std::size_t>(std::max(0, GetCount())), ItemState{});
    // Room for the box in every item.
    if (GetItemHeight(0) < kBox + 2)
        SetItemHeight(0, kBox + 2);
}

// Styles other than the four check box ones are ignored and the present one stays.
void CCheckListBox::SetCheckStyle(UINT nStyle)
{
    if (nStyle == BS_CHECKBOX || nStyle == BS_AUTOCHECKBOX || nStyle == BS_3STATE || nStyle == BS_AUTO3STATE)
        m_nStyle = nStyle;
}

// Sets the state without telling the parent; only Toggle notifies. An index outside the list is
// ignored.
void CCheckListBox::SetCheck(int nIndex, int nCheck)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_states.size()))
        return;
    if (nCheck == BST_INDETERMINATE && m_nStyle != BS_3STATE && m_nStyle != BS_AUTO3STATE)
        nCheck = BST_CHECKED;
    m_states[static_cast<std::size_t>(nIndex)].nCheck = std::clamp(nCheck, 0, 2);
    RECT rc;
    if (GetItemRect(nIndex, &rc) != LB_ERR)
        InvalidateRect(&rc, FALSE);
}

int CCheckListBox::GetCheck(int nIndex) const
{
    return nIndex >= 0 && nIndex < static_cast<int>(m_states.size()) ? m_states[static_cast<std::size_t>(nIndex)].nCheck : 0;
}

// Disabling an item keeps its check and only stops Toggle; SetCheck still works on it.
void CCheckListBox::Enable(int nIndex, BOOL bEnabled)
{
    if (nIndex >= 0 && nIndex < static_cast<int>(m_states.size())) {
        m_states[static_cast<std::size_t>(nIndex)].bEnabled = bEnabled != FALSE;
        Invalidate(FALSE);
    }
}

BOOL CCheckListBox::IsEnabled(int nIndex) const
{
    return nIndex >= 0 && nIndex < static_cast<int>(m_states.size()) && m_states[static_cast<std::size_t>(nIndex)].bEnabled;
}

void CCheckListBox::Toggle(int nIndex)
{
    // With the styles that are not automatic the user changes nothing here. An index of -1, as
    // when the space bar is pressed with no selection, fails IsEnabled and also ends here.
    if (!IsEnabled(nIndex) || (m_nStyle != BS_AUTOCHECKBOX && m_nStyle != BS_AUTO3STATE))
        return;
    const int n = m_nStyle == BS_AUTO3STATE ? 3 : 2;
    // Two states alternate 0, 1, 0; three run 0, 1, 2, 0. The state is stored before the parent is
    // told, so its handler reads the new one.
    SetCheck(nIndex, (GetCheck(nIndex) + 1) % n);
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CLBN_CHKCHANGE), reinterpret_cast<LPARAM>(m_hWnd));
}

bool CCheckListBox::InCheckArea(int nIndex, POINT pt) const
{
    RECT rc;
    if (GetItemRect(nIndex, &rc) == LB_ERR)
        return false;
    // The sensitive strip is 13 + 2 * 2 = 17 pixels wide, from the item's left edge, over the full
    // height of the item.
    return pt.x >= rc.left && pt.x < rc.left + kBox + 2 * kBoxMargin && pt.y >= rc.top && pt.y < rc.bottom;
}

LRESULT CCheckListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        const LRESULT at = CListBox::WindowProc(message, wParam, lParam);
        // The list's answer is the place the item really took, which in a sorted list is not known
        // beforehand. Errors are negative and insert no state.
        if (at >= 0 && at <= static_cast<LRESULT>(m_states.size()))
            m_states.insert(m_states.begin() + at, ItemState{});
        return at;
    }
    case LB_DELETESTRING: {
        const LRESULT r = CListBox::WindowProc(message, wParam, lParam);
        // The state goes only after the list has deleted the item; a failed delete must leave both
        // as they were.
        if (r != LB_ERR && wParam < m_states.size())
            m_states.erase(m_states.begin() + static_cast<std::ptrdiff_t>(wParam));
        return r;
    }
    case LB_RESETCONTENT:
        m_states.clear();
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        BOOL bOutside = TRUE;
        // The item is looked up before the list handles the press, and the toggle comes after it,
        // so the selection is already up to date when the parent gets CLBN_CHKCHANGE.
        const int nIndex = static_cast<int>(ItemFromPoint(CPoint(pt), bOutside));
        // The list sees a double click as a plain press, so each click of a fast pair on the box
        // toggles it.
        const LRESULT r = CListBox::WindowProc(message == WM_LBUTTONDBLCLK ? WM_LBUTTONDOWN : message, wParam, lParam);
        if (!bOutside && InCheckArea(nIndex, pt))
            Toggle(nIndex);
        return r;
    }
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) {
            Toggle(GetCurSel());
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == L' ')
            return 0; // the space went to the box, not to a search of the items
        break;
    default:
        break;
    }
    return CListBox::WindowProc(message, wParam, lParam);
}

void CCheckListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // Raises the height to at least 15, the box with a pixel above and below; greater heights
    // stay.
    if (lpMeasureItemStruct)
        lpMeasureItemStruct->itemHeight = std::max<UINT>(lpMeasureItemStruct->itemHeight, kBox + 2);
}

void CCheckListBox::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    // An itemID of -1 stands for no item, as in an empty list.
    if (!lpDIS || static_cast<int>(lpDIS->itemID) < 0)
        return;
    const int nIndex = static_cast<int>(lpDIS->itemID);
    const HDC hdc = lpDIS->hDC;
    const RECT& rc = lpDIS->rcItem;
    // In an item 15 high the box starts 1 pixel down. It covers 2 to 15 across, the highlight
    // starts at 18 and the label at 20.
    RECT box{rc.left + kBoxMargin, rc.top + (rc.bottom - rc.top - kBox) / 2, 0, 0};
    box.right = box.left + kBox;
    box.bottom = box.top + kBox;
    UINT state = GetCheck(nIndex) == BST_INDETERMINATE ? DFCS_BUTTON3STATE | DFCS_CHECKED : DFCS_BUTTONCHECK;
    if (GetCheck(nIndex) == BST_CHECKED)
        state |= DFCS_CHECKED;
    const bool bEnabled = IsEnabled(nIndex) && IsWindowEnabled();
    if (!bEnabled)
        state |= DFCS_INACTIVE;
    const HBRUSH hBack = GetSysColorBrush(COLOR_WINDOW);
    ::FillRect(hdc, &rc, hBack);
    ::DrawFrameControl(hdc, &box, DFC_BUTTON, state);
    RECT text{box.right + kBoxMargin + 1, rc.top, rc.right, rc.bottom};
    const bool bSelected = (lpDIS->itemState & ODS_SELECTED) != 0;
    if (bSelected)
        plat::FillSolidRect(hdc, text, GetSysColor(COLOR_HIGHLIGHT));
    CString str;
    GetText(nIndex, str);
    // Grey for a disabled item or list wins over the selection colour, even though the highlight
    // is still filled behind it.
    const COLORREF oldColor = ::SetTextColor(hdc, !bEnabled ? GetSysColor(COLOR_GRAYTEXT)
                                                 : bSelected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                             : GetSysColor(COLOR_WINDOWTEXT));
    const int oldMode = ::SetBkMode(hdc, TRANSPARENT);
    RECT rcLabel{text.left + 2, text.top, text.right, text.bottom};
    ::DrawTextW(hdc, str.GetString(), str.GetLength(), &rcLabel, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    ::SetBkMode(hdc, oldMode);
    ::SetTextColor(hdc, oldColor);
    if ((lpDIS->itemState & ODS_FOCUS) && bSelected)
        ::DrawFocusRect(hdc, &text);
}
