/*
 * Keeps chart choices in an INI file and remembers the text of each successful write, so that
 * writing the same value again leaves the file alone. Reads go to the file each time.
 */
#include "kline/TechConfigFile.h"

#include "core/StockHelpers.h"
#include "platform/base/profile.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr LPCWSTR kSection = L"TECH_INDEX";

// What this process last wrote, by file and key.
std::map<std::pair<std::wstring, std::wstring>, std::wstring>& LastWritten()
{
    static std::map<std::pair<std::wstring, std::wstring>, std::wstring> s_written;
    return s_written;
}

} // namespace

CString TechConfigPath() { return GetExePath(L"\\TechIndexConfig.ini"); }

void WriteTechConfig(LPCWSTR szKey, const CString& strValue)
{
    const CString strPath = TechConfigPath();
    auto key = std::make_pair(strPath.str(), std::wstring(szKey));
    auto& written = LastWritten();
    // A change made to the file by other means is not noticed here: the comparison is with the
    // remembered text.
    auto it = written.find(key);
    if (it != written.end() && it->second == strValue.str())
        return;
    // Only a successful write is remembered, so a failed one is tried again on the next call.
    if (WritePrivateProfileString(kSection, szKey, strValue, strPath))
        written[std::move(key)] = strValue.str();
}

CString ReadTechConfig(LPCWSTR szKey, LPCWSTR szDefault, int nMaxChars)
{
    // The extra place is for the terminating zero: a limit of 128 gives a buffer of 129.
    std::vector<wchar_t> buffer(static_cast<std::size_t>(nMaxChars > 0 ? nMaxChars : 1) + 1, L'\0');
    GetPrivateProfileString(kSection, szKey, szDefault, buffer.data(), static_cast<DWORD>(buffer.size()),
                            TechConfigPath());
    return CString(buffer.data());
}
