/*
 * Decides how much of an indicator title has to be drawn again by comparing the strip last shown
 * with the one wanted. Strips are keyed by their rectangle, so Remember() keeps one entry per
 * rectangle and Find() returns it for FirstChanged() to compare.
 */
#include "kline/TitleStrips.h"

namespace {

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A piece drawn past the cleared strip covers the buttons or the frame, which only a whole
// redraw paints again beneath it.
bool InsideClear(const CTitleStrips::piece_t& p, const RECT& rcClear)
{
    return p.x >= rcClear.left && p.x + p.cx <= rcClear.right;
}

} // namespace

bool CTitleStrips::head_t::operator==(const head_t& o) const
{
    return SameRect(rc, o.rc) && nTechId == o.nTechId && strTitle == o.strTitle && nState == o.nState &&
           bMaximised == o.bMaximised && nClear == o.nClear && bPlain == o.bPlain && bBigFont == o.bBigFont &&
           nTitleHeight == o.nTitleHeight && clrBk == o.clrBk && clrTitle == o.clrTitle &&
           SameRect(rcClear, o.rcClear);
}

// The pointer goes into the vector, so a later Remember() or Forget() can invalidate it.
const CTitleStrips::strip_t* CTitleStrips::Find(const RECT& rc) const
{
    for (const strip_t& s : m_arrStrips)
        if (SameRect(s.head.rc, rc))
            return &s;
    return nullptr;
}

void CTitleStrips::Remember(strip_t strip)
{
    for (strip_t& s : m_arrStrips) {
        if (SameRect(s.head.rc, strip.head.rc)) {
            s = std::move(strip);
            return;
        }
    }
    m_arrStrips.push_back(std::move(strip));
}

int CTitleStrips::FirstChanged(const strip_t& shown, const strip_t& next)
{
    if (!(shown.head == next.head))
        return kWhole;
    // Pieces match from the left: shown A B C against next A X C gives 1, so C is redrawn too. If
    // next only adds a fourth piece, the result is 3.
    std::size_t k = 0;
    while (k < shown.pieces.size() && k < next.pieces.size() && shown.pieces[k] == next.pieces[k])
        ++k;
    if (k == shown.pieces.size() && k == next.pieces.size())
        return kNothing;
    const RECT& rcClear = next.head.rcClear;
    // Old pieces are checked as well as new ones, since their pixels must be erased.
    for (std::size_t i = k; i < shown.pieces.size(); ++i)
        if (!InsideClear(shown.pieces[i], rcClear))
            return kWhole;
    for (std::size_t i = k; i < next.pieces.size(); ++i)
        if (!InsideClear(next.pieces[i], rcClear))
            return kWhole;
    return static_cast<int>(k);
}
