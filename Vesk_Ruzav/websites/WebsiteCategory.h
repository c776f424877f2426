#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// A group of websites (social networks, shops, …). A block list keeps a full copy of each category
// it blocks, websites included.
struct WebsiteCategory {
    QUuid id;
    // Localisation key of the name, "category." + short name; also the category's stable name, which
    // other code compares literally ("category.gambling", "category.adult").
    QString nameKey;
    // Localisation key of the one-line description: nameKey + ".description".
    QString descriptionKey;
    // Bare, lower-case domains, in a fixed order.
    QStringList websites;
    bool isEnabled = false;

    // All five members, always.
    QJsonObject toJson() const;
    // All five members are required ("websites" may be an empty array); a wrong type or an id that
    // is not UUID text fails (nullopt, the reason in *error).
    static std::optional<WebsiteCategory> fromJson(const QJsonValue& value, QString* error = nullptr);

    bool operator==(const WebsiteCategory&) const = default;
};
