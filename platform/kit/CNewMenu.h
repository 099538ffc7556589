// The owner-drawn menu kit: menus drawn in one of the kit's styles.
//
// Kit menus are ordinary menus to the window layer: a pop-up is tracked by TrackPopupMenu, so the
// modal hooks of tests and scripted runs answer it, and the chosen command goes to the owner window
// as WM_COMMAND. The kit keeps one wrapper per submenu it hands out, so that a view can walk a
// loaded menu as kit menus.
#pragma once

#include "platform/wnd/CMenu.h"

#include <memory>
#include <utility>
#include <vector>

class CNewMenu : public CMenu {
    DECLARE_DYNCREATE(CNewMenu)
public:
    CNewMenu() = default;
    ~CNewMenu() override;

    // The drawing style of every kit menu, 0..11; other values are ignored.
    static void SetMenuDrawMode(UINT nMode);
    static UINT GetMenuDrawMode();
    // Opacity of kit menus, 0 (clear) to 255 (opaque).
    static void SetMenuTransparency(BYTE nAlpha);
    static BYTE GetMenuTransparency();

    // The submenu at a position as a kit menu, owned by this menu and valid while it lives (the
    // submenu's handle belongs to this menu's handle); NULL when the item there has no submenu.
    CNewMenu* GetSubMenu(int nPos);
    // Destroys the menu and forgets the submenu wrappers handed out.
    BOOL DestroyMenu();
    HMENU Detach();

private:
    void ForgetSubMenus();

    // Wrappers of submenus by handle; they never destroy their handles.
    std::vector<std::pair<HMENU, std::unique_ptr<CNewMenu>>> m_vecSubMenus;
};
