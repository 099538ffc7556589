/*
 * Runs one market data request from command-line arguments against the simulated source and prints
 * the answer as text. RunMarketDump parses the arguments, sets a stepped clock, then turns the key
 * text into both a stock key and a number. Four table requests are answered by direct lookups
 * without starting the source; the others go out after a CCollector is registered and the source
 * started. Packets come back through OnQuoteData, which prints them with PrintQuotePacket, while
 * Wait blocks the caller until they stop coming.
 */
#include "host/market/MarketDump.h"

#include "core/QuotePacket.h"
#include "host/market/CSimDataRequest.h"
#include "platform/base/chinatime.h"
#include "platform/base/clock.h"
#include "platform/base/textcodec.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Record text is GBK and goes through wide characters to UTF-8. CopyRecordText gets the field size
// n as well as the buffer size, and the buffer is then read as a C string, so the copy must leave
// it terminated.
std::string Text(const char* p, std::size_t n)
{
    char buffer[64];
    CopyRecordText(buffer, sizeof(buffer), p, n);
    return plat::WideToUtf8(plat::GbkToWide(buffer));
}

// A market is four characters held in the bytes of a DWORD, so its memory is read directly as
// text. Zero means no market and gives an empty string instead of four NUL characters.
std::string Market(DWORD m) { return std::string(reinterpret_cast<const char*>(&m), m ? 4 : 0); }

std::string When(std::int32_t t)
{
    // Zero and negative times count as not set and print as a dash, not as a date around 1970.
    if (t <= 0)
        return "-";
    const std::tm l = plat::LocalTime(t);
    char buffer[80];
    std::snprintf(buffer, sizeof(buffer), "%04d-%02d-%02d %02d:%02d:%02d", l.tm_year + 1900, l.tm_mon + 1, l.tm_mday,
                  l.tm_hour, l.tm_min, l.tm_sec);
    return buffer;
}

// Fits record types with m_dwMarket and an m_szCode array. The code must be a true array member:
// on a pointer, sizeof would give the pointer's size instead of the field's.
template <typename T>
std::string Key(const T& r)
{
    return Market(r.m_dwMarket) + " " + Text(r.m_szCode, sizeof(r.m_szCode));
}

// Links the source's callbacks to the waiting command. The callback writes the count and the time
// of the last packet under m_mutex, and Wait reads them under the same mutex. The object must be
// unregistered before it is destroyed.
class CCollector final : public IQuoteDataCallBack {
public:
    void OnQuoteData(void* pPacket) override
    {
        // The lock covers the printing too, so the lines of one packet stay together and Wait
        // cannot return halfway through it.
        std::lock_guard lock(m_mutex);
        PrintQuotePacket(static_cast<const quote_packet_t*>(pPacket), m_out);
        ++m_nPackets;
        m_last = std::chrono::steady_clock::now();
        m_cv.notify_all();
    }
    explicit CCollector(std::FILE* out) : m_out(out) {}
    // Waits for the first packet and then for a quiet moment.
    int Wait()
    {
        std::unique_lock lock(m_mutex);
        // The first packet has up to ten seconds. The mutex is released during the sleep, so
        // OnQuoteData can get in, and the predicate covers a packet that came before the wait
        // began. With no packet at all the loop below is skipped and the result is 0.
        m_cv.wait_for(lock, std::chrono::seconds(10), [&] { return m_nPackets > 0; });
        // Each packet moves m_last and so restarts the 150 ms. With packets at 0, 100 and 200 ms
        // the wait is over at about 350 ms, noticed at the next wake-up, up to some 50 ms later.
        // The time is taken from steady_clock, not from the plat clock, which RunMarketDump puts
        // in stepped mode.
        while (m_nPackets > 0 && std::chrono::steady_clock::now() - m_last < std::chrono::milliseconds(150))
            m_cv.wait_for(lock, std::chrono::milliseconds(50));
        return m_nPackets;
    }

private:
    std::FILE* m_out;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    int m_nPackets = 0;
    // Has a meaning once m_nPackets is above 0, which is why Wait tests the count first.
    std::chrono::steady_clock::time_point m_last;
};

// Returns the exit code 2, so that a caller can print the usage and leave in one statement.
int Usage(std::FILE* err)
{
    std::fputs("usage: market-dump REQUEST [KEY] [--count N] [--date YYYYMMDD] [--at YYYYMMDDhhmm] [--seed S]\n"
               "  REQUEST: quote minute deals prices hisminute kday kweek kmonth kyear k1 k5 k15 k30 k60\n"
               "           ffday ffminute fflist finance rating rights news rankings sort blockstat category\n"
               "  KEY: SH600000, SZ000001 or BI500475; rankings, sort and category take a category id,\n"
               "       sort also --item N --order 0|1, blockstat a group\n",
               err);
    return 2;
}

} // namespace

// m_nType decides which record type the packet is read as, so a kind must stand under the case
// with its own type. A null packet prints nothing; an unlisted kind still gets its heading line.
void PrintQuotePacket(const quote_packet_t* p, std::FILE* out)
{
    if (!p)
        return;
    std::fprintf(out, "packet kind %d, %d records\n", p->m_nType, p->m_nCount);
    switch (p->m_nType) {
    case PK_KDATA_DAY: case PK_KDATA_WEEK: case PK_KDATA_MONTH: case PK_KDATA_YEAR: case PK_KDATA_1MIN:
    case PK_KDATA_5MIN: case PK_KDATA_15MIN: case PK_KDATA_30MIN: case PK_KDATA_60MIN:
        for (const kdata_t& k : GetPacketRecords<kdata_t>(p))
            std::fprintf(out, "  %s %u  O %.3f H %.3f L %.3f C %.3f  V %.0f  A %.0f\n", Key(k).c_str(), k.m_date,
                         k.m_fOpen, k.m_fHigh, k.m_fLow, k.m_fClose, k.m_fVolume, k.m_fAmount);
        break;
    case PK_REPORT:
        for (const report_t& r : GetPacketRecords<report_t>(p))
            std::fprintf(out, "  %s %s %s  prev %.3f open %.3f high %.3f low %.3f price %.3f  vol %.0f amount %.0f"
                              "  bid1 %.3f/%.0f ask1 %.3f/%.0f  adv %.0f dec %.0f turnover %.2f%%\n",
                         Key(r).c_str(), Text(r.m_szName, 16).c_str(), When(r.m_time).c_str(), r.m_fPrevClose,
                         r.m_fOpen, r.m_fHigh, r.m_fLow, r.m_fPrice, r.m_fVolume, r.m_fAmount, r.m_fBuyPrice[0],
                         r.m_fBuyVolume[0], r.m_fSellPrice[0], r.m_fSellVolume[0], r.m_fAdvance, r.m_fDecline,
                         r.m_fTurnover);
        break;
    case PK_REPORT_FIELDS: {
        // The range expression of the loop is evaluated once before its body, so mask is already
        // filled when the first record is printed.
        DWORD mask = 0;
        for (const report_t& r : GetReportFieldsRecords(p, &mask))
            std::fprintf(out, "  mask %#x %s price %.3f vol %.0f\n", mask, Key(r).c_str(), r.m_fPrice, r.m_fVolume);
        break;
    }
    case PK_MINUTE: case PK_HIS_MINUTE: case PK_MINUTE_OWN:
        for (const minute_t& m : GetPacketRecords<minute_t>(p))
            std::fprintf(out, "  %s %s  %.3f %.3f %.3f  vol %.0f amount %.0f\n", Key(m).c_str(), When(m.m_time).c_str(),
                         m.m_fHigh, m.m_fLow, m.m_fPrice, m.m_fVolume, m.m_fAmount);
        break;
    case PK_DEALS: {
        deals_head_t head{};
        const auto deals = GetDealRecords(p, &head);
        std::fprintf(out, "  pages %d, page bit %#x\n", head.m_nPageCount, head.m_dwPageBit);
        // Side 2 prints as buy and 3 as sell; other values give a dash.
        for (const deal_data_t& d : deals)
            std::fprintf(out, "  %s %s %.3f x %.0f %s\n", Key(d).c_str(), When(d.m_time).c_str(), d.m_fPrice,
                         d.m_fVolume, d.m_nSide == 2 ? "buy" : d.m_nSide == 3 ? "sell" : "-");
        break;
    }
    case PK_PRICE_TABLE: {
        // The lines of the pairs carry no stock, so it is printed once, from the head.
        price_table_head_t head{};
        const auto pairs = GetPriceTablePairs(p, &head);
        std::fprintf(out, "  %s %d prices\n", Key(head).c_str(), head.m_nCount);
        for (const price_pair_t& pp : pairs)
            std::fprintf(out, "  %.3f  %.0f\n", pp.m_fPrice, pp.m_fVolume);
        break;
    }
    case PK_FF_DAY: case PK_FF_MINUTE_RAW:
        for (const amount_day_data_t& a : GetPacketRecords<amount_day_data_t>(p))
            std::fprintf(out, "  %s %u %s  net %.0f %.0f %.0f %.0f %.0f\n", Key(a).c_str(), a.m_date,
                         When(a.m_time).c_str(), a.m_fNetInflow[0], a.m_fNetInflow[1], a.m_fNetInflow[2],
                         a.m_fNetInflow[3], a.m_fNetInflow[4]);
        break;
    case PK_FF_MINUTE:
        // Each pair of amounts is printed with the sell side first.
        for (const ffsnap_t& f : GetPacketRecords<ffsnap_t>(p))
            std::fprintf(out, "  %s %s  retail %.0f/%.0f  super %.0f/%.0f\n", Key(f).c_str(), When(f.m_time).c_str(),
                         f.m_class[0].m_fSell, f.m_class[0].m_fBuy, f.m_class[4].m_fSell, f.m_class[4].m_fBuy);
        break;
    case PK_FF_LIST:
        for (const fflist_t& f : GetPacketRecords<fflist_t>(p))
            std::fprintf(out, "  %s amount %.0f net %.0f strength %.2f  5d %.0f 10d %.0f 60d %.0f\n", Key(f).c_str(),
                         f.m_fAmount, f.m_fNetInflow, f.m_fStrength, f.m_fNetInflowDays[0], f.m_fNetInflowDays[1],
                         f.m_fNetInflowDays[2]);
        break;
    case PK_NEWS_INDEX:
        for (const newsindex_t& n : GetPacketRecords<newsindex_t>(p))
            std::fprintf(out, "  %s %s #%d %s\n", Key(n).c_str(), When(n.m_time).c_str(), n.m_nNewsId,
                         Text(n.m_szTitle, sizeof(n.m_szTitle)).c_str());
        break;
    case PK_RANKINGS: case PK_RANKINGS_PUSH:
        // One record is a whole ranking: its entries share a line, which the fputc after the inner
        // loop ends.
        for (const sortrank_t& r : GetPacketRecords<sortrank_t>(p)) {
            std::fprintf(out, "  ranking %d:", r.m_nFlag);
            for (const sortrank_entry_t& e : r.m_entries)
                std::fprintf(out, " %s %s %.2f;", Text(e.m_code, 6).c_str(), Text(e.m_szName, 16).c_str(), e.m_fValue);
            std::fputc('\n', out);
        }
        break;
    case PK_SORT_RESULT:
        for (const sortresult_t& s : GetPacketRecords<sortresult_t>(p))
            std::fprintf(out, "  #%d %s (category %d, item %d, order %d)\n", s.m_nPosition, Key(s).c_str(),
                         s.m_nCategory, s.m_byReportItem, s.m_byOrder);
        break;
    case PK_BLOCK_STAT:
        // The leading stock has its own market and code members, so it is put together by hand;
        // Key would give the record's own stock again.
        for (const blockstat_t& b : GetPacketRecords<blockstat_t>(p))
            std::fprintf(out, "  %s %.2f (%.2f%%) rising %.0f%% net %.0f lead %s %s\n", Key(b).c_str(), b.m_fLatest,
                         b.m_fChangePercent, b.m_fRisingShare, b.m_fNetInflow, Market(b.m_dwLeadMarket).c_str(),
                         Text(b.m_szLeadCode, 8).c_str());
        break;
    case PK_ALERT:
        // The high byte of m_wTime is the hour and the low byte the minute: 0x0E05 prints as
        // 14:05.
        for (const alert_t& a : GetPacketRecords<alert_t>(p))
            std::fprintf(out, "  %02d:%02d %s %s %s type %d price %.3f\n", a.m_wTime >> 8, a.m_wTime & 0xFF,
                         Market(a.m_dwMarket).c_str(), Text(a.m_code, 16).c_str(), Text(a.m_name, 16).c_str(),
                         a.m_nType, a.m_fPrice);
        break;
    default:
        std::fprintf(out, "  (kind not decoded)\n");
        break;
    }
}

// Cuts the number apart from the left by division and remainder: 202401150930 gives year 2024,
// month 1, day 15, hour 9 and minute 30. The strict conversion rejects impossible dates, and its
// seconds become milliseconds.
std::optional<std::int64_t> MomentFromDigits(long long v)
{
    const auto t = plat::MakeLocalTimeStrict(static_cast<int>(v / 100000000), static_cast<int>(v / 1000000 % 100),
                                             static_cast<int>(v / 10000 % 100), static_cast<int>(v / 100 % 100),
                                             static_cast<int>(v % 100));
    return t ? std::optional<std::int64_t>(*t * 1000) : std::nullopt;
}

int RunMarketDump(int argc, char** argv, std::FILE* out, std::FILE* err)
{
    // The program name is already gone, so argv[0] is the request itself and the options start at
    // 1.
    if (argc < 1)
        return Usage(err);
    const std::string request = argv[0];
    std::string keyText;
    int count = 0, date = 0, item = 13, order = 1;
    long long at = 0;
    std::uint64_t seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the following argument as the option's value and moves i past it. When none is
        // left it returns null, the option's test fails, and the argument ends in the usage branch
        // because it starts with two dashes. A value is not inspected, so a negative count such as
        // -20 is accepted.
        const auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--count" && (v = next()))
            count = std::atoi(v);
        else if (a == "--date" && (v = next()))
            date = std::atoi(v);
        else if (a == "--at" && (v = next()))
            at = std::atoll(v);
        else if (a == "--seed" && (v = next()))
            seed = std::strtoull(v, nullptr, 10);
        else if (a == "--item" && (v = next()))
            item = std::atoi(v);
        else if (a == "--order" && (v = next()))
            order = std::atoi(v);
        else if (keyText.empty() && a.rfind("--", 0) != 0)
            keyText = a;
        else
            return Usage(err);
    }
    // Read before SetClock below changes the clock, so the default start is derived from the time
    // in force on entry.
    std::int64_t startMs = CSimDataRequest::DefaultClockStartMs(plat::NowUtcMs());
    if (at > 0) {
        const auto t = MomentFromDigits(at);
        if (!t)
            return Usage(err);
        startMs = *t;
    }
    // The clock is set before the source is made and asked, since answers depend on it:
    // CSimDRDataSource::GetDRData, for one, reads plat::Now().
    plat::SetClock(plat::ClockMode::Stepped, startMs);

    stockkey_t key{};
    // Two characters of prefix and at least one of code are needed: SH600000 splits into the
    // prefix SH and the code 600000. A shorter text leaves the key zeroed, with market 0.
    if (keyText.size() >= 3) {
        const DWORD market = MarketFromPrefix(MakePrefix(keyText[0], keyText[1]));
        key = MakeStockKey(market, keyText.substr(2).c_str());
    }
    // The same text read as a category id or group; a stock key such as SH600000 gives 0 here.
    const int number = std::atoi(keyText.c_str());
    CSimDataRequest data(seed);
    // Market 0 means that no stock was named, so requests that take a number or nothing pass. News
    // is exempt and may name a stock the source does not list.
    if (key.m_dwMarket != 0 && !data.CheckStock(key.m_szCode, key.m_dwMarket) && request != "news") {
        std::fprintf(err, "market-dump: unknown stock %s\n", keyText.c_str());
        return 2;
    }
    // Tables answer at once.
    if (request == "finance" || request == "rating" || request == "rights" || request == "category") {
        if (request == "finance") {
            const stockfinance_t* f = data.GetFinanceTable()->Find(key);
            // Without a record nothing is printed, and the exit code is still 0.
            if (f)
                std::fprintf(out, "%s report %u eps %.3f nav %.3f roe %.2f total shares %.0f A shares %.0f\n",
                             Key(*f).c_str(), f->m_dwReportDate, f->m_fEps, f->m_fNetAssetsPerShare, f->m_fRoe,
                             f->m_fTotalShares, f->m_fAShares);
        } else if (request == "rating") {
            const stockrating_t* r = data.GetRatingTable()->Find(key);
            if (r)
                std::fprintf(out, "%s growth %d stars %d forecast %.2f holders %d\n", Key(*r).c_str(),
                             r->m_nGrowthStars, r->m_nRatingStars, r->m_fForecastPrice, r->m_nHolders);
        } else if (request == "rights") {
            std::vector<drdata_t> records;
            data.GetDRDataSource()->GetDRData(&records, key);
            for (const drdata_t& d : records)
                std::fprintf(out, "%s %u bonus %.2f rights %.2f at %.3f dividend %.3f\n", Key(d).c_str(), d.m_date,
                             d.m_fBonus, d.m_fRights, d.m_fRightsPrice, d.m_fDividend);
        } else {
            ICategoryNode* node = data.Categories().Tree()->GetCategory(number);
            if (!node)
                return Usage(err);
            int length = 0;
            // The first call, with no buffer, just asks for the length.
            node->GetStockList(nullptr, &length);
            // The extra byte is the terminator. The second call is told the bare length, so it
            // fills those bytes and adds no NUL: for SH600000 and SZ000001 the length is 17 and
            // the string has 18 bytes.
            std::string text(static_cast<std::size_t>(length) + 1, '\0');
            node->GetStockList(text.data(), &length);
            std::fprintf(out, "%d %s\n%s\n", node->GetId(), plat::WideToUtf8(plat::GbkToWide(node->GetName())).c_str(),
                         text.c_str());
        }
        return 0;
    }

    CCollector collector(out);
    // Registered before Start, so that no packet can arrive without a receiver.
    data.AddCallBack(&collector);
    data.Start();
    const stockkey_t* k = &key;
    // Each branch sends one request, whose answer arrives through the collector. For news the
    // start moment is turned from milliseconds into seconds and moved back one day.
    if (request == "quote") data.Subscribe(k, 1, SUBSCRIBE_BEGIN);
    else if (request == "minute") data.RequestMinute(k, MINUTE_FROM_TIME, 0);
    else if (request == "deals") data.RequestDeals(k, 0);
    else if (request == "prices") data.RequestPriceTable(k, 0);
    else if (request == "hisminute") data.RequestHisMinute(k, date, count);
    else if (request == "kday") data.RequestKDataDay(k, date, count, 0);
    else if (request == "kweek") data.RequestKDataWeek(k, date, count, 0);
    else if (request == "kmonth") data.RequestKDataMonth(k, date, count, 0);
    else if (request == "kyear") data.RequestKDataYear(k, date, count, 0);
    else if (request == "k1") data.RequestKData1Min(k, date, count, 0);
    else if (request == "k5") data.RequestKData5Min(k, date, count, 0);
    else if (request == "k15") data.RequestKData15Min(k, date, count, 0);
    else if (request == "k30") data.RequestKData30Min(k, date, count, 0);
    else if (request == "k60") data.RequestKData60Min(k, date, count, 0);
    else if (request == "ffday") data.RequestFundFlowDay(k, date, count, 0);
    else if (request == "ffminute") data.RequestFundFlowMinute(k, MINUTE_FROM_TIME, 0);
    else if (request == "fflist") data.SubscribeFundFlowList(k, 1, 1);
    else if (request == "news") data.RequestNewsIndex(key.m_dwMarket ? k : nullptr, startMs / 1000 - 86400);
    else if (request == "rankings") data.RequestRankings(number);
    else if (request == "sort") data.RequestSort(number, item, order, 0, count > 0 ? count : 20);
    else if (request == "blockstat") data.RequestBlockStat(number);
    else {
        // The collector is declared after data and so destroyed before it; it has to leave the
        // callback list on this path too.
        data.RemoveCallBack(&collector);
        return Usage(err);
    }
    collector.Wait();
    data.RemoveCallBack(&collector);
    data.Stop();
    return 0;
}
