#pragma once

#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/ProcessLauncher.h"
#include "platform/ProgramProcesses.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The application the helper keeps open: the bundle that encloses the helper's own bundle.
struct HelperTarget {
    QString bundlePath;
    QString bundleIdentifier;
    // The application's program inside the bundle (Contents/MacOS/<CFBundleExecutable>).
    QString executable;
    bool operator==(const HelperTarget&) const = default;
};

// The helper's own bundle is the one that holds `helperExecutable` at <bundle>/Contents/MacOS/ (else the
// executable's folder); four folders up from it ("VeskRuzavHelper.app", "LoginItems", "Library",
// "Contents") lies the application bundle. Nothing when that bundle has no readable Info.plist with an
// identifier and a program inside it.
std::optional<HelperTarget> helperTargetOf(const QString& helperExecutable);

// Waits for the application's end and opens it again, without bringing it forward, while its
// preference "relaunchRuzav.sessionActive" is true at that moment; when it is not, the helper's work is
// done and it asks to exit with status 0. GUI thread only.
class RelaunchHelper {
public:
    static constexpr const char* sessionActiveKey = "relaunchRuzav.sessionActive";
    // What the application is started with when it is opened again: no arguments, as at login.
    static inline const QStringList openArguments{};

    RelaunchHelper(HelperTarget target, platform::Defaults& applicationDomain, platform::ProgramProcesses& table,
                   platform::Clock& clock, platform::ProcessLauncher& launcher, std::function<void(int status)> exit);

    // One line on what the helper did; may be left empty.
    void setReport(std::function<void(const QString& line)> report) { m_report = std::move(report); }
    // The arguments of each reopening, openArguments unless set.
    void setOpenArguments(QStringList arguments) { m_openArguments = std::move(arguments); }

    // One end of the application's program.
    void handleAppTermination();
    // The preference as the application last saved it: true only for a stored Boolean true.
    bool isSessionActive();

private:
    HelperTarget m_target;
    platform::Defaults& m_domain;
    platform::ProgramProcesses& m_table;
    platform::ProcessLauncher& m_launcher;
    std::function<void(int)> m_exit;
    std::function<void(const QString&)> m_report;
    QStringList m_openArguments = openArguments;
    platform::ProcessExitWatch m_watch;
};
