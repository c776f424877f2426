#include "platform/TrialClock.h"

#include <QTimer>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// The longest the clock runs behind real time while no timer is due.
constexpr qint64 idlePumpMs = 250;

} // namespace

TrialClock::TrialClock(std::optional<QDateTime> start)
    : m_clock(start ? start->toUTC() : QDateTime::currentDateTimeUtc(), QTimeZone::systemTimeZone())
    , m_startMs(start ? start->toMSecsSinceEpoch() : QDateTime::currentMSecsSinceEpoch())
    , m_pump(std::make_unique<QTimer>())
{
    m_elapsed.start();
    m_pump->setSingleShot(true);
    m_pump->setTimerType(Qt::PreciseTimer);
    QObject::connect(m_pump.get(), &QTimer::timeout, [this] { catchUp(); });
    schedulePump();
}

TrialClock::~TrialClock() = default;

QDateTime TrialClock::now() const
{
    // While timers that fell due are being fired, each sees its own fire date, as in real time.
    if (m_catchingUp)
        return m_clock.now();
    // Otherwise reading the time fires nothing, and it never lags behind real time.
    return std::max(realNow(), m_clock.now());
}

QDateTime TrialClock::realNow() const
{
    return QDateTime::fromMSecsSinceEpoch(m_startMs + m_elapsed.elapsed() + m_skippedMs, QTimeZone::utc());
}

QTimeZone TrialClock::timeZone() const { return m_clock.timeZone(); }

Duration TrialClock::elapsed() const
{
    // While timers that fell due are being fired, the elapsed time moves with their fire dates, as the
    // wall clock does: the two only part when the clock is set, never on a skip.
    const Duration skipped = Duration(m_skippedMs);
    return SystemClock().elapsed() + (m_catchingUp ? skipped - lag() : skipped);
}

std::unique_ptr<Timer> TrialClock::singleShot(Duration delay, std::function<void()> fire)
{
    // Due `delay` after the now its caller reads: the real now, which the inner clock may lag behind a
    // little, or, from a timer fired on the way of a skip, that timer's own fire date. Nothing fires here:
    // a caller scheduling a timer never runs another's callback.
    auto timer = m_clock.singleShot(m_catchingUp ? delay : delay + lag(), std::move(fire));
    schedulePump();
    return timer;
}

std::unique_ptr<Timer> TrialClock::repeating(Duration interval, std::function<void()> fire)
{
    // A repeating timer's first fire is measured from the inner clock: it may come early by the lag
    // (at most a quarter of a second), never late.
    auto timer = m_clock.repeating(interval, std::move(fire));
    schedulePump();
    return timer;
}

std::unique_ptr<Timer> TrialClock::continuousSingleShot(Duration delay, std::function<void()> fire)
{
    auto timer = m_clock.continuousSingleShot(m_catchingUp ? delay : delay + lag(), std::move(fire));
    schedulePump();
    return timer;
}

std::unique_ptr<Timer> TrialClock::continuousRepeating(Duration interval, std::function<void()> fire)
{
    auto timer = m_clock.continuousRepeating(interval, std::move(fire));
    schedulePump();
    return timer;
}

Duration TrialClock::lag() const { return Duration(std::max<qint64>(0, m_clock.now().msecsTo(realNow()))); }

void TrialClock::skip(Duration by)
{
    m_skippedMs += std::max<qint64>(0, by.count());
    catchUp();
}

void TrialClock::catchUp()
{
    // A skip may come from inside a timer that is being fired (a trial script's step): the target is
    // always the real time, and the flag is put back as it was.
    const QDateTime target = std::max(realNow(), m_clock.now());
    const bool wasCatchingUp = std::exchange(m_catchingUp, true);
    m_clock.advanceTo(target);
    m_catchingUp = wasCatchingUp;
    schedulePump();
}

void TrialClock::schedulePump()
{
    qint64 wait = idlePumpMs;
    if (const std::optional<QDateTime> next = m_clock.nextFireDate())
        wait = std::clamp<qint64>(now().msecsTo(*next), 0, idlePumpMs);
    m_pump->start(int(wait));
}

} // namespace platform
