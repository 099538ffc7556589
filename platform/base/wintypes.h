// Windows base types with their Windows sizes, handles and the geometry records (RECT, POINT,
// SIZE and their MFC wrappers CRect, CPoint, CSize).
//
// LONG, BOOL, DWORD and UINT are 32-bit as on Windows; WPARAM, LPARAM and LRESULT are
// pointer-sized. Rectangles follow the Windows rule: right and bottom are exclusive.
#pragma once

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------------------------
// Scalar types

using BOOL = std::int32_t;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using INT = std::int32_t;
using UINT = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using CHAR = char;
using UCHAR = unsigned char;
using WCHAR = wchar_t;
using TCHAR = wchar_t;
using FLOAT = float;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using HRESULT = std::int32_t;
using COLORREF = std::uint32_t;
using LPVOID = void*;
using LPCVOID = const void*;
using LPSTR = char*;
using LPCSTR = const char*;
using LPWSTR = wchar_t*;
using LPCWSTR = const wchar_t*;
using LPTSTR = wchar_t*;
using LPCTSTR = const wchar_t*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Pastes L onto the argument as written, so it must be a literal: _T("a") becomes L"a", while a
// macro name would be pasted unexpanded.
#define _T(x) L##x
#define TEXT(x) L##x

#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
// The top bit marks a failure: as a signed 32-bit HRESULT, 0x80004005 is negative, which is what
// SUCCEEDED and FAILED test. S_FALSE is 1 and so counts as success.
#define E_FAIL ((HRESULT)0x80004005)
#define E_NOTIMPL ((HRESULT)0x80004001)
#define E_NOINTERFACE ((HRESULT)0x80004002)
#define E_POINTER ((HRESULT)0x80004003)
#define E_INVALIDARG ((HRESULT)0x80070057)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

#define MAX_PATH 260
#define INFINITE 0xFFFFFFFFu

// ---------------------------------------------------------------------------------------------
// Handles. Each handle kind is a distinct pointer type to an incomplete tag, so that handles of
// different kinds do not convert into each other. A handle is a name, resolved through the
// platform's tables; a stale handle resolves to nothing.

#define TRELLIS_DECLARE_HANDLE(name) \
    struct name##__;                 \
    using name = name##__*

TRELLIS_DECLARE_HANDLE(HWND);
TRELLIS_DECLARE_HANDLE(HMENU);
TRELLIS_DECLARE_HANDLE(HINSTANCE);
TRELLIS_DECLARE_HANDLE(HDC);
TRELLIS_DECLARE_HANDLE(HPEN);
TRELLIS_DECLARE_HANDLE(HBRUSH);
TRELLIS_DECLARE_HANDLE(HFONT);
TRELLIS_DECLARE_HANDLE(HBITMAP);
TRELLIS_DECLARE_HANDLE(HICON);
TRELLIS_DECLARE_HANDLE(HRGN);
TRELLIS_DECLARE_HANDLE(HACCEL);
using HMODULE = HINSTANCE;
using HCURSOR = HICON;
using HGDIOBJ = void*;
using HANDLE = void*;

// ---------------------------------------------------------------------------------------------
// Word and colour macros

#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
// The mask after the shift keeps bits 16 to 31 only, also where the value is 64 bits wide:
// 0x12345678 gives 0x1234.
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
#define LOBYTE(w) ((BYTE)(((DWORD_PTR)(w)) & 0xff))
#define HIBYTE(w) ((BYTE)((((DWORD_PTR)(w)) >> 8) & 0xff))
// The low byte comes first: MAKEWORD(0x34, 0x12) is 0x1234.
#define MAKEWORD(a, b) ((WORD)(((BYTE)(((DWORD_PTR)(a)) & 0xff)) | ((WORD)((BYTE)(((DWORD_PTR)(b)) & 0xff))) << 8))
// The low word comes first: MAKELONG(0x5678, 0x1234) is 0x12345678. Each part is cut to 16 bits,
// so a coordinate of -1 goes in as 0xFFFF and does not spill into the other half.
#define MAKELONG(a, b) ((LONG)(((WORD)(((DWORD_PTR)(a)) & 0xffff)) | ((DWORD)((WORD)(((DWORD_PTR)(b)) & 0xffff))) << 16))
// The step through DWORD fills the upper half of a 64-bit result with zeros; a negative LONG
// widened directly would be sign-extended. The two macros below do the same.
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))
// The cast to short brings the sign back: a word of 0xFFFF is read as -1, not 65535.
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))

// Red sits in the lowest byte: RGB(1, 2, 3) is 0x030201. Each component is masked to 8 bits, so
// 256 becomes 0 instead of leaking into its neighbour. The top byte stays zero, so no result
// equals CLR_INVALID.
constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xff) | ((g & 0xff) << 8) | ((b & 0xff) << 16));
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xff); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xff); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xff); }
#define CLR_INVALID ((COLORREF)0xFFFFFFFF)

// ---------------------------------------------------------------------------------------------
// Geometry records

struct POINT {
    LONG x;
    LONG y;
};
struct SIZE {
    LONG cx;
    LONG cy;
};
// The order of the fields matters: CRect views left and top, and right and bottom, as points, so
// each pair must stay adjacent with x before y.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPPOINT = POINT*;
using LPSIZE = SIZE*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;

BOOL SetRect(LPRECT prc, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT prc);
BOOL CopyRect(LPRECT dst, const RECT* src);
BOOL IsRectEmpty(const RECT* prc);
BOOL PtInRect(const RECT* prc, POINT pt);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL OffsetRect(LPRECT prc, int dx, int dy);
BOOL InflateRect(LPRECT prc, int dx, int dy);
// Intersection of a and b; an empty result is stored as all zeros and answers FALSE.
BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b);
// Smallest rectangle holding both; empty inputs are ignored.
BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b);

// Adds behaviour to POINT but no data, which is what lets CRect lay a CPoint over two of its own
// fields.
class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int px, int py) : POINT{px, py} {}
    CPoint(POINT pt) : POINT(pt) {}
    CPoint(SIZE sz) : POINT{sz.cx, sz.cy} {}
    // From a packed mouse lParam: low word x, high word y, both signed.
    explicit CPoint(LPARAM lp) : POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)} {}

    void Offset(int dx, int dy) { x += dx; y += dy; }
    void Offset(POINT pt) { Offset(pt.x, pt.y); }
    void SetPoint(int px, int py) { x = px; y = py; }
    bool operator==(const POINT& o) const { return x == o.x && y == o.y; }
    bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const POINT& o) const { return !(*this == o); }
    CPoint operator+(POINT o) const { return CPoint(x + o.x, y + o.y); }
    CPoint operator-(POINT o) const { return CPoint(x - o.x, y - o.y); }
    CPoint operator-() const { return CPoint(-x, -y); }
    CPoint& operator+=(POINT o) { Offset(o); return *this; }
    CPoint& operator-=(POINT o) { Offset(-o.x, -o.y); return *this; }
    // Hands out the object itself, so a function that writes through the pointer changes this
    // point.
    operator LPPOINT() { return this; }
};

class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int w, int h) : SIZE{w, h} {}
    CSize(SIZE sz) : SIZE(sz) {}
    bool operator==(const SIZE& o) const { return cx == o.cx && cy == o.cy; }
    bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
    bool operator!=(const SIZE& o) const { return !(*this == o); }
    CSize operator+(SIZE o) const { return CSize(cx + o.cx, cy + o.cy); }
    CSize operator-(SIZE o) const { return CSize(cx - o.cx, cy - o.cy); }
};

// Wraps RECT without adding data. Methods named like a free function call it with a leading ::,
// since the plain name inside the class would find the method instead.
class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& rc) : RECT(rc) {}
    // Reads through the pointer at once, so prc must not be null.
    CRect(const RECT* prc) : RECT(*prc) {}
    // A corner at (10, 20) with a size of 30 by 40 gives the edges 10, 20, 40, 60.
    CRect(POINT pt, SIZE sz) : RECT{pt.x, pt.y, pt.x + sz.cx, pt.y + sz.cy} {}
    CRect(POINT tl, POINT br) : RECT{tl.x, tl.y, br.x, br.y} {}

    // With an exclusive right edge the plain difference is the width: 10 to 40 covers the 30
    // columns 10 to 39. It is negative when the edges are swapped; nothing here reorders them.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    // A reference onto left and top themselves: changing the point moves this corner and leaves
    // the opposite one in place, so the size changes too. It is valid only as long as the
    // rectangle; the const form returns a copy.
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
    CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // The division drops the fraction towards zero: edges 1 and 4 give 2, edges -4 and -1 give -2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
    // True for the all-zero rectangle alone, the one the default constructor and SetRectEmpty
    // leave.
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    BOOL PtInRect(POINT pt) const { return ::PtInRect(this, pt); }
    BOOL EqualRect(const RECT* prc) const { return ::EqualRect(this, prc); }

    void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    // The cast picks RECT's own assignment. Without it the line would call CRect's operator=,
    // which calls CopyRect again and would never end.
    void CopyRect(const RECT* prc) { *static_cast<RECT*>(this) = *prc; }
    void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
    void OffsetRect(POINT pt) { OffsetRect(pt.x, pt.y); }
    // right has to be set first, while Width() can still read the old left: 10 to 40 moved to 100
    // gives right 130, then left 100. With left set first, right would come out as 40.
    void MoveToX(int x) { right = x + Width(); left = x; }
    void MoveToY(int y) { bottom = y + Height(); top = y; }
    void MoveToXY(int x, int y) { MoveToX(x); MoveToY(y); }
    void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
    // Each edge moves outwards by its own amount, so the width grows by l + r and the height by t
    // + b; negative amounts move edges inwards.
    void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
    // The RECT is read as four margins here, not as a position.
    void InflateRect(const RECT* prc) { InflateRect(prc->left, prc->top, prc->right, prc->bottom); }
    void DeflateRect(int dx, int dy) { ::InflateRect(this, -dx, -dy); }
    void DeflateRect(int l, int t, int r, int b) { left += l; top += t; right -= r; bottom -= b; }
    void DeflateRect(const RECT* prc) { DeflateRect(prc->left, prc->top, prc->right, prc->bottom); }
    void NormalizeRect();
    BOOL IntersectRect(const RECT* a, const RECT* b) { return ::IntersectRect(this, a, b); }
    BOOL UnionRect(const RECT* a, const RECT* b) { return ::UnionRect(this, a, b); }

    bool operator==(const RECT& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    // The same for two CRects, so that C++20's reversed candidate is not an equal match.
    bool operator==(const CRect& o) const { return *this == static_cast<const RECT&>(o); }
    bool operator!=(const RECT& o) const { return !(*this == o); }
    CRect& operator=(const RECT& rc) { CopyRect(&rc); return *this; }
    CRect& operator+=(POINT pt) { OffsetRect(pt); return *this; }
    CRect& operator-=(POINT pt) { OffsetRect(-pt.x, -pt.y); return *this; }
    // This rectangle is destination and first input at once, so the free function must cope with
    // dst and a being the same; the same holds for |= below.
    CRect& operator&=(const RECT& rc) { IntersectRect(this, &rc); return *this; }
    CRect& operator|=(const RECT& rc) { UnionRect(this, &rc); return *this; }
    CRect operator+(POINT pt) const { CRect r(*this); r.OffsetRect(pt); return r; }
    CRect operator-(POINT pt) const { CRect r(*this); r.OffsetRect(-pt.x, -pt.y); return r; }
    CRect operator&(const RECT& rc) const { CRect r; r.IntersectRect(this, &rc); return r; }
    CRect operator|(const RECT& rc) const { CRect r; r.UnionRect(this, &rc); return r; }
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
};

static_assert(sizeof(BOOL) == 4 && sizeof(DWORD) == 4 && sizeof(LONG) == 4 && sizeof(UINT) == 4);
// Message parameters carry pointers as well as numbers, so they must be able to hold one whole.
static_assert(sizeof(WPARAM) == sizeof(void*) && sizeof(LPARAM) == sizeof(void*) &&
              sizeof(LRESULT) == sizeof(void*));
static_assert(sizeof(RECT) == 16 && sizeof(POINT) == 8 && sizeof(SIZE) == 8);
// TopLeft() and BottomRight() reinterpret RECT fields as a CPoint, which needs both wrappers to be
// the size of their records. A data member or virtual function added to either class stops the
// build here.
static_assert(sizeof(CRect) == sizeof(RECT) && sizeof(CPoint) == sizeof(POINT));
