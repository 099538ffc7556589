// For a thread that sleeps somewhere else than in the platform's own waits (a presenter blocked in
// its window system's event wait): what wakes it, whether it may sleep, how long, and whether the
// screen has anything new to show when it wakes.
#pragma once

#include <cstdint>
#include <functional>

namespace plat {

// `wake` is called once the calling thread's queue gets new work after ArmQueueWaker: a message
// sent or posted from any thread, input, an invalidated window, a timer set, a clock step. It runs
// on the thread that brings the work, under the platform's lock, so it must only signal the
// waiting thread. An empty function removes it.
void SetQueueWaker(std::function<void()> wake);
// Arms the waker for the next new work, unless work waits already (a message, input, a window to
// paint, a due timer): then it answers false and arms nothing, and the thread should pump
// instead of sleeping.
bool ArmQueueWaker();
void DisarmQueueWaker();
// Milliseconds until the calling thread's next timer is due (0 when one is due now), -1 when it
// has none or the clock only moves when stepped.
int MillisecondsToNextTimer();

// A value that changes whenever what ComposeScreen shows may have changed: something was drawn on
// a window (a DC was handed out on one), or a visible top-level window of the calling thread
// moved, was sized, shown, hidden, restacked or given another window region. A presenter shows
// the screen again only when it differs from the value of its last showing.
std::uint64_t ScreenRevision();

} // namespace plat
