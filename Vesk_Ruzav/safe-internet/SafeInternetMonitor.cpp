/*
 * Runs the periodic check that keeps the system DNS configuration matched to the resolvers that
 * answer. A one-shot timer starts a tick, which reads the configuration, probes, lets the machine
 * decide, writes a confirmed change and publishes the paused and cut-off flags; the next timer is
 * set once it ends. A generation number marks the current timer, so work begun under a replaced
 * one stops before deciding, and a busy flag keeps ticks from overlapping. The object may be
 * destroyed during an await, so the coroutines test a QPointer before using members again.
 * Quitting in strict mode ends the cycle and makes one last repair.
 */
#include "safe-internet/SafeInternetMonitor.h"

#include "platform/Analytics.h"
#include "platform/Defaults.h"
#include "platform/NetworkPathMonitor.h"
#include "safe-internet/DnsSettingsCalls.h"

#include <QMetaObject>
#include <QPointer>

#include <variant>

namespace {

SafeInternetMonitor* sharedSafeInternetMonitor = nullptr;

QString probeText(std::optional<bool> value)
{
    return value ? (*value ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("none");
}

} // namespace

SafeInternetMonitor::SafeInternetMonitor(platform::Clock& clock, platform::Defaults& standardDefaults,
                                         platform::Keychain& keychain, platform::DnsSettingsManager& settingsManager,
                                         SafeInternetHealthProbes probes, SafeInternetStrictRule strictRule,
                                         std::unique_ptr<platform::NetworkPathMonitor> path,
                                         platform::AnalyticsClient& analytics, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_settings(settingsManager)
    , m_resolvers(standardDefaults, clock)
    , m_allowance(keychain, standardDefaults)
    , m_probes(std::move(probes))
    , m_strictRule(std::move(strictRule))
    , m_analytics(analytics)
    , m_logger{QString::fromLatin1(logTag)}
    , m_path(std::move(path))
{
    // Loading comes first so that accrual continues from the kept state; saving at once keeps the
    // result even if no tick follows.
    m_allowance.loadState(m_machine);
    m_machine.accruePortalTime(m_clock.now(), m_clock.timeZone());
    m_allowance.saveState(m_machine);
}

SafeInternetMonitor::~SafeInternetMonitor()
{
    if (m_path)
        m_path->cancel();
    // Destroying an instance that is not the installed one leaves the shared pointer alone.
    if (sharedSafeInternetMonitor == this)
        sharedSafeInternetMonitor = nullptr;
}

SafeInternetMonitor* SafeInternetMonitor::shared() { return sharedSafeInternetMonitor; }
void SafeInternetMonitor::setShared(SafeInternetMonitor* instance) { sharedSafeInternetMonitor = instance; }

void SafeInternetMonitor::setStatusRefresh(std::function<void()> refresh) { m_statusRefresh = std::move(refresh); }
void SafeInternetMonitor::setStatusReport(std::function<void(bool)> report) { m_statusReport = std::move(report); }

void SafeInternetMonitor::start()
{
    if (m_hasLoop)
        return;
    QPointer<SafeInternetMonitor> self(this);
    m_path->start([self] {
        if (self)
            self->handlePathUpdate();
    });
    schedule(false, platform::Duration(0));
}

void SafeInternetMonitor::handlePathUpdate()
{
    QPointer<SafeInternetMonitor> self(this);
    // Queued, so the timer state is touched on a later pass of this object's event loop, whatever
    // context the path callback came from.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->schedule(false, earlyInterval);
        },
        Qt::QueuedConnection);
}

std::optional<QDateTime> SafeInternetMonitor::nextTickAt() const { return m_hasLoop ? m_fireAt : std::nullopt; }

void SafeInternetMonitor::schedule(bool force, platform::Duration after)
{
    const QDateTime target = m_clock.now().addMSecs(after.count());
    if (!force) {
        if (m_busy) {
            m_rerun = true;
            return;
        }
        // Example: with a tick due in 2 seconds, a request for 3 seconds is dropped; with one due
        // in 40, the timer is replaced and the tick comes in 3.
        if (m_hasLoop && m_fireAt && *m_fireAt <= target)
            return;
    }
    m_loop.reset();
    m_hasLoop = true;
    m_fireAt = target;
    // Raising the number before making the timer turns callbacks of the earlier one stale: fire
    // returns at once, and a tick still awaiting its probes stops before it decides.
    const std::uint64_t generation = ++m_loopGeneration;
    m_loop = m_clock.singleShot(after, [this, generation] { fire(generation); });
}

QCoro::Task<> SafeInternetMonitor::fire(std::uint64_t generation)
{
    if (generation != m_loopGeneration || m_quitting)
        co_return;
    QPointer<SafeInternetMonitor> self(this);
    // Cleared before the tick so that the past due time cannot make schedule drop the follow-up
    // request from finishEarly.
    m_fireAt.reset();
    co_await tick(generation);
    // A changed generation means a timer was already set during the tick, such as the 3-second
    // rerun; scheduling here would replace it with a later one.
    if (!self || generation != m_loopGeneration || m_quitting)
        co_return;
    // A nonzero streak is a change seen once, so its confirming tick comes after 5 seconds instead
    // of 60.
    schedule(true, m_machine.streak > 0 ? platform::Duration(confirmationInterval) : platform::Duration(normalInterval));
}

bool SafeInternetMonitor::prepareForQuit(std::function<void()> reply)
{
    if (!m_strictRule.isStrict())
        return false;
    // Set before any waiting: a suspended tick meets this flag or the raised generation at its
    // next check and neither starts a switch nor sets a new timer.
    m_quitting = true;
    m_loop.reset();
    m_hasLoop = false;
    m_fireAt.reset();
    ++m_loopGeneration;
    // Whichever comes first, the repair or the deadline, answers; the other finds nothing left to call.
    auto once = std::make_shared<std::function<void()>>();
    *once = [reply = std::move(reply)]() mutable {
        if (!reply)
            return;
        // The callback is moved out and emptied before the call, so a second call, even one made
        // from inside the answer, finds nothing.
        auto answer = std::move(reply);
        reply = nullptr;
        answer();
    };
    // The deadline is armed before the repair and keeps running while restoreWhenIdle polls, so a
    // slow tick or save cannot hold up the quit beyond it.
    m_quitDeadline = m_clock.singleShot(quitDeadline, [once] { (*once)(); });
    restoreWhenIdle(once);
    return true;
}

void SafeInternetMonitor::restoreWhenIdle(std::shared_ptr<std::function<void()>> reply)
{
    // A running tick is suspended in its awaits: look again shortly rather than block the thread it needs.
    if (m_busy) {
        m_quitPoll = m_clock.singleShot(quitBusyPoll, [this, reply] { restoreWhenIdle(reply); });
        return;
    }
    restoreBeforeQuit(std::move(reply));
}

QCoro::Task<> SafeInternetMonitor::restoreBeforeQuit(std::shared_ptr<std::function<void()>> reply)
{
    QPointer<SafeInternetMonitor> self(this);
    const std::optional<Configuration> configuration = co_await currentConfiguration();
    // The reply is held outside the object, so the quit is answered even when the monitor is gone.
    if (!self) {
        (*reply)();
        co_return;
    }
    // A disconnect rule would outlast the process with no tick to take it back; in the other two
    // modes a resolver is in force, so they are left as they are.
    if (configuration && configuration->mode == Mode::portal) {
        m_settings.setDnsSettings(platform::DnsSettings(settingsForMode(Mode::active, configuration->url)));
        m_settings.setOnDemandRules({});
        const std::optional<platform::DnsSettingsError> error = co_await saveDnsPreferences(m_settings);
        if (self) {
            if (error) {
                log(LogLevel::error,
                    QStringLiteral("could not remove the portal rule before quit: %1").arg(error->localizedDescription));
            } else {
                m_machine.mode = Mode::active;
                m_allowance.saveState(m_machine);
                log(LogLevel::info, QStringLiteral("portal rule removed before quit"));
            }
        }
    }
    (*reply)();
}

void SafeInternetMonitor::finishEarly()
{
    // The flag must fall before schedule runs, since an unforced request made while busy would
    // just set m_rerun again and start no timer.
    m_busy = false;
    if (m_rerun) {
        m_rerun = false;
        schedule(false, earlyInterval);
    }
    emit tickFinished();
}

bool SafeInternetMonitor::isBypassed() const
{
    // A mode other than active counts at once, while failed filter checks in active need two ticks
    // in a row.
    return m_machine.mode != Mode::active || m_bypassTicks >= bypassedTicks;
}

QCoro::Task<> SafeInternetMonitor::tick(std::uint64_t generation)
{
    if (m_quitting || m_busy)
        co_return;
    m_busy = true;
    QPointer<SafeInternetMonitor> self(this);

    // Without a network the probes would fail and be counted as votes for a change, so the tick
    // ends before it reaches the machine.
    if (!m_path->isSatisfied()) {
        finishEarly();
        co_return;
    }

    const std::optional<Configuration> configuration = co_await currentConfiguration();
    if (!self)
        co_return;
    if (!configuration) {
        // A failed load lands here too. With no configuration to look after, both flags are
        // cleared; m_launched stays as it is, so the launch rule waits for a tick that finds one.
        m_machine.mode = Mode::active;
        m_bypassTicks = 0;
        m_allowance.saveState(m_machine);
        setCutOff(false);
        setPaused(false);
        finishEarly();
        co_return;
    }

    // Taken before correctMode, so a mode changed outside this class also shows up as a flip at
    // the end of the tick.
    const bool bypassedAtStart = isBypassed();
    // Correcting first charges the time since the last tick according to the mode the system
    // shows, not the one remembered.
    m_machine.correctMode(configuration->mode);
    m_machine.accruePortalTime(m_clock.now(), m_clock.timeZone());
    m_allowance.saveState(m_machine);
    // This has to follow correctMode, which would drop the seeded vote when the modes differ.
    if (!m_launched) {
        m_launched = true;
        m_machine.applyLaunchRule();
    }

    Probes probes;
    probes.vesk = co_await m_probes.probeResolver(configuration->url);
    if (!self)
        co_return;
    // The other probes matter only after this failure: wantedMode picks active as soon as vesk is
    // true.
    if (!probes.vesk) {
        // All three at once: each task starts running when it is made.
        QCoro::Task<std::optional<bool>> portal = m_probes.checkCaptivePortal();
        QCoro::Task<bool> fallbackV4 = m_probes.probeResolver(m_probes.endpoints().fallbackIPv4URL);
        QCoro::Task<bool> fallbackV6 = m_probes.probeResolver(m_probes.endpoints().fallbackIPv6URL);
        probes.apple = co_await portal;
        const bool v4 = co_await fallbackV4;
        const bool v6 = co_await fallbackV6;
        if (!self)
            co_return;
        // One answering address family is enough, as a network may carry just IPv4 or just IPv6.
        probes.fallback = v4 || v6;
        log(LogLevel::info, QStringLiteral("Vesk unreachable in %1: vesk=false apple=%2 fallback=%3")
                                .arg(safeInternetModeRawValue(m_machine.mode), probeText(probes.apple),
                                     probeText(probes.fallback)));
    }

    if (m_quitting || generation != m_loopGeneration) {
        finishEarly();
        co_return;
    }

    const bool strict = m_strictRule.isStrict();
    // decide overwrites the mode and clears the vote, so the copy is what a failed switch is
    // undone from.
    const Machine before = m_machine;
    if (m_machine.decide(probes, strict)) {
        const bool switched = co_await switchMode(m_machine.mode, before.mode);
        if (!self)
            co_return;
        if (!switched) {
            // Restoring the vote as well lets the next tick that wants the same mode reach a
            // streak of 2 and try again, and the nonzero streak brings that tick in 5 seconds.
            m_machine.mode = before.mode;
            m_machine.streak = before.streak;
            m_machine.pending = before.pending;
        }
    }

    // Finishing the tick.
    m_allowance.saveState(m_machine);
    // False while a portal login is still possible: an intercepted check with 600 seconds spent
    // gives false, with 1800 spent gives true. Cut off therefore means strict, nothing answering
    // and no portal time to offer.
    const bool portalLeft = !(probes.apple == std::optional<bool>(false)
                              && m_machine.spent < SafeInternetMachine::portalAllowanceSeconds);
    setCutOff(m_machine.mode == Mode::active && !probes.vesk && strict && !probes.fallback && portalLeft);

    bool filterChecked = false;
    bool filterWorks = false;
    if (m_machine.mode != Mode::active || !probes.vesk) {
        m_bypassTicks = 0;
    } else {
        filterChecked = true;
        filterWorks = co_await m_probes.filterInEffect();
        if (!self)
            co_return;
        if (filterWorks) {
            m_bypassTicks = 0;
        } else {
            log(LogLevel::error,
                QStringLiteral("Vesk answers but the canary resolves unfiltered — another DNS path is winning"));
            ++m_bypassTicks;
        }
    }

    // Comparing with the start of the tick reports a flip once instead of on each tick that stays
    // bypassed.
    if (isBypassed() != bypassedAtStart)
        reportStatus();
    // One failed filter check is enough to pause, although the bypassed state needs two.
    setPaused(!(filterChecked && filterWorks));
    finishEarly();
}

QCoro::Task<std::optional<SafeInternetMonitor::Configuration>> SafeInternetMonitor::currentConfiguration()
{
    QPointer<SafeInternetMonitor> self(this);
    const std::optional<platform::DnsSettingsError> error = co_await loadDnsPreferences(m_settings);
    if (!self || error)
        co_return std::nullopt;
    const std::optional<platform::DnsSettings> settings = m_settings.dnsSettings();
    if (!m_settings.isEnabled() || !settings)
        co_return std::nullopt;
    const auto* doh = std::get_if<platform::DnsOverHttpsSettings>(&*settings);
    if (!doh)
        co_return std::nullopt;
    const std::optional<QUrl> url = selectedResolverServerURL();
    if (!url)
        co_return std::nullopt;
    // The URL is the selected resolver's, not the one in force: in veskDown the system holds the
    // fallback's, and the probe must test the resolver to return to.
    co_return Configuration{modeOfConfiguration(m_settings.onDemandRules(), doh->serverURL), *url};
}

SafeInternetMonitor::Mode SafeInternetMonitor::modeOfConfiguration(const QList<platform::DnsOnDemandRule>& rules,
                                                                   const std::optional<QUrl>& serverURL) const
{
    if (serverURL && *serverURL == m_probes.endpoints().fallbackURL)
        return Mode::veskDown;
    for (const platform::DnsOnDemandRule& rule : rules) {
        if (rule.action == platform::OnDemandRuleAction::disconnect)
            return Mode::portal;
    }
    return Mode::active;
}

platform::DnsOverHttpsSettings SafeInternetMonitor::settingsForMode(Mode mode, const QUrl& selectedURL) const
{
    if (mode == Mode::veskDown)
        return {m_probes.endpoints().fallbackServers, m_probes.endpoints().fallbackURL};
    return {{}, selectedURL};
}

std::optional<QUrl> SafeInternetMonitor::selectedResolverServerURL() const
{
    const std::optional<Resolver> resolver = m_resolvers.selectedResolver();
    if (!resolver || resolver->level == ProtectionLevel::none)
        return std::nullopt;
    const DoHConfiguration* doh = resolver->configuration.doh();
    if (!doh)
        return std::nullopt;
    return doh->serverURL;
}

QCoro::Task<bool> SafeInternetMonitor::switchMode(Mode newMode, Mode oldMode)
{
    QPointer<SafeInternetMonitor> self(this);
    const std::optional<Configuration> configuration = co_await currentConfiguration();
    if (!self)
        co_return false;
    // The configuration is read again because it may have changed while the probes ran; a mismatch
    // is left untouched, and false makes tick restore its earlier vote.
    if (!configuration || configuration->mode != oldMode || m_quitting) {
        log(LogLevel::info, QStringLiteral("profile changed during the probes; re-evaluating next tick"));
        co_return false;
    }
    m_settings.setDnsSettings(platform::DnsSettings(settingsForMode(newMode, configuration->url)));
    // The list is written even when empty: a leftover disconnect rule would make
    // modeOfConfiguration read portal again after a return to active.
    QList<platform::DnsOnDemandRule> rules;
    if (newMode == Mode::portal)
        rules.append(platform::DnsOnDemandRule{platform::OnDemandRuleAction::disconnect});
    m_settings.setOnDemandRules(rules);

    const std::optional<platform::DnsSettingsError> error = co_await saveDnsPreferences(m_settings);
    if (!self)
        co_return false;
    const QString from = safeInternetModeRawValue(oldMode);
    const QString to = safeInternetModeRawValue(newMode);
    if (error) {
        log(LogLevel::error, QStringLiteral("could not switch to %1: %2").arg(to, error->localizedDescription));
        co_return false;
    }
    log(LogLevel::info, QStringLiteral("%1 → %2").arg(from, to));
    // Captured after a successful save, so failed attempts are not counted as mode changes.
    m_analytics.capture(QString::fromLatin1(modeChangedEvent), {{QStringLiteral("from"), from}, {QStringLiteral("to"), to}});
    co_return true;
}

void SafeInternetMonitor::setPaused(bool paused)
{
    if (m_isPaused == paused)
        return;
    // Stored before the signal and the refresh, so whoever reads isPaused from them gets the new
    // value.
    m_isPaused = paused;
    emit isPausedChanged();
    if (m_statusRefresh)
        m_statusRefresh();
}

void SafeInternetMonitor::setCutOff(bool cutOff)
{
    if (m_isCutOff == cutOff)
        return;
    m_isCutOff = cutOff;
    emit isCutOffChanged();
}

void SafeInternetMonitor::reportStatus()
{
    if (!m_statusReport)
        return;
    // Queued with its own copy of the callback, so the report runs after the tick has finished and
    // is dropped if the monitor is destroyed first.
    QMetaObject::invokeMethod(
        this, [report = m_statusReport] { report(false); }, Qt::QueuedConnection);
}

void SafeInternetMonitor::log(LogLevel level, const QString& message) const { m_logger.log(level, message); }
