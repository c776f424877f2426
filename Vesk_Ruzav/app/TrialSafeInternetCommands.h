#pragma once

#include "platform/TrialCommands.h"
#include "safe-internet/SafeInternetMachine.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>
#include <memory>

class TrialNetwork;
class VeskRuzavMacApp;

// Safe Internet's commands of a trial run. Every change of the Safe Internet mode and status is
// printed as one line.
//
//   safe-internet-servers  local servers on 127.0.0.1 (see TrialNetwork) stand for the user's own
//                          resolver, the fallback resolver and the captive-portal check; the user adds
//                          that resolver and selects it
//   safe-internet on       the selected resolver's configuration is installed and the user enables it in
//                          System Settings
//   resolver up|down       the user's resolver answers, or drops every connection
//   fallback up|down       the same for the fallback resolver
//   portal on|off          a captive portal intercepts every request, or is gone
//
// The servers start before the application does, when the script names "safe-internet-servers", so
// that the monitor is built with their addresses.
class TrialSafeInternetCommands : public QObject, public TrialCommandArea {
    Q_OBJECT
public:
    // `app` is the application the run drives now (none while a script is only read).
    explicit TrialSafeInternetCommands(std::function<VeskRuzavMacApp*()> app, QObject* parent = nullptr);
    ~TrialSafeInternetCommands() override;

    void registerCommands(TrialCommandRegistry& registry) override;
    void prepare(const QStringList& commandsInScript, bool again) override;
    void attach() override;

private:
    static std::optional<QString> checkArguments(const QString& command, const QStringList& arguments);
    void run(int line, const QString& command, const QStringList& arguments);
    void addOwnResolver();
    QCoro::Task<> turnOn(int line);

    std::function<VeskRuzavMacApp*()> m_app;
    // The local servers, when the script uses them and they could start.
    std::unique_ptr<TrialNetwork> m_network;
    // The mode last printed; none while no configuration is in force.
    std::optional<SafeInternetMode> m_shownMode;
};
