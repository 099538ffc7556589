// The keyboard state: which keys are down, the toggle of each key, and the presses that
// GetAsyncKeyState has not reported yet. Injected keys and mouse buttons keep it.
#include "platform/wnd/KeyState.h"

#include "platform/wnd/winuser.h"

#include <array>
#include <mutex>

namespace plat::detail {
namespace {

struct KeyTable {
    std::mutex lock;
    std::array<bool, 256> down{};
    std::array<bool, 256> toggled{};
    std::array<bool, 256> pressedSinceAsk{};
};

KeyTable& Keys()
{
    static KeyTable* table = new KeyTable; // outlives static destruction, like the other tables
    return *table;
}

// The key that stands for both of a pair (VK_SHIFT for VK_LSHIFT and VK_RSHIFT), or 0.
UINT CombinedKey(UINT vk)
{
    switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU: return VK_MENU;
    default: return 0;
    }
}

void SetLocked(KeyTable& t, UINT vk, bool bDown)
{
    if (bDown && !t.down[vk]) {
        t.toggled[vk] = !t.toggled[vk];
        t.pressedSinceAsk[vk] = true;
    }
    t.down[vk] = bDown;
}

} // namespace

bool SetKeyDown(UINT nVirtualKey, bool bDown)
{
    if (nVirtualKey == 0 || nVirtualKey > 255)
        return false;
    KeyTable& t = Keys();
    std::lock_guard guard(t.lock);
    const bool bWasDown = t.down[nVirtualKey];
    SetLocked(t, nVirtualKey, bDown);
    if (const UINT both = CombinedKey(nVirtualKey)) {
        const UINT left = both == VK_SHIFT ? VK_LSHIFT : both == VK_CONTROL ? VK_LCONTROL : VK_LMENU;
        SetLocked(t, both, t.down[left] || t.down[left + 1]);
    }
    return bWasDown;
}

bool IsKeyDown(UINT nVirtualKey)
{
    if (nVirtualKey == 0 || nVirtualKey > 255)
        return false;
    KeyTable& t = Keys();
    std::lock_guard guard(t.lock);
    return t.down[nVirtualKey];
}

void ResetKeyState()
{
    KeyTable& t = Keys();
    std::lock_guard guard(t.lock);
    t.down.fill(false);
    t.toggled.fill(false);
    t.pressedSinceAsk.fill(false);
}

} // namespace plat::detail

SHORT GetKeyState(int nVirtKey)
{
    if (nVirtKey <= 0 || nVirtKey > 255)
        return 0;
    auto& t = plat::detail::Keys();
    std::lock_guard guard(t.lock);
    const auto vk = static_cast<std::size_t>(nVirtKey);
    return static_cast<SHORT>((t.down[vk] ? 0x8000 : 0) | (t.toggled[vk] ? 1 : 0));
}

SHORT GetAsyncKeyState(int vKey)
{
    if (vKey <= 0 || vKey > 255)
        return 0;
    auto& t = plat::detail::Keys();
    std::lock_guard guard(t.lock);
    const auto vk = static_cast<std::size_t>(vKey);
    const bool bPressed = t.pressedSinceAsk[vk];
    t.pressedSinceAsk[vk] = false;
    return static_cast<SHORT>((t.down[vk] ? 0x8000 : 0) | (bPressed ? 1 : 0));
}
