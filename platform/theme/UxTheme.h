// Visual styles: the platform's "uxtheme.dll" and the styles it reads.
//
// A visual style is data only: a style file is an XML description of the properties of classes,
// parts and states, with the pictures it names beside it; nothing in it runs. Callers reach the
// style functions the way they reach UxTheme on Windows, by name (LoadLibrary("UxTheme.dll") and
// GetProcAddress); the names and signatures are those below. They load the style file itself
// as a data module (LoadLibraryEx with LOAD_LIBRARY_AS_DATAFILE) and take its bitmaps by name.
//
// A style file:
//   <visualstyle>
//     <class name="SPIN">
//       <prop part="4" state="0" id="4001" value="0"/>            enum and int values
//       <prop part="4" state="0" id="3001" value="Images\L.bmp"/>  file names
//       <prop part="4" state="0" id="3601" value="3 3 2 2"/>       margins: left right top bottom
//       <prop part="3" state="1" id="3819" value="0 0 128"/>       colours: red green blue
//     </class>
//     <bitmap name="IMAGES_L_BMP" file="left.png"/>                 a picture by resource name
//   </visualstyle>
// A property is looked up for its part and state, then for the part's state 0. No style is active
// until SetVisualStyle names one.
#pragma once

#include "platform/base/module.h"
#include "platform/base/wintypes.h"
#include "platform/wnd/winuser.h"

#include <string>

using HTHEME = HANDLE;

struct MARGINS {
    int cxLeftWidth;
    int cxRightWidth;
    int cyTopHeight;
    int cyBottomHeight;
};

#define LOAD_LIBRARY_AS_DATAFILE 0x00000002

// The functions of "uxtheme.dll", as GetProcAddress hands them out.
using PFN_IsThemeActive = BOOL (*)();
using PFN_OpenThemeData = HTHEME (*)(HWND hWnd, LPCWSTR pszClassList);
using PFN_CloseThemeData = HRESULT (*)(HTHEME hTheme);
using PFN_GetCurrentThemeName = HRESULT (*)(LPWSTR pszThemeFileName, int cchMaxNameChars, LPWSTR pszColorBuff,
                                            int cchMaxColorChars, LPWSTR pszSizeBuff, int cchMaxSizeChars);
using PFN_GetThemeEnumValue = HRESULT (*)(HTHEME hTheme, int iPartId, int iStateId, int iPropId, int* piVal);
using PFN_GetThemeInt = HRESULT (*)(HTHEME hTheme, int iPartId, int iStateId, int iPropId, int* piVal);
using PFN_GetThemeFilename = HRESULT (*)(HTHEME hTheme, int iPartId, int iStateId, int iPropId,
                                         LPWSTR pszThemeFileName, int cchMaxBuffChars);
using PFN_GetThemeMargins = HRESULT (*)(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, int iPropId,
                                        LPCRECT prc, MARGINS* pMargins);
using PFN_GetThemeColor = HRESULT (*)(HTHEME hTheme, int iPartId, int iStateId, int iPropId, COLORREF* pColor);

// A module loaded as data: a style file; NULL for another flag, a missing or malformed file.
HMODULE LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE hFile, DWORD dwFlags);
#define LoadLibraryEx LoadLibraryExW

namespace plat {

// Makes the style file (a native path) the active style; an empty path leaves no style active.
// Answers FALSE (and no style is active) for a file that cannot be read. Windows that draw from
// the style reload it on WM_THEMECHANGED.
BOOL SetVisualStyle(const std::string& nativePath);
// A picture of a data module by resource name; NULL when it has none.
HBITMAP LoadDataModuleBitmap(HMODULE hModule, LPCWSTR lpszName);

} // namespace plat
