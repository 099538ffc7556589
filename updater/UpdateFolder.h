// The updater's folder and the names of the files in it.
#pragma once

#include "platform/base/cstring.h"

#include <string>

// The full path of the running executable up to, not including, its last backslash; the whole
// path when it has none.
CString GetExeDir();

// Whether the text names a file directly inside a folder: not empty, not "." or "..", no folder
// separator ('\' or '/'), no drive (':'), no control character, shorter than MAX_PATH, and
// spelled in characters that a file name on disk can hold. Names from the control file and from
// the folder's listing are joined to the folder only when they pass.
BOOL IsPlainFileName(const CString& strName);

// A file name folded for comparing without regard to case.
std::wstring FoldedName(const CString& strName);

// A value of the control file, read into 260 characters as the profile functions read it ("" when
// missing).
CString ReadProfileValue(LPCWSTR lpSection, LPCWSTR lpKey, const CString& strPath);

// The system's words for the error (errno) of the step that just failed.
CString LastErrorText();

// A Windows-style path spelled as the file system spells it, for reports.
CString NativePathText(const CString& strPath);

// Writes "qnUpdate: <text>" as one line to standard error, so that a run without a screen
// reports.
void ReportUpdate(const CString& strText);
