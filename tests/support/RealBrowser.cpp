/*
 * Holds what the browser drivers share: an environment confined to a scratch folder, a way to run
 * a second copy to its end, an orderly end of a process, and waiting for a page by its address. It
 * also builds the desktop around a browser in a fixed order: private session bus, accessibility on
 * it, then the browser, as each needs the one before. A missing prerequisite ends the construction
 * with a skip reason, a breakdown with a failure; members not reached stay null.
 */
#include "support/RealBrowser.h"

#include "support/Eventually.h"
#include "support/PrivateBus.h"

#include "platform/AtSpiAccessibility.h"

#include <QFile>

QProcessEnvironment RealBrowser::scratchEnvironment(const QString& root, const QString& sessionBusAddress)
{
    // Starts from the test's own environment, so DISPLAY and PATH pass through to the browser.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/home/.config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/home/.cache"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/home/.local/share"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/runtime"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionBusAddress);
    // An inherited address would take precedence over asking the given session bus, and lead the
    // browser to another accessibility bus.
    environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

bool RealBrowser::handOver(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess remote;
    remote.setProcessEnvironment(environment);
    remote.setProcessChannelMode(QProcess::MergedChannels);
    remote.setStandardOutputFile(QProcess::nullDevice());
    remote.start(program, arguments);
    if (!eventually([&] { return remote.state() == QProcess::NotRunning; }, std::chrono::seconds(20))) {
        remote.kill();
        remote.waitForFinished(2000);
        return false;
    }
    return remote.exitStatus() == QProcess::NormalExit && remote.exitCode() == 0;
}

bool RealBrowser::endProcess(QProcess& process)
{
    // A process that never started or has already ended counts as a success, so a second call
    // returns at once.
    if (process.state() == QProcess::NotRunning)
        return true;
    process.terminate();
    if (process.waitForFinished(15000))
        return true;
    process.kill();
    process.waitForFinished(5000);
    return false;
}

std::optional<QUrl> RealBrowser::fieldAddress(const FrontPage& page) const
{
    if (!page.addressText)
        return std::nullopt;
    const QUrl address(*page.addressText);
    // Text such as "example.test/a" parses as a valid relative URL, so only the missing scheme
    // refuses it.
    if (!address.isValid() || address.scheme().isEmpty())
        return std::nullopt;
    return address;
}

bool RealBrowser::waitForDocument(platform::AtSpiAccessibility& ax, const QUrl& address, std::chrono::milliseconds limit) const
{
    return eventually([&] {
        const std::optional<QString> shown = readFrontPage(ax).documentAddress;
        return shown && QUrl(*shown) == address;
    }, limit);
}

RealBrowserDesktop::RealBrowserDesktop(const QString& notInstalled, const MakeBrowser& make)
{
    if (!notInstalled.isEmpty()) {
        skipReason = notInstalled;
        return;
    }
    if (!QFile::exists(QStringLiteral("/usr/libexec/at-spi-bus-launcher"))) {
        skipReason = QStringLiteral("at-spi2-core is not installed");
        return;
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        skipReason = QStringLiteral("needs an X display (run under with-x-desktop.sh)");
        return;
    }
    if (!scratch.isValid()) {
        failure = QStringLiteral("no scratch folder");
        return;
    }
    // The bus's launcher is started by the bus and inherits these two.
    const QByteArray savedBackend = qgetenv("GSETTINGS_BACKEND");
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("GSETTINGS_BACKEND", "memory");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(scratch.path()));
    // Built between the change and the restoring, so the bus gets the changed values while later
    // children of the test see the old ones.
    session = std::make_unique<PrivateBus>();
    if (savedBackend.isEmpty())
        qunsetenv("GSETTINGS_BACKEND");
    else
        qputenv("GSETTINGS_BACKEND", savedBackend);
    if (savedRuntime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
    if (session->address.isEmpty()) {
        skipReason = QStringLiteral("dbus-daemon could not be started");
        return;
    }
    platform::AtSpiAccessibility::Options options;
    options.callTimeout = std::chrono::milliseconds(2000);
    ax = std::make_unique<platform::AtSpiAccessibility>(session->connect(QStringLiteral("browser-desktop")), clock,
                                                        options);
    // Has to succeed before the browser starts, as the browser builds its tree only with
    // accessibility switched on.
    if (!ax->isProcessTrustedWithPrompt()) {
        failure = QStringLiteral("the desktop's accessibility could not be switched on");
        return;
    }
    browser = make(session->address);
    // An empty result means success and leaves failure empty, so ready() turns true.
    failure = browser->start(*ax);
}

RealBrowserDesktop::~RealBrowserDesktop()
{
    // The browser leaves before the bus it is on.
    browser.reset();
    ax.reset();
    // The scratch folder is a member destroyed after this body, so the launcher's socket folder
    // outlasts the bus.
    session.reset();
}
