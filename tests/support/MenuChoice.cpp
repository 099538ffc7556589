/*
 * Answers pop-up menus through a modal hook by searching them depth first for an item's text.
 * Requests of other kinds get 0 and are not counted.
 */
#include "tests/support/MenuChoice.h"

#include "platform/wnd/Menu.h"

#include <utility>

namespace testsupport {

UINT MenuCommandOf(HMENU hMenu, const std::wstring& strText)
{
    for (int i = 0; hMenu && i < ::GetMenuItemCount(hMenu); ++i) {
        // An entry that opens a submenu is searched but never matched by its own text.
        if (HMENU hSub = ::GetSubMenu(hMenu, i)) {
            if (const UINT nId = MenuCommandOf(hSub, strText))
                return nId;
            continue;
        }
        wchar_t text[128] = {};
        ::GetMenuString(hMenu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
        if (strText == text)
            return ::GetMenuItemID(hMenu, i);
    }
    return 0;
}

ScopedMenuChoice::ScopedMenuChoice(std::wstring strText)
    : m_strText(std::move(strText)), m_hook([this](const plat::ModalRequest& r) {
          if (r.kind != plat::ModalKind::PopupMenu)
              return 0;
          ++m_nMenus;
          const UINT nId = MenuCommandOf(r.hMenu, m_strText);
          m_nChosen += nId != 0;
          return static_cast<int>(nId);
      })
{
}

} // namespace testsupport
