#include "updater/UpdateFolder.h"

#include "platform/base/files.h"
#include "platform/base/profile.h"
#include "platform/base/textcodec.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwctype>

CString GetExeDir()
{
    wchar_t szPath[1024];
    const DWORD nLength = GetModuleFileNameW(nullptr, szPath, 1024);
    // A path that did not fit would name some other folder: nothing is taken from it.
    if (nLength == 0 || nLength >= 1024)
        return CString();
    CString strPath(szPath);
    const int nSlash = strPath.ReverseFind(L'\\');
    return nSlash < 0 ? strPath : strPath.Left(nSlash);
}

BOOL IsPlainFileName(const CString& strName)
{
    if (strName.IsEmpty() || strName.GetLength() >= MAX_PATH || strName == L"." || strName == L"..")
        return FALSE;
    for (int i = 0; i < strName.GetLength(); ++i) {
        const wchar_t c = strName[i];
        if (c == L'\\' || c == L'/' || c == L':' || c < 0x20 || c == 0x7F)
            return FALSE;
    }
    // Text that does not survive the trip to UTF-8 and back (a lone surrogate, a replacement
    // character from bytes that did not decode) would name another file on disk.
    const std::string utf8 = plat::WideToUtf8(strName.str());
    return plat::Utf8ToWide(utf8) == strName.str() && strName.Find(L'\xFFFD') < 0;
}

std::wstring FoldedName(const CString& strName)
{
    std::wstring folded = strName.str();
    for (wchar_t& c : folded)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return folded;
}

void ReportUpdate(const CString& strText)
{
    const std::string line = "qnUpdate: " + plat::WideToUtf8(strText.str()) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

CString ReadProfileValue(LPCWSTR lpSection, LPCWSTR lpKey, const CString& strPath)
{
    wchar_t szValue[260];
    GetPrivateProfileStringW(lpSection, lpKey, L"", szValue, 260, strPath);
    return CString(szValue);
}

CString LastErrorText() { return CString(plat::Utf8ToWide(std::strerror(errno))); }

CString NativePathText(const CString& strPath) { return CString(plat::Utf8ToWide(plat::ToNativePath(strPath))); }
