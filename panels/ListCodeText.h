// Reading the member text of a host category and copying stock names into fixed fields.
#pragma once

#include "core/StockKey.h"

#include <cstddef>
#include <string_view>
#include <vector>

// The stocks of a member text: tokens separated by '\n', each a two-letter market ("BI" sector,
// "SZ" Shenzhen, anything else Shanghai) followed by a six-character code. A '\r' before the
// '\n' is dropped; tokens too short to hold a market and a code are skipped.
std::vector<stockkey_t> ParseCodeText(std::string_view text);

// Copies a GBK text into a field of nSize bytes, always terminated. A text that does not fit is
// cut before the last whole character that fits, never inside a double-byte character.
void CopyGbkField(char* pField, std::size_t nSize, std::string_view text);
