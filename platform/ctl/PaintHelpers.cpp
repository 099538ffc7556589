/*
 * Gives the controls their basic drawing: solid fills, one-pixel lines and frames, labels, text
 * measuring and arrows. Lines, frames and arrows all end in Fill, which skips empty rectangles and
 * puts the DC's background colour back. Text is measured either through a DC, with the font
 * selected for the call, or without one through a Font looked up by the handle's LOGFONTW.
 */
#include "platform/ctl/PaintHelpers.h"

#include "platform/gdi/Font.h"

#include <algorithm>
#include <memory>

namespace plat::ctl {

void Fill(HDC hdc, const RECT& rc, COLORREF color)
{
    if (rc.right <= rc.left || rc.bottom <= rc.top)
        return;
    const COLORREF old = ::GetBkColor(hdc);
    plat::FillSolidRect(hdc, rc, color);
    ::SetBkColor(hdc, old);
}

void Frame(HDC hdc, const RECT& rc, COLORREF color)
{
    if (rc.right <= rc.left || rc.bottom <= rc.top)
        return;
    HLine(hdc, rc.left, rc.right, rc.top, color);
    // Right and bottom are exclusive, so the last row and column lie one pixel before them.
    HLine(hdc, rc.left, rc.right, rc.bottom - 1, color);
    VLine(hdc, rc.left, rc.top, rc.bottom, color);
    VLine(hdc, rc.right - 1, rc.top, rc.bottom, color);
}

void DrawLabel(HDC hdc, std::wstring_view text, RECT rc, UINT format, COLORREF color)
{
    if (text.empty())
        return;
    const COLORREF oldColor = ::SetTextColor(hdc, color);
    const int oldMode = ::SetBkMode(hdc, TRANSPARENT);
    ::DrawTextW(hdc, text.data(), static_cast<int>(text.size()), &rc, format);
    ::SetBkMode(hdc, oldMode);
    ::SetTextColor(hdc, oldColor);
}

SIZE MeasureText(HDC hdc, HFONT hFont, std::wstring_view text)
{
    const HGDIOBJ old = ::SelectObject(hdc, hFont);
    SIZE size{0, 0};
    ::GetTextExtentPoint32W(hdc, text.data(), static_cast<int>(text.size()), &size);
    ::SelectObject(hdc, old);
    return size;
}

namespace {

std::shared_ptr<plat::Font> FontOf(HFONT hFont)
{
    LOGFONTW lf{};
    // A null or unreadable handle falls back to the default GUI font.
    if (!hFont || !::GetObjectW(hFont, sizeof(lf), &lf))
        ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    return plat::Font::Get(lf);
}

} // namespace

int TextWidth(HFONT hFont, std::wstring_view text) { return FontOf(hFont)->TextWidth(text); }

int LineHeight(HFONT hFont) { return FontOf(hFont)->Metrics().height; }

void DrawArrow(HDC hdc, const RECT& rc, Arrow dir, COLORREF color)
{
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    // A triangle whose base is twice its height, sized to a third of the smaller side.
    const int depth = std::max(2, (std::min(w, h) + 1) / 3);
    const int cx = rc.left + w / 2, cy = rc.top + h / 2;
    // Down and Right run from base to tip, Up and Left from tip to base. In a 16 by 16 rectangle
    // depth is 17 / 3 = 5, so Down draws rows 9, 7, 5, 3 and 1 pixels wide.
    for (int i = 0; i < depth; ++i) {
        const int half = depth - 1 - i;
        switch (dir) {
        case Arrow::Down:
            HLine(hdc, cx - half, cx + half + 1, cy - depth / 2 + i, color);
            break;
        case Arrow::Up:
            HLine(hdc, cx - i, cx + i + 1, cy - depth / 2 + i, color);
            break;
        case Arrow::Right:
            VLine(hdc, cx - depth / 2 + i, cy - half, cy + half + 1, color);
            break;
        case Arrow::Left:
            VLine(hdc, cx - depth / 2 + i, cy - i, cy + i + 1, color);
            break;
        }
    }
}

} // namespace plat::ctl
