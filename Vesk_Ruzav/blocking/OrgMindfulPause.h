#pragma once

#include "backend/Restriction.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace platform {
class Clock;
class Defaults;
class NotificationCenter;
} // namespace platform

// The organisation's (or parent's) mindful pause: which applications it puts behind the pause, with
// their daily limits of opens, and its own pause length and free time. apply keeps the policy under
// "org_mindful_pause"; the pause engine, coordinator and screens read it and count the opens of each
// day under "org_mindful_pause_opens". Days are those of the clock's time zone. GUI thread only.
class OrgMindfulPause {
public:
    struct Policy {
        // Bundle identifier → daily limit of opens; 0 or less: no limit.
        QMap<QString, qint64> apps;
        std::optional<qint64> pauseSeconds;
        // The free time after the user goes on.
        std::optional<qint64> graceSeconds;

        bool operator==(const Policy&) const = default;

        // {"apps": {bundle id: integer}, "pauseSeconds": integer, "graceSeconds": integer}; the two
        // numbers only when present. "apps" is required when reading.
        QByteArray toJson() const;
        static std::optional<Policy> fromJson(const QByteArray& bytes, QString* error = nullptr);
    };

    // The least free time granted, whatever the organisation sets.
    static constexpr qint64 minimumGraceSeconds = 5;

    // `standardDefaults` hold the keys; `clock` gives the time zone that days are counted in;
    // `defaultCenter` carries "veskBlockingPolicyChanged".
    OrgMindfulPause(platform::Defaults& standardDefaults, const platform::Clock& clock,
                    platform::NotificationCenter& defaultCenter);
    OrgMindfulPause(const OrgMindfulPause&) = delete;
    OrgMindfulPause& operator=(const OrgMindfulPause&) = delete;

    // The policy the first restriction "mindful_pause" describes. Its pause length and free time count
    // even when it is switched off; its applications (APP items on this platform, later ones replacing
    // earlier ones) only while it is on.
    static Policy build(const QList<Restriction>& restrictions);

    // The stored policy; the empty policy when it is missing or does not decode.
    Policy policy() const;
    // Stores the policy of the restrictions when it differs from the stored one, and then posts
    // "veskBlockingPolicyChanged" with no sender.
    void apply(const QList<Restriction>& restrictions);

    // The free time after going on to `bundleID`: at least minimumGraceSeconds; nullopt when the
    // application is outside the policy or the policy sets no free time.
    std::optional<double> graceSeconds(const QString& bundleID) const;

    // Counts one open of `bundleID` on the day of `date`, forgetting the counts of every other day.
    void recordOpen(const QString& bundleID, const QDateTime& date);
    // The opens of `bundleID` counted on the day of `date`.
    qint64 opens(const QString& bundleID, const QDateTime& date) const;
    // The application has a daily limit and has been opened that many times on the day of `date`.
    bool isOverDailyLimit(const QString& bundleID, const QDateTime& date) const;

private:
    QString opensKey(const QString& bundleID, const QDateTime& date) const;
    QString dayPrefix(const QDateTime& date) const;

    platform::Defaults& m_defaults;
    const platform::Clock& m_clock;
    platform::NotificationCenter& m_defaultCenter;
};
