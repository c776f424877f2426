#pragma once

#include "platform/Clock.h"

#include <coroutine>
#include <memory>

// co_await ClockSleep(clock, delay): resumes the coroutine from a one-shot timer of the clock, so that the
// wait runs on the clock's time line (a manual clock in tests) and in any event loop, nested ones too. A
// delay of zero or less does not suspend. Destroying the waiting coroutine cancels the timer.
// The wait counts waking time unless it is given ClockSleep::continuous, which counts on while the
// computer sleeps (Clock::continuousSingleShot).
class ClockSleep {
public:
    enum TimeLine { waking, continuous };

    ClockSleep(platform::Clock& clock, platform::Duration delay, TimeLine timeLine = waking)
        : m_clock(clock)
        , m_delay(delay)
        , m_timeLine(timeLine)
    {
    }

    bool await_ready() const noexcept { return m_delay.count() <= 0; }
    void await_suspend(std::coroutine_handle<> waiter)
    {
        // The clock lets a callback destroy its own timer, which the resumed frame may do: resume from a
        // copy of the handle, not from the callback's own capture.
        auto resume = [waiter] {
            const std::coroutine_handle<> resumed = waiter;
            resumed.resume();
        };
        m_timer = m_timeLine == continuous ? m_clock.continuousSingleShot(m_delay, std::move(resume))
                                           : m_clock.singleShot(m_delay, std::move(resume));
    }
    void await_resume() const noexcept {}

private:
    platform::Clock& m_clock;
    platform::Duration m_delay;
    TimeLine m_timeLine;
    std::unique_ptr<platform::Timer> m_timer;
};
