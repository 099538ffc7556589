// The desktop's clipboard behind the process's one, for a presenter that shows the windows on a
// real desktop: text put on the clipboard goes to the desktop's when the clipboard is closed, and
// text another program put on the desktop's is what the clipboard holds when it is next opened.
// Without one (headless runs, tests) the clipboard is the process's own.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace plat {

struct DesktopClipboard {
    std::function<void(const std::wstring&)> setText;          // puts text on the desktop's clipboard
    std::function<std::optional<std::wstring>()> getText;     // its text, nullopt without any
};

// Installs the desktop's clipboard (empty functions remove it). Called on the windows' thread.
void SetDesktopClipboard(DesktopClipboard desktop);

} // namespace plat
