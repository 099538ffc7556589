/*
 * Answers the browser control's questions to its host: which interfaces there are, how the page
 * frame looks, which key presses are swallowed and which object a page gets as window.external.
 */
#include "panels/CustomControlSite.h"

#include "core/ImpIDispatch.h"
#include "platform/browser/webbrowser.h"
#include "platform/wnd/WindowServices.h"

HRESULT CCustomControlSite::XDocHostUIHandler::QueryInterface(REFIID riid, void** ppvObject)
{
    if (!ppvObject)
        return E_POINTER;
    // No reference is counted here, as the handler lives exactly as long as the site that holds
    // it.
    if (IsEqualIID(riid, IID_IUnknown)) {
        *ppvObject = static_cast<IUnknown*>(this);
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

HRESULT CCustomControlSite::XDocHostUIHandler::GetHostInfo(DOCHOSTUIINFO* pInfo)
{
    if (!pInfo)
        return E_POINTER;
    pInfo->cbSize = 20;
    pInfo->dwFlags = DOCHOSTUIFLAG_DIALOG | DOCHOSTUIFLAG_DISABLE_HELP_MENU | DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_THEME;
    pInfo->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    return S_OK;
}

HRESULT CCustomControlSite::XDocHostUIHandler::TranslateAccelerator(LPMSG lpMsg, const GUID*, DWORD)
{
    if (!lpMsg || lpMsg->message != WM_KEYDOWN)
        return S_FALSE;
    // The high bit of GetAsyncKeyState tells that the key is down at this moment.
    const auto held = [](int nKey) { return (::GetAsyncKeyState(nKey) & 0x8000) != 0; };
    if (held(VK_F5))
        return S_OK;
    if (::GetKeyState(VK_CONTROL) < 0 && (held('O') || held('P') || held('N')))
        return S_OK;
    return S_FALSE;
}

HRESULT CCustomControlSite::XDocHostUIHandler::GetExternal(IDispatch** ppDispatch)
{
    // The address is asked for on each call, so the answer follows the browser from page to page.
    const std::wstring url = plat::BrowserLocation(m_pSite->m_hWnd);
    return GetExternalForPage(url.c_str(), ppDispatch);
}
