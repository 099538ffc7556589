// Stock time codes, trading seconds and the trading sessions.
//
// Local time is China time. Day code: YYYYMMDD. Minute code: (year - 1990) * 100000000 +
// MMDDhhmm in unsigned 32-bit arithmetic, which holds the years 1990 to 2032. Trading seconds:
// 0 to 14400 from 09:30 with the lunch break 11:30 to 13:00 removed (14400 at 15:00).
#pragma once

#include "platform/base/cstring.h"

#include <ctime>

// The local time of that minute (seconds 0) in *pOut. Fields out of their ranges carry over as
// mktime does. FALSE, *pOut untouched, when the time cannot be represented.
BOOL MakeTime(int nMinute, int nHour, int nDay, time_t* pOut, int nYear, int nMonth);

// 00:00 of the day. FALSE for a date that does not exist (month 13, day 0, 31 April, 29
// February of a common year) or a year below 1900.
BOOL FromStockTimeDay(DWORD dwDay, time_t* pOut);
// That minute (hours and minutes carry over as they are). FALSE for a date that does not exist.
BOOL FromStockTimeMin(DWORD dwMinute, time_t* pOut);
// -1 for a negative time, 0 for 0, else the day code of the local date.
int ToStockTimeDay(const time_t* pTime);
// -1 (0xFFFFFFFF) for a negative time and for a year the code cannot hold (before 1990, after
// 2032), 0 for 0, else the minute code of the local time.
DWORD ToStockTimeMin(const time_t* pTime);
// ToStockTimeDay when bDay, else ToStockTimeMin.
DWORD ToStockTime(const time_t* pTime, BOOL bDay);

// Trading seconds of t: 0 for t <= 0 or before 09:30, 14400 after 15:00, the lunch break at 7200.
int GetTradeSeconds(const time_t* pTime);

// wcsftime of the local time into a buffer of 128 characters; empty when the text does not fit
// or there is no time.
void FormatTime(LPCWSTR szFormat, CString* pOut, const time_t* pTime);
CString TimeToString(const time_t* pTime, CString strFormat);
// Today 00:00 local time; -1 when the clock's time cannot be converted.
time_t GetTodayMidnight();
// Today's local date as YYYYMMDD.
int GetTodayDate();
// "%Y-%m-%d" of the local date followed by its weekday, "星期日" to "星期六".
CString FormatDateWeek(time_t t);

// TRUE on Monday to Friday (China time) within [start - 180 s, end + 180 s] of the morning or the
// afternoon session of section TradeTime of "\Config\HQConfig.ini" in the host's folder, read on
// every call (AmStart 925, AmEnd 1130, PmStart 1300, PmEnd 1500 by default, each hhmm).
// Holidays are not considered.
BOOL IsTradingTime();
