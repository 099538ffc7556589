/*
 * Sets up a complete module for each test: a simulated market on its own data source, a scripted
 * host and the main dialog, all under a stepped clock. A test asks for views through the host,
 * presses keys, and lets time pass with Settle; the view changes the host's modules recorded are
 * then decoded into id and stock text. StockOf and TextOf translate between that text and the
 * stock key. SetUp and TearDown depend on their order, since the dialog must find its data source
 * ready and be gone before the market stops.
 */
#include "tests/panels/PagesFixture.h"

#include <chrono>
#include <thread>

#include "core/ColorFont.h"
#include "core/CurrentView.h"
#include "core/ModuleMessages.h"
#include "core/StockProfile.h"
#include "core/ViewRecords.h"
#include "outside/quickpick/Quickpick.h"
#include "platform/base/chinatime.h"
#include "platform/base/clock.h"
#include "platform/base/files.h"
#include "platform/mfc.h"

#include <cstring>
#include <fstream>
#include <ostream>

namespace pagestest {

std::ostream& operator<<(std::ostream& os, const shownview_t& v) { return os << v.nViewId << " " << v.strStock; }

stockkey_t StockOf(const char* szStock)
{
    // The two-letter prefix picks the market and the rest is the code: "SH600000" gives
    // MARKET_SHSE and "600000". Another prefix falls to MARKET_CNBI. The text must hold at least
    // the two prefix characters.
    const std::string text = szStock;
    const DWORD dwMarket = text.rfind("SH", 0) == 0 ? MARKET_SHSE : text.rfind("SZ", 0) == 0 ? MARKET_SZSE : MARKET_CNBI;
    return MakeStockKey(dwMarket, text.c_str() + 2);
}

std::string TextOf(const stockkey_t& key)
{
    if (key.m_szCode[0] == '\0')
        return {};
    const char* szPrefix = key.m_dwMarket == MARKET_SHSE ? "SH" : key.m_dwMarket == MARKET_SZSE ? "SZ" : "BI";
    // The code array may be filled to its last byte without a terminator, so strnlen bounds the
    // read.
    return std::string(szPrefix) + std::string(key.m_szCode, strnlen(key.m_szCode, sizeof key.m_szCode));
}

void PagesFixture::SetUp()
{
    plat::SetResourceFolder(testsupport::HostResourceFolder());
    plat::SetHostExePath((m_dir.Path() / "trellis-host").string());
    // The host's colours, which the module keeps once read (not the empty folder's defaults).
    GetColorFont()->LoadFrom(plat::FromNativePath(std::string(TRELLIS_SOURCE_DIR) + "/host/data/ColorFont.ini"));
    plat::SetClock(plat::ClockMode::Stepped, *plat::MakeLocalTimeStrict(2024, 1, 10, 10, 30) * 1000);
    QuickpickReset();
    SetProfileCurViewId(0);
    GetStockProfile()->SetCurrentStock(stockkey_t{});
    // Peeking without removing delivers messages sent from other threads while the posted ones
    // stay queued in order.
    m_market.SetSentMessagePump([] {
        MSG msg;
        PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
    });
    m_market.Start();
    m_host.Send(WM_MODULE_SET_CATEGORYMGR, m_market.Categories().Tree(), sizeof(void*));
    m_host.Send(WM_MODULE_SET_DATAREQUEST, static_cast<IDataRequest*>(&m_data), sizeof(void*));
    ASSERT_EQ(m_host.CreateMainWnd(), 1);
    ASSERT_NE(Dlg(), nullptr);
    // Shown as the host shows it, so that the pages paint and lay out what they draw.
    Dlg()->ShowWindow(SW_SHOW);
    m_host.Main().Clear();
    m_host.Quickpick().Clear();
}

void PagesFixture::TearDown()
{
    // The window goes first and its last messages are pumped while the market still runs; only
    // then is the market stopped and the clock set back.
    m_host.DestroyMainWnd();
    plat::PumpUntilIdle();
    m_market.Stop();
    plat::SetClock(plat::ClockMode::Real);
    plat::SetHostExePath("");
    if (!m_strOldDir.empty())
        SetCurrentDirectoryW(m_strOldDir.c_str());
}

void PagesFixture::EnterHostFolder()
{
    wchar_t buffer[1024] = {};
    GetCurrentDirectoryW(1024, buffer);
    m_strOldDir = buffer;
    SetCurrentDirectoryW(plat::FromNativePath(m_dir.Path().string()));
}

void PagesFixture::Show(int nViewId, const char* szStock)
{
    if (!szStock) {
        m_host.ShowView(nViewId);
        return;
    }
    const stockkey_t key = StockOf(szStock);
    m_host.ShowView(nViewId, key.m_dwMarket, key.m_szCode);
}

std::vector<shownview_t> PagesFixture::Reported(bool bQuickpick)
{
    std::vector<shownview_t> out;
    auto& module = bQuickpick ? m_host.Quickpick() : m_host.Main();
    for (const auto& msg : module.MessagesOf(WM_MODULE_VIEW_CHANGED)) {
        curview_t view{};
        // Copies no more than the shorter of message and record; fields a short message lacks stay
        // zero.
        std::memcpy(&view, msg.bytes.data(), std::min(msg.bytes.size(), sizeof view));
        stockkey_t key{};
        key.m_dwMarket = view.dwMarket;
        std::memcpy(key.m_szCode, view.szCode, 6);
        out.push_back({view.nViewId, TextOf(key)});
    }
    return out;
}

void PagesFixture::Settle(int nMs)
{
    // The default 50 gives five rounds of 10 ms. What the last step makes due is handled by the
    // pumping below.
    for (int t = 0; t < nMs; t += 10) {
        plat::PumpUntilIdle();
        plat::StepClock(10);
    }
    // Then until the market has answered everything asked so far, and the answers were handled:
    // on a loaded machine the data thread answers late, and a picture taken before would miss
    // what a cell still waits for.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Five idle looks in a row are needed, and one busy look starts the count again, because
    // handling an answer may raise a new request. The 20 seconds are real time, as the stepped
    // clock stands still here.
    for (int nQuiet = 0; nQuiet < 5 && std::chrono::steady_clock::now() < until;) {
        plat::PumpUntilIdle();
        nQuiet = m_market.IsIdle() ? nQuiet + 1 : 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    plat::PumpUntilIdle();
}

void PagesFixture::Key(UINT nVirtualKey)
{
    plat::SendKeyInput(m_host.Parent().GetSafeHwnd(), nVirtualKey, true);
    plat::SendKeyInput(m_host.Parent().GetSafeHwnd(), nVirtualKey, false);
}

std::string PagesFixture::ReadConfig() const
{
    // Binary mode keeps the line ends as written; a missing file reads as an empty string.
    std::ifstream in(m_dir.Path() / "TechIndexConfig.ini", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void PagesFixture::WriteConfig(const std::string& text) const { m_dir.Write("TechIndexConfig.ini", text); }

} // namespace pagestest
