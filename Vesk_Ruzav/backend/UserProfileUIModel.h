#pragma once

#include "backend/UserProfile.h"

#include <QList>
#include <QString>

#include <optional>

// One metadata row for display; identified by `id`, which is compared too.
struct VeskIdProfileMetadataUIModel {
    QString id;
    QString name;
    QString value;

    bool operator==(const VeskIdProfileMetadataUIModel&) const = default;
};

// The profile for display: without the server time and the devices.
struct UserProfileUIModel {
    QString id;
    QString name;
    std::optional<QString> email;
    std::optional<QString> phone;
    QString status;
    std::optional<QString> picture;
    QList<VeskIdProfileMetadataUIModel> metadata;

    UserProfileUIModel() = default;
    // Every metadata row gets a new random identifier (upper-case canonical UUID text), so two models
    // built from the same profile differ as soon as it has metadata.
    explicit UserProfileUIModel(const UserProfile& profile);

    bool operator==(const UserProfileUIModel&) const = default;
};
