/*
 * Decides which of three contents is shown, whether the PIN lock covers it, and where an incoming
 * link goes. refresh() works the content out again from the defaults and the permission;
 * refreshLock() does the same for the lock from the callbacks set from outside. route() offers a
 * link to the pause, sign-in and screen routes in that order and keeps a screen link in
 * m_pendingScreenLinks until refresh() reaches the main content. Each callback may be empty and is
 * tested before it is called.
 */
#include "app/RootViewModel.h"

#include "platform/Defaults.h"
#include "ui-kit/Onboarding.h"
#include "watchers/AccessibilityPermissionManager.h"

#include <QStringList>

#include <cstdio>

RootViewModel::RootViewModel(platform::Defaults& standardDefaults, platform::NotificationCenter& defaultCenter,
                             AccessibilityPermissionManager& accessibility, QObject* parent)
    : QObject(parent)
    , m_defaults(standardDefaults)
    , m_accessibility(accessibility)
{
    connect(&accessibility, &AccessibilityPermissionManager::hasPermissionChanged, this, &RootViewModel::refresh);
    m_resignObserver = defaultCenter.addObserver(QString::fromLatin1(applicationDidResignActive),
                                                 [this](const platform::Notification&) { applicationResignedActive(); });
    m_activeObserver = defaultCenter.addObserver(QString::fromLatin1(applicationDidBecomeActive),
                                                 [this](const platform::Notification&) { refresh(); });
    refresh();
}

// The accessibility manager must still exist here: a watch that refresh() began is given back, so
// it is not left open after this object.
RootViewModel::~RootViewModel()
{
    if (m_watchingPermission)
        m_accessibility.endWatching();
}

void RootViewModel::setPinLock(PinLock lock)
{
    m_pinLock = std::move(lock);
    refreshLock();
}

void RootViewModel::setPauseShown(std::function<bool()> isShown)
{
    m_pauseShown = std::move(isShown);
    refreshLock();
}

void RootViewModel::setRoutes(Routes routes)
{
    m_routes = std::move(routes);
}

void RootViewModel::setHideApplication(std::function<void()> hide)
{
    m_hideApplication = std::move(hide);
}

void RootViewModel::setPinPadSource(const QUrl& source)
{
    if (source == m_pinPadSource)
        return;
    m_pinPadSource = source;
    emit pinPadSourceChanged();
}

void RootViewModel::setDisplayName(const QString& name)
{
    if (name == m_displayName)
        return;
    m_displayName = name;
    emit displayNameChanged();
}

// The order matters: until onboarding is completed, even a granted permission does not lead on to
// the main content.
QString RootViewModel::decideContent() const
{
    if (!Onboarding::hasCompletedOnboarding(m_defaults))
        return QString::fromLatin1(onboardingContent);
    if (!m_accessibility.hasPermission())
        return QString::fromLatin1(permissionContent);
    return QString::fromLatin1(mainContent);
}

void RootViewModel::refresh()
{
    const QString next = decideContent();
    if (next == m_content)
        return;
    m_content = next;

    // The permission step waits for the answer while it is shown.
    const bool watch = m_content == QLatin1String(permissionContent);
    // The flag pairs the calls: each beginWatching() is met by one endWatching(), here or in the
    // destructor.
    if (watch != m_watchingPermission) {
        m_watchingPermission = watch;
        if (watch)
            m_accessibility.beginWatching();
        else
            m_accessibility.endWatching();
    }

    emit contentChanged();
    // Comes after the signal, so that directly connected listeners know of the main content before
    // a kept link asks for one of its screens.
    if (m_content == QLatin1String(mainContent))
        handOnPendingLinks();
}

// The lock and the pause are asked for, not observed, so a change to either shows only after this
// runs. A shown pause hides the lock without unlocking it.
void RootViewModel::refreshLock()
{
    const bool locked = m_pinLock.isLocked && m_pinLock.isLocked();
    const bool pauseShown = m_pauseShown && m_pauseShown();
    const bool shown = locked && !pauseShown;
    if (shown == m_lockShown)
        return;
    m_lockShown = shown;
    emit lockShownChanged();
}

void RootViewModel::applicationResignedActive()
{
    // Whatever is shown and whoever uses this Mac: with a PIN, leaving the application locks it.
    if (m_pinLock.isPinSet && m_pinLock.isPinSet() && m_pinLock.setLocked)
        m_pinLock.setLocked(true);
    refreshLock();
}

void RootViewModel::pinMatched()
{
    if (m_pinLock.setLocked)
        m_pinLock.setLocked(false);
    refreshLock();
}

void RootViewModel::closeLockPad()
{
    if (m_hideApplication)
        m_hideApplication();
}

void RootViewModel::completeOnboarding()
{
    m_defaults.set(QString::fromLatin1(Onboarding::hasCompletedOnboardingKey), true);
    refresh();
}

QString RootViewModel::maskedForLog(const QUrl& url)
{
    QUrl shown = url;
    // User information ("user:password@") is never printed.
    shown.setUserInfo(QString());
    if (url.hasQuery()) {
        // Split in encoded form, so a "%26" inside a value does not cut it in two and pass part of
        // it off as a name. "token=abc&x&k=" becomes "token=***&***&k=".
        QStringList items = url.query(QUrl::FullyEncoded).split(QLatin1Char('&'));
        for (QString& item : items) {
            // The value after the first "="; an item without one is a value of its own.
            const qsizetype equals = item.indexOf(QLatin1Char('='));
            if (equals < 0 && !item.isEmpty())
                item = QStringLiteral("***");
            else if (equals >= 0 && equals + 1 < item.size())
                item = item.left(equals + 1) + QStringLiteral("***");
        }
        shown.setQuery(items.join(QLatin1Char('&')), QUrl::StrictMode);
    }
    if (url.hasFragment() && !url.fragment().isEmpty())
        shown.setFragment(QStringLiteral("***"));
    return shown.toString(QUrl::FullyEncoded);
}

bool RootViewModel::handleURL(const QUrl& url)
{
    return route(url, url.toString(QUrl::FullyEncoded));
}

bool RootViewModel::handleLink(const QString& link)
{
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return false;
    // The text goes along unchanged, because QUrl may write the same link differently and the
    // pause route gets it as received.
    return route(url, link);
}

bool RootViewModel::route(const QUrl& url, const QString& asReceived)
{
    const QByteArray line = maskedForLog(url).toUtf8() + '\n';
    // Printed before any route sees the link, so a refused one shows too; the flush brings the
    // line out at once even when stdout is a file or pipe.
    std::fputs(line.constData(), stdout);
    std::fflush(stdout);

    if (m_routes.pauseLink && m_routes.pauseLink(asReceived))
        return true;
    if (m_routes.signInCallback && m_routes.signInCallback(url))
        return true;
    if (m_routes.namesScreen && !m_routes.namesScreen(url))
        return false;
    // A screen link that arrives during the first-run steps or the permission step is kept and opened
    // once the main interface shows; each link opens once per arrival, the same one twice included.
    if (m_content != QLatin1String(mainContent)) {
        m_pendingScreenLinks.append(url);
        return true;
    }
    if (!m_routes.screen)
        return false;
    m_routes.screen(url);
    return true;
}

void RootViewModel::handOnPendingLinks()
{
    // Emptying the list first means a screen handler that leads back into refresh() cannot meet
    // the same links twice. The screen route must be set by then, as the list is emptied either
    // way.
    const QList<QUrl> links = std::exchange(m_pendingScreenLinks, {});
    if (!m_routes.screen)
        return;
    for (const QUrl& link : links)
        m_routes.screen(link);
}
