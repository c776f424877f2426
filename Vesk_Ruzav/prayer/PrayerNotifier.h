#pragma once

#include "prayer-core/PrayerRecords.h"
#include "prayer/PrayerNotificationSettings.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimeZone>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class PrayerTimeService;

namespace platform {
class Clock;
class Defaults;
class NotificationCenter;
struct NotificationRequest;
class SoundPlayer;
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
    // Reminders are on but no place for prayer times has been chosen, so none can be planned (the card
    // shows qsTrId(needsPlaceText)). Not the same as permission being refused.
    Q_PROPERTY(bool needsPlace READ needsPlace NOTIFY needsPlaceChanged)
    Q_PROPERTY(QString needsPlaceText READ needsPlaceText CONSTANT)

public:
    // What the planner reads of its neighbours: the prayer-time service's settings and month table, a
    // day's windows, the Hijri date and the time text. Made from the service itself in the application
    // (the prayer calculation, hijriDayFor and prayerTimeText beside it); tests give doubles.
    struct Sources {
        Sources() = default;
        // `service`'s settings and months, the prayer calculation's windows, hijriDayFor and prayerTimeText.
        Sources(PrayerTimeService& service);

        std::function<std::optional<PrayerSettings>()> settings;
        std::function<QList<HijriMonth>()> months;
        // The windows that start on the civil day (year, month, day) of the settings' place, for its method
        // and madhab, with no margin, in time order.
        std::function<QList<PrayerMoment>(int year, int month, int day, const PrayerSettings& settings, bool isRamadan)>
            dayMoments;
        std::function<HijriDate(qint64 t, const PrayerSettings& settings, const QList<HijriMonth>& months,
                                bool afterSunset, const QTimeZone& zone)>
            hijriDay;
        // The instant's time of day as the prayer screens write it (the settings' language, `zone`).
        std::function<QString(qint64 t, const PrayerSettings& settings, const QTimeZone& zone)> timeText;
    };

    struct Environment {
        platform::Clock& clock;
        platform::Defaults& standardDefaults;
        platform::UserNotificationCenter& center;
        // The prayer-time service (or doubles of what is read of it).
        Sources service;
        // The folder that holds the bundle's sounds ("AdhanMakkah.wav", ...).
        QString soundsFolder;
        // Shows the one-time set-up card for the place's label.
        std::function<void(const QString& cityLabel)> presentSetup;
        // Plays the adhans in the application.
        platform::SoundPlayer* sounds = nullptr;
        // The workspace's notifications: the plan is renewed when the computer wakes (the last reminder
        // that came due during the sleep shows then). None: not heard.
        platform::NotificationCenter* workspaceCenter = nullptr;
    };

    static constexpr const char* offeredKey = "prayer_notifications_offered";
    static constexpr const char* identifierPrefix = "prayer.reminder.";
    static constexpr const char* testIdentifier = "prayer.reminder.test";
    static constexpr const char* startedFormatKey = "%@ : Prayer time started @ %@";
    static constexpr const char* endedFormatKey = "%@ : Prayer time ended @ %@";
    static constexpr const char* bodyKey = "Use miswak and perform ablution. Prepare for prayer.";
    static constexpr const char* needsPlaceKey = "Choose a place for prayer times first.";

    explicit PrayerNotifier(Environment environment, QObject* parent = nullptr);
    ~PrayerNotifier() override;

    static PrayerNotifier* shared();
    static void setShared(PrayerNotifier* instance);

    const PrayerNotificationSettings& settings() const;
    // Replaces the settings in memory (an editor then calls saveSettings and reschedule).
    void setSettings(const PrayerNotificationSettings& settings);
    bool isMasterEnabled() const { return settings().isMasterEnabled; }
    bool permissionDenied() const;
    bool needsPlace() const;
    QString needsPlaceText() const { return QString::fromLatin1(needsPlaceKey); }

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

    // The in-app adhans: queued for an instant, checked every five seconds while any wait, played at
    // their minute (see the source for the rules).
    void queueAdhan(PrayerReminderSound sound, qint64 at);
    // Adhans waiting, in the order queued, and whether the five-second check (and its activity) runs.
    QList<std::pair<qint64, PrayerReminderSound>> queuedAdhans() const;
    bool isCheckingAdhans() const;

    // "prayer.reminder.<waqt>.<y><m><d><h><min>" of the instant in `zone` (no padding).
    static QString reminderIdentifier(PrayerReminderWaqt waqt, qint64 fire, const QTimeZone& zone);
    // `format` with each "%@" (or "%1$@", "%2$@") replaced by the arguments in order.
    static QString fillFormat(const QString& format, const QStringList& arguments);

signals:
    void settingsChanged();
    void permissionDeniedChanged();
    void needsPlaceChanged();

private:
    void setPermissionDenied(bool denied);
    void setNeedsPlace(bool needsPlace);
    void renewIfStale();
    // After a sleep (the wake notice, or a renewal check that came late): shows the last reminder that
    // came due during it, then re-plans from now.
    void catchUpAfterSleep();
    void finishFlight();
    // Empties the adhan queue (a playing adhan plays on) and removes every pending "prayer.reminder." request.
    void clearPrayerReminders();
    // Posts every reminder that fires after `start`.
    void schedulePrayerReminders(qint64 start);
    void postReminder(PrayerReminderWaqt waqt, const QString& formatKey, const QString& titleKey, qint64 shown,
                      qint64 fire, const PrayerReminderConfig& config, const PrayerSettings& place,
                      const QTimeZone& placeZone);
    // The notification sound of a reminder's sound; an adhan is queued for `adhanAt` instead.
    void applySound(platform::NotificationRequest& request, std::optional<PrayerReminderSound> sound, qint64 adhanAt);
    void adhanTick();
    void stopAdhanCheck();
    void playAdhan(PrayerReminderSound sound);

    struct Private;
    std::unique_ptr<Private> d;
};
