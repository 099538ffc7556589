/*
 * Turns a text into UTF-8 and percent-encodes it byte by byte, so one non-ASCII character yields
 * several escapes.
 */
#include "panels/UrlEncode.h"

#include "platform/base/textcodec.h"

CString UrlEncode(const CString& strValue)
{
    static const wchar_t kHex[] = L"0123456789ABCDEF";
    const std::string bytes = plat::WideToUtf8(static_cast<LPCWSTR>(strValue));
    std::wstring out;
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += static_cast<wchar_t>(c);
        } else {
            // The high four bits come first: a space, byte 0x20, gives %20, and '&' gives %26.
            out += L'%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return CString(out);
}
