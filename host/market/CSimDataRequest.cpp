/*
 * Turns request and subscription calls into packets of simulated market data. A request normally
 * resolves its stock on the calling thread and queues a job with Post. ThreadMain later runs the
 * job at the clock time of that moment and hands its packets to Deliver. Subscription calls edit
 * sets of stock indexes or categories, which Pushes copies and turns into packets as the market
 * clock advances. Receivers, the job queue and the subscriptions each have their own mutex, and a
 * method releases one before it takes another, so a receiver can make new requests from inside its
 * callback.
 */
#include "host/market/CSimDataRequest.h"

#include "host/market/SimCalendar.h"
#include "host/market/SimCategoryIds.h"
#include "outside/ticksmith/Ticksmith.h"
#include "platform/base/chinatime.h"
#include "platform/base/debug.h"

#include <algorithm>
#include <chrono>
#include <cstring>

using namespace simmarket;

namespace {

// Push periods in seconds of the market clock.
constexpr std::int64_t kQuotePeriod = 3;
// This period and the next two are tested only when a quote push is due, so they take effect in
// steps of at least kQuotePeriod.
constexpr std::int64_t kRankingPeriod = 6;
constexpr std::int64_t kFundFlowListPeriod = 30;
constexpr std::int64_t kNewsPeriod = 60;
// Real time, unlike the periods above: the longest the data thread sleeps without a job before it
// looks at the market clock again.
constexpr auto kThreadTick = std::chrono::milliseconds(20);

// Maps keys to market indexes in the order given. Unknown keys are dropped silently and a null
// array gives an empty list. Duplicates stay, so a stock named twice appears twice in an immediate
// answer, though a subscription set holds it once.
std::vector<int> Keys(const CSimMarket& market, const stockkey_t* pKeys, int nCount)
{
    std::vector<int> out;
    for (int i = 0; pKeys && i < nCount; ++i) {
        const int index = market.Find(pKeys[i]);
        if (index >= 0)
            out.push_back(index);
    }
    return out;
}

// pContext must be the CSimDataRequest pointer that RegisterWithTicksmith stores in pContext; the
// cast from void* cannot check this.
ICategoryMgr* AssociateOf(void* pContext, const char* szCode, DWORD dwMarket)
{
    return static_cast<CSimDataRequest*>(pContext)->Categories().ForStock(MakeStockKey(dwMarket, szCode), true);
}

// Builds a packet whose data is the head followed directly by the raw records. T is copied byte by
// byte, so it must be a plain structure without pointers to owned memory. nCount goes into the
// packet as given and is not derived from nBytes, because some packet types count heads rather
// than records.
template <typename T>
CSimPacket WithHead(int nType, const T& head, const void* pRecords, std::size_t nBytes, int nCount)
{
    CSimPacket p;
    p.nType = nType;
    p.nCount = nCount;
    p.data.resize(sizeof(T) + nBytes);
    std::memcpy(p.data.data(), &head, sizeof(T));
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (nBytes)
        std::memcpy(p.data.data() + sizeof(T), pRecords, nBytes);
    return p;
}

} // namespace

// The categories and tables are constructed from m_market, so it has to stay declared before them
// in the class: members are initialised in declaration order, not in the order of this list.
CSimDataRequest::CSimDataRequest(std::uint64_t seed)
    : m_market(seed), m_categories(m_market), m_codeTable(m_market), m_financeTable(m_market),
      m_ratingTable(m_market), m_drSource(m_market)
{
}

CSimDataRequest::~CSimDataRequest() { Stop(); }

// A second call while the thread exists does nothing. After Stop has joined the thread it is no
// longer joinable, so Start can run it again, and m_bStop is cleared first or the new thread would
// leave at once.
void CSimDataRequest::Start()
{
    std::lock_guard lock(m_jobMutex);
    if (m_thread.joinable())
        return;
    m_bStop = false;
    m_thread = std::thread([this] { ThreadMain(); });
}

// Drops what is still queued but does not interrupt a batch the thread has already taken: the join
// waits until those jobs and their deliveries are done.
void CSimDataRequest::Stop()
{
    {
        std::lock_guard lock(m_jobMutex);
        m_bStop = true;
        // Only the queued jobs are subtracted, since the thread counts down the ones it has taken.
        // With 3 queued and 2 taken the counter goes from 5 to 2 here, and the thread brings it to
        // 0.
        m_nPendingJobs -= static_cast<int>(m_jobs.size());
        m_jobs.clear();
    }
    m_jobCv.notify_all();
    // A callback may call Stop on the data thread itself; a thread cannot join itself, so the join
    // is left out there and the loop ends when it next sees m_bStop.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

void CSimDataRequest::SetSentMessagePump(std::function<void()> pump)
{
    std::lock_guard lock(m_receiverMutex);
    m_pump = std::move(pump);
}

// RemoveCallBack calls the check while it holds m_receiverMutex, which is not recursive, so the
// check must not add or remove callbacks or set the pump.
void CSimDataRequest::SetInSentMessageCheck(std::function<bool()> check)
{
    std::lock_guard lock(m_receiverMutex);
    m_inSentMessage = std::move(check);
}

// The services point at members of this object and at the object itself, so they are valid only as
// long as it lives.
void CSimDataRequest::RegisterWithTicksmith()
{
    TicksmithServices services;
    services.pCategories = m_categories.Tree();
    services.pCodeTable = &m_codeTable;
    services.pDataRequest = this;
    services.pfnAssociate = AssociateOf;
    services.pContext = this;
    TicksmithRegister(&services);
}

std::int64_t CSimDataRequest::DefaultClockStartMs(std::int64_t realNowMs)
{
    // The real time is in milliseconds and the calendar works in seconds, hence the division here
    // and the multiplication below. 10:30 is 37800 seconds after the start of the day.
    const int day = TradingDayOnOrBefore(DayOfTime(realNowMs / 1000));
    return (DayStartUtc(day) + 10 * 3600 + 30 * 60) * 1000;
}

// Callbacks and delivery ----------------------------------------------------------------------

void CSimDataRequest::AddCallBack(IQuoteDataCallBack* pCallBack)
{
    if (!pCallBack)
        return;
    // A pointer that is already registered is left alone, so no receiver gets a packet twice. The
    // callback object is not owned and must be removed before it is destroyed.
    std::lock_guard lock(m_receiverMutex);
    for (const auto& r : m_receivers)
        if (r->pCallBack == pCallBack)
            return;
    m_receivers.push_back(std::make_shared<Receiver>(Receiver{pCallBack}));
}

// Takes the receiver off the list and then waits until no delivery to it is running, so that the
// caller may destroy the callback afterwards. Removing an unknown pointer does nothing.
void CSimDataRequest::RemoveCallBack(IQuoteDataCallBack* pCallBack)
{
    std::unique_lock lock(m_receiverMutex);
    const auto it = std::find_if(m_receivers.begin(), m_receivers.end(),
                                 [&](const auto& r) { return r->pCallBack == pCallBack; });
    if (it == m_receivers.end())
        return;
    // Keeps the record alive after the erase: the wait below reads nActive, and a snapshot in
    // Deliver may still refer to the same record and must find bRemoved set.
    const std::shared_ptr<Receiver> receiver = *it;
    receiver->bRemoved = true;
    m_receivers.erase(it);
    // On the data thread the delivery in flight, if any, is further up this very stack; on a
    // thread that is handling a packet sent to it, the delivery in flight waits for this stack.
    if (std::this_thread::get_id() == m_dataThreadId.load() || (m_inSentMessage && m_inSentMessage()))
        return;
    while (receiver->nActive > 0) {
        if (m_pump) {
            // The pump runs on a copy and without the lock, because the messages it serves may
            // call back into this object, and the data thread needs the lock to count its delivery
            // down.
            const std::function<void()> pump = m_pump;
            lock.unlock();
            pump();
            lock.lock();
            if (receiver->nActive == 0)
                break;
        }
        // The time limit matters as much as the notification: a send that arrives during the wait
        // notifies nobody, so the loop has to wake up and run the pump again.
        m_receiverCv.wait_for(lock, std::chrono::milliseconds(1));
    }
}

// Hands one packet to the receivers registered at this moment. The data pointer refers to the
// packet's own buffer, or is null when there is no data, and is valid only during the call.
void CSimDataRequest::Deliver(const CSimPacket& packet)
{
    quote_packet_t p{};
    p.m_nType = packet.nType;
    p.m_nCount = packet.nCount;
    p.m_pData = packet.data.empty() ? nullptr : const_cast<BYTE*>(packet.data.data());
    p.m_nDataLen = packet.data.size();
    std::vector<std::shared_ptr<Receiver>> snapshot;
    {
        std::lock_guard lock(m_receiverMutex);
        // Callbacks may add or remove receivers, which would invalidate an iteration over
        // m_receivers. The copied shared pointers keep removed records alive until the loop has
        // passed them.
        snapshot = m_receivers;
    }
    for (const auto& r : snapshot) {
        {
            // Testing bRemoved and raising nActive under one lock closes the gap to
            // RemoveCallBack: either the removal came first and the receiver is skipped, or the
            // delivery is counted and the removal sees it.
            std::lock_guard lock(m_receiverMutex);
            if (r->bRemoved)
                continue;
            ++r->nActive;
        }
        const auto started = std::chrono::steady_clock::now();
        r->pCallBack->OnQuoteData(&p);
        if (m_deliveryObserver)
            m_deliveryObserver(std::chrono::steady_clock::now() - started);
        {
            std::lock_guard lock(m_receiverMutex);
            --r->nActive;
        }
        m_receiverCv.notify_all();
    }
}

// The counter rises under the same lock that makes the job visible, so the data thread cannot
// count the job down before it has been counted up.
void CSimDataRequest::Post(Job job)
{
    {
        std::lock_guard lock(m_jobMutex);
        m_jobs.push_back(std::move(job));
        ++m_nPendingJobs;
    }
    m_jobCv.notify_all();
}

// Each round runs the queued jobs first and then, if enough market time has passed, one push. Jobs
// and callbacks run without m_jobMutex, so a callback may post further requests, which wait for
// the next round.
void CSimDataRequest::ThreadMain()
{
    m_dataThreadId = std::this_thread::get_id();
    std::int64_t lastPush = plat::Now();
    for (;;) {
        std::deque<Job> jobs;
        {
            std::unique_lock lock(m_jobMutex);
            m_jobCv.wait_for(lock, kThreadTick, [&] { return m_bStop || !m_jobs.empty(); });
            if (m_bStop)
                break;
            jobs.swap(m_jobs);
        }
        for (Job& job : jobs) {
            for (const CSimPacket& packet : job(plat::Now()))
                Deliver(packet);
            // Counted down only after the job's packets have been delivered, so IsIdle stays false
            // until the answer has reached the receivers.
            --m_nPendingJobs;
        }
        const std::int64_t now = plat::Now();
        // Without this, pushes would stop until the clock had caught up with the old lastPush. A
        // jump forward needs no such care: it gives one push for the whole gap, not a series.
        if (now < lastPush) // the clock was set back
            lastPush = now;
        if (now - lastPush >= kQuotePeriod) {
            for (const CSimPacket& packet : Pushes(lastPush, now))
                Deliver(packet);
            lastPush = now;
        }
    }
    // The system may reuse the id of a finished thread; RemoveCallBack on such a thread would
    // otherwise take itself for the data thread and skip its wait.
    m_dataThreadId = std::thread::id();
}

// Collects what the subscribers are due for the step from one push to the next; outside the
// session that is nothing. ThreadMain passes the end of one step as the start of the next.
std::vector<CSimPacket> CSimDataRequest::Pushes(std::int64_t from, std::int64_t to)
{
    std::vector<CSimPacket> out;
    if (!CSimMarket::InSession(to))
        return out;
    std::set<int> quotes, fundFlow, fundFlowList, rankings;
    std::map<int, DWORD> fields;
    DWORD dwAlerts = 0;
    {
        // Copies the subscriptions so that the market is computed without the lock and threads
        // that subscribe meanwhile do not wait for it.
        std::lock_guard lock(m_subMutex);
        quotes = m_quoteSubs;
        fields = m_fieldSubs;
        fundFlow = m_fundFlowSubs;
        fundFlowList = m_fundFlowListSubs;
        rankings = m_rankingSubs;
        dwAlerts = m_dwAlertMask;
    }
    // True when a multiple of the period lies after from and up to to. With a period of 6, the
    // step 10 to 13 crosses 12 (1 against 2), while 12 to 15 does not (2 and 2). Several multiples
    // in one long step still count once.
    const auto crossed = [&](std::int64_t period) { return from / period != to / period; };
    if (!quotes.empty()) {
        std::vector<report_t> reports;
        for (int i : quotes)
            reports.push_back(m_market.Quote(i, to));
        out.push_back(MakePacket(PK_REPORT, reports));
    }
    // One packet carries one mask, so stocks are grouped by theirs: stocks 1 and 4 with mask 0x3
    // and stock 2 with 0x5 give two packets.
    std::map<DWORD, std::vector<report_t>> byMask;
    for (const auto& [index, mask] : fields)
        byMask[mask].push_back(m_market.Quote(index, to));
    for (const auto& [mask, reports] : byMask) {
        const report_fields_head_t head{mask, static_cast<std::int32_t>(reports.size())};
        // The packet count is 1 because there is one head; the number of reports is in the head
        // itself.
        out.push_back(WithHead(PK_REPORT_FIELDS, head, reports.data(), reports.size() * sizeof(report_t), 1));
    }
    if (!fundFlow.empty()) {
        std::vector<ffsnap_t> snaps;
        for (int i : fundFlow)
            snaps.push_back(m_market.FundFlowSnap(i, to));
        out.push_back(MakePacket(PK_FF_MINUTE, snaps));
    }
    if (!fundFlowList.empty() && crossed(kFundFlowListPeriod)) {
        std::vector<fflist_t> rows;
        for (int i : fundFlowList)
            rows.push_back(m_market.FundFlowRow(i, to));
        out.push_back(MakePacket(PK_FF_LIST, rows));
    }
    if (crossed(kRankingPeriod))
        for (int category : rankings)
            out.push_back(MakePacket(PK_RANKINGS_PUSH, m_market.Rankings(category, to)));
    // Alerts follow every push step rather than a period of their own, and each one travels in its
    // own packet.
    if (dwAlerts)
        for (const alert_t& alert : m_market.Alerts(dwAlerts, from, to))
            out.push_back(MakePacket(PK_ALERT, std::vector<alert_t>{alert}));
    if (crossed(kNewsPeriod)) {
        const std::vector<newsindex_t> news = m_market.News(-1, from + 1, to);
        if (!news.empty())
            out.push_back(MakePacket(PK_NEWS_INDEX, news));
    }
    return out;
}

// Tables and categories --------------------------------------------------------------------

int CSimDataRequest::Resolve(const stockkey_t* pKey, const char* szRequest) const
{
    const int index = pKey ? m_market.Find(*pKey) : -1;
    // The code is copied up to 16 characters because the field need not end with a zero.
    if (index < 0)
        TRACE(L"SimDataRequest %S: unknown stock %S\n", szRequest, pKey ? std::string(pKey->m_szCode, strnlen(pKey->m_szCode, 16)).c_str() : "(null)");
    return index;
}

// Appends the stock at the end of the list. An unknown code or one already listed changes nothing,
// and the observer is not called.
void CSimDataRequest::AddSelfSelectStk(const char* szCode, DWORD dwMarket)
{
    const int index = m_market.Universe().Find(dwMarket, szCode);
    std::vector<int> own = m_market.OwnStocks();
    if (index >= 0 && std::find(own.begin(), own.end(), index) == own.end()) {
        own.push_back(index);
        m_market.SetOwnStocks(own);
        if (m_ownObserver)
            m_ownObserver(OwnStockKeys());
    }
}

void CSimDataRequest::DelSelfSelectStk(const char* szCode, DWORD dwMarket)
{
    const int index = m_market.Universe().Find(dwMarket, szCode);
    std::vector<int> own = m_market.OwnStocks();
    // An unknown code gives a negative index, which the methods here never store in the list, so
    // nothing matches and the call ends without touching the list or calling the observer.
    const auto removed = std::remove(own.begin(), own.end(), index);
    if (removed == own.end())
        return;
    own.erase(removed, own.end());
    m_market.SetOwnStocks(own);
    if (m_ownObserver)
        m_ownObserver(OwnStockKeys());
}

std::vector<stockkey_t> CSimDataRequest::OwnStockKeys() const
{
    std::vector<stockkey_t> keys;
    for (int i : m_market.OwnStocks())
        if (const auto* s = m_market.Universe().Get(i))
            keys.push_back(s->key);
    return keys;
}

void CSimDataRequest::SetOwnStockKeys(const std::vector<stockkey_t>& keys)
{
    std::vector<int> own;
    // The first occurrence decides the position: keys A, B, A give the list A, B.
    for (const stockkey_t& key : keys)
        if (const int i = m_market.Universe().Find(key.m_dwMarket, key.m_szCode);
            i >= 0 && std::find(own.begin(), own.end(), i) == own.end())
            own.push_back(i);
    m_market.SetOwnStocks(std::move(own));
}

void CSimDataRequest::SetDeliveryObserver(std::function<void(std::chrono::nanoseconds)> observer)
{
    // Stored without a lock, and Deliver reads it without one too, which is why it has to be in
    // place before the data thread runs.
    m_deliveryObserver = std::move(observer);
}

void CSimDataRequest::SetOwnStocksObserver(std::function<void(const std::vector<stockkey_t>&)> observer)
{
    m_ownObserver = std::move(observer);
}

bool CSimDataRequest::CheckStock(const char* szCode, DWORD dwMarket)
{
    return m_market.Universe().Find(dwMarket, szCode) >= 0;
}

ICategoryMgr* CSimDataRequest::GetBlockRoot() { return m_categories.SectorTree(); }
// This and the next three getters return addresses of members: the caller must not delete them or
// use them after this object is gone.
IStkCodeTable* CSimDataRequest::GetCodeTable() { return &m_codeTable; }
IFinanceTable* CSimDataRequest::GetFinanceTable() { return &m_financeTable; }
IRatingTable* CSimDataRequest::GetRatingTable() { return &m_ratingTable; }
IDRDataSource* CSimDataRequest::GetDRDataSource() { return &m_drSource; }
ICategoryMgr* CSimDataRequest::GetCategory(int nCategory) { return m_categories.ForSource(nCategory); }
ICategoryMgr* CSimDataRequest::GetStockCategories(stockkey_t key) { return m_categories.ForStock(key, false); }

// Subscriptions ------------------------------------------------------------------------------

void CSimDataRequest::Subscribe(const stockkey_t* pKeys, int nCount, int nMode)
{
    // Resolved before the lock is taken, so m_subMutex covers only the edit of the set.
    const std::vector<int> keys = Keys(m_market, pKeys, nCount);
    {
        std::lock_guard lock(m_subMutex);
        for (int i : keys) {
            if (nMode == SUBSCRIBE_CANCEL)
                m_quoteSubs.erase(i);
            else if (nMode == SUBSCRIBE_BEGIN || nMode == SUBSCRIBE_END || nMode == SUBSCRIBE_ONCE)
                m_quoteSubs.insert(i);
        }
    }
    // The mode that closes a view's requests subscribes too (a K-line view sends no other), and
    // both are answered with the quotes as they stand.
    if ((nMode != SUBSCRIBE_BEGIN && nMode != SUBSCRIBE_END) || keys.empty())
        return;
    // The indexes are captured by value because pKeys belongs to the caller and may be gone when
    // the job runs. The quotes are those of the moment of answering, not of the call.
    Post([this, keys](std::int64_t now) {
        std::vector<report_t> reports;
        for (int i : keys)
            reports.push_back(m_market.Quote(i, now));
        return std::vector<CSimPacket>{MakePacket(PK_REPORT, reports)};
    });
}

// Each stock has one mask: a new one replaces the old, so 0x3 followed by 0x5 leaves 0x5, and 0
// ends the subscription without an answer.
void CSimDataRequest::SubscribeFields(const stockkey_t* pKeys, int nCount, DWORD dwFieldMask)
{
    const std::vector<int> keys = Keys(m_market, pKeys, nCount);
    {
        std::lock_guard lock(m_subMutex);
        for (int i : keys) {
            if (dwFieldMask == 0)
                m_fieldSubs.erase(i);
            else
                m_fieldSubs[i] = dwFieldMask;
        }
    }
    if (dwFieldMask == 0 || keys.empty())
        return;
    Post([this, keys, dwFieldMask](std::int64_t now) {
        std::vector<report_t> reports;
        for (int i : keys)
            reports.push_back(m_market.Quote(i, now));
        const report_fields_head_t head{dwFieldMask, static_cast<std::int32_t>(reports.size())};
        return std::vector<CSimPacket>{
            WithHead(PK_REPORT_FIELDS, head, reports.data(), reports.size() * sizeof(report_t), 1)};
    });
}

// SUBSCRIBE_END neither subscribes nor answers here, unlike in Subscribe. The immediate answer has
// the same packet type as the later pushes, so a receiver needs only one handler.
void CSimDataRequest::SubscribeFundFlow(const stockkey_t* pKey, int nCount, int nMode)
{
    const std::vector<int> keys = Keys(m_market, pKey, nCount);
    {
        std::lock_guard lock(m_subMutex);
        for (int i : keys) {
            if (nMode == SUBSCRIBE_CANCEL)
                m_fundFlowSubs.erase(i);
            else if (nMode == SUBSCRIBE_BEGIN || nMode == SUBSCRIBE_ONCE)
                m_fundFlowSubs.insert(i);
        }
    }
    if ((nMode != SUBSCRIBE_BEGIN && nMode != SUBSCRIBE_ONCE) || keys.empty())
        return;
    Post([this, keys](std::int64_t now) {
        std::vector<ffsnap_t> snaps;
        for (int i : keys)
            snaps.push_back(m_market.FundFlowSnap(i, now));
        return std::vector<CSimPacket>{MakePacket(PK_FF_MINUTE, snaps)};
    });
}

// Every mode except SUBSCRIBE_CANCEL subscribes and is answered at once; later rows come only when
// a push step crosses kFundFlowListPeriod.
void CSimDataRequest::SubscribeFundFlowList(const stockkey_t* pKeys, int nCount, int nMode)
{
    const std::vector<int> keys = Keys(m_market, pKeys, nCount);
    {
        std::lock_guard lock(m_subMutex);
        for (int i : keys) {
            if (nMode == SUBSCRIBE_CANCEL)
                m_fundFlowListSubs.erase(i);
            else
                m_fundFlowListSubs.insert(i);
        }
    }
    if (nMode == SUBSCRIBE_CANCEL || keys.empty())
        return;
    Post([this, keys](std::int64_t now) {
        std::vector<fflist_t> rows;
        for (int i : keys)
            rows.push_back(m_market.FundFlowRow(i, now));
        return std::vector<CSimPacket>{MakePacket(PK_FF_LIST, rows)};
    });
}

void CSimDataRequest::SubscribeAlerts(DWORD dwTypeMask)
{
    std::lock_guard lock(m_subMutex);
    // Masks add up over calls and the top eight bits are dropped: 0x1 followed by 0x80000002
    // leaves 0x3. There is no immediate answer; alerts come with the pushes.
    m_dwAlertMask |= dwTypeMask & 0x00FFFFFFu;
}

// Requests -----------------------------------------------------------------------------------

void CSimDataRequest::RequestSort(int nCategory, int nReportItem, int nOrder, int nStart, int nCount)
{
    Post([=, this](std::int64_t now) {
        return std::vector<CSimPacket>{
            MakePacket(PK_SORT_RESULT, m_market.Sort(nCategory, nReportItem, nOrder, nStart, nCount, now))};
    });
}

void CSimDataRequest::RequestSortEx(int nCategory, int nReportItem, int nOrder, int nStart, int nCount)
{
    RequestSort(nCategory, nReportItem, nOrder, nStart, nCount);
}

void CSimDataRequest::RequestDeals(const stockkey_t* pKey, int nPaging)
{
    const int index = Resolve(pKey, "RequestDeals");
    if (index < 0)
        return;
    Post([this, index](std::int64_t now) {
        int pages = 0;
        const std::vector<deal_data_t> deals = m_market.DealPage(index, now, 0, &pages);
        // The head carries the total number of pages and a bit for the page sent, here bit 0 for
        // page 0, in the form RequestDealPages uses too.
        const deals_head_t head{pages, 1u, 0};
        return std::vector<CSimPacket>{WithHead(PK_DEALS, head, deals.data(), deals.size() * sizeof(deal_data_t),
                                                static_cast<int>(deals.size()))};
    });
}

// Sends the pages that were neither received nor requested before, one packet each, with bit n
// standing for page n. For 5 pages, all is 0x1F; with 0x03 received and 0x04 requested, wanted is
// 0x18, so pages 3 and 4 are sent and *pdwRequested becomes 0x1C.
void CSimDataRequest::RequestDealPages(const stockkey_t* pKey, int nPageCount, DWORD dwReceived, DWORD* pdwRequested)
{
    const int index = Resolve(pKey, "RequestDeals pages");
    if (index < 0)
        return;
    int pages = 0;
    m_market.DealPage(index, plat::Now(), 0, &pages);
    // Zero, a negative count or one beyond the existing pages means all pages. If there are none,
    // the mask is 0 and nothing is queued.
    if (nPageCount <= 0 || nPageCount > pages)
        nPageCount = pages;
    // Shifting a 32-bit value by 32 is undefined, so 32 pages and more take the full mask
    // directly.
    const DWORD all = nPageCount >= 32 ? 0xFFFFFFFFu : (1u << nPageCount) - 1;
    const DWORD already = pdwRequested ? *pdwRequested : 0;
    const DWORD wanted = all & ~dwReceived & ~already;
    // Updated on the calling thread before the job is queued, so a repeated call does not ask for
    // the same pages while the answer is still pending.
    if (pdwRequested)
        *pdwRequested = already | wanted;
    if (!wanted)
        return;
    Post([this, index, wanted](std::int64_t now) {
        std::vector<CSimPacket> out;
        for (int page = 0; page < 32; ++page) {
            if (!(wanted & (1u << page)))
                continue;
            int count = 0;
            const std::vector<deal_data_t> deals = m_market.DealPage(index, now, page, &count);
            const deals_head_t head{count, 1u << page, 0};
            out.push_back(WithHead(PK_DEALS, head, deals.data(), deals.size() * sizeof(deal_data_t),
                                   static_cast<int>(deals.size())));
        }
        return out;
    });
}

void CSimDataRequest::RequestDealsBackward(const stockkey_t* pKey, int nPageCount, DWORD dwReceived,
                                           DWORD* pdwRequested, int nPaging)
{
    RequestDealPages(pKey, nPageCount, dwReceived, pdwRequested);
}

void CSimDataRequest::RequestDealsForward(const stockkey_t* pKey, int nPageCount, DWORD dwReceived,
                                          DWORD* pdwRequested, int nPaging)
{
    RequestDealPages(pKey, nPageCount, dwReceived, pdwRequested);
}

void CSimDataRequest::RequestMinute(const stockkey_t* pKey, int nFromTime, int nPaging)
{
    const int index = Resolve(pKey, "RequestMinute");
    if (index < 0)
        return;
    // Both packets use one day and one time, so they describe the same state; PK_MINUTE is
    // delivered first.
    Post([this, index](std::int64_t now) {
        const int day = CSimMarket::SessionDay(now);
        return std::vector<CSimPacket>{MakePacket(PK_MINUTE, m_market.Minutes(index, day, now)),
                                       MakePacket(PK_MINUTE_OWN, m_market.ExtMinutes(index, day, now))};
    });
}

// Shared by the nine RequestKData methods. period selects the bars and nKind becomes the packet
// type by which receivers tell them apart, so the two must be passed as a matching pair.
void CSimDataRequest::RequestBars(const stockkey_t* pKey, SimPeriod period, int nKind, int nDate, int nCount)
{
    const int index = Resolve(pKey, "RequestKData");
    if (index < 0)
        return;
    Post([=, this](std::int64_t now) {
        return std::vector<CSimPacket>{MakePacket(nKind, m_market.Bars(index, period, nDate, nCount, now))};
    });
}

void CSimDataRequest::RequestKDataDay(const stockkey_t* pKey, int nDate, int nCount, int)
{
    RequestBars(pKey, SimPeriod::Day, PK_KDATA_DAY, nDate, nCount);
}
void CSimDataRequest::RequestKDataWeek(const stockkey_t* pKey, int nDate, int nCount, int)
{
    RequestBars(pKey, SimPeriod::Week, PK_KDATA_WEEK, nDate, nCount);
}
void CSimDataRequest::RequestKDataMonth(const stockkey_t* pKey, int nDate, int nCount, int)
{
    RequestBars(pKey, SimPeriod::Month, PK_KDATA_MONTH, nDate, nCount);
}
void CSimDataRequest::RequestKDataYear(const stockkey_t* pKey, int nDate, int nCount, int)
{
    RequestBars(pKey, SimPeriod::Year, PK_KDATA_YEAR, nDate, nCount);
}
void CSimDataRequest::RequestKData1Min(const stockkey_t* pKey, int nDate, int nCount, int)
{
    RequestBars(pKey, SimPeriod::Min1, PK_KDATA_1MIN, nDate, nCount);
}
void CSimDataRequest::RequestKData5Min(const stockkey_t* pKey, int nDate, int nCount, int)
{
    RequestBars(pKey, SimPeriod::Min5, PK_KDATA_5MIN, nDate, nCount);
}
void CSimDataRequest::RequestKData15Min(const stockkey_t* pKey, int nDate, int nCount, int)
{
    RequestBars(pKey, SimPeriod::Min15, PK_KDATA_15MIN, nDate, nCount);
}
void CSimDataRequest::RequestKData30Min(const stockkey_t* pKey, int nDate, int nCount, int)
{
    RequestBars(pKey, SimPeriod::Min30, PK_KDATA_30MIN, nDate, nCount);
}
void CSimDataRequest::RequestKData60Min(const stockkey_t* pKey, int nDate, int nCount, int)
{
    RequestBars(pKey, SimPeriod::Min60, PK_KDATA_60MIN, nDate, nCount);
}

void CSimDataRequest::RequestRankings(int nCategory)
{
    // Zero or a negative category stands for CATEGORY_HS_A. The category also joins the pushes:
    // the first answer comes as PK_RANKINGS, later ones as PK_RANKINGS_PUSH.
    const int category = nCategory > 0 ? nCategory : CATEGORY_HS_A;
    {
        std::lock_guard lock(m_subMutex);
        m_rankingSubs.insert(category);
    }
    Post([this, category](std::int64_t now) {
        return std::vector<CSimPacket>{MakePacket(PK_RANKINGS, m_market.Rankings(category, now))};
    });
}

void CSimDataRequest::RequestNewsIndex(const stockkey_t* pKey, time_t tSince)
{
    const int index = pKey ? Resolve(pKey, "RequestNewsIndex") : -1;
    // A null key asks for news with index -1, and Resolve also returns -1 for an unknown stock.
    // Without this test an unknown stock would be answered as if no stock had been given.
    if (pKey && index < 0)
        return;
    Post([this, index, tSince](std::int64_t now) {
        return std::vector<CSimPacket>{MakePacket(PK_NEWS_INDEX, m_market.News(index, tSince, now))};
    });
}

void CSimDataRequest::RequestBlockStat(int nGroup)
{
    Post([this, nGroup](std::int64_t now) {
        return std::vector<CSimPacket>{MakePacket(PK_BLOCK_STAT, m_market.BlockStats(nGroup, now))};
    });
}

void CSimDataRequest::RequestPriceTable(const stockkey_t* pKey, int)
{
    const int index = Resolve(pKey, "RequestPriceTable");
    if (index < 0)
        return;
    Post([this, index](std::int64_t now) { return std::vector<CSimPacket>{m_market.PriceTable(index, now)}; });
}

// A positive nDate names the day and is limited to the current session day. Otherwise nDayOffset
// counts trading days back from it: -2 steps back twice, and 0 or a positive offset stays on the
// session day.
void CSimDataRequest::RequestHisMinute(const stockkey_t* pKey, int nDate, int nDayOffset)
{
    const int index = Resolve(pKey, "RequestHisMinute");
    if (index < 0)
        return;
    Post([this, index, nDate, nDayOffset](std::int64_t now) {
        int day = CSimMarket::SessionDay(now);
        if (nDate > 0)
            day = std::min(nDate, day);
        else
            for (int k = 0; k < -nDayOffset; ++k)
                day = PrevTradingDay(day);
        std::vector<minute_t> minutes;
        // The session day ends at now, so no minutes from the future are sent; an earlier day runs
        // to its last second, 86399 after its start. A date without trading is still answered,
        // with an empty packet.
        if (IsTradingDay(day))
            minutes = m_market.Minutes(index, day, day == CSimMarket::SessionDay(now) ? now : DayStartUtc(day) + 86399);
        return std::vector<CSimPacket>{MakePacket(PK_HIS_MINUTE, minutes)};
    });
}

void CSimDataRequest::RequestFundFlowDay(const stockkey_t* pKey, int nDate, int nCount, int)
{
    const int index = Resolve(pKey, "RequestFundFlowDay");
    if (index < 0)
        return;
    Post([=, this](std::int64_t now) {
        return std::vector<CSimPacket>{MakePacket(PK_FF_DAY, m_market.FundFlowDays(index, nDate, nCount, now))};
    });
}

void CSimDataRequest::RequestFundFlowMinute(const stockkey_t* pKey, int, int)
{
    const int index = Resolve(pKey, "RequestFundFlowMinute");
    if (index < 0)
        return;
    // The snapshots use the same packet type as the live pushes, so a receiver gets the history
    // and its continuation through one handler; the raw minutes follow as a second packet.
    Post([this, index](std::int64_t now) {
        return std::vector<CSimPacket>{MakePacket(PK_FF_MINUTE, m_market.FundFlowSnaps(index, now)),
                                       MakePacket(PK_FF_MINUTE_RAW, m_market.FundFlowMinutes(index, now))};
    });
}
