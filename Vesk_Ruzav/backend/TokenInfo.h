#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// The result of a browser sign-in. The sign-in fills only the access token. Holds a secret: never log it.
struct TokenInfo {
    QString accessToken;
    std::optional<QString> userId;
    std::optional<QString> userName;
    std::optional<QString> userEmail;
    std::optional<QString> userPhone;
    std::optional<QString> userPicture;
    std::optional<QString> deviceId;

    bool operator==(const TokenInfo&) const = default;

    QJsonObject toJson() const;
    static std::optional<TokenInfo> fromJson(const QJsonValue& value, QString* error = nullptr);
};
