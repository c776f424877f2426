#pragma once

#include "support/RealBrowser.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

// Firefox ESR, the real browser, on the test's own X display (with-x-desktop.sh) and private session bus,
// read through the real accessibility. One scratch profile for its life: no first-run or welcome
// pages, no default-browser question, no updates, no telemetry or studies, no safe-browsing lists, no
// DNS-over-HTTPS, nothing loaded at start but about:blank. Its home and XDG folders are scratch too;
// its settings back end is in memory. Meant to be started once per test program (a start takes
// seconds) and shared by its tests.
class RealFirefox : public RealBrowser {
public:
    // The program, or empty when Firefox ESR is not installed.
    static QString installedProgram();

    // `sessionBusAddress`: the private session bus whose accessibility bus the browser joins (the
    // desktop's accessibility must be switched on there for it to build its tree).
    explicit RealFirefox(QString sessionBusAddress);
    ~RealFirefox() override;
    RealFirefox(const RealFirefox&) = delete;
    RealFirefox& operator=(const RealFirefox&) = delete;

    QString name() const override { return QStringLiteral("Firefox ESR"); }
    QString desktopEntryName() const override { return QStringLiteral("firefox-esr"); }
    QString program() const override { return installedProgram(); }
    QString windowClass() const override { return QStringLiteral("firefox-esr"); }
    QString windowTitle(const QString& pageTitle) const override;

    QString start(platform::AtSpiAccessibility& ax, std::chrono::milliseconds limit = std::chrono::seconds(60)) override;
    bool isRunning() const override;
    qint64 processIdentifier() const override { return m_pid; }
    // Through Firefox's own remote command.
    bool openInNewTab(const QUrl& address) override;
    // The field's text; the address (DocURL) of the document whose title the window carries.
    FrontPage readFrontPage(platform::AtSpiAccessibility& ax) const override;
    bool quit() override;

private:
    QProcessEnvironment environment() const;
    QStringList profileArguments() const;

    QString m_sessionBusAddress;
    QTemporaryDir m_scratch;
    QProcess m_process;
    qint64 m_pid = 0;
};

// Firefox ESR on a desktop of its own (see RealBrowserDesktop).
struct FirefoxDesktop : RealBrowserDesktop {
    FirefoxDesktop();
};
