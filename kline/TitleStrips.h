// CTitleStrips: what the chart last drew in each indicator title strip of its window, so that a
// redraw for a new cursor bar paints only the value pieces that changed. A strip is known from
// the moment its title is drawn straight into the window until anything else may have painted
// over it (a full draw, an XOR figure across it): Forget() then makes the next redraw whole.
#pragma once

#include "platform/base/cstring.h"
#include "platform/gdi/GdiDefs.h"

#include <vector>

class CTitleStrips {
public:
    struct piece_t {
        int x = 0;
        CString strText;
        COLORREF clr = 0;
        int cx = 0; // the text's width in the title font
        bool operator==(const piece_t&) const = default;
    };
    // Everything but the pieces that decides a title's pixels.
    struct head_t {
        RECT rc{0, 0, 0, 0};
        int nTechId = 0;
        CString strTitle;
        int nState = 0;
        BOOL bMaximised = FALSE;
        int nClear = 0;
        BOOL bPlain = FALSE;
        BOOL bBigFont = FALSE;
        int nTitleHeight = 0;
        COLORREF clrBk = 0, clrTitle = 0;
        RECT rcClear{0, 0, 0, 0};
        bool operator==(const head_t& o) const;
    };
    struct strip_t {
        head_t head;
        std::vector<piece_t> pieces;
    };

    // While a scope lives, titles drawn into the window are remembered and redrawn in part.
    class CScope {
    public:
        explicit CScope(CTitleStrips& strips) : m_strips(strips) { ++m_strips.m_nActive; }
        ~CScope() { --m_strips.m_nActive; }
        CScope(const CScope&) = delete;
        CScope& operator=(const CScope&) = delete;

    private:
        CTitleStrips& m_strips;
    };

    BOOL Active() const { return m_nActive > 0; }
    void Forget() { m_arrStrips.clear(); }
    // The strip last drawn at the rectangle, or NULL when it is not known.
    const strip_t* Find(const RECT& rc) const;
    void Remember(strip_t strip);

    static constexpr int kNothing = -1;
    static constexpr int kWhole = -2;
    // The first piece from which a strip drawn as `shown` must be redrawn to show `next`,
    // kNothing when it shows `next` already, kWhole when the whole title has to be drawn again.
    static int FirstChanged(const strip_t& shown, const strip_t& next);

private:
    std::vector<strip_t> m_arrStrips;
    int m_nActive = 0;
};
