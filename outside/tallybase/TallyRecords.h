// The records of the stock-data library: bars, quotes, minutes, deals, rights and fund flow.
//
// Every record has the byte layout the quote protocol fixes: little-endian, 32-bit integers and
// floats, 32-bit times (seconds since 1970, 0 or -1 = none), codes as NUL-terminated ASCII. The
// market is the 4-character market code of a stock key held as one DWORD ("SHSE" = 0x45534853).
// Bytes the library does not read are kept as reserved arrays so that records copy whole.
#pragma once

#include "platform/base/wintypes.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// One K-line bar. m_date is a day code YYYYMMDD, or a minute code for minute periods.
struct kdata_t {
    DWORD m_dwMarket;
    char m_szCode[8];
    DWORD m_date;
    std::int32_t m_time;
    float m_fOpen;
    float m_fHigh;
    float m_fLow;
    float m_fClose;
    float m_fVolume;
    float m_fAmount;
    BYTE m_reserved[12];
};

// Quote snapshot. In the quotes of market indices the bid and ask arrays carry market
// statistics instead of an order book (a percentage at byte 112).
struct report_t {
    DWORD m_dwMarket;
    char m_szCode[8];
    char m_szName[16]; // GBK text
    std::int32_t m_time;
    DWORD m_dwFlags; // bit 29: carries a new deal; bits 31..30: 10 buy, 11 sell
    float m_fPrevClose;
    float m_fOpen;
    float m_fHigh;
    float m_fLow;
    float m_fPrice;
    float m_fVolume; // shares
    float m_fAmount;
    float m_fBuyPrice[5];
    float m_fBuyVolume[5];
    float m_fSellPrice[5];
    float m_fSellVolume[5];
    BYTE m_reserved144[4];
    float m_fAdvance;     // main-index quotes: advancing stocks
    float m_fDecline;     // main-index quotes: declining stocks
    float m_fInnerVolume; // sell-side volume
    DWORD m_dw160;
    DWORD m_dw164;
    std::int32_t m_nAux168;
    float m_fVolumeRatio;
    float m_fRiseSpeed;
    float m_fLastVolume; // volume of the last deal; its sign gives its colour
    DWORD m_dw184;
    std::int32_t m_nAux188;
    float m_fTurnover;
};

// One minute of the day's minute chart; volume and amount are cumulative for the day.
struct minute_t {
    std::int32_t m_nType; // 1
    DWORD m_dwMarket;
    char m_szCode[8];
    std::int32_t m_time;
    float m_fHigh;
    float m_fLow;
    float m_fPrice;
    float m_fVolume;
    float m_fAmount;
};

// One deal (tick).
struct deal_data_t {
    DWORD m_dwMarket;
    char m_szCode[8];
    std::int32_t m_time;
    float m_fPrice;
    float m_fVolume;
    BYTE m_reserved24[4];
    std::int32_t m_nSide; // 2 buy, 3 sell, other neutral
    BYTE m_reserved32[4];
};

// Rights and dividends of one ex-date, per share held.
struct drdata_t {
    DWORD m_dwMarket;
    char m_szCode[8];
    DWORD m_date; // YYYYMMDD
    BYTE m_reserved16[4];
    float m_fBonus;       // bonus shares per share
    float m_fRights;      // rights shares per share
    float m_fRightsPrice; // price of a rights share
    float m_fDividend;    // cash dividend per share
    BYTE m_reserved36[4];
};

// Fund flow of a day or of a minute: net inflow and strength of the five investor classes
// (retail, medium, large, institutional, super-institutional).
struct amount_day_data_t {
    DWORD m_dwMarket;
    char m_szCode[8];
    DWORD m_date;
    std::int32_t m_time;
    float m_fNetInflow[5];
    float m_fStrength[5];
    DWORD m_dwSixth;
};

struct amount_minute_data_t {
    DWORD m_dwMarket;
    char m_szCode[8];
    DWORD m_date;
    std::int32_t m_time;
    float m_fNetInflow[5];
    float m_fStrength[5];
    DWORD m_dwSixth;
};

#pragma pack(pop)

static_assert(sizeof(kdata_t) == 56);
static_assert(offsetof(kdata_t, m_date) == 12 && offsetof(kdata_t, m_fOpen) == 20 &&
              offsetof(kdata_t, m_fAmount) == 40);
static_assert(sizeof(report_t) == 196);
static_assert(offsetof(report_t, m_time) == 28 && offsetof(report_t, m_fPrevClose) == 36 &&
              offsetof(report_t, m_fPrice) == 52 && offsetof(report_t, m_fBuyPrice) == 64 &&
              offsetof(report_t, m_fSellVolume) == 124 && offsetof(report_t, m_fAdvance) == 148 &&
              offsetof(report_t, m_nAux168) == 168 && offsetof(report_t, m_fLastVolume) == 180 &&
              offsetof(report_t, m_fTurnover) == 192);
static_assert(sizeof(minute_t) == 40 && offsetof(minute_t, m_time) == 16 && offsetof(minute_t, m_fAmount) == 36);
static_assert(sizeof(deal_data_t) == 36 && offsetof(deal_data_t, m_nSide) == 28);
static_assert(sizeof(drdata_t) == 40 && offsetof(drdata_t, m_fBonus) == 20 && offsetof(drdata_t, m_fDividend) == 32);
static_assert(sizeof(amount_day_data_t) == 64 && offsetof(amount_day_data_t, m_fNetInflow) == 20 &&
              offsetof(amount_day_data_t, m_fStrength) == 40);
static_assert(sizeof(amount_minute_data_t) == 64);
