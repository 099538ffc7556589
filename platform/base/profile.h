// The Windows profile-file (INI) functions.
//
// Files are UTF-16LE with the byte-order mark FF FE, UTF-8 with its mark, or ANSI (GBK) without a
// mark. Section and key names match without regard to case; values are trimmed of blanks and of
// one pair of enclosing quotes; lines starting with ';' are comments. Writing keeps the file's
// encoding and every other line as it stands; a new file is written as ANSI.
#pragma once

#include "platform/base/wintypes.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The integer value of the key: decimal, optionally signed, or hexadecimal after "0x"; digits
// are read up to the first other character, so a value that does not start with a number reads
// as 0. A missing key, section or file gives nDefault.
UINT GetPrivateProfileIntW(LPCWSTR lpAppName, LPCWSTR lpKeyName, INT nDefault, LPCWSTR lpFileName);

// Copies the value (or lpDefault, NULL meaning "") into the buffer of nSize characters, truncated
// to nSize − 1 and terminated; answers the number of characters copied. With lpKeyName NULL the
// buffer receives every key of the section, with lpAppName NULL every section name, each
// terminated and the list ended by a second terminator.
DWORD GetPrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpDefault, LPWSTR lpReturnedString,
                               DWORD nSize, LPCWSTR lpFileName);

// Sets the key to the value, adding section and key as needed. lpString NULL deletes the key;
// lpKeyName NULL deletes the whole section. FALSE when the file cannot be written.
BOOL WritePrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpString, LPCWSTR lpFileName);

#define GetPrivateProfileInt GetPrivateProfileIntW
#define GetPrivateProfileString GetPrivateProfileStringW
#define WritePrivateProfileString WritePrivateProfileStringW

namespace plat {

// The text of an INI file already read (its bytes, in any of the encodings above), looked up
// with the rules of the profile functions: for a caller that must act on exactly the bytes it
// read once, not on whatever the file holds at the next call.
class ProfileText {
public:
    explicit ProfileText(const std::string& bytes);
    ~ProfileText();
    ProfileText(const ProfileText&) = delete;
    ProfileText& operator=(const ProfileText&) = delete;

    // The key's value (trimmed, without enclosing quotes); nullopt when key or section is missing.
    std::optional<std::wstring> Value(LPCWSTR lpAppName, LPCWSTR lpKeyName) const;
    // The keys of the section in the order of the text (empty when it is missing).
    std::vector<std::wstring> Keys(LPCWSTR lpAppName) const;

private:
    struct Parsed;
    std::unique_ptr<const Parsed> m_pParsed;
};

} // namespace plat
