/*
 * Fills a caller's version record with fixed values, writing nothing unless the caller has set its
 * size field first.
 */
#include "platform/base/version.h"

#include <cwchar>

BOOL GetVersionExW(LPOSVERSIONINFOW info)
{
    if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW))
        return FALSE;
    info->dwMajorVersion = 6;
    info->dwMinorVersion = 1;
    info->dwBuildNumber = 7601;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    std::wcscpy(info->szCSDVersion, L"Service Pack 1");
    return TRUE;
}
