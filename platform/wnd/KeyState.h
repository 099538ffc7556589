// The keyboard state behind GetKeyState and GetAsyncKeyState. Internal to the window layer.
#pragma once

#include "platform/base/wintypes.h"

namespace plat::detail {

// Marks a key (or mouse button) down or up; a left or right Shift, Ctrl or Alt also moves the
// key that stands for both. Answers whether it was down before.
bool SetKeyDown(UINT nVirtualKey, bool bDown);
bool IsKeyDown(UINT nVirtualKey);
// Every key up and untoggled (for tests that start from a known keyboard).
void ResetKeyState();

} // namespace plat::detail
