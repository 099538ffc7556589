// The five investor classes of the fund-flow charts, in the order the charts show them, with
// their places in a fund-flow snapshot (whose classes run the other way, retail first).
#pragma once

#include "platform/base/wintypes.h"

struct fund_class_t {
    LPCWSTR szLabel;
    int nClass; // index into ffsnap_t::m_class
};

inline constexpr fund_class_t kFundClasses[5] = {
    {L"超级机构", 4}, {L"机构", 3}, {L"大户", 2}, {L"中户", 1}, {L"散户", 0},
};
