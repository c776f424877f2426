#pragma once

#include "platform/DaemonDnsSettingsWire.h"
#include "platform/DnsSettings.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// A hold on filtering: while it lasts, the configuration may not be switched off or removed, nor moved
// to a resolver that filters less than `level`.
struct DnsLevelLock {
    QString reason;
    QDateTime until;
    platform::DnsFilterStrength level = platform::DnsFilterStrength::strong;
    bool operator==(const DnsLevelLock&) const = default;
};

// What the daemon keeps of the DNS configuration between runs: the stored configuration, whether it is
// enabled, and the locks that hold it. Kept as one compact JSON object:
//   {"stored":{"settings":S,"onDemandRules":[R...]},"enabled":<bool>,
//    "locks":[{"reason":"<text>","until":<seconds since 2001-01-01T00:00:00Z>,"level":"<L>"}...]}
// ("stored" left out when nothing is stored; S, R and L as on the control socket). A lock written
// before locks had a level reads as protecting the strongest level.
struct DnsControlState {
    struct Stored {
        platform::DnsSettings settings;
        QList<platform::DnsOnDemandRule> onDemandRules;
        bool operator==(const Stored&) const = default;
    };

    std::optional<Stored> stored;
    bool enabled = false;
    QList<DnsLevelLock> locks;
    bool operator==(const DnsControlState&) const = default;

    QByteArray toJson() const;
    // Nothing when the bytes are not such a record (strictly: unknown members, wrong types, an enabled
    // flag without a stored configuration).
    static std::optional<DnsControlState> fromJson(const QByteArray& bytes);

    // Reads the file at the absolute `path`: an empty state when there is none; nothing when it exists
    // but cannot be read (a link, not a regular file, not owned by the superuser or this process's user,
    // too long, undecodable).
    static std::optional<DnsControlState> read(const QString& path, QString* error = nullptr);
    // Writes it atomically (a temporary file beside it, renamed over it), mode 0600; folders above are
    // made as needed and never followed through a link.
    bool write(const QString& path, QString* error = nullptr) const;

    static constexpr qint64 maxFileSize = 256 * 1024;
};
