/*
 * Keeps the GDI objects and device contexts that handles stand for. Two registries own them and
 * share one handle counter, and a map beside them remembers stock objects by id. Creation hands
 * over an owned object and gets a handle back; a lookup turns the handle into a borrowed pointer
 * that lasts until removal. The registries are guarded by GdiLock(): the plain functions take it
 * through GdiGuard, while those ending in Held expect the caller to have it. Removal takes the
 * entry out under the lock and then tells the registered observer.
 */
#include "platform/gdi/GdiObjectTable.h"

#include "platform/gdi/DcUse.h"
#include "platform/gdi/DeviceContext.h"

#include <array>
#include <atomic>
#include <cwchar>
#include <unordered_map>

namespace plat {
namespace {

// Both registries count from here, so an object and a DC do not share a value: 0x10000, 0x10010,
// 0x10020 and so on.
std::uintptr_t NextHandle()
{
    static std::atomic<std::uintptr_t> next{0x10000};
    return next.fetch_add(16);
}

// Entries by handle value; callers hold GdiLock().
//
// A paint resolves the same few handles (its DC, the selected pen, brush and font) once per
// call, tens of thousands of times: a small direct-mapped table of recent finds answers those
// without hashing. Handles are never reused, so an entry only goes stale when its handle is
// taken, and Take clears it then.
template <class T>
class Registry {
public:
    std::uintptr_t Add(std::unique_ptr<T> item)
    {
        const std::uintptr_t h = NextHandle();
        m_items.emplace(h, std::move(item));
        return h;
    }
    T* Find(const void* h) const
    {
        const auto key = reinterpret_cast<std::uintptr_t>(h);
        // A find may write to the recent table although the method is const, so lookups need the
        // lock as much as changes do.
        Recent& recent = m_recent[Slot(key)];
        if (recent.key == key && key != 0)
            return recent.item;
        auto it = m_items.find(key);
        if (it == m_items.end())
            return nullptr;
        recent = Recent{key, it->second.get()};
        return recent.item;
    }
    std::unique_ptr<T> Take(const void* h)
    {
        const auto key = reinterpret_cast<std::uintptr_t>(h);
        auto it = m_items.find(key);
        if (it == m_items.end())
            return nullptr;
        // Cleared just when the slot holds this handle, since another may have taken the slot. A
        // leftover entry would make Find return a pointer to a freed object.
        if (Recent& recent = m_recent[Slot(key)]; recent.key == key)
            recent = Recent{};
        std::unique_ptr<T> item = std::move(it->second);
        m_items.erase(it);
        return item;
    }

private:
    struct Recent {
        std::uintptr_t key = 0;
        T* item = nullptr;
    };
    // Handles 0x10000 and 0x10400 are 64 steps apart and both land in slot 0, where the later find
    // displaces the earlier; the map still answers for the displaced one.
    static constexpr std::size_t kRecent = 64;
    // Handles step by 16 (NextHandle), so the bits above the lowest four tell them apart.
    static std::size_t Slot(std::uintptr_t key) { return (key >> 4) % kRecent; }

    // Owning through unique_ptr keeps each item's address fixed when the map rehashes, which the
    // recent table and borrowed pointers depend on.
    std::unordered_map<std::uintptr_t, std::unique_ptr<T>> m_items;
    mutable std::array<Recent, kRecent> m_recent{};
};

struct Table {
    Registry<GdiObject> objects;
    Registry<DeviceContext> dcs;
    std::unordered_map<int, HGDIOBJ> stock;
    void (*onObject)(HGDIOBJ) = nullptr;
    void (*onDc)(HDC) = nullptr;
};

Table& TheTable()
{
    static Table* table = new Table; // outlives every static wrapper that releases into it
    return *table;
}

LOGFONTW StockFont(const wchar_t* face, LONG height, LONG weight, BYTE pitch)
{
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfPitchAndFamily = pitch;
    std::wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// Builds a stock object without registering it; type 0 tells StockObject that the id is unknown.
GdiObject MakeStock(int id)
{
    GdiObject o;
    o.stock = true;
    auto brush = [&](UINT style, COLORREF c) {
        o.type = OBJ_BRUSH;
        o.data = BrushObject{style, c, -1};
    };
    auto pen = [&](UINT style, COLORREF c) {
        o.type = OBJ_PEN;
        o.data = PenObject{style, 1, c};
    };
    auto font = [&](const LOGFONTW& lf) {
        o.type = OBJ_FONT;
        o.data = FontObject{lf, nullptr};
    };
    switch (id) {
    case WHITE_BRUSH: brush(BS_SOLID, RGB(255, 255, 255)); break;
    case LTGRAY_BRUSH: brush(BS_SOLID, RGB(192, 192, 192)); break;
    case GRAY_BRUSH: brush(BS_SOLID, RGB(128, 128, 128)); break;
    case DKGRAY_BRUSH: brush(BS_SOLID, RGB(64, 64, 64)); break;
    case BLACK_BRUSH: brush(BS_SOLID, RGB(0, 0, 0)); break;
    case NULL_BRUSH: brush(BS_NULL, 0); break;
    case WHITE_PEN: pen(PS_SOLID, RGB(255, 255, 255)); break;
    case BLACK_PEN: pen(PS_SOLID, RGB(0, 0, 0)); break;
    case NULL_PEN: pen(PS_NULL, 0); break;
    // A Chinese system's UI fonts are 宋体; the fixed fonts are monospaced.
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT: font(StockFont(L"System", 16, FW_BOLD, VARIABLE_PITCH)); break;
    case DEFAULT_GUI_FONT:
    case ANSI_VAR_FONT: font(StockFont(L"宋体", -12, FW_NORMAL, VARIABLE_PITCH)); break;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: font(StockFont(L"宋体", -12, FW_NORMAL, FIXED_PITCH)); break;
    case -1: // the default bitmap of a memory DC: one monochrome pixel
        o.type = OBJ_BITMAP;
        o.data = BitmapObject{Surface(1, 1, 0), 1, nullptr};
        break;
    default: o.type = 0; break;
    }
    if (auto* f = std::get_if<FontObject>(&o.data))
        f->font = Font::Get(f->lf);
    return o;
}

} // namespace

// Recursive because calls nest: StockObject calls AddObject under its own guard, and callers of
// FindObject may hold one already.
std::recursive_mutex& GdiLock()
{
    static std::recursive_mutex* lock = new std::recursive_mutex;
    return *lock;
}

constinit thread_local GdiThreadState t_gdiThread __attribute__((tls_model("initial-exec")));

HGDIOBJ AddObject(GdiObject object)
{
    GdiGuard guard;
    return reinterpret_cast<HGDIOBJ>(TheTable().objects.Add(std::make_unique<GdiObject>(std::move(object))));
}

GdiObject* FindObject(HGDIOBJ h)
{
    GdiGuard guard;
    return FindObjectHeld(h);
}

GdiObject* FindObjectHeld(HGDIOBJ h) { return TheTable().objects.Find(h); }

void RemoveObject(HGDIOBJ h)
{
    // Declared outside the guarded block so that the object is destroyed after the observer has
    // run, and not under the guard taken here. By then the handle no longer resolves.
    std::unique_ptr<GdiObject> gone;
    void (*observer)(HGDIOBJ) = nullptr;
    {
        GdiGuard guard;
        gone = TheTable().objects.Take(h);
        observer = TheTable().onObject;
    }
    if (gone && observer)
        observer(h);
}

HGDIOBJ StockObject(int id)
{
    GdiGuard guard;
    auto& stock = TheTable().stock;
    // One guard spans the search and the insertion, so two threads asking for the same id get the
    // same handle.
    if (auto it = stock.find(id); it != stock.end())
        return it->second;
    GdiObject o = MakeStock(id);
    if (o.type == 0)
        return nullptr;
    HGDIOBJ h = AddObject(std::move(o));
    stock[id] = h;
    return h;
}

HDC AddDc(std::unique_ptr<DeviceContext> dc)
{
    GdiGuard guard;
    DeviceContext* raw = dc.get();
    const HDC h = reinterpret_cast<HDC>(TheTable().dcs.Add(std::move(dc)));
    // Set while the lock is held, so no other thread can find the DC before it knows its own
    // handle. The raw pointer had to be taken before the move emptied dc.
    raw->hSelf = h;
    return h;
}

DeviceContext* FindDc(HDC h)
{
    GdiGuard guard;
    return FindDcHeld(h);
}

DeviceContext* FindDcHeld(HDC h) { return TheTable().dcs.Find(h); }

void RemoveDc(HDC h)
{
    std::unique_ptr<DeviceContext> gone;
    void (*observer)(HDC) = nullptr;
    {
        GdiGuard guard;
        gone = TheTable().dcs.Take(h);
        if (gone) {
            // Done under the lock, before the observer hears of it: the selections are let go, and
            // the record of DCs in use must stop pointing to this one.
            gone->ReleaseSelections();
            ForgetUsedDc(h);
        }
        observer = TheTable().onDc;
    }
    if (gone && observer)
        observer(h);
}

void SetObjectDeleteObserver(void (*observer)(HGDIOBJ))
{
    GdiGuard guard;
    TheTable().onObject = observer;
}

void SetDcDeleteObserver(void (*observer)(HDC))
{
    GdiGuard guard;
    TheTable().onDc = observer;
}

} // namespace plat
