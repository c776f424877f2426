#pragma once

#include "blocking/AppLimit.h"
#include "platform/Defaults.h"

#include <QDateTime>
#include <QLatin1String>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class ChildBlockerLink;

namespace platform {
class Clock;
} // namespace platform

// The daily time limits, kept as one JSON array under the standard-defaults key "app_limits". Several
// stores may live side by side (the manager's, the screens', one per limit check); they share state only
// through the stored value, so every operation that changes a limit reads the stored list first.
//
// The store posts no notification of its own; the callers that change what blocks post
// "veskBlockingPolicyChanged" after they saved. GUI thread only.
class AppLimitStore : public QObject {
    Q_OBJECT

public:
    static constexpr QLatin1String storageKey{"app_limits"};

    // `defaults` are the standard defaults; `clock` dates the copy of a stored value that cannot be
    // read; `childBlocker` hears of every save. The stored list is read at once.
    AppLimitStore(platform::Defaults& defaults, const platform::Clock& clock, ChildBlockerLink& childBlocker,
                  QObject* parent = nullptr);

    // The limits in their stored order.
    const QList<AppLimit>& limits() const { return m_limits; }
    // Replaces the list in memory (announced by limitsChanged); save() writes it.
    void setLimits(QList<AppLimit> limits);

    // Replaces the list from the stored value. Without one the list stays as it is. Limits that cannot
    // be read are not thrown away: the stored bytes are first set aside by the house rule
    // ("<key>.corrupt.<time>"), the limits that could be read are written back, and the list becomes
    // those. The same value the list was last read from is not decoded again (nor announced).
    void load();
    // Writes the whole list and tells the child side of the local change. A list whose JSON would not
    // read back is not written (false), and the stored value stays as it was.
    bool save();

    // Reloads, then the first limit with `id`.
    std::optional<AppLimit> limitWithID(const QString& id);
    // Reloads, sets the block end of the first limit with `id` (none lifts it) and saves. False when no
    // limit has the id (nothing is saved) or when the list could not be written.
    // Sets (or clears, with no date) the end of the limit's block and when that block began.
    bool setBlockedUntil(std::optional<QDateTime> date, const QString& id,
                         std::optional<QDateTime> since = std::nullopt);
    // Reloads, replaces every limit with the same id by `limit`, placed last, and saves.
    void upsert(AppLimit limit);
    // Reloads, removes every limit with `id` and saves, also when none matched.
    void remove(const QString& id);

signals:
    void limitsChanged();

private:
    platform::Defaults& m_defaults;
    const platform::Clock& m_clock;
    ChildBlockerLink& m_childBlocker;
    QList<AppLimit> m_limits;
    // The stored value the list in memory was read from, while it is still that reading.
    platform::StoredValueMark m_readFrom;
};
