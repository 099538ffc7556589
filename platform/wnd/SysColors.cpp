/*
 * Keeps one table of colours and the brushes made from them, shared by all threads under one lock.
 * Brushes are created on first request and then kept, so callers share a handle; a colour change
 * rewrites the brush in place instead of replacing it. After a change the locks are released
 * first, and then the top-level windows are told and invalidated.
 */
#include "platform/wnd/SysColors.h"

#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiObjectTable.h"
#include "platform/wnd/winuser.h"

#include <array>
#include <mutex>
#include <vector>

namespace {

constexpr std::size_t kCount = 25;

struct SysColorTable {
    std::mutex lock;
    // The position is the COLOR_ index, so the order must match the defines in the header; the
    // last entry, 24, is COLOR_INFOBK.
    std::array<COLORREF, kCount> colors = {
        RGB(200, 200, 200), RGB(0, 0, 0),       RGB(0, 84, 227),    RGB(122, 150, 223), RGB(240, 240, 240),
        RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
        RGB(180, 180, 180), RGB(244, 247, 252), RGB(171, 171, 171), RGB(0, 120, 215),   RGB(255, 255, 255),
        RGB(240, 240, 240), RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(0, 0, 0),
        RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),       RGB(255, 255, 225),
    };
    std::array<HBRUSH, kCount> brushes{};
};

SysColorTable& Table()
{
    static SysColorTable* table = new SysColorTable; // outlives static destruction, like the GDI table
    return *table;
}

// The sign is tested before the cast, which would turn -1 into a huge index.
bool Valid(int nIndex) { return nIndex >= 0 && static_cast<std::size_t>(nIndex) < kCount; }

} // namespace

COLORREF GetSysColor(int nIndex)
{
    if (!Valid(nIndex))
        return RGB(0, 0, 0);
    auto& t = Table();
    std::lock_guard guard(t.lock);
    return t.colors[static_cast<std::size_t>(nIndex)];
}

HBRUSH GetSysColorBrush(int nIndex)
{
    if (!Valid(nIndex))
        return nullptr;
    auto& t = Table();
    std::lock_guard guard(t.lock);
    HBRUSH& brush = t.brushes[static_cast<std::size_t>(nIndex)];
    // A failed creation leaves the entry null, so the next call tries again.
    if (!brush)
        brush = CreateSolidBrush(t.colors[static_cast<std::size_t>(nIndex)]);
    return brush;
}

BOOL SetSysColors(int cElements, const INT* lpaElements, const COLORREF* lpaRgbValues)
{
    if (cElements <= 0 || !lpaElements || !lpaRgbValues)
        return FALSE;
    // All indices are checked before the first change, so one bad index leaves the whole table
    // untouched.
    for (int i = 0; i < cElements; ++i)
        if (!Valid(lpaElements[i]))
            return FALSE;
    {
        auto& t = Table();
        std::lock_guard guard(t.lock);
        // Taken after the table's lock; keep this order wherever both are needed, or two threads
        // could block each other.
        std::lock_guard gdi(plat::GdiLock());
        for (int i = 0; i < cElements; ++i) {
            const auto n = static_cast<std::size_t>(lpaElements[i]);
            // Clears the top byte: 0x01FF8040 is stored as 0x00FF8040. If an index occurs twice,
            // the later value wins.
            t.colors[n] = lpaRgbValues[i] & 0x00FFFFFFu;
            // The system brush of a colour keeps its handle and takes the new colour.
            if (auto* brush = plat::FindObjectAs<plat::BrushObject>(t.brushes[n]))
                brush->color = t.colors[n];
        }
    }
    // Every top-level window hears of it (and passes it on to its descendants), and repaints.
    std::vector<HWND> tops;
    // The handles are collected first because the handlers below may create, destroy or reorder
    // windows during the walk.
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT))
        tops.push_back(h);
    for (HWND h : tops) {
        SendMessage(h, WM_SYSCOLORCHANGE, 0, 0);
        RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    }
    return TRUE;
}
