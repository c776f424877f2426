#pragma once

#include "platform/Clock.h"

#include <coroutine>
#include <memory>

// co_await ClockSleep(clock, delay): resumes the coroutine from a one-shot timer of the clock, so that the
// wait runs on the clock's time line (a manual clock in tests) and in any event loop, nested ones too. A
// delay of zero or less does not suspend. Destroying the waiting coroutine cancels the timer.
class ClockSleep {
public:
    ClockSleep(platform::Clock& clock, platform::Duration delay)
        : m_clock(clock)
        , m_delay(delay)
    {
    }

    bool await_ready() const noexcept { return m_delay.count() <= 0; }
    void await_suspend(std::coroutine_handle<> waiter)
    {
        // The clock lets a callback destroy its own timer, which the resumed frame may do: resume from a
        // copy of the handle, not from the callback's own capture.
        m_timer = m_clock.singleShot(m_delay, [waiter] {
            const std::coroutine_handle<> resumed = waiter;
            resumed.resume();
        });
    }
    void await_resume() const noexcept {}

private:
    platform::Clock& m_clock;
    platform::Duration m_delay;
    std::unique_ptr<platform::Timer> m_timer;
};
