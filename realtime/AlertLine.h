// One short-term alert as one line of the alert window: its text and colour, and the stock the
// line names, read back from its text.
//
// A line reads "<hour>:<minute> <name> <type> <price>          <market>l <code>": the hour
// without a leading zero, the minute in two digits, the price with six decimals, then ten
// spaces, the market code as an unsigned number directly followed by the letter "l", and the
// stock's code. The double click finds the stock again from the line's last 18 characters.
#pragma once

#include "core/QuoteRecords.h"
#include "core/StockKey.h"
#include "platform/base/cstring.h"

// Alert types run from 1 to 24; type t has bit t - 1 of a subscription mask.
constexpr int ALERT_TYPE_COUNT = 24;
// The most lines the alert window keeps: the stream is market-wide and fills the list while it
// is hidden, so the oldest lines go beyond this.
constexpr int ALERT_MAX_LINES = 2000;

// The names of the alert types by type; entry 0 is no type. Each name is also the type's item in
// the filter dialog and its section in sl.ini.
extern const LPCWSTR SLANames[ALERT_TYPE_COUNT + 1];
// The name of a type; empty for anything outside 1 to 24.
LPCWSTR GetAlertTypeName(int nType);

// The line of an alert and its colour (the type's colour, clrText for an unknown type). Code and
// name are read within their 16 bytes, terminated or not.
CString FormatAlertLine(const alert_t& alert, COLORREF* pColor);
// The stock a line names: the last six characters are its code, the ten characters before
// "l <code>" its market number. FALSE for a line shorter than 18 characters after trimming.
BOOL ParseAlertLine(CString strLine, stockkey_t* pKey);
