#pragma once

#include "prayer/PrayerNotificationSettings.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class PrayerTimeService;

namespace platform {
class Clock;
class Defaults;
class UserNotificationCenter;
} // namespace platform

// The prayer reminder planner: turns the user's reminder choices and the calculated prayer windows into
// local notifications for the coming week, asks for notification permission when needed, plays the
// adhans the application itself sounds at their minute, offers the one-time set-up card and sends a
// test reminder. GUI thread only.
//
// CONTRACT for the screens (the owner may add members, not rename or remove these).
class PrayerNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The prayer reminder planner is made by the application.")
    Q_PROPERTY(bool permissionDenied READ permissionDenied NOTIFY permissionDeniedChanged)
    Q_PROPERTY(bool isMasterEnabled READ isMasterEnabled NOTIFY settingsChanged)

public:
    struct Environment {
        platform::Clock& clock;
        platform::Defaults& standardDefaults;
        platform::UserNotificationCenter& center;
        PrayerTimeService& service;
        // The folder that holds the bundle's sounds ("AdhanMakkah.wav", ...).
        QString soundsFolder;
        // Shows the one-time set-up card for the place's label.
        std::function<void(const QString& cityLabel)> presentSetup;
    };

    explicit PrayerNotifier(Environment environment, QObject* parent = nullptr);
    ~PrayerNotifier() override;

    static PrayerNotifier* shared();
    static void setShared(PrayerNotifier* instance);

    const PrayerNotificationSettings& settings() const;
    // Replaces the settings in memory (an editor then calls saveSettings and reschedule).
    void setSettings(const PrayerNotificationSettings& settings);
    bool isMasterEnabled() const { return settings().isMasterEnabled; }
    bool permissionDenied() const;

    // Stores the settings under "prayer_notification_settings".
    void saveSettings();
    // Re-plans the reminders from `now` (clears first; asks for permission when it was never asked).
    void reschedule(qint64 now);
    // The answer to a permission request made by the settings screen: records it, saves and re-plans.
    void applyAuthorizationResult(bool granted);
    // The set-up card's choice: applied, saved and re-planned.
    void applySetupChoice(const QSet<PrayerReminderWaqt>& selected, PrayerReminderSound sound);
    // One test reminder five seconds from now, whatever the master switch says.
    void sendTestNotification(PrayerReminderSound sound);
    // Shows the set-up card once per installation, while reminders are off.
    void offerSetupIfNeeded(const QString& cityLabel);

signals:
    void settingsChanged();
    void permissionDeniedChanged();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
