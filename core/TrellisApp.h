// The module object: the library's face to the host's bus.
#pragma once

#include "core/HostInterfaces.h"
#include "platform/mfc.h"

#include <map>
#include <vector>

class IDataRequest;
class CImpIDispatch;
class CtrellisDlg;

// The single module object, a static object built when the library is loaded. IMsgCallBack is
// its first base, so a pointer to the object is a pointer to its IMsgCallBack.
class CTrellisApp : public IMsgCallBack, public CWinApp {
public:
    CTrellisApp();
    ~CTrellisApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    int OnMsg(int nReserved1, int nReserved2, void* pPayload, int nLength, UINT nMsgId, int nFlag) override;
    void SetMsgCenter(IMsgCenter* pCenter) override;
    void SetHostContext(void* pContext) override;
    void SetModuleManager(IModuleMgr* pMgr) override;

    // Reads the indicator usage notes from ".\TechIndexNote.dat" once; TRUE when they are
    // present (already read or read now).
    BOOL LoadTechIndexNotes();
    // Sends a message to the module of that name as the library does (arguments 0, 0, payload,
    // length, id, 3); answers the module's result, or 0 when there is no such module.
    int SendToModule(const char* szModule, UINT nMsgId, void* pPayload, int nLength);

    // Indicator usage notes by section name (the indicators' short names); each line ends "\n".
    std::map<CString, std::vector<CString>> m_mapTechNotes;
    IMsgCenter* m_pMsgCenter = nullptr;     // host's, never freed here
    void* m_pHostContext = nullptr;         // host's opaque pointer; stored, never used
    HMODULE m_hRichEdit = nullptr;
    ICategoryMgr* m_pCategoryMgr = nullptr; // host's
    IDataRequest* m_pDataRequest = nullptr; // host's
    IModuleMgr* m_pModuleMgr = nullptr;     // host's
    CImpIDispatch* m_pExternal = nullptr;   // owned: the window.external object
    // While 0 the tab panels do not record their page switches in the keyboard fairy's history.
    BYTE m_bRecordHistory = 1;
    // The menu drawing style read at start-up (0..11).
    int m_nMenuDrawMode = 8;

private:
    int OnCreateMainWnd(CWnd* pParent);
    void OnDestroyMainWnd();
    void OnShowView(const struct viewreq_t* pRequest);
    void OnShowViewObj(IViewRequest* pRequest);
    void OnColorChanged(const int* pnScheme);
};

// The module object.
CTrellisApp* GetTrellisApp();

// The main dialog while it exists (between messages 4108 and 4109), else NULL. Unlike
// GetMainDlg it never creates a dialog object.
CtrellisDlg* GetExistingMainDlg();
