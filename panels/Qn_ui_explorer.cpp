/*
 * Hosts a web-browser control as an ordinary window: the constructor registers its own containment
 * manager before Create can make the control, and Navigate passes addresses to the window once it
 * exists.
 */
#include "panels/Qn_ui_explorer.h"

#include "panels/CustomControlSite.h"
#include "platform/browser/webbrowser.h"

IMPLEMENT_DYNCREATE(CQn_ui_explorer, CWnd)

CQn_ui_explorer::CQn_ui_explorer() : m_pOccManager(std::make_unique<CCustomOccManager>())
{
    AfxEnableControlContainer(m_pOccManager.get());
}

// The manager member is released only after this body has run, so it outlives the window destroyed
// here.
CQn_ui_explorer::~CQn_ui_explorer()
{
    // The window goes first: its site belongs to the manager's kind of sites.
    if (::IsWindow(m_hWnd))
        DestroyWindow();
    AfxEnableControlContainer(nullptr);
}

BOOL CQn_ui_explorer::Create(LPCWSTR /*lpszClassName*/, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                             CWnd* pParentWnd, UINT nID, void* pContext)
{
    return CWnd::Create(WC_WEBBROWSER, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext);
}

void CQn_ui_explorer::Navigate(LPCWSTR lpszUrl)
{
    if (::IsWindow(m_hWnd) && lpszUrl && *lpszUrl)
        plat::BrowserNavigate(m_hWnd, lpszUrl);
}
