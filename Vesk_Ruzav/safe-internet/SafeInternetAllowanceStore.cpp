/*
 * Carries four fields of the machine to and from one Keychain item as compact JSON. The
 * read-failed flag links the two directions: loadState sets or clears it, and saveState will not
 * write while it stands. encode and decode must agree on member names and date form, because an
 * item that decode rejects is handled like a failed read.
 */
#include "safe-internet/SafeInternetAllowanceStore.h"

#include "account/KeychainAccess.h"
#include "blocking/JsonFields.h"
#include "platform/Defaults.h"
#include "platform/JsonCoding.h"
#include "platform/Keychain.h"

#include <QJsonDocument>
#include <QJsonObject>

SafeInternetAllowanceStore::SafeInternetAllowanceStore(platform::Keychain& keychain, platform::Defaults& standardDefaults)
    : m_keychain(keychain)
    , m_defaults(standardDefaults)
{
}

void SafeInternetAllowanceStore::loadState(SafeInternetMachine& machine)
{
    const KeychainReadResult read =
        keychainReadData(m_keychain, QLatin1String(service), QLatin1String(account));
    switch (read.status) {
    // No item is a normal start: the machine keeps the values it came with, and saving is allowed.
    case platform::keychain::itemNotFound:
        for (const char* key : legacyKeys)
            m_defaults.remove(QLatin1String(key));
        m_readFailed = false;
        return;
    // Not counted as a failed read, so the machine's values stay and the allowance is not used up.
    case platform::keychain::missingEntitlement:
        m_readFailed = false;
        return;
    case platform::keychain::success:
        break;
    default:
        // Only the spent time is raised to the full allowance; day, lastTick and mode keep the
        // machine's values.
        machine.spent = SafeInternetMachine::portalAllowanceSeconds;
        m_readFailed = true;
        return;
    }
    // A successful read without data ends in the same branch as data that does not decode.
    const std::optional<Saved> saved = read.data ? decode(*read.data) : std::nullopt;
    if (!saved) {
        machine.spent = SafeInternetMachine::portalAllowanceSeconds;
        m_readFailed = true;
        return;
    }
    machine.spent = saved->spent;
    machine.day = saved->day;
    machine.lastTick = saved->lastTick;
    machine.mode = saved->mode;
    m_readFailed = false;
}

void SafeInternetAllowanceStore::saveState(SafeInternetMachine& machine)
{
    if (m_readFailed) {
        // loadState replaces the mode with the stored one, which may be older than the mode now
        // being saved, so the current one is put back. The spent time, day and last tick do come
        // from the item.
        const SafeInternetMode mode = machine.mode;
        loadState(machine);
        machine.mode = mode;
        if (m_readFailed)
            return;
    }
    keychainWriteData(m_keychain, encode(savedOf(machine)), QLatin1String(service), QLatin1String(account),
                      QLatin1String(platform::keychain::accessibleAfterFirstUnlock));
}

SafeInternetAllowanceStore::Saved SafeInternetAllowanceStore::savedOf(const SafeInternetMachine& machine)
{
    return {machine.spent, machine.day, machine.lastTick, machine.mode};
}

QByteArray SafeInternetAllowanceStore::encode(const Saved& saved)
{
    QJsonObject object{
        {QStringLiteral("spent"), saved.spent},
        {QStringLiteral("mode"), safeInternetModeRawValue(saved.mode)},
    };
    // A missing date is left out of the object, and decode accepts its absence.
    if (saved.day)
        object.insert(QStringLiteral("day"), platform::json::fromDate(*saved.day));
    if (saved.lastTick)
        object.insert(QStringLiteral("lastTick"), platform::json::fromDate(*saved.lastTick));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<SafeInternetAllowanceStore::Saved> SafeInternetAllowanceStore::decode(const QByteArray& data)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return std::nullopt;
    JsonFields fields(document.object(), "SafeInternetMonitor.Saved", nullptr);
    Saved saved;
    QString mode;
    // All four members are checked before anything is returned: {"spent": 120} alone fails for
    // want of a mode, while absent dates are accepted.
    if (!document.isObject() || !fields.required("spent", saved.spent) || !fields.ifPresent("day", saved.day)
        || !fields.ifPresent("lastTick", saved.lastTick) || !fields.required("mode", mode))
        return std::nullopt;
    // An unknown mode rejects the whole item, its spent time included, and so makes loadState
    // report a failed read.
    const std::optional<SafeInternetMode> parsedMode = safeInternetModeFromRawValue(mode);
    if (!parsedMode)
        return std::nullopt;
    saved.mode = *parsedMode;
    return saved;
}
