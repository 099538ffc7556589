/*
 * Gives a window a shared stock font, which nobody has to delete afterwards.
 */
#include "realtime/GuiFont.h"

#include "platform/mfc.h"

void SetDefaultGuiFont(CWnd* pWnd)
{
    HGDIOBJ hFont = ::GetStockObject(DEFAULT_GUI_FONT);
    if (!hFont)
        hFont = ::GetStockObject(ANSI_VAR_FONT);
    pWnd->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), TRUE);
}
