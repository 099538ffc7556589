// CDC, the MFC device context: a thin owner of an HDC whose operations call the GDI functions
// (GdiApi.h), where the Windows rules of drawing are stated.
//
// A CDC made with CreateCompatibleDC or Attach deletes its DC when destroyed. FromHandle answers
// the CDC that holds a handle, or a temporary one that lives until the DC is deleted.
#pragma once

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CRgn.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/PrintApi.h"

#include "platform/base/cstring.h"

// Wraps one HDC and forwards drawing, state and text calls to the GDI functions with it. The
// object keeps no copy of colours, selected objects or origins: they live in the DC, so two
// wrappers or a raw GDI call on the same handle see the same state. Attach and the Create
// functions fill the object, Detach empties it, and the destructor deletes whatever DC is still
// held. Overloads taking a POINT, RECT, SIZE or CString unpack their argument and call the plain
// form.
class CDC {
public:
    CDC() = default;
    // A derived class whose DC must be released in another way has to Detach in its own
    // destructor, as CClientDC does with ReleaseDC; this one then finds no handle and does
    // nothing.
    virtual ~CDC();
    // Two objects with one handle would both delete it, so a CDC cannot be copied.
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Null means that no DC is held. Change it through Attach and Detach, which keep the wrapper
    // map in step; a direct assignment would leave the map with the old entry.
    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr; // the same DC: output and attributes are never split here

    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }
    // The caller does not own the answer and must not delete it. A null handle gives nullptr.
    static CDC* FromHandle(HDC hDC);
    BOOL Attach(HDC hDC);
    // The caller owns the returned handle and has to delete or release it; null if none was held.
    HDC Detach();
    // FALSE if no DC is held. Afterwards the object is empty and can be attached again.
    BOOL DeleteDC();
    // A null pDC asks GDI for a DC compatible with the screen. The object must be empty
    // beforehand, since Attach refuses a second DC.
    BOOL CreateCompatibleDC(CDC* pDC) { return Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr)); }
    BOOL CreateDC(LPCWSTR lpszDriverName, LPCWSTR lpszDeviceName, LPCWSTR lpszOutput, const void* lpInitData)
    {
        return Attach(::CreateDCW(lpszDriverName, lpszDeviceName, lpszOutput, lpInitData));
    }
    // TRUE for a printer DC (see PrintApi.h).
    BOOL IsPrinting() const { return ::GetDeviceCaps(m_hDC, TECHNOLOGY) == DT_RASPRINTER; }
    // The print calls go in order: StartDoc, then StartPage and EndPage around each page, then
    // EndDoc, or AbortDoc to drop the job. A result of 0 or less means failure.
    int StartDoc(LPDOCINFO lpDocInfo) { return ::StartDocW(m_hDC, lpDocInfo); }
    int StartPage() { return ::StartPage(m_hDC); }
    int EndPage() { return ::EndPage(m_hDC); }
    int EndDoc() { return ::EndDoc(m_hDC); }
    int AbortDoc() { return ::AbortDoc(m_hDC); }
    int GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }

    // State
    virtual int SaveDC() { return ::SaveDC(m_hDC); }
    // Takes the number SaveDC returned, or a negative one counted back from the latest save: -1
    // undoes the last SaveDC. The selected objects come back too, with nothing to update in this
    // class.
    virtual BOOL RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }
    // Keep the returned pen and select it back before the new one is destroyed, since a pen should
    // not be deleted while a DC uses it. The same goes for the brush, font and bitmap forms.
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    CFont* SelectObject(CFont* pFont);
    CBitmap* SelectObject(CBitmap* pBitmap);
    // For an object known only by its base class. A region gives nullptr here and is not selected.
    CGdiObject* SelectObject(CGdiObject* pObject);
    int SelectObject(CRgn* pRgn); // sets the clip region; answers its kind
    // Answers the object that was selected before, not the stock object; nullptr if there is no
    // stock object of that index.
    CGdiObject* SelectStockObject(int nIndex);
    // Goes through FromHandle, so the pointer is a wrapper found by handle and the caller does not
    // own it.
    CPen* GetCurrentPen() const { return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN))); }
    CBrush* GetCurrentBrush() const { return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH))); }
    CFont* GetCurrentFont() const { return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT))); }
    CBitmap* GetCurrentBitmap() const { return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP))); }

    // The setters from here to SetMapMode answer the previous value, which the caller can pass
    // back to restore the DC.
    COLORREF SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    COLORREF SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    int SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
    int GetBkMode() const { return ::GetBkMode(m_hDC); }
    int SetROP2(int nDrawMode) { return ::SetROP2(m_hDC, nDrawMode); }
    int GetROP2() const { return ::GetROP2(m_hDC); }
    UINT SetTextAlign(UINT nFlags) { return ::SetTextAlign(m_hDC, nFlags); }
    UINT GetTextAlign() const { return ::GetTextAlign(m_hDC); }
    int SetPolyFillMode(int nPolyFillMode) { return ::SetPolyFillMode(m_hDC, nPolyFillMode); }
    int GetPolyFillMode() const { return ::GetPolyFillMode(m_hDC); }
    int SetStretchBltMode(int nStretchMode) { return ::SetStretchBltMode(m_hDC, nStretchMode); }
    int GetStretchBltMode() const { return ::GetStretchBltMode(m_hDC); }
    int SetMapMode(int nMapMode) { return ::SetMapMode(m_hDC, nMapMode); }
    int GetMapMode() const { return ::GetMapMode(m_hDC); }

    // Coordinates
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
    // Adds to the present origin: from (10, 10), an offset of (5, -3) gives (15, 7), and (10, 10)
    // is returned.
    CPoint OffsetViewportOrg(int nWidth, int nHeight);
    CPoint GetViewportOrg() const;
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
    CPoint GetWindowOrg() const;
    CPoint OffsetWindowOrg(int nWidth, int nHeight);
    // Window and viewport extents together form the scale: a window of 100 on a viewport of 200
    // makes one logical unit two device units. GDI heeds them only in the MM_ISOTROPIC and
    // MM_ANISOTROPIC map modes, so call SetMapMode first.
    CSize SetWindowExt(int cx, int cy);
    CSize SetWindowExt(SIZE size) { return SetWindowExt(size.cx, size.cy); }
    CSize GetWindowExt() const;
    CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(SIZE size) { return SetViewportExt(size.cx, size.cy); }
    CSize GetViewportExt() const;
    CPoint SetBrushOrg(int x, int y);
    CPoint SetBrushOrg(POINT point) { return SetBrushOrg(point.x, point.y); }
    // Converts in place: the caller's points are overwritten, and lpPoints must hold nCount of
    // them.
    void LPtoDP(LPPOINT lpPoints, int nCount = 1) const { ::LPtoDP(m_hDC, lpPoints, nCount); }
    // A RECT is laid out as two POINTs, so {10, 20, 30, 40} is converted as (10, 20) and (30, 40).
    // If the mapping flips an axis, top may end up below bottom and the rectangle needs
    // normalizing.
    void LPtoDP(LPRECT lpRect) const { LPtoDP(reinterpret_cast<LPPOINT>(lpRect), 2); }
    void DPtoLP(LPPOINT lpPoints, int nCount = 1) const { ::DPtoLP(m_hDC, lpPoints, nCount); }
    void DPtoLP(LPRECT lpRect) const { DPtoLP(reinterpret_cast<LPPOINT>(lpRect), 2); }

    // Clipping
    int SelectClipRgn(CRgn* pRgn) { return ::SelectClipRgn(m_hDC, pRgn ? HRGN(*pRgn) : nullptr); }
    // A null pRgn is meaningful only with RGN_COPY, where it removes the clip region.
    int SelectClipRgn(CRgn* pRgn, int nMode) { return ::ExtSelectClipRgn(m_hDC, pRgn ? HRGN(*pRgn) : nullptr, nMode); }
    // The clip can only shrink here; to widen it again, restore a saved DC or select another
    // region.
    int IntersectClipRect(int x1, int y1, int x2, int y2) { return ::IntersectClipRect(m_hDC, x1, y1, x2, y2); }
    int IntersectClipRect(LPCRECT lpRect) { return IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    int ExcludeClipRect(int x1, int y1, int x2, int y2) { return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2); }
    int ExcludeClipRect(LPCRECT lpRect) { return ExcludeClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    int OffsetClipRgn(int x, int y) { return ::OffsetClipRgn(m_hDC, x, y); }
    int GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }
    BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
    BOOL PtVisible(POINT point) const { return PtVisible(point.x, point.y); }
    BOOL RectVisible(LPCRECT lpRect) const { return ::RectVisible(m_hDC, lpRect); }

    // Lines and figures
    // Inline, as LineTo: charts move thousands of times a paint.
    CPoint MoveTo(int x, int y)
    {
        // Receives the old position, which is the return value; (0, 0) if the call fails without
        // writing.
        POINT prev{0, 0};
        ::MoveToEx(m_hDC, x, y, &prev);
        return prev;
    }
    CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
    // Draws from the current position up to, but not including, (x, y), and then makes that point
    // the current position.
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
    CPoint GetCurrentPosition() const;
    // Neither uses nor moves the current position, unlike LineTo.
    BOOL Polyline(const POINT* lpPoints, int nCount) { return ::Polyline(m_hDC, lpPoints, nCount); }
    // lpPolyPoints holds nCount lengths, and the points lie one line after another: lengths {3, 2}
    // take points 0 to 2, then 3 and 4.
    BOOL PolyPolyline(const POINT* lpPoints, const DWORD* lpPolyPoints, int nCount)
    {
        return ::PolyPolyline(m_hDC, lpPoints, lpPolyPoints, static_cast<DWORD>(nCount));
    }
    // The figure is closed from the last point to the first, so the first need not be repeated.
    BOOL Polygon(const POINT* lpPoints, int nCount) { return ::Polygon(m_hDC, lpPoints, nCount); }
    BOOL PolyPolygon(const POINT* lpPoints, const INT* lpPolyCounts, int nCount) { return ::PolyPolygon(m_hDC, lpPoints, lpPolyCounts, nCount); }
    // The right and bottom edges are excluded: (0, 0, 10, 10) covers pixels 0 to 9 each way when
    // units are pixels.
    BOOL Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
    BOOL Rectangle(LPCRECT lpRect) { return Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    // x3 and y3 are the full width and height of the corner ellipse, so 10 rounds with a radius of
    // 5.
    BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) { return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3); }
    BOOL RoundRect(LPCRECT lpRect, POINT point)
    {
        return RoundRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, point.x, point.y);
    }
    BOOL Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
    BOOL Ellipse(LPCRECT lpRect) { return Ellipse(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    // The last two points only give directions from the centre, so they need not lie on the
    // ellipse.
    BOOL Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) { return ::Pie(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4); }
    BOOL Pie(LPCRECT lpRect, POINT ptStart, POINT ptEnd)
    {
        return Pie(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, ptStart.x, ptStart.y, ptEnd.x, ptEnd.y);
    }

    // Fills
    void FillRect(LPCRECT lpRect, CBrush* pBrush) { ::FillRect(m_hDC, lpRect, pBrush ? HBRUSH(*pBrush) : nullptr); }
    // Draws the border with the brush, not the selected pen, one logical unit wide.
    void FrameRect(LPCRECT lpRect, CBrush* pBrush) { ::FrameRect(m_hDC, lpRect, pBrush ? HBRUSH(*pBrush) : nullptr); }
    // A second call on the same rectangle restores the pixels.
    void InvertRect(LPCRECT lpRect) { ::InvertRect(m_hDC, lpRect); }
    // See plat::FillSolidRect: the DC's background colour becomes crColor.
    void FillSolidRect(LPCRECT lpRect, COLORREF crColor) { plat::FillSolidRect(m_hDC, *lpRect, crColor); }
    // Takes a size where RECT wants edges: (10, 20, 30, 40) becomes RECT{10, 20, 40, 60}.
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF crColor) { plat::FillSolidRect(m_hDC, RECT{x, y, x + cx, y + cy}, crColor); }
    void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight)
    {
        plat::Draw3dRect(m_hDC, *lpRect, clrTopLeft, clrBottomRight);
    }
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight)
    {
        plat::Draw3dRect(m_hDC, RECT{x, y, x + cx, y + cy}, clrTopLeft, clrBottomRight);
    }
    // Region and brush must both be non-null, as they are dereferenced here; FillRect, in
    // contrast, turns a null brush into a null handle.
    BOOL FillRgn(CRgn* pRgn, CBrush* pBrush) { return ::FillRgn(m_hDC, *pRgn, *pBrush); }
    BOOL FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight) { return ::FrameRgn(m_hDC, *pRgn, *pBrush, nWidth, nHeight); }
    BOOL InvertRgn(CRgn* pRgn) { return ::InvertRgn(m_hDC, *pRgn); }
    BOOL PaintRgn(CRgn* pRgn) { return ::PaintRgn(m_hDC, *pRgn); }

    // Pixels
    COLORREF SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }
    COLORREF SetPixel(POINT point, COLORREF crColor) { return SetPixel(point.x, point.y, crColor); }
    // Answers only success or failure, not the colour that was set.
    BOOL SetPixelV(int x, int y, COLORREF crColor) { return ::SetPixelV(m_hDC, x, y, crColor); }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF GetPixel(POINT point) const { return GetPixel(point.x, point.y); }
    // crColor is the colour of the boundary where filling stops, not the fill colour; the selected
    // brush does the filling.
    BOOL FloodFill(int x, int y, COLORREF crColor) { return ::FloodFill(m_hDC, x, y, crColor); }
    // nFillType decides what crColor means: the border to stop at with FLOODFILLBORDER, or the
    // area to replace with FLOODFILLSURFACE.
    BOOL ExtFloodFill(int x, int y, COLORREF crColor, UINT nFillType) { return ::ExtFloodFill(m_hDC, x, y, crColor, nFillType); }

    // Blits
    BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) { return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop); }
    // A null pSrcDC suits only raster operations that read no source, such as BLACKNESS.
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
    {
        return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, dwRop);
    }
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth, int nSrcHeight,
                    DWORD dwRop)
    {
        return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, nSrcWidth,
                            nSrcHeight, dwRop);
    }

    // Source pixels of colour clrTransparent are left out, so the destination shows through there.
    BOOL TransparentBlt(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                        int nSrcWidth, int nSrcHeight, UINT clrTransparent)
    {
        return ::TransparentBlt(m_hDC, xDest, yDest, nDestWidth, nDestHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc,
                                nSrcWidth, nSrcHeight, clrTransparent);
    }
    // lpPoint holds three corners of the target parallelogram: upper left, upper right and lower
    // left. GDI works out the fourth.
    BOOL PlgBlt(LPPOINT lpPoint, CDC* pSrcDC, int xSrc, int ySrc, int nWidth, int nHeight, CBitmap& maskBitmap, int xMask,
                int yMask)
    {
        return ::PlgBlt(m_hDC, lpPoint, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, nWidth, nHeight, maskBitmap, xMask, yMask);
    }
    BOOL PlgBlt(LPPOINT lpPoint, CDC* pSrcDC, int xSrc, int ySrc, int nWidth, int nHeight)
    {
        return ::PlgBlt(m_hDC, lpPoint, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, nWidth, nHeight, nullptr, 0, 0);
    }

    // Icons and images in states (see ::DrawState)
    BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
    BOOL DrawIcon(POINT point, HICON hIcon) { return DrawIcon(point.x, point.y, hIcon); }
    // The handle travels in the LPARAM and DST_BITMAP tells GDI how to read it. The type bit is
    // ORed in, so nFlags should carry only state bits.
    BOOL DrawState(CPoint pt, CSize size, HBITMAP hBitmap, UINT nFlags, HBRUSH hBrush = nullptr)
    {
        return ::DrawStateW(m_hDC, hBrush, nullptr, reinterpret_cast<LPARAM>(hBitmap), 0, pt.x, pt.y, size.cx, size.cy,
                            nFlags | DST_BITMAP);
    }
    BOOL DrawState(CPoint pt, CSize size, CBitmap* pBitmap, UINT nFlags, CBrush* pBrush = nullptr)
    {
        return DrawState(pt, size, pBitmap ? HBITMAP(*pBitmap) : nullptr, nFlags, pBrush ? HBRUSH(*pBrush) : nullptr);
    }
    BOOL DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, HBRUSH hBrush = nullptr)
    {
        return ::DrawStateW(m_hDC, hBrush, nullptr, reinterpret_cast<LPARAM>(hIcon), 0, pt.x, pt.y, size.cx, size.cy,
                            nFlags | DST_ICON);
    }
    // pBrush has no default on purpose of overloading: with one, a call that gives an icon and no
    // brush would fit this form and the HBRUSH form equally.
    BOOL DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, CBrush* pBrush)
    {
        return DrawState(pt, size, hIcon, nFlags, pBrush ? HBRUSH(*pBrush) : nullptr);
    }

    // Text
    virtual BOOL TextOut(int x, int y, LPCWSTR lpszString, int nCount) { return ::TextOutW(m_hDC, x, y, lpszString, nCount); }
    // Calls the virtual form, so an override in a derived class also receives text passed as a
    // CString. ExtTextOut and DrawText work alike.
    BOOL TextOut(int x, int y, const CString& str) { return TextOut(x, y, str.GetString(), str.GetLength()); }
    // lpDxWidths, if not null, gives the advance of each character and so needs nCount entries;
    // null uses the font's own spacing.
    virtual BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCWSTR lpszString, UINT nCount, LPINT lpDxWidths)
    {
        return ::ExtTextOutW(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
    }
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, LPINT lpDxWidths)
    {
        return ExtTextOut(x, y, nOptions, lpRect, str.GetString(), static_cast<UINT>(str.GetLength()), lpDxWidths);
    }
    // With DT_CALCRECT nothing is drawn and lpRect is resized to fit the text. An nCount of -1
    // means a null-terminated string.
    virtual int DrawText(LPCWSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
    {
        return ::DrawTextW(m_hDC, lpszString, nCount, lpRect, nFormat);
    }
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat) { return DrawText(str.GetString(), str.GetLength(), lpRect, nFormat); }
    CSize GetTextExtent(LPCWSTR lpszString, int nCount) const;
    CSize GetTextExtent(const CString& str) const { return GetTextExtent(str.GetString(), str.GetLength()); }
    // Same as GetTextExtent, because output and attributes share one DC.
    CSize GetOutputTextExtent(LPCWSTR lpszString, int nCount) const { return GetTextExtent(lpszString, nCount); }
    CSize GetOutputTextExtent(const CString& str) const { return GetTextExtent(str); }
    BOOL GetTextMetrics(LPTEXTMETRICW lpMetrics) const { return ::GetTextMetricsW(m_hDC, lpMetrics); }
    BOOL GetOutputTextMetrics(LPTEXTMETRICW lpMetrics) const { return GetTextMetrics(lpMetrics); }
    // nCount is the room in lpszFacename, in characters; the CString form supplies its own buffer.
    int GetTextFace(int nCount, LPWSTR lpszFacename) const { return ::GetTextFaceW(m_hDC, nCount, lpszFacename); }
    int GetTextFace(CString& rString) const;
};
