// Inside the drawing layer: the table that handles of pens, brushes, fonts, bitmaps, regions and
// device contexts name.
//
// Handles are never reused, so a stale handle resolves to nothing. Every entry point of the
// drawing layer holds GdiLock() while it resolves handles and draws: it takes the lock for the
// call (GdiGuard, DcRef), unless the thread holds it already through an open DcUse.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiDefs.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"

#include <memory>
#include <mutex>
#include <variant>

namespace plat {

class DcUse;
class DeviceContext;

struct PenObject {
    UINT style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
};
struct BrushObject {
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = -1;
};
struct FontObject {
    LOGFONTW lf{};
    std::shared_ptr<Font> font;
};
struct BitmapObject {
    Surface surface;
    int bitsPixel = 32;            // 1 for monochrome bitmaps
    HDC hSelectedInto = nullptr;   // a bitmap is selected into one memory DC at most
};
struct RegionObject {
    Region region;
};

struct GdiObject {
    int type = 0;       // OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP or OBJ_REGION
    bool stock = false; // stock objects are never deleted
    int selections = 0; // DCs that have it selected now
    std::variant<PenObject, BrushObject, FontObject, BitmapObject, RegionObject> data;
};

std::recursive_mutex& GdiLock();

// What the drawing layer keeps for each thread: the DC uses it has open (DcUse.h). While any is
// open the thread holds GdiLock(), and the innermost one's DC is resolved already.
struct GdiThreadState {
    int nUses = 0;
    HDC hUsed = nullptr;            // the innermost use's DC
    DeviceContext* pUsed = nullptr; // what it resolved to; nullptr once that DC is deleted
    DcUse* pInnermost = nullptr;
};
extern constinit thread_local GdiThreadState t_gdiThread __attribute__((tls_model("initial-exec")));

// The lock for one call of the drawing layer, taken unless the thread holds it through a use.
class GdiGuard {
public:
    GdiGuard() : m_bLocked(t_gdiThread.nUses == 0)
    {
        if (m_bLocked)
            GdiLock().lock();
    }
    ~GdiGuard()
    {
        if (m_bLocked)
            GdiLock().unlock();
    }
    GdiGuard(const GdiGuard&) = delete;
    GdiGuard& operator=(const GdiGuard&) = delete;

private:
    bool m_bLocked;
};

HGDIOBJ AddObject(GdiObject object);
// nullptr for a stale or foreign handle.
GdiObject* FindObject(HGDIOBJ h);
// The same, for a caller that holds GdiLock() already (every drawing call does, through its
// DcRef): it saves taking the lock once more on each of the many lookups of a paint.
GdiObject* FindObjectHeld(HGDIOBJ h);
template <class T>
T* FindObjectAs(HGDIOBJ h)
{
    GdiObject* object = FindObject(h);
    return object ? std::get_if<T>(&object->data) : nullptr;
}
template <class T>
T* FindObjectAsHeld(HGDIOBJ h)
{
    GdiObject* object = FindObjectHeld(h);
    return object ? std::get_if<T>(&object->data) : nullptr;
}
void RemoveObject(HGDIOBJ h);
// The stock object of GetStockObject's id, or nullptr for an unknown id.
HGDIOBJ StockObject(int id);

HDC AddDc(std::unique_ptr<DeviceContext> dc);
DeviceContext* FindDc(HDC h);
// FindDc for a caller that holds GdiLock().
DeviceContext* FindDcHeld(HDC h);
void RemoveDc(HDC h);

// Told after an object or a DC is gone, so that wrappers of the handle can go too.
void SetObjectDeleteObserver(void (*observer)(HGDIOBJ));
void SetDcDeleteObserver(void (*observer)(HDC));

} // namespace plat
