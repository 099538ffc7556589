// What a device context drew, as a list that tests read.
//
// A recorder attached to one DC (AttachRecorder), or installed for every DC of the process
// (ScopedDrawRecording), receives one record per drawing call, alongside the pixels. Coordinates
// are device coordinates: the logical ones moved by the DC's viewport and window origins, so a
// window's DC records client coordinates and a memory DC bitmap coordinates.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/gdi/GdiDefs.h"

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class DrawKind {
    Line,          // LineTo: points = {from, to}
    Polyline,      // Polyline, PolyPolyline (one record per figure)
    Polygon,       // Polygon, PolyPolygon (one record per figure)
    Rectangle,     // rect = the figure's box
    RoundRect,
    Ellipse,
    FillRect,      // FillRect with a brush
    FillSolidRect, // color = the fill
    FrameRect,
    InvertRect,
    Draw3dRect,    // color = top and left, color2 = right and bottom
    Pixel,         // SetPixel: points = {where}, color
    FloodFill,     // points = {seed}, color = the border or surface colour
    Text,          // TextOut, ExtTextOut and each line of DrawText: points = {reference point}, rect = text box
    Blit,          // BitBlt, StretchBlt, PatBlt: rect = destination, rop3
    FillRegion,    // FillRgn, PaintRgn, FrameRgn, InvertRgn: rect = the region's box
    Icon,          // DrawIcon, DrawIconEx, DrawState: rect = destination
    Pie,           // rect = the ellipse's box, points = {start radial, end radial}
};

struct DrawRecord {
    DrawKind kind = DrawKind::Line;
    std::vector<POINT> points;
    RECT rect{0, 0, 0, 0};
    COLORREF penColor = 0;
    UINT penStyle = PS_SOLID;
    int penWidth = 1;
    COLORREF brushColor = 0;
    UINT brushStyle = BS_SOLID;
    COLORREF color = CLR_INVALID;
    COLORREF color2 = CLR_INVALID;
    COLORREF textColor = 0;
    COLORREF bkColor = 0;
    int bkMode = OPAQUE;
    std::wstring fontFace;
    LONG fontHeight = 0;
    LONG fontWeight = 0;
    std::wstring text;
    UINT textAlign = 0;      // TA_* of TextOut and ExtTextOut
    UINT drawTextFormat = 0; // DT_* of DrawText
    int rop2 = R2_COPYPEN;
    DWORD rop3 = 0;
    HDC hDC = nullptr;
    HWND hWnd = nullptr; // the window of a window DC
};

class DrawRecorder {
public:
    void Add(DrawRecord record);
    void Clear();
    std::vector<DrawRecord> Records() const;
    std::vector<DrawRecord> OfKind(DrawKind kind) const;
    // The texts drawn, in order.
    std::vector<std::wstring> Texts() const;
    // The first text record whose text equals `text`; false when there is none.
    bool FindText(std::wstring_view text, DrawRecord* out = nullptr) const;

private:
    mutable std::mutex m_lock;
    std::vector<DrawRecord> m_records;
};

// Attaches a recorder to one DC (nullptr detaches). The recorder must outlive the attachment.
void AttachRecorder(HDC hdc, DrawRecorder* recorder);

// While alive, every DC of the process records into the recorder (besides its own recorder).
class ScopedDrawRecording {
public:
    explicit ScopedDrawRecording(DrawRecorder& recorder);
    ~ScopedDrawRecording();
    ScopedDrawRecording(const ScopedDrawRecording&) = delete;
    ScopedDrawRecording& operator=(const ScopedDrawRecording&) = delete;

private:
    DrawRecorder* m_pPrevious;
};

// What GlobalRecorder answers; set by ScopedDrawRecording alone.
extern std::atomic<DrawRecorder*> g_pGlobal;
// The recorder installed by ScopedDrawRecording, or nullptr. Inline: every drawing call asks.
inline DrawRecorder* GlobalRecorder() { return g_pGlobal.load(); }

} // namespace plat
