/*
 * Answers the few system parameters the library supports and returns FALSE for others. The
 * non-client metrics are fixed values, the wheel setting is read from the registry on each call,
 * and the work area is passed on to WorkAreaParameter, which holds it.
 */
#include "platform/wnd/SystemParameters.h"

#include "platform/base/registry.h"
#include "platform/wnd/WindowCore.h"

#include <cstddef>
#include <cstring>
#include <cwchar>

namespace {

LOGFONTW UiFont(LONG nWeight)
{
    LOGFONTW lf{};
    // A negative height asks for a character height of 12 pixels, not a cell height.
    lf.lfHeight = -12;
    lf.lfWeight = nWeight;
    lf.lfCharSet = GB2312_CHARSET;
    lf.lfQuality = DEFAULT_QUALITY;
    std::wcscpy(lf.lfFaceName, L"宋体");
    return lf;
}

UINT WheelScrollLines()
{
    UINT nLines = 3;
    HKEY hKey = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, KEY_QUERY_VALUE, &hKey) != ERROR_SUCCESS)
        return nLines;
    // The value is stored as text. One too long for the buffer fails the query and leaves the
    // default 3; text that does not start with a number gives 0.
    wchar_t szData[32] = {};
    DWORD cb = sizeof(szData);
    if (RegQueryValueExW(hKey, L"WheelScrollLines", nullptr, nullptr, reinterpret_cast<LPBYTE>(szData), &cb) ==
        ERROR_SUCCESS)
        nLines = static_cast<UINT>(std::wcstoul(szData, nullptr, 10));
    RegCloseKey(hKey);
    return nLines;
}

} // namespace

BOOL SystemParametersInfoW(UINT uiAction, UINT uiParam, LPVOID pvParam, UINT)
{
    switch (uiAction) {
    case SPI_GETNONCLIENTMETRICS: {
        auto* ncm = static_cast<NONCLIENTMETRICSW*>(pvParam);
        // The size of the structure before iPaddedBorderWidth was added; callers may pass either
        // size, but uiParam must agree with cbSize.
        constexpr UINT kOld = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);
        if (!ncm || (ncm->cbSize != sizeof(NONCLIENTMETRICSW) && ncm->cbSize != kOld) || uiParam != ncm->cbSize)
            return FALSE;
        NONCLIENTMETRICSW m{};
        m.cbSize = ncm->cbSize;
        m.iBorderWidth = 1;
        m.iScrollWidth = 17;
        m.iScrollHeight = 17;
        m.iCaptionWidth = 18;
        m.iCaptionHeight = 18;
        m.lfCaptionFont = UiFont(FW_BOLD);
        m.iSmCaptionWidth = 12;
        m.iSmCaptionHeight = 15;
        m.lfSmCaptionFont = UiFont(FW_BOLD);
        m.iMenuWidth = 18;
        m.iMenuHeight = 18;
        m.lfMenuFont = UiFont(FW_NORMAL);
        m.lfStatusFont = UiFont(FW_NORMAL);
        m.lfMessageFont = UiFont(FW_NORMAL);
        // Copies only as many bytes as the caller declared, so the shorter structure is not
        // overrun.
        std::memcpy(ncm, &m, ncm->cbSize);
        return TRUE;
    }
    case SPI_GETWHEELSCROLLLINES:
        if (!pvParam)
            return FALSE;
        *static_cast<UINT*>(pvParam) = WheelScrollLines();
        return TRUE;
    case SPI_GETWORKAREA:
    case SPI_SETWORKAREA:
        return plat::detail::WorkAreaParameter(uiAction, pvParam);
    default:
        return FALSE;
    }
}
