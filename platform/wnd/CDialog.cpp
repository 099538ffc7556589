#include "platform/wnd/CDialog.h"

#include "platform/base/debug.h"
#include "platform/gdi/CPaintDC.h"
#include "platform/res/Resources.h"
#include "platform/wnd/CWinApp.h"
#include "platform/wnd/ModalHook.h"
#include "platform/wnd/ModalLoop.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

HWND CDialog::DefaultParent() const
{
    if (m_pParentWnd)
        return m_pParentWnd->m_hWnd;
    CWnd* pMain = AfxGetMainWnd();
    return pMain && ::IsWindow(pMain->m_hWnd) ? pMain->m_hWnd : ::GetActiveWindow();
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_nIDTemplate = nIDTemplate;
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    const auto t = plat::LoadDialogTemplate(nIDTemplate);
    return t && CreateFromTemplate(*t, DefaultParent(), false);
}

BOOL CDialog::Create(LPCWSTR lpszTemplateName, CWnd* pParentWnd)
{
    if (!IS_INTRESOURCE(lpszTemplateName)) {
        TRACE(L"CDialog::Create: templates are kept by id; \"%s\" is a name\n", lpszTemplateName);
        return FALSE;
    }
    return Create(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName)), pParentWnd);
}

BOOL CDialog::CreateFromTemplate(const plat::DialogTemplate& t, HWND hParent, bool bModal)
{
    DWORD dwStyle = t.dwStyle;
    if (bModal && (dwStyle & WS_CHILD)) {
        TRACE(L"dialog %u: a child template runs modally as a pop-up\n", t.nId);
        dwStyle &= ~WS_CHILD;
    }
    const bool bChild = (dwStyle & WS_CHILD) != 0;
    if (!bChild)
        dwStyle |= WS_POPUP;
    if (bChild && !hParent) {
        TRACE(L"dialog %u: a child dialog needs a parent window\n", t.nId);
        return FALSE;
    }
    RECT rc{0, 0, t.sz.cx, t.sz.cy};
    ::AdjustWindowRectEx(&rc, dwStyle, FALSE, t.dwExStyle);
    POINT pos = t.pt;
    if (!bChild && hParent && !(dwStyle & DS_ABSALIGN))
        ::ClientToScreen(hParent, &pos);
    // A dialog made to sit inside another one takes part in its parent's keyboard navigation.
    const DWORD dwExStyle = t.dwExStyle | ((dwStyle & DS_CONTROL) && bChild ? WS_EX_CONTROLPARENT : 0);
    if (!CreateEx(dwExStyle, L"#32770", t.strCaption.c_str(), dwStyle & ~WS_VISIBLE, pos.x, pos.y, rc.right - rc.left,
                  rc.bottom - rc.top, hParent, nullptr))
        return FALSE;
    HWND hFirstStop = nullptr;
    for (const auto& c : t.controls) {
        HWND hCtl = ::CreateWindowEx(c.dwExStyle, c.strClass.c_str(), c.strText.c_str(), c.dwStyle | WS_CHILD,
                                     c.rc.left, c.rc.top, c.rc.right - c.rc.left, c.rc.bottom - c.rc.top, m_hWnd,
                                     reinterpret_cast<HMENU>(static_cast<UINT_PTR>(c.nId)), nullptr, nullptr);
        if (!hCtl) {
            TRACE(L"dialog %u: control %u of class \"%s\" could not be created\n", t.nId, c.nId, c.strClass.c_str());
            DestroyWindow();
            return FALSE;
        }
        if (!hFirstStop && (c.dwStyle & WS_TABSTOP))
            hFirstStop = hCtl;
    }
    if (dwStyle & DS_CENTER)
        CenterWindow();
    const HWND hWnd = m_hWnd;
    // A hidden window takes no keyboard: a dialog inside another window, which its template
    // shows, shows before its initialisation gives a control the focus. A top-level dialog shows
    // afterwards, and the control its initialisation chose takes the keyboard then.
    const bool bShows = !bModal && (dwStyle & WS_VISIBLE);
    if (bShows && bChild)
        ShowWindow(SW_SHOWNORMAL);
    const LRESULT bSetFocus = SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(hFirstStop), 0);
    if (!::IsWindow(hWnd))
        return FALSE;
    if (bShows && !bChild)
        ShowWindow(SW_SHOWNORMAL);
    // The dialog manager gives the keyboard to the first tab stop (a dialog not shown yet takes it
    // there when it shows); a dialog without one takes it itself when it is activated, so that
    // its keys (Esc, the pages' keys) reach it without a click.
    if (bSetFocus && hFirstStop && ::IsWindow(hFirstStop))
        ::SetFocus(hFirstStop);
    return TRUE;
}

INT_PTR CDialog::DoModal()
{
    const auto t = plat::LoadDialogTemplate(m_nIDTemplate);
    if (!t)
        return -1;
    const HWND hParent = DefaultParent();
    const HWND hOwner = hParent ? ::GetAncestor(hParent, GA_ROOT) : nullptr;
    if (!CreateFromTemplate(*t, hOwner, true))
        return -1;
    plat::ModalRequest request;
    request.kind = plat::ModalKind::Dialog;
    request.hWnd = m_hWnd;
    request.nTemplateId = m_nIDTemplate;
    request.strCaption = t->strCaption;
    return plat::detail::RunModalDialog(m_hWnd, hOwner, request, IDCANCEL);
}

void CDialog::EndDialog(int nResult) { ::EndDialog(m_hWnd, nResult); }

BOOL CDialog::OnInitDialog()
{
    if (!UpdateData(FALSE))
        TRACE(L"dialog %u: its data could not be shown in its controls\n", m_nIDTemplate);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return; // the user was told what to correct; the dialog stays
    EndDialog(IDOK);
}
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::PaintIconCentred(HICON hIcon)
{
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    CRect rc;
    GetClientRect(&rc);
    const int x = (rc.Width() - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (rc.Height() - GetSystemMetrics(SM_CYICON) + 1) / 2;
    dc.DrawIcon(x, y, hIcon);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (!pMsg || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))
        return FALSE;
    // A page inside another dialog leaves the keys to that dialog, which walks into the page.
    if ((GetStyle() & WS_CHILD) && (GetExStyle() & WS_EX_CONTROLPARENT))
        return FALSE;
    return ::IsDialogMessage(m_hWnd, pMsg);
}
