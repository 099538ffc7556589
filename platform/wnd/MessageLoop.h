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

} // namespace plat
