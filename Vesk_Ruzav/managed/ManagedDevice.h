#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

// A managed child phone as the managed-devices service describes it: its enrolment state, the policy the
// parent sets with that policy's revision, its protection mode, battery, setup progress, last report,
// applications and location status; and the positions of its location history.
//
// Reading (fromJson): a member the service does not send, or sends as null, reads as absent; no default is
// put in its place. A member not listed here is ignored. `phone`, `setup`, `lastPollAt` and `location` are
// tolerant: any fault inside one of them blanks that member only. Any other fault (a wrong type, a
// required member missing, a fault inside `policy` or inside any application) fails the whole record.
//
// Dates are ISO 8601 internet date-times ("2026-05-01T09:30:00Z", "...T09:30:00.250+02:00"), read with
// or without fractional seconds; a blank in place of the "T" is no date.
struct ManagedDevice {
    struct Policy {
        QString level; // "high", "medium", "low" or "off"
        bool paused = false;
        QStringList sites;       // domains blocked at all times
        QStringList blockedApps; // bundle identifiers blocked at all times
        bool approveNewApps = false;
        std::optional<bool> location;     // location sharing on
        std::optional<int> locationEvery; // minutes between two location reads

        bool operator==(const Policy&) const = default;

        // The policy's own form: the seven members, `location` and `locationEvery` left out when absent.
        QJsonObject toJson() const;
        static std::optional<Policy> fromJson(const QJsonValue& value, QString* error = nullptr);
        // The body of a policy edit carrying revision `rev`: exactly "policyRev", "level", "paused",
        // "sites", "blockedApps", "approveNewApps", "location" (false when absent) and "locationEvery" (2
        // when absent).
        QJsonObject body(qint64 rev) const;
    };

    struct Step {
        QString state; // "applied" marks a finished step
        bool operator==(const Step&) const = default;
    };
    struct Setup {
        std::optional<Step> app;
        std::optional<Step> config;
        std::optional<Step> vpn;
        std::optional<bool> openApp;
        bool operator==(const Setup&) const = default;
    };
    struct Info {
        std::optional<int> battery; // percent
        std::optional<QDateTime> batteryAt;
        bool operator==(const Info&) const = default;
    };
    struct Phone {
        std::optional<Info> info;
        bool operator==(const Phone&) const = default;
    };
    // Location status codes the system tests: 2 positions are reported, 4 precise location is off; any
    // other code means the phone lacks location permission.
    struct Location {
        std::optional<int> state;
        std::optional<QDateTime> lastAt;
        bool operator==(const Location&) const = default;
    };
    struct App {
        QString id; // bundle identifier
        std::optional<QString> name;
        bool pending = false;
        bool apple = false;
        bool operator==(const App&) const = default;
    };
    // One position of the location history: `t` seconds since 1970, degrees, the accuracy the phone
    // reported, and the stamp of the locate request it answers, when it answers one.
    struct Point {
        qint64 t = 0;
        double lat = 0;
        double lng = 0;
        double acc = 0;
        std::optional<qint64> asked;
        bool operator==(const Point&) const = default;

        static std::optional<Point> fromJson(const QJsonValue& value, QString* error = nullptr);
    };

    // What the location row says.
    struct LocationNote {
        enum class Kind { updated, off, permission, precise, update, empty };
        Kind kind = Kind::off;
        QDateTime at; // `updated` only
        bool operator==(const LocationNote&) const = default;

        // The case's name as the screens key on it: "updated", "off", "permission", ...
        static QString kindName(Kind kind);
    };

    QString state; // "enrolled" once enrolment is complete
    std::optional<Policy> policy;
    std::optional<qint64> policyRev;
    std::optional<QString> protection; // "silent" is the value the system tests
    std::optional<Phone> phone;
    std::optional<Setup> setup;
    std::optional<QDateTime> lastPollAt;
    std::optional<bool> screenTime;
    std::optional<bool> limitsReady;
    std::optional<QList<App>> apps;
    std::optional<Location> location;

    bool operator==(const ManagedDevice&) const = default;

    static std::optional<ManagedDevice> fromJson(const QJsonValue& value, QString* error = nullptr);
    static std::optional<ManagedDevice> fromJsonData(const QByteArray& body, QString* error = nullptr);

    // The setup's vpn step is "applied" and `protection` is absent or not "silent".
    bool isFilterActive() const;
    // The setup's app and config steps are both "applied".
    bool isProfileApplied() const;
    // "enrolled" with a policy and its revision.
    bool isEnrolled() const;
    // The battery when it and its time are known and the reading is less than 6 hours old at `now` (or
    // dated after `now`).
    std::optional<int> recentBattery(const QDateTime& now) const;
    LocationNote locationNote() const;
};

// The envelope of the location history: {"points": [...]}; without "points" it does not read.
std::optional<QList<ManagedDevice::Point>> managedLocationPage(const QByteArray& body);

// An ISO 8601 internet date-time, with fractional seconds or without; nothing otherwise.
std::optional<QDateTime> parseManagedDate(const QString& text);
