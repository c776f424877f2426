#pragma once

#include "support/RealBrowser.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Chromium (Debian's package), the real browser, on the test's own X display and private session bus,
// read through the real accessibility as a user's Chromium is: nothing forces its accessibility; it
// builds its tree once the desktop's accessibility is on and a client has asked for it (wake). One
// scratch profile (--user-data-dir) for its life, in English: no first-run dialogs or default-browser
// question, no background networking, sync, component or extension updates, safe-browsing or
// translation services, crash reports, or keyring (passwords stay in the profile). Started as root it
// needs --no-sandbox (a user does not). Its home and XDG folders are scratch too; its settings back end
// is in memory. Not installed by scripts/install-deps: tests and trials skip it when it is missing.
class RealChromium : public RealBrowser {
public:
    // True when Debian's chromium is installed.
    static bool isInstalled();

    explicit RealChromium(QString sessionBusAddress);
    ~RealChromium() override;
    RealChromium(const RealChromium&) = delete;
    RealChromium& operator=(const RealChromium&) = delete;

    QString name() const override { return QStringLiteral("Chromium"); }
    QString desktopEntryName() const override { return QStringLiteral("chromium"); }
    // The launcher the package's desktop entry starts; it runs the browser's binary in its own process.
    QString program() const override { return QStringLiteral("/usr/bin/chromium"); }
    QString windowClass() const override { return QStringLiteral("chromium"); }
    QString windowTitle(const QString& pageTitle) const override { return pageTitle + QStringLiteral(" - Chromium"); }

    // Waits for its first window: its contents are not built yet (see wake).
    QString start(platform::AtSpiAccessibility& ax, std::chrono::milliseconds limit = std::chrono::seconds(60)) override;
    // Chromium lists its windows without their contents until a client asks it for attributes, as a
    // screen reader does: wakes it as the application's watcher does, and waits until the address
    // field is read. False when it was not within 20 s.
    bool wake(platform::AtSpiAccessibility& ax);
    bool isRunning() const override;
    qint64 processIdentifier() const override { return m_pid; }
    // Through a second start on the same profile, which hands the address to the running browser.
    bool openInNewTab(const QUrl& address) override;
    // The field "Address and search bar"'s text; the address (URI) of the document on screen.
    FrontPage readFrontPage(platform::AtSpiAccessibility& ax) const override;
    // The field leaves out "http://" (and "https://"): the tests' pages are all served over http.
    std::optional<QUrl> fieldAddress(const FrontPage& page) const override;
    bool quit() override;

private:
    QProcessEnvironment environment() const;
    QStringList arguments() const;

    QString m_sessionBusAddress;
    QTemporaryDir m_scratch;
    QProcess m_process;
    qint64 m_pid = 0;
};

// Chromium on a desktop of its own (see RealBrowserDesktop).
struct ChromiumDesktop : RealBrowserDesktop {
    ChromiumDesktop();
};
