#include "protection/ProtectionSnapshotStore.h"

#include "account/KeychainAccess.h"
#include "platform/Defaults.h"
#include "platform/Keychain.h"

#include <QJsonDocument>
#include <QJsonObject>

QByteArray ProtectionSnapshot::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("armed"), armed);
    if (cooldownStartedAt)
        o.insert(QStringLiteral("cooldownStartedAt"), *cooldownStartedAt);
    o.insert(QStringLiteral("orgArmed"), orgArmed);
    if (armedBy)
        o.insert(QStringLiteral("armedBy"), *armedBy);
    if (cooldownUptime)
        o.insert(QStringLiteral("cooldownUptime"), *cooldownUptime);
    if (cooldownCredited)
        o.insert(QStringLiteral("cooldownCredited"), *cooldownCredited);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<ProtectionSnapshot> ProtectionSnapshot::fromJson(const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject o = document.object();
    const QJsonValue armed = o.value(QStringLiteral("armed"));
    const QJsonValue orgArmed = o.value(QStringLiteral("orgArmed"));
    if (!armed.isBool() || !orgArmed.isBool())
        return std::nullopt;
    ProtectionSnapshot s;
    s.armed = armed.toBool();
    s.orgArmed = orgArmed.toBool();
    // A null optional member reads as missing, as a JSON decoder's optional members do.
    const QJsonValue start = o.value(QStringLiteral("cooldownStartedAt"));
    if (start.isDouble())
        s.cooldownStartedAt = start.toDouble();
    else if (!start.isUndefined() && !start.isNull())
        return std::nullopt;
    const QJsonValue by = o.value(QStringLiteral("armedBy"));
    if (by.isString())
        s.armedBy = by.toString();
    else if (!by.isUndefined() && !by.isNull())
        return std::nullopt;
    for (auto [key, member] : {std::pair{"cooldownUptime", &s.cooldownUptime},
                               std::pair{"cooldownCredited", &s.cooldownCredited}}) {
        const QJsonValue value = o.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull())
            continue;
        if (!value.isDouble() || value.toDouble() != double(value.toInteger()))
            return std::nullopt;
        *member = value.toInteger();
    }
    return s;
}

ProtectionStore ProtectionStore::keychain(platform::Keychain& keychain, platform::Defaults& standardDefaults)
{
    return {
        [&keychain, &standardDefaults] { return loadProtectionSnapshot(keychain, standardDefaults); },
        [&keychain](const ProtectionSnapshot& s) { return saveProtectionSnapshot(keychain, s); },
    };
}

ProtectionLoad loadProtectionSnapshot(platform::Keychain& keychain, platform::Defaults& standardDefaults)
{
    const KeychainReadResult read = keychainReadData(keychain, QString::fromLatin1(protection_store::service),
                                                     QString::fromLatin1(protection_store::account));
    if (read.status == platform::keychain::itemNotFound)
        return ProtectionLoad::trusted(migrateLegacyProtectionDefaults(keychain, standardDefaults));
    if (read.status == platform::keychain::missingEntitlement)
        return ProtectionLoad::unavailable();
    if (read.status != platform::keychain::success || !read.data)
        return ProtectionLoad::unreadable();
    if (auto snapshot = ProtectionSnapshot::fromJson(*read.data))
        return ProtectionLoad::trusted(std::move(*snapshot));
    return ProtectionLoad::unreadable();
}

bool saveProtectionSnapshot(platform::Keychain& keychain, const ProtectionSnapshot& snapshot)
{
    return keychainWriteData(keychain, snapshot.toJson(), QString::fromLatin1(protection_store::service),
                             QString::fromLatin1(protection_store::account),
                             QString::fromLatin1(platform::keychain::accessibleAfterFirstUnlock))
        == platform::keychain::success;
}

ProtectionSnapshot migrateLegacyProtectionDefaults(platform::Keychain& keychain, platform::Defaults& defaults)
{
    const QString armedKey = QString::fromLatin1(protection_store::legacyArmedKey);
    const QString startKey = QString::fromLatin1(protection_store::legacyCooldownStartedAtKey);
    const QString orgArmedKey = QString::fromLatin1(protection_store::legacyOrgArmedKey);
    ProtectionSnapshot s;
    s.armed = defaults.boolValue(armedKey);
    s.cooldownStartedAt = defaults.number(startKey);
    s.orgArmed = defaults.boolValue(orgArmedKey);
    if (saveProtectionSnapshot(keychain, s)) {
        defaults.remove(armedKey);
        defaults.remove(startKey);
        defaults.remove(orgArmedKey);
    }
    return s;
}
