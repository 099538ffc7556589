// Bitmaps, icons and cursors by id from bitmaps.xml, icons.xml and cursors.xml, picture files by
// path (LoadImage with LR_LOADFROMFILE), and the system cursors.
#include "platform/base/debug.h"
#include "platform/base/files.h"
#include "platform/base/textcodec.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/ImageFile.h"
#include "platform/res/ResourceDocument.h"
#include "platform/res/Resources.h"
#include "platform/res/SystemIcons.h"
#include "platform/wnd/winuser.h"

#include <tinyxml.h>

#include <algorithm>
#include <cwctype>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace plat {
namespace {

namespace fs = std::filesystem;

enum class ImageKind { Bitmap, Icon, Cursor };

struct KindInfo {
    const char* file;    // the kind's resource files: <file>.xml and <file>-<area>.xml
    const char* element; // the element of one entry
    const wchar_t* word; // for diagnostics
};

KindInfo Info(ImageKind kind)
{
    switch (kind) {
    case ImageKind::Bitmap: return {"bitmaps", "bitmap", L"bitmap"};
    case ImageKind::Icon: return {"icons", "icon", L"icon"};
    case ImageKind::Cursor: return {"cursors", "cursor", L"cursor"};
    }
    return {"", "", L""};
}

// Applied to both sides of a name comparison and to the cache key, so names match whatever their
// case.
std::wstring Upper(std::wstring s)
{
    for (auto& ch : s)
        ch = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(ch)));
    return s;
}

// What an entry names: its picture file (inside the resource folder) and a cursor's hot spot.
struct ImageEntry {
    fs::path path;
    std::optional<POINT> hotspot; // nullopt: the picture's centre
};

// Gives, for example, icon 128 for an id, or the word and the quoted name for a named entry.
std::wstring Describe(ImageKind kind, UINT nId, const wchar_t* name)
{
    std::wstring text = Info(kind).word;
    text += L" ";
    text += name ? L"\"" + std::wstring(name) + L"\"" : std::to_wstring(nId);
    return text;
}

// The file attribute as a path inside the resource folder; nullopt (with a diagnostic) for a path
// that is missing, absolute or climbs out of the folder.
std::optional<fs::path> FileAttribute(const TiXmlElement& e, const std::wstring& what)
{
    const char* file = e.Attribute("file");
    std::string rel = file ? file : "";
    // Done before the path is split: where a backslash is an ordinary character, a parent step
    // written with one would not show up as a part of its own below.
    std::replace(rel.begin(), rel.end(), '\\', '/');
    const fs::path p(rel);
    // The root name is tested separately because on Windows a path such as C:pic.bmp has a drive
    // and still counts as relative.
    bool bInside = !rel.empty() && p.is_relative() && !p.has_root_name();
    // A parent step is refused wherever it stands, so a/../b.bmp fails too, although it would end
    // up inside the folder.
    for (const auto& part : p)
        if (part == "..")
            bInside = false;
    if (!bInside) {
        TRACE(L"resources: %s at line %d needs a file inside the resource folder, not \"%s\"\n", what.c_str(), e.Row(),
              Utf8ToWide(rel).c_str());
        return std::nullopt;
    }
    return fs::path(GetResourceFolder()) / p;
}

// The entry of that id (or name, when name is not NULL); nullopt with a diagnostic when no file
// of the kind has it or the entry is malformed.
std::optional<ImageEntry> FindEntry(ImageKind kind, UINT nId, const wchar_t* name)
{
    const KindInfo info = Info(kind);
    const std::wstring what = Describe(kind, nId, name);
    detail::ResourceLock lock;
    for (const TiXmlElement* root : detail::ResourceRoots(info.file, info.file)) {
        for (const TiXmlElement* e = root->FirstChildElement(info.element); e; e = e->NextSiblingElement(info.element)) {
            // A search by name ignores ids and a search by id ignores names.
            const bool bMatch = name ? Upper(detail::TextAttribute(*e, "name")) == Upper(name) : detail::IdAttribute(*e) == nId;
            if (!bMatch)
                continue;
            ImageEntry entry;
            // The first match decides: a bad path or hot spot ends the search, and a later entry
            // with the same id or name is not tried.
            const auto path = FileAttribute(*e, what);
            if (!path)
                return std::nullopt;
            entry.path = *path;
            // Either attribute alone makes both be read, and both must then lie in 0..255. Whether
            // the spot lies inside the picture is checked in MakeIcon, once the picture is known.
            if (e->Attribute("hotx") || e->Attribute("hoty")) {
                const auto x = detail::NumberAttribute(*e, "hotx", 0, 255), y = detail::NumberAttribute(*e, "hoty", 0, 255);
                if (!x || !y) {
                    TRACE(L"resources: %s at line %d needs hotx and hoty in 0..255\n", what.c_str(), e->Row());
                    return std::nullopt;
                }
                entry.hotspot = POINT{static_cast<LONG>(*x), static_cast<LONG>(*y)};
            }
            return entry;
        }
    }
    TRACE(L"resources: %s is in no %s file\n", what.c_str(), Utf8ToWide(info.file).c_str());
    return std::nullopt;
}

// The picture of a file with its opacity; nullopt with the reader's diagnostic.
std::optional<IconImage> ReadPicture(const fs::path& path)
{
    IconImage image;
    // One call delivers both parts: the colours as the result and the opacity through the pointer.
    std::optional<Surface> surface = ReadImageFile(path, &image.alpha);
    if (!surface)
        return std::nullopt;
    image.color = std::move(*surface);
    return image;
}

// Expects the hot spot in the coordinates of the picture passed in, so a caller that scales the
// picture must scale the spot first.
HICON MakeIcon(IconImage image, ImageKind kind, std::optional<POINT> hotspot, bool bShared, const std::wstring& what)
{
    image.bCursor = kind == ImageKind::Cursor;
    // Valid coordinates end at the size less one: in a 32 x 32 picture 31 passes and 32 is
    // refused. An icon's spot is checked as well, although it is not used.
    if (hotspot && (hotspot->x >= image.color.Width() || hotspot->y >= image.color.Height())) {
        TRACE(L"resources: the hot spot of %s lies outside its %d x %d picture\n", what.c_str(), image.color.Width(),
              image.color.Height());
        return nullptr;
    }
    // Integer division rounds the centre down: 32 x 32 gives 16, 16 and so does 33 x 33.
    image.ptHotspot = hotspot ? *hotspot : POINT{image.color.Width() / 2, image.color.Height() / 2};
    // An icon gets the centre even when its entry names a hot spot.
    if (!image.bCursor)
        image.ptHotspot = POINT{image.color.Width() / 2, image.color.Height() / 2};
    return CreateIconFromImage(std::move(image), bShared);
}

// Icons and cursors by id are shared: the same handle for the same folder and id.
HICON LoadSharedIcon(ImageKind kind, UINT nId, const wchar_t* name)
{
    static std::mutex lock;
    static std::map<std::tuple<std::string, int, std::wstring>, HICON> cache;
    // The folder is part of the key, so after a change of resource folder the same id is looked up
    // afresh instead of giving the old folder's handle.
    const auto key = std::make_tuple(GetResourceFolder(), static_cast<int>(kind), name ? Upper(name) : std::to_wstring(nId));
    // Held until the handle is stored, so two threads asking for the same icon cannot both make
    // it. FindEntry takes the resource lock inside this one; code that holds the resource lock
    // must not call here, or the two orders could deadlock.
    std::lock_guard guard(lock);
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    const auto entry = FindEntry(kind, nId, name);
    if (!entry)
        return nullptr;
    auto picture = ReadPicture(entry->path);
    if (!picture)
        return nullptr;
    const HICON h = MakeIcon(std::move(*picture), kind, entry->hotspot, true, Describe(kind, nId, name));
    // Failures are not remembered, so the next request searches and reports again.
    if (h)
        cache.emplace(key, h);
    return h;
}

// The resource id of a MAKEINTRESOURCE argument, or 0 with the name in *pName.
UINT ResourceId(LPCWSTR lpName, const wchar_t** pName)
{
    *pName = nullptr;
    // A value that fits in 16 bits is an id, not an address. A null pointer therefore comes out as
    // id 0 without a name, and callers tell the two cases apart by *pName alone.
    if (IS_INTRESOURCE(lpName))
        return static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpName));
    *pName = lpName;
    return 0;
}

// The ids have gaps (32647 is not among them), so this is a list to search and not a range.
constexpr UINT kSystemCursors[] = {32512, 32513, 32514, 32515, 32516, 32642, 32643, 32644,
                                   32645, 32646, 32648, 32649, 32650};

bool IsSystemCursorId(UINT nId) { return std::find(std::begin(kSystemCursors), std::end(kSystemCursors), nId) != std::end(kSystemCursors); }

HBITMAP BitmapOfPicture(IconImage picture, int cx, int cy)
{
    // A size of 0 or less keeps that side as it is, with no scaling in proportion: a 32 x 20
    // picture with cx 64 and cy 0 becomes 64 x 20.
    if (cx > 0 || cy > 0)
        picture = ScaledIconImage(picture, cx > 0 ? cx : picture.color.Width(), cy > 0 ? cy : picture.color.Height());
    // A 32-bit bitmap's bits are BGRX in memory, which is how a surface keeps its pixels.
    return ::CreateBitmap(picture.color.Width(), picture.color.Height(), 1, 32, picture.color.Pixels().data());
}

fs::path BitmapResolver(UINT nId, const wchar_t* name)
{
    const auto entry = FindEntry(ImageKind::Bitmap, nId, name);
    // An empty path stands for no entry; FindEntry has already reported why.
    return entry ? entry->path : fs::path();
}

// The constructor of the static object below installs the resolver during static initialisation,
// with no call from elsewhere. SetBitmapResolver must therefore work that early, when statics of
// other source files may not be constructed yet.
struct ResolverInstaller {
    ResolverInstaller() { SetBitmapResolver(BitmapResolver); }
} s_resolverInstaller;

HCURSOR SystemCursor(UINT nId)
{
    if (!IsSystemCursorId(nId))
        return nullptr;
    return MadeOnce<HCURSOR>(nId, [nId] {
        // No pixels are set: the image carries only the cursor flag and the system id.
        IconImage image;
        image.bCursor = true;
        image.nSystemCursor = static_cast<int>(nId);
        return CreateIconFromImage(std::move(image), true);
    });
}

} // namespace
} // namespace plat

using namespace plat;

HICON LoadIcon(HINSTANCE hInstance, LPCWSTR lpIconName)
{
    const wchar_t* name;
    const UINT nId = ResourceId(lpIconName, &name);
    // Only a null instance selects a system icon; with an instance, the same id is looked up in
    // the resource files.
    if (!hInstance && !name && IsSystemIconId(nId))
        return SystemIcon(nId);
    return LoadSharedIcon(ImageKind::Icon, nId, name);
}

HCURSOR LoadCursor(HINSTANCE hInstance, LPCWSTR lpCursorName)
{
    const wchar_t* name;
    const UINT nId = ResourceId(lpCursorName, &name);
    if (!name && IsSystemCursorId(nId)) {
        // A system cursor, unless the host has a cursor of its own under that id.
        if (!hInstance)
            return SystemCursor(nId);
        // Searched directly because FindEntry would report a miss, which is a normal outcome here.
        // The lambda also ends the resource lock's scope before LoadSharedIcon takes the cache
        // lock, keeping the order used there.
        const auto entry = [&] {
            detail::ResourceLock lock;
            for (const TiXmlElement* root : detail::ResourceRoots("cursors", "cursors"))
                for (const TiXmlElement* e = root->FirstChildElement("cursor"); e; e = e->NextSiblingElement("cursor"))
                    if (detail::IdAttribute(*e) == nId)
                        return true;
            return false;
        }();
        if (!entry)
            return SystemCursor(nId);
    }
    return LoadSharedIcon(ImageKind::Cursor, nId, name);
}

HBITMAP LoadBitmap(HINSTANCE, LPCWSTR lpBitmapName)
{
    const wchar_t* name;
    const UINT nId = ResourceId(lpBitmapName, &name);
    return LoadBitmapResource(nId, name);
}

HANDLE LoadImage(HINSTANCE hInst, LPCWSTR name, UINT type, int cx, int cy, UINT fuLoad)
{
    if (type != IMAGE_BITMAP && type != IMAGE_ICON && type != IMAGE_CURSOR) {
        TRACE(L"LoadImage: image type %u is not supported\n", type);
        return nullptr;
    }
    const ImageKind kind = type == IMAGE_BITMAP ? ImageKind::Bitmap : type == IMAGE_ICON ? ImageKind::Icon : ImageKind::Cursor;
    // Fills only a side left at 0: cx 0 and cy 48 become the default width and 48. Bitmaps ignore
    // the flag and keep their own size.
    if ((fuLoad & LR_DEFAULTSIZE) && kind != ImageKind::Bitmap) {
        const int nDefault = GetSystemMetrics(kind == ImageKind::Icon ? SM_CXICON : SM_CXCURSOR);
        cx = cx ? cx : nDefault;
        cy = cy ? cy : nDefault;
    }
    fs::path path;
    std::optional<POINT> hotspot;
    std::wstring what;
    if (fuLoad & LR_LOADFROMFILE) {
        if (!name || IS_INTRESOURCE(name)) {
            TRACE(L"LoadImage: LR_LOADFROMFILE needs a file name\n");
            return nullptr;
        }
        // hotspot stays null for a file, as no entry describes it, so a cursor loaded this way
        // gets its centre as the hot spot.
        path = ToNativePath(name);
        what = name;
    } else {
        const wchar_t* resName;
        const UINT nId = ResourceId(name, &resName);
        // The cache holds icons and cursors only at their pictures' own size, so a shared request
        // that names a size goes on below and gets a handle of its own.
        if (kind != ImageKind::Bitmap && (fuLoad & LR_SHARED) && cx <= 0 && cy <= 0)
            return kind == ImageKind::Icon ? static_cast<HANDLE>(LoadIcon(hInst, name))
                                           : static_cast<HANDLE>(LoadCursor(hInst, name));
        if (kind == ImageKind::Bitmap) {
            // The picture LoadBitmap keeps, read once; a bitmap has no transparency.
            const std::shared_ptr<const Surface> kept = BitmapResourcePicture(nId, resName);
            if (!kept)
                return nullptr;
            IconImage picture;
            // Copies the pixels: the kept surface is const and shared, and scaling must not touch
            // it.
            picture.color = *kept;
            return BitmapOfPicture(std::move(picture), cx, cy);
        }
        const auto entry = FindEntry(kind, nId, resName);
        if (!entry)
            return nullptr;
        path = entry->path;
        hotspot = entry->hotspot;
        what = Describe(kind, nId, resName);
    }
    auto picture = ReadPicture(path);
    if (!picture)
        return nullptr;
    if (kind == ImageKind::Bitmap)
        return BitmapOfPicture(std::move(*picture), cx, cy);
    // A side of 0 or less asks for no change, so a picture that already fits is not scaled at all.
    if ((cx > 0 && cx != picture->color.Width()) || (cy > 0 && cy != picture->color.Height())) {
        const int w = cx > 0 ? cx : picture->color.Width(), h = cy > 0 ? cy : picture->color.Height();
        // Must come before the picture is replaced, because it divides by the old size. A spot at
        // 10, 10 in a 32 x 32 picture scaled to 48 x 48 moves to 15, 15. Rounding down keeps a
        // valid spot inside: 31 of 32 at width 16 gives 15.
        if (hotspot)
            hotspot = POINT{hotspot->x * w / picture->color.Width(), hotspot->y * h / picture->color.Height()};
        picture = ScaledIconImage(*picture, w, h);
    }
    // Not shared and not cached, so each call that gets here makes a new icon or cursor.
    return MakeIcon(std::move(*picture), kind, hotspot, false, what);
}
