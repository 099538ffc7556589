// Text conversions between the program's wide strings and the byte encodings at its borders:
// the "ANSI" code page, which is GBK (code page 936) as on a Chinese Windows, UTF-8 and UTF-16LE.
//
// Conversions never fail outright: a byte sequence that does not decode becomes U+FFFD for that
// byte (wide results) or '?' (byte results), so that bad input is visible and nothing is lost
// silently around it.
#pragma once

#include "platform/base/wintypes.h"

#include <string>
#include <string_view>

namespace plat {

std::wstring GbkToWide(std::string_view bytes);
std::string WideToGbk(std::wstring_view text);
std::wstring Utf8ToWide(std::string_view bytes);
std::string WideToUtf8(std::wstring_view text);
// UTF-16 little-endian without a byte-order mark; an odd trailing byte is dropped.
std::wstring Utf16LeToWide(std::string_view bytes);
std::string WideToUtf16Le(std::wstring_view text);

} // namespace plat

// Code pages understood by the Windows conversion functions below.
#define CP_ACP 0
#define CP_OEMCP 1
#define CP_THREAD_ACP 3
#define CP_GBK 936
#define CP_UTF8 65001

// Windows conversion functions over the codecs above. CP_ACP, CP_OEMCP, CP_THREAD_ACP and 936
// are GBK; CP_UTF8 is UTF-8; other code pages fail with 0. cbMultiByte or cchWideChar of -1 means
// NUL-terminated (the terminator is converted and counted). With an output size of 0 the needed
// size is returned; an output buffer that is too small fails with 0.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int cbMultiByte, LPWSTR dst,
                        int cchWideChar);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int cchWideChar, LPSTR dst,
                        int cbMultiByte, LPCSTR defaultChar, BOOL* usedDefaultChar);
