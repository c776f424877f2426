#pragma once

#include <QJsonObject>
#include <QList>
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

    // The sixteen built-in categories, from "category.social" to "category.adult", every one disabled.
    // Built once, on first use (from any thread), and never changed.
    static const QList<WebsiteCategory>& catalogue();
    // What the website picker offers: the catalogue in its order without gambling and adult (fourteen,
    // from "category.social" to "category.dating"). Stored categories are matched against it by id.
    static const QList<WebsiteCategory>& pickerCategories();
};
