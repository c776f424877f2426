#include "DnsControlState.h"

#include "platform/BoundedFile.h"
#include "platform/DaemonDnsSettingsWire.h"
#include "platform/JsonCoding.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>

#include <sys/stat.h>

QByteArray DnsControlState::toJson() const
{
    QJsonObject object{{QStringLiteral("enabled"), enabled}};
    if (stored) {
        object.insert(QStringLiteral("stored"),
                      QJsonObject{{QStringLiteral("settings"), platform::dnsWire::settingsToJson(stored->settings)},
                                  {QStringLiteral("onDemandRules"),
                                   platform::dnsWire::rulesToJson(stored->onDemandRules)}});
    }
    QJsonArray lockArray;
    for (const DnsLevelLock& lock : locks) {
        lockArray.append(QJsonObject{{QStringLiteral("reason"), lock.reason},
                                     {QStringLiteral("until"), platform::json::fromDate(lock.until)},
                                     {QStringLiteral("level"), platform::dnsWire::strengthName(lock.level)}});
    }
    object.insert(QStringLiteral("locks"), lockArray);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<DnsControlState> DnsControlState::fromJson(const QByteArray& bytes)
{
    const std::optional<QJsonObject> object = platform::dnsWire::fromLine(bytes);
    if (!object)
        return std::nullopt;
    for (auto it = object->begin(); it != object->end(); ++it) {
        if (it.key() != QLatin1String("stored") && it.key() != QLatin1String("enabled")
            && it.key() != QLatin1String("locks"))
            return std::nullopt;
    }
    DnsControlState state;
    const QJsonValue enabled = object->value(QLatin1String("enabled"));
    const QJsonValue locks = object->value(QLatin1String("locks"));
    if (!enabled.isBool() || !locks.isArray())
        return std::nullopt;
    state.enabled = enabled.toBool();
    if (object->contains(QLatin1String("stored"))) {
        const QJsonObject stored = object->value(QLatin1String("stored")).toObject();
        if (stored.size() != 2)
            return std::nullopt;
        const auto settings = platform::dnsWire::settingsFromJson(stored.value(QLatin1String("settings")));
        const auto rules = platform::dnsWire::rulesFromJson(stored.value(QLatin1String("onDemandRules")));
        if (!settings || !rules)
            return std::nullopt;
        state.stored = Stored{*settings, *rules};
    }
    if (state.enabled && !state.stored)
        return std::nullopt;
    for (const QJsonValue& item : locks.toArray()) {
        const QJsonObject lock = item.toObject();
        const QJsonValue reason = lock.value(QLatin1String("reason"));
        const std::optional<QDateTime> until = platform::json::toDate(lock.value(QLatin1String("until")));
        const QJsonValue levelName = lock.value(QLatin1String("level"));
        const std::optional<platform::DnsFilterStrength> level =
            levelName.isUndefined() ? platform::DnsFilterStrength::strong
                                    : platform::dnsWire::strengthFromName(levelName.toString());
        if (!item.isObject() || lock.size() != (levelName.isUndefined() ? 2 : 3) || !reason.isString() || !until
            || !level)
            return std::nullopt;
        state.locks.append({reason.toString(), *until, *level});
    }
    return state;
}

std::optional<DnsControlState> DnsControlState::read(const QString& path, QString* error)
{
    struct stat entry {};
    if (::lstat(QFile::encodeName(path).constData(), &entry) != 0 && errno == ENOENT)
        return DnsControlState{};
    const QFileInfo info(path);
    const platform::bounded::Descriptor folder = platform::bounded::openFolder(info.absolutePath(), false, error);
    if (!folder.isOpen())
        return std::nullopt;
    platform::bounded::ReadRule rule;
    rule.maxSize = maxFileSize;
    rule.owners = platform::bounded::selfOwners();
    const std::optional<QByteArray> bytes =
        platform::bounded::readAt(folder.get(), QFile::encodeName(info.fileName()), rule, error);
    if (!bytes)
        return std::nullopt;
    std::optional<DnsControlState> state = fromJson(*bytes);
    if (!state && error)
        *error = QStringLiteral("%1 is not a DNS state record").arg(path);
    return state;
}

bool DnsControlState::write(const QString& path, QString* error) const
{
    const QFileInfo info(path);
    const platform::bounded::Descriptor folder = platform::bounded::openFolder(info.absolutePath(), true, error);
    if (!folder.isOpen())
        return false;
    return platform::bounded::writeAt(folder.get(), QFile::encodeName(info.fileName()), toJson(), 0600, error);
}
