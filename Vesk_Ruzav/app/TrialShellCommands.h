#pragma once

#include "platform/TrialCommands.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class TrialHttpServer;

namespace platform {
class Timer;
}
class VeskRuzavMacApp;

// The application shell's commands of a trial run:
//
//   onboarded                  the user finishes the first-run steps ("Get Started")
//   open <url>                 an address in the application's own scheme is opened (as the desktop
//                              would hand it over); the screen it leads to is printed
//   quit-app                   the user asks the application to quit (the quit policy answers)
//   session-end                the desktop session ends (logout, restart or shutdown)
//   emergency-quit             the user quits through the emergency quit and confirms its countdown
//                              (to any other quit of a protected application the user answers
//                              "Keep protection on")
//   erase <code>               the hidden erase chord, then <code> typed into its prompt
//   update-feed good|bad       a local update feed offers a newer version, signed with the build's
//                              signing key (VESK_TRIAL_SIGNING_KEY names its file) or with a stranger's
//   update-check               the user checks for updates; prints what the updater found and did
//
// While a trial runs, a quit that goes ahead is printed and the run goes on (a later "restart" starts
// the application again); "end" ends the run.
class TrialShellCommands : public QObject, public TrialCommandArea {
    Q_OBJECT
public:
    // Names the file holding the build's signing key, with which "update-feed signed" signs its archive.
    static constexpr const char* signingKeyVariable = "VESK_TRIAL_SIGNING_KEY";

    // `app` is the application the run drives now (none while a script is only read).
    explicit TrialShellCommands(std::function<VeskRuzavMacApp*()> app, QObject* parent = nullptr);
    ~TrialShellCommands() override;

    // Follows a started application (again after each restart).
    void attach() override;
    // Each command holds the script until it is done.
    void registerCommands(TrialCommandRegistry& registry) override;

private:
    static std::optional<QString> checkArguments(const QString& command, const QStringList& arguments);
    // Runs one of the commands above; `done` is called when the script may go on (at once, or when an
    // asynchronous command has printed its outcome).
    void run(int line, const QString& command, const QStringList& arguments, std::function<void()> done);
    void printScreen();
    QCoro::Task<> checkForUpdates(std::function<void()> done);
    bool serveFeed(int line, bool signedByBuild);

    std::function<VeskRuzavMacApp*()> m_app;
    std::unique_ptr<TrialHttpServer> m_feed;
    QByteArray m_feedJson;
    QByteArray m_archive;
    QString m_lastScreen;
    // The next emergency-quit confirmation is answered yes (only the emergency-quit command does).
    bool m_confirmEmergencyQuit = false;
    std::unique_ptr<platform::Timer> m_eraseDeadline;
};
