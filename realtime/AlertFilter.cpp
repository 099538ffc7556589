/*
 * Keeps the chosen alert types in an ini file, with each function loading the file anew so that no
 * choice is cached between calls.
 */
#include "realtime/AlertFilter.h"

#include "platform/base/debug.h"
#include "realtime/AlertLine.h"
#include "core/IniFile.h"

DWORD ReadAlertTypeMask(LPCWSTR szPath)
{
    CIniFile ini(szPath);
    ini.Load();
    DWORD dwMask = 0;
    // Type 3 with the value 2 sets bit 2 (mask 4) here, while ReadAlertChoices, which wants
    // exactly 1, leaves it unchecked.
    for (int t = 1; t <= ALERT_TYPE_COUNT; ++t)
        if (ini.GetInt(SLANames[t], L"Name", 0) != 0)
            dwMask |= DWORD{1} << (t - 1);
    return dwMask;
}

std::array<BOOL, 24> ReadAlertChoices(LPCWSTR szPath)
{
    CIniFile ini(szPath);
    ini.Load();
    std::array<BOOL, 24> choices{};
    for (int t = 1; t <= ALERT_TYPE_COUNT; ++t)
        choices[static_cast<std::size_t>(t - 1)] = ini.GetInt(SLANames[t], L"Name", 0) == 1;
    return choices;
}

BOOL WriteAlertChoices(const std::array<BOOL, 24>& choices, LPCWSTR szPath)
{
    CIniFile ini(szPath);
    // Loaded first so that the changes start from the file's present content.
    ini.Load();
    for (int t = 1; t <= ALERT_TYPE_COUNT; ++t)
        ini.SetInt(SLANames[t], L"Name", choices[static_cast<std::size_t>(t - 1)] ? 1 : 0);
    if (!ini.Save()) {
        TRACE(L"AlertFilter: %s could not be written\n", szPath);
        return FALSE;
    }
    return TRUE;
}
