/*
 * Turns calls on a rich edit window into window messages. Apart from creation, a method packs its
 * arguments into a structure or buffer on its own side, passes the address through Send, and reads
 * back what the control wrote. That works because SendMessage returns only after the message is
 * handled. Text, selection and formats live in the control, so the window must exist before these
 * calls.
 */
#include "platform/ctl/CRichEditCtrl.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

BOOL CRichEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(RICHEDIT_CLASSW, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CRichEditCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // WS_CHILD is added here, while Create above hands dwStyle on as given.
    return CWnd::CreateEx(dwExStyle, RICHEDIT_CLASSW, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

void CRichEditCtrl::SetSel(long nStartChar, long nEndChar)
{
    CHARRANGE cr{static_cast<LONG>(nStartChar), static_cast<LONG>(nEndChar)};
    Send(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr));
}

void CRichEditCtrl::GetSel(long& nStartChar, long& nEndChar) const
{
    CHARRANGE cr{0, 0};
    Send(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr));
    nStartChar = cr.cpMin;
    nEndChar = cr.cpMax;
}

CString CRichEditCtrl::GetSelText() const
{
    CHARRANGE cr{0, 0};
    GetSel(cr);
    // One extra character holds the terminator: a selection from 3 to 8 gets a buffer of 6. The
    // max keeps a reversed range from turning into a huge unsigned size.
    std::wstring text(static_cast<std::size_t>(std::max<LONG>(0, cr.cpMax - cr.cpMin)) + 1, L'\0');
    const auto n = static_cast<std::size_t>(Send(EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(text.data())));
    text.resize(n);
    return CString(std::move(text));
}

DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMATW& cf) const
{
    // cbSize tells the control which CHARFORMAT layout it was given, so it has to be set before
    // the message goes out.
    cf.cbSize = sizeof(CHARFORMATW);
    return static_cast<DWORD>(Send(EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf)));
}

DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMATW& cf) const
{
    cf.cbSize = sizeof(CHARFORMATW);
    return static_cast<DWORD>(Send(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)));
}

BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMATW& cf)
{
    cf.cbSize = sizeof(CHARFORMATW);
    return static_cast<BOOL>(Send(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf)));
}

// The control applies just the attributes flagged in cf.dwMask, which the caller sets.
BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMATW& cf)
{
    cf.cbSize = sizeof(CHARFORMATW);
    return static_cast<BOOL>(Send(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)));
}

// With SCF_WORD, an empty selection inside a word formats that whole word.
BOOL CRichEditCtrl::SetWordCharFormat(CHARFORMATW& cf)
{
    cf.cbSize = sizeof(CHARFORMATW);
    return static_cast<BOOL>(Send(EM_SETCHARFORMAT, SCF_SELECTION | SCF_WORD, reinterpret_cast<LPARAM>(&cf)));
}

long CRichEditCtrl::GetTextRange(int nFirst, int nLast, CString& refString) const
{
    const long total = GetTextLength();
    // Resolves -1 for sizing the buffer; the message still gets nLast itself, as the control
    // understands -1 as the end. With 10 characters, nFirst 2 and nLast -1, the buffer has 8 + 1
    // characters.
    const int last = nLast < 0 ? static_cast<int>(total) : nLast;
    std::wstring buffer(static_cast<std::size_t>(std::max(0, last - nFirst)) + 1, L'\0');
    TEXTRANGEW tr{{nFirst, nLast}, buffer.data()};
    const auto n = static_cast<std::size_t>(Send(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&tr)));
    buffer.resize(n);
    refString = CString(std::move(buffer));
    return static_cast<long>(n);
}
