#include "profile/ReferralWebOpener.h"

#include "platform/Clock.h"
#include "platform/Workspace.h"

ReferralWebOpener::ReferralWebOpener(std::function<bool(const QUrl&)> openUrl,
                                     platform::NotificationCenter* defaultCenter, platform::Clock* clock)
    : m_openUrl(std::move(openUrl))
    , m_center(defaultCenter)
    , m_clock(clock)
{
}

ReferralWebOpener::~ReferralWebOpener() = default;

bool ReferralWebOpener::open(const QUrl& url, Done done)
{
    if (!m_openUrl || !m_center || !m_clock)
        return false;
    if (m_waiting) {
        // A click while the application never left the foreground (the browser opened behind it): the
        // first wait ends as a return and this one takes its place, so that the buttons never sit dead
        // for the whole timeout. Still one wait at a time.
        if (m_leftForeground)
            return false;
        finish(Outcome::returned);
    }
    m_waiting = true;
    m_leftForeground = false;
    m_done = std::move(done);
    if (!m_openUrl(url)) {
        finish(Outcome::refused);
        return true;
    }
    // Listening starts only now: an activation posted before the page was opened does not end the wait.
    m_activation = m_center->addObserver(QString::fromLatin1(platform::application_notification::didBecomeActive),
                                         [this](const platform::Notification&) { finish(Outcome::returned); });
    m_resignation = m_center->addObserver(QString::fromLatin1(platform::application_notification::didResignActive),
                                          [this](const platform::Notification&) { m_leftForeground = true; });
    m_timeout = m_clock->singleShot(returnTimeout, [this] { finish(Outcome::timedOut); });
    return true;
}

void ReferralWebOpener::finish(Outcome outcome)
{
    if (!m_waiting)
        return;
    m_waiting = false;
    m_activation.reset();
    m_resignation.reset();
    m_timeout.reset();
    Done done = std::move(m_done);
    m_done = nullptr;
    if (done)
        done(outcome);
}
