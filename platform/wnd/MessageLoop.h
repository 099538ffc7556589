// Message loops for the host and for tests.
#pragma once

#include "platform/wnd/winuser.h"

namespace plat {

// Runs everything pending and due on the calling thread without blocking: sent messages, posted
// messages, paints and due timers. Answers how many messages it handled. A WM_QUIT found stays
// pending for the loop that waits for it.
int PumpMessages();
// Runs the calling thread's loop until WM_QUIT; answers its exit code.
int RunMessageLoop();
// PumpMessages until nothing is left, then the idle work (temporary window wrappers are freed);
// answers the number of messages handled.
int PumpUntilIdle();

// Idle work run by PumpUntilIdle; the MFC layer installs it.
void SetIdleHandler(void (*handler)());

// Work that nested loops (modal dialogs, message boxes, menus) run whenever they have no message,
// instead of waiting: an interactive presenter polls its input and shows the screen there, since
// its own loop is suspended while a nested one runs. NULL (the default) makes them wait.
void SetNestedLoopIdle(void (*idle)());

} // namespace plat
