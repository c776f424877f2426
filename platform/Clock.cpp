#include "platform/Clock.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include <sys/timerfd.h>
#include <unistd.h>

#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>
#include <limits>
#include <vector>

namespace platform {

// ---------------------------------------------------------------------------------------------
// System clock

namespace {

// QTimer intervals are an int of milliseconds; longer waits are chained in steps of a day.
constexpr qint64 maxStepMs = 24LL * 60 * 60 * 1000;

class SystemTimer final : public Timer {
public:
    SystemTimer(Duration delay, Duration interval, std::function<void()> fire)
        : m_interval(interval)
        , m_fire(std::move(fire))
        , m_qtimer(new QTimer)
    {
        m_qtimer->setSingleShot(true);
        m_qtimer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_qtimer, &QTimer::timeout, m_qtimer, [this] { onStep(); });
        arm(std::max<qint64>(0, delay.count()));
    }

    ~SystemTimer() override { release(); }

    void cancel() override
    {
        m_active = false;
        if (m_qtimer)
            m_qtimer->stop();
    }
    bool isActive() const override { return m_active; }
    std::optional<QDateTime> fireDate() const override
    {
        if (!m_active)
            return std::nullopt;
        return m_due;
    }
    Duration interval() const override { return m_interval; }

private:
    void arm(qint64 delayMs)
    {
        m_due = QDateTime::currentDateTimeUtc().addMSecs(delayMs);
        m_remainingMs = delayMs;
        step();
    }

    void step()
    {
        const qint64 now = std::min(m_remainingMs, maxStepMs);
        m_remainingMs -= now;
        m_qtimer->start(static_cast<int>(now));
    }

    void onStep()
    {
        if (!m_active)
            return;
        if (m_remainingMs > 0) {
            step();
            return;
        }
        if (m_interval.count() > 0)
            arm(m_interval.count());
        else
            m_active = false;
        // The callback may destroy this timer: copy what it needs and touch nothing afterwards.
        auto fire = m_fire;
        fire();
    }

    void release()
    {
        m_active = false;
        if (!m_qtimer)
            return;
        m_qtimer->stop();
        QObject::disconnect(m_qtimer, nullptr, nullptr, nullptr);
        // The timer may be destroyed from inside its own timeout; let the event loop delete the QTimer.
        m_qtimer->deleteLater();
        m_qtimer = nullptr;
    }

    Duration m_interval;
    std::function<void()> m_fire;
    QTimer* m_qtimer;
    QDateTime m_due;
    qint64 m_remainingMs = 0;
    bool m_active = true;
};

qint64 bootTimeNs()
{
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// A timer on the boot-time clock: a timerfd of CLOCK_BOOTTIME, armed at an absolute instant, read by a
// socket notifier on the scheduling thread's event loop. The kernel counts the time asleep on that
// clock and makes the descriptor readable on waking when the instant passed meanwhile.
// `base` plus `delay` (milliseconds, none when negative) in nanoseconds, saturated: a timer aimed at a
// date centuries away must wait, not wrap round and fire at once.
qint64 nsAfter(qint64 base, Duration delay)
{
    const qint64 ms = std::max<qint64>(0, delay.count());
    const qint64 room = (std::numeric_limits<qint64>::max() - base) / 1000000;
    return base + std::min(ms, room) * 1000000;
}

class ContinuousTimer final : public Timer {
public:
    // Takes ownership of `descriptor`.
    ContinuousTimer(int descriptor, Duration delay, Duration interval, std::function<void()> fire)
        : m_descriptor(descriptor)
        , m_interval(interval)
        , m_fire(std::move(fire))
        , m_notifier(new QSocketNotifier(descriptor, QSocketNotifier::Read))
    {
        QObject::connect(m_notifier, &QSocketNotifier::activated, m_notifier, [this] { onReadable(); });
        arm(nsAfter(bootTimeNs(), delay));
    }

    ~ContinuousTimer() override { release(); }

    void cancel() override
    {
        if (!m_active)
            return;
        m_active = false;
        const itimerspec disarmed{};
        timerfd_settime(m_descriptor, 0, &disarmed, nullptr);
    }
    bool isActive() const override { return m_active; }
    std::optional<QDateTime> fireDate() const override
    {
        if (!m_active)
            return std::nullopt;
        return QDateTime::currentDateTimeUtc().addMSecs((m_dueNs - bootTimeNs()) / 1000000);
    }
    Duration interval() const override { return m_interval; }

private:
    void arm(qint64 dueNs)
    {
        m_dueNs = dueNs;
        itimerspec due{};
        // A zero instant would disarm the descriptor; the boot time is never that small anyway.
        const qint64 at = std::max<qint64>(1, dueNs);
        due.it_value.tv_sec = time_t(at / 1000000000);
        due.it_value.tv_nsec = long(at % 1000000000);
        timerfd_settime(m_descriptor, TFD_TIMER_ABSTIME, &due, nullptr);
    }

    void onReadable()
    {
        quint64 expirations = 0;
        while (read(m_descriptor, &expirations, sizeof expirations) < 0 && errno == EINTR) {
        }
        if (!m_active)
            return;
        const qint64 now = bootTimeNs();
        if (now < m_dueNs) {
            arm(m_dueNs);
            return;
        }
        if (m_interval.count() > 0) {
            // Ticks missed while asleep come as this one fire; the next is a whole interval away.
            const qint64 next = nsAfter(m_dueNs, m_interval);
            arm(next > now ? next : nsAfter(now, m_interval));
        } else {
            m_active = false;
        }
        // The callback may destroy this timer: copy what it needs and touch nothing afterwards.
        auto fire = m_fire;
        fire();
    }

    void release()
    {
        m_active = false;
        if (m_notifier) {
            m_notifier->setEnabled(false);
            QObject::disconnect(m_notifier, nullptr, nullptr, nullptr);
            // The timer may be destroyed from inside the notifier's own signal.
            m_notifier->deleteLater();
            m_notifier = nullptr;
        }
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = -1;
    }

    int m_descriptor;
    Duration m_interval;
    std::function<void()> m_fire;
    QSocketNotifier* m_notifier;
    qint64 m_dueNs = 0;
    bool m_active = true;
};

std::unique_ptr<Timer> makeContinuousTimer(Duration delay, Duration interval, std::function<void()> fire)
{
    const int descriptor = timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (descriptor < 0) {
        // Out of descriptors: a waking-time timer still fires, only later by the time asleep.
        qWarning("Could not create a boot-time timer (%s); the timer does not count sleep", strerror(errno));
        return std::make_unique<SystemTimer>(delay, interval, std::move(fire));
    }
    return std::make_unique<ContinuousTimer>(descriptor, delay, interval, std::move(fire));
}

} // namespace

QDateTime SystemClock::now() const { return QDateTime::currentDateTimeUtc(); }

QTimeZone SystemClock::timeZone() const { return QTimeZone::systemTimeZone(); }

Duration SystemClock::elapsed() const
{
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return Duration(qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000);
}

std::unique_ptr<Timer> SystemClock::singleShot(Duration delay, std::function<void()> fire)
{
    return std::make_unique<SystemTimer>(delay, Duration(0), std::move(fire));
}

std::unique_ptr<Timer> SystemClock::repeating(Duration interval, std::function<void()> fire)
{
    interval = std::max(interval, Duration(1));
    return std::make_unique<SystemTimer>(interval, interval, std::move(fire));
}

std::unique_ptr<Timer> SystemClock::continuousSingleShot(Duration delay, std::function<void()> fire)
{
    return makeContinuousTimer(delay, Duration(0), std::move(fire));
}

std::unique_ptr<Timer> SystemClock::continuousRepeating(Duration interval, std::function<void()> fire)
{
    interval = std::max(interval, Duration(1));
    return makeContinuousTimer(interval, interval, std::move(fire));
}

// ---------------------------------------------------------------------------------------------
// Manual clock

namespace {
struct ManualEntry {
    qint64 dueMs = 0;
    qint64 order = 0;      // ties at one instant fire in scheduling order
    qint64 intervalMs = 0; // zero: one-shot
    std::shared_ptr<std::function<void()>> fire;
    bool active = true;
    bool continuous = false; // counts on while the computer sleeps
};
} // namespace

struct ManualClock::State {
    qint64 nowMs = 0;
    // The wall clock minus the time advanced: setNow moves it, advancing does not.
    qint64 wallOffsetMs = 0;
    QTimeZone zone;
    qint64 nextOrder = 0;
    std::vector<std::shared_ptr<ManualEntry>> entries;

    void prune()
    {
        std::erase_if(entries, [](const auto& e) { return !e->active; });
    }

    std::shared_ptr<ManualEntry> nextDue(qint64 limitMs, bool continuousOnly = false) const
    {
        std::shared_ptr<ManualEntry> best;
        for (const auto& e : entries) {
            if (!e->active || e->dueMs > limitMs || (continuousOnly && !e->continuous))
                continue;
            if (!best || e->dueMs < best->dueMs || (e->dueMs == best->dueMs && e->order < best->order))
                best = e;
        }
        return best;
    }
};

namespace {
class ManualTimer final : public Timer {
public:
    ManualTimer(std::weak_ptr<ManualClock::State> state, std::shared_ptr<ManualEntry> entry)
        : m_state(std::move(state))
        , m_entry(std::move(entry))
    {
    }
    ~ManualTimer() override { cancel(); }

    void cancel() override { m_entry->active = false; }
    bool isActive() const override { return m_entry->active && !m_state.expired(); }
    std::optional<QDateTime> fireDate() const override
    {
        if (!isActive())
            return std::nullopt;
        return QDateTime::fromMSecsSinceEpoch(m_entry->dueMs, QTimeZone::utc());
    }
    Duration interval() const override { return Duration(m_entry->intervalMs); }

private:
    std::weak_ptr<ManualClock::State> m_state;
    std::shared_ptr<ManualEntry> m_entry;
};
} // namespace

ManualClock::ManualClock(QDateTime start, QTimeZone zone)
    : m_state(std::make_shared<State>())
{
    m_state->nowMs = start.toMSecsSinceEpoch();
    m_state->wallOffsetMs = m_state->nowMs;
    m_state->zone = std::move(zone);
}

ManualClock::~ManualClock() = default;

QDateTime ManualClock::now() const { return QDateTime::fromMSecsSinceEpoch(m_state->nowMs, QTimeZone::utc()); }

QTimeZone ManualClock::timeZone() const { return m_state->zone; }

std::unique_ptr<Timer> ManualClock::singleShot(Duration delay, std::function<void()> fire)
{
    auto entry = std::make_shared<ManualEntry>();
    entry->dueMs = m_state->nowMs + std::max<qint64>(0, delay.count());
    entry->order = m_state->nextOrder++;
    entry->fire = std::make_shared<std::function<void()>>(std::move(fire));
    m_state->prune();
    m_state->entries.push_back(entry);
    return std::make_unique<ManualTimer>(m_state, entry);
}

std::unique_ptr<Timer> ManualClock::repeating(Duration interval, std::function<void()> fire)
{
    const qint64 step = std::max<qint64>(1, interval.count());
    auto timer = singleShot(Duration(step), std::move(fire));
    m_state->entries.back()->intervalMs = step;
    return timer;
}

std::unique_ptr<Timer> ManualClock::continuousSingleShot(Duration delay, std::function<void()> fire)
{
    auto timer = singleShot(delay, std::move(fire));
    m_state->entries.back()->continuous = true;
    return timer;
}

std::unique_ptr<Timer> ManualClock::continuousRepeating(Duration interval, std::function<void()> fire)
{
    auto timer = repeating(interval, std::move(fire));
    m_state->entries.back()->continuous = true;
    return timer;
}

void ManualClock::advance(Duration by)
{
    advanceTo(now().addMSecs(std::max<qint64>(0, by.count())));
}

void ManualClock::advanceTo(const QDateTime& instant)
{
    const qint64 target = std::max(m_state->nowMs, instant.toMSecsSinceEpoch());
    // Keep the state alive even if a callback destroys the clock's owner graph.
    const auto state = m_state;
    while (auto entry = state->nextDue(target)) {
        state->nowMs = std::max(state->nowMs, entry->dueMs);
        if (entry->intervalMs > 0) {
            entry->dueMs += entry->intervalMs;
            entry->order = state->nextOrder++;
        } else {
            entry->active = false;
        }
        const auto fire = entry->fire;
        (*fire)();
    }
    state->nowMs = target;
    state->prune();
}

void ManualClock::setNow(const QDateTime& instant)
{
    const qint64 target = instant.toMSecsSinceEpoch();
    m_state->wallOffsetMs += target - m_state->nowMs;
    m_state->nowMs = target;
}

void ManualClock::sleep(Duration by)
{
    const qint64 ms = std::max<qint64>(0, by.count());
    const auto state = m_state;
    state->nowMs += ms;
    for (const auto& entry : state->entries) {
        if (entry->active && !entry->continuous)
            entry->dueMs += ms;
    }
    // Waking: what fell due on the continuous time line fires now, once each.
    while (auto entry = state->nextDue(state->nowMs, true)) {
        if (entry->intervalMs > 0) {
            entry->dueMs += entry->intervalMs;
            if (entry->dueMs <= state->nowMs)
                entry->dueMs = state->nowMs + entry->intervalMs;
            entry->order = state->nextOrder++;
        } else {
            entry->active = false;
        }
        const auto fire = entry->fire;
        (*fire)();
    }
    state->prune();
}

Duration ManualClock::elapsed() const { return Duration(m_state->nowMs - m_state->wallOffsetMs); }

void ManualClock::setTimeZone(const QTimeZone& zone) { m_state->zone = zone; }

int ManualClock::activeTimerCount() const
{
    return static_cast<int>(std::count_if(m_state->entries.begin(), m_state->entries.end(),
                                          [](const auto& e) { return e->active; }));
}

std::optional<QDateTime> ManualClock::nextFireDate() const
{
    const auto next = m_state->nextDue(std::numeric_limits<qint64>::max());
    if (!next)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(next->dueMs, QTimeZone::utc());
}

} // namespace platform
