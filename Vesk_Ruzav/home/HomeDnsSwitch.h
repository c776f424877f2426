#pragma once

#include "backend/Logger.h"
#include "platform/Clock.h"
#include "platform/DnsSettings.h"
#include "safe-internet/ProtectionLevel.h"
#include "safe-internet/Resolver.h"

#include <QList>
#include <QObject>
#include <QUrl>
#include <QUuid>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class AnalyticsClient;
class DnsConfigurationControl;
class Defaults;
} // namespace platform

// The home screen's hold on the system DNS configuration: it reads the configuration's state, installs
// the resolver of a chosen protection level, removes the configuration, and replaces a configuration
// an older release left behind. The system has no settings window of its own for the configuration: the
// level the user chose and confirmed in the level choice is the user's word, so once the chosen level is
// stored the switch asks the configuration control to switch it on (a legacy replacement does not). The
// switch otherwise only follows what the system reports.
//
// The resolver list and the selected resolver live in the standard defaults ("servers", "usedID"). The
// selection names the installed resolver only once the system has stored its settings: a failed save
// leaves the previous selection and reloads the state, and so does a refused removal, so the screen never
// shows a level that is not installed. GUI thread only; the manager's completions arrive later on the same thread.
class HomeDnsSwitch : public QObject {
    Q_OBJECT

public:
    static constexpr const char* logTag = "VeskRuzav";
    static constexpr const char* levelSelectedEvent = "home_dns_level_selected";
    static constexpr const char* enabledEvent = "home_dns_enabled";
    static constexpr const char* disabledEvent = "home_dns_disabled";
    static constexpr const char* legacyServersLine = "old version of DNS servers detected with servers: ";
    // The congratulations follow the return to the home tab after this delay.
    static constexpr std::chrono::milliseconds congratsDelay{500};

    struct Services {
        platform::DnsSettingsManager* manager = nullptr;
        platform::Defaults* standardDefaults = nullptr;
        platform::Clock* clock = nullptr;
        platform::AnalyticsClient* analytics = nullptr;
        // The Safe Internet monitor's fallback resolver: compared with, never installed.
        QUrl fallbackURL;
        // Switches the configuration on for the user once a chosen level is stored; none: never.
        platform::DnsConfigurationControl* control = nullptr;
    };

    // What the switch asks of the screen around it.
    struct Hooks {
        // The configuration vanished while a resolver was selected: ask for a level again (closing any
        // guard sheet). The screen applies its own lock test.
        std::function<void()> askForLevel;
        // A level was chosen: the level choice closes.
        std::function<void()> closeLevelChoice;
        // A chosen level waits to be enabled in the system settings: the activation tutorial.
        std::function<void()> showActivationTutorial;
        // The configuration became enabled: back to the home tab's root, home tab selected.
        std::function<void()> returnHome;
    };

    HomeDnsSwitch(Services services, Hooks hooks, QObject* parent = nullptr);
    ~HomeDnsSwitch() override;

    QList<Resolver> servers() const;
    std::optional<QUuid> usedID() const;
    ProtectionLevel selectedProtection() const { return m_selectedProtection; }
    // The level of the resolver "usedID" names, read afresh (none when it names none). Unlike
    // selectedProtection it holds before a status load has succeeded.
    ProtectionLevel storedProtection() const;
    bool isEnabled() const { return m_isEnabled; }
    bool hasLoadedDNSStatus() const { return m_hasLoaded; }
    bool isSavingDNS() const { return m_isSaving; }
    bool showSafeInternetCongrats() const { return m_showCongrats; }
    void setShowSafeInternetCongrats(bool shown);

    // Reads the system configuration and follows it (on appear, activation and every configuration change).
    void loadDNSStatus();
    // The level choice: `none` removes the configuration, any other level installs its first preset.
    void selectProtectionLevel(ProtectionLevel level);
    // Installs the resolver; `enable`: then switches the configuration on (the user chose it).
    void installResolver(const Resolver& resolver, bool enable = false);
    void removeDNSSettings();

    // The level's case name as recorded: "none", "strong", "moderate", "weak".
    static QString levelCaseName(ProtectionLevel level);

signals:
    void stateChanged();
    void showSafeInternetCongratsChanged();

private:
    void applyLoad(const std::optional<platform::DnsSettingsError>& error);
    void checkLegacyDNSServers();
    void finishSave(const Resolver& resolver, const std::optional<platform::DnsSettingsError>& error, bool enable);
    void deriveSelectedProtection();
    void setUsedID(const std::optional<QUuid>& id);
    void record(const char* event, const QVariantMap& properties = {});
    void log(LogLevel level, const QString& message) const;

    Services m_services;
    Hooks m_hooks;
    Logger m_logger{QString::fromLatin1(logTag), true};
    ProtectionLevel m_selectedProtection = ProtectionLevel::none;
    bool m_isEnabled = false;
    bool m_hasLoaded = false;
    bool m_isSaving = false;
    bool m_showCongrats = false;
    std::unique_ptr<platform::Timer> m_congratsTimer;
};
