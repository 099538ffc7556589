// The cursor position as injected input moves it. Internal to the window layer.
#pragma once

#include "platform/base/wintypes.h"

namespace plat::detail {

// Moves the cursor to a screen point, confined by ClipCursor; answers where it landed.
POINT MoveCursorTo(POINT ptScreen);

} // namespace plat::detail
