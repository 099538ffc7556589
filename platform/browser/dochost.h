// The questions the web-browser control asks the window that hosts it (its document host): how
// it should look, whether a key is the host's, and which object pages reach as window.external.
#pragma once

#include "platform/base/com.h"
#include "platform/wnd/winuser.h"

#define DOCHOSTUIFLAG_DIALOG 0x00000001
#define DOCHOSTUIFLAG_DISABLE_HELP_MENU 0x00000002
#define DOCHOSTUIFLAG_NO3DBORDER 0x00000004
#define DOCHOSTUIFLAG_THEME 0x00040000
#define DOCHOSTUIDBLCLK_DEFAULT 0

struct DOCHOSTUIINFO {
    ULONG cbSize;
    DWORD dwFlags;
    DWORD dwDoubleClick;
    OLECHAR* pchHostCss;
    OLECHAR* pchHostNS;
};

class IDocHostUIHandler : public IUnknown {
public:
    // S_FALSE: the browser shows its own menu.
    virtual HRESULT ShowContextMenu(DWORD dwID, POINT* ppt, IUnknown* pcmdtReserved, IDispatch* pdispReserved) = 0;
    virtual HRESULT GetHostInfo(DOCHOSTUIINFO* pInfo) = 0;
    virtual HRESULT ShowUI(DWORD dwID, IUnknown* pActiveObject, IUnknown* pCommandTarget, IUnknown* pFrame,
                           IUnknown* pDoc) = 0;
    virtual HRESULT HideUI() = 0;
    virtual HRESULT UpdateUI() = 0;
    virtual HRESULT EnableModeless(BOOL fEnable) = 0;
    virtual HRESULT OnDocWindowActivate(BOOL fActivate) = 0;
    virtual HRESULT OnFrameWindowActivate(BOOL fActivate) = 0;
    virtual HRESULT ResizeBorder(LPCRECT prcBorder, IUnknown* pUIWindow, BOOL fRameWindow) = 0;
    // S_OK: the host took the key and the page never sees it; S_FALSE: the page handles it.
    virtual HRESULT TranslateAccelerator(LPMSG lpMsg, const GUID* pguidCmdGroup, DWORD nCmdID) = 0;
    virtual HRESULT GetOptionKeyPath(LPOLESTR* pchKey, DWORD dw) = 0;
    virtual HRESULT GetDropTarget(IUnknown* pDropTarget, IUnknown** ppDropTarget) = 0;
    // The page's window.external, with a reference added; a failure or NULL leaves the page
    // without the object.
    virtual HRESULT GetExternal(IDispatch** ppDispatch) = 0;
    virtual HRESULT TranslateUrl(DWORD dwTranslate, LPWSTR pchURLIn, LPWSTR* ppchURLOut) = 0;
    virtual HRESULT FilterDataObject(IUnknown* pDO, IUnknown** ppDORet) = 0;

protected:
    ~IDocHostUIHandler() = default;
};
