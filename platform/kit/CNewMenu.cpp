/*
 * Hands out submenus as wrappers cached by handle, so asking again for the same submenu returns
 * the same object, and drops them before the menu's own handle is destroyed or detached. Draw mode
 * and transparency are atomics shared by all kit menus.
 */
#include "platform/kit/CNewMenu.h"

#include <atomic>

IMPLEMENT_DYNCREATE(CNewMenu, CMenu)

namespace {

std::atomic<UINT> g_nDrawMode{0};
std::atomic<BYTE> g_nAlpha{255};

} // namespace

CNewMenu::~CNewMenu() { ForgetSubMenus(); }

void CNewMenu::SetMenuDrawMode(UINT nMode)
{
    if (nMode <= 11)
        g_nDrawMode = nMode;
}

UINT CNewMenu::GetMenuDrawMode() { return g_nDrawMode; }
void CNewMenu::SetMenuTransparency(BYTE nAlpha) { g_nAlpha = nAlpha; }
BYTE CNewMenu::GetMenuTransparency() { return g_nAlpha; }

CNewMenu* CNewMenu::GetSubMenu(int nPos)
{
    const HMENU hSub = ::GetSubMenu(m_hMenu, nPos);
    if (!hSub)
        return nullptr;
    for (auto& [h, pWrapper] : m_vecSubMenus)
        if (h == hSub)
            return pWrapper.get();
    auto pWrapper = std::make_unique<CNewMenu>();
    pWrapper->m_hMenu = hSub;
    // The vector may move its pairs as it grows, but each wrapper stays put on the heap, so
    // pointers returned earlier remain valid.
    m_vecSubMenus.emplace_back(hSub, std::move(pWrapper));
    return m_vecSubMenus.back().second.get();
}

BOOL CNewMenu::DestroyMenu()
{
    ForgetSubMenus();
    return CMenu::DestroyMenu();
}

HMENU CNewMenu::Detach()
{
    ForgetSubMenus();
    return CMenu::Detach();
}

void CNewMenu::ForgetSubMenus()
{
    // A wrapper's handle belongs to the parent's handle: take it back before the wrapper goes.
    for (auto& [h, pWrapper] : m_vecSubMenus) {
        pWrapper->ForgetSubMenus();
        pWrapper->m_hMenu = nullptr;
    }
    m_vecSubMenus.clear();
}
