// What the host window shows: the panels the library's main dialog has put on the screen.
#pragma once

#include "platform/base/wintypes.h"

#include <string>
#include <vector>

// The class names of the visible panels directly inside the main dialog of the host window
// hFrame, in the order of the window list; empty while the dialog shows no view.
std::vector<std::string> ShownPanels(HWND hFrame);

// One line for a person at the terminal: "showing CIndividualSharePanel" or that the main dialog
// shows no view, naming the view id asked for (0 when none was).
std::string DescribeShownView(HWND hFrame, int nRequestedViewId);
