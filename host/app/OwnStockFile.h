// The user's own stocks kept in a file of the host's folder, as a client installation keeps them:
// one stock a line as its market prefix and code ("SH600036"), in the list's order.
#pragma once

#include "core/StockKey.h"

#include <optional>
#include <string>
#include <vector>

// The file's name in the host's folder.
inline constexpr const char* kOwnStockFileName = "OwnStocks.txt";

// The stocks of the file; nullopt when it is missing, or damaged (a line that is no stock, a file
// too large to be a list), then with what is wrong in *pProblem.
std::optional<std::vector<stockkey_t>> ReadOwnStocks(const std::string& strPath, std::string* pProblem);
// Writes the list as one change (a failed write leaves the old file); false when it failed.
bool WriteOwnStocks(const std::string& strPath, const std::vector<stockkey_t>& stocks);
