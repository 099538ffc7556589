// The basic-information texts of the simulated market's stocks: the company profile, financial
// statements by quarter, holders, share structure, dividends and the rest, one text a category,
// made from the market's own records so that they agree with its lists and tables.
#pragma once

#include "host/market/SimMarket.h"

#include <cstdint>
#include <string>

namespace simmarket {

// The text of category strCat ("gsgk", "cwfx", ...) of the stock at t, with CRLF line ends; empty
// when the market has no such stock.
std::wstring InfoText(const CSimMarket& market, const std::string& strMarket, const std::string& strCode,
                      const std::string& strCat, std::int64_t t);

} // namespace simmarket
