// Window style names of the resource files. Internal to the resource layer.
#pragma once

#include "platform/base/wintypes.h"

#include <optional>
#include <string>

namespace plat::detail {

// "WS_CHILD | WS_VISIBLE | 0x10": names and numbers joined by '|'; an empty text is 0. nullopt
// for an unknown name, with the name in *pBad.
std::optional<DWORD> ParseStyle(const std::string& text, std::string* pBad);

} // namespace plat::detail
