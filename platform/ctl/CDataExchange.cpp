/*
 * Moves values between a window's controls and the members of its object, in the direction given
 * by m_bSaveAndValidate. Each DDX_ function first asks the exchange for its control, which also
 * records where the focus goes if the value is refused. Fail latches the exchange: after it
 * PrepareCtrl answers NULL, so the later DDX_ calls of the same exchange leave members and
 * controls alone.
 */
#include "platform/ctl/CDataExchange.h"

#include "platform/base/debug.h"
#include "platform/wnd/CWinApp.h"
#include "platform/wnd/CWnd.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cwctype>

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    if (m_bFailed)
        return nullptr;
    const HWND hCtl = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC) : nullptr;
    if (!hCtl) {
        TRACE(L"DDX: the window has no control %d\n", nIDC);
        Fail(L"");
        return nullptr;
    }
    m_hWndLastControl = hCtl;
    // Cleared on each call, so a check box prepared after an edit is not sent EM_SETSEL.
    m_bEditLastControl = false;
    return hCtl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    const HWND hCtl = PrepareCtrl(nIDC);
    // Must follow PrepareCtrl, which resets this flag.
    m_bEditLastControl = hCtl != nullptr;
    return hCtl;
}

void CDataExchange::Fail(LPCWSTR lpszPrompt)
{
    if (m_bFailed)
        return;
    // Set before the message box opens: the box dispatches messages while it is up, and a second
    // Fail reached that way returns at once.
    m_bFailed = true;
    if (lpszPrompt && *lpszPrompt)
        ::MessageBox(m_pDlgWnd ? m_pDlgWnd->m_hWnd : nullptr, lpszPrompt, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    if (m_hWndLastControl && ::IsWindow(m_hWndLastControl)) {
        ::SetFocus(m_hWndLastControl);
        // 0 to -1 selects the whole text, so that typing replaces the refused value.
        if (m_bEditLastControl)
            ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd || !pDX)
        return;
    // Works the same in both directions of the exchange; after a failure PrepareCtrl answers NULL
    // and nothing is attached.
    const HWND hCtl = pDX->PrepareCtrl(nIDC);
    if (hCtl && !rControl.SubclassWindow(hCtl)) {
        TRACE(L"DDX_Control: control %d already has an object of its own\n", nIDC);
        pDX->Fail(L"");
    }
}

namespace {

CString ControlText(HWND hCtl)
{
    const int n = ::GetWindowTextLength(hCtl);
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    // Cut to the count really copied, which drops the terminator and gives an empty string if the
    // read fails.
    text.resize(static_cast<std::size_t>(std::max(0, ::GetWindowText(hCtl, text.data(), n + 1))));
    return CString(std::move(text));
}

// A signed number with spaces around it and nothing else; false for anything else or a value
// beyond 32 bits.
bool ParseInt(const std::wstring& text, int* pValue)
{
    const wchar_t* p = text.c_str();
    while (std::iswspace(static_cast<wint_t>(*p)))
        ++p;
    if (!*p)
        return false;
    wchar_t* end = nullptr;
    // wcstoll sets errno on overflow but never clears it, so an old ERANGE would refuse a good
    // number.
    errno = 0;
    const long long v = std::wcstoll(p, &end, 10);
    // The wider type lets the range be tested before narrowing: 2147483648 parses but exceeds
    // INT_MAX and is refused.
    if (end == p || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return false;
    while (std::iswspace(static_cast<wint_t>(*end)))
        ++end;
    // Anything left after the number and its spaces refuses the text: "12a" stops at the "a",
    // while " -7 " gives -7.
    if (*end)
        return false;
    *pValue = static_cast<int>(v);
    return true;
}

} // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    if (!pDX || pDX->Failed())
        return;
    const HWND hCtl = pDX->PrepareEditCtrl(nIDC);
    if (!hCtl)
        return;
    if (pDX->m_bSaveAndValidate) {
        int parsed = 0;
        if (!ParseInt(ControlText(hCtl).GetString(), &parsed)) {
            pDX->Fail(L"请输入一个整数。");
            return; // the member keeps its value
        }
        value = parsed;
    } else {
        ::SetWindowText(hCtl, std::to_wstring(value).c_str());
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    if (!pDX || pDX->Failed())
        return;
    const HWND hCtl = pDX->PrepareEditCtrl(nIDC);
    if (!hCtl)
        return;
    if (pDX->m_bSaveAndValidate)
        value = ControlText(hCtl);
    else
        ::SetWindowText(hCtl, value.GetString());
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    if (!pDX || pDX->Failed())
        return;
    const HWND hCtl = pDX->PrepareCtrl(nIDC);
    if (!hCtl)
        return;
    if (pDX->m_bSaveAndValidate) {
        value = static_cast<int>(::SendMessage(hCtl, BM_GETCHECK, 0, 0));
    } else {
        int state = value;
        // A member holding -1, for instance, shows as a cleared box; the member itself is not
        // changed.
        if (state < 0 || state > 2) {
            TRACE(L"DDX_Check: %d is no check state; the box is cleared\n", state);
            state = 0;
        }
        ::SendMessage(hCtl, BM_SETCHECK, static_cast<WPARAM>(state), 0);
    }
}
