// The host's data-request object over the simulated market.
//
// Requests are answered on the object's own data thread, after the request call has returned,
// as a quote server would; while the exchanges trade, the thread also pushes quotes, field
// quotes, fund flow, rankings, alerts and news of the subscriptions. Every packet goes to every
// registered callback from the data thread. No lock that RemoveCallBack takes is held while a
// callback runs, and once RemoveCallBack has returned no packet reaches that callback.
//
// A callback that forwards with a cross-thread SendMessage blocks the data thread until the
// user-interface thread has handled the packet. When that thread calls RemoveCallBack meanwhile,
// RemoveCallBack waits for the delivery in flight and runs the sent-message pump between its
// waits, so that the pending send is served; the host installs the pump of its window layer.
// A callback may remove itself (or any other) from inside OnQuoteData on the data thread.
#pragma once

#include "core/DataRequest.h"
#include "host/market/SimCategories.h"
#include "host/market/SimMarket.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

class CSimDataRequest final : public IDataRequest {
public:
    // The market of the seed; the data thread starts with Start.
    explicit CSimDataRequest(std::uint64_t seed);
    ~CSimDataRequest();
    CSimDataRequest(const CSimDataRequest&) = delete;
    CSimDataRequest& operator=(const CSimDataRequest&) = delete;

    void Start();
    // Stops the data thread; requests still queued are dropped.
    void Stop();
    // Called repeatedly while RemoveCallBack waits for a delivery in flight on another thread:
    // it must serve the messages other threads are sending to the calling thread.
    void SetSentMessagePump(std::function<void()> pump);
    // Answers whether the calling thread is handling a message another thread sent it. When a
    // receiver is removed from inside the handler of the very packet being delivered to it, the
    // delivery in flight waits for that handler: RemoveCallBack then returns at once instead of
    // waiting for it (the packet has reached the receiver already, and no later one will).
    void SetInSentMessageCheck(std::function<bool()> check);
    // Registers the market's tables with Ticksmith.
    void RegisterWithTicksmith();
    // A moment in session: the clock's start the host uses by default (10:30 China time of the
    // last trading day on or before the real date), in milliseconds since 1970.
    static std::int64_t DefaultClockStartMs(std::int64_t realNowMs);

    // TRUE while no request waits for its answer and none is being answered.
    bool IsIdle() const { return m_nPendingJobs.load() == 0; }

    const simmarket::CSimMarket& Market() const { return m_market; }
    // The user's own stocks as keys, in their order; replacing them (keys the market does not know
    // are left out) does not call the observer.
    std::vector<stockkey_t> OwnStockKeys() const;
    void SetOwnStockKeys(const std::vector<stockkey_t>& keys);
    // Called with the new list after each change the library makes (AddSelfSelectStk,
    // DelSelfSelectStk), on the thread that made it.
    void SetOwnStocksObserver(std::function<void(const std::vector<stockkey_t>&)> observer);
    // Called on the data thread with the time each delivery of a packet to a receiver took (the
    // receiver's OnQuoteData, which hands the packet to its window's thread). Set before Start.
    void SetDeliveryObserver(std::function<void(std::chrono::nanoseconds)> observer);
    simmarket::CSimCategories& Categories() { return m_categories; }

    // IDataRequest
    DECLARE_DATAREQUEST_OPERATIONS()

private:
    struct Receiver {
        IQuoteDataCallBack* pCallBack;
        int nActive = 0; // deliveries in flight
        bool bRemoved = false;
    };
    using Job = std::function<std::vector<simmarket::CSimPacket>(std::int64_t now)>;

    // Queues a job whose packets the data thread delivers.
    void Post(Job job);
    // The security of a key, or -1 with one debug line.
    int Resolve(const stockkey_t* pKey, const char* szRequest) const;
    void RequestBars(const stockkey_t* pKey, simmarket::SimPeriod period, int nKind, int nDate, int nCount);
    void RequestDealPages(const stockkey_t* pKey, int nPageCount, DWORD dwReceived, DWORD* pdwRequested);
    void Deliver(const simmarket::CSimPacket& packet);
    void ThreadMain();
    std::vector<simmarket::CSimPacket> Pushes(std::int64_t from, std::int64_t to);

    simmarket::CSimMarket m_market;
    simmarket::CSimCategories m_categories;
    simmarket::CSimCodeTable m_codeTable;
    simmarket::CSimFinanceTable m_financeTable;
    simmarket::CSimRatingTable m_ratingTable;
    simmarket::CSimDRDataSource m_drSource;

    std::mutex m_receiverMutex; // guards the receivers; never held while a callback runs
    std::condition_variable m_receiverCv;
    std::vector<std::shared_ptr<Receiver>> m_receivers;
    std::function<void()> m_pump;
    std::function<bool()> m_inSentMessage;
    std::function<void(const std::vector<stockkey_t>&)> m_ownObserver;
    std::function<void(std::chrono::nanoseconds)> m_deliveryObserver;

    std::mutex m_jobMutex;
    std::condition_variable m_jobCv;
    std::deque<Job> m_jobs;
    std::atomic<int> m_nPendingJobs{0}; // queued or being answered
    bool m_bStop = false;
    std::thread m_thread;
    std::atomic<std::thread::id> m_dataThreadId{};

    std::mutex m_subMutex;
    std::set<int> m_quoteSubs;
    std::map<int, DWORD> m_fieldSubs;
    std::set<int> m_fundFlowSubs;
    std::set<int> m_fundFlowListSubs;
    std::set<int> m_rankingSubs;
    DWORD m_dwAlertMask = 0;
};
