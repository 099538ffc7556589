// The pop-up menu on the screen, for TrackPopupMenu when no modal hook answers. Internal.
#pragma once

#include "platform/wnd/winuser.h"

namespace plat::ctl {

// Shows the menu at the screen point (TPM_ alignment flags) for hOwner, runs its loop until an
// item is chosen, the menu is cancelled or EndMenu ran; answers the command chosen, 0 for none.
UINT RunPopupMenuWindow(HMENU hMenu, UINT uFlags, int x, int y, HWND hOwner);

} // namespace plat::ctl
