#include "platform/wnd/SysColors.h"

#include "platform/gdi/GdiApi.h"

#include <array>
#include <mutex>

namespace {

constexpr std::array<COLORREF, 25> kColors = {
    RGB(200, 200, 200), RGB(0, 0, 0),       RGB(0, 84, 227),    RGB(122, 150, 223), RGB(240, 240, 240),
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
    RGB(180, 180, 180), RGB(244, 247, 252), RGB(171, 171, 171), RGB(0, 120, 215),   RGB(255, 255, 255),
    RGB(240, 240, 240), RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),       RGB(255, 255, 225),
};

} // namespace

COLORREF GetSysColor(int nIndex)
{
    return nIndex >= 0 && static_cast<std::size_t>(nIndex) < kColors.size() ? kColors[static_cast<std::size_t>(nIndex)]
                                                                             : RGB(0, 0, 0);
}

HBRUSH GetSysColorBrush(int nIndex)
{
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= kColors.size())
        return nullptr;
    static std::array<HBRUSH, kColors.size()> brushes{};
    static std::mutex lock;
    std::lock_guard guard(lock);
    HBRUSH& brush = brushes[static_cast<std::size_t>(nIndex)];
    if (!brush)
        brush = CreateSolidBrush(kColors[static_cast<std::size_t>(nIndex)]);
    return brush;
}
