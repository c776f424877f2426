#pragma once

#include "platform/Accessibility.h"
#include "platform/Clock.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

class PrivateBus;

namespace platform {
class AtSpiAccessibility;
} // namespace platform

// Firefox ESR, the real browser, on the test's own X display (with-x-desktop.sh) and private session bus,
// read through the real accessibility. One scratch profile for its life: no first-run or welcome
// pages, no default-browser question, no updates, no telemetry or studies, no safe-browsing lists, no
// DNS-over-HTTPS, nothing loaded at start but about:blank. Its home and XDG folders are scratch too;
// its settings back end is in memory. Meant to be started once per test program (a start takes
// seconds) and shared by its tests.
class RealFirefox {
public:
    // The program, or empty when Firefox ESR is not installed.
    static QString program();

    // `sessionBusAddress`: the private session bus whose accessibility bus the browser joins (the
    // desktop's accessibility must be switched on there for it to build its tree).
    explicit RealFirefox(QString sessionBusAddress);
    ~RealFirefox();
    RealFirefox(const RealFirefox&) = delete;
    RealFirefox& operator=(const RealFirefox&) = delete;

    // Starts the browser and waits, at most `limit`, until `ax` reads the address field of its front
    // window. Empty on success, else what went wrong.
    QString start(platform::AtSpiAccessibility& ax, std::chrono::milliseconds limit = std::chrono::seconds(60));
    bool isRunning() const;
    qint64 processIdentifier() const { return m_pid; }

    // Opens `address` in a new tab of the running browser (through its own remote command, on the same
    // profile), which then comes to the front. False when the command fails or takes over 20 s.
    bool openInNewTab(const QUrl& address);

    // What the front window shows, read through `ax`: the address field's text, and the address
    // (DocURL) of the document whose title the window carries.
    struct FrontPage {
        std::optional<QString> addressText;
        std::optional<QString> documentAddress;
        std::optional<platform::AXElement> document;
        QString windowTitle;
    };
    FrontPage readFrontPage(platform::AtSpiAccessibility& ax) const;
    // Waits, at most `limit`, until the front page's document has the address `address`.
    bool waitForDocument(platform::AtSpiAccessibility& ax, const QUrl& address,
                         std::chrono::milliseconds limit = std::chrono::seconds(20)) const;

    // Asks the browser to quit (as the desktop's end would) and waits for it; kills it after 15 s.
    // True when it quit by itself.
    bool quit();

private:
    QProcessEnvironment environment() const;
    QStringList profileArguments() const;

    QString m_sessionBusAddress;
    QTemporaryDir m_scratch;
    QProcess m_process;
    qint64 m_pid = 0;
};

// What a test of the real browser needs around it: a private session bus whose accessibility bus is
// switched on (the launcher's settings in memory, its socket in a scratch folder), the real
// accessibility on that bus, and the browser started there and readable. `skipReason` tells why the
// machine cannot have it (no browser, no accessibility bus, no display); `failure` what went wrong
// when it should have worked.
struct FirefoxDesktop {
    FirefoxDesktop();
    ~FirefoxDesktop();
    FirefoxDesktop(const FirefoxDesktop&) = delete;
    FirefoxDesktop& operator=(const FirefoxDesktop&) = delete;

    bool ready() const { return skipReason.isEmpty() && failure.isEmpty(); }

    QTemporaryDir scratch;
    std::unique_ptr<PrivateBus> session;
    platform::ManualClock clock;
    std::unique_ptr<platform::AtSpiAccessibility> ax;
    std::unique_ptr<RealFirefox> browser;
    QString skipReason;
    QString failure;
};
