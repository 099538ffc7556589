// DrawState: bitmaps and icons drawn normal, disabled (embossed) or as a one-colour shape.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/IconApi.h"
#include "platform/wnd/SysColors.h"

#include <vector>

using namespace plat;

namespace {

// The picture of a bitmap or icon handle with its opacity; false for a stale handle.
bool PictureOf(LPARAM lData, UINT nKind, IconImage* pImage)
{
    if (nKind == DST_ICON)
        return GetIconImage(reinterpret_cast<HICON>(lData), pImage);
    GdiGuard guard;
    const auto* bitmap = FindObjectAs<BitmapObject>(reinterpret_cast<HBITMAP>(lData));
    if (!bitmap)
        return false;
    pImage->color = bitmap->surface;
    pImage->alpha.assign(bitmap->surface.Pixels().size(), 255);
    return true;
}

// One colour over the image's shape: its opaque pixels that are not white.
std::vector<std::uint8_t> ShapeOf(const IconImage& image)
{
    std::vector<std::uint8_t> shape(image.alpha.size(), 0);
    // The cut is at half opacity: alpha 127 gives 0, alpha 128 gives 255 unless the pixel is
    // white. The result serves as the alpha array of a one-colour surface.
    for (std::size_t i = 0; i < shape.size(); ++i)
        shape[i] = (image.alpha[i] >= 128 && image.color.Pixels()[i] != 0x00FFFFFFu) ? 255 : 0;
    return shape;
}

} // namespace

BOOL DrawStateW(HDC hdc, HBRUSH hbrFore, DRAWSTATEPROC, LPARAM lData, WPARAM, int x, int y, int cx, int cy, UINT uFlags)
{
    // The low four bits hold the kind of picture; kinds other than bitmap and icon fail here,
    // before anything is recorded.
    const UINT nKind = uFlags & 0x000F;
    if (nKind != DST_BITMAP && nKind != DST_ICON)
        return FALSE;
    IconImage image;
    if (!PictureOf(lData, nKind, &image))
        return FALSE;
    const COLORREF clrHilight = GetSysColor(COLOR_3DHIGHLIGHT), clrShadow = GetSysColor(COLOR_3DSHADOW);
    // Black remains when hbrFore is non-null but names no brush; a null hbrFore takes the DC's own
    // brush colour further down.
    COLORREF clrMono = RGB(0, 0, 0);
    {
        GdiGuard guard;
        if (const auto* brush = FindObjectAs<BrushObject>(hbrFore))
            clrMono = brush->color;
    }
    DcRef dc(hdc);
    if (!dc)
        return FALSE;
    if (!hbrFore)
        clrMono = dc->Brush().color;
    // A zero or negative size in either direction selects the image's full size; this is settled
    // before recording, so the record gets the resolved size.
    if (cx <= 0 || cy <= 0) {
        cx = image.color.Width();
        cy = image.color.Height();
    }
    if (dc->Recording()) {
        DrawRecord r = dc->NewRecord(DrawKind::Icon);
        r.rect = dc->ToDevice(RECT{x, y, x + cx, y + cy});
        dc->Emit(std::move(r));
    }
    // The record is already emitted, so a DC that cannot draw still reports the call, and the
    // result is success.
    if (!dc->CanDraw() || image.color.Empty())
        return TRUE;
    // Only the part cx x cy of the image is drawn, at its own scale.
    IconImage part;
    part.color.Resize(std::min(cx, image.color.Width()), std::min(cy, image.color.Height()));
    part.alpha.resize(part.color.Pixels().size());
    for (int j = 0; j < part.color.Height(); ++j)
        for (int i = 0; i < part.color.Width(); ++i) {
            part.color.Row(j)[i] = image.color.Row(j)[i];
            // Alpha is a flat array and the two strides differ once the width is cropped: for a
            // part 16 wide from an image 32 wide, row 1, column 2 goes from index 34 to index 18.
            part.alpha[static_cast<std::size_t>(j) * part.color.Width() + i] =
                image.alpha[static_cast<std::size_t>(j) * image.color.Width() + i];
        }
    const POINT at = dc->ToSurface(POINT{x, y});
    Painter painter = dc->MakePainter();
    if ((uFlags & (DSS_DISABLED | DSS_MONO)) == 0) {
        painter.BlendImage(part.color, part.alpha.data(), at.x, at.y);
        return TRUE;
    }
    const std::vector<std::uint8_t> shape = ShapeOf(part);
    auto paintShape = [&](COLORREF color, int dx, int dy) {
        Surface solid(part.color.Width(), part.color.Height(), ToPixel(color));
        painter.BlendImage(solid, shape.data(), at.x + dx, at.y + dy);
    };
    // Order matters: the highlight goes one pixel right and down, then the shadow covers it where
    // they overlap, leaving a light edge. With both flags set, disabled wins.
    if (uFlags & DSS_DISABLED) {
        paintShape(clrHilight, 1, 1);
        paintShape(clrShadow, 0, 0);
    } else {
        paintShape(clrMono, 0, 0);
    }
    return TRUE;
}
