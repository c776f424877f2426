#pragma once

#include "backend/Device.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// One name and value pair of the account's metadata.
struct ProfileMetadata {
    QString name;
    QString value;

    bool operator==(const ProfileMetadata&) const = default;

    QJsonObject toJson() const;
    static std::optional<ProfileMetadata> fromJson(const QJsonValue& value, QString* error = nullptr);
};

// The account profile as the service describes it and as the profile cache stores it; identified by `id`.
struct UserProfile {
    QString id;
    QString name;
    std::optional<QString> email;
    std::optional<QString> phone;
    QString status;                  // as the service sends it
    std::optional<QString> picture;  // the picture's reference as the service sends it
    std::optional<qint64> serverTime;
    QList<Device> devices;           // required (may be empty), in the service's order
    QList<ProfileMetadata> metadata; // required (may be empty), in the service's order

    bool operator==(const UserProfile&) const = default;

    QJsonObject toJson() const;
    // Fails when a required member is missing or null, a member is mistyped, or any device or metadata
    // entry fails.
    static std::optional<UserProfile> fromJson(const QJsonValue& value, QString* error = nullptr);

    // The compact JSON text, and its reading (for stored copies).
    QByteArray toJsonData() const;
    static std::optional<UserProfile> fromJsonData(const QByteArray& data, QString* error = nullptr);
};
