#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

using Duration = std::chrono::milliseconds;

// A scheduled callback. Destroying the handle cancels it; a callback may destroy or replace its own
// handle while it runs.
class Timer {
public:
    virtual ~Timer() = default;
    Timer() = default;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    virtual void cancel() = 0;
    // True until cancelled, or until a one-shot timer has fired.
    virtual bool isActive() const = 0;
    // When the timer fires next; nullopt once it is no longer active.
    virtual std::optional<QDateTime> fireDate() const = 0;
    // The repeat interval; zero for a one-shot timer.
    virtual Duration interval() const = 0;
};

// The current time and the user's time zone, and timers on the same time line. Logic never reads
// the system clock directly: it asks its Clock, which tests replace with a ManualClock.
class Clock {
public:
    virtual ~Clock() = default;

    // The current instant, in UTC.
    virtual QDateTime now() const = 0;
    // The time zone of the user's calendar.
    virtual QTimeZone timeZone() const = 0;
    // The current instant in the user's time zone.
    QDateTime localNow() const { return now().toTimeZone(timeZone()); }
    // Time gone by since a fixed point (the machine's start), sleep included; setting the wall clock
    // does not move it.
    virtual Duration elapsed() const = 0;

    // Calls `fire` once, `delay` from now, on the thread that scheduled it.
    [[nodiscard]] virtual std::unique_ptr<Timer> singleShot(Duration delay, std::function<void()> fire) = 0;
    // Calls `fire` every `interval` (at least one millisecond) until cancelled.
    [[nodiscard]] virtual std::unique_ptr<Timer> repeating(Duration interval, std::function<void()> fire) = 0;
};

// The real clock; timers run on the scheduling thread's Qt event loop.
class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    QTimeZone timeZone() const override;
    Duration elapsed() const override;
    std::unique_ptr<Timer> singleShot(Duration delay, std::function<void()> fire) override;
    std::unique_ptr<Timer> repeating(Duration interval, std::function<void()> fire) override;
};

// A clock that moves only when told. Advancing it fires the timers that fall due, in the order of
// their fire dates (timers due at the same instant in the order they were scheduled), with now()
// reading each timer's fire date while it runs. Used on one thread.
class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2026, 1, 5), QTime(9, 0), QTimeZone::utc()),
                         QTimeZone zone = QTimeZone::utc());
    ~ManualClock() override;

    QDateTime now() const override;
    QTimeZone timeZone() const override;
    // How far the clock has been advanced; setNow does not move it.
    Duration elapsed() const override;
    std::unique_ptr<Timer> singleShot(Duration delay, std::function<void()> fire) override;
    std::unique_ptr<Timer> repeating(Duration interval, std::function<void()> fire) override;

    // Moves time forward by `by`, firing every timer that falls due on the way (also those scheduled
    // by a timer while it runs). advance(0ms) fires what is due now.
    void advance(Duration by);
    void advanceTo(const QDateTime& instant);
    // Sets the wall clock without firing anything, as when the user changes the system time; a timer
    // keeps its fire date.
    void setNow(const QDateTime& instant);
    // The computer sleeps for `by`: the wall clock and the elapsed time (which counts sleep, as the
    // system's boot time does) move on, while the timers, which count only waking time, each come that
    // much later. Nothing fires here.
    void sleep(Duration by);
    void setTimeZone(const QTimeZone& zone);

    int activeTimerCount() const;
    std::optional<QDateTime> nextFireDate() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace platform
