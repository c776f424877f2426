#pragma once

#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <optional>

// One website target of a block list: a bare, lower-case domain the user chose, optionally taken
// from a category.
struct WebsiteItem {
    QUuid id;
    QString domain;
    bool isFromCategory = false;
    std::optional<QUuid> categoryId;

    // A new item for `domain`, as the pickers and the conversion of older block lists make them:
    // a fresh random id, not from a category.
    static WebsiteItem create(const QString& domain);

    // {"id", "domain", "isFromCategory"} always, "categoryId" only when the item has one.
    QJsonObject toJson() const;
    // The three first members are required; "categoryId" may be missing or null. A wrong type or an
    // id that is not UUID text fails (nullopt, the reason in *error).
    static std::optional<WebsiteItem> fromJson(const QJsonValue& value, QString* error = nullptr);

    bool operator==(const WebsiteItem&) const = default;
};

// Covers the four fields in order, with a presence marker before the optional category id.
size_t qHash(const WebsiteItem& item, size_t seed = 0) noexcept;
