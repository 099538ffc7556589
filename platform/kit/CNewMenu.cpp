#include "platform/kit/CNewMenu.h"

#include <atomic>

namespace {

std::atomic<UINT> g_nDrawMode{0};
std::atomic<BYTE> g_nAlpha{255};

} // namespace

void CNewMenu::SetMenuDrawMode(UINT nMode)
{
    if (nMode <= 11)
        g_nDrawMode = nMode;
}

UINT CNewMenu::GetMenuDrawMode() { return g_nDrawMode; }
void CNewMenu::SetMenuTransparency(BYTE nAlpha) { g_nAlpha = nAlpha; }
BYTE CNewMenu::GetMenuTransparency() { return g_nAlpha; }
