/*
 * Turns the Left and Right keys and incoming WM_HSCROLL messages into scroll requests to the
 * target. Each handler calls Scroll first and UpdateThumbPosition second, because the thumb is
 * placed from the position the target reports after it has scrolled.
 */
#include "controls/SkinHorizontalScrollbar.h"

#include "controls/SkinScrollPictures.h"

BEGIN_MESSAGE_MAP(CSkinHorizontalScrollbar, CSkinScrollbar)
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_MESSAGE(WM_HSCROLL, OnHScroll)
END_MESSAGE_MAP()

CSkinHorizontalScrollbar::CSkinHorizontalScrollbar()
    : CSkinScrollbar(Look{false, 75, false, RGB(0, 0, 0), skinbar::IDB_HSCROLL_LEFT, skinbar::IDB_HSCROLL_TRACK,
                          skinbar::IDB_HSCROLL_RIGHT, skinbar::IDB_HSCROLL_THUMB})
{
}

void CSkinHorizontalScrollbar::OnKeyDown(UINT nChar, UINT, UINT)
{
    if (nChar == VK_LEFT || nChar == VK_RIGHT) {
        Scroll(nChar == VK_LEFT ? SB_PAGELEFT : SB_PAGERIGHT);
        UpdateThumbPosition();
    }
    // The base handling still gets the key after the paging.
    Default();
}

void CSkinHorizontalScrollbar::OnKeyUp(UINT, UINT, UINT) { Default(); }

LRESULT CSkinHorizontalScrollbar::OnHScroll(WPARAM wParam, LPARAM)
{
    Scroll(LOWORD(wParam));
    UpdateThumbPosition();
    return 0;
}
