// How the host shows its window: a PNG snapshot, or an interactive SDL window.
#pragma once

#include "platform/base/wintypes.h"

#include <functional>
#include <string>

class CHostSession;

// Renders the windows and writes as a PNG what the screen shows where hTop is (its own pixels and
// the pop-ups over it); FALSE with a message on stderr.
bool WriteSnapshot(HWND hTop, const std::string& strPath);

// Shows the host window in an SDL window until it is closed, forwarding mouse and keys, running
// the message loop in between; onShown runs once the window is on the screen. Needs a real display:
// without one (SDL's offscreen or dummy video driver) it says so and answers 1. Answers the
// process exit code.
int RunInteractive(CHostSession& session, const std::function<void()>& onShown);
