/*
 * Keeps a visual style open as a pair of handles, the theme and its style file, both set or both
 * null between calls. OpenThemeData acquires them, the getters read the theme, LoadThemeBitmap
 * reads the file, and CloseThemeData gives both back. Each theme function is looked up by name
 * when it is needed, and a missing one counts as failure.
 */
#include "controls/ThemeUtil.h"

namespace {

constexpr int kNameChars = 260;

} // namespace

CThemeUtil::CThemeUtil()
{
    if (IsThemeCapableOS())
        m_hUxThemeDll = ::LoadLibrary(L"UxTheme.dll");
}

CThemeUtil::~CThemeUtil()
{
    // Must run before UxTheme is freed, because the closing function is looked up in that DLL.
    CloseThemeData();
    if (m_hUxThemeDll)
        ::FreeLibrary(m_hUxThemeDll);
}

BOOL CThemeUtil::IsThemeCapableOS()
{
    OSVERSIONINFO version{};
    version.dwOSVersionInfoSize = sizeof(version);
    if (!::GetVersionEx(&version))
        return FALSE;
    // 5.0 fails, 5.1 passes on its minor number, and 6.0 passes on the major number alone.
    return version.dwMajorVersion > 5 || (version.dwMajorVersion == 5 && version.dwMinorVersion >= 1);
}

template <class Fn>
Fn CThemeUtil::Function(const char* szName) const
{
    // Null covers both a missing DLL and a missing export, so callers test one pointer. Nothing
    // checks Fn against the real signature; it must match the named function.
    return m_hUxThemeDll ? reinterpret_cast<Fn>(::GetProcAddress(m_hUxThemeDll, szName)) : nullptr;
}

BOOL CThemeUtil::OpenThemeData(HWND hWnd)
{
    // Refusing a second open keeps m_hTheme from being overwritten before it is closed.
    if (!m_hUxThemeDll || !hWnd || m_hTheme)
        return FALSE;
    const auto pfnIsThemeActive = Function<PFN_IsThemeActive>("IsThemeActive");
    if (!pfnIsThemeActive || !pfnIsThemeActive())
        return FALSE;
    const auto pfnOpen = Function<PFN_OpenThemeData>("OpenThemeData");
    if (!pfnOpen || !(m_hTheme = pfnOpen(hWnd, L"SPIN")))
        return FALSE;
    WCHAR szFile[kNameChars] = {}, szColor[kNameChars] = {}, szSize[kNameChars] = {};
    if (GetCurrentThemeName(szFile, kNameChars, szColor, kNameChars, szSize, kNameChars))
        // The style file holds pictures and properties only: it is loaded as data, never run.
        m_hRcDll = ::LoadLibraryEx(szFile, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    // The theme is already open here, so a failed name lookup or load must close it again.
    if (!m_hRcDll) {
        CloseThemeData();
        return FALSE;
    }
    return TRUE;
}

void CThemeUtil::CloseThemeData()
{
    if (m_hTheme)
        if (const auto pfnClose = Function<PFN_CloseThemeData>("CloseThemeData"))
            pfnClose(m_hTheme);
    // Cleared so that a repeated close does nothing and OpenThemeData can succeed again.
    m_hTheme = nullptr;
    if (m_hRcDll)
        ::FreeLibrary(m_hRcDll);
    m_hRcDll = nullptr;
}

BOOL CThemeUtil::GetCurrentThemeName(LPWSTR pszThemeFileName, int cchMaxNameChars, LPWSTR pszColorBuff,
                                     int cchMaxColorChars, LPWSTR pszSizeBuff, int cchMaxSizeChars)
{
    const auto pfn = Function<PFN_GetCurrentThemeName>("GetCurrentThemeName");
    return pfn && SUCCEEDED(pfn(pszThemeFileName, cchMaxNameChars, pszColorBuff, cchMaxColorChars, pszSizeBuff,
                                cchMaxSizeChars));
}

BOOL CThemeUtil::GetThemeEnumValue(int iPartId, int iStateId, int iPropId, int* piVal)
{
    const auto pfn = Function<PFN_GetThemeEnumValue>("GetThemeEnumValue");
    // Without an open theme or the function, the tests stop before the call and *piVal keeps its
    // old value.
    return m_hTheme && pfn && SUCCEEDED(pfn(m_hTheme, iPartId, iStateId, iPropId, piVal));
}

BOOL CThemeUtil::GetThemeInt(int iPartId, int iStateId, int iPropId, int* piVal)
{
    const auto pfn = Function<PFN_GetThemeInt>("GetThemeInt");
    return m_hTheme && pfn && SUCCEEDED(pfn(m_hTheme, iPartId, iStateId, iPropId, piVal));
}

BOOL CThemeUtil::GetThemeFilename(int iPartId, int iStateId, int iPropId, LPWSTR pszThemeFileName, int cchMaxBuffChars)
{
    const auto pfn = Function<PFN_GetThemeFilename>("GetThemeFilename");
    return m_hTheme && pfn && SUCCEEDED(pfn(m_hTheme, iPartId, iStateId, iPropId, pszThemeFileName, cchMaxBuffChars));
}

BOOL CThemeUtil::GetThemeMargins(HDC hdc, int iPartId, int iStateId, int iPropId, LPRECT prc, MARGINS* pMargins)
{
    const auto pfn = Function<PFN_GetThemeMargins>("GetThemeMargins");
    return m_hTheme && pfn && SUCCEEDED(pfn(m_hTheme, hdc, iPartId, iStateId, iPropId, prc, pMargins));
}

BOOL CThemeUtil::GetThemeColor(int iPartId, int iStateId, int iPropId, COLORREF* pColor)
{
    const auto pfn = Function<PFN_GetThemeColor>("GetThemeColor");
    return m_hTheme && pfn && SUCCEEDED(pfn(m_hTheme, iPartId, iStateId, iPropId, pColor));
}

HBITMAP CThemeUtil::LoadThemeBitmap(LPCWSTR lpszBitmapName)
{
    if (!m_hRcDll || !lpszBitmapName)
        return nullptr;
    CString strName(lpszBitmapName);
    // Turns a file path into a resource name: "Blue\Spin.bmp" is looked up as "Blue_Spin_bmp".
    strName.Replace(L'\\', L'_');
    strName.Replace(L'.', L'_');
    return plat::LoadDataModuleBitmap(m_hRcDll, strName);
}
