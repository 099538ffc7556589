// Views over the simulated market at 10:30 of a trading day (2024-01-10) on a stepped clock, in
// a visible top-level window of their size, for the snapshot tests.
#pragma once

#include "core/HostObjects.h"
#include "core/Item.h"
#include "host/market/CSimDataRequest.h"
#include "platform/base/chinatime.h"
#include "platform/base/clock.h"
#include "platform/mfc.h"
#include "tests/support/ScriptedHost.h"

#include <gtest/gtest.h>

#include <functional>

namespace detailtest {

class MarketViewFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::SetResourceFolder(testsupport::HostResourceFolder());
        plat::SetClock(plat::ClockMode::Stepped, *plat::MakeLocalTimeStrict(2024, 1, 10, 10, 30) * 1000);
        m_market.SetSentMessagePump([] {
            MSG msg;
            PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
        });
        m_market.Start();
        SetHostDataRequest(&m_market);
        SetHostCategoryMgr(m_market.Categories().Tree());
    }
    void TearDown() override
    {
        if (m_top.GetSafeHwnd())
            m_top.DestroyWindow();
        m_market.Stop();
        SetHostDataRequest(nullptr);
        SetHostCategoryMgr(nullptr);
        plat::SetClock(plat::ClockMode::Real);
    }
    // A view of the class filling a top-level window of cx × cy, given the market before its
    // window exists; setup runs before the window is made. With bPlaced the view is made as the
    // panels make theirs, in a small first rectangle, and then placed.
    template <class TView>
    TView* CreateView(int cx, int cy, const std::function<void(TView*)>& setup = {}, bool bPlaced = false)
    {
        EXPECT_TRUE(m_top.CreateEx(0, nullptr, L"view", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr));
        auto* pView = static_cast<TView*>(TView::CreateObject());
        pView->m_pDataRequest = &m_market;
        if (setup)
            setup(pView);
        const CRect rc = bPlaced ? CRect(10, 10, 100, 100) : CRect(0, 0, cx, cy);
        EXPECT_TRUE(pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rc, &m_top, 100));
        if (bPlaced)
            pView->MoveWindow(0, 0, cx, cy);
        return pView;
    }
    // Runs the market's answers until the condition holds.
    void Settle(const std::function<bool()>& pred) { EXPECT_TRUE(testsupport::PumpUntil(pred)); }

    CSimDataRequest m_market{3};
    CWnd m_top;
};

} // namespace detailtest
