#include "support/RealBrowser.h"

#include "support/Eventually.h"
#include "support/PrivateBus.h"

#include "platform/AtSpiAccessibility.h"

#include <QFile>

std::optional<QUrl> RealBrowser::fieldAddress(const FrontPage& page) const
{
    if (!page.addressText)
        return std::nullopt;
    const QUrl address(*page.addressText);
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
    if (!ax->isProcessTrustedWithPrompt()) {
        failure = QStringLiteral("the desktop's accessibility could not be switched on");
        return;
    }
    browser = make(session->address);
    failure = browser->start(*ax);
}

RealBrowserDesktop::~RealBrowserDesktop()
{
    // The browser leaves before the bus it is on.
    browser.reset();
    ax.reset();
    session.reset();
}
