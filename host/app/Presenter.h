// How the host shows its window: a PNG snapshot, or an interactive SDL window.
#pragma once

#include "platform/base/wintypes.h"

#include <string>

class CHostSession;

// Renders the windows and writes as a PNG what the screen shows where hTop is (its own pixels and
// the pop-ups over it); FALSE with a message on stderr.
bool WriteSnapshot(HWND hTop, const std::string& strPath);

// Shows the host window in an SDL window until it is closed, forwarding mouse and keys, running
// the message loop in between. Answers the process exit code.
int RunInteractive(CHostSession& session);
