// Shared helpers of the window-layer tests: a window that logs its messages, a capture of the
// debug output, a stepped clock and the test resource folder.
#pragma once

#include "platform/base/clock.h"
#include "platform/mfc.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace wndtest {

inline std::string Name(UINT nMsg)
{
    static const std::map<UINT, std::string> names = {
        {WM_CREATE, "CREATE"}, {WM_DESTROY, "DESTROY"}, {WM_NCDESTROY, "NCDESTROY"}, {WM_PAINT, "PAINT"},
        {WM_ERASEBKGND, "ERASE"}, {WM_SIZE, "SIZE"}, {WM_SETFOCUS, "SETFOCUS"}, {WM_KILLFOCUS, "KILLFOCUS"},
        {WM_CAPTURECHANGED, "CAPTURECHANGED"}, {WM_TIMER, "TIMER"}, {WM_ACTIVATE, "ACTIVATE"}};
    auto it = names.find(nMsg);
    return it == names.end() ? std::to_string(nMsg) : it->second;
}

// A window that appends "name:MESSAGE" to a log for the messages it watches.
class LogWnd : public CWnd {
public:
    LogWnd(std::string name, std::vector<std::string>* pLog, std::vector<UINT> watch)
        : m_name(std::move(name)), m_pLog(pLog), m_watch(std::move(watch))
    {
    }

    BOOL CreateChild(CWnd* pParent, const RECT& rc, DWORD dwStyle = WS_VISIBLE, UINT nID = 0)
    {
        return CreateEx(0, nullptr, nullptr, WS_CHILD | dwStyle, rc, pParent, nID);
    }
    BOOL CreateTop(const RECT& rc, DWORD dwStyle = WS_POPUP | WS_VISIBLE)
    {
        return CreateEx(0, nullptr, nullptr, dwStyle, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                        nullptr, nullptr);
    }

    std::string m_name;
    bool m_bValidatePaint = true;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        for (UINT w : m_watch)
            if (w == message)
                m_pLog->push_back(m_name + ":" + Name(message));
        if (message == WM_PAINT && !m_bValidatePaint)
            return 0;
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    std::vector<std::string>* m_pLog;
    std::vector<UINT> m_watch;
};

// Collects the debug output for the test's lifetime.
class DebugCapture {
public:
    DebugCapture()
    {
        plat::SetDebugOutputToStderr(false);
        plat::SetDebugOutputSink([this](const std::string& line) {
            std::lock_guard guard(m_lock);
            m_lines.push_back(line);
        });
    }
    ~DebugCapture()
    {
        plat::SetDebugOutputSink({});
        plat::SetDebugOutputToStderr(true);
    }
    bool Contains(const std::string& text) const
    {
        std::lock_guard guard(m_lock);
        for (const auto& line : m_lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::size_t Count() const
    {
        std::lock_guard guard(m_lock);
        return m_lines.size();
    }

private:
    mutable std::mutex m_lock;
    std::vector<std::string> m_lines;
};

// Freezes the platform clock for a test and gives the real clock back afterwards.
class SteppedClock {
public:
    SteppedClock() { plat::SetClock(plat::ClockMode::Stepped, 1'700'000'000'000); }
    ~SteppedClock() { plat::SetClock(plat::ClockMode::Real); }
    SteppedClock(const SteppedClock&) = delete;
    SteppedClock& operator=(const SteppedClock&) = delete;
};

inline std::string TestResourceFolder() { return std::string(TRELLIS_SOURCE_DIR) + "/tests/platform/data"; }
inline std::string HostResourceFolder() { return std::string(TRELLIS_SOURCE_DIR) + "/host/res"; }

} // namespace wndtest
