/*
 * Rectangle arithmetic in which left and top lie inside and right and bottom just outside.
 * IsRectEmpty decides what counts as empty, and IntersectRect and UnionRect build on it.
 */
#include "platform/base/wintypes.h"

#include <algorithm>

BOOL SetRect(LPRECT prc, int left, int top, int right, int bottom)
{
    if (!prc)
        return FALSE;
    *prc = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT prc) { return SetRect(prc, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT dst, const RECT* src)
{
    if (!dst || !src)
        return FALSE;
    *dst = *src;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* prc)
{
    // Inverted edges count as empty too, as does NULL.
    return !prc || prc->right <= prc->left || prc->bottom <= prc->top;
}

BOOL PtInRect(const RECT* prc, POINT pt)
{
    // {0, 0, 10, 10} holds (9, 9) but not (10, 10).
    return prc && pt.x >= prc->left && pt.x < prc->right && pt.y >= prc->top && pt.y < prc->bottom;
}

BOOL EqualRect(const RECT* a, const RECT* b)
{
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right &&
           a->bottom == b->bottom;
}

BOOL OffsetRect(LPRECT prc, int dx, int dy)
{
    if (!prc)
        return FALSE;
    prc->left += dx;
    prc->right += dx;
    prc->top += dy;
    prc->bottom += dy;
    return TRUE;
}

BOOL InflateRect(LPRECT prc, int dx, int dy)
{
    if (!prc)
        return FALSE;
    // Both sides move, so the width changes by twice dx. A negative dx can invert the edges: 0 and
    // 10 with -6 become 6 and 4.
    prc->left -= dx;
    prc->right += dx;
    prc->top -= dy;
    prc->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b)
{
    if (!dst || !a || !b)
        return FALSE;
    // Built in a local, so dst may be a or b. Rectangles that only touch, such as 0 to 10 and 10
    // to 20, give left 10 and right 10, which is empty.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        *dst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b)
{
    if (!dst || !a || !b)
        return FALSE;
    const bool ea = IsRectEmpty(a), eb = IsRectEmpty(b);
    if (ea && eb) {
        *dst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    // An empty rectangle is ignored, so its coordinates do not stretch the union.
    if (ea) {
        *dst = *b;
        return TRUE;
    }
    if (eb) {
        *dst = *a;
        return TRUE;
    }
    *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                std::max(a->bottom, b->bottom)};
    return TRUE;
}

void CRect::NormalizeRect()
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}
