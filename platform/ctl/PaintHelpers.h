// Small drawing helpers the controls share: fills and lines that leave the DC's colours alone,
// a DC state guard and text in the control's font. Internal to the controls.
#pragma once

#include "platform/gdi/GdiApi.h"
#include "platform/wnd/SysColors.h"

#include <string_view>

namespace plat::ctl {

// Fills the rectangle with the colour; the DC's background colour stays as it was.
void Fill(HDC hdc, const RECT& rc, COLORREF color);
inline void Fill(HDC hdc, int left, int top, int right, int bottom, COLORREF color)
{
    Fill(hdc, RECT{left, top, right, bottom}, color);
}
inline void HLine(HDC hdc, int x1, int x2, int y, COLORREF color) { Fill(hdc, x1, y, x2, y + 1, color); }
inline void VLine(HDC hdc, int x, int y1, int y2, COLORREF color) { Fill(hdc, x, y1, x + 1, y2, color); }
// A one-pixel frame inside the rectangle.
void Frame(HDC hdc, const RECT& rc, COLORREF color);

// Saves the DC's state on construction and restores it on destruction.
class DcState {
public:
    explicit DcState(HDC hdc) : m_hdc(hdc), m_nSaved(::SaveDC(hdc)) {}
    ~DcState()
    {
        if (m_nSaved)
            ::RestoreDC(m_hdc, m_nSaved);
    }
    DcState(const DcState&) = delete;
    DcState& operator=(const DcState&) = delete;

private:
    HDC m_hdc;
    int m_nSaved;
};

// Text in the DC's font with DrawText rules, in the colour, on a transparent background.
void DrawLabel(HDC hdc, std::wstring_view text, RECT rc, UINT format, COLORREF color);
// The width and height DrawText gives the text on one line in the font.
SIZE MeasureText(HDC hdc, HFONT hFont, std::wstring_view text);
// The width of the text on one line in the font, without a DC.
int TextWidth(HFONT hFont, std::wstring_view text);
// The height of one line of text in the font.
int LineHeight(HFONT hFont);

// A small down-pointing (or other) triangle centred in the rectangle.
enum class Arrow { Up, Down, Left, Right };
void DrawArrow(HDC hdc, const RECT& rc, Arrow dir, COLORREF color);

} // namespace plat::ctl
