// The chart choices the K-line engine keeps in TechIndexConfig.ini, section TECH_INDEX: the main
// chart's indicator (KLINE_CURRENT), the indicator windows (TECH_CURRENT) and the windows before
// a maximise (TECH_MAX_HIST).
//
// The engine reads and writes the file in the host's folder, the one the profile reads its
// choices from, so that what the engine writes is what the next start reads. User-interface
// thread only.
#pragma once

#include "platform/base/cstring.h"

// The file's full path: the host's folder followed by "\TechIndexConfig.ini".
CString TechConfigPath();
// Writes the key unless this process already wrote that very value to it in that file, so that
// a repaint or a cursor move whose choice did not change touches no file. Failures are not
// reported (the choice is written again when it next changes).
void WriteTechConfig(LPCWSTR szKey, const CString& strValue);
// The key's text, at most nMaxChars characters; szDefault when the key is missing.
CString ReadTechConfig(LPCWSTR szKey, LPCWSTR szDefault, int nMaxChars);
