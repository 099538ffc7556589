/*
 * Finds the running executable's full path and cuts it at the last backslash, so "C:\App\host.exe"
 * gives "C:\App".
 */
#include "core/HostPath.h"

#include "platform/base/files.h"

namespace {

CString ExecutablePath()
{
    wchar_t buffer[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH * 4);
    // A path too long for the buffer makes the count equal the buffer size, so it gives an empty
    // string, as a failure does.
    return n > 0 && n < MAX_PATH * 4 ? CString(buffer) : CString();
}

} // namespace

CString MakeHostPath(LPCWSTR szRelative)
{
    const CString exe = ExecutablePath();
    const int slash = exe.ReverseFind(L'\\');
    return (slash < 0 ? CString(L".") : exe.Left(slash)) + (szRelative ? szRelative : L"");
}

CString GetHostExeDir()
{
    const CString exe = ExecutablePath();
    const int slash = exe.ReverseFind(L'\\');
    return slash < 0 ? exe : exe.Left(slash);
}
