// Image lists: images of one size with a transparency mask each, drawn through the mask. The
// handle names an entry of one table, so a stale handle draws nothing and answers failure.
#include "platform/ctl/commctrl.h"

#include "platform/base/debug.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/Surface.h"
#include "platform/wnd/SysColors.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

// One image, copied out of the source bitmap. opaque has cx * cy entries, with pixel (x, y) at y *
// cx + x.
struct Image {
    plat::Surface pixels;
    std::vector<bool> opaque; // row by row
};

// One list; its size and flags are set at creation and stay fixed. The strips are a cache of
// images, so code that adds or removes images must call DropStrips.
struct ImageListObj {
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
    COLORREF clrBk = CLR_NONE;
    std::vector<Image> images;
    HBITMAP hbmStrip = nullptr; // made for ImageList_GetImageInfo, owned
    HBITMAP hbmMaskStrip = nullptr;

    ~ImageListObj() { DropStrips(); }
    // Clearing the handles makes the next ImageList_GetImageInfo build new strips and keeps the
    // destructor from deleting them twice. Strip handles given out earlier are dead after this.
    void DropStrips()
    {
        if (hbmStrip)
            DeleteObject(hbmStrip);
        if (hbmMaskStrip)
            DeleteObject(hbmMaskStrip);
        hbmStrip = hbmMaskStrip = nullptr;
    }
};

// Handles are numbers counted up from nNext and not addresses. They are not handed out again after
// a destroy, so an old handle cannot reach a newer list. The one mutex guards the table and the
// contents of the lists.
struct ListTable {
    std::mutex lock;
    std::unordered_map<HIMAGELIST, std::unique_ptr<ImageListObj>> lists;
    std::uintptr_t nNext = 0x50000;
};

ListTable& Table()
{
    static ListTable* table = new ListTable; // outlives static destruction
    return *table;
}

// The caller must hold the table lock and use the pointer only while holding it, since
// ImageList_Destroy may free the list as soon as it is released.
ImageListObj* FindLocked(HIMAGELIST h)
{
    auto& lists = Table().lists;
    auto it = lists.find(h);
    return it == lists.end() ? nullptr : it->second.get();
}

// The pixels of the bitmap split into images; a mask pixel or the key colour decides each
// image pixel's transparency.
int AddImages(HIMAGELIST himl, HBITMAP hbmImage, const plat::Surface* mask, bool bKey, COLORREF crKey)
{
    const plat::Surface* src = plat::BitmapSurface(hbmImage);
    std::lock_guard guard(Table().lock);
    ImageListObj* list = FindLocked(himl);
    if (!list || !src || list->cx <= 0 || list->cy <= 0) {
        TRACE(L"ImageList_Add: no list or no bitmap\n");
        return -1;
    }
    // Only whole images count: a bitmap 50 wide with cx = 16 gives 3 images and the last 2 columns
    // are ignored. One narrower than cx adds nothing and fails.
    const int count = src->Width() / list->cx;
    if (count == 0)
        return -1;
    // The new images go at the end, so the old count is the index of the first one, which is the
    // result.
    const int first = static_cast<int>(list->images.size());
    // Converted once to the surface's pixel form, so it compares directly with what At returns.
    const std::uint32_t key = plat::ToPixel(crKey);
    for (int n = 0; n < count; ++n) {
        Image img;
        img.pixels.Resize(list->cx, list->cy);
        img.opaque.assign(static_cast<std::size_t>(list->cx) * static_cast<std::size_t>(list->cy), true);
        for (int y = 0; y < list->cy; ++y) {
            for (int x = 0; x < list->cx; ++x) {
                // Column in the source strip: image 2 with cx = 16 and x = 3 reads column 35.
                const int sx = n * list->cx + x;
                const std::uint32_t px = src->At(sx, y);
                img.pixels.Set(x, y, px);
                bool bOpaque = true;
                // Without ILC_MASK neither the key nor the mask bitmap has an effect, and the
                // whole image stays opaque. Pixels that match the key keep their colour in pixels;
                // just their opaque entry is cleared.
                if (list->flags & ILC_MASK) {
                    if (bKey)
                        bOpaque = px != key;
                    else if (mask)
                        bOpaque = mask->At(sx, y) == 0; // black marks what is drawn
                }
                img.opaque[static_cast<std::size_t>(y) * static_cast<std::size_t>(list->cx) + static_cast<std::size_t>(x)] = bOpaque;
            }
        }
        list->images.push_back(std::move(img));
    }
    // A cached strip would lack the images just added.
    list->DropStrips();
    return first;
}

// Mixes each of the three colour channels by weight, rounding down. A channel of 200 with 100 at
// 25 percent gives (200 * 75 + 100 * 25) / 100 = 175. The top byte of the result is 0.
std::uint32_t Blend(std::uint32_t px, std::uint32_t with, int nPercent)
{
    auto ch = [&](int shift) {
        const int a = static_cast<int>((px >> shift) & 0xFF), b = static_cast<int>((with >> shift) & 0xFF);
        return static_cast<std::uint32_t>((a * (100 - nPercent) + b * nPercent) / 100) << shift;
    };
    return ch(16) | ch(8) | ch(0);
}

} // namespace

// The initial count and the growth step are ignored, as the vector grows by itself. A size of zero
// or less is refused, so lists in the table have a usable cx to divide by.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int)
{
    if (cx <= 0 || cy <= 0)
        return nullptr;
    ListTable& t = Table();
    std::lock_guard guard(t.lock);
    const auto h = reinterpret_cast<HIMAGELIST>(t.nNext);
    t.nNext += 16;
    auto list = std::make_unique<ImageListObj>();
    list->cx = cx;
    list->cy = cy;
    list->flags = flags;
    t.lists.emplace(h, std::move(list));
    return h;
}

BOOL ImageList_Destroy(HIMAGELIST himl)
{
    // Declared before the guard so that it is destroyed after it: the list's destructor, with its
    // DeleteObject calls, then runs once the table lock is released.
    std::unique_ptr<ImageListObj> gone;
    std::lock_guard guard(Table().lock);
    auto it = Table().lists.find(himl);
    if (it == Table().lists.end())
        return FALSE;
    gone = std::move(it->second);
    Table().lists.erase(it);
    return TRUE;
}

int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask)
{
    // A null mask, or one without a surface, makes the new images fully opaque even in a list with
    // ILC_MASK.
    return AddImages(himl, hbmImage, hbmMask ? plat::BitmapSurface(hbmMask) : nullptr, false, 0);
}

int ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask)
{
    // The key colour takes effect only in a list created with ILC_MASK.
    return AddImages(himl, hbmImage, nullptr, true, crMask);
}

BOOL ImageList_Remove(HIMAGELIST himl, int i)
{
    std::lock_guard guard(Table().lock);
    ImageListObj* list = FindLocked(himl);
    if (!list)
        return FALSE;
    // An index of -1 empties the list. Removing a single image moves the later ones down by one,
    // so indices the caller kept beyond i no longer fit.
    if (i == -1)
        list->images.clear();
    else if (i >= 0 && i < static_cast<int>(list->images.size()))
        list->images.erase(list->images.begin() + i);
    else
        return FALSE;
    list->DropStrips();
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST himl)
{
    std::lock_guard guard(Table().lock);
    const ImageListObj* list = FindLocked(himl);
    return list ? static_cast<int>(list->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy)
{
    std::lock_guard guard(Table().lock);
    const ImageListObj* list = FindLocked(himl);
    if (!list)
        return FALSE;
    // Either pointer may be null when the caller wants just one dimension.
    if (cx)
        *cx = list->cx;
    if (cy)
        *cy = list->cy;
    return TRUE;
}

BOOL ImageList_GetImageInfo(HIMAGELIST himl, int i, IMAGEINFO* pImageInfo)
{
    std::lock_guard guard(Table().lock);
    ImageListObj* list = FindLocked(himl);
    if (!list || !pImageInfo || i < 0 || i >= static_cast<int>(list->images.size()))
        return FALSE;
    // Built at the first request and shared by later ones for any image, until an add or remove
    // drops it.
    if (!list->hbmStrip) {
        // The strip of every image side by side, and its mask (black where drawn).
        const int n = static_cast<int>(list->images.size());
        list->hbmStrip = CreateBitmap(list->cx * n, list->cy, 1, 32, nullptr);
        // A list without ILC_MASK gets no mask strip, and hbmMask is then answered as null.
        if (list->flags & ILC_MASK)
            list->hbmMaskStrip = CreateBitmap(list->cx * n, list->cy, 1, 1, nullptr);
        plat::Surface* strip = plat::BitmapSurface(list->hbmStrip);
        plat::Surface* mask = list->hbmMaskStrip ? plat::BitmapSurface(list->hbmMaskStrip) : nullptr;
        for (int k = 0; k < n; ++k) {
            const Image& img = list->images[static_cast<std::size_t>(k)];
            for (int y = 0; y < list->cy; ++y)
                for (int x = 0; x < list->cx; ++x) {
                    if (strip)
                        strip->Set(k * list->cx + x, y, img.pixels.At(x, y));
                    if (mask)
                        mask->Set(k * list->cx + x, y,
                                  img.opaque[static_cast<std::size_t>(y * list->cx + x)] ? 0u : 0x00FFFFFFu);
                }
        }
    }
    // Both bitmaps still belong to the list: the caller must not delete them, nor use them after
    // the list is changed or destroyed.
    pImageInfo->hbmImage = list->hbmStrip;
    pImageInfo->hbmMask = list->hbmMaskStrip;
    pImageInfo->Unused1 = pImageInfo->Unused2 = 0;
    // The image's cell within the strip: index 2 with cx = 16 spans columns 32 to 48, the right
    // edge excluded.
    pImageInfo->rcImage = RECT{i * list->cx, 0, (i + 1) * list->cx, list->cy};
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk)
{
    std::lock_guard guard(Table().lock);
    ImageListObj* list = FindLocked(himl);
    // An unknown list answers CLR_NONE, which is also the colour a new list starts with, so the
    // result does not tell the two apart.
    if (!list)
        return CLR_NONE;
    const COLORREF old = list->clrBk;
    list->clrBk = clrBk;
    return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST himl)
{
    std::lock_guard guard(Table().lock);
    const ImageListObj* list = FindLocked(himl);
    return list ? list->clrBk : CLR_NONE;
}

BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle)
{
    // The image is copied out under the lock and drawn after its release, so a slow draw does not
    // hold up other threads, and a list destroyed meanwhile does no harm.
    Image img;
    COLORREF clrBk;
    bool bMasked;
    {
        std::lock_guard guard(Table().lock);
        const ImageListObj* list = FindLocked(himl);
        if (!list || !hdcDst || i < 0 || i >= static_cast<int>(list->images.size()))
            return FALSE;
        img = list->images[static_cast<std::size_t>(i)];
        clrBk = list->clrBk;
        bMasked = (list->flags & ILC_MASK) != 0;
    }
    // Masked-out pixels are skipped when the style asks for it or when the list has no background
    // colour to put there.
    const bool bTransparent = bMasked && ((fStyle & ILD_TRANSPARENT) || clrBk == CLR_NONE);
    // ILD_BLEND50 wins when both blend bits are set; 0 means the pixel is drawn unmixed.
    const int blend = (fStyle & ILD_BLEND50) ? 50 : (fStyle & ILD_BLEND25) ? 25 : 0;
    const std::uint32_t highlight = plat::ToPixel(GetSysColor(COLOR_HIGHLIGHT));
    // When clrBk is CLR_NONE this value goes unused: a masked list then skips its transparent
    // pixels, and an unmasked one has none.
    const std::uint32_t back = plat::ToPixel(clrBk == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : clrBk);
    for (int py = 0; py < img.pixels.Height(); ++py) {
        for (int px = 0; px < img.pixels.Width(); ++px) {
            const bool bOpaque = img.opaque[static_cast<std::size_t>(py * img.pixels.Width() + px)];
            std::uint32_t out;
            // Comes first, so ILD_MASK overrides transparency and blending: the mask itself is
            // drawn, black where the image is opaque and white elsewhere.
            if (fStyle & ILD_MASK) {
                out = bOpaque ? 0 : 0x00FFFFFFu;
            } else if (!bOpaque) {
                if (bTransparent)
                    continue;
                out = back;
            } else {
                out = blend ? Blend(img.pixels.At(px, py), highlight, blend) : img.pixels.At(px, py);
            }
            SetPixelV(hdcDst, x + px, y + py, plat::ToColorRef(out));
        }
    }
    return TRUE;
}

HIMAGELIST ImageList_LoadBitmap(HINSTANCE, LPCWSTR lpbmp, int cx, int cGrow, COLORREF crMask)
{
    // The name is either a small integer packed into the pointer or a real string; an integer must
    // not be read as text.
    const HBITMAP hbm = IS_INTRESOURCE(lpbmp) ? plat::LoadBitmapResource(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpbmp)), nullptr)
                                              : plat::LoadBitmapResource(0, lpbmp);
    if (!hbm)
        return nullptr;
    BITMAP bm{};
    GetObjectW(hbm, sizeof(bm), &bm);
    // The images take the bitmap's full height, and its width is cut into steps of cx. A mask is
    // requested only when there is a key colour, because ImageList_AddMasked has no effect on
    // transparency without ILC_MASK.
    const HIMAGELIST himl = ImageList_Create(cx, bm.bmHeight, ILC_COLOR32 | (crMask != CLR_NONE ? ILC_MASK : 0), 0, cGrow);
    if (himl) {
        if (crMask != CLR_NONE)
            ImageList_AddMasked(himl, hbm, crMask);
        else
            ImageList_Add(himl, hbm, nullptr);
    }
    // The list holds its own copy of the pixels, so the bitmap can go, also when creating the list
    // failed and null is returned.
    DeleteObject(hbm);
    return himl;
}
