// Printing: printer device contexts whose pages become PNG files.
//
// The one printer, "Trellis PNG Printer", has A4 paper in portrait at 150 dots per inch: a page
// is HORZRES x VERTRES = 1240 x 1754 pixels, white when StartPage begins it. The document's
// output name (DOCINFO's lpszOutput) says where the pages go: page n of "out/grid.png" is written
// to "out/grid-n.png" when EndPage ends it. GetDeviceCaps of a printer DC answers the paper
// (TECHNOLOGY is DT_RASPRINTER), and CDC::IsPrinting is TRUE for it.
#pragma once

#include "platform/base/wintypes.h"

struct DOCINFOW {
    int cbSize;
    LPCWSTR lpszDocName;
    LPCWSTR lpszOutput;   // where the pages are written (see above); NULL prints nowhere
    LPCWSTR lpszDatatype;
    DWORD fwType;
};
using DOCINFO = DOCINFOW;
using LPDOCINFO = DOCINFOW*;

#define SP_ERROR (-1)

// A DC of the printer named by lpszDevice (NULL or the printer's name); NULL for any other.
HDC CreateDCW(LPCWSTR lpszDriver, LPCWSTR lpszDevice, LPCWSTR lpszPort, const void* pInitData);
#define CreateDC CreateDCW
// Answers a job id above 0, SP_ERROR for a DC that is no printer DC or already prints a document.
int StartDocW(HDC hdc, const DOCINFOW* pDocInfo);
#define StartDoc StartDocW
int StartPage(HDC hdc);
// Writes the page; SP_ERROR when no page was started or the file cannot be written.
int EndPage(HDC hdc);
int EndDoc(HDC hdc);
int AbortDoc(HDC hdc);

namespace plat {

inline constexpr const wchar_t* kPrinterName = L"Trellis PNG Printer";

} // namespace plat
