#include "platform/gdi/CFont.h"

#include <cwchar>

BOOL CFont::CreatePointFont(int nPointSize, LPCWSTR lpszFaceName, CDC* pDC)
{
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfHeight = nPointSize;
    if (lpszFaceName)
        std::wcsncpy(lf.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
    return CreatePointFontIndirect(&lf, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTW* lpLogFont, CDC*)
{
    if (!lpLogFont)
        return FALSE;
    // Every device here has 96 pixels per inch and one pixel per logical unit.
    LOGFONTW lf = *lpLogFont;
    const int pixels = ::MulDiv(lf.lfHeight, 96, 720);
    lf.lfHeight = -(pixels < 0 ? -pixels : pixels);
    return CreateFontIndirect(&lf);
}
