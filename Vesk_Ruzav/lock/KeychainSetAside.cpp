/*
 * Searches the service for an earlier copy of the same bytes and writes a new one, named by time,
 * only when there is none.
 */
#include "lock/KeychainSetAside.h"

#include "account/KeychainAccess.h"
#include "platform/Console.h"
#include "platform/Keychain.h"

QString setAsideUndecodableItem(platform::Keychain& keychain, const QString& service, const QString& account,
                                const QByteArray& bytes, const QDateTime& now, const QString& what)
{
    const QString prefix = account + QStringLiteral(".corrupt.");

    // The same bytes are kept once, however often they are read.
    platform::KeychainQuery kept;
    // No account is named, because the copies' names end in a time unknown here; the loop finds
    // them by prefix.
    kept.service = service;
    kept.useDataProtection = true;
    kept.returnData = true;
    kept.matchLimit = platform::KeychainMatchLimit::all;
    QList<platform::KeychainItem> items;
    // A failed search is not fatal: the bytes are then written anyway, at worst as a second copy.
    if (keychain.copyMatching(kept, &items) == platform::keychain::success) {
        for (const platform::KeychainItem& item : items) {
            if (item.account.startsWith(prefix) && item.data == bytes)
                return item.account;
        }
    }

    // For the account "pin" at 09:05:07 UTC, the name starts with "pin.corrupt." and ends in
    // "T090507Z".
    const QString aside = prefix + now.toUTC().toString(QStringLiteral("yyyyMMddTHHmmssZ"));
    const platform::OSStatus status =
        keychainWriteData(keychain, bytes, service, aside,
                          QLatin1String(platform::keychain::accessibleWhenUnlockedThisDeviceOnly));
    // The empty answer tells the caller that no copy was written.
    if (status != platform::keychain::success) {
        platform::consoleLine(QStringLiteral("[Keychain] %1 could not be read and could not be kept aside").arg(what));
        return QString();
    }
    platform::consoleLine(QStringLiteral("[Keychain] %1 could not be read; kept as %2").arg(what, aside));
    return aside;
}
