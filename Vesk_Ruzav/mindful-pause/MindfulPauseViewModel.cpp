/*
 * Runs a pause screen's countdown and breathing cycle, both on the clock passed in. start sets
 * them going, and breathe then queues its own successor, so the cycle lasts until stop empties the
 * schedule. Continuing is refused while seconds remain, whereas letting go is possible at any
 * time. Neither choice changes state here; each calls the callback given at construction, if there
 * is one.
 */
#include "mindful-pause/MindfulPauseViewModel.h"

#include "watchers/WebMindfulPause.h"

#include "blocking/InstalledApps.h"
#include "platform/Clock.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

BreathSchedule::BreathSchedule(platform::Clock& clock)
    : m_clock(clock)
{
}

BreathSchedule::~BreathSchedule() = default;

void BreathSchedule::stop()
{
    // From here on after refuses new steps, so breathe cannot prolong the cycle until start makes
    // the schedule live again.
    m_live = false;
    m_pending.clear();
}

void BreathSchedule::after(std::chrono::milliseconds delay, std::function<void()> step)
{
    if (!m_live)
        return;
    // Steps that have run leave their spent handles behind; drop them before adding one.
    std::erase_if(m_pending, [](const std::unique_ptr<platform::Timer>& timer) { return !timer || !timer->isActive(); });
    // The handle is kept so that stop can cancel the step by destroying it.
    m_pending.push_back(m_clock.singleShot(delay, [this, step = std::move(step)] {
        if (m_live)
            step();
    }));
}

// Members initialise in declaration order, so m_request is filled before the name and countdown
// read it; the parameter itself has been moved from by then.
MindfulPauseViewModel::MindfulPauseViewModel(PauseRequest request, std::function<void()> onDismiss,
                                             std::function<void()> onContinue, platform::Clock& clock,
                                             InstalledApps* installedApps, const QString& mainBundlePath,
                                             QObject* parent)
    : QObject(parent)
    , m_request(std::move(request))
    , m_onDismiss(std::move(onDismiss))
    , m_onContinue(std::move(onContinue))
    , m_clock(clock)
    , m_targetName(targetNameOf(m_request.app, installedApps))
    , m_ambientVideo(ambientVideoIn(mainBundlePath))
    , m_remaining(std::max(0, m_request.seconds))
    , m_schedule(clock)
{
}

MindfulPauseViewModel::~MindfulPauseViewModel() = default;

void MindfulPauseViewModel::start()
{
    m_schedule.start();
    // A negative length counts as zero, which allows continuing at once.
    const int seconds = std::max(0, m_request.seconds);
    if (m_remaining != seconds) {
        m_remaining = seconds;
        emit remainingChanged();
    }
    if (!m_appeared) {
        m_appeared = true;
        emit appearedChanged();
    }
    // A length of 3 shows 2, 1 and 0 on successive ticks. The timer keeps firing after that, and
    // the test holds the count at 0.
    m_tick = m_clock.repeating(tick, [this] {
        if (m_remaining > 0) {
            --m_remaining;
            emit remainingChanged();
        }
    });
    m_schedule.after(entrance, [this] { breathe(true); });
}

void MindfulPauseViewModel::stop()
{
    m_schedule.stop();
    m_tick.reset();
}

void MindfulPauseViewModel::letGo()
{
    if (m_onDismiss)
        m_onDismiss();
}

void MindfulPauseViewModel::continueToTarget()
{
    // Only ticks lower the count, so stopping early leaves continuing refused.
    if (m_remaining > 0)
        return;
    if (m_onContinue)
        m_onContinue();
}

void MindfulPauseViewModel::breathe(bool inhale)
{
    // The phase flips before the label returns, so the wording changes while it is hidden.
    setInhaling(inhale);
    setLabelOn(true);
    // With a 4200 ms phase and a 200 ms fade, the label goes off at 4000 ms and the opposite phase
    // starts at 4200 ms.
    m_schedule.after(phase - fade, [this] { setLabelOn(false); });
    m_schedule.after(phase, [this, inhale] { breathe(!inhale); });
}

void MindfulPauseViewModel::setInhaling(bool value)
{
    if (m_inhaling == value)
        return;
    m_inhaling = value;
    emit inhalingChanged();
}

void MindfulPauseViewModel::setLabelOn(bool value)
{
    if (m_labelOn == value)
        return;
    m_labelOn = value;
    emit labelOnChanged();
}

QString MindfulPauseViewModel::targetNameOf(const QString& guardKey, InstalledApps* installedApps)
{
    const PausedApp item{guardKey};
    if (installedApps)
        return item.displayName(*installedApps);
    // Without the application list, "web:example.com" becomes "example.com" and other keys stand
    // as they are.
    return item.isWebsite() ? guardKey.mid(int(qstrlen(GuardedItemsStore::webPrefix))) : guardKey;
}

QUrl MindfulPauseViewModel::ambientVideoIn(const QString& mainBundlePath)
{
    if (mainBundlePath.isEmpty())
        return {};
    const QString path = QDir(mainBundlePath).filePath(QStringLiteral("Contents/Resources/")
                                                       + QLatin1String(ambientVideoFileName));
    // A missing file or a directory of that name gives an empty URL.
    return QFileInfo(path).isFile() ? QUrl::fromLocalFile(path) : QUrl();
}
