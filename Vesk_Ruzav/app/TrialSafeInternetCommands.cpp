/*
 * Lets a trial script install Safe Internet and make its resolvers fail or a captive portal
 * appear, and prints the changes of mode and status that follow. Before each application start,
 * prepare gives it either the endpoints of local servers or unreachable ones; after the start,
 * attach listens to its monitor and status. Script lines then arrive in run. All commands but
 * safe-internet need m_network, which is made at most once and kept across restarts.
 */
#include "app/TrialSafeInternetCommands.h"

#include "app/TrialNetwork.h"
#include "app/VeskRuzavMacApp.h"
#include "safe-internet/DnsSettingsCalls.h"
#include "safe-internet/ResolverStore.h"
#include "safe-internet/SafeInternetMonitor.h"
#include "safe-internet/SafeInternetStatus.h"

#include "platform/Console.h"
#include "platform/Platform.h"

#include <QPointer>
#include <QUuid>

using platform::consoleLine;

namespace {

QString modeLine(SafeInternetMode mode)
{
    // The switch has no default, so a compiler can warn when a mode is added without a text. The
    // empty string after it is reached only by a value outside the enum.
    switch (mode) {
    case SafeInternetMode::active: return QStringLiteral("Safe Internet: active (the chosen resolver filters)");
    case SafeInternetMode::portal: return QStringLiteral("Safe Internet: portal (filtering is off so that a login page opens)");
    case SafeInternetMode::veskDown: return QStringLiteral("Safe Internet: fallback (the fallback resolver filters)");
    }
    return {};
}

QString stateText(SafeInternetStatus::State state)
{
    // Written without a default for the same reason as in modeLine.
    switch (state) {
    case SafeInternetStatus::State::off: return QStringLiteral("off");
    case SafeInternetStatus::State::pendingSetup: return QStringLiteral("waiting for the user to enable it");
    case SafeInternetStatus::State::on: return QStringLiteral("on");
    case SafeInternetStatus::State::paused: return QStringLiteral("paused");
    }
    return {};
}

} // namespace

TrialSafeInternetCommands::TrialSafeInternetCommands(std::function<VeskRuzavMacApp*()> app, QObject* parent)
    : QObject(parent)
    , m_app(std::move(app))
{
}

TrialSafeInternetCommands::~TrialSafeInternetCommands() = default;

void TrialSafeInternetCommands::registerCommands(TrialCommandRegistry& registry)
{
    // The handler keeps a pointer to this object, so the registry must not be used after the
    // object is gone.
    const auto handler = [this](int line, const QString& command, const QStringList& arguments) {
        run(line, command, arguments);
    };
    // Gives every command here the same handler and the same check; both tell the commands apart
    // by name.
    const auto add = [&](const char* name, TrialCommandRegistry::Arity arity, const char* usage) {
        registry.add(QString::fromLatin1(name), arity, QString::fromUtf8(usage), handler, &checkArguments);
    };
    add("safe-internet-servers", {0, 0}, "local servers stand for the resolvers and the captive-portal check");
    add("safe-internet", {1, 1}, "on  the selected resolver's configuration is installed and enabled");
    add("resolver", {1, 1}, "up|down  the user's resolver answers, or drops every connection");
    add("fallback", {1, 1}, "up|down  the same for the fallback resolver");
    add("portal", {1, 1}, "on|off  a captive portal intercepts every request, or is gone");
}

// safe-internet-servers matches no branch, so arguments[0] is not read for the one command that
// has no argument.
std::optional<QString> TrialSafeInternetCommands::checkArguments(const QString& command, const QStringList& arguments)
{
    if (command == QLatin1String("portal")) {
        if (arguments[0] != QLatin1String("on") && arguments[0] != QLatin1String("off"))
            return QStringLiteral("%1 is 'on' or 'off', not '%2'").arg(command, arguments[0]);
    } else if (command == QLatin1String("resolver") || command == QLatin1String("fallback")) {
        if (arguments[0] != QLatin1String("up") && arguments[0] != QLatin1String("down"))
            return QStringLiteral("%1 is 'up' or 'down', not '%2'").arg(command, arguments[0]);
    } else if (command == QLatin1String("safe-internet")) {
        if (arguments[0] != QLatin1String("on"))
            return QStringLiteral("safe-internet takes 'on', not '%1'").arg(arguments[0]);
    }
    return std::nullopt;
}

void TrialSafeInternetCommands::prepare(const QStringList& commandsInScript, bool again)
{
    // Needs an application that exists but has not started. TrialRun calls this from its
    // constructor and again on a restart, with one in place both times.
    VeskRuzavMacApp& app = *m_app();
    // The monitor reads its endpoints when it is built: the servers and their settings come first.
    if (!again && commandsInScript.contains(QStringLiteral("safe-internet-servers")) && !app.platform().isDnsSimulated()) {
        // The local servers follow the simulated configuration only.
        consoleLine(QStringLiteral("trial: the local Safe Internet servers follow the simulated DNS configuration, "
                                   "and this run's is a daemon's: they are not started"));
    } else if (!again && commandsInScript.contains(QStringLiteral("safe-internet-servers"))) {
        m_network = std::make_unique<TrialNetwork>();
        if (m_network->start()) {
            // Followed once only: a restart moves the same platform into the new application, so
            // the manager and the notification centre stay the same objects.
            m_network->followConfiguration(app.platform().simulatedDnsSettingsManager(), app.platform().defaultCenter());
        } else {
            consoleLine(QStringLiteral("trial: the local Safe Internet servers could not start"));
            // Dropping the servers sends a failed start down the same path as a script that never
            // asked for them.
            m_network.reset();
        }
    }
    // Done for each application, restarted ones included, because the lookup and the endpoints are
    // set on the application object.
    if (m_network) {
        app.setNameLookup(m_network->nameLookup());
        app.setSafeInternetEndpoints(m_network->endpoints());
    } else {
        // Without servers the application is still given a lookup and endpoints of the trial's
        // own, so it does not use its usual ones.
        app.setNameLookup(TrialNetwork::silentNameLookup());
        app.setSafeInternetEndpoints(TrialNetwork::unreachableEndpoints());
    }
}

void TrialSafeInternetCommands::attach()
{
    VeskRuzavMacApp& app = *m_app();
    // The simulated system settings' stored switch; a run on the daemon's configuration reads the
    // manager's working copy, which follows the daemon's.
    platform::DnsSettingsManager& dnsSettings = app.platform().dnsSettingsManager();
    // Null on a daemon's configuration, which is how the lambda below knows which switch to read.
    platform::SimulatedDnsSettingsManager* simulated
        = app.platform().isDnsSimulated() ? &app.platform().simulatedDnsSettingsManager() : nullptr;
    const SafeInternetMonitor& monitor = app.safeInternetMonitor();
    // The lambda refers to objects of the current application. The connection ends with the
    // monitor that sends the signal, so it is not called for an application that was replaced.
    connect(&monitor, &SafeInternetMonitor::tickFinished, this, [this, &dnsSettings, simulated, &monitor] {
        const bool on = simulated ? simulated->stored() && simulated->stored()->enabled : dnsSettings.isEnabled();
        if (!on) {
            // Forgetting the mode while the switch is off means it is printed again when the
            // switch returns, even if it is the same: active, off, active prints the active line
            // twice.
            m_shownMode.reset();
            return;
        }
        // An empty optional equals no mode, so the first tick with the switch on prints a line.
        // After that only a change does, and not every tick.
        if (m_shownMode == monitor.machine().mode)
            return;
        m_shownMode = monitor.machine().mode;
        consoleLine(modeLine(*m_shownMode));
    });
    const SafeInternetStatus& status = app.safeInternetStatus();
    connect(&status, &SafeInternetStatus::stateChanged, this, [&status] {
        consoleLine(QStringLiteral("Safe Internet status: %1").arg(stateText(status.state())));
    });
}

// The order of the tests matters: safe-internet comes before the test for m_network because it
// works without the local servers, and the branches after that test use m_network unchecked.
void TrialSafeInternetCommands::run(int line, const QString& command, const QStringList& args)
{
    if (!m_app()) {
        consoleLine(QStringLiteral("trial: line %1: no application to drive").arg(line));
    } else if (command == QLatin1String("safe-internet")) {
        // The returned task is not awaited. The coroutine goes on by itself after its first
        // suspension, so the next script line can run before the configuration is saved.
        turnOn(line);
    } else if (!m_network) {
        consoleLine(QStringLiteral("trial: line %1: the local Safe Internet servers are not running").arg(line));
    } else if (command == QLatin1String("safe-internet-servers")) {
        addOwnResolver();
    } else if (command == QLatin1String("resolver")) {
        // checkArguments has let only "up" or "down" through, so anything other than "up" means
        // down; fallback and portal work the same way.
        m_network->setResolverUp(args[0] == QLatin1String("up"));
    } else if (command == QLatin1String("fallback")) {
        m_network->setFallbackUp(args[0] == QLatin1String("up"));
    } else {
        m_network->setPortal(args[0] == QLatin1String("on"));
    }
}

void TrialSafeInternetCommands::addOwnResolver()
{
    auto& platform = m_app()->platform();
    // Printed so that a person watching can tell the servers' addresses.
    consoleLine(QStringLiteral("trial: resolver %1, fallback %2, captive-portal check %3")
                    .arg(m_network->resolverURL().toString(), m_network->fallbackIPv4URL().toString(),
                         m_network->captiveCheckURL().toString()));
    // What a user does to use a resolver of their own: add it to the list and select it.
    ResolverStore store(platform.standardDefaults(), platform.clock());
    Resolver own;
    own.id = QUuid::createUuid();
    // Any level but none would do for turnOn, which refuses a resolver that does not protect.
    own.level = ProtectionLevel::strong;
    own.configuration = Configuration::dnsOverHTTPS({{}, m_network->resolverURL()});
    // The list is read, extended and written back, so resolvers already there are kept. With a new
    // id each time, using the command twice adds two entries.
    QList<Resolver> servers = store.servers();
    servers.append(own);
    store.setServers(servers);
    // Selected after the list is stored, so the id names a resolver that is already in it. turnOn
    // finds it through a store of its own over the same defaults.
    store.setUsedID(own.id);
}

QCoro::Task<> TrialSafeInternetCommands::turnOn(int line)
{
    // This object can be destroyed while the coroutine is suspended. The guard is tested after
    // every co_await, before anything else is done.
    QPointer<TrialSafeInternetCommands> self(this);
    auto& platform = m_app()->platform();
    const std::optional<Resolver> resolver = ResolverStore(platform.standardDefaults(), platform.clock()).selectedResolver();
    // The rules are asked for only when a resolver is selected. No resolver, the level none and
    // missing rules all end in the same message.
    const auto rules = resolver ? resolver->neOnDemandRules() : std::nullopt;
    if (!resolver || resolver->level == ProtectionLevel::none || !rules) {
        consoleLine(QStringLiteral("trial: line %1: no protecting resolver is selected").arg(line));
        co_return;
    }
    // The road of the screens that switch Safe Internet on: the selected resolver's configuration is
    // saved, and the user then enables it in System Settings.
    platform::DnsSettingsManager& manager = platform.dnsSettingsManager();
    // As with macOS's own DNS settings manager, preferences are loaded before they are changed and
    // saved. An error here skips the save and is reported below.
    std::optional<platform::DnsSettingsError> error = co_await loadDnsPreferences(manager);
    if (!self)
        co_return;
    if (!error) {
        manager.setDnsSettings(resolver->configuration.dnsSettings());
        manager.setOnDemandRules(*rules);
        error = co_await saveDnsPreferences(manager);
        if (!self)
            co_return;
        // Saving what is already stored is reported as an error of its own kind. It counts as
        // success here, so a second "safe-internet on" still goes on to the switch.
        if (error && platform::dnsSettingsErrors::isUnchanged(*error))
            error.reset();
    }
    if (error) {
        consoleLine(
            QStringLiteral("trial: line %1: the configuration was not saved: %2").arg(line).arg(error->localizedDescription));
        co_return;
    }
    if (platform.isDnsSimulated()) {
        // Plays the user's part in System Settings: saving alone does not enable the
        // configuration.
        platform.simulatedDnsSettingsManager().setEnabledByUser(true);
        consoleLine(QStringLiteral("trial: Safe Internet is installed and enabled in System Settings"));
        co_return;
    }
    // On a daemon's configuration the switch is the daemon's to make.
    platform.dnsConfigurationControl().setEnabledByUser(true, [](std::optional<platform::DnsSettingsError> refused) {
        // The answer arrives through a callback that captures nothing, so it does not depend on
        // this object still being there.
        consoleLine(refused ? QStringLiteral("trial: the daemon did not switch Safe Internet on: ") + refused->localizedDescription
                            : QStringLiteral("trial: Safe Internet is installed and switched on by the daemon"));
    });
}
