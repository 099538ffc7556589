// Ending the running copy of the program an update replaces.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/process.h"

#include <vector>

// Asks every process of this user whose executable is the file strExePath (a Windows-style
// path) to end, waits up to nGraceMs for each, then ends a process still running forcefully and
// waits up to nForceMs more. Processes of other users, and processes of the same name run from
// another folder, are never touched. How each process that ended was started (its arguments,
// folder and environment, read before it was asked to end) is added to vecEnded, so that it can
// be started again as it was. TRUE when none of them is left running.
BOOL KillProcessByName(const CString& strExePath, DWORD nGraceMs, DWORD nForceMs,
                       std::vector<plat::ProcessLaunch>& vecEnded);
