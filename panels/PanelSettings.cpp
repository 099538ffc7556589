/*
 * Carries a page's fold choice to and from the ini file, where 1 or less reads as shown and 2 as
 * hidden.
 */
#include "panels/PanelSettings.h"

#include "core/StockProfile.h"
#include "platform/base/profile.h"

BOOL ReadPanelShown(LPCWSTR szSection, LPCWSTR szKey)
{
    const int nValue = static_cast<int>(GetPrivateProfileIntW(szSection, szKey, 1, GetTechIndexConfigPath()));
    return nValue <= 1;
}

void WritePanelShown(LPCWSTR szSection, LPCWSTR szKey, BOOL bShown)
{
    WritePrivateProfileStringW(szSection, szKey, bShown ? L"1" : L"2", GetTechIndexConfigPath());
}
