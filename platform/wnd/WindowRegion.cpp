// Window regions: the part of a window's rectangle that shows and takes the mouse.
#include "platform/gdi/GdiObjectTable.h"
#include "platform/wnd/Painting.h"
#include "platform/wnd/WindowCore.h"

using namespace plat::detail;

// Gives a window a shape of its own and reads it back, going between the GDI object behind an HRGN
// and the region stored in the window. Both directions pass through a local copy, so the GDI lock
// and the window core's lock are held one after the other, not nested.
int SetWindowRgn(HWND hWnd, HRGN hRgn, BOOL bRedraw)
{
    std::optional<plat::Region> region;
    if (hRgn) {
        std::lock_guard gdi(plat::GdiLock());
        const auto* r = plat::FindObjectAs<plat::RegionObject>(hRgn);
        if (!r)
            return 0;
        region = r->region;
    }
    {
        std::lock_guard guard(GetCore().lock);
        WindowObject* w = FindLocked(hWnd);
        if (!w)
            return 0;
        // Runs while the old region is still in place; the new one is stored only afterwards.
        if (bRedraw && (w->dwStyle & WS_VISIBLE))
            InvalidateBehindLocked(*w);
        // An empty optional, from a null hRgn, removes the shape.
        w->rgnWindow = std::move(region);
        if (bRedraw)
            InvalidateTreeLocked(*w, true);
    }
    return 1;
}

int GetWindowRgn(HWND hWnd, HRGN hRgn)
{
    std::optional<plat::Region> region;
    {
        std::lock_guard guard(GetCore().lock);
        const WindowObject* w = FindLocked(hWnd);
        if (!w || !w->rgnWindow)
            return ERROR;
        region = w->rgnWindow;
    }
    std::lock_guard gdi(plat::GdiLock());
    auto* r = plat::FindObjectAs<plat::RegionObject>(hRgn);
    if (!r)
        return ERROR;
    r->region = std::move(*region);
    return r->region.Kind();
}
