#include "session/DataWiper.h"

#include "account/KeychainAccess.h"
#include "account/StorageKeys.h"
#include "platform/Defaults.h"
#include "platform/Console.h"
#include "platform/DnsSettings.h"
#include "platform/Keychain.h"
#include "platform/Paths.h"
#include "platform/ProcessLauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMetaObject>

#include <optional>

namespace {

DataWiper*& sharedDataWiper()
{
    static DataWiper* instance = nullptr;
    return instance;
}

platform::KeychainQuery keychainQuery(std::optional<QString> service, std::optional<QString> account)
{
    platform::KeychainQuery query;
    query.service = std::move(service);
    query.account = std::move(account);
    return query;
}

// A bundle identifier that names exactly one folder entry. Anything else (empty, ".", "..", a separator)
// would turn the per-bundle items into their parent folders or lead out of them.
bool isPlainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

// Removes one file, folder or link. A link is removed itself, never what it points to.
void removeItem(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir()) {
        QFile::remove(path);
        return;
    }
    QDir(path).removeRecursively();
}

// The item `relative` below `base` with every folder on its way resolved, or empty when it would be the
// base itself or lie outside it (a ".." or a linked folder leading elsewhere), or when its folder is
// missing (then the item is missing too).
QString insideTarget(const QString& base, const QString& relative)
{
    const QString realBase = QFileInfo(base).canonicalFilePath();
    if (realBase.isEmpty())
        return {};
    const QFileInfo item(QDir::cleanPath(base + QLatin1Char('/') + relative));
    const QString realFolder = QFileInfo(item.absolutePath()).canonicalFilePath();
    if (realFolder.isEmpty())
        return {};
    const QString target = QDir::cleanPath(realFolder + QLatin1Char('/') + item.fileName());
    if (target == realBase || !platform::isPathInside(target, realBase))
        return {};
    return target;
}

} // namespace

DataWiper::DataWiper(Services services)
    : m_services(std::move(services))
{
}

DataWiper* DataWiper::shared()
{
    return sharedDataWiper();
}

void DataWiper::setShared(DataWiper* instance)
{
    sharedDataWiper() = instance;
}

void DataWiper::wipeKeychain(bool full)
{
    const QString pinAccount = QStringLiteral("veskruzav.pincode.v1");
    const QString sessionService = StorageKeys::sessionService;
    const QString deviceService = StorageKeys::deviceService;

    QList<platform::KeychainQuery> queries{
        keychainQuery(std::nullopt, pinAccount),
        keychainQuery(sessionService, std::nullopt),
        keychainQuery(deviceService, QString(StorageKeys::deviceRole)),
    };
    if (full) {
        queries << keychainQuery(deviceService, std::nullopt)
                << keychainQuery(QStringLiteral("com.quorle.veskruzav.uninstallProtection"), std::nullopt)
                << keychainQuery(QStringLiteral("com.quorle.osx.veskruzav"), std::nullopt);
    }
    for (const platform::KeychainQuery& query : queries)
        keychainDelete(m_services.keychain, query); // nothing to keep of a failure: the wipe goes on
}

void DataWiper::wipeFiles()
{
    const platform::Paths& paths = m_services.paths;
    const QString support = paths.applicationSupport();
    const QString caches = paths.caches();
    const QString library = paths.library();
    const QString bundleId = m_services.bundleIdentifier;
    const bool withBundleItems = isPlainName(bundleId);

    struct Item {
        QString base;     // the platform folder the item must lie in
        QString relative; // below it
        bool perBundle;
    };
    // Only entries named for this application: the folders above are shared by every program of the
    // user. The habit store lives inside "VeskRuzav".
    const QList<Item> items{
        {support, QStringLiteral("VeskRuzav"), false},
        {support, bundleId, true},
        {caches, bundleId, true},
        {library, QStringLiteral("HTTPStorages/") + bundleId, true},
        {library, QStringLiteral("HTTPStorages/") + bundleId + QStringLiteral(".binarycookies"), true},
        {library, QStringLiteral("Containers/com.quorle.veskruzav"), false},
    };
    for (const Item& item : items) {
        if (item.perBundle && !withBundleItems)
            continue;
        const QString path = insideTarget(item.base, item.relative);
        if (!path.isEmpty())
            removeItem(path);
    }

    if (m_services.resetWidgetInputs)
        m_services.resetWidgetInputs();
}

void DataWiper::wipeAll(bool full)
{
    wipeKeychain(full);
    wipeFiles();
    m_services.standardDefaults.removePersistentDomain();
    if (m_services.eraseKeptData)
        m_services.eraseKeptData();
}

QStringList DataWiper::relaunchArguments(const QString& program)
{
    // The program reaches the shell as $1 and is quoted there, so no character of it is ever read as
    // shell syntax. "$0" names the shell in messages.
    return {QStringLiteral("-c"), QStringLiteral("sleep 3; exec \"$1\""), QStringLiteral("sh"), program};
}

void DataWiper::relaunch()
{
    // A failure to start is ignored: the caller terminates the application in any case.
    m_services.launcher.startDetached(QStringLiteral("/bin/sh"), relaunchArguments(m_services.relaunchProgram));
}

void DataWiper::wipeAndRelaunch()
{
    wipeAll(false);
    relaunch();
    if (m_services.terminate)
        m_services.terminate();
}

void DataWiper::removeDNSSettings(platform::DnsSettingsManager& manager, std::function<void()> continuation)
{
    if (!manager.dnsSettings()) {
        if (continuation)
            continuation();
        return;
    }
    // The wipe goes on whatever the removal's outcome. A refusal is said: on a computer whose Safe
    // Internet is locked the filter stays in force until the lock runs out, and then until someone
    // removes it, since the lock protects it from everyone who asks.
    manager.removeFromPreferences([continuation = std::move(continuation)](std::optional<platform::DnsSettingsError> error) {
        if (error) {
            platform::consoleLine(QStringLiteral("[DataWiper] Safe Internet stays on: the DNS configuration was not "
                                                 "removed (%1)")
                                      .arg(error->localizedDescription));
        }
        if (continuation)
            continuation();
    });
}

void runOnMainActor(std::function<void()> work)
{
    if (!work)
        return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        // No event loop to queue to (a tool without an application object): run it now.
        work();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}
