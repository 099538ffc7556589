/*
 * Composes the part of the screen that the window covers into an off-screen surface and writes
 * that surface as a PNG; each failure prints its reason and answers false.
 */
#include "host/app/Presenter.h"

#include "platform/gdi/Png.h"
#include "platform/gdi/Surface.h"
#include "platform/wnd/Composition.h"

#include <cstdio>

bool WriteSnapshot(HWND hTop, const std::string& strPath)
{
    // The screen the host's window covers: the library's pop-ups over it show too.
    RECT rc;
    // An empty or inverted rectangle would give the surface no positive size, so it is refused
    // before one is made.
    if (!GetWindowRect(hTop, &rc) || rc.right <= rc.left || rc.bottom <= rc.top) {
        std::fprintf(stderr, "trellis-host: the host window has no pixels\n");
        return false;
    }
    plat::Surface screen(rc.right - rc.left, rc.bottom - rc.top, 0);
    // The surface is only as large as the window, so composing also needs the window's top left
    // corner in screen coordinates.
    plat::ComposeScreen(screen, POINT{rc.left, rc.top});
    if (!plat::WritePng(screen, strPath)) {
        std::fprintf(stderr, "trellis-host: cannot write %s\n", strPath.c_str());
        return false;
    }
    std::printf("snapshot: %s (%dx%d)\n", strPath.c_str(), screen.Width(), screen.Height());
    return true;
}
