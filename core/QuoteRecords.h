// The records of the quote protocol beyond those of the stock-data library (bars, quotes,
// minutes, deals, rights and fund flow live in outside/tallybase/TallyRecords.h), the packet that
// carries them and the packet kinds.
//
// All records are little-endian and packed as listed: market is the 4-character market code of
// stockkey_t, code NUL-terminated ASCII unless said, times 32-bit seconds since 1970, floats
// 32-bit IEEE. Bytes the library does not read are kept as reserved arrays.
#pragma once

#include "outside/tallybase/TallyRecords.h"

#include <cstddef>
#include <cstdint>

// Packet kinds (m_nType of quote_packet_t).
enum : int {
    PK_KDATA_DAY = 2,
    PK_NEWS_INDEX = 6,
    PK_REPORT = 7,
    PK_MINUTE = 8,
    PK_RANKINGS = 11,
    PK_SORT_RESULT = 13,
    PK_BLOCK_STAT = 19,
    PK_HIS_MINUTE = 23,
    PK_KDATA_1MIN = 24,
    PK_FF_MINUTE = 25,
    PK_FF_DAY = 26,
    PK_ALERT = 27,
    PK_FF_MINUTE_RAW = 28,
    PK_FF_LIST = 30,
    PK_RANKINGS_PUSH = 31,
    PK_KDATA_5MIN = 32,
    PK_KDATA_15MIN = 33,
    PK_KDATA_30MIN = 34,
    PK_KDATA_60MIN = 35,
    PK_REPORT_FIELDS = 38,
    PK_DEALS = 39,
    PK_MINUTE_OWN = 40,
    PK_PRICE_TABLE = 41,
    PK_KDATA_WEEK = 42,
    PK_KDATA_MONTH = 43,
    PK_KDATA_YEAR = 44,
};

// Subscription modes of Subscribe and SubscribeFundFlow.
enum : int {
    SUBSCRIBE_BEGIN = 1,  // start the pushes of these stocks (before an item's own requests)
    SUBSCRIBE_CANCEL = 2, // end the pushes of these stocks
    SUBSCRIBE_END = 4,    // closes the sequence after an item's requests
    SUBSCRIBE_ONCE = 5,   // stand-alone subscription of the fund-flow charts
};

// The window message that carries a packet from a callback to its window (lParam = packet).
#define WM_QUOTE_DATA 1501
// Start time of RequestMinute and RequestFundFlowMinute (09:25:00 as hhmmss).
#define MINUTE_FROM_TIME 92500

// Report flags (report_t::m_dwFlags).
constexpr DWORD REPORT_FLAG_NEW_DEAL = 0x20000000;
constexpr DWORD REPORT_FLAG_SIDE_MASK = 0xC0000000;
constexpr DWORD REPORT_FLAG_BUY = 0x80000000;
constexpr DWORD REPORT_FLAG_SELL = 0xC0000000;

// Ranking flags of sortrank_t.
enum : int {
    RANK_RISE = 1,
    RANK_FALL = 2,
    RANK_RISE_5MIN = 4,
    RANK_FALL_5MIN = 8,
    RANK_BIDRATIO_TOP = 16,
    RANK_BIDRATIO_BOTTOM = 32,
    RANK_EXTRA = 64,
    RANK_VOLRATIO = 128,
    RANK_AMOUNT = 256,
    RANK_NETFLOW = 512,
};

// The packet given to IQuoteDataCallBack::OnQuoteData. It and everything it points to belong to
// the sender and are valid only during the call. The first three fields keep their protocol
// offsets; the records pointer, 4 bytes in the protocol, has its own 8-byte field, followed by
// the byte length of the data it points to so that receivers can bound header counts.
struct quote_packet_t {
    DWORD m_dwReserved;
    int m_nType;  // PK_*
    int m_nCount; // number of records
    DWORD m_dwReserved12;
    void* m_pData;          // the records, or a kind-specific header followed by the records
    std::size_t m_nDataLen; // bytes at m_pData
};

static_assert(offsetof(quote_packet_t, m_nType) == 4 && offsetof(quote_packet_t, m_nCount) == 8);

#pragma pack(push, 1)

// Fund-flow snapshot: sell and buy amounts of the five investor classes.
struct ffsnap_t {
    DWORD m_dwMarket;
    char m_szCode[8];
    std::int32_t m_time;
    struct {
        float m_fSell;
        float m_fBuy;
    } m_class[5]; // retail, medium, large, institutional, super-institutional
    BYTE m_reserved56[4];
    DWORD m_dwExtra[6]; // become bytes 40..63 of the derived fund-flow records
};

// News index entry.
struct newsindex_t {
    DWORD m_dwMarket;
    char m_szCode[8]; // empty: market-wide news
    DWORD m_date;     // filled in by the receiver
    std::int32_t m_time;
    std::int32_t m_nNewsId;
    char m_szTitle[104]; // GBK title; not read by the views
};

// One entry of a ranking box; the code has no terminator.
struct sortrank_entry_t {
    BYTE m_reserved0[5];
    DWORD m_dwMarket;
    char m_code[6];
    char m_szName[16]; // GBK, NUL-terminated when shorter than 16 bytes
    float m_fPrice;
    float m_fRefPrice; // the price is drawn in the rise colour above it, in the fall colour below
    float m_fValue;
    BYTE m_reserved43[4];
};

// One ranking box of six entries.
struct sortrank_t {
    std::int32_t m_nFlag; // RANK_*
    sortrank_entry_t m_entries[6];
    BYTE m_reserved286[2];
    WORD m_wValue;
};

// One record of a server ranking (PK_SORT_RESULT).
struct sortresult_t {
    DWORD m_dwMarket;
    char m_szCode[12];
    std::int32_t m_nPosition; // 0 = first
    std::int32_t m_nCategory;
    BYTE m_byReportItem;
    BYTE m_byOrder; // 1 descending, 0 ascending
    BYTE m_reserved26[78];
};

// Sector statistics row (PK_BLOCK_STAT).
struct blockstat_t {
    DWORD m_dwMarket;
    char m_szCode[12];
    float m_fLatest;
    float m_fHigh;
    float m_fLow;
    float m_fPrevClose;
    float m_fChangePercent;
    float m_fWeightedChangePercent;
    float m_fVolume;
    float m_fAmount;
    float m_fTurnover;
    float m_fRiseSpeed;
    BYTE m_reserved56[4];
    float m_fBuyAmount;
    float m_fSellAmount;
    float m_fStrength;
    float m_fBigStrength;
    float m_fNetInflow;
    float m_fRisingShare;
    BYTE m_reserved84[4];
    DWORD m_dwLeadMarket;
    char m_szLeadCode[8];
};

// Fund-flow list row (PK_FF_LIST).
struct fflist_t {
    DWORD m_dwMarket;
    char m_szCode[16];
    float m_fAmount;
    BYTE m_reserved24[8];
    float m_fSellAmount;
    float m_fBuyAmount;
    float m_fStrength;
    float m_fBigStrength;
    float m_fNetInflow;
    float m_fNetInflowDays[3]; // 5, 10 and 60 days
    float m_fStrengthDays[3];
    float m_fNetInflowLastWeek;
    float m_fClassNetInflow[5]; // retail, medium, large, institutional, super-institutional
    float m_fClassStrength[5];
};

// Short-term alert (PK_ALERT); code and name need not be terminated.
struct alert_t {
    WORD m_wTime; // hour << 8 | minute
    DWORD m_dwMarket;
    char m_code[16];
    char m_name[16]; // GBK
    signed char m_nType; // 1..24
    float m_fPrice;
};

// Finance record of a stock: dates, then per-share figures, statements and share capital.
struct stockfinance_t {
    DWORD m_dwMarket;
    char m_szCode[8];
    DWORD m_dwPublishDate;
    DWORD m_dwReportDate; // YYYYMMDD; its month annualises the earnings
    DWORD m_dwListingDate;
    float m_fEps;                  // 24 earnings per share
    float m_fNetAssetsPerShare;    // 28
    float m_fRoe;                  // 32 return on equity
    float m_fCashFlowPerShare;     // 36 operating cash flow per share
    float m_fReservePerShare;      // 40 capital reserve per share
    float m_fUndistributedPerShare; // 44
    float m_fEquityRatio;          // 48
    float m_fProfitGrowth;         // 52 net profit growth
    float m_fRevenueGrowth;        // 56 main revenue growth
    float m_fGrossMargin;          // 60
    float m_fAdjustedNetAssets;    // 64 adjusted net assets per share
    float m_fTotalAssets;          // 68
    float m_fCurrentAssets;        // 72
    float m_fFixedAssets;          // 76
    float m_fIntangibleAssets;     // 80
    float m_fCurrentLiabilities;   // 84
    float m_fLongTermLiabilities;  // 88
    float m_fTotalLiabilities;     // 92
    float m_fEquity;               // 96 shareholders' equity
    float m_fCapitalReserve;       // 100
    float m_fOperatingCashFlow;    // 104
    float m_fInvestingCashFlow;    // 108
    float m_fFinancingCashFlow;    // 112
    float m_fCashIncrease;         // 116
    float m_fMainRevenue;          // 120
    float m_fMainProfit;           // 124
    float m_fOperatingProfit;      // 128
    float m_fInvestmentIncome;     // 132
    float m_fNonOperating;         // 136
    float m_fTotalProfit;          // 140
    float m_fNetProfit;            // 144
    float m_fUndistributedProfit;  // 148
    float m_fTotalShares;          // 152
    BYTE m_reserved156[4];
    float m_fAShares;              // 160 tradable A-share capital
    float m_fBShares;              // 164
    float m_fForeignListed;        // 168 shares listed abroad
    float m_fOtherTradable;        // 172
    float m_fRestricted;           // 176
    float m_fStateShares;          // 180
    float m_fStateLegalPerson;     // 184
    float m_fDomesticLegalPerson;  // 188
    float m_fDomesticNaturalPerson; // 192
    float m_fOtherPromoter;        // 196
    float m_fRaisedLegalPerson;    // 200
    float m_fForeignLegalPerson;   // 204
    float m_fForeignNaturalPerson; // 208
    float m_fPreferred;            // 212
};

// Rating record of a stock.
struct stockrating_t {
    DWORD m_dwMarket;
    char m_szCode[8];
    std::int32_t m_nGrowthStars;
    std::int32_t m_nRatingStars;
    float m_fForecastPrice; // of institutions
    std::int32_t m_nHolders;
    float m_fAvgHolding; // average holding per holder
};

// Head of PK_REPORT_FIELDS: the field mask and the record count, then the records.
struct report_fields_head_t {
    DWORD m_dwMask;
    std::int32_t m_nCount;
};

// Head of PK_DEALS: the stock's page count and the bit of the page this packet fills, then the
// deal_data_t records (m_nCount of them).
struct deals_head_t {
    std::int32_t m_nPageCount;
    DWORD m_dwPageBit;
    std::int32_t m_nReserved;
};

// Head of PK_PRICE_TABLE, followed by m_nCount price pairs.
struct price_table_head_t {
    DWORD m_dwMarket;
    char m_szCode[8];
    std::int32_t m_nCount;
};

struct price_pair_t {
    float m_fPrice;
    float m_fVolume; // shares
};

#pragma pack(pop)

static_assert(sizeof(ffsnap_t) == 84 && offsetof(ffsnap_t, m_time) == 12 && offsetof(ffsnap_t, m_class) == 16 &&
              offsetof(ffsnap_t, m_dwExtra) == 60);
static_assert(sizeof(newsindex_t) == 128 && offsetof(newsindex_t, m_time) == 16 &&
              offsetof(newsindex_t, m_nNewsId) == 20);
static_assert(sizeof(sortrank_entry_t) == 47 && offsetof(sortrank_entry_t, m_dwMarket) == 5 &&
              offsetof(sortrank_entry_t, m_code) == 9 && offsetof(sortrank_entry_t, m_szName) == 15 &&
              offsetof(sortrank_entry_t, m_fPrice) == 31 && offsetof(sortrank_entry_t, m_fValue) == 39);
static_assert(sizeof(sortrank_t) == 290 && offsetof(sortrank_t, m_entries) == 4 && offsetof(sortrank_t, m_wValue) == 288);
static_assert(sizeof(sortresult_t) == 104 && offsetof(sortresult_t, m_nPosition) == 16 &&
              offsetof(sortresult_t, m_nCategory) == 20 && offsetof(sortresult_t, m_byReportItem) == 24 &&
              offsetof(sortresult_t, m_byOrder) == 25);
static_assert(sizeof(blockstat_t) == 100 && offsetof(blockstat_t, m_fLatest) == 16 &&
              offsetof(blockstat_t, m_fBuyAmount) == 60 && offsetof(blockstat_t, m_fRisingShare) == 80 &&
              offsetof(blockstat_t, m_dwLeadMarket) == 88 && offsetof(blockstat_t, m_szLeadCode) == 92);
static_assert(sizeof(fflist_t) == 120 && offsetof(fflist_t, m_fAmount) == 20 && offsetof(fflist_t, m_fSellAmount) == 32 &&
              offsetof(fflist_t, m_fNetInflow) == 48 && offsetof(fflist_t, m_fNetInflowLastWeek) == 76 &&
              offsetof(fflist_t, m_fClassNetInflow) == 80 && offsetof(fflist_t, m_fClassStrength) == 100);
static_assert(sizeof(alert_t) == 43 && offsetof(alert_t, m_dwMarket) == 2 && offsetof(alert_t, m_code) == 6 &&
              offsetof(alert_t, m_name) == 22 && offsetof(alert_t, m_nType) == 38 && offsetof(alert_t, m_fPrice) == 39);
static_assert(sizeof(stockfinance_t) == 216 && offsetof(stockfinance_t, m_dwReportDate) == 16 &&
              offsetof(stockfinance_t, m_fEps) == 24 && offsetof(stockfinance_t, m_fTotalShares) == 152 &&
              offsetof(stockfinance_t, m_fAShares) == 160 && offsetof(stockfinance_t, m_fPreferred) == 212);
static_assert(sizeof(stockrating_t) == 32 && offsetof(stockrating_t, m_nGrowthStars) == 12 &&
              offsetof(stockrating_t, m_fForecastPrice) == 20 && offsetof(stockrating_t, m_fAvgHolding) == 28);
static_assert(sizeof(report_fields_head_t) == 8 && sizeof(deals_head_t) == 12 && sizeof(price_table_head_t) == 16 &&
              sizeof(price_pair_t) == 8);
