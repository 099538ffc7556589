// Ending the running copy of the program an update replaces.
#pragma once

#include "platform/base/cstring.h"

// Asks every process of this user whose executable is the file strExePath (a Windows-style
// path) to end, waits up to nGraceMs for each, then ends a process still running forcefully and
// waits up to nForceMs more. Processes of other users, and processes of the same name run from
// another folder, are never touched. TRUE when none of them is left running.
BOOL KillProcessByName(const CString& strExePath, DWORD nGraceMs, DWORD nForceMs);
