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

    // Calls `fire` once, `delay` from now, on the thread that scheduled it. The delay counts waking
    // time only: while the computer sleeps the timer stands still, and it comes that much later.
    [[nodiscard]] virtual std::unique_ptr<Timer> singleShot(Duration delay, std::function<void()> fire) = 0;
    // Calls `fire` every `interval` (at least one millisecond) of waking time until cancelled.
    [[nodiscard]] virtual std::unique_ptr<Timer> repeating(Duration interval, std::function<void()> fire) = 0;

    // As singleShot, on the continuous time line: the delay counts on while the computer sleeps, and
    // a timer that fell due during a sleep fires as soon as the computer wakes. For waits meant in
    // real elapsed time: a lifetime that must end, a refresh every minute, a date to reach.
    [[nodiscard]] virtual std::unique_ptr<Timer> continuousSingleShot(Duration delay, std::function<void()> fire) = 0;
    // As repeating, on the continuous time line. The ticks missed during a sleep come as one fire on
    // waking; the next follows a whole interval after it.
    [[nodiscard]] virtual std::unique_ptr<Timer> continuousRepeating(Duration interval, std::function<void()> fire) = 0;
};

// The real clock; timers run on the scheduling thread's Qt event loop.
class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    QTimeZone timeZone() const override;
    Duration elapsed() const override;
    std::unique_ptr<Timer> singleShot(Duration delay, std::function<void()> fire) override;
    std::unique_ptr<Timer> repeating(Duration interval, std::function<void()> fire) override;
    // On the boot-time clock (CLOCK_BOOTTIME), which counts the time asleep.
    std::unique_ptr<Timer> continuousSingleShot(Duration delay, std::function<void()> fire) override;
    std::unique_ptr<Timer> continuousRepeating(Duration interval, std::function<void()> fire) override;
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
    std::unique_ptr<Timer> continuousSingleShot(Duration delay, std::function<void()> fire) override;
    std::unique_ptr<Timer> continuousRepeating(Duration interval, std::function<void()> fire) override;

    // Moves time forward by `by`, firing every timer that falls due on the way (also those scheduled
    // by a timer while it runs). advance(0ms) fires what is due now.
    void advance(Duration by);
    void advanceTo(const QDateTime& instant);
    // Sets the wall clock without firing anything, as when the user changes the system time; a timer
    // keeps its fire date.
    void setNow(const QDateTime& instant);
    // The computer sleeps for `by` and wakes: the wall clock and the elapsed time (which counts sleep,
    // as the system's boot time does) move on, while the waking-time timers each come that much later.
    // The continuous timers that fell due during the sleep fire on waking, in fire-date order, with
    // now() reading the moment of waking; a repeating one fires once and next a whole interval later.
    // No waking-time timer fires here.
    void sleep(Duration by);
    void setTimeZone(const QTimeZone& zone);

    int activeTimerCount() const;
    std::optional<QDateTime> nextFireDate() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace platform
