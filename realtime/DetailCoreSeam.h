// What the quote detail and the alert window use of the list column model and the INI reader:
// the big-number text and sl.ini.
// FIXME: FormatBigNumber and CIniFile belong to the module core; until they are in the tree these
// stand-ins give their documented results, and the call sites switch to them without change.
#pragma once

#include "platform/base/cstring.h"

#include <string>

// Up to 9999.9999 in magnitude "%.2f" ("%.0f" for bInteger); below 99999999.9999 the value in
// ten thousands with "万"; beyond that in hundred millions with "%.2f亿".
CString FormatBigNumber(double dValue, BOOL bInteger);

// An INI file read whole and written back whole: section and key names compared without regard
// to case; UTF-16LE with its byte-order mark, or ANSI (GBK).
class CDetailIniFile {
public:
    explicit CDetailIniFile(const std::wstring& strPath) : m_strPath(strPath) {}
    // Reads the file; a missing file is created empty. FALSE when it cannot be created.
    BOOL Load();
    // The key's value as an integer; nDefault when the section or the key is missing.
    int GetInt(LPCWSTR szSection, LPCWSTR szKey, int nDefault) const;
    // Stores the value as decimal text, making section and key as needed.
    void SetInt(LPCWSTR szSection, LPCWSTR szKey, int nValue);
    // Writes every change back. FALSE when the file cannot be written.
    BOOL Save();

private:
    std::wstring m_strPath;
    BOOL m_bFailed = FALSE;
};
