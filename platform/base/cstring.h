// CString, the wide string of the MFC surface, and CStringA, its byte-string sibling that holds
// "ANSI" (GBK) text. Conversions between the two go through GBK, as on a Chinese Windows.
//
// Format follows the MSVC rules for wide strings: %s and %ls take a wide string, %S and %hs a
// byte string (GBK), %c a wide character and %C or %hc a byte character; %ld, %lu and %lx take
// 32-bit values (LONG, DWORD), %I64d and %lld 64-bit ones. A NULL string argument prints "(null)".
#pragma once

#include "platform/base/wintypes.h"

#include <compare>
#include <cstdarg>
#include <string>
#include <string_view>

class CStringA;

class CString {
public:
    CString() = default;
    CString(const wchar_t* s) : m_str(s ? s : L"") {}
    CString(const wchar_t* s, int n) : m_str(s ? std::wstring(s, static_cast<std::size_t>(n < 0 ? 0 : n)) : L"") {}
    CString(wchar_t ch, int repeat = 1) : m_str(static_cast<std::size_t>(repeat < 0 ? 0 : repeat), ch) {}
    CString(std::wstring s) : m_str(std::move(s)) {}
    CString(std::wstring_view s) : m_str(s) {}
    // From GBK bytes.
    CString(const char* ansi);
    CString(const CStringA& ansi);

    int GetLength() const { return static_cast<int>(m_str.size()); }
    BOOL IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    wchar_t GetAt(int i) const;
    void SetAt(int i, wchar_t ch);
    wchar_t operator[](int i) const { return GetAt(i); }
    const wchar_t* GetString() const { return m_str.c_str(); }
    operator const wchar_t*() const { return m_str.c_str(); }
    const std::wstring& str() const { return m_str; }

    // Writable buffer of at least n characters; ReleaseBuffer(-1) takes the text up to its NUL.
    wchar_t* GetBuffer(int n = 0);
    wchar_t* GetBufferSetLength(int n);
    void ReleaseBuffer(int newLength = -1);

    void Format(const wchar_t* fmt, ...);
    // The host's string resource nID (platform/res); FALSE, leaving the text, when it is missing
    // or empty.
    BOOL LoadString(UINT nID);
    void AppendFormat(const wchar_t* fmt, ...);
    void FormatV(const wchar_t* fmt, va_list args);

    CString Left(int n) const;
    CString Right(int n) const;
    CString Mid(int first) const;
    CString Mid(int first, int n) const;
    CString SpanIncluding(const wchar_t* set) const;
    CString SpanExcluding(const wchar_t* set) const;
    // Next token from *pos, skipping leading delimiters; at the end answers an empty string and
    // sets *pos to -1.
    CString Tokenize(const wchar_t* delims, int& pos) const;

    int Find(wchar_t ch, int start = 0) const;
    int Find(const wchar_t* sub, int start = 0) const;
    int FindOneOf(const wchar_t* set) const;
    int ReverseFind(wchar_t ch) const;
    int Replace(wchar_t from, wchar_t to);
    int Replace(const wchar_t* from, const wchar_t* to);
    int Remove(wchar_t ch);
    int Insert(int index, wchar_t ch);
    int Insert(int index, const wchar_t* s);
    int Delete(int index, int count = 1);

    CString& Trim();
    CString& Trim(wchar_t ch);
    CString& Trim(const wchar_t* set);
    CString& TrimLeft();
    CString& TrimLeft(wchar_t ch);
    CString& TrimLeft(const wchar_t* set);
    CString& TrimRight();
    CString& TrimRight(wchar_t ch);
    CString& TrimRight(const wchar_t* set);
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    // Ordinal comparison: <0, 0 or >0.
    int Compare(const wchar_t* s) const;
    int CompareNoCase(const wchar_t* s) const;

    CString& operator=(const wchar_t* s) { m_str = s ? s : L""; return *this; }
    CString& operator=(wchar_t ch) { m_str.assign(1, ch); return *this; }
    CString& operator=(const char* ansi) { return *this = CString(ansi); }
    CString& operator+=(const CString& s) { m_str += s.m_str; return *this; }
    CString& operator+=(const wchar_t* s) { if (s) m_str += s; return *this; }
    CString& operator+=(wchar_t ch) { m_str += ch; return *this; }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_str + b.m_str); }
    friend CString operator+(const CString& a, const wchar_t* b) { CString r(a); r += b; return r; }
    friend CString operator+(const wchar_t* a, const CString& b) { CString r(a); r += b; return r; }
    friend CString operator+(const CString& a, wchar_t b) { CString r(a); r += b; return r; }
    friend CString operator+(wchar_t a, const CString& b) { CString r(a); r += b; return r; }

    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CString& a, const wchar_t* b) { return a.m_str == (b ? b : L""); }
    friend std::strong_ordering operator<=>(const CString& a, const CString& b) { return a.m_str <=> b.m_str; }

private:
    std::wstring m_str;
};

// Byte string holding GBK text.
class CStringA {
public:
    CStringA() = default;
    CStringA(const char* s) : m_str(s ? s : "") {}
    CStringA(const char* s, int n) : m_str(s ? std::string(s, static_cast<std::size_t>(n < 0 ? 0 : n)) : "") {}
    CStringA(std::string s) : m_str(std::move(s)) {}
    // From wide text, encoded as GBK.
    CStringA(const wchar_t* wide);
    CStringA(const CString& wide);

    int GetLength() const { return static_cast<int>(m_str.size()); }
    BOOL IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    const char* GetString() const { return m_str.c_str(); }
    operator const char*() const { return m_str.c_str(); }
    const std::string& str() const { return m_str; }
    char* GetBuffer(int n = 0);
    void ReleaseBuffer(int newLength = -1);
    void Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

    CStringA& operator=(const char* s) { m_str = s ? s : ""; return *this; }
    CStringA& operator+=(const CStringA& s) { m_str += s.m_str; return *this; }
    CStringA& operator+=(const char* s) { if (s) m_str += s; return *this; }
    CStringA& operator+=(char ch) { m_str += ch; return *this; }
    friend CStringA operator+(const CStringA& a, const CStringA& b) { return CStringA(a.m_str + b.m_str); }
    friend bool operator==(const CStringA& a, const CStringA& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CStringA& a, const char* b) { return a.m_str == (b ? b : ""); }
    friend std::strong_ordering operator<=>(const CStringA& a, const CStringA& b) { return a.m_str <=> b.m_str; }

private:
    std::string m_str;
};

namespace plat {
// The MSVC wide-string formatter behind CString::Format, for callers that format into a
// std::wstring directly (swprintf-style code of the Parts).
std::wstring FormatWide(const wchar_t* fmt, va_list args);
} // namespace plat

// Windows-style wide formatting into a buffer of `count` characters with MSVC rules; returns
// the number of characters written, or -1 when the text does not fit (the buffer then holds a
// truncated, terminated text).
int _snwprintf_s(wchar_t* buffer, std::size_t count, const wchar_t* fmt, ...);
int swprintf_s(wchar_t* buffer, std::size_t count, const wchar_t* fmt, ...);
int _wtoi(const wchar_t* s);
double _wtof(const wchar_t* s);
