// SystemParametersInfo for the settings the library reads: the non-client metrics (the fonts of
// captions, menus, status bars and message boxes), the wheel's scroll lines and the work area.
#pragma once

#include "platform/gdi/GdiDefs.h"

struct NONCLIENTMETRICSW {
    UINT cbSize;
    int iBorderWidth;
    int iScrollWidth;
    int iScrollHeight;
    int iCaptionWidth;
    int iCaptionHeight;
    LOGFONTW lfCaptionFont;
    int iSmCaptionWidth;
    int iSmCaptionHeight;
    LOGFONTW lfSmCaptionFont;
    int iMenuWidth;
    int iMenuHeight;
    LOGFONTW lfMenuFont;
    LOGFONTW lfStatusFont;
    LOGFONTW lfMessageFont;
    int iPaddedBorderWidth; // the record of system versions before 6 ends before this field
};
using NONCLIENTMETRICS = NONCLIENTMETRICSW;

#define SPI_SETWORKAREA 0x002F
#define SPI_GETWORKAREA 0x0030
#define SPI_GETNONCLIENTMETRICS 0x0029
#define SPI_GETWHEELSCROLLLINES 0x0068

// SPI_GETNONCLIENTMETRICS fills a NONCLIENTMETRICSW whose cbSize is its full size or the size
// before iPaddedBorderWidth (uiParam must be the same), with the fonts of a Chinese Windows
// desktop ("宋体" of 12 pixels, bold for captions). SPI_GETWHEELSCROLLLINES writes the UINT of
// the registry value "WheelScrollLines" (3 when it cannot be read). SPI_GETWORKAREA fills a RECT
// with the part of the screen that maximised windows fill and windows centre on; SPI_SETWORKAREA
// sets it (the host sets its own window's area there). FALSE for anything else.
BOOL SystemParametersInfoW(UINT uiAction, UINT uiParam, LPVOID pvParam, UINT fWinIni);
#define SystemParametersInfo SystemParametersInfoW
