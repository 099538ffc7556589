/*
 * Ends the processes running one executable one after another and records how they were started,
 * so that the caller can launch them again.
 */
#include "updater/KillProcess.h"

#include "platform/base/debug.h"
#include "platform/base/files.h"

BOOL KillProcessByName(const CString& strExePath, DWORD nGraceMs, DWORD nForceMs,
                       std::vector<plat::ProcessLaunch>& vecEnded)
{
    const std::string exe = plat::ToNativePath(strExePath);
    BOOL bAllEnded = TRUE;
    for (const pid_t pid : plat::FindProcessesByExe(exe)) {
        TRACE(L"qnUpdate: asking process %d (%S) to end\n", static_cast<int>(pid), exe.c_str());
        const auto launch = plat::ReadProcessLaunch(pid);
        // A process that ended but whose launch could not be read is absent from vecEnded, though
        // the result stays TRUE.
        if (!plat::EndProcess(pid, exe, std::chrono::milliseconds(nGraceMs), std::chrono::milliseconds(nForceMs)))
            bAllEnded = FALSE;
        else if (launch)
            vecEnded.push_back(*launch);
    }
    return bAllEnded;
}
