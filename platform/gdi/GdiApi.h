// The GDI functions: device contexts, pens, brushes, fonts, bitmaps, regions and drawing, with
// the Windows rules the callers rely on:
// - LineTo leaves out its end point; a figure in (l, t, r, b) covers columns l .. r - 1 and rows
//   t .. b - 1, and a Rectangle's frame lies inside it;
// - R2_XORPEN combines the pen colour bitwise, so a second identical draw restores the pixels;
// - styled pens (PS_DOT and the dashes) draw their gaps in the background colour in OPAQUE mode;
// - text measured by GetTextExtentPoint32 lands exactly there when drawn.
// A stale handle makes a function fail (FALSE, 0, NULL or CLR_INVALID) and draws nothing. A DC
// that has no surface (a screen DC, or a window DC before the window shows) measures text and
// keeps its state but draws nowhere.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/gdi/GdiDefs.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

// Device contexts
HDC CreateCompatibleDC(HDC hdc); // a memory DC holding a 1 x 1 monochrome bitmap; hdc may be NULL
BOOL DeleteDC(HDC hdc);
int SaveDC(HDC hdc);                 // the new depth (1 for the first save), 0 on failure
BOOL RestoreDC(HDC hdc, int nSaved); // nSaved < 0 counts back from the latest save
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
HGDIOBJ GetStockObject(int id);
int GetDeviceCaps(HDC hdc, int index);
int GetObjectType(HGDIOBJ h);

COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
int SetROP2(HDC hdc, int rop2);
int GetROP2(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT align); // the previous alignment, GDI_ERROR on failure
UINT GetTextAlign(HDC hdc);
int SetPolyFillMode(HDC hdc, int mode);
int GetPolyFillMode(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
// MM_TEXT, MM_ISOTROPIC or MM_ANISOTROPIC (others answer 0 and change nothing). Going to MM_TEXT
// resets both extents to 1; the other two keep the extents in place.
int SetMapMode(HDC hdc, int mode);
int GetMapMode(HDC hdc);
// Extents count only in MM_ISOTROPIC and MM_ANISOTROPIC (elsewhere they are refused with FALSE);
// a zero extent is refused. In MM_ISOTROPIC the viewport extent is cut to the smaller scale.
BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE prev);
BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE prev);
BOOL GetWindowExtEx(HDC hdc, LPSIZE size);
BOOL GetViewportExtEx(HDC hdc, LPSIZE size);
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT prev);

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT prev);
BOOL GetViewportOrgEx(HDC hdc, LPPOINT pt);
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT prev);
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT prev);
BOOL GetWindowOrgEx(HDC hdc, LPPOINT pt);
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT prev);
BOOL LPtoDP(HDC hdc, LPPOINT pts, int count);
BOOL DPtoLP(HDC hdc, LPPOINT pts, int count);

// Clipping. Clip regions are in device coordinates; the rectangles of IntersectClipRect and
// ExcludeClipRect are logical. Each answers the kind of the new clip (NULLREGION, ...).
int SelectClipRgn(HDC hdc, HRGN hrgn); // a copy is taken; NULL removes the clip region
int ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC hdc, int dx, int dy);
int GetClipBox(HDC hdc, LPRECT rc);  // logical bounds of what can be drawn
int GetClipRgn(HDC hdc, HRGN hrgn);  // 1 and a copy in hrgn, 0 without a clip region, -1 on error
BOOL PtVisible(HDC hdc, int x, int y);
BOOL RectVisible(HDC hdc, const RECT* rc);

// Pens, brushes, fonts, bitmaps
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* lp);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb);
HFONT CreateFontIndirectW(const LOGFONTW* lf);
HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCWSTR face);
inline HFONT CreateFontIndirect(const LOGFONTW* lf) { return CreateFontIndirectW(lf); }
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height); // 32-bit colour, black
// bitsPixel 1 makes a monochrome bitmap; bits (rows padded to 16 bits for 1 bpp, 32-bit BGRX
// pixels for 32 bpp) may be NULL for a black bitmap.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPixel, const void* bits);
// Deleting an object selected into a DC is a bug of the caller and asserts. Stock objects are
// not deleted (TRUE). FALSE for a stale handle.
BOOL DeleteObject(HGDIOBJ h);
// Fills a LOGPEN, LOGBRUSH, LOGFONTW or BITMAP; answers the bytes written, or with out NULL the
// bytes needed; 0 on failure.
int GetObjectW(HGDIOBJ h, int size, LPVOID out);
inline int GetObject(HGDIOBJ h, int size, LPVOID out) { return GetObjectW(h, size, out); }

// Regions
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rc);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgnIndirect(const RECT* rc);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int cornerW, int cornerH);
HRGN CreatePolygonRgn(const POINT* pts, int count, int fillMode);
HRGN CreatePolyPolygonRgn(const POINT* pts, const INT* counts, int polygons, int fillMode);
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode);
BOOL EqualRgn(HRGN a, HRGN b);
int OffsetRgn(HRGN hrgn, int dx, int dy);
int GetRgnBox(HRGN hrgn, LPRECT rc);
BOOL PtInRegion(HRGN hrgn, int x, int y);
BOOL RectInRegion(HRGN hrgn, const RECT* rc);
BOOL SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom);

// Lines and figures (pen and brush of the DC, through its raster operation)
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT prev);
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT pt);
BOOL LineTo(HDC hdc, int x, int y);
BOOL Polyline(HDC hdc, const POINT* pts, int count);
BOOL PolyPolyline(HDC hdc, const POINT* pts, const DWORD* counts, DWORD polylines);
BOOL Polygon(HDC hdc, const POINT* pts, int count);
BOOL PolyPolygon(HDC hdc, const POINT* pts, const INT* counts, int polygons);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int cornerW, int cornerH);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
// The wedge of the ellipse in the box that runs counter-clockwise (as the screen shows it) from
// the radial through (xr1, yr1) to the radial through (xr2, yr2); the whole ellipse when both
// radials are one.
BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2);

// Fills (a brush; the DC's raster operation does not apply)
int FillRect(HDC hdc, const RECT* rc, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rc, HBRUSH brush); // one pixel inside the rectangle
BOOL InvertRect(HDC hdc, const RECT* rc);
BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH brush);
BOOL FrameRgn(HDC hdc, HRGN hrgn, HBRUSH brush, int width, int height);
BOOL InvertRgn(HDC hdc, HRGN hrgn);
BOOL PaintRgn(HDC hdc, HRGN hrgn); // with the selected brush

// Pixels
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color); // the colour set; CLR_INVALID outside the clip
BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC hdc, int x, int y); // CLR_INVALID outside the clip
BOOL FloodFill(HDC hdc, int x, int y, COLORREF border);
BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type);

// Blits (ternary raster operations; the pattern is the selected brush)
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
// Enlarging takes each pixel from the source pixel whose centre is nearest. Shrinking combines the
// source pixels that fall on one by the destination's stretch mode: BLACKONWHITE (the default)
// ANDs them, WHITEONBLACK ORs them, HALFTONE averages them, COLORONCOLOR keeps the nearest. A
// negative size mirrors: the pixels from x (or y) back to x + size + 1, so
// StretchBlt(w - 1, 0, -w, ...) flips a picture of width w in place.
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop);
// Copies (stretched by the nearest pixel) every source pixel but those of the transparent colour,
// which leave the destination as it was. FALSE for sizes that are not positive.
BOOL TransparentBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, UINT crTransparent);
// Copies the source rectangle onto the parallelogram whose corners are lpPoint[0] (the source's
// top-left), lpPoint[1] (its top-right) and lpPoint[2] (its bottom-left): a destination pixel
// takes the source pixel its centre maps back to. With a monochrome mask (at xMask, yMask) only
// the pixels whose mask bit is 1 are copied.
BOOL PlgBlt(HDC dst, const POINT* lpPoint, HDC src, int xSrc, int ySrc, int width, int height, HBITMAP hbmMask,
            int xMask, int yMask);

// DrawState: an image in a state. The kinds and states the library draws:
#define DST_COMPLEX 0x0000
#define DST_TEXT 0x0001
#define DST_PREFIXTEXT 0x0002
#define DST_ICON 0x0003
#define DST_BITMAP 0x0004
#define DSS_NORMAL 0x0000
#define DSS_UNION 0x0010
#define DSS_DISABLED 0x0020
#define DSS_MONO 0x0080
#define DSS_RIGHT 0x8000
using DRAWSTATEPROC = BOOL (*)(HDC, LPARAM, WPARAM, int, int);
// Draws a bitmap (lData an HBITMAP) or icon (an HICON) at (x, y), cx x cy of it (0: its own size).
// DSS_NORMAL draws it as it is; DSS_DISABLED embosses its shape (the pixels that are not white,
// and for an icon are opaque) in COLOR_3DHILIGHT one pixel right and down and in COLOR_3DSHADOW in
// place; DSS_MONO fills the shape with hbrFore. FALSE for other kinds or a stale image.
BOOL DrawStateW(HDC hdc, HBRUSH hbrFore, DRAWSTATEPROC lpOutputFunc, LPARAM lData, WPARAM wData, int x, int y, int cx,
                int cy, UINT uFlags);
inline BOOL DrawState(HDC hdc, HBRUSH b, DRAWSTATEPROC f, LPARAM l, WPARAM w, int x, int y, int cx, int cy, UINT u)
{
    return DrawStateW(hdc, b, f, l, w, x, y, cx, cy, u);
}

// Text. count -1 means NUL-terminated.
BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count);
BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rc, LPCWSTR text, UINT count, const INT* dx);
// Answers the height of the text (see the DT_* formats); 0 on failure.
int DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rc, UINT format);
BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size);
BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW tm);
int GetTextFaceW(HDC hdc, int count, LPWSTR face);
inline BOOL TextOut(HDC hdc, int x, int y, LPCWSTR text, int count) { return TextOutW(hdc, x, y, text, count); }
inline BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rc, LPCWSTR text, UINT count, const INT* dx)
{
    return ExtTextOutW(hdc, x, y, options, rc, text, count, dx);
}
inline int DrawText(HDC hdc, LPCWSTR text, int count, LPRECT rc, UINT format) { return DrawTextW(hdc, text, count, rc, format); }
inline BOOL GetTextExtentPoint32(HDC hdc, LPCWSTR text, int count, LPSIZE size)
{
    return GetTextExtentPoint32W(hdc, text, count, size);
}
inline BOOL GetTextExtentPoint(HDC hdc, LPCWSTR text, int count, LPSIZE size)
{
    return GetTextExtentPoint32W(hdc, text, count, size);
}
inline BOOL GetTextMetrics(HDC hdc, LPTEXTMETRICW tm) { return GetTextMetricsW(hdc, tm); }

// Window DCs, over the window layer's paint targets. A DC of a window that does not show (or of
// a stale handle) is a valid DC that measures text and draws nowhere; BeginPaint then leaves
// rcPaint empty and EndPaint has nothing to end in the window layer.
HDC GetDC(HWND hWnd);       // the client area; NULL for the screen (draws nowhere)
HDC GetWindowDC(HWND hWnd); // the whole window
int ReleaseDC(HWND hWnd, HDC hdc);
HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT ps);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* ps);
HWND WindowFromDC(HDC hdc);

int MulDiv(int number, int numerator, int denominator); // rounded; -1 when denominator is 0

namespace plat {

// MFC's solid fill: the rectangle (normalized) in the colour, whatever the raster operation; the
// DC's background colour becomes that colour, as CDC::FillSolidRect leaves it.
void FillSolidRect(HDC hdc, const RECT& rc, COLORREF color);
// Top and left edges in clrTopLeft, right and bottom edges (with the top-right and bottom-left
// corners) in clrBottomRight, each one pixel wide inside the rectangle.
void Draw3dRect(HDC hdc, const RECT& rc, COLORREF clrTopLeft, COLORREF clrBottomRight);

// Where LoadBitmap finds the file of a bitmap resource: the resource layer installs the resolver
// (an id, or a name when id is 0); an empty path means there is none. Answers the resolver it
// replaces, so that a test can put it back.
using BitmapResolver = std::function<std::filesystem::path(UINT id, const wchar_t* name)>;
BitmapResolver SetBitmapResolver(BitmapResolver resolver);
// A bitmap from a PNG or BMP file; NULL (and one debug-output line) when it cannot be read.
HBITMAP LoadBitmapFile(const std::filesystem::path& path);
// A new bitmap (the caller's) of a bitmap resource. Its file is read and decoded at the first
// load of that id or name, and the picture is kept for every load after it (a skinned control
// loads its pictures at each draw); what failed is tried again, with its diagnostic, each time.
HBITMAP LoadBitmapResource(UINT id, const wchar_t* name);
// The kept picture of a bitmap resource, read at its first use; nullptr when there is none.
class Surface;
std::shared_ptr<const Surface> BitmapResourcePicture(UINT id, const wchar_t* name);
// Forgets the kept pictures: the resource layer calls it when its folder changes, and setting a
// resolver does it too.
void ForgetBitmapResources();

// The surface behind a memory DC's bitmap or a window DC (nullptr when it draws nowhere), and
// the surface of a bitmap; for tests and the presenter. Valid while the object lives.
class Surface;
Surface* DcSurface(HDC hdc);
Surface* BitmapSurface(HBITMAP hbm);

// An HDC that draws into a surface the caller owns (the presenter's, a test's), with its device
// origin at the surface's top-left corner. Delete it with DeleteDC before the surface goes.
HDC CreateSurfaceDC(Surface* surface);

// A DC of its own, in a new DC's state but for hdc's mapping (so that it shares hdc's logical
// coordinates), that draws straight into the pixels hdc draws into, within hdc's clip and the
// normalized logical rectangle rcLogical: a window's (which show only when the window layer
// composes its tree, after the drawing: what such a DC draws never flickers) or a memory DC's
// bitmap (which stays selected into hdc; such a DC is a memory DC too). NULL when hdc draws into
// neither. Delete it with DeleteDC, before hdc's bitmap goes.
HDC CreateDrawThroughDC(HDC hdc, const RECT& rcLogical);

} // namespace plat
