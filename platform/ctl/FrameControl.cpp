// DrawFrameControl, DrawEdge and DrawFocusRect in the classic three-dimensional look, from the
// system colours.
#include "platform/ctl/PaintHelpers.h"
#include "platform/wnd/winuser.h"

#include <algorithm>
#include <array>

using namespace plat::ctl;

namespace {

// Colours are looked up at each use and not cached, so a change of the system palette shows at the
// next paint.
COLORREF Sys(int n) { return GetSysColor(n); }

// Two one-pixel edges of a rectangle: top and left in one colour, bottom and right in the other.
void EdgePair(HDC hdc, const RECT& rc, COLORREF tl, COLORREF br, UINT flags)
{
    // Bottom and right are drawn after top and left, so the corner pixels they share, top right
    // and bottom left, end up in br. Sides whose flag is missing are left alone.
    if (flags & BF_TOP)
        HLine(hdc, rc.left, rc.right, rc.top, tl);
    if (flags & BF_LEFT)
        VLine(hdc, rc.left, rc.top, rc.bottom, tl);
    if (flags & BF_BOTTOM)
        HLine(hdc, rc.left, rc.right, rc.bottom - 1, br);
    if (flags & BF_RIGHT)
        VLine(hdc, rc.right - 1, rc.top, rc.bottom, br);
}

// Moves in just the sides that carry a flag, so the next ring lies directly inside the last one
// while open sides keep their full length. With BF_LEFT | BF_TOP, {0, 0, 10, 10} becomes {1, 1,
// 10, 10}.
void Shrink(RECT& rc, UINT flags)
{
    if (flags & BF_LEFT)
        ++rc.left;
    if (flags & BF_TOP)
        ++rc.top;
    if (flags & BF_RIGHT)
        --rc.right;
    if (flags & BF_BOTTOM)
        --rc.bottom;
}

// A 13 x 13 check box: a sunken frame, a white inside and a tick when checked.
void DrawCheckBox(HDC hdc, const RECT& rcIn, UINT state)
{
    const int size = 13;
    // Centres the box at its fixed size whatever the rectangle: 20 x 20 at the origin gives (20 -
    // 13) / 2 = 3, so the box is {3, 3, 16, 16}. A rectangle smaller than 13 is not honoured, and
    // the box sticks out of it.
    RECT rc{rcIn.left + (rcIn.right - rcIn.left - size) / 2, rcIn.top + (rcIn.bottom - rcIn.top - size) / 2, 0, 0};
    rc.right = rc.left + size;
    rc.bottom = rc.top + size;
    // BF_ADJUST hands back the inside after both rings, 13 - 2 * 2 = 9 pixels square. The fill and
    // the tick offsets below count from that smaller rectangle.
    DrawEdge(hdc, &rc, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    // The third state greys the inside just when it comes with DFCS_CHECKED; DFCS_BUTTON3STATE
    // alone keeps the window colour.
    const bool bGrey = (state & (DFCS_INACTIVE | DFCS_PUSHED)) != 0 || (state & DFCS_BUTTON3STATE && state & DFCS_CHECKED);
    Fill(hdc, rc, bGrey ? Sys(COLOR_3DFACE) : Sys(COLOR_WINDOW));
    if (!(state & DFCS_CHECKED))
        return;
    static constexpr std::array<const char*, 7> kTick = {
        "......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#....",
    };
    // A pressed box greys its inside but keeps a dark tick; the inactive and third states are what
    // dim the tick.
    const COLORREF tick = (state & (DFCS_INACTIVE | DFCS_BUTTON3STATE)) ? Sys(COLOR_3DSHADOW) : Sys(COLOR_WINDOWTEXT);
    // The 7 x 7 tick starts one pixel in, which centres it in the 9 x 9 inside.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            if (kTick[static_cast<std::size_t>(y)][x] == '#')
                ::SetPixelV(hdc, rc.left + 1 + x, rc.top + 1 + y, tick);
}

// A 12 x 12 radio button: two rings shaded from the top left, a white inside and a dot.
void DrawRadio(HDC hdc, const RECT& rcIn, UINT state)
{
    // One letter per pixel: o is the outer ring, i the inner ring, w the inside. A dot is skipped,
    // so the corners keep whatever background the caller painted.
    static constexpr std::array<const char*, 12> kShape = {
        "....oooo....", "..ooiiiioo..", ".oiiwwwwiio.", ".oiwwwwwwio.", "oiwwwwwwwwio", "oiwwwwwwwwio",
        "oiwwwwwwwwio", "oiwwwwwwwwio", ".oiwwwwwwio.", ".oiiwwwwiio.", "..ooiiiioo..", "....oooo....",
    };
    static constexpr std::array<const char*, 4> kDot = {".##.", "####", "####", ".##."};
    const int size = 12;
    const int left = rcIn.left + (rcIn.right - rcIn.left - size) / 2;
    const int top = rcIn.top + (rcIn.bottom - rcIn.top - size) / 2;
    const bool bGrey = (state & (DFCS_INACTIVE | DFCS_PUSHED)) != 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const char c = kShape[static_cast<std::size_t>(y)][x];
            // Splits the rings along the diagonal from top right to bottom left. Pixel (0, 4) has
            // sum 4 < 11 and takes the shadow colour; (11, 4) has sum 15 and takes the highlight.
            // Pixels with sum 11 count as lower right.
            const bool bUpperLeft = x + y < size - 1;
            COLORREF color;
            if (c == 'o')
                color = bUpperLeft ? Sys(COLOR_3DSHADOW) : Sys(COLOR_3DHILIGHT);
            else if (c == 'i')
                color = bUpperLeft ? Sys(COLOR_3DDKSHADOW) : Sys(COLOR_3DLIGHT);
            else if (c == 'w')
                color = bGrey ? Sys(COLOR_3DFACE) : Sys(COLOR_WINDOW);
            else
                continue;
            ::SetPixelV(hdc, left + x, top + y, color);
        }
    }
    if (!(state & DFCS_CHECKED))
        return;
    // The dot goes over the finished inside. Offset 4 centres its 4 pixels within 12, covering
    // columns and rows 4 to 7.
    const COLORREF dot = (state & DFCS_INACTIVE) ? Sys(COLOR_3DSHADOW) : Sys(COLOR_WINDOWTEXT);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            if (kDot[static_cast<std::size_t>(y)][x] == '#')
                ::SetPixelV(hdc, left + 4 + x, top + 4 + y, dot);
}

// A push button face: raised, or pressed flat inside a dark frame.
void DrawPushFace(HDC hdc, RECT& rc, UINT state)
{
    // DFCS_FLAT is tested first and so wins over DFCS_PUSHED, which DrawScrollArrow relies on. rc
    // is the caller's rectangle and shrinks to the inside of the frame: one pixel a side when
    // flat, two in the other cases.
    if (state & DFCS_FLAT) {
        Frame(hdc, rc, Sys(COLOR_3DSHADOW));
        InflateRect(&rc, -1, -1);
    } else if (state & (DFCS_PUSHED | DFCS_CHECKED)) {
        Frame(hdc, rc, Sys(COLOR_3DDKSHADOW));
        InflateRect(&rc, -1, -1);
        Frame(hdc, rc, Sys(COLOR_3DSHADOW));
        InflateRect(&rc, -1, -1);
    } else {
        DrawEdge(hdc, &rc, EDGE_RAISED, BF_RECT | BF_SOFT | BF_ADJUST);
    }
    // With DFCS_TRANSPARENT the frame is still drawn, but the pixels inside it stay as they were.
    if (!(state & DFCS_TRANSPARENT))
        Fill(hdc, rc, Sys(COLOR_3DFACE));
}

BOOL DrawScrollArrow(HDC hdc, RECT& rc, UINT state)
{
    // The low byte carries the kind and the state flags lie above it. DFCS_SCROLLUP is 0, so the
    // kinds have to be compared as values and cannot be tested as bits.
    const UINT kind = state & 0xFF;
    Arrow dir;
    switch (kind) {
    case DFCS_SCROLLUP: dir = Arrow::Up; break;
    case DFCS_SCROLLDOWN:
    case DFCS_SCROLLCOMBOBOX: dir = Arrow::Down; break;
    case DFCS_SCROLLLEFT: dir = Arrow::Left; break;
    case DFCS_SCROLLRIGHT: dir = Arrow::Right; break;
    case DFCS_SCROLLSIZEGRIP: {
        Fill(hdc, rc, Sys(COLOR_3DFACE));
        // Three pairs of diagonal lines in the bottom-right corner.
        for (int n = 0; n < 3; ++n) {
            // Gives 2, 6 and 10, the reach of each group from the corner. For 6 the light line
            // climbs from (right - 7, bottom - 1) to (right - 1, bottom - 7), with two shadow
            // lines next to it on the right.
            const int off = 4 * n + 2;
            for (int i = 0; i <= off; ++i) {
                ::SetPixelV(hdc, rc.right - 1 - off + i, rc.bottom - 1 - i, Sys(COLOR_3DHILIGHT));
                ::SetPixelV(hdc, rc.right - off + i, rc.bottom - 1 - i, Sys(COLOR_3DSHADOW));
                ::SetPixelV(hdc, rc.right + 1 - off + i, rc.bottom - 1 - i, Sys(COLOR_3DSHADOW));
            }
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
    // The face is drawn on a copy because DrawPushFace shrinks its rectangle, while the glyph
    // below is placed from the full rc.
    RECT face = rc;
    const bool bPushed = (state & DFCS_PUSHED) != 0;
    // A pressed arrow button swaps DFCS_PUSHED for DFCS_FLAT and so gets the single shadow frame
    // in place of the two-ring pressed one. The glyph's one-pixel shift then shows the press.
    DrawPushFace(hdc, face, bPushed ? (state & ~DFCS_PUSHED) | DFCS_FLAT : state);
    RECT glyph = rc;
    if (bPushed)
        OffsetRect(&glyph, 1, 1);
    if (state & DFCS_INACTIVE) {
        // The highlight copy goes first, one pixel down and right, so the shadow arrow covers it
        // and leaves a light rim. The other order would bury the arrow under its own highlight.
        RECT emboss = glyph;
        OffsetRect(&emboss, 1, 1);
        DrawArrow(hdc, emboss, dir, Sys(COLOR_3DHILIGHT));
        DrawArrow(hdc, glyph, dir, Sys(COLOR_3DSHADOW));
    } else {
        DrawArrow(hdc, glyph, dir, Sys(COLOR_BTNTEXT));
    }
    return TRUE;
}

} // namespace

// Draws up to two rings from the outside in on a copy of the rectangle, then fills what is left if
// asked. BF_MONO wins over BF_FLAT, and both over the shaded look. The caller's rectangle changes
// only with BF_ADJUST: EDGE_RAISED with BF_RECT turns {0, 0, 10, 10} into {2, 2, 8, 8}.
BOOL DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags)
{
    if (!hdc || !qrc)
        return FALSE;
    RECT rc = *qrc;
    if (grfFlags & BF_MONO) {
        // The mono look is a single ring, whatever edge asks for.
        EdgePair(hdc, rc, Sys(COLOR_WINDOWFRAME), Sys(COLOR_WINDOWFRAME), grfFlags);
        Shrink(rc, grfFlags);
    } else if (grfFlags & BF_FLAT) {
        EdgePair(hdc, rc, Sys(COLOR_3DSHADOW), Sys(COLOR_3DSHADOW), grfFlags);
        Shrink(rc, grfFlags);
        if (edge & BDR_INNER) {
            EdgePair(hdc, rc, Sys(COLOR_3DFACE), Sys(COLOR_3DFACE), grfFlags);
            Shrink(rc, grfFlags);
        }
    } else {
        // BF_SOFT (buttons) puts the brightest colour outside, where plain edges put it inside.
        const bool bSoft = (grfFlags & BF_SOFT) != 0;
        if (edge & BDR_RAISEDOUTER)
            EdgePair(hdc, rc, Sys(bSoft ? COLOR_3DHILIGHT : COLOR_3DLIGHT), Sys(COLOR_3DDKSHADOW), grfFlags);
        else if (edge & BDR_SUNKENOUTER)
            EdgePair(hdc, rc, Sys(bSoft ? COLOR_3DDKSHADOW : COLOR_3DSHADOW), Sys(COLOR_3DHILIGHT), grfFlags);
        // Without an outer bit nothing is shrunk here, so an inner ring alone lies on the very
        // border of the rectangle.
        if (edge & BDR_OUTER)
            Shrink(rc, grfFlags);
        if (edge & BDR_RAISEDINNER)
            EdgePair(hdc, rc, Sys(bSoft ? COLOR_3DLIGHT : COLOR_3DHILIGHT), Sys(COLOR_3DSHADOW), grfFlags);
        else if (edge & BDR_SUNKENINNER)
            EdgePair(hdc, rc, Sys(bSoft ? COLOR_3DSHADOW : COLOR_3DDKSHADOW), Sys(COLOR_3DLIGHT), grfFlags);
        if (edge & BDR_INNER)
            Shrink(rc, grfFlags);
    }
    if (grfFlags & BF_MIDDLE)
        Fill(hdc, rc, Sys(COLOR_3DFACE));
    if (grfFlags & BF_ADJUST)
        *qrc = rc;
    return TRUE;
}

BOOL DrawFrameControl(HDC hdc, LPRECT lprc, UINT uType, UINT uState)
{
    if (!hdc || !lprc)
        return FALSE;
    switch (uType) {
    case DFC_BUTTON: {
        const UINT kind = uState & 0xFF;
        // Tested in this order because DFCS_BUTTONCHECK is 0 and has no bit to test: whatever is
        // neither push nor radio, three-state boxes included, falls through to the check box.
        if (kind & DFCS_BUTTONPUSH) {
            RECT rc = *lprc;
            DrawPushFace(hdc, rc, uState);
            // Just the push button answers DFCS_ADJUSTRECT; radio and check box leave the caller's
            // rectangle alone.
            if (uState & DFCS_ADJUSTRECT)
                *lprc = rc;
            return TRUE;
        }
        if (kind & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE | DFCS_BUTTONRADIOMASK)) {
            DrawRadio(hdc, *lprc, uState);
            return TRUE;
        }
        DrawCheckBox(hdc, *lprc, uState);
        return TRUE;
    }
    case DFC_SCROLL:
        return DrawScrollArrow(hdc, *lprc, uState);
    default:
        return FALSE;
    }
}

BOOL DrawFocusRect(HDC hdc, const RECT* lprc)
{
    if (!hdc || !lprc || lprc->right <= lprc->left || lprc->bottom <= lprc->top)
        return FALSE;
    // Every other pixel of the frame is inverted, counted along the whole outline so that the
    // corners keep the rhythm.
    auto invert = [&](int x, int y) {
        // The exclusive or undoes itself, so a second call with the same rectangle removes the
        // focus frame. Pixels that cannot be read, such as clipped ones, are skipped.
        const COLORREF c = ::GetPixel(hdc, x, y);
        if (c != CLR_INVALID)
            ::SetPixelV(hdc, x, y, c ^ 0x00FFFFFFu);
    };
    const RECT& rc = *lprc;
    for (int x = rc.left; x < rc.right; x += 2) {
        invert(x, rc.top);
        // In a rectangle one pixel high both rows are the same, and a second inversion would
        // cancel the first. The column check below does the same for width 1.
        if (rc.bottom - 1 > rc.top)
            invert(x, rc.bottom - 1);
    }
    // Starts at top + 2 because the row loop already inverted the top left corner, and stops short
    // of the bottom row. For {0, 0, 10, 6} the rows take x = 0, 2, 4, 6, 8 and the columns y = 2,
    // 4.
    for (int y = rc.top + 2; y < rc.bottom - 1; y += 2) {
        invert(rc.left, y);
        if (rc.right - 1 > rc.left)
            invert(rc.right - 1, y);
    }
    return TRUE;
}
