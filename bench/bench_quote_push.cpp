// Quote pushes for 5,000 subscribed stocks delivered through the callback and stored in the
// stock-data containers: records per second. Once directly on the pushing thread, and once the
// way a view receives them: the callback sends each packet across threads to a window, whose
// handler on the user-interface thread stores the records.
#include "core/DataRequest.h"
#include "core/QuoteMarshal.h"
#include "core/QuotePacket.h"
#include "outside/tallybase/Tallybase.h"
#include "platform/mfc.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

namespace {

// Codes run from 0 to kStocks - 1 both in the store and in the pushed reports, so each pushed
// record has a CReport waiting for it.
constexpr int kStocks = 5000;

// One CReport per stock, found by code.
class CReportStore {
public:
    CReportStore()
    {
        // operator[] makes an empty CReport for each code up front, so the pushes measure lookups
        // and inserts, not the growth of the map.
        for (int i = 0; i < kStocks; ++i)
            m_reports[i];
    }
    void Store(const quote_packet_t* p)
    {
        if (p->m_nType != PK_REPORT)
            return;
        for (const report_t& r : GetPacketRecords<report_t>(p)) {
            // The text code becomes the map's key: "000042" finds entry 42. The market is not part
            // of the key, and a record whose code has no entry is dropped.
            const auto it = m_reports.find(std::atoi(r.m_szCode));
            if (it != m_reports.end())
                it->second.InsertReportSort(r);
        }
    }

private:
    std::map<int, CReport> m_reports;
};

class CDirectReceiver final : public IQuoteDataCallBack {
public:
    void OnQuoteData(void* pPacket) override { m_store.Store(static_cast<const quote_packet_t*>(pPacket)); }

private:
    CReportStore m_store;
};

// A view's window: stores what WM_QUOTE_DATA brings.
class CStoringWnd : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_QUOTE_DATA) {
            m_store.Store(reinterpret_cast<const quote_packet_t*>(lParam));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    CReportStore m_store;
};

// The user-interface thread: owns the window and runs its loop.
class CUiThread {
public:
    CUiThread()
    {
        // Started in the body, once the other members are initialized, because the thread writes
        // to them.
        m_thread = std::thread([this] {
            // Messages sent to a window are handled on the thread that created it, so the window
            // is created, served and destroyed here.
            CStoringWnd wnd;
            wnd.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
            m_hWnd = wnd.m_hWnd;
            m_nThreadId = GetCurrentThreadId();
            // Set last: the atomic store publishes the plain members m_hWnd and m_nThreadId to the
            // constructor, which returns only after seeing the flag.
            m_bReady = true;
            plat::RunMessageLoop();
            wnd.DestroyWindow();
        });
        while (!m_bReady)
            std::this_thread::yield();
    }
    ~CUiThread()
    {
        // WM_QUIT ends the loop, and the join then waits until the thread has destroyed its
        // window.
        PostThreadMessage(m_nThreadId, WM_QUIT, 0, 0);
        m_thread.join();
    }
    HWND Wnd() const { return m_hWnd; }

private:
    std::thread m_thread;
    std::atomic<bool> m_bReady{false};
    HWND m_hWnd = nullptr;
    DWORD m_nThreadId = 0;
};

class CMarshallingReceiver final : public IQuoteDataCallBack {
public:
    explicit CMarshallingReceiver(HWND hWnd) : m_hWnd(hWnd) {}
    void OnQuoteData(void* pPacket) override { MarshalQuotePacket(m_hWnd, pPacket); }

private:
    HWND m_hWnd;
};

std::vector<report_t> MakeReports()
{
    std::vector<report_t> reports(kStocks);
    for (int i = 0; i < kStocks; ++i) {
        reports[i].m_dwMarket = MARKET_SHSE;
        std::snprintf(reports[i].m_szCode, sizeof(reports[i].m_szCode), "%06d", i);
        // Prices run from 10.00 to 10.99 and repeat every 100 stocks: stock 250 gets 10.50.
        reports[i].m_fPrice = 10.0f + static_cast<float>(i % 100) * 0.01f;
    }
    return reports;
}

void PushAll(benchmark::State& state, IQuoteDataCallBack* callback)
{
    std::vector<report_t> reports = MakeReports();
    std::int32_t t = 1704853800;
    for (auto _ : state) {
        // The same records are restamped for each push, so a receiver must be done with them when
        // OnQuoteData returns. The stamping is inside the measured time.
        for (report_t& r : reports)
            r.m_time = t;
        t += 3;
        quote_packet_t packet{};
        packet.m_nType = PK_REPORT;
        packet.m_nCount = kStocks;
        packet.m_pData = reports.data();
        packet.m_nDataLen = reports.size() * sizeof(report_t);
        callback->OnQuoteData(&packet);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kStocks);
}

void BM_QuotePush5000(benchmark::State& state)
{
    CDirectReceiver receiver;
    PushAll(state, &receiver);
}
BENCHMARK(BM_QuotePush5000)->Unit(benchmark::kMillisecond);

void BM_QuotePush5000ThroughWindow(benchmark::State& state)
{
    // Declared before the receiver and so destroyed after it: the window exists for as long as
    // packets are sent to it.
    CUiThread ui;
    CMarshallingReceiver receiver(ui.Wnd());
    PushAll(state, &receiver);
}
// Wall time, because the records are stored on the other thread, whose CPU time the benchmark
// thread's own clock does not count.
BENCHMARK(BM_QuotePush5000ThroughWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
