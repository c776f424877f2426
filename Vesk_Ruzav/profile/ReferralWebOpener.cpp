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
    if (m_waiting || !m_openUrl || !m_center || !m_clock)
        return false;
    m_waiting = true;
    m_done = std::move(done);
    if (!m_openUrl(url)) {
        finish(Outcome::refused);
        return true;
    }
    // Listening starts only now: an activation posted before the page was opened does not end the wait.
    m_activation = m_center->addObserver(QString::fromLatin1(platform::application_notification::didBecomeActive),
                                         [this](const platform::Notification&) { finish(Outcome::returned); });
    m_timeout = m_clock->singleShot(returnTimeout, [this] { finish(Outcome::timedOut); });
    return true;
}

void ReferralWebOpener::finish(Outcome outcome)
{
    if (!m_waiting)
        return;
    m_waiting = false;
    m_activation.reset();
    m_timeout.reset();
    Done done = std::move(m_done);
    m_done = nullptr;
    if (done)
        done(outcome);
}
