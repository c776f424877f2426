#pragma once

// Builders of the organisation's restrictions and a counter of policy-change posts, for the tests of
// the organisation appliers.
#include "backend/Restriction.h"
#include "platform/NotificationCenter.h"

#include <QList>
#include <QString>

#include <optional>

inline RestrictedItem orgItem(RestrictedItemType type, const QString& value,
                              std::optional<BlockingMode> mode = std::nullopt,
                              std::optional<qint64> duration = std::nullopt,
                              std::optional<RestrictionMetadata> metadata = std::nullopt)
{
    RestrictedItem item;
    item.id = value;
    item.type = type;
    item.value = value;
    item.blockingMode = mode;
    item.duration = duration;
    item.metadata = std::move(metadata);
    return item;
}

inline RestrictedItem appItem(const QString& value, std::optional<BlockingMode> mode = std::nullopt,
                              std::optional<qint64> duration = std::nullopt,
                              std::optional<RestrictionMetadata> metadata = std::nullopt)
{
    return orgItem(RestrictedItemType::app, value, mode, duration, std::move(metadata));
}

inline RestrictedItem webItem(const QString& value, std::optional<BlockingMode> mode = std::nullopt,
                              std::optional<qint64> duration = std::nullopt)
{
    return orgItem(RestrictedItemType::web, value, mode, duration);
}

inline Restriction orgRestriction(const QString& featureId, QList<RestrictedItem> items,
                                  std::optional<bool> isEnable = std::nullopt,
                                  std::optional<RestrictionMetadata> metadata = std::nullopt)
{
    Restriction restriction;
    restriction.id = featureId;
    restriction.featureId = featureId;
    restriction.isEnable = isEnable;
    restriction.restrictedItems = std::move(items);
    restriction.metadata = std::move(metadata);
    return restriction;
}

// Counts "veskBlockingPolicyChanged" posts on one centre while it lives.
class PolicyChangeCounter {
public:
    explicit PolicyChangeCounter(platform::NotificationCenter& center)
        : m_token(center.addObserver(QStringLiteral("veskBlockingPolicyChanged"),
                                     [this](const platform::Notification& n) {
                                         ++count;
                                         sawSender = sawSender || n.sender != nullptr;
                                     }))
    {
    }
    PolicyChangeCounter(const PolicyChangeCounter&) = delete;
    PolicyChangeCounter& operator=(const PolicyChangeCounter&) = delete;

    int count = 0;
    bool sawSender = false;

private:
    platform::ObserverToken m_token;
};
