// One run of the host: the simulated market, the bus and its modules, the main window and the
// loaded view library, wired in the start-up order of the client program.
#pragma once

#include "host/app/HostFrame.h"
#include "host/app/HostOptions.h"
#include "host/app/KeyboardFairy.h"
#include "host/app/TrellisLibrary.h"
#include "host/bus/HostModuleMgr.h"
#include "host/bus/HostMsgCenter.h"
#include "host/bus/RecordingModule.h"
#include "host/market/CSimDataRequest.h"
#include "host/web/InfoServer.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>
#include <string>

class CHostSession {
public:
    explicit CHostSession(const HostOptions& options);
    ~CHostSession();
    CHostSession(const CHostSession&) = delete;
    CHostSession& operator=(const CHostSession&) = delete;

    // Loads the library from the host's folder and runs the start-up: GetModule, the bus and
    // module manager, 4106 and 4107, the main window and 4108. FALSE with a message in *pError.
    bool Start(std::string* pError);
    // Host message 4113 for a view, with a stock ("SH600000", "SZ000001", "BI500475") or none;
    // for the web views (3110, 21761 to 21778) message 4114 with a request object of the stock's
    // code (SH600000 without one) and the page's address. FALSE for a stock text that names no
    // market and code.
    bool ShowView(int nViewId, const std::string& strStock);
    // Host message 4113 with a text (kind 1, at most 19 characters are sent).
    void ShowViewText(int nViewId, const std::string& strText);
    // Host message 4114 with a view-request object, which the library releases.
    void ShowViewObj(int nViewId);
    // Host message 4108 with the host window, then the window fits the dialog; answers its result.
    int CreateMainWnd();
    // Host message 4109.
    void DestroyMainWnd();
    // Delivers a host message as the host's bus does; answers the library's result.
    int Deliver(UINT nMsgId, void* pPayload, int nLength);
    // Runs the message loop for nMs of real time, so that answers arrive and timers fire.
    void Settle(int nMs);
    // Runs the message loop until the market has answered every request and the answers have
    // been handled (what they asked for again included), or nMaxMs of real time passed; answers
    // whether everything was answered.
    bool SettleUntilIdle(int nMaxMs);
    // Host message 4109, then the market stops and the library unloads.
    void Stop();

    HWND Frame() const { return m_frame.m_hWnd; }
    CRecordingModule& MainModule() { return m_main; }
    CRecordingModule& QuickpickModule() { return m_quickpick; }

private:
    // Reads the own stocks from the file (a damaged one leaves the defaults, with one line on
    // standard error) and writes them there at every change.
    void KeepOwnStocks(const std::string& strPath);
    // --delivery-stats: the deliveries' times on standard error, once.
    void ReportDeliveries();

    HostOptions m_options;
    CSimDataRequest m_market;
    CInfoServer m_infoServer; // the information servers, started with the market
    CTrellisLibrary m_library;
    std::unique_ptr<CHostMsgCenter> m_pCenter;
    CHostModuleMgr m_modules;
    CRecordingModule m_main{"MAIN"};
    CRecordingModule m_quickpick{"QUICKPICK"};
    CHostFrame m_frame;
    std::mutex m_deliveryMutex;
    std::vector<std::int64_t> m_deliveryNanos; // --delivery-stats
    std::unique_ptr<CKeyboardFairy> m_pFairy; // the keyboard fairy of the main window
    bool m_bStarted = false;
};
