#pragma once

#include "prayer/PrayerNotificationSettings.h"
#include "prayer/PrayerNotifier.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace platform {
class Clock;
class UserNotificationCenter;
} // namespace platform

// The reminders card of the prayer settings sheet: the master switch, the notice shown while the desktop
// refuses notifications (or while there is no place to plan for), a test reminder, and one row per
// prayer with its switch, its offset in steps of five minutes and its sound. It keeps no state of its
// own: every value is read from the reminder planner, and every change is stored there, saved and
// followed by a re-plan. GUI thread only.
class PrayerRemindersCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The reminders card's model is made with the settings sheet.")

    Q_PROPERTY(bool isMasterEnabled READ isMasterEnabled NOTIFY changed)
    Q_PROPERTY(bool permissionDenied READ permissionDenied NOTIFY changed)
    Q_PROPERTY(bool needsPlace READ needsPlace NOTIFY changed)
    // The localisation key shown while there is no place yet (the planner's own text).
    Q_PROPERTY(QString needsPlaceText READ needsPlaceText CONSTANT)
    // One row per prayer in card order: {waqt (case name), title (key), icon, isEnabled, offsetText,
    // canDecrease, canIncrease, soundIndex, soundLabel (key)}.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // The five sounds' labels (keys), in picker order.
    Q_PROPERTY(QStringList soundLabels READ soundLabels CONSTANT)

public:
    // The reminder planner as the card uses it.
    struct Planner {
        std::function<PrayerNotificationSettings()> settings;
        std::function<void(const PrayerNotificationSettings&)> setSettings;
        std::function<void()> saveSettings;
        std::function<void(qint64 now)> reschedule;
        std::function<void(bool granted)> applyAuthorizationResult;
        std::function<void(PrayerReminderSound sound)> sendTestNotification;
        std::function<bool()> permissionDenied;
        // Reminders are wanted but there is no place to plan them for yet.
        std::function<bool()> needsPlace;
    };

    struct Environment {
        platform::Clock& clock;
        platform::UserNotificationCenter& center;
        Planner planner;
    };

    // The planner's members as the card's planner (the application's wiring).
    static Planner plannerOf(PrayerNotifier& notifier);

    // Each tap on minus or plus moves the offset this many minutes.
    static constexpr qint64 offsetStep = 5;

    explicit PrayerRemindersCardModel(Environment environment, QObject* parent = nullptr);
    ~PrayerRemindersCardModel() override;

    PrayerNotificationSettings settings() const;
    bool isMasterEnabled() const { return settings().isMasterEnabled; }
    bool permissionDenied() const;
    bool needsPlace() const;
    static QString needsPlaceText() { return QString::fromLatin1(PrayerNotifier::needsPlaceKey); }
    QVariantList rows() const;
    QStringList soundLabels() const;

    // "on time", "-10 min", "+90 min"; Tahajjut "30 min before Fajr".
    static QString offsetText(PrayerReminderWaqt waqt, qint64 offsetMinutes);
    // The stored sound, or beep for a text that names none.
    static PrayerReminderSound shownSound(const QString& stored);

    // On: asks the desktop for permission; the answer goes to the planner, which turns reminders on only
    // when it was granted. Off: reminders off, saved, re-planned.
    Q_INVOKABLE void setMasterEnabled(bool on);
    // One test reminder with Fajr's sound, whatever the switches say.
    Q_INVOKABLE void sendTestNotification();
    Q_INVOKABLE void setWaqtEnabled(int row, bool on);
    // -1 or +1: one step down or up, kept within the prayer's range.
    Q_INVOKABLE void stepOffset(int row, int direction);
    Q_INVOKABLE void setSound(int row, int soundIndex);

public slots:
    // The planner published new settings or a new permission state.
    void plannerChanged() { emit changed(); }

signals:
    void changed();

private:
    // Stores the edited settings, saves them and re-plans from now.
    void store(const PrayerNotificationSettings& settings);
    void replan();

    Environment m_environment;
};

// Inline, so that programs which never wire a planner need none of its code.
inline PrayerRemindersCardModel::Planner PrayerRemindersCardModel::plannerOf(PrayerNotifier& notifier)
{
    QPointer<PrayerNotifier> guard(&notifier);
    Planner planner;
    planner.settings = [guard] { return guard ? guard->settings() : PrayerNotificationSettings::defaults(); };
    planner.setSettings = [guard](const PrayerNotificationSettings& s) {
        if (guard)
            guard->setSettings(s);
    };
    planner.saveSettings = [guard] {
        if (guard)
            guard->saveSettings();
    };
    planner.reschedule = [guard](qint64 now) {
        if (guard)
            guard->reschedule(now);
    };
    planner.applyAuthorizationResult = [guard](bool granted) {
        if (guard)
            guard->applyAuthorizationResult(granted);
    };
    planner.sendTestNotification = [guard](PrayerReminderSound sound) {
        if (guard)
            guard->sendTestNotification(sound);
    };
    planner.permissionDenied = [guard] { return guard && guard->permissionDenied(); };
    planner.needsPlace = [guard] { return guard && guard->needsPlace(); };
    return planner;
}
