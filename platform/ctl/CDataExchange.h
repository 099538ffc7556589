// Dialog data exchange: what DoDataExchange receives from UpdateData, and the DDX_ functions that
// move one value between a member and a control.
//
// When a value cannot be taken (DDX_Text of "12a" into an int), the user is told in a message box,
// the control gets the focus with its text selected, the member keeps its value, and every later
// DDX_ call of the same exchange does nothing; UpdateData then answers FALSE.
#pragma once

#include "platform/base/cstring.h"
#include "platform/wnd/winuser.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

    BOOL m_bSaveAndValidate; // TRUE: controls to members; FALSE: members to controls
    CWnd* m_pDlgWnd;         // the dialog (or window) whose controls are exchanged; not owned

    // The control of that id, remembered as the one a failure points at; NULL (and the exchange
    // failed, with a diagnostic) when the window has none.
    HWND PrepareCtrl(int nIDC);
    // The same for an edit, whose text a failure selects.
    HWND PrepareEditCtrl(int nIDC);
    // Tells the user (the prompt; none when empty), puts the focus on the last prepared control and
    // fails the exchange.
    void Fail(LPCWSTR lpszPrompt = nullptr);
    bool Failed() const { return m_bFailed; }

private:
    HWND m_hWndLastControl = nullptr;
    bool m_bEditLastControl = false;
    bool m_bFailed = false;
};

// Makes rControl the permanent object of control nIDC (once; later exchanges leave it).
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// A signed 32-bit number in the control's text: spaces around it and a sign are allowed; anything
// else, or a number out of range, fails with "请输入一个整数。".
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// A check box's state: 0, 1 or 2 (indeterminate).
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
