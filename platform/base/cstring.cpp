/*
 * Formats wide text by the Microsoft rules and implements the string classes. FormatWide walks the
 * format once, works out flags, width, precision and size of a conversion, and has a helper append
 * the argument to the result. CString's formatting and the two printf functions near the end go
 * through it, while CStringA::Format relies on vsnprintf. CString holds wide text and CStringA
 * narrow text, and GBK is the encoding between them. Positions and counts outside the text are
 * clamped or rejected.
 */
#include "platform/base/cstring.h"

#include "platform/base/textcodec.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>

// ---------------------------------------------------------------------------------------------
// MSVC-rule formatter

namespace plat {
namespace {

// %d and %.Nf with no flags and no width, the texts of nearly every value shown: written
// straight from the number, the same characters the C library writes. Answers false (taking no
// argument) for anything else.
bool AppendPlainNumber(std::wstring& out, wchar_t conv, bool bIntSize, int precision, va_list& ap)
{
    // Room for the longest accepted value: below 1e300 there are at most 300 digits before the
    // point, and 60 decimals, the point and a sign bring that to 362.
    char buf[400];
    std::to_chars_result r{};
    if ((conv == L'd' || conv == L'i') && bIntSize && precision < 0) {
        r = std::to_chars(buf, buf + sizeof buf, va_arg(ap, int));
    } else if (conv == L'f' && precision <= 60) {
        // Looks at the value through a copy, so that a refused one (infinite, NaN or huge) is
        // still unread in ap for the general path.
        va_list peek;
        va_copy(peek, ap);
        const double value = va_arg(peek, double);
        va_end(peek);
        if (!std::isfinite(value) || std::fabs(value) >= 1e300)
            return false;
        static_cast<void>(va_arg(ap, double));
        r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, precision < 0 ? 6 : precision);
    } else {
        return false;
    }
    out.append(buf, r.ptr);
    return true;
}

// Appends a narrow printf conversion of one argument, widened (numbers are ASCII).
template <typename T>
void AppendNumber(std::wstring& out, const std::string& conversion, T value)
{
    char buf[512];
    int n = std::snprintf(buf, sizeof buf, conversion.c_str(), value);
    if (n < 0)
        return;
    // n leaves out the terminator, so n equal to the buffer size already means the text was cut.
    // The second pass then uses a block of n + 1.
    if (static_cast<std::size_t>(n) < sizeof buf) {
        out.append(buf, buf + n);
        return;
    }
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), conversion.c_str(), value);
    out.append(big.begin(), big.begin() + n);
}

// Applies width, precision and the '-' flag to a text argument.
void AppendText(std::wstring& out, std::wstring_view text, const std::string& flags, int width, int precision)
{
    // The cut comes before the padding: "%-6.3s" with "abcdef" gives "abc" and three spaces.
    if (precision >= 0 && text.size() > static_cast<std::size_t>(precision))
        text = text.substr(0, static_cast<std::size_t>(precision));
    const std::size_t pad = width > 0 && text.size() < static_cast<std::size_t>(width)
                                ? static_cast<std::size_t>(width) - text.size()
                                : 0;
    const bool left = flags.find('-') != std::string::npos;
    if (!left)
        out.append(pad, L' ');
    out.append(text);
    if (left)
        out.append(pad, L' ');
}

} // namespace

std::wstring FormatWide(const wchar_t* fmt, va_list args)
{
    std::wstring out;
    if (!fmt)
        return out;
    va_list ap;
    // Reads from a copy, so the caller's list is not advanced and the caller still has to end it.
    va_copy(ap, args);
    for (const wchar_t* p = fmt; *p;) {
        if (*p != L'%') {
            out += *p++;
            continue;
        }
        ++p;
        if (*p == L'%') {
            out += L'%';
            ++p;
            continue;
        }
        std::string flags;
        while (*p && std::wcschr(L"-+ #0", *p))
            flags += static_cast<char>(*p++);
        int width = -1;
        if (*p == L'*') {
            width = va_arg(ap, int);
            // A negative width from an argument means left alignment: -8 acts as the flag '-' with
            // width 8.
            if (width < 0) {
                flags += '-';
                width = -width;
            }
            ++p;
        } else if (std::iswdigit(*p)) {
            width = 0;
            while (std::iswdigit(*p))
                width = width * 10 + (*p++ - L'0');
        }
        int precision = -1;
        if (*p == L'.') {
            ++p;
            // A point without digits means precision 0, while -1 stands for none given. A negative
            // value taken from '*' therefore counts as none.
            precision = 0;
            if (*p == L'*') {
                precision = va_arg(ap, int);
                ++p;
            } else {
                while (std::iswdigit(*p))
                    precision = precision * 10 + (*p++ - L'0');
            }
        }
        enum class Size { Default, Short, Long, LongLong, Wide, Narrow, Ptr } size = Size::Default;
        if (*p == L'h') {
            ++p;
            size = Size::Short;
            if (*p == L'h')
                ++p;
        } else if (*p == L'l') {
            ++p;
            size = Size::Long;
            if (*p == L'l') {
                ++p;
                size = Size::LongLong;
            }
        } else if (*p == L'w') {
            ++p;
            size = Size::Wide;
        } else if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') {
            p += 3;
            size = Size::LongLong;
        } else if (p[0] == L'I' && p[1] == L'3' && p[2] == L'2') {
            p += 3;
            size = Size::Long;
        } else if (*p == L'I' || *p == L'z' || *p == L't' || *p == L'j') {
            // These prefixes mean pointer-sized, so an integer argument has to be as wide as a
            // pointer.
            ++p;
            size = Size::Ptr;
        } else if (*p == L'L') {
            // L changes nothing: floating values are read as double, since long double equals
            // double under the Microsoft rules.
            ++p;
        }
        const wchar_t conv = *p;
        // A format that ends inside a conversion loses the unfinished part.
        if (!conv)
            break;
        ++p;
        // ap is passed by reference, so a number written here has used up its argument. On false
        // nothing was taken and the cases below read it.
        if (flags.empty() && width < 0 && AppendPlainNumber(out, conv, size == Size::Default || size == Size::Long, precision, ap))
            continue;
        std::string conversion = "%" + flags;
        if (width >= 0)
            conversion += std::to_string(width);
        if (precision >= 0)
            conversion += "." + std::to_string(precision);
        switch (conv) {
        case L'd':
        case L'i':
            // Size::Long ends in the plain int branch, because long has 32 bits under the
            // Microsoft rules; a 64-bit value needs ll or I64. A short is cut back to 16 bits
            // after its promotion, so %hd of 70000 prints 4464.
            if (size == Size::LongLong)
                AppendNumber(out, conversion + "lld", va_arg(ap, long long));
            else if (size == Size::Ptr)
                AppendNumber(out, conversion + "td", va_arg(ap, std::intptr_t));
            else if (size == Size::Short)
                AppendNumber(out, conversion + "d", static_cast<short>(va_arg(ap, int)));
            else
                AppendNumber(out, conversion + "d", va_arg(ap, int));
            break;
        case L'u':
        case L'x':
        case L'X':
        case L'o': {
            const char c = static_cast<char>(conv);
            if (size == Size::LongLong)
                AppendNumber(out, conversion + "ll" + c, va_arg(ap, unsigned long long));
            else if (size == Size::Ptr)
                AppendNumber(out, conversion + "z" + c, va_arg(ap, std::size_t));
            else if (size == Size::Short)
                AppendNumber(out, conversion + c, static_cast<unsigned short>(va_arg(ap, unsigned)));
            else
                AppendNumber(out, conversion + c, va_arg(ap, unsigned));
            break;
        }
        case L'f':
        case L'F':
        case L'e':
        case L'E':
        case L'g':
        case L'G':
        case L'a':
        case L'A':
            AppendNumber(out, conversion + static_cast<char>(conv), va_arg(ap, double));
            break;
        case L'p':
            AppendNumber(out, conversion + "p", va_arg(ap, void*));
            break;
        case L'c':
        case L'C': {
            // In a wide format the small c and s mean wide text and the capitals narrow text; h
            // forces narrow, and l or w forces wide.
            const bool narrow = (conv == L'C' && size != Size::Long && size != Size::Wide) || size == Size::Short;
            const int ch = va_arg(ap, int);
            std::wstring text;
            if (narrow) {
                const char b = static_cast<char>(ch);
                text = GbkToWide(std::string_view(&b, 1));
            } else {
                text.assign(1, static_cast<wchar_t>(ch));
            }
            AppendText(out, text, flags, width, -1);
            break;
        }
        case L's':
        case L'S': {
            const bool narrow = (conv == L'S' && size != Size::Long && size != Size::Wide) || size == Size::Short;
            if (narrow) {
                // The text is converted first, so precision counts wide characters and not GBK
                // bytes. The string must be terminated even when a precision is given, as its full
                // length is measured before the cut.
                const char* s = va_arg(ap, const char*);
                AppendText(out, s ? GbkToWide(s) : std::wstring(L"(null)"), flags, width, precision);
            } else {
                const wchar_t* s = va_arg(ap, const wchar_t*);
                AppendText(out, s ? std::wstring_view(s) : std::wstring_view(L"(null)"), flags, width, precision);
            }
            break;
        }
        // The pointer is still taken from the list, or the conversions after it would read the
        // wrong arguments.
        case L'n':
            (void)va_arg(ap, int*); // never written: %n is refused
            break;
        default:
            // Takes no argument and drops flags and width: "%5y" comes out as "%y".
            out += L'%';
            out += conv;
            break;
        }
    }
    va_end(ap);
    return out;
}

} // namespace plat

// ---------------------------------------------------------------------------------------------
// CString

namespace {

// wcschr also finds the terminator of the set, so a null character has to be excluded separately.
bool InSet(wchar_t ch, const wchar_t* set) { return set && std::wcschr(set, ch) && ch; }

// Turns a signed position or count into one between 0 and hi. A negative one becomes 0 instead of
// a huge unsigned number.
std::size_t Clamp(int v, std::size_t hi)
{
    if (v < 0)
        return 0;
    return std::min(static_cast<std::size_t>(v), hi);
}

const wchar_t kWhite[] = L" \t\r\n\v\f";

} // namespace

CString::CString(const char* ansi) : m_str(ansi ? plat::GbkToWide(ansi) : L"") {}
CString::CString(const CStringA& ansi) : m_str(plat::GbkToWide(ansi.str())) {}

wchar_t CString::GetAt(int i) const
{
    return i >= 0 && static_cast<std::size_t>(i) < m_str.size() ? m_str[static_cast<std::size_t>(i)] : L'\0';
}

void CString::SetAt(int i, wchar_t ch)
{
    if (i >= 0 && static_cast<std::size_t>(i) < m_str.size())
        m_str[static_cast<std::size_t>(i)] = ch;
}

wchar_t* CString::GetBuffer(int n)
{
    // Grows the text itself, with null characters, and never shrinks it. The caller may write n
    // characters and then has to call ReleaseBuffer, as the length counts the padding until then.
    // The pointer does not outlive a later change of length.
    if (n > 0 && static_cast<std::size_t>(n) > m_str.size())
        m_str.resize(static_cast<std::size_t>(n));
    return m_str.data();
}

wchar_t* CString::GetBufferSetLength(int n)
{
    m_str.resize(Clamp(n, static_cast<std::size_t>(n < 0 ? 0 : n)));
    return m_str.data();
}

void CString::ReleaseBuffer(int newLength)
{
    // A negative length means up to the first null character. One beyond the current size is
    // capped, so no characters are added.
    if (newLength < 0)
        m_str.resize(std::wcslen(m_str.c_str()));
    else
        m_str.resize(std::min(static_cast<std::size_t>(newLength), m_str.size()));
}

void CString::Format(const wchar_t* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    // The new text is complete before m_str is replaced, so an argument may point into this
    // string.
    m_str = plat::FormatWide(fmt, ap);
    va_end(ap);
}

void CString::AppendFormat(const wchar_t* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    m_str += plat::FormatWide(fmt, ap);
    va_end(ap);
}

void CString::FormatV(const wchar_t* fmt, va_list args) { m_str = plat::FormatWide(fmt, args); }

CString CString::Left(int n) const { return CString(m_str.substr(0, Clamp(n, m_str.size()))); }

CString CString::Right(int n) const
{
    const std::size_t k = Clamp(n, m_str.size());
    return CString(m_str.substr(m_str.size() - k));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int n) const
{
    const std::size_t f = Clamp(first, m_str.size());
    // Mid(2, 10) of "abcd" gives "cd", and a start beyond the end gives an empty string.
    return CString(m_str.substr(f, Clamp(n, m_str.size() - f)));
}

CString CString::SpanIncluding(const wchar_t* set) const
{
    std::size_t i = 0;
    // A null set matches nothing: the result here is then empty, and that of SpanExcluding is the
    // whole text.
    while (i < m_str.size() && InSet(m_str[i], set))
        ++i;
    return CString(m_str.substr(0, i));
}

CString CString::SpanExcluding(const wchar_t* set) const
{
    std::size_t i = 0;
    while (i < m_str.size() && !InSet(m_str[i], set))
        ++i;
    return CString(m_str.substr(0, i));
}

CString CString::Tokenize(const wchar_t* delims, int& pos) const
{
    // Runs of delimiters are skipped, so empty tokens are not reported. Splitting "a,,b" at commas
    // gives "a" with pos 2, "b" with pos 4, then an empty string with pos -1. A position equal to
    // the length is therefore still valid, and the caller knows the end by the negative pos.
    if (pos < 0 || static_cast<std::size_t>(pos) > m_str.size()) {
        pos = -1;
        return CString();
    }
    std::size_t i = static_cast<std::size_t>(pos);
    while (i < m_str.size() && InSet(m_str[i], delims))
        ++i;
    if (i >= m_str.size()) {
        pos = -1;
        return CString();
    }
    std::size_t j = i;
    while (j < m_str.size() && !InSet(m_str[j], delims))
        ++j;
    pos = static_cast<int>(j + (j < m_str.size() ? 1 : 0));
    return CString(m_str.substr(i, j - i));
}

int CString::Find(wchar_t ch, int start) const
{
    if (start < 0 || static_cast<std::size_t>(start) >= m_str.size())
        return -1;
    const auto r = m_str.find(ch, static_cast<std::size_t>(start));
    return r == std::wstring::npos ? -1 : static_cast<int>(r);
}

int CString::Find(const wchar_t* sub, int start) const
{
    // The start may equal the length, unlike in the search for a character, so an empty sub is
    // found at the very end.
    if (!sub || start < 0 || static_cast<std::size_t>(start) > m_str.size())
        return -1;
    const auto r = m_str.find(sub, static_cast<std::size_t>(start));
    return r == std::wstring::npos ? -1 : static_cast<int>(r);
}

int CString::FindOneOf(const wchar_t* set) const
{
    if (!set)
        return -1;
    const auto r = m_str.find_first_of(set);
    return r == std::wstring::npos ? -1 : static_cast<int>(r);
}

int CString::ReverseFind(wchar_t ch) const
{
    const auto r = m_str.rfind(ch);
    return r == std::wstring::npos ? -1 : static_cast<int>(r);
}

int CString::Replace(wchar_t from, wchar_t to)
{
    int n = 0;
    for (auto& c : m_str)
        if (c == from) {
            c = to;
            ++n;
        }
    return n;
}

int CString::Replace(const wchar_t* from, const wchar_t* to)
{
    // An empty from would match without moving i forward, and the loop would not end.
    if (!from || !*from)
        return 0;
    const std::wstring f(from), t(to ? to : L"");
    int n = 0;
    std::wstring out;
    std::size_t i = 0;
    // Searches the old text only, so inserted text is not replaced again and matches do not
    // overlap: "aa" to "b" turns "aaa" into "ba" and returns 1. A null to deletes the matches.
    for (std::size_t hit; (hit = m_str.find(f, i)) != std::wstring::npos; i = hit + f.size(), ++n)
        out.append(m_str, i, hit - i).append(t);
    if (n) {
        out.append(m_str, i, std::wstring::npos);
        m_str = std::move(out);
    }
    return n;
}

int CString::Remove(wchar_t ch)
{
    const auto before = m_str.size();
    std::erase(m_str, ch);
    return static_cast<int>(before - m_str.size());
}

int CString::Insert(int index, wchar_t ch)
{
    // A negative index inserts at the front and one past the end appends.
    m_str.insert(Clamp(index, m_str.size()), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const wchar_t* s)
{
    if (s)
        m_str.insert(Clamp(index, m_str.size()), s);
    return GetLength();
}

int CString::Delete(int index, int count)
{
    const std::size_t i = Clamp(index, m_str.size());
    m_str.erase(i, Clamp(count, m_str.size() - i));
    return GetLength();
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(wchar_t ch) { return TrimRight(ch).TrimLeft(ch); }
CString& CString::Trim(const wchar_t* set) { return TrimRight(set).TrimLeft(set); }
CString& CString::TrimLeft() { return TrimLeft(kWhite); }
CString& CString::TrimRight() { return TrimRight(kWhite); }

CString& CString::TrimLeft(wchar_t ch)
{
    const wchar_t set[2] = {ch, L'\0'};
    return TrimLeft(set);
}

CString& CString::TrimRight(wchar_t ch)
{
    const wchar_t set[2] = {ch, L'\0'};
    return TrimRight(set);
}

CString& CString::TrimLeft(const wchar_t* set)
{
    std::size_t i = 0;
    while (i < m_str.size() && InSet(m_str[i], set))
        ++i;
    m_str.erase(0, i);
    return *this;
}

CString& CString::TrimRight(const wchar_t* set)
{
    std::size_t n = m_str.size();
    while (n > 0 && InSet(m_str[n - 1], set))
        --n;
    m_str.resize(n);
    return *this;
}

CString& CString::MakeUpper()
{
    for (auto& c : m_str)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return *this;
}

CString& CString::MakeLower()
{
    for (auto& c : m_str)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

int CString::Compare(const wchar_t* s) const { return m_str.compare(s ? s : L""); }

int CString::CompareNoCase(const wchar_t* s) const
{
    CString a(*this), b(s);
    // Comparing in lower case also settles the order: "_" (95) comes before "A", which counts as
    // "a" (97).
    return a.MakeLower().Compare(b.MakeLower());
}

// ---------------------------------------------------------------------------------------------
// CStringA

CStringA::CStringA(const wchar_t* wide) : m_str(wide ? plat::WideToGbk(wide) : "") {}
CStringA::CStringA(const CString& wide) : m_str(plat::WideToGbk(wide.str())) {}

char* CStringA::GetBuffer(int n)
{
    if (n > 0 && static_cast<std::size_t>(n) > m_str.size())
        m_str.resize(static_cast<std::size_t>(n));
    return m_str.data();
}

void CStringA::ReleaseBuffer(int newLength)
{
    if (newLength < 0)
        m_str.resize(std::strlen(m_str.c_str()));
    else
        m_str.resize(std::min(static_cast<std::size_t>(newLength), m_str.size()));
}

void CStringA::Format(const char* fmt, ...)
{
    va_list ap, ap2;
    va_start(ap, fmt);
    // The first vsnprintf uses up ap, so the writing pass needs its own list. No argument may
    // point into this string, because assign overwrites it between the passes.
    va_copy(ap2, ap);
    const int n = std::vsnprintf(nullptr, 0, fmt, ap);
    va_end(ap);
    m_str.assign(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    // The extra one lets vsnprintf put its terminator where the string keeps its own.
    if (n > 0)
        std::vsnprintf(m_str.data(), m_str.size() + 1, fmt, ap2);
    va_end(ap2);
}

// ---------------------------------------------------------------------------------------------
// Free functions

namespace {

int FormatInto(wchar_t* buffer, std::size_t count, const wchar_t* fmt, va_list ap)
{
    if (!buffer || count == 0)
        return -1;
    const std::wstring text = plat::FormatWide(fmt, ap);
    // count includes the terminator: with count 4, "abc" fits and returns 3, while "abcd" is
    // stored as "abc" and returns -1.
    const std::size_t n = std::min(text.size(), count - 1);
    std::wmemcpy(buffer, text.data(), n);
    buffer[n] = L'\0';
    return text.size() < count ? static_cast<int>(text.size()) : -1;
}

} // namespace

int _snwprintf_s(wchar_t* buffer, std::size_t count, const wchar_t* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const int n = FormatInto(buffer, count, fmt, ap);
    va_end(ap);
    return n;
}

int swprintf_s(wchar_t* buffer, std::size_t count, const wchar_t* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const int n = FormatInto(buffer, count, fmt, ap);
    va_end(ap);
    return n;
}

int _wtoi(const wchar_t* s)
{
    if (!s)
        return 0;
    const long v = std::wcstol(s, nullptr, 10);
    // Numbers out of range stop at the limits: "3000000000" gives 2147483647. Text that does not
    // start with a number gives 0.
    return static_cast<int>(std::clamp<long>(v, INT32_MIN, INT32_MAX));
}

double _wtof(const wchar_t* s)
{
    if (!s)
        return 0.0;
    return std::wcstod(s, nullptr);
}
