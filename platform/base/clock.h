// The clock behind GetTickCount, timers and "now".
//
// The clock is real by default. The host can start it at a chosen moment and let it run at real
// speed (a simulated trading day), and tests can freeze it and step it by hand; stepping makes
// timers due, which fire the next time their thread waits for messages.
#pragma once

#include <cstdint>

namespace plat {

enum class ClockMode {
    Real,    // the machine's clock
    Running, // starts at a given moment and runs at real speed
    Stepped, // stands still until StepClock
};

// Sets the mode; for Running and Stepped, `startUtcMs` is the moment the clock shows now
// (milliseconds since 1970-01-01 UTC).
void SetClock(ClockMode mode, std::int64_t startUtcMs = 0);
ClockMode GetClockMode();
// Advances a stepped clock by ms (no effect in the other modes) and wakes every thread that
// waits for messages, so that due timers fire.
void StepClock(std::int64_t ms);

// Wall-clock time, milliseconds since 1970-01-01 UTC.
std::int64_t NowUtcMs();
// Milliseconds of a monotonic count for GetTickCount (wraps at 2^32 like Windows).
std::uint64_t TickCount64();

// Called by StepClock after the clock moved; the window layer installs the waker.
void SetClockStepObserver(void (*observer)());

} // namespace plat
