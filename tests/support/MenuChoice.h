// Choosing an item of a pop-up menu by its text, as a user does: while a ScopedMenuChoice lives,
// every pop-up menu that opens is answered with the command of the item that reads so (in the
// menu or any of its submenus), or cancelled when it has none.
#pragma once

#include "platform/wnd/ModalHook.h"
#include "platform/wnd/winuser.h"

#include <string>
#include <vector>

namespace testsupport {

// The command of the item whose text is strText, searched through the submenus; 0 without one.
UINT MenuCommandOf(HMENU hMenu, const std::wstring& strText);

class ScopedMenuChoice {
public:
    explicit ScopedMenuChoice(std::wstring strText);

    // How many menus opened, and how many of them offered the item.
    int m_nMenus = 0;
    int m_nChosen = 0;

private:
    std::wstring m_strText;
    plat::ScopedModalHook m_hook;
};

} // namespace testsupport
