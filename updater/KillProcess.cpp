#include "updater/KillProcess.h"

#include "platform/base/debug.h"
#include "platform/base/files.h"
#include "platform/base/process.h"

BOOL KillProcessByName(const CString& strExePath, DWORD nGraceMs, DWORD nForceMs)
{
    const std::string exe = plat::ToNativePath(strExePath);
    BOOL bAllEnded = TRUE;
    for (const pid_t pid : plat::FindProcessesByExe(exe)) {
        TRACE(L"qnUpdate: asking process %d (%S) to end\n", static_cast<int>(pid), exe.c_str());
        if (!plat::EndProcess(pid, exe, std::chrono::milliseconds(nGraceMs), std::chrono::milliseconds(nForceMs)))
            bAllEnded = FALSE;
    }
    return bAllEnded;
}
