#pragma once

#include "backend/Restriction.h"
#include "backend/RestrictionInput.h"
#include "blocking/PCSchedule.h"
#include "managed/ManagedDevice.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>

// One website or app rule of a managed phone, as the managed-device screens show and edit it. A phone's
// rules live in two stores: the policy lists `sites` and `blockedApps` (blocked at all times), and the
// items of the child's "custom_site_blocking" and "custom_app_blocker" restrictions (with modes, starts,
// durations, schedules). `rows` merges both into one row per distinct rule, listing every value (domain
// or bundle identifier) that shares it; `updatedItems` turns an edited row back into restriction items.
//
// A rule is identified by its key (`key`), which ignores `items`. Fields a mode does not use hold the
// placeholders: start the distant past, 45 minutes, 22:00 to 06:00, every day, no others.
struct ManagedRule {
    ScheduleType mode = ScheduleType::alltime;
    // True for the always and limit rules read from restriction items; false for the policy list's
    // always rule and for every instant and daily rule.
    bool fromRow = false;
    std::optional<int> limit; // daily allowance in minutes: a limit rule (mode alltime)
    QStringList items;        // in order of first appearance, no repeats
    QDateTime start = distantPast();
    int minutes = 45;
    int from = 1320; // minutes after midnight, 0-1439
    int to = 360;
    QSet<Day> days = allDays();
    QList<ManagedRule> others; // further windows of a daily rule (daily, no items, no others)

    bool operator==(const ManagedRule&) const = default;

    // The state badge of a row.
    struct Pill {
        enum class Kind { left, until, starts, limit, always, off };
        Kind kind = Kind::off;
        int minutes = 0; // left: minutes left; limit: the daily minutes
        QDateTime at;    // until, starts
        bool operator==(const Pill&) const = default;
    };

    // One entry of the rule-kind table (defined below: it holds a whole rule).
    struct Kind;

    // A clock reading: the minute of the day and the weekday index (Sunday 0 ... Saturday 6).
    struct Reading {
        int minute = 0;
        int weekday = 0;
        bool operator==(const Reading&) const = default;
    };
    // One window of a daily rule.
    struct Window {
        int from = 0;
        int to = 0;
        QSet<Day> days;
        bool operator==(const Window&) const = default;
    };

    static QDateTime distantPast();
    static QSet<Day> allDays();
    // The four kinds in order: Always, Now, Schedule, Time Limit (limit 60).
    static const QList<Kind>& kinds();

    // --- The rule model ---

    // "limit 60"; "always" / "row always"; "now <seconds since 1970> <minutes>";
    // "schedule 09:00 12:00 [2] [\"schedule 13:00 17:00 [2] []\"]".
    static QString key(const ManagedRule& rule);
    QString key() const { return key(*this); }
    // The rows of `kind`, sorted by key: the policy list's values under "always", then the restriction's
    // items (WEB for websites, APP for apps) that count for the phone at `now`.
    static QList<ManagedRule> rows(BlockKind kind, const QList<Restriction>& restrictions, const ManagedDevice& device,
                                   const QDateTime& now);
    // The rule of one restriction item at `now`; nothing for another platform, a run-out quick block, a
    // time limit on a website, or a schedule without a readable enabled window.
    static std::optional<ManagedRule> fromItem(const RestrictedItem& item, const QDateTime& now);
    static std::optional<ManagedRule> fromQuickItem(const RestrictedItem& item);
    static bool isExpiredQuickItem(const RestrictedItem& item, const QDateTime& now);
    // The input that stores `value` under `rule`.
    static RestrictedItemInput itemInput(const QString& value, RestrictedItemType type, const ManagedRule& rule);
    // Called on the rule before an edit: the values that leave it for `edited` (all of them when `edited`
    // is nothing or has another key).
    QStringList addedItems(const std::optional<ManagedRule>& edited) const;
    // The restriction's new inputs for an edit (`items` and `inputs` index for index).
    static QList<RestrictedItemInput> updatedItems(const QList<RestrictedItem>& items,
                                                   const QList<RestrictedItemInput>& inputs, const QStringList& dropped,
                                                   const std::optional<ManagedRule>& oldRule,
                                                   const std::optional<ManagedRule>& newRule, bool isWebsite,
                                                   const QDateTime& now);
    // Without "com.apple.AppStore" and the maker's own phone application.
    static QStringList visibleApps(const QStringList& bundleIds);
    // "07:05" and "7:5" are 425; nothing for "24:00", "12", "12:30:00", "ab:cd" or nothing.
    static std::optional<int> parseTime(const std::optional<QString>& text);

    // --- Timing, judged in `zone` (the parent's own time zone) ---

    static Reading clockReading(const QDateTime& now, const QTimeZone& zone);
    static QList<Window> windows(const ManagedRule& rule);
    static bool isActive(const QDateTime& now, const QTimeZone& zone, const QList<Window>& windows);
    static bool isInForce(const ManagedRule& rule, const QDateTime& now, const QTimeZone& zone);
    static std::optional<QDateTime> nextChange(bool active, const QDateTime& now, const QTimeZone& zone,
                                               const QList<Window>& windows);
    static std::optional<QDateTime> dateAtOffset(int minuteOffset, const QTimeZone& zone, const QDateTime& now);
    static Pill pill(const ManagedRule& rule, const QDateTime& now, const QTimeZone& zone);
    // Today (of `now` in `zone`) at that minute of the day; `now` when there is no such time (1440 or more).
    static QDateTime todayAt(int minuteOfDay, const QDateTime& now, const QTimeZone& zone);
    // The time of day as the locale writes it: "10:00 PM" in English (United States), "22:00" in German.
    static QString timeText(int minuteOfDay, const QLocale& locale);
};

struct ManagedRule::Kind {
    ManagedRule rule; // the template
    QString title;    // untranslated key: "Always", "Now", "Schedule", "Time Limit"
    QString subtitle; // "Until I stop it", "e.g. 30m", "e.g. 9–5, Daily", "e.g. 1h a day"
    QString icon;     // symbol name, also the entry's identity: "infinity", "bolt.fill", "calendar", "hourglass"
};
