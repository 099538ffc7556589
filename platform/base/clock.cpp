#include "platform/base/clock.h"

#include <atomic>
#include <chrono>
#include <mutex>

namespace plat {
namespace {

struct ClockState {
    std::mutex lock;
    ClockMode mode = ClockMode::Real;
    std::int64_t startUtcMs = 0;     // Running: clock reading at steadyAtStart; Stepped: reading
    std::int64_t steadyAtStart = 0;  // steady milliseconds when Running began
    std::int64_t tickBase = 0;       // Stepped: the tick count; else offset added to steady time
    std::atomic<void (*)()> observer{nullptr};
};

ClockState& State()
{
    static ClockState state;
    return state;
}

std::int64_t SteadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t SystemMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

void SetClock(ClockMode mode, std::int64_t startUtcMs)
{
    ClockState& s = State();
    std::lock_guard guard(s.lock);
    // Keep the tick count continuous across the switch, so that running timers stay in order.
    const std::int64_t steady = SteadyMs();
    const std::int64_t tick = s.mode == ClockMode::Stepped ? s.tickBase : s.tickBase + steady;
    s.tickBase = mode == ClockMode::Stepped ? tick : tick - steady;
    s.mode = mode;
    s.startUtcMs = startUtcMs;
    s.steadyAtStart = steady;
}

ClockMode GetClockMode()
{
    std::lock_guard guard(State().lock);
    return State().mode;
}

void StepClock(std::int64_t ms)
{
    ClockState& s = State();
    {
        std::lock_guard guard(s.lock);
        if (s.mode != ClockMode::Stepped)
            return;
        s.startUtcMs += ms;
        s.tickBase += ms;
    }
    if (auto observer = s.observer.load())
        observer();
}

std::int64_t NowUtcMs()
{
    ClockState& s = State();
    std::lock_guard guard(s.lock);
    switch (s.mode) {
    case ClockMode::Real:
        return SystemMs();
    case ClockMode::Running:
        return s.startUtcMs + (SteadyMs() - s.steadyAtStart);
    case ClockMode::Stepped:
        return s.startUtcMs;
    }
    return SystemMs();
}

std::uint64_t TickCount64()
{
    ClockState& s = State();
    std::lock_guard guard(s.lock);
    // A stepped clock ticks only when stepped; the other modes follow the steady clock.
    if (s.mode == ClockMode::Stepped)
        return static_cast<std::uint64_t>(s.tickBase);
    return static_cast<std::uint64_t>(s.tickBase + SteadyMs());
}

void SetClockStepObserver(void (*observer)()) { State().observer = observer; }

} // namespace plat
