// Debug output and invariant checks.
//
// TRACE and OutputDebugString write one line to the debug output (standard error, and to a
// capture that tests can read). ASSERT and VERIFY check in every build and abort on failure: a
// broken invariant is a bug, never a path to go on from.
#pragma once

#include "platform/base/wintypes.h"

#include <functional>
#include <string>

void OutputDebugStringW(LPCWSTR text);
void OutputDebugStringA(LPCSTR text);
#define OutputDebugString OutputDebugStringW

namespace plat {
// printf-style wide trace with the MSVC rules of CString::Format.
void TraceW(const wchar_t* fmt, ...);
// Observer of every debug-output text (UTF-8); tests install one to assert on diagnostics.
// Passing an empty function removes it. Output to standard error can be silenced for tests.
void SetDebugOutputSink(std::function<void(const std::string&)> sink);
void SetDebugOutputToStderr(bool enabled);
[[noreturn]] void AssertFailed(const char* expr, const char* file, int line);
} // namespace plat

#define TRACE(...) ::plat::TraceW(__VA_ARGS__)
#define ASSERT(expr) ((expr) ? (void)0 : ::plat::AssertFailed(#expr, __FILE__, __LINE__))
#define VERIFY(expr) ASSERT(expr)
