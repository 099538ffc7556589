/*
 * Drives the module object through its message centre. Each helper that sends a request packs a
 * payload and goes through Send, which returns what the centre's Deliver answers. The constructor
 * resets the module object's host pointers before wiring new ones, and the destructor undoes this
 * in reverse. PumpUntil serves effects that arrive later through the message queue.
 */
#include "tests/support/ScriptedHost.h"

#include "core/TrellisDlg.h"
#include "core/ViewRecords.h"
#include "host/bus/HostViewRequest.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace testsupport {

std::string HostResourceFolder() { return std::string(TRELLIS_SOURCE_DIR) + "/host/res"; }

namespace {

// The module object before the host hands it anything.
void ForgetHostObjects(CTrellisApp& app)
{
    app.m_pModuleMgr = nullptr;
    app.m_pCategoryMgr = nullptr;
    app.m_pDataRequest = nullptr;
    app.m_pMsgCenter = nullptr;
    app.m_bRecordHistory = 1;
}

} // namespace

ScriptedHost::ScriptedHost(Modules modules)
{
    plat::SetResourceFolder(HostResourceFolder());
    CTrellisApp& app = App();
    // Resetting first keeps pointers from an earlier fixture out; with Modules::None,
    // SetModuleManager is never called.
    ForgetHostObjects(app);
    m_pCenter = std::make_unique<CHostMsgCenter>(&app);
    app.SetMsgCenter(m_pCenter.get());
    if (modules != Modules::None) {
        m_modules.SetModule(MODULE_MAIN, &m_main);
        if (modules == Modules::Both)
            m_modules.SetModule(MODULE_QUICKPICK, &m_quickpick);
        app.SetModuleManager(&m_modules);
    }
    m_main.SetAnswer(WM_MODULE_MAINWND_CREATED, 1);
    m_parent.CreateEx(0, nullptr, L"host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1024, 768, nullptr, nullptr);
}

ScriptedHost::~ScriptedHost()
{
    // The dialog goes before its parent window, and leftover messages run while the centre and
    // modules still exist, since members die after this body. The pointers are cleared last,
    // before they would dangle.
    DeleteMainDlg();
    if (m_parent.m_hWnd)
        m_parent.DestroyWindow();
    plat::PumpUntilIdle();
    ForgetHostObjects(App());
}

int ScriptedHost::Send(UINT nMsgId, void* pPayload, int nLength) { return m_pCenter->Deliver(nMsgId, pPayload, nLength); }

void ScriptedHost::ShowView(int nViewId, DWORD dwMarket, const char* szCode, BYTE bFlags)
{
    viewreq_t req{};
    req.m_bFlags = bFlags;
    req.m_nViewId = nViewId;
    req.m_nKind = szCode ? 0 : 3;
    if (szCode) {
        req.stock.m_dwMarket = dwMarket;
        // A code that fills the field is copied without a terminator; a shorter one ends in the
        // zeros of req{}.
        std::memcpy(req.stock.m_szCode, szCode, std::min(std::strlen(szCode), sizeof req.stock.m_szCode));
    }
    Send(WM_MODULE_SHOW_VIEW, &req, sizeof req);
}

void ScriptedHost::ShowViewText(int nViewId, const char* szText, BYTE bFlags)
{
    viewreq_t req{};
    req.m_bFlags = bFlags;
    req.m_nKind = 1;
    req.m_nViewId = nViewId;
    std::memcpy(req.m_szText, szText, std::min(std::strlen(szText), sizeof req.m_szText));
    Send(WM_MODULE_SHOW_VIEW, &req, sizeof req);
}

void ScriptedHost::ShowViewObj(int nViewId)
{
    // The payload is the object pointer itself, so the length is a pointer's size, not the
    // object's.
    Send(WM_MODULE_SHOW_VIEW_OBJ, CHostViewRequest::Create(nViewId), static_cast<int>(sizeof(void*)));
}

bool PumpUntil(const std::function<bool()>& pred, int nTimeoutMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
    for (;;) {
        // Pumping comes before the test, so even a zero timeout handles pending messages and
        // checks pred once.
        plat::PumpMessages();
        if (pred())
            return true;
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

int ScriptedHost::CreateMainWnd() { return Send(WM_MODULE_CREATE_MAINWND, &m_parent, static_cast<int>(sizeof(void*))); }

} // namespace testsupport
