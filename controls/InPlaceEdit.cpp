/*
 * Edits one cell's text in a child window and hands the result back by notification. Open creates
 * the window, gives it the grid's font, the text and the focus, and then Prepare acts on the key
 * that started the edit. Keys that finish the edit do not end it directly: they note themselves in
 * m_nLastChar and give the focus to the parent, and the resulting WM_KILLFOCUS leads to EndEdit. A
 * click elsewhere therefore takes the same path, and closing the window finally deletes the
 * object.
 */
#include "controls/InPlaceEdit.h"

#include <algorithm>
#include <new>

BEGIN_MESSAGE_MAP(CInPlaceEdit, CEdit)
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_GETDLGCODE()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CInPlaceEdit::CInPlaceEdit(int nRow, int nCol, LPCTSTR lpszText, UINT nFirstKey, const CRect& rect)
    : m_nRow(nRow), m_nColumn(nCol), m_sInitText(lpszText), m_bExitOnArrows(nFirstKey != VK_LBUTTON), m_Rect(rect)
{
}

CInPlaceEdit* CInPlaceEdit::Open(CWnd* pGrid, const CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nCol,
                                 LPCTSTR lpszText, UINT nFirstKey)
{
    // Owned by its window from here on: PostNcDestroy deletes it.
    auto* pEdit = new (std::nothrow) CInPlaceEdit(nRow, nCol, lpszText, nFirstKey, rect);
    if (!pEdit)
        return nullptr;
    if (!pEdit->Create(dwStyle | WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rect, pGrid, nID)) {
        // Without a window nothing would ever delete it.
        TRACE(L"CInPlaceEdit: the edit window cannot be created\n");
        delete pEdit;
        return nullptr;
    }
    pEdit->SendMessage(WM_SETFONT, static_cast<WPARAM>(pGrid->SendMessage(WM_GETFONT)), TRUE);
    pEdit->SetWindowText(lpszText);
    pEdit->SetFocus();
    // Prepare selects and types into the text, so the text and the focus must be in place first.
    pEdit->Prepare(nFirstKey);
    return pEdit;
}

// Sets the caret or selection to suit the opening key. With the text "abc", Enter or a click puts
// the caret after the c, Backspace leaves "ab", Tab or an arrow selects all three letters, and
// typing x leaves just "x".
void CInPlaceEdit::Prepare(UINT nFirstKey)
{
    switch (nFirstKey) {
    case VK_LBUTTON:
    case VK_RETURN:
        SetSel(GetWindowTextLength(), -1);
        SendMessage(EM_SCROLLCARET);
        return;
    case VK_BACK:
        SetSel(GetWindowTextLength(), -1);
        SendMessage(EM_SCROLLCARET);
        SendMessage(WM_CHAR, VK_BACK);
        return;
    case VK_TAB:
    case VK_SPACE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        SetSel(0, -1);
        SendMessage(EM_SCROLLCARET);
        return;
    default:
        // A typed character replaces the text.
        SetSel(0, -1);
        SendMessage(EM_SCROLLCARET);
        SendMessage(WM_CHAR, nFirstKey);
        return;
    }
}

void CInPlaceEdit::OnKeyDown(UINT nChar, UINT, UINT)
{
    // Home and End are not in this list, so they move the caret however the edit was opened.
    const bool bNavigation = nChar == VK_PRIOR || nChar == VK_NEXT || nChar == VK_LEFT || nChar == VK_UP ||
                             nChar == VK_RIGHT || nChar == VK_DOWN;
    // Opened by the mouse, the arrows move the caret; with Ctrl, or opened by the keys, they end
    // the edit and the grid moves on.
    if (bNavigation && (m_bExitOnArrows || ::GetKeyState(VK_CONTROL) < 0)) {
        // SetFocus sends WM_KILLFOCUS before it returns, and EndEdit reads the key then, so it
        // must be stored first.
        m_nLastChar = nChar;
        GetParent()->SetFocus();
        return;
    }
    Default();
}

void CInPlaceEdit::OnChar(UINT nChar, UINT, UINT)
{
    if (nChar == VK_TAB || nChar == VK_RETURN) {
        m_nLastChar = nChar;
        GetParent()->SetFocus();
        return;
    }
    if (nChar == VK_ESCAPE) {
        // The old text goes back before the focus leaves, because EndEdit reports whatever the
        // window holds at that moment.
        SetWindowText(m_sInitText);
        m_nLastChar = nChar;
        GetParent()->SetFocus();
        return;
    }
    Default();
    // Measured after Default, once the character is in the text.
    GrowToText();
}

// Measures the text plus two spaces in the edit's own font and moves only the right edge. With the
// left edge at 100 and a width of 60, text measuring 90 moves the right edge to 190, or to 170 if
// the parent ends there.
void CInPlaceEdit::GrowToText()
{
    CString strText;
    GetWindowText(strText);
    strText += L"  ";
    CWindowDC dc(this);
    CFont* pOldFont = dc.SelectObject(GetFont());
    const CSize size = dc.GetTextExtent(strText);
    dc.SelectObject(pOldFont);
    if (m_Rect.Width() >= size.cx)
        return;
    CRect rcParent;
    GetParent()->GetClientRect(&rcParent);
    m_Rect.right = std::min(m_Rect.left + size.cx, rcParent.right);
    MoveWindow(&m_Rect);
}

// Asks for all keys, so that a dialog's keyboard handling does not take Tab, Enter, Esc or the
// arrows before OnKeyDown and OnChar see them.
UINT CInPlaceEdit::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

void CInPlaceEdit::OnKillFocus(CWnd*)
{
    Default();
    EndEdit();
}

void CInPlaceEdit::EndEdit()
{
    // Losing the focus again while the end is reported (the grid opens the next editor) or while
    // the window goes ends nothing further.
    if (m_bEnding || !::IsWindow(m_hWnd))
        return;
    m_bEnding = true;
    CString strText;
    GetWindowText(strText);

    griddispinfo_t dispinfo{};
    dispinfo.hdr.hwndFrom = m_hWnd;
    dispinfo.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    dispinfo.hdr.code = LVN_ENDLABELEDITW;
    dispinfo.item.mask = GIM_TEXT | GIM_PARAM;
    dispinfo.item.row = m_nRow;
    dispinfo.item.col = m_nColumn;
    dispinfo.item.strText = strText;
    // Stays 0 when the focus was lost without an ending key, such as by a click elsewhere.
    dispinfo.item.lParam = static_cast<LPARAM>(m_nLastChar);

    CWnd* pOwner = GetOwner();
    if (!pOwner)
        pOwner = GetParent();
    if (pOwner)
        pOwner->SendMessage(WM_NOTIFY, dispinfo.hdr.idFrom, reinterpret_cast<LPARAM>(&dispinfo));
    if (::IsWindow(m_hWnd))
        PostMessage(WM_CLOSE);
}

// Drops the characters of Alt combinations before they are translated or dispatched.
BOOL CInPlaceEdit::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_SYSCHAR)
        return TRUE;
    return CEdit::PreTranslateMessage(pMsg);
}

void CInPlaceEdit::PostNcDestroy()
{
    CEdit::PostNcDestroy();
    // Must come last, as no member may be touched afterwards; it also means the object has to be
    // created with new.
    delete this;
}
