// A K-line view in its panel window as a user meets it: the simulated market's own answers
// (bars dated as the market dates them, its rights records) delivered through a recording
// data-request object, the mouse and the keys sent to the panel window, menus and dialogs
// answered through the modal hook.
#pragma once

#include "core/StockTime.h"
#include "host/market/CSimDataRequest.h"
#include "kline/KLineItem.h"
#include "platform/wnd/Composition.h"
#include "platform/wnd/Input.h"
#include "platform/wnd/MessageLoop.h"
#include "platform/wnd/ModalHook.h"
#include "tests/kline/KLineFixture.h"
#include "tests/support/RecordingDataRequest.h"
#include "tests/support/ScriptedHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace klinetest {

// The panel around the view: keeps the cursor records the view passes on.
class CKLinePanelWnd : public CWnd {
public:
    std::vector<kline_cursor_t> m_cursorBars;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KLINE_CURSOR_BAR) {
            m_cursorBars.push_back(*reinterpret_cast<const kline_cursor_t*>(lParam));
            return 0;
        }
        if (message == WM_QUOTE_DATA)
            return 0;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class KLineItemFixture : public KLineTest {
protected:
    static constexpr int kWidth = 800, kHeight = 500;

    void SetUp() override
    {
        KLineTest::SetUp();
        plat::SetResourceFolder(testsupport::HostResourceFolder()); // the menus' and dialogs' templates
        m_pItem = MakePanel(m_panel);
    }
    // A panel window and the view filling it, fed by the fixture's requests.
    CKLineItem* MakePanel(CWnd& panel)
    {
        EXPECT_TRUE(panel.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr));
        auto* pItem = new CKLineItem; // deletes itself with its window
        pItem->m_pDataRequest = &m_requests;
        EXPECT_TRUE(pItem->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &panel, 100));
        return pItem;
    }
    void TearDown() override
    {
        if (m_panel.GetSafeHwnd())
            m_panel.DestroyWindow();
        KLineTest::TearDown();
    }

    CStockGraph& Chart() { return m_pItem->m_graph; }
    CKData& Bars() { return *Chart().GetKData(Chart().m_nKType); }
    // The panel shows a stock, as the stock pages do.
    void Open(const stockkey_t& key)
    {
        m_pItem->StopPush();
        m_pItem->SetStock(key, 0);
        m_pItem->Reload();
    }
    // The market's answer to a bar request, delivered to every callback as the data thread does.
    void DeliverBars(int nType, simmarket::SimPeriod period, const stockkey_t& key, int nCount)
    {
        const simmarket::CSimMarket& market = m_market.Market();
        packet_t p = Packet(nType, market.Bars(market.Find(key), period, GetTodayDate(), nCount, plat::Now()));
        m_requests.Deliver(&p);
    }
    // The market's answers to the bar requests of day, week, month and year made since the last
    // call, in order; the number of answers delivered.
    int AnswerBarRequests()
    {
        const simmarket::CSimMarket& market = m_market.Market();
        const auto calls = m_requests.HistoryRequests();
        if (calls.size() < m_nBarRequestsAnswered) // the record was cleared
            m_nBarRequestsAnswered = 0;
        int nAnswered = 0;
        for (std::size_t i = m_nBarRequestsAnswered; i < calls.size(); ++i) {
            const auto& c = calls[i];
            const struct {
                const char* szKind;
                int nType;
                simmarket::SimPeriod period;
            } kinds[] = {{"kday", PK_KDATA_DAY, simmarket::SimPeriod::Day},
                         {"kweek", PK_KDATA_WEEK, simmarket::SimPeriod::Week},
                         {"kmonth", PK_KDATA_MONTH, simmarket::SimPeriod::Month},
                         {"kyear", PK_KDATA_YEAR, simmarket::SimPeriod::Year}};
            for (const auto& k : kinds)
                if (c.strKind == k.szKind) {
                    packet_t p = Packet(k.nType, market.Bars(market.Find(c.key), k.period, c.nDate, c.nCount, plat::Now()));
                    m_requests.Deliver(&p);
                    ++nAnswered;
                }
        }
        m_nBarRequestsAnswered = calls.size();
        return nAnswered;
    }
    template <typename T>
    void DeliverRecords(int nType, const std::vector<T>& records)
    {
        packet_t p = Packet(nType, records);
        m_requests.Deliver(&p);
    }
    void Render() { plat::RenderWindow(m_panel.GetSafeHwnd()); }
    const plat::Surface& PanelPixels() { return *plat::GetWindowSurface(m_panel.GetSafeHwnd()); }
    // A pixel of the view, which fills the panel.
    COLORREF ViewPixel(int x, int y) { return plat::ToColorRef(PanelPixels().At(x, y)); }
    void Mouse(plat::MouseAction action, plat::MouseButton button, POINT pt, UINT nKeyFlags = 0)
    {
        plat::SendMouseInput(m_panel.GetSafeHwnd(), action, button, pt, nKeyFlags);
        plat::PumpUntilIdle();
    }
    void PressKey(UINT nKey, bool bCtrl = false)
    {
        m_pItem->SetFocus();
        if (bCtrl)
            plat::SendKeyInput(m_panel.GetSafeHwnd(), VK_CONTROL, true);
        plat::SendKeyInput(m_panel.GetSafeHwnd(), nKey, true);
        plat::SendKeyInput(m_panel.GetSafeHwnd(), nKey, false);
        if (bCtrl)
            plat::SendKeyInput(m_panel.GetSafeHwnd(), VK_CONTROL, false);
        plat::PumpUntilIdle();
    }
    // A point in the column of a visible bar, in the middle of the bars area.
    POINT BarPoint(int i)
    {
        return POINT{Chart().BarScale().Left(i) + 1, (Chart().m_rcBars.top + Chart().m_rcBars.bottom) / 2};
    }
    // A right click at the point with the context menu answered by a command.
    void MenuCommand(UINT nId, POINT pt)
    {
        plat::ScopedModalHook hook([&](const plat::ModalRequest& r) {
            return r.kind == plat::ModalKind::PopupMenu ? static_cast<int>(nId) : 0;
        });
        Mouse(plat::MouseAction::Down, plat::MouseButton::Right, pt);
        Mouse(plat::MouseAction::Up, plat::MouseButton::Right, pt);
    }
    // The same over the middle of the bars area, the view drawn first.
    void MenuCommand(UINT nId)
    {
        Render();
        const RECT& rc = Chart().m_rcBars;
        MenuCommand(nId, POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    }

    CSimDataRequest m_market{3}; // not started: its answers are the ones the tests deliver
    testsupport::CRecordingDataRequest m_requests{&m_market};
    CKLinePanelWnd m_panel;
    CKLineItem* m_pItem = nullptr;
    std::size_t m_nBarRequestsAnswered = 0;
};

// The week (Monday of it), month or year a day code falls in; the day itself in the other periods.
inline DWORD PeriodOf(DWORD dwDate, int nKType)
{
    switch (nKType) {
    case KTYPE_WEEK: {
        std::int64_t t = *plat::MakeLocalTimeStrict(static_cast<int>(dwDate / 10000), static_cast<int>(dwDate / 100 % 100),
                                                    static_cast<int>(dwDate % 100));
        t -= (plat::LocalTime(t).tm_wday + 6) % 7 * 86400;
        const std::tm tm = plat::LocalTime(t);
        return static_cast<DWORD>((tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday);
    }
    case KTYPE_MONTH: return dwDate / 100;
    case KTYPE_YEAR: return dwDate / 10000;
    default: return dwDate;
    }
}

} // namespace klinetest
