#pragma once

#include "platform/Accessibility.h"
#include "platform/Clock.h"

#include <QString>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class PrivateBus;

namespace platform {
class AtSpiAccessibility;
} // namespace platform

// A real browser (RealFirefox, RealChromium) on the test's own X display (with-x-desktop.sh) and
// private session bus, read through the real accessibility. Each keeps one scratch profile for its life
// and reaches nothing on the network by itself. Meant to be started once per test program (a start takes
// seconds) and shared by its tests.
class RealBrowser {
public:
    virtual ~RealBrowser() = default;

    // How the desktop knows the browser: its name ("Firefox ESR"), its desktop entry's name without
    // ".desktop" (the bundle identifier the workspace gives it), the program that entry starts, and the
    // class its windows carry.
    virtual QString name() const = 0;
    virtual QString desktopEntryName() const = 0;
    virtual QString program() const = 0;
    virtual QString windowClass() const = 0;
    // The title of a window whose front page is titled `pageTitle`.
    virtual QString windowTitle(const QString& pageTitle) const = 0;

    // Starts the browser and waits, at most `limit`, until `ax` reads the address field of its front
    // window. Empty on success, else what went wrong.
    virtual QString start(platform::AtSpiAccessibility& ax, std::chrono::milliseconds limit = std::chrono::seconds(60)) = 0;
    virtual bool isRunning() const = 0;
    virtual qint64 processIdentifier() const = 0;

    // Opens `address` in a new tab of the running browser (through its own command line, on the same
    // profile), which then comes to the front. False when the command fails or takes over 20 s.
    virtual bool openInNewTab(const QUrl& address) = 0;

    // What the front window shows, read through `ax`: the address field's text, and the address of the
    // page on screen (its document) with that document.
    struct FrontPage {
        std::optional<QString> addressText;
        std::optional<QString> documentAddress;
        std::optional<platform::AXElement> document;
        QString windowTitle;
    };
    virtual FrontPage readFrontPage(platform::AtSpiAccessibility& ax) const = 0;
    // The address the field's text stands for (browsers leave parts of it out); nullopt without one.
    virtual std::optional<QUrl> fieldAddress(const FrontPage& page) const;
    // Waits, at most `limit`, until the front page's document has the address `address`.
    bool waitForDocument(platform::AtSpiAccessibility& ax, const QUrl& address,
                         std::chrono::milliseconds limit = std::chrono::seconds(20)) const;

    // Asks the browser to quit (as the desktop's end would) and waits for it; kills it after 15 s.
    // True when it quit by itself.
    virtual bool quit() = 0;

protected:
    // The environment of a browser kept to a scratch folder: its home, configuration, caches and
    // runtime folder there, the given session bus (whose accessibility bus it asks for), settings in
    // memory, and X11 rather than Wayland.
    static QProcessEnvironment scratchEnvironment(const QString& root, const QString& sessionBusAddress);
    // Runs a second copy of the browser (which hands its arguments to the running one) to its end
    // through the event loop, so the test's own servers keep answering meanwhile; at most 20 s.
    static bool handOver(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment);
    // Ends the browser's process: asked first, killed after 15 s. True when it ended when asked.
    static bool endProcess(QProcess& process);
};

// What a test of a real browser needs around it: a private session bus whose accessibility bus is
// switched on (the launcher's settings in memory, its socket in a scratch folder), the real
// accessibility on that bus, and the browser started there and readable. `skipReason` tells why the
// machine cannot have it (no browser, no accessibility bus, no display); `failure` what went wrong
// when it should have worked.
struct RealBrowserDesktop {
    using MakeBrowser = std::function<std::unique_ptr<RealBrowser>(const QString& sessionBusAddress)>;
    // `notInstalled`: why the browser cannot run here (empty when it is installed).
    RealBrowserDesktop(const QString& notInstalled, const MakeBrowser& make);
    ~RealBrowserDesktop();
    RealBrowserDesktop(const RealBrowserDesktop&) = delete;
    RealBrowserDesktop& operator=(const RealBrowserDesktop&) = delete;

    bool ready() const { return skipReason.isEmpty() && failure.isEmpty(); }

    QTemporaryDir scratch;
    std::unique_ptr<PrivateBus> session;
    platform::ManualClock clock;
    std::unique_ptr<platform::AtSpiAccessibility> ax;
    std::unique_ptr<RealBrowser> browser;
    QString skipReason;
    QString failure;
};
