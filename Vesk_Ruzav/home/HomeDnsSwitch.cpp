/*
 * Keeps the home screen's protection level and on/off state in step with the system's DNS
 * configuration. loadDNSStatus() reads the configuration and applyLoad() compares it with the last
 * known state, which is where switching on, switching off and removal are noticed. Choosing a
 * level goes through installResolver() to finishSave(), or through removeDNSSettings(). The stored
 * used ID names the selected resolver, and the level shown is derived from it. Answers may come
 * after this object is gone, so the callbacks hold a QPointer and test it first.
 */
#include "home/HomeDnsSwitch.h"

#include "platform/Analytics.h"
#include "platform/Console.h"
#include "platform/Defaults.h"
#include "platform/DnsConfigurationControl.h"
#include "safe-internet/ResolverStore.h"

#include <QPointer>

#include <algorithm>

namespace {

// The printed form of an address list: ["a", "b"].
QString printedList(const QStringList& items)
{
    QStringList quoted;
    for (const QString& item : items)
        quoted << QLatin1Char('"') + item + QLatin1Char('"');
    return QLatin1Char('[') + quoted.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

HomeDnsSwitch::HomeDnsSwitch(Services services, Hooks hooks, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_hooks(std::move(hooks))
{
}

HomeDnsSwitch::~HomeDnsSwitch() = default;

QList<Resolver> HomeDnsSwitch::servers() const
{
    // A store is built for each call, so no copy of the list is kept here. Without defaults or a
    // clock the answer is empty, and lookups simply find nothing.
    if (!m_services.standardDefaults || !m_services.clock)
        return {};
    return ResolverStore(*m_services.standardDefaults, *m_services.clock).servers();
}

std::optional<QUuid> HomeDnsSwitch::usedID() const
{
    if (!m_services.standardDefaults || !m_services.clock)
        return std::nullopt;
    return ResolverStore(*m_services.standardDefaults, *m_services.clock).usedID();
}

void HomeDnsSwitch::setUsedID(const std::optional<QUuid>& id)
{
    if (m_services.standardDefaults && m_services.clock)
        ResolverStore(*m_services.standardDefaults, *m_services.clock).setUsedID(id);
}

void HomeDnsSwitch::setShowSafeInternetCongrats(bool shown)
{
    // Done before the equality test: a hide that arrives while the flag is still false must also
    // drop the timer waiting to raise it.
    if (!shown)
        m_congratsTimer.reset();
    if (m_showCongrats == shown)
        return;
    m_showCongrats = shown;
    emit showSafeInternetCongratsChanged();
}

QString HomeDnsSwitch::levelCaseName(ProtectionLevel level)
{
    switch (level) {
    case ProtectionLevel::none:
        return QStringLiteral("none");
    case ProtectionLevel::strong:
        return QStringLiteral("strong");
    case ProtectionLevel::moderate:
        return QStringLiteral("moderate");
    case ProtectionLevel::weak:
        return QStringLiteral("weak");
    }
    // Reached only by a value outside the four enumerators.
    return QStringLiteral("none");
}

void HomeDnsSwitch::record(const char* event, const QVariantMap& properties)
{
    if (m_services.analytics)
        m_services.analytics->capture(QString::fromLatin1(event), properties);
}

void HomeDnsSwitch::log(LogLevel level, const QString& message) const
{
    m_logger.log(level, message);
}

void HomeDnsSwitch::loadDNSStatus()
{
    if (!m_services.manager)
        return;
    QPointer<HomeDnsSwitch> self(this);
    m_services.manager->loadFromPreferences([self](std::optional<platform::DnsSettingsError> error) {
        if (self)
            self->applyLoad(error);
    });
}

void HomeDnsSwitch::applyLoad(const std::optional<platform::DnsSettingsError>& error)
{
    // A failed load changes nothing, m_hasLoaded included, so the next good load still compares
    // with the last known state.
    if (error) {
        log(LogLevel::error, error->localizedDescription);
        return;
    }
    platform::DnsSettingsManager& manager = *m_services.manager;

    // While a save is under way the configuration may not exist yet, so its absence counts as a
    // removal only when m_isSaving is false.
    if (!manager.dnsSettings() && !m_isSaving) {
        // The configuration is gone (removed in the system settings, say).
        m_hasLoaded = true;
        m_isEnabled = false;
        m_selectedProtection = ProtectionLevel::none;
        // Read before the ID is cleared. It makes the event and the question happen once per
        // removal: the next load finds no ID and stays quiet, as does the load after
        // removeDNSSettings(), which clears the ID beforehand.
        const bool wasSelected = usedID().has_value();
        if (wasSelected) {
            record(disabledEvent);
            setUsedID(std::nullopt);
        }
        emit stateChanged();
        if (wasSelected && m_hooks.askForLevel)
            m_hooks.askForLevel();
        return;
    }

    checkLegacyDNSServers();

    const bool wasEnabled = m_isEnabled;
    m_isEnabled = manager.isEnabled();
    // m_hasLoaded keeps the first load from counting as a change: a configuration found enabled at
    // the start records no event, while a later step from off to on does.
    if (m_hasLoaded && !wasEnabled && m_isEnabled) {
        record(enabledEvent);
        QPointer<HomeDnsSwitch> self(this);
        // Queued, so the hook runs from the event loop after applyLoad() has stored the new state
        // and emitted stateChanged().
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (!self)
                    return;
                if (self->m_hooks.returnHome)
                    self->m_hooks.returnHome();
                if (self->m_services.clock)
                    self->m_congratsTimer = self->m_services.clock->singleShot(congratsDelay, [self] {
                        if (self)
                            self->setShowSafeInternetCongrats(true);
                    });
            },
            Qt::QueuedConnection);
    }
    if (m_hasLoaded && wasEnabled && !m_isEnabled)
        record(disabledEvent);
    m_hasLoaded = true;
    deriveSelectedProtection();
    emit stateChanged();
}

ProtectionLevel HomeDnsSwitch::storedProtection() const
{
    // No ID, or an ID that is no longer in the list, both come out as `none`.
    const std::optional<QUuid> id = usedID();
    const std::optional<Resolver> resolver = id ? resolverWithID(servers(), *id) : std::nullopt;
    return resolver ? resolver->level : ProtectionLevel::none;
}

void HomeDnsSwitch::deriveSelectedProtection()
{
    m_selectedProtection = storedProtection();
}

void HomeDnsSwitch::checkLegacyDNSServers()
{
    const std::optional<QUuid> id = usedID();
    if (!id)
        return;
    const std::optional<Resolver> resolver = resolverWithID(servers(), *id);
    if (!resolver)
        return;
    const std::optional<platform::DnsSettings> settings = m_services.manager->dnsSettings();
    if (!settings)
        return;
    // Either kind of settings carries a server list, so the visit needs no case per kind; an empty
    // list leaves nothing to replace.
    const QStringList addresses = std::visit([](const auto& s) { return s.servers; }, *settings);
    if (addresses.isEmpty())
        return;
    std::optional<QUrl> serverURL;
    // Only DNS over HTTPS gives a URL here. Other kinds leave it empty and so can't match the
    // fallback exemption below.
    if (const auto* doh = std::get_if<platform::DnsOverHttpsSettings>(&*settings))
        serverURL = doh->serverURL;
    if (serverURL && *serverURL == m_services.fallbackURL)
        return;
    platform::consoleLine(QString::fromLatin1(legacyServersLine) + printedList(addresses));
    installResolver(*resolver);
}

void HomeDnsSwitch::selectProtectionLevel(ProtectionLevel level)
{
    record(levelSelectedEvent, {{QStringLiteral("level"), levelCaseName(level)}});
    if (level == ProtectionLevel::none) {
        removeDNSSettings();
        if (m_hooks.closeLevelChoice)
            m_hooks.closeLevelChoice();
        return;
    }
    const QList<Resolver> resolvers = servers();
    // The first resolver of that level in the stored order is used. If there is none, nothing is
    // installed and the level choice stays open.
    const auto found = std::find_if(resolvers.cbegin(), resolvers.cend(),
                                    [level](const Resolver& resolver) { return resolver.level == level; });
    if (found == resolvers.cend())
        return;
    installResolver(*found, true);
    if (m_hooks.closeLevelChoice)
        m_hooks.closeLevelChoice();
    // m_isEnabled moves only in applyLoad(), so this asks about the state last loaded, not the
    // outcome of the install just started.
    if (!m_isEnabled && m_hooks.showActivationTutorial)
        m_hooks.showActivationTutorial();
}

void HomeDnsSwitch::installResolver(const Resolver& resolver, bool enable)
{
    if (!m_services.manager)
        return;
    // Set before the first asynchronous step, so that a load finishing in between does not take
    // the missing configuration for a removal. finishSave() clears it on each outcome.
    m_isSaving = true;
    emit stateChanged();
    QPointer<HomeDnsSwitch> self(this);
    platform::DnsSettingsManager* manager = m_services.manager;
    // The load's own error is ignored; the result of the save decides. The rules are fetched
    // before the manager is touched, so a resolver without usable rules leaves it as loaded.
    manager->loadFromPreferences([self, manager, resolver, enable](std::optional<platform::DnsSettingsError>) {
        if (!self)
            return;
        const std::optional<QList<platform::DnsOnDemandRule>> rules = resolver.neOnDemandRules();
        if (!rules) {
            // A configuration goes in whole or not at all.
            self->finishSave(resolver,
                             platform::dnsSettingsErrors::invalid(
                                 QStringLiteral("The resolver's on-demand rules cannot be installed")),
                             false);
            return;
        }
        manager->setDnsSettings(resolver.configuration.dnsSettings());
        manager->setOnDemandRules(*rules);
        manager->saveToPreferences([self, resolver, enable](std::optional<platform::DnsSettingsError> error) {
            if (self)
                self->finishSave(resolver, error, enable);
        });
    });
}

void HomeDnsSwitch::finishSave(const Resolver& resolver, const std::optional<platform::DnsSettingsError>& error,
                               bool enable)
{
    m_isSaving = false;
    // "Unchanged" counts as success: the system already has this configuration, so the selection
    // may name it.
    if (!error || platform::dnsSettingsErrors::isUnchanged(*error)) {
        // Only now does the selection name the installed resolver.
        setUsedID(resolver.id);
        if (!error)
            log(LogLevel::debug, QStringLiteral("DNS settings was saved"));
        deriveSelectedProtection();
        emit stateChanged();
        if (enable && m_services.control) {
            // The switch reports through the configuration's change notification; a refusal is logged and
            // the state stays what the system reports.
            QPointer<HomeDnsSwitch> self(this);
            m_services.control->setEnabledByUser(true, [self](std::optional<platform::DnsSettingsError> refused) {
                if (self && refused)
                    self->log(LogLevel::error, refused->localizedDescription);
            });
        }
        return;
    }
    // The used ID has not been touched, so the earlier selection stands. The reload then takes the
    // state from the system, with m_isSaving already false so that a missing configuration is
    // recognised.
    log(LogLevel::error, error->localizedDescription);
    emit stateChanged();
    loadDNSStatus();
}

void HomeDnsSwitch::removeDNSSettings()
{
    // Kept so that a refused removal can put the selection back.
    const std::optional<QUuid> previous = usedID();
    setUsedID(std::nullopt);
    m_selectedProtection = ProtectionLevel::none;
    emit stateChanged();
    // With nothing installed, clearing the selection was the whole job.
    if (!m_services.manager || !m_services.manager->dnsSettings())
        return;
    QPointer<HomeDnsSwitch> self(this);
    m_services.manager->removeFromPreferences([self, previous](std::optional<platform::DnsSettingsError> error) {
        if (!self)
            return;
        if (error) {
            // Refused (a lock holds Safe Internet on): the configuration stays, and so does the selection
            // that names it, so the screen does not show a level that is not in force.
            self->log(LogLevel::error, error->localizedDescription);
            self->setUsedID(previous);
        }
        // Needed after both outcomes: a removal brings m_isEnabled to false, and a refusal derives
        // the level again from the restored ID.
        self->loadDNSStatus();
    });
}
