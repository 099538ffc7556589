#include "host/app/HostSession.h"

#include "core/HostPath.h"
#include "core/ModuleMessages.h"
#include "core/StockKey.h"
#include "core/ViewRecords.h"
#include "host/app/OwnStockFile.h"
#include "host/app/WebViewRequest.h"
#include "host/bus/HostViewRequest.h"
#include "host/market/SimInfoText.h"
#include "platform/base/chinatime.h"
#include "platform/base/files.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

namespace {

// How long a settle goes on past its time while the market still owes answers.
constexpr int kSettleOverrunMs = 20000;

// "SH600000" / "SZ000001" / "BI500475" as a market code and six characters.
bool ParseStock(const std::string& text, DWORD* pdwMarket, char szCode[6])
{
    if (text.size() != 8)
        return false;
    *pdwMarket = MarketFromPrefix(MakePrefix(text[0], text[1]));
    if (!*pdwMarket)
        return false;
    for (int i = 0; i < 6; ++i) {
        const char c = text[static_cast<std::size_t>(2 + i)];
        if (c < '0' || c > '9')
            return false;
        szCode[i] = c;
    }
    return true;
}

} // namespace

CHostSession::CHostSession(const HostOptions& options) : m_options(options), m_market(options.nSeed) {}

CHostSession::~CHostSession() { Stop(); }

bool CHostSession::Start(std::string* pError)
{
    const std::string folder = plat::ToNativePath(GetHostExeDir());
    // The own stocks' file: a relative path is the launch directory's, which is still current.
    std::string strOwnStocks = m_options.strOwnStocks;
    if (strOwnStocks.empty() && m_options.mode == HostOptions::Mode::Window)
        strOwnStocks = folder + "/" + kOwnStockFileName;
    if (!strOwnStocks.empty()) {
        std::error_code ec;
        const auto absolute = std::filesystem::absolute(strOwnStocks, ec);
        if (!ec)
            strOwnStocks = absolute.string();
        KeepOwnStocks(strOwnStocks);
    }
    // A client installation runs in its own folder: the library reads and writes its files in
    // the current directory.
    if (!SetCurrentDirectoryW(plat::FromNativePath(folder))) {
        *pError = "cannot enter " + folder;
        return false;
    }
    plat::SetResourceFolder(folder + "/res");

    m_market.SetSentMessagePump([] {
        MSG msg;
        PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
    });
    m_market.SetInSentMessageCheck([] { return InSendMessage() != FALSE; });
    if (m_options.bDeliveryStats)
        m_market.SetDeliveryObserver([this](std::chrono::nanoseconds took) {
            std::lock_guard lock(m_deliveryMutex);
            m_deliveryNanos.push_back(took.count());
        });
    m_market.RegisterWithTicksmith();
    m_market.Start();
    // The pages name this port in StockWebAddr.xml and Config/AppConfig.xml. A port in use (a
    // second host) leaves this one without information pages, not without a market; --quiet
    // keeps that to itself.
    m_infoServer.SetContentSource([this](const std::string& strMarket, const std::string& strCode, const std::string& strCat) {
        return simmarket::InfoText(m_market.Market(), strMarket, strCode, strCat, plat::Now());
    });
    if (m_options.nInfoPort > 0 && !m_infoServer.Start(m_options.nInfoPort) && !m_options.bQuiet)
        std::fprintf(stderr, "trellis-host: the information server cannot listen on port %d\n", m_options.nInfoPort);

    if (!m_library.Load(folder + "/libTrellis.so", pError))
        return false;
    IMsgCallBack* pModule = m_library.GetModule();
    if (!m_options.bQuiet) {
        const auto log = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
        m_main.SetLogger(log);
        m_quickpick.SetLogger(log);
    }
    m_main.SetAnswer(WM_MODULE_MAINWND_CREATED, 1);
    m_modules.SetModule(MODULE_MAIN, &m_main);
    m_modules.SetModule(MODULE_QUICKPICK, &m_quickpick);
    m_pCenter = std::make_unique<CHostMsgCenter>(pModule);

    pModule->SetMsgCenter(m_pCenter.get());
    pModule->SetHostContext(this);
    pModule->SetModuleManager(&m_modules);
    Deliver(WM_MODULE_SET_CATEGORYMGR, m_market.Categories().Tree(), static_cast<int>(sizeof(void*)));
    Deliver(WM_MODULE_SET_DATAREQUEST, static_cast<IDataRequest*>(&m_market), static_cast<int>(sizeof(void*)));

    if (!m_frame.CreateFrame(m_options.nWidth, m_options.nHeight)) {
        *pError = "cannot create the host window";
        return false;
    }
    // The host's window is the screen the library's windows live on: they maximise and centre there.
    RECT rcScreen{0, 0, m_options.nWidth, m_options.nHeight};
    SystemParametersInfo(SPI_SETWORKAREA, 0, &rcScreen, 0);
    m_bStarted = true;
    if (!CreateMainWnd()) {
        *pError = "the library did not create its main dialog";
        return false;
    }
    m_pFairy = std::make_unique<CKeyboardFairy>(m_market.Market().Universe(), m_frame.m_hWnd, [this](const FairyRequest& r) {
        if (r.strText.empty())
            ShowView(r.nViewId, r.strStock);
        else
            ShowViewText(r.nViewId, r.strText);
    });
    return true;
}

void CHostSession::ReportDeliveries()
{
    std::lock_guard lock(m_deliveryMutex);
    if (m_deliveryNanos.empty())
        return;
    std::vector<std::int64_t> took = std::move(m_deliveryNanos);
    m_deliveryNanos.clear();
    std::sort(took.begin(), took.end());
    const auto at = [&took](double q) { return static_cast<double>(took[static_cast<std::size_t>(q * static_cast<double>(took.size() - 1))]) / 1000.0; };
    std::fprintf(stderr, "trellis-host: %zu deliveries: median %.1f us, 99th percentile %.1f us, longest %.1f us\n",
                 took.size(), at(0.5), at(0.99), at(1.0));
}

void CHostSession::KeepOwnStocks(const std::string& strPath)
{
    std::string strProblem;
    if (const auto stocks = ReadOwnStocks(strPath, &strProblem))
        m_market.SetOwnStockKeys(*stocks);
    else if (!strProblem.empty())
        std::fprintf(stderr, "trellis-host: %s is damaged (%s); the own stocks start from the ten defaults\n",
                     strPath.c_str(), strProblem.c_str());
    m_market.SetOwnStocksObserver([strPath](const std::vector<stockkey_t>& stocks) {
        if (!WriteOwnStocks(strPath, stocks))
            std::fprintf(stderr, "trellis-host: the own stocks cannot be written to %s\n", strPath.c_str());
    });
}

int CHostSession::CreateMainWnd()
{
    const int nResult = Deliver(WM_MODULE_CREATE_MAINWND, &m_frame, static_cast<int>(sizeof(void*)));
    m_frame.FitChildren();
    return nResult;
}

void CHostSession::DestroyMainWnd()
{
    Deliver(WM_MODULE_DESTROY_MAINWND, nullptr, 0);
    plat::PumpUntilIdle();
}

int CHostSession::Deliver(UINT nMsgId, void* pPayload, int nLength)
{
    return m_pCenter ? m_pCenter->Deliver(nMsgId, pPayload, nLength) : 0;
}

bool CHostSession::ShowView(int nViewId, const std::string& strStock)
{
    if (IsWebViewId(nViewId)) {
        // A web page opens from a request object: the stock's code and the page's address.
        DWORD dwMarket = 0;
        char szCode[6];
        if (!ParseStock(strStock.empty() ? kDefaultStock : strStock, &dwMarket, szCode))
            return false;
        CHostViewRequest* pRequest = MakeWebViewRequest(nViewId, std::string(szCode, 6));
        if (!m_pCenter) {
            pRequest->Release();
            return true;
        }
        Deliver(WM_MODULE_SHOW_VIEW_OBJ, pRequest, static_cast<int>(sizeof(void*)));
        return true;
    }
    viewreq_t req{};
    req.m_nViewId = nViewId;
    if (strStock.empty()) {
        req.m_nKind = 3; // a view id only
    } else {
        if (!ParseStock(strStock, &req.stock.m_dwMarket, req.stock.m_szCode))
            return false;
        req.m_nKind = 0;
    }
    Deliver(WM_MODULE_SHOW_VIEW, &req, static_cast<int>(sizeof req));
    return true;
}

void CHostSession::ShowViewText(int nViewId, const std::string& strText)
{
    viewreq_t req{};
    req.m_nKind = 1;
    req.m_nViewId = nViewId;
    std::memcpy(req.m_szText, strText.data(), std::min(strText.size(), sizeof req.m_szText - 1));
    Deliver(WM_MODULE_SHOW_VIEW, &req, static_cast<int>(sizeof req));
}

void CHostSession::ShowViewObj(int nViewId)
{
    CHostViewRequest* pRequest = CHostViewRequest::Create(nViewId);
    if (!m_pCenter) {
        pRequest->Release(); // nobody to hand it to
        return;
    }
    Deliver(WM_MODULE_SHOW_VIEW_OBJ, pRequest, static_cast<int>(sizeof(void*)));
}

void CHostSession::Settle(int nMs)
{
    // At least nMs of the message loop; then on while the market still owes answers (a loaded
    // machine answers late, and answers can lead to further requests), up to a bound.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMs);
    do {
        plat::PumpUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < until);
    SettleUntilIdle(kSettleOverrunMs);
}

bool CHostSession::SettleUntilIdle(int nMaxMs)
{
    // Idle means idle for a while: an answer's paint may ask for more (older history, say).
    constexpr int kQuietRounds = 10;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMaxMs);
    int nQuiet = 0;
    while (nQuiet < kQuietRounds) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        plat::PumpUntilIdle();
        nQuiet = m_market.IsIdle() ? nQuiet + 1 : 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    plat::PumpUntilIdle();
    return true;
}

void CHostSession::Stop()
{
    m_pFairy.reset();
    if (m_bStarted) {
        m_bStarted = false;
        DestroyMainWnd();
    }
    m_market.Stop();
    m_infoServer.Stop();
    ReportDeliveries();
    // The windows go before the library that runs them.
    if (m_frame.m_hWnd) {
        m_frame.DestroyWindow();
        RECT rcScreen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        SystemParametersInfo(SPI_SETWORKAREA, 0, &rcScreen, 0);
    }
    plat::PumpUntilIdle();
    m_pCenter.reset();
    m_library.Unload();
}
