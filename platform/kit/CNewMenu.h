// The owner-drawn menu kit: menus drawn in one of the kit's styles.
#pragma once

#include "platform/wnd/CMenu.h"

class CNewMenu : public CMenu {
public:
    // The drawing style of every kit menu, 0..11; other values are ignored.
    static void SetMenuDrawMode(UINT nMode);
    static UINT GetMenuDrawMode();
    // Opacity of kit menus, 0 (clear) to 255 (opaque).
    static void SetMenuTransparency(BYTE nAlpha);
    static BYTE GetMenuTransparency();
};
