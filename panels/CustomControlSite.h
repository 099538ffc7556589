// The library's control sites and control-containment manager: every web-browser control the
// library makes gets a CCustomControlSite, whose document-host handler keeps the browser plain
// (no 3-D border, no help menu), swallows the reload, open, print and new-window keys, and gives
// pages of the configured information sites the library's window.external object.
#pragma once

#include "platform/browser/dochost.h"
#include "platform/browser/occ.h"

class CCustomControlSite : public COleControlSite {
public:
    explicit CCustomControlSite(COleControlContainer* pCtrlCont) : COleControlSite(pCtrlCont), m_xDocHostUIHandler(this) {}
    IDocHostUIHandler* GetDocHostUIHandler() override { return &m_xDocHostUIHandler; }

    class XDocHostUIHandler final : public IDocHostUIHandler {
    public:
        explicit XDocHostUIHandler(CCustomControlSite* pSite) : m_pSite(pSite) {}
        // The site owns the handler: the counts serve the protocol only.
        HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
        ULONG AddRef() override { return 1; }
        ULONG Release() override { return 1; }
        HRESULT ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override { return S_FALSE; }
        // cbSize 20, flags dialog | no help menu | no 3-D border | themed, default double click.
        HRESULT GetHostInfo(DOCHOSTUIINFO* pInfo) override;
        HRESULT ShowUI(DWORD, IUnknown*, IUnknown*, IUnknown*, IUnknown*) override { return S_OK; }
        HRESULT HideUI() override { return S_OK; }
        HRESULT UpdateUI() override { return S_OK; }
        HRESULT EnableModeless(BOOL) override { return E_NOTIMPL; }
        HRESULT OnDocWindowActivate(BOOL) override { return E_NOTIMPL; }
        HRESULT OnFrameWindowActivate(BOOL) override { return E_NOTIMPL; }
        HRESULT ResizeBorder(LPCRECT, IUnknown*, BOOL) override { return E_NOTIMPL; }
        // S_OK (swallowed) for a key press while F5 is held, or while Ctrl is down with O, P or
        // N held; S_FALSE for everything else. The keys' physical state decides, not the message.
        HRESULT TranslateAccelerator(LPMSG lpMsg, const GUID* pguidCmdGroup, DWORD nCmdID) override;
        HRESULT GetOptionKeyPath(LPOLESTR*, DWORD) override { return E_NOTIMPL; }
        HRESULT GetDropTarget(IUnknown*, IUnknown**) override { return E_NOTIMPL; }
        // The library's window.external object for a page of a configured information site;
        // NULL and E_ACCESSDENIED for any other page.
        HRESULT GetExternal(IDispatch** ppDispatch) override;
        HRESULT TranslateUrl(DWORD, LPWSTR, LPWSTR*) override { return E_NOTIMPL; }
        HRESULT FilterDataObject(IUnknown*, IUnknown**) override { return E_NOTIMPL; }

    private:
        CCustomControlSite* m_pSite; // the owner
    };

private:
    XDocHostUIHandler m_xDocHostUIHandler;
};

class CCustomOccManager : public COccManager {
public:
    COleControlSite* CreateSite(COleControlContainer* pCtrlCont) override { return new CCustomControlSite(pCtrlCont); }
};
