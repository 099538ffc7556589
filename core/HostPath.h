// Paths in the host's folder: the folder of the host program's executable.
#pragma once

#include "platform/base/cstring.h"

// The host's folder followed by a relative path that starts with a backslash
// ("\Config\HQConfig.ini"); the folder is "." when the executable's path has no backslash.
CString MakeHostPath(LPCWSTR szRelative);
// The host's folder without a suffix (the whole executable path when it has no backslash).
CString GetHostExeDir();
