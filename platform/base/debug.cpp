/*
 * Turns debug text into UTF-8 and passes it to two outputs that are switched independently:
 * standard error and an observer function. The trace, wide and GBK entry points meet in one
 * emitting function, which shares a single state object with the two setters. A failed assertion
 * bypasses that path, prints straight to standard error and aborts.
 */
#include "platform/base/debug.h"

#include "platform/base/cstring.h"
#include "platform/base/textcodec.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace plat {
namespace {

struct DebugOutput {
    std::mutex lock;
    std::function<void(const std::string&)> sink;
    std::atomic<bool> toStderr{true};
};

DebugOutput& Output()
{
    static DebugOutput out;
    return out;
}

void Emit(const std::string& utf8)
{
    DebugOutput& out = Output();
    std::function<void(const std::string&)> sink;
    {
        // The sink is copied under the lock and called after its release, so a sink may itself
        // trace or install another sink without deadlock.
        std::lock_guard guard(out.lock);
        sink = out.sink;
    }
    if (out.toStderr.load())
        std::fputs(utf8.c_str(), stderr);
    if (sink)
        sink(utf8);
}

} // namespace

void TraceW(const wchar_t* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const std::wstring text = FormatWide(fmt, ap);
    va_end(ap);
    Emit(WideToUtf8(text));
}

void SetDebugOutputSink(std::function<void(const std::string&)> sink)
{
    std::lock_guard guard(Output().lock);
    Output().sink = std::move(sink);
}

void SetDebugOutputToStderr(bool enabled) { Output().toStderr = enabled; }

void AssertFailed(const char* expr, const char* file, int line)
{
    std::fprintf(stderr, "assertion failed: %s (%s:%d)\n", expr, file, line);
    std::fflush(stderr);
    std::abort();
}

} // namespace plat

void OutputDebugStringW(LPCWSTR text)
{
    if (text)
        plat::Emit(plat::WideToUtf8(text));
}

void OutputDebugStringA(LPCSTR text)
{
    if (text)
        plat::Emit(plat::WideToUtf8(plat::GbkToWide(text)));
}
