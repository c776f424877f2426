#pragma once

#include "backend/UserProfileUIModel.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class BlockerEngine;
class QJSEngine;
class QQmlEngine;
class VeskIdManager;
struct UsageTracker;

namespace platform {
class Clock;
class Timer;
}

// What the sidebar shows besides the tab rows: today's screen time and the account button.
//
// While the sidebar is shown (appear() to disappear()) today's screen time is refreshed at once and then
// every 60 seconds: the engine first books the time of the application in front up to now, then the
// day's record is read and its application time summed (site records are left out, so time in a browser
// counts once, as the browser's own). The account button shows the profile's name and picture; when the
// sidebar appears, and whenever the signed-in state changes while it is shown, a signed-in user without
// a profile has it downloaded. GUI thread only.
class SidebarViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double screenTimeToday READ screenTimeToday NOTIFY screenTimeTodayChanged)
    // The figure as shown: "42m", "2h 5m".
    Q_PROPERTY(QString screenTimeText READ screenTimeText NOTIFY screenTimeTodayChanged)
    // The profile's name; empty without a profile or with an empty name (the button then says "Profile").
    Q_PROPERTY(QString accountName READ accountName NOTIFY accountChanged)
    // The profile's picture when its text forms an address; empty otherwise (the button then shows the
    // application's own picture).
    Q_PROPERTY(QUrl accountPicture READ accountPicture NOTIFY accountChanged)
    // The view model of the managed-device note below the tab rows; none on a build without one.
    Q_PROPERTY(QObject* managedDeviceNote READ managedDeviceNote CONSTANT)

public:
    static constexpr std::chrono::seconds refreshInterval{60};

    // Today's usage: `flush` books use up to now, `load` reads the record of a day key.
    struct UsageSource {
        std::function<void()> flush;
        std::function<UsageTracker(const QString& dayKey)> load;

        static UsageSource of(BlockerEngine& engine);
    };

    // The account session as the sidebar reads it.
    struct AccountSource {
        std::function<bool()> isAuthenticated;
        std::function<std::optional<UserProfileUIModel>()> userProfile;
        // Starts a download of the profile; its failure is not shown.
        std::function<void()> refreshProfile;
    };

    SidebarViewModel(platform::Clock& clock, UsageSource usage, AccountSource account, QObject* parent = nullptr);
    // The application's sidebar: the engine's usage and the account manager, whose changes it follows.
    SidebarViewModel(platform::Clock& clock, BlockerEngine& engine, VeskIdManager& account, QObject* parent = nullptr);
    ~SidebarViewModel() override;

    // The composition root's instance (nullptr until it installs one).
    static SidebarViewModel* shared();
    static void setShared(SidebarViewModel* instance);
    // The QML singleton: the shared instance.
    static SidebarViewModel* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    // "<m>m" below an hour, "<h>h <m>m" from an hour on; the fraction of a second is dropped.
    static QString formatScreenTime(double seconds);

    double screenTimeToday() const { return m_screenTimeToday; }
    QString screenTimeText() const { return formatScreenTime(m_screenTimeToday); }
    QString accountName() const;
    QUrl accountPicture() const;

    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();
    bool isShown() const { return m_shown; }

    // One refresh of today's screen time.
    void refreshScreenTime();
    // The account session's signed-in state or profile changed.
    void accountSessionChanged();

    QObject* managedDeviceNote() const { return m_managedDeviceNote; }
    // Set once, before the sidebar is shown.
    void setManagedDeviceNote(QObject* note) { m_managedDeviceNote = note; }

signals:
    void screenTimeTodayChanged();
    void accountChanged();

private:
    QObject* m_managedDeviceNote = nullptr;
    void refreshProfileIfNeeded();

    platform::Clock& m_clock;
    UsageSource m_usage;
    AccountSource m_account;
    double m_screenTimeToday = 0;
    bool m_shown = false;
    bool m_wasAuthenticated = false;
    std::unique_ptr<platform::Timer> m_timer;
};
