/*
 * Fills in the base class's const Look once; a bar 200 high gets 126 pixels for positions.
 */
#include "controls/SkinVerticleScrollbar.h"

#include "controls/SkinScrollPictures.h"

CSkinVerticleScrollbar::CSkinVerticleScrollbar()
    : CSkinScrollbar(Look{true, 74, true, RGB(74, 82, 107), skinbar::IDB_VSCROLL_UP, skinbar::IDB_VSCROLL_TRACK,
                          skinbar::IDB_VSCROLL_DOWN, skinbar::IDB_VSCROLL_THUMB})
{
}
