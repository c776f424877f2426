#pragma once

#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/ProcessLauncher.h"
#include "platform/ProgramProcesses.h"
#include "platform/Workspace.h"

#include <QString>

#include <functional>
#include <memory>

// The login-item helper as a running program, as the relaunch guard handles it: whether one runs,
// opening it in the background, asking every copy to end, and word of each end. GUI thread only.
class RelaunchHelperControl {
public:
    virtual ~RelaunchHelperControl() = default;

    virtual bool isRunning() const = 0;
    // Opens the helper bundle without bringing it forward; false when it could not be started.
    virtual bool open(const QString& helperBundlePath) = 0;
    // A polite request to every running copy.
    virtual void terminateAll() = 0;
    // `ended` runs at each end of a helper for as long as the returned handle lives.
    [[nodiscard]] virtual std::shared_ptr<void> observeEnds(std::function<void()> ended) = 0;
};

// The helper among the session's applications of the simulated workspace (tests and trial runs that
// keep every program simulated).
class WorkspaceRelaunchHelperControl final : public RelaunchHelperControl {
public:
    WorkspaceRelaunchHelperControl(platform::Workspace& workspace, platform::NotificationCenter& workspaceCenter,
                                   QString helperBundleIdentifier);

    bool isRunning() const override;
    bool open(const QString& helperBundlePath) override;
    void terminateAll() override;
    std::shared_ptr<void> observeEnds(std::function<void()> ended) override;

private:
    platform::Workspace& m_workspace;
    platform::NotificationCenter& m_center;
    QString m_identifier;
};

// The helper as a real program: found in the process table by its executable
// (<helper bundle>/Contents/MacOS/VeskRuzavHelper), started as a process of its own, asked to end with
// SIGTERM, and its ends waited on as ProcessExitWatch does.
class ProcessRelaunchHelperControl final : public RelaunchHelperControl {
public:
    static constexpr const char* programName = "VeskRuzavHelper";

    ProcessRelaunchHelperControl(QString helperBundlePath, platform::ProgramProcesses& table, platform::Clock& clock,
                                 platform::ProcessLauncher& launcher);

    bool isRunning() const override;
    bool open(const QString& helperBundlePath) override;
    void terminateAll() override;
    std::shared_ptr<void> observeEnds(std::function<void()> ended) override;

private:
    QString m_executable;
    platform::ProgramProcesses& m_table;
    platform::Clock& m_clock;
    platform::ProcessLauncher& m_launcher;
    std::weak_ptr<platform::ProcessExitWatch> m_watch;
};
