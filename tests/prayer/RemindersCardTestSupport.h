#pragma once

#include "prayer/PrayerRemindersCardModel.h"

#include <QStringList>

// The reminder planner as the card sees it, recording each call in order. An authorisation answer is
// applied to the settings and the permission state as the planner applies it.
struct CardPlanner {
    PrayerNotificationSettings settings = PrayerNotificationSettings::defaults();
    bool denied = false;
    bool noPlace = false;
    QStringList calls;
    QList<qint64> replans;
    QList<PrayerReminderSound> tests;

    PrayerRemindersCardModel::Planner planner()
    {
        PrayerRemindersCardModel::Planner p;
        p.settings = [this] { return settings; };
        p.setSettings = [this](const PrayerNotificationSettings& s) {
            settings = s;
            calls << QStringLiteral("set");
        };
        p.saveSettings = [this] { calls << QStringLiteral("save"); };
        p.reschedule = [this](qint64 now) {
            calls << QStringLiteral("reschedule");
            replans << now;
        };
        p.applyAuthorizationResult = [this](bool granted) {
            calls << QStringLiteral("authorization %1").arg(granted);
            denied = !granted;
            settings.isMasterEnabled = granted;
        };
        p.sendTestNotification = [this](PrayerReminderSound sound) { tests << sound; };
        p.permissionDenied = [this] { return denied; };
        p.needsPlace = [this] { return noPlace; };
        return p;
    }
};
