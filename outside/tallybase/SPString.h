// ANSI (GBK) text of the library's interface.
#pragma once

#include <string>

class CSPString {
public:
    CSPString() = default;
    CSPString(const char* s) : m_str(s ? s : "") {}
    const char* GetString() const { return m_str.c_str(); }
    operator const char*() const { return m_str.c_str(); }
    // The text as a wide string.
    std::wstring GetWide() const;

private:
    std::string m_str;
};
