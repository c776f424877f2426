#include "app/ApplicationsFolderInstaller.h"

#include "app/BundleReplacement.h"
#include "platform/CodeSignature.h"
#include "platform/Console.h"
#include "platform/Platform.h"
#include "protection/InstallTrust.h"
#include "protection/MacRelaunchRuzav.h"
#include "ui-kit/LanguageEnum.h"
#include "ui-kit/Localization.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isWritableByUser(const QString& path) { return ::access(QFile::encodeName(path).constData(), W_OK) == 0; }

// Another process runs an executable inside the bundle.
bool isBundleRunningInProcesses(const QString& bundlePath)
{
    const QString bundle = QDir::cleanPath(bundlePath);
    const QString own = QString::number(QCoreApplication::applicationPid());
    const auto processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : processes) {
        if (pid == own || pid.toLongLong() <= 0)
            continue;
        const QString executable = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
        if (!executable.isEmpty() && platform::isPathInside(executable, bundle))
            return true;
    }
    return false;
}

// A text of the alert in the desktop's language (the application's own choice may not be loaded yet).
QString systemLocalized(const QString& key)
{
    const auto catalogue = TranslationCatalogues().openForCode(LanguageEnum::systemDefaultCode());
    if (catalogue) {
        if (auto text = catalogueTranslation(*catalogue, key))
            return *text;
    }
    return key;
}

void showMessageBox(const QString& message, const QString& informative, const QString& button)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        platform::consoleLine(message + QLatin1Char(' ') + informative);
        return;
    }
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);
    box.setText(message);
    box.setInformativeText(informative);
    box.addButton(button, QMessageBox::AcceptRole);
    box.exec();
}

} // namespace

ApplicationsFolderInstaller::ApplicationsFolderInstaller(platform::Platform& platform, MacRelaunchRuzav* relaunchGuard,
                                                         QByteArray publicKey, Hooks hooks)
    : m_platform(platform)
    , m_relaunchGuard(relaunchGuard)
    , m_publicKey(std::move(publicKey))
    , m_hooks(std::move(hooks))
{
    if (!m_hooks.exitProcess)
        m_hooks.exitProcess = [](int status) { std::exit(status); };
    if (!m_hooks.showAlert)
        m_hooks.showAlert = showMessageBox;
    if (!m_hooks.isBundleRunning)
        m_hooks.isBundleRunning = isBundleRunningInProcesses;
}

QString ApplicationsFolderInstaller::installLocationPath() const
{
    return m_platform.paths().fixed(QString::fromLatin1(installLocation));
}

QString ApplicationsFolderInstaller::installFolder() const { return QFileInfo(installLocationPath()).path(); }

ApplicationsFolderInstaller::Outcome ApplicationsFolderInstaller::ensureInstalled()
{
    const QString bundle = m_platform.mainBundlePath();
    if (bundle.isEmpty()) {
        // Started outside a bundle (a bare program in a build tree): there is nothing to install.
        return Outcome::mayRun;
    }
    if (isTrustedLocation(bundle))
        return Outcome::mayRun;
    const QString source = QDir::cleanPath(bundle);
    const QString target = installLocationPath();
    if (source == target) {
        quitWithAlert();
        return Outcome::exited;
    }

    // The folder is part of the platform root's machine folders and made when missing.
    QDir().mkpath(installFolder());
    const QString ownVersion = BundleReplacement::bundleVersion(source).value_or(QStringLiteral("0"));
    const std::optional<QString> installedVersion =
        verifyInstalledCopy(target) ? BundleReplacement::bundleVersion(target) : std::nullopt;
    const bool folderSafe = isDirectoryChainSafe(installFolder());
    const bool folderWritable = isWritableByUser(installFolder());
    const bool installedRunning = isInstalledCopyRunning();

    if (installedVersion && BundleReplacement::compareVersions(*installedVersion, ownVersion) >= 0) {
        if (installedRunning)
            return exit(0);
        relaunchInstalledCopy(source);
        return Outcome::exited;
    }
    if (installedRunning && !folderWritable)
        return exit(0);
    if (folderSafe && folderWritable && installCopy(source, ownVersion)) {
        relaunchInstalledCopy(source);
        return Outcome::exited;
    }
    quitWithAlert();
    return Outcome::exited;
}

bool ApplicationsFolderInstaller::isTrustedLocation(const QString& path) const
{
    return install_trust::isTrustedLocation(path, installFolder());
}

bool ApplicationsFolderInstaller::isTrustedInstall(const QString& path) const
{
    return install_trust::isTrustedInstall(path, installFolder());
}

bool ApplicationsFolderInstaller::isDirectoryChainSafe(const QString& folder) const
{
    return install_trust::isDirectoryChainSafe(folder);
}

bool ApplicationsFolderInstaller::isAdminUser(uid_t user) { return install_trust::isAdminUser(user); }

bool ApplicationsFolderInstaller::isInstalledCopyRunning() const { return m_hooks.isBundleRunning(installLocationPath()); }

bool ApplicationsFolderInstaller::verifyInstalledCopy(const QString& path) const
{
    QString detail;
    const auto status = platform::CodeSignature::verifyBundle(path, QString::fromLatin1(bundleIdentifier), m_publicKey, &detail);
    if (status == platform::CodeSignature::Status::valid)
        return true;
    if (status != platform::CodeSignature::Status::notFound)
        platform::consoleLine(QStringLiteral("Install check: %1 is not a valid copy (%2)").arg(path, detail));
    return false;
}

bool ApplicationsFolderInstaller::installCopy(const QString& source, const QString& floorVersion)
{
    const BundleReplacement replacement(installLocationPath());
    replacement.recover();
    const bool ready = BundleReplacement::copyTree(source, replacement.newCopyPath())
        && verifyInstalledCopy(replacement.newCopyPath())
        && BundleReplacement::compareVersions(BundleReplacement::bundleVersion(replacement.newCopyPath()).value_or(QString()),
                                              floorVersion)
            >= 0;
    if (ready && replacement.commit()) {
        if (m_hooks.enterDesktop) {
            QString error;
            if (!m_hooks.enterDesktop(installLocationPath(), &error))
                platform::consoleLine(QStringLiteral("Install check: the desktop's entries were not written (%1)").arg(error));
        }
        return true;
    }
    replacement.discardNewCopy();
    return false;
}

void ApplicationsFolderInstaller::releaseRelaunchGuard()
{
    if (m_relaunchGuard) {
        m_relaunchGuard->setAllowsQuit(true);
        m_relaunchGuard->setSessionActive(false);
        m_relaunchGuard->unregisterHelper();
    }
    m_platform.standardDefaults().synchronize();
}

void ApplicationsFolderInstaller::relaunchInstalledCopy(const QString& source)
{
    if (!isInstalledCopyRunning())
        releaseRelaunchGuard();
    if (isWritableByUser(QFileInfo(source).path()) && QDir::cleanPath(source) != installLocationPath())
        QDir(source).removeRecursively();
    // Always a new process, even when an installed copy runs; the launch is confirmed by its start.
    const QString executable = BundleReplacement::executablePath(installLocationPath());
    if (!m_platform.processLauncher().startDetached(executable, {}))
        platform::consoleLine(QStringLiteral("Install check: the installed copy could not be started"));
    exit(0);
}

void ApplicationsFolderInstaller::quitWithAlert()
{
    m_hooks.showAlert(systemLocalized(QStringLiteral("Vesk Redav must run from the Applications folder.")),
                      systemLocalized(QStringLiteral("Ask an administrator to drag Vesk Redav into the Applications folder.")),
                      systemLocalized(QStringLiteral("Quit")));
    if (!isInstalledCopyRunning())
        releaseRelaunchGuard();
    exit(0);
}

ApplicationsFolderInstaller::Outcome ApplicationsFolderInstaller::exit(int status)
{
    m_hooks.exitProcess(status);
    return Outcome::exited;
}
