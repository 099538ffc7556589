#include "host/app/Presenter.h"

#include "platform/gdi/Png.h"
#include "platform/gdi/Surface.h"
#include "platform/wnd/Composition.h"

#include <cstdio>

bool WriteSnapshot(HWND hTop, const std::string& strPath)
{
    plat::RenderWindow(hTop);
    const plat::Surface* pSurface = plat::GetWindowSurface(hTop);
    if (!pSurface || pSurface->Empty()) {
        std::fprintf(stderr, "trellis-host: the host window has no pixels\n");
        return false;
    }
    if (!plat::WritePng(*pSurface, strPath)) {
        std::fprintf(stderr, "trellis-host: cannot write %s\n", strPath.c_str());
        return false;
    }
    std::printf("snapshot: %s (%dx%d)\n", strPath.c_str(), pSurface->Width(), pSurface->Height());
    return true;
}
