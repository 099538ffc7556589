// The font the views give their own windows when they are created.
#pragma once

class CWnd;

// Sets the window's font to the stock DEFAULT_GUI_FONT (ANSI_VAR_FONT where that is missing),
// redrawing.
void SetDefaultGuiFont(CWnd* pWnd);
