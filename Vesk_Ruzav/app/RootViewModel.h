#pragma once

#include "platform/Workspace.h"

#include "platform/NotificationCenter.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class AccessibilityPermissionManager;

namespace platform {
class Defaults;
}

// The decisions of the main window's root view: which screen fills the window (the first-run steps, the
// Accessibility-permission step or the main interface), whether the PIN card covers it, and where an
// application URL goes. It keeps no state of its own beyond screen links that arrive while the main
// interface is not shown; the PIN store, the pause coordinator, the sign-in flow and the screen router
// belong to others and reach it through the seams below. GUI thread only.
class RootViewModel : public QObject {
    Q_OBJECT
    // "onboarding", "permission" or "main".
    Q_PROPERTY(QString content READ content NOTIFY contentChanged)
    // The PIN card is shown: the application is locked and no mindful pause is shown.
    Q_PROPERTY(bool isLockShown READ isLockShown NOTIFY lockShownChanged)
    // The PIN pad shown in the lock card (a QML file); empty while none is installed.
    Q_PROPERTY(QUrl pinPadSource READ pinPadSource NOTIFY pinPadSourceChanged)
    Q_PROPERTY(QString displayName READ displayName NOTIFY displayNameChanged)

public:
    static constexpr const char* onboardingContent = "onboarding";
    static constexpr const char* permissionContent = "permission";
    static constexpr const char* mainContent = "main";
    // This application's own activation notices, posted on the default centre by the application shell.
    static constexpr const char* applicationDidResignActive = platform::application_notification::didResignActive;
    static constexpr const char* applicationDidBecomeActive = platform::application_notification::didBecomeActive;

    // The PIN store: whether a PIN exists, whether the application is locked, and the lock flag's setter.
    // Without it there is no PIN and nothing locks.
    struct PinLock {
        std::function<bool()> isPinSet;
        std::function<bool()> isLocked;
        std::function<void(bool)> setLocked;
    };

    // Where an application URL is offered, in this order. The first two answer whether they took it; the
    // screen route is handed every URL neither took (it names a screen, or nothing, and drops the rest).
    // The pause route is handed the address as received, since a QUrl has already lower-cased its host.
    struct Routes {
        std::function<bool(const QString&)> pauseLink;
        std::function<bool(const QUrl&)> signInCallback;
        std::function<void(const QUrl&)> screen;
        // Whether a URL names a screen at all; one that names none is dropped here, never kept. None:
        // every URL is handed to `screen`.
        std::function<bool(const QUrl&)> namesScreen;
    };

    // Reads "hasCompletedOnboarding" from `standardDefaults` and follows `accessibility`'s answer;
    // `defaultCenter` carries the application's resign-active and become-active notices.
    RootViewModel(platform::Defaults& standardDefaults, platform::NotificationCenter& defaultCenter,
                  AccessibilityPermissionManager& accessibility, QObject* parent = nullptr);
    ~RootViewModel() override;
    RootViewModel(const RootViewModel&) = delete;
    RootViewModel& operator=(const RootViewModel&) = delete;

    void setPinLock(PinLock lock);
    // Whether a mindful pause is shown now; call refreshLock when its answer changes.
    void setPauseShown(std::function<bool()> isShown);
    void setRoutes(Routes routes);
    // Hides the whole application (the PIN pad's close action).
    void setHideApplication(std::function<void()> hide);
    void setPinPadSource(const QUrl& source);
    void setDisplayName(const QString& name);

    QString content() const { return m_content; }
    bool isLockShown() const { return m_lockShown; }
    QUrl pinPadSource() const { return m_pinPadSource; }
    QString displayName() const { return m_displayName; }
    // Screen links kept until the main interface shows.
    QList<QUrl> pendingScreenLinks() const { return m_pendingScreenLinks; }

    // Routes one application URL; true when a part of the application took it (a screen link kept for
    // later counts as taken).
    Q_INVOKABLE bool handleURL(const QUrl& url);
    // handleURL for an address as received (the launch argument): the pause route sees it as written.
    // False when it is not an absolute address.
    bool handleLink(const QString& link);
    // The URL as it may be printed: every query value (an item without "=" counts as one) and the
    // fragment masked, since sign-in callbacks carry tokens, and user information left out; fully
    // encoded, so no character of it can start a line of its own.
    static QString maskedForLog(const QUrl& url);

    // The first-run steps are finished.
    Q_INVOKABLE void completeOnboarding();
    // The PIN pad's match action: the application is unlocked.
    Q_INVOKABLE void pinMatched();
    // The PIN pad's close action: the application hides and stays locked.
    Q_INVOKABLE void closeLockPad();

public slots:
    // Reads the stored "hasCompletedOnboarding" and the permission again (after a sign-out reset it).
    void refresh();
    // The PIN store or the pause coordinator changed.
    void refreshLock();

signals:
    void contentChanged();
    void lockShownChanged();
    void pinPadSourceChanged();
    void displayNameChanged();

private:
    QString decideContent() const;
    void applicationResignedActive();
    void handOnPendingLinks();
    bool route(const QUrl& url, const QString& asReceived);

    platform::Defaults& m_defaults;
    AccessibilityPermissionManager& m_accessibility;
    PinLock m_pinLock;
    std::function<bool()> m_pauseShown;
    Routes m_routes;
    std::function<void()> m_hideApplication;
    QUrl m_pinPadSource;
    QString m_displayName = QStringLiteral("Vesk Redav");
    QString m_content;
    bool m_lockShown = false;
    // The permission step waits for the answer (the manager polls while it does).
    bool m_watchingPermission = false;
    QList<QUrl> m_pendingScreenLinks;
    platform::ObserverToken m_resignObserver;
    platform::ObserverToken m_activeObserver;
};
