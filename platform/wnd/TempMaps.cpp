/*
 * Keeps at most one temporary CWnd per window handle and one temporary CMenu per menu handle, made
 * on the first lookup and handed out again on later ones. A wrapper whose handle has ended is
 * emptied and moved to a retired list, so that pointers given out earlier stay valid until
 * FreeRetiredWrappers runs. The maps and the lists share one lock.
 */
#include "platform/wnd/TempMaps.h"

#include "platform/wnd/CMenu.h"
#include "platform/wnd/CWnd.h"
#include "platform/wnd/Menu.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace plat::detail {
namespace {

struct Maps {
    std::mutex lock;
    std::unordered_map<HWND, std::unique_ptr<CWnd>> wnds;
    std::unordered_map<HMENU, std::unique_ptr<CMenu>> menus;
    std::vector<std::unique_ptr<CWnd>> retiredWnds;
    std::vector<std::unique_ptr<CMenu>> retiredMenus;
};

Maps& GetMaps()
{
    static Maps* maps = new Maps; // may be used while statics are destroyed
    return *maps;
}

} // namespace

CWnd* TemporaryWnd(HWND hWnd)
{
    Maps& m = GetMaps();
    std::lock_guard guard(m.lock);
    auto& slot = m.wnds[hWnd];
    if (!slot) {
        slot = std::make_unique<CWnd>();
        slot->m_hWnd = hWnd;
    }
    return slot.get();
}

void RetireTemporaryWnd(HWND hWnd)
{
    Maps& m = GetMaps();
    std::lock_guard guard(m.lock);
    auto it = m.wnds.find(hWnd);
    if (it == m.wnds.end())
        return;
    it->second->m_hWnd = nullptr;
    m.retiredWnds.push_back(std::move(it->second));
    m.wnds.erase(it);
}

CMenu* TemporaryMenu(HMENU hMenu)
{
    Maps& m = GetMaps();
    std::lock_guard guard(m.lock);
    auto& slot = m.menus[hMenu];
    if (!slot) {
        slot = std::make_unique<CMenu>();
        slot->m_hMenu = hMenu;
    }
    return slot.get();
}

void ForgetTemporaryMenu(HMENU hMenu)
{
    Maps& m = GetMaps();
    std::lock_guard guard(m.lock);
    auto it = m.menus.find(hMenu);
    if (it == m.menus.end())
        return;
    it->second->m_hMenu = nullptr;
    m.retiredMenus.push_back(std::move(it->second));
    m.menus.erase(it);
}

void FreeRetiredWrappers()
{
    std::vector<std::unique_ptr<CWnd>> wnds;
    std::vector<std::unique_ptr<CMenu>> menus;
    Maps& m = GetMaps();
    {
        std::lock_guard guard(m.lock);
        for (auto it = m.menus.begin(); it != m.menus.end();) {
            // A menu whose handle ended without ForgetTemporaryMenu is caught here, and its
            // wrapper is freed by this same call.
            if (IsMenu(it->first)) {
                ++it;
                continue;
            }
            it->second->m_hMenu = nullptr; // the menu is gone; the wrapper must not destroy anything
            m.retiredMenus.push_back(std::move(it->second));
            it = m.menus.erase(it);
        }
        // The locals outlive the locked block, so the wrappers are destroyed after the lock is
        // released; a destructor that came back into these maps would otherwise block on it.
        wnds.swap(m.retiredWnds);
        menus.swap(m.retiredMenus);
    }
}

} // namespace plat::detail
