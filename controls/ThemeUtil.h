// CThemeUtil: reaches the visual-style functions of "UxTheme.dll" at run time, every one by name,
// so that the tab strip can take its scroll buttons' pictures from the current visual style. The
// style file is loaded as data only. Without UxTheme, a style or any step, it answers failure
// and the strip draws plain buttons.
#pragma once

#include "platform/mfc.h"

class CThemeUtil {
public:
    // Loads "UxTheme.dll" on a system that has visual styles.
    CThemeUtil();
    // Closes the theme and frees the style module and UxTheme.
    virtual ~CThemeUtil();
    CThemeUtil(const CThemeUtil&) = delete;
    CThemeUtil& operator=(const CThemeUtil&) = delete;

    // System version 5.1 or later.
    static BOOL IsThemeCapableOS();
    // Opens the "SPIN" parts of the active style for the window and loads its style file;
    // FALSE (and nothing open) when any step fails or a theme is already open.
    BOOL OpenThemeData(HWND hWnd);
    void CloseThemeData();
    BOOL GetCurrentThemeName(LPWSTR pszThemeFileName, int cchMaxNameChars, LPWSTR pszColorBuff, int cchMaxColorChars,
                             LPWSTR pszSizeBuff, int cchMaxSizeChars);
    BOOL GetThemeEnumValue(int iPartId, int iStateId, int iPropId, int* piVal);
    BOOL GetThemeInt(int iPartId, int iStateId, int iPropId, int* piVal);
    BOOL GetThemeFilename(int iPartId, int iStateId, int iPropId, LPWSTR pszThemeFileName, int cchMaxBuffChars);
    BOOL GetThemeMargins(HDC hdc, int iPartId, int iStateId, int iPropId, LPRECT prc, MARGINS* pMargins);
    BOOL GetThemeColor(int iPartId, int iStateId, int iPropId, COLORREF* pColor);
    // The style module's bitmap of that file name ("\" and "." become "_"); the caller owns it.
    HBITMAP LoadThemeBitmap(LPCWSTR lpszBitmapName);

private:
    template <class Fn>
    Fn Function(const char* szName) const;

    HMODULE m_hUxThemeDll = nullptr;
    HMODULE m_hRcDll = nullptr; // the style file, as data
    HTHEME m_hTheme = nullptr;
};
