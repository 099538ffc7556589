// Icons and cursors: pictures with their own transparency, drawn with DrawIcon and shown as the
// mouse cursor. The resource layer loads them (LoadIcon, LoadCursor, LoadImage); the window layer
// makes the system cursors.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/gdi/Surface.h"

#include <cstdint>
#include <vector>

// DrawIconEx flags.
#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003
#define DI_DEFAULTSIZE 0x0008

// Draws the icon at its own size with its transparency; FALSE for a stale handle.
BOOL DrawIcon(HDC hdc, int x, int y, HICON hIcon);
// Draws it at cx x cy (0 and 0: its own size; DI_DEFAULTSIZE: the system's icon size), stretched
// by the nearest pixel. DI_IMAGE alone draws the picture opaque, DI_MASK alone paints its opaque
// pixels black. The animation step and the flicker-free brush are not used.
BOOL DrawIconEx(HDC hdc, int x, int y, HICON hIcon, int cx, int cy, UINT istepIfAniCur, HBRUSH hbrFlickerFreeDraw,
                UINT diFlags);
// Frees an icon made by CreateIconFromImage or loaded without LR_SHARED; icons loaded by id are
// shared and stay (TRUE). FALSE for a stale handle.
BOOL DestroyIcon(HICON hIcon);
BOOL DestroyCursor(HCURSOR hCursor);

namespace plat {

struct IconImage {
    Surface color;                    // 0x00RRGGBB
    std::vector<std::uint8_t> alpha;  // one per pixel of color, row by row: 0 clear to 255 opaque
    POINT ptHotspot{0, 0};            // cursors: the pixel that points
    bool bCursor = false;
    int nSystemCursor = 0;            // the IDC_* number of a system cursor, else 0
};

// A new icon or cursor holding the picture (alpha is filled opaque when it has the wrong size).
// bShared icons are never freed: LoadIcon and LoadCursor hand out the same one every time.
HICON CreateIconFromImage(IconImage image, bool bShared = false);
// The picture at w x h, each pixel the nearest source pixel's centre (the same for its size).
IconImage ScaledIconImage(const IconImage& image, int w, int h);
// A copy of the icon's picture; false for a stale handle.
bool GetIconImage(HICON hIcon, IconImage* pImage);
// The width and height of the icon's picture; false for a stale handle.
bool GetIconSize(HICON hIcon, SIZE* pSize);

} // namespace plat
