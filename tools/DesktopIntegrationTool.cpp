// vesk-desktop-integration: the installed application's entries in the user's desktop.
//
//   vesk-desktop-integration install <bundle>     writes the entries, the icon and the link handlers
//   vesk-desktop-integration uninstall [bundle]   removes them, the session services' autostart entries
//                                                 and units; with the installed bundle, also ends its
//                                                 prayer widget and unregisters its session services
//   vesk-desktop-integration status               prints "installed" or "not installed" and the handled schemes
//   vesk-desktop-integration polkit-policy <daemon program>
//                                                 prints the polkit policy of the daemon's consent
//
// The folders are the user's ($XDG_DATA_HOME and $XDG_CONFIG_HOME, else ~/.local/share and ~/.config).
#include "platform/ProcessRunner.h"
#include "platform/ProgramProcesses.h"
#include "platform/SystemdServiceManager.h"
#include "platform/UserSystemdServices.h"
#include "platform/XdgDesktopIntegration.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: vesk-desktop-integration install <bundle> | uninstall [bundle] | status | "
               "polkit-policy <daemon program>\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty())
        return usage();
    platform::SystemProcessRunner runner;
    platform::XdgDesktopIntegration integration(platform::XdgFolders::user(), &runner);
    QString error;
    const QString verb = arguments.first();
    if (verb == QLatin1String("install") && arguments.size() == 2) {
        const QString bundle = QDir::cleanPath(QFileInfo(arguments[1]).absoluteFilePath());
        if (!QFileInfo(bundle + QStringLiteral("/Contents/Info.plist")).isFile()) {
            std::fprintf(stderr, "vesk-desktop-integration: %s is not an application bundle\n", qPrintable(bundle));
            return 1;
        }
        if (!integration.install(bundle, &error)) {
            std::fprintf(stderr, "vesk-desktop-integration: %s\n", qPrintable(error));
            return 1;
        }
        return 0;
    }
    if (verb == QLatin1String("uninstall") && arguments.size() <= 2) {
        const bool removed = arguments.size() == 1
            ? integration.uninstall(&error)
            : [&] {
                  platform::ProcProgramProcesses processes;
                  return platform::removeApplicationFromDesktop(QDir::cleanPath(QFileInfo(arguments[1]).absoluteFilePath()),
                                                                integration, platform::XdgFolders::user(), processes,
                                                                QDBusConnection::sessionBus(), &error);
              }();
        if (!removed) {
            std::fprintf(stderr, "vesk-desktop-integration: %s\n", qPrintable(error));
            return 1;
        }
        return 0;
    }
    if (verb == QLatin1String("status") && arguments.size() == 1) {
        std::printf("%s\n", integration.isInstalled() ? "installed" : "not installed");
        for (const QString& scheme : integration.defaultHandlerSchemes())
            std::printf("x-scheme-handler/%s\n", qPrintable(scheme));
        return 0;
    }
    if (verb == QLatin1String("polkit-policy") && arguments.size() == 2) {
        const QString program = QFileInfo(arguments[1]).canonicalFilePath();
        if (program.isEmpty()) {
            std::fprintf(stderr, "vesk-desktop-integration: no such program: %s\n", qPrintable(arguments[1]));
            return 1;
        }
        // The action keeps the consent for a while: it may name only a program no one but root can swap.
        if (!platform::SystemdConsentPolicy::isOwnersOnly(program, 0, &error)) {
            std::fprintf(stderr, "vesk-desktop-integration: no polkit action for it: %s\n", qPrintable(error));
            return 1;
        }
        const QByteArray policy = platform::SystemdConsentPolicy::forProgram(program);
        if (policy.isEmpty()) {
            std::fprintf(stderr, "vesk-desktop-integration: the path cannot be put in a policy: %s\n", qPrintable(program));
            return 1;
        }
        std::fwrite(policy.constData(), 1, size_t(policy.size()), stdout);
        return 0;
    }
    return usage();
}
