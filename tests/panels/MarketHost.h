// The host over the simulated market at 10:30 of a trading day (2024-01-10) on a stepped clock,
// or at the time a derived fixture sets before SetUp, with the library's main dialog created
// through the bus and shown in the host's window as the host program does. The panel tests open
// their views through it.
#pragma once

#include "core/TrellisApp.h"
#include "core/TrellisDlg.h"
#include "host/market/CSimDataRequest.h"
#include "platform/base/chinatime.h"
#include "platform/base/clock.h"
#include "platform/res/Resources.h"
#include "tests/support/RecordingDataRequest.h"
#include "tests/support/ScriptedHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace panelstest {

class MarketHost : public ::testing::Test {
protected:
    static constexpr int kWidth = 1024, kHeight = 768;

    void SetUp() override
    {
        plat::SetResourceFolder(testsupport::HostResourceFolder());
        plat::SetClock(plat::ClockMode::Stepped, *plat::MakeLocalTimeStrict(2024, 1, 10, m_nStartHour, m_nStartMinute) * 1000);
        m_market.SetSentMessagePump([] {
            MSG msg;
            PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
        });
        m_market.Start();
        m_host.Send(WM_MODULE_SET_CATEGORYMGR, m_market.Categories().Tree(), sizeof(void*));
        m_host.Send(WM_MODULE_SET_DATAREQUEST, static_cast<IDataRequest*>(&m_data), sizeof(void*));
        ASSERT_EQ(m_host.CreateMainWnd(), 1);
        GetExistingMainDlg()->SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOZORDER | SWP_SHOWWINDOW);
    }
    void TearDown() override
    {
        DeleteMainDlg();
        m_market.Stop();
        plat::SetClock(plat::ClockMode::Real);
    }

    // Runs the message loop until the market has answered everything asked so far and the
    // answers were handled: on a loaded machine the data thread answers late.
    void SettleMarket()
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (int nQuiet = 0; nQuiet < 5 && std::chrono::steady_clock::now() < until;) {
            plat::PumpUntilIdle();
            nQuiet = m_market.IsIdle() ? nQuiet + 1 : 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        plat::PumpUntilIdle();
    }

    // The China time of 2024-01-10 the clock starts at; 15:30 is after the close.
    int m_nStartHour = 10;
    int m_nStartMinute = 30;
    CSimDataRequest m_market{3};
    testsupport::CRecordingDataRequest m_data{&m_market};
    testsupport::ScriptedHost m_host;
};

} // namespace panelstest
