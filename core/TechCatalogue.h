// The indicator catalogue: the texts a user sees for every technical indicator id (1 to 76).
//
// Ids 1 to 11 are drawn in the main (price) chart, 12 to 76 in indicator windows below it. Ids
// outside 1..76 have no texts: every function answers an empty text for them, except
// GetTechTitle, whose parentheses stay ("()" for id 0).
#pragma once

#include "platform/base/cstring.h"

// Lowest and highest indicator id of the catalogue.
constexpr int TECH_FIRST_ID = 1;
constexpr int TECH_LAST_ID = 76;

// Long name ("指数平滑异同移动平均线" for 12); empty for ids 29, 47, 48 and 49, which have none.
CString GetSTTName(int nId);
// Short name with the unit of the fund-flow indicators: nUnit 1 gives "(百万)" (values shown in
// millions), any other value "(万)"; ids 62, 64, 67 and 75 always carry "(万倍)".
CString GetSTTShortName(int nId, int nUnit);
// Short name without unit, as chart titles show it ("MACD", "资金净流").
CString GetTechShortName(int nId);
// Title of the parameter dialogs and of the chooser's tree: for ids above 60 the long name alone,
// for every other id "long name(short name)" with the short name of unit 0.
CString GetTechTitle(int nId);
// Category under which the chooser lists the indicator ("K线属性类" for 1..11, ...).
CString GetSTTClassName(int nId);
// Text of a signal intensity -15..15 ("强烈买进" for 13..15, "无" for -2..2, ...); empty outside.
CString GetSignalText(int nStrength);
