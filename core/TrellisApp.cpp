/*
 * Connects the library to its host: it takes the host's pointers, subscribes to the host's
 * messages and turns them into calls on the main dialog and its panels. Start-up prepares the menu
 * style, the rich edit library and the indicator notes. The category manager, data source and
 * module manager should arrive before the create message, because they are handed to the dialog at
 * that moment. View requests come either as a plain record or as an object that is released after
 * use, and both do nothing visible while no dialog window exists.
 */
#include "core/TrellisApp.h"

#include "core/ColorFont.h"
#include "core/HostPath.h"
#include "core/ImpIDispatch.h"
#include "core/ModuleMessages.h"
#include "core/TrellisDlg.h"
#include "core/ViewIds.h"
#include "core/ViewRecords.h"
#include "platform/base/files.h"
#include "platform/base/module.h"
#include "platform/base/profile.h"

#include <cstring>

namespace {

// The messages the library takes from the host's bus, in the order it subscribes them.
constexpr UINT kSubscribedMessages[] = {
    WM_MODULE_SET_CATEGORYMGR, WM_MODULE_SET_DATAREQUEST, WM_MODULE_CREATE_MAINWND,
    WM_MODULE_DESTROY_MAINWND, WM_MODULE_SHOW_VIEW,       WM_MODULE_SHOW_VIEW_OBJ,
    WM_MODULE_COLOR_CHANGED,   WM_MODULE_TOGGLE_LIST,     WM_MODULE_REFRESH_ALL,
};

// Stands in both for a missing setting and for one outside 0..11.
constexpr int kDefaultMenuDrawMode = 8;

// Sets the history flag for the duration of one view request and back to 1 on every path.
class RecordHistoryScope {
public:
    RecordHistoryScope(BYTE& flag, BYTE value) : m_flag(flag) { m_flag = value; }
    ~RecordHistoryScope() { m_flag = 1; }
    RecordHistoryScope(const RecordHistoryScope&) = delete;
    RecordHistoryScope& operator=(const RecordHistoryScope&) = delete;

private:
    BYTE& m_flag;
};

} // namespace

CTrellisApp::CTrellisApp() : CWinApp(L"Trellis") {}

CTrellisApp::~CTrellisApp()
{
    // The external object's reference count serves the automation protocol only; its lifetime
    // is the library's.
    delete m_pExternal;
    m_pExternal = nullptr;
}

BOOL CTrellisApp::InitInstance()
{
    INITCOMMONCONTROLSEX icc{};
    icc.dwSize = sizeof icc;
    icc.dwICC = 0xFF;
    InitCommonControlsEx(&icc);
    CWinApp::InitInstance();
    AfxEnableControlContainer();

    // Tested so that a repeated start-up keeps the object it already has and does not leak it.
    if (!m_pExternal)
        m_pExternal = new CImpIDispatch();
    SetRegistryKey(L"应用程序向导生成的本地应用程序");

    // The call returns an unsigned value; the cast turns a configured -1 back into a negative
    // number, so the range check below replaces it by 8, as it does 12.
    int nMode = static_cast<int>(GetPrivateProfileIntW(L"HQUI", L"CD_MODE", kDefaultMenuDrawMode,
                                                       MakeHostPath(L"\\Config\\QNClientSystemInfo_RV.ini")));
    if (nMode < 0 || nMode > 11)
        nMode = kDefaultMenuDrawMode;
    m_nMenuDrawMode = nMode;
    CNewMenu::SetMenuDrawMode(static_cast<UINT>(nMode));
    CNewMenu::SetMenuTransparency(255);

    // Loading this DLL registers the rich edit window classes, without which a dialog template
    // containing such a control cannot be created. The handle is therefore held until
    // ExitInstance.
    m_hRichEdit = LoadLibraryW(L"riched20.dll");
    // The result is ignored: without the file the notes stay empty and start-up still succeeds.
    LoadTechIndexNotes();
    return TRUE;
}

int CTrellisApp::ExitInstance()
{
    m_mapTechNotes.clear();
    if (m_hRichEdit) {
        FreeLibrary(m_hRichEdit);
        m_hRichEdit = nullptr;
    }
    return CWinApp::ExitInstance();
}

BOOL CTrellisApp::LoadTechIndexNotes()
{
    // A read that produced no section leaves the map empty, so the next call tries the file again.
    if (!m_mapTechNotes.empty())
        return TRUE;
    CStdioFile file;
    // A relative path, so the file is looked for in the process's current directory, unlike the
    // ini file above.
    if (!file.Open(L".\\TechIndexNote.dat", CFile::modeRead | CFile::typeText))
        return FALSE;

    bool bInSection = false;
    CString strName;
    std::vector<CString> lines;
    // The first section of a name wins; a later one of the same name is dropped.
    const auto store = [&] {
        // Lines before the first header belong to no section and are not kept.
        if (!bInSection)
            return;
        CString key(strName);
        key.Trim();
        // For a key already present try_emplace leaves the lines unmoved, so they must be cleared
        // explicitly or they would run into the next section.
        m_mapTechNotes.try_emplace(key, std::move(lines));
        lines.clear();
    };
    CString line;
    while (file.ReadString(line)) {
        // A '#' at any position makes the line a header, which closes the section before it.
        if (line.Find(L'#') >= 0) {
            store();
            bInSection = true;
            // Drops the first four characters wherever the '#' stands: "#001MACD" names the
            // section MACD.
            strName = line.Mid(4);
            lines.clear();
        } else if (bInSection) {
            // ReadString strips the line end, so it is put back here.
            lines.push_back(line + L"\n");
        }
    }
    // The last section has no header after it to trigger its storing.
    store();
    return TRUE;
}

int CTrellisApp::SendToModule(const char* szModule, UINT nMsgId, void* pPayload, int nLength)
{
    // A result of 0 can mean no manager, no such module or a module that answered 0; callers
    // cannot tell these apart.
    if (!m_pModuleMgr)
        return 0;
    IMsgCallBack* pModule = m_pModuleMgr->FindModule(szModule);
    return pModule ? pModule->OnMsg(0, 0, pPayload, nLength, nMsgId, MODULE_MSG_FLAG) : 0;
}

void CTrellisApp::SetMsgCenter(IMsgCenter* pCenter)
{
    // A centre delivers once per subscription: subscribing the same centre again would double
    // every message (and release a view request object twice). Only a centre that is not the
    // one held already is subscribed.
    if (!pCenter || pCenter == m_pMsgCenter)
        return;
    m_pMsgCenter = pCenter;
    // A new case in OnMsg also needs its id in this list, or the centre is never asked to deliver
    // it.
    for (UINT nMsg : kSubscribedMessages)
        m_pMsgCenter->SubscribeMsg(nMsg);
}

void CTrellisApp::SetHostContext(void* pContext)
{
    if (pContext)
        m_pHostContext = pContext;
}

void CTrellisApp::SetModuleManager(IModuleMgr* pMgr)
{
    // OnCreateMainWnd passes on the manager held at that time. A later one serves SendToModule at
    // once but is not forwarded to an open dialog here.
    if (pMgr)
        m_pModuleMgr = pMgr;
}

int CTrellisApp::OnMsg(int, int, void* pPayload, int nLength, UINT nMsgId, int)
{
    // The id alone decides what the untyped payload is cast to, so a sender must pass exactly the
    // pointer type its message expects.
    switch (nMsgId) {
    case WM_MODULE_SET_CATEGORYMGR:
        if (!pPayload)
            return 0;
        m_pCategoryMgr = static_cast<ICategoryMgr*>(pPayload);
        return 1;
    case WM_MODULE_SET_DATAREQUEST:
        if (!pPayload)
            return 0;
        m_pDataRequest = static_cast<IDataRequest*>(pPayload);
        return 1;
    case WM_MODULE_CREATE_MAINWND:
        return OnCreateMainWnd(static_cast<CWnd*>(pPayload));
    case WM_MODULE_DESTROY_MAINWND:
        OnDestroyMainWnd();
        return 0;
    case WM_MODULE_SHOW_VIEW:
        // The sign is tested first because -1 converted to size_t would be huge and pass the size
        // comparison.
        if (pPayload && nLength >= 0 && static_cast<std::size_t>(nLength) >= sizeof(viewreq_t))
            OnShowView(static_cast<const viewreq_t*>(pPayload));
        else if (pPayload)
            TRACE(L"trellis: view request of %d bytes ignored\n", nLength);
        return 0;
    case WM_MODULE_SHOW_VIEW_OBJ:
        if (pPayload)
            OnShowViewObj(static_cast<IViewRequest*>(pPayload));
        return 0;
    case WM_MODULE_COLOR_CHANGED:
        if (pPayload)
            OnColorChanged(static_cast<const int*>(pPayload));
        return 0;
    case WM_MODULE_TOGGLE_LIST:
        if (CtrellisDlg* pDlg = GetExistingMainDlg())
            pDlg->ToggleListMode();
        return 0;
    case WM_MODULE_REFRESH_ALL:
        if (CtrellisDlg* pDlg = GetExistingMainDlg())
            pDlg->m_PanelMag.RefreshAll();
        return 0;
    default:
        return 0;
    }
}

int CTrellisApp::OnCreateMainWnd(CWnd* pParent)
{
    if (!pParent || GetExistingMainDlg())
        return 0;
    GetColorFont();
    CtrellisDlg* pDlg = GetMainDlg();
    // The object may be left over from a window that is gone, and is then reused. The host objects
    // must be set before Create, which runs OnInitDialog, where the data source is already needed.
    pDlg->SetHostObjects(m_pModuleMgr, m_pCategoryMgr, m_pDataRequest);
    const BOOL bCreated = pDlg->Create(CtrellisDlg::IDD, pParent);
    if (!bCreated) {
        // "MAIN" is told only of a dialog that exists: a failed creation is no news for it.
        TRACE(L"trellis: the main dialog (template %d) could not be created\n", CtrellisDlg::IDD);
        return 0;
    }
    if (!m_pModuleMgr)
        return bCreated;
    // From here the answer is that of "MAIN": 0 does not mean that the dialog is missing.
    IMsgCallBack* pMain = m_pModuleMgr->FindModule(MODULE_MAIN);
    if (!pMain)
        return 0;
    return pMain->OnMsg(0, 0, pDlg, static_cast<int>(sizeof(CtrellisDlg*)), WM_MODULE_MAINWND_CREATED,
                        MODULE_MSG_FLAG);
}

void CTrellisApp::OnDestroyMainWnd() { DeleteMainDlg(); }

void CTrellisApp::OnShowView(const viewreq_t* pRequest)
{
    CtrellisDlg* pDlg = GetExistingMainDlg();
    if (!pDlg)
        return;
    // Bit 0 of the flags switches recording off: flags 1 set the value 0, flags 2 leave it at 1.
    // Declared ahead of the switch so that every return below restores it.
    RecordHistoryScope scope(m_bRecordHistory, (pRequest->m_bFlags & 1) ? 0 : 1);
    switch (pRequest->m_nViewId) {
    case VIEW_SYNTH_SORT: {
        if (pRequest->m_nKind != 1)
            return;
        // The field may be filled to its last byte without a terminator; the extra zeroed byte
        // supplies one.
        char szText[sizeof pRequest->m_szText + 1] = {};
        std::memcpy(szText, pRequest->m_szText, sizeof pRequest->m_szText);
        // "81" is resolved here because the shared code table does not contain it. An unknown code
        // gives -1 and opens nothing.
        const int nCategory = std::strcmp(szText, "81") == 0 ? 110002 : SynthSortCodeToCategory(szText);
        if (nCategory != -1)
            pDlg->ShowSynthSortDlg(nCategory);
        return;
    }
    case VIEW_TOGGLE_LIST:
        pDlg->ToggleListMode();
        return;
    default:
        pDlg->m_PanelMag.ShowViewRequest(pRequest);
        return;
    }
}

void CTrellisApp::OnShowViewObj(IViewRequest* pRequest)
{
    if (CtrellisDlg* pDlg = GetExistingMainDlg()) {
        switch (pRequest->m_nViewId) {
        case VIEW_SYNTH_SORT:
            pDlg->ShowSynthSortDlg(110001);
            break;
        case VIEW_NEWS_STATION:
            // The window has to be opened before its title is set, since SetNewsStationTitle does
            // nothing without one.
            pDlg->ShowNewsStation(-1);
            pDlg->SetNewsStationTitle(L"股市情报站");
            break;
        case VIEW_TOGGLE_LIST:
            pDlg->ToggleListMode();
            break;
        default:
            pDlg->m_PanelMag.ShowViewById(pRequest);
            break;
        }
    }
    // Reached with or without a dialog, so the request is released exactly once; it must not be
    // used after this.
    pRequest->Release();
}

void CTrellisApp::OnColorChanged(const int* pnScheme)
{
    // Other scheme numbers change neither colours nor windows.
    if (*pnScheme != 1 && *pnScheme != 2)
        return;
    if (*pnScheme == 1)
        GetColorFont()->LoadAll();
    else
        GetColorFont()->LoadSwappedColors();
    // Comes after loading, so that the repaint uses the new colours.
    if (CtrellisDlg* pDlg = GetExistingMainDlg())
        pDlg->RedrawAfterColorChange();
}
