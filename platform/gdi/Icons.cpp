// The icon table and icon drawing.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/IconApi.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

using namespace plat;

namespace {

struct IconEntry {
    IconImage image;
    bool bShared = false;
};

struct IconTable {
    std::mutex lock;
    std::unordered_map<HICON, IconEntry> icons;
    // Advanced by 16 under the lock and not wound back, so a destroyed icon's handle is not given
    // out again.
    std::uintptr_t nNext = 0x30000;
};

IconTable& Table()
{
    static IconTable* table = new IconTable; // outlives static destruction, like the other tables
    return *table;
}

} // namespace

namespace plat {

IconImage ScaledIconImage(const IconImage& src, int w, int h)
{
    const int sw = src.color.Width(), sh = src.color.Height();
    if ((w == sw && h == sh) || sw <= 0 || sh <= 0 || w <= 0 || h <= 0)
        return src;
    IconImage out = src;
    out.color.Resize(w, h);
    out.alpha.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 255);
    const bool bAlpha = src.alpha.size() == src.color.Pixels().size();
    for (int y = 0; y < h; ++y) {
        // Maps the centre of the target pixel back to the source in whole numbers: shrinking 32
        // rows to 16, y = 0 gives 1 * 32 / 32 = 1 and y = 15 gives 31. The result stays below sh,
        // and the arithmetic is 64-bit so that large sizes do not overflow an int.
        const int sy = static_cast<int>((2LL * y + 1) * sh / (2LL * h));
        for (int x = 0; x < w; ++x) {
            const int sx = static_cast<int>((2LL * x + 1) * sw / (2LL * w));
            out.color.Row(y)[x] = src.color.Row(sy)[sx];
            if (bAlpha)
                out.alpha[static_cast<std::size_t>(y) * w + x] = src.alpha[static_cast<std::size_t>(sy) * sw + sx];
        }
    }
    return out;
}

HICON CreateIconFromImage(IconImage image, bool bShared)
{
    // Gives every stored icon one alpha value per pixel, which DrawIconEx counts on when it passes
    // the alpha array to BlendImage.
    if (image.alpha.size() != image.color.Pixels().size())
        image.alpha.assign(image.color.Pixels().size(), 255);
    auto& t = Table();
    std::lock_guard guard(t.lock);
    const HICON h = reinterpret_cast<HICON>(t.nNext);
    t.nNext += 16;
    t.icons.emplace(h, IconEntry{std::move(image), bShared});
    return h;
}

bool GetIconImage(HICON hIcon, IconImage* pImage)
{
    auto& t = Table();
    std::lock_guard guard(t.lock);
    auto it = t.icons.find(hIcon);
    if (it == t.icons.end())
        return false;
    // A copy is handed out so that the caller can work on it without the table's lock; a null
    // pImage just tests the handle.
    if (pImage)
        *pImage = it->second.image;
    return true;
}

bool GetIconSize(HICON hIcon, SIZE* pSize)
{
    auto& t = Table();
    std::lock_guard guard(t.lock);
    auto it = t.icons.find(hIcon);
    if (it == t.icons.end())
        return false;
    if (pSize)
        *pSize = SIZE{it->second.image.color.Width(), it->second.image.color.Height()};
    return true;
}

} // namespace plat

BOOL DestroyIcon(HICON hIcon)
{
    auto& t = Table();
    std::lock_guard guard(t.lock);
    auto it = t.icons.find(hIcon);
    if (it == t.icons.end())
        return FALSE;
    if (!it->second.bShared)
        t.icons.erase(it);
    return TRUE;
}

BOOL DestroyCursor(HCURSOR hCursor) { return DestroyIcon(hCursor); }

BOOL DrawIconEx(HDC hdc, int x, int y, HICON hIcon, int cx, int cy, UINT, HBRUSH, UINT diFlags)
{
    IconImage image;
    // The picture is copied and the icon table's lock released before DcRef locks the drawing
    // layer, so DcRef does not wait for that lock while holding up other icon calls.
    if (!GetIconImage(hIcon, &image))
        return FALSE;
    DcRef dc(hdc);
    if (!dc)
        return FALSE;
    if (diFlags & DI_DEFAULTSIZE) {
        cx = cx ? cx : 32;
        cy = cy ? cy : 32;
    }
    // If either side is still zero or negative, both fall back to the picture's own size; DrawIcon
    // relies on this by passing 0 and 0.
    if (cx <= 0 || cy <= 0) {
        cx = image.color.Width();
        cy = image.color.Height();
    }
    // Recorded ahead of the CanDraw test, so the call is noted even when no pixels can be drawn.
    if (dc->Recording()) {
        DrawRecord r = dc->NewRecord(DrawKind::Icon);
        r.rect = dc->ToDevice(RECT{x, y, x + cx, y + cy});
        dc->Emit(std::move(r));
    }
    if (!dc->CanDraw() || image.color.Empty() || cx <= 0 || cy <= 0)
        return TRUE;
    IconImage shown = ScaledIconImage(image, cx, cy);
    // With the mask alone the shape is painted solid black, its alpha cut at the middle: 127
    // becomes 0 and 128 becomes 255.
    if ((diFlags & DI_NORMAL) == DI_MASK) {
        for (std::uint32_t& px : shown.color.Pixels())
            px = 0;
        for (std::uint8_t& a : shown.alpha)
            a = a >= 128 ? 255 : 0;
    }
    // A null alpha pointer is what makes the picture opaque. Flags with neither bit set draw as
    // DI_NORMAL does.
    const bool bOpaque = (diFlags & DI_NORMAL) == DI_IMAGE;
    const POINT at = dc->ToSurface(POINT{x, y});
    Painter painter = dc->MakePainter();
    painter.BlendImage(shown.color, bOpaque ? nullptr : shown.alpha.data(), at.x, at.y);
    return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON hIcon) { return DrawIconEx(hdc, x, y, hIcon, 0, 0, 0, nullptr, DI_NORMAL); }
