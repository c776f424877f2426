#pragma once

#include "backend/Logger.h"
#include "platform/DnsSettings.h"
#include "platform/NotificationCenter.h"
#include "safe-internet/ProtectionLevel.h"
#include "safe-internet/ProtectionScreens.h"
#include "safe-internet/Resolver.h"
#include "ui-kit/ResultSheet.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class PinCodeManager;
class SafeInternetStrictRule;
class VeskIdManager;

namespace platform {
class AnalyticsClient;
class Clock;
class DnsConfigurationControl;
class Defaults;
class Platform;
class Timer;
} // namespace platform

// What the first run's Safe Internet step reads, writes and calls, gathered once by the composition root
// (SafeInternetStepModel::setSharedEnvironment) or built by a test.
struct SafeInternetStepEnvironment {
    // The system DNS settings manager; its configuration is installed, removed and read here.
    platform::DnsSettingsManager* dnsSettings = nullptr;
    // Switches the configuration on for the user once the chosen level is saved; none: never.
    platform::DnsConfigurationControl* dnsControl = nullptr;
    // "servers" (read), "usedID" (written) and the organisation's DNS profile (read).
    platform::Defaults* standardDefaults = nullptr;
    platform::Clock* clock = nullptr;
    // The configuration's change notification and the application's activation arrive here.
    platform::NotificationCenter* defaultCenter = nullptr;
    // Onboarding events: each event's own properties are merged over `commonProperties` (an own property
    // wins) and handed to `analytics`.
    platform::AnalyticsClient* analytics = nullptr;
    std::function<QVariantMap()> commonProperties;
    // The level choice over the current resolvers and level.
    std::function<std::unique_ptr<ProtectionLevelSelectionModel>(QList<Resolver>, ProtectionLevel)> makeLevelSelection;
    // The account's browser sign-in (it may throw; the outcome is read through isAuthenticated).
    std::function<QCoro::Task<void>()> login;
    std::function<bool()> isAuthenticated;
    // Calls `signedOut` (while `receiver` lives) each time the account session ends.
    std::function<void(QObject* receiver, std::function<void()> signedOut)> observeSignOut;
    // The remote configuration's review flag, and its changes (while `receiver` lives).
    std::function<bool()> isUnderReview;
    std::function<void(QObject* receiver, std::function<void()> changed)> observeReview;
    // Pauses (true) or resumes (false) the guard over System Settings' network-filter pane.
    std::function<void(bool paused)> pauseNetworkGuard;

    // Everything but the review flag over the application's own objects: the platform's DNS settings
    // manager, defaults, clock, notification centre and product analytics; the common properties of the
    // shared onboarding funnel (OnboardingAnalytics::shared(), read at each event); the level choice under
    // `strictRule` and `pins`; the account manager's sign-in and sign-out; and the shared network-pane
    // guard (SystemSettingsRuzav::shared(), read at each change).
    static SafeInternetStepEnvironment over(platform::Platform& platform, VeskIdManager& account,
                                            const SafeInternetStrictRule& strictRule, PinCodeManager* pins);
};

// The first run's Safe Internet step: it installs the chosen protection level into the system DNS
// settings, sends the user to the tutorial to switch the configuration on in System Settings, celebrates
// once the system reports it enabled, and then lets the flow go on. On a personal Mac the step is left by
// signing in ("Sign in to Continue"); on a managed Mac (`requiresSetup`) by "Continue" once the
// configuration is enabled.
//
// The system has no settings window for the configuration: the level the user chose and confirmed is the
// user's word, so once it is saved the step asks the configuration control to switch it on, and the
// tutorial that follows closes as soon as the system reports it enabled.
// The tutorial opens only once the chosen level is saved: a failed save shows the failure sheet, puts the
// previous selection back and opens nothing. While the step is shown the guard over System Settings'
// network-filter pane stands aside so that the user can switch the configuration on there; the pause
// ends on every way out: completion, the screen going away, the model's end, and a sign-out.
//
// Review mode (the remote configuration's flag) offers a close button and lets a failed sign-in through,
// and only on a personal Mac: a Mac that requires setup never leaves the step that way.
//
// Without an environment the step installs nothing, signs nobody in and never completes. GUI thread only.
class SafeInternetStepModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A managed Mac (family child or fleet): no sign-in, "Continue" once enabled.
    Q_PROPERTY(bool requiresSetup READ requiresSetup WRITE setRequiresSetup NOTIFY stateChanged)
    // The system configuration was enabled at the last read.
    Q_PROPERTY(bool wasEnabled READ wasEnabled NOTIFY stateChanged)
    // The selected level's raw value ("No Protection" while none is).
    Q_PROPERTY(QString selectedProtection READ selectedProtectionText NOTIFY stateChanged)
    // The bar's first button: "setUp", "finishSetup" or "" (none).
    Q_PROPERTY(QString primaryAction READ primaryAction NOTIFY stateChanged)
    // The bar's second button: "signIn", "continue" or "" (none).
    Q_PROPERTY(QString secondaryAction READ secondaryAction NOTIFY stateChanged)
    Q_PROPERTY(bool isProcessing READ isProcessing NOTIFY stateChanged)
    Q_PROPERTY(bool isSavingDNS READ isSavingDNS NOTIFY stateChanged)
    // The step has reported its completion.
    Q_PROPERTY(bool didAdvance READ didAdvance NOTIFY stateChanged)
    Q_PROPERTY(bool showProtectionSelectionSheet READ showProtectionSelectionSheet WRITE setShowProtectionSelectionSheet NOTIFY sheetsChanged)
    Q_PROPERTY(ProtectionLevelSelectionModel* levelSelection READ levelSelection NOTIFY sheetsChanged)
    Q_PROPERTY(bool showHowTo READ showHowTo NOTIFY sheetsChanged)
    // Setting it to false is the activation sheet's "Continue".
    Q_PROPERTY(bool showCongrats READ showCongrats WRITE setShowCongrats NOTIFY sheetsChanged)
    // The failure sheet.
    Q_PROPERTY(ResultSheetPresentation* result READ result CONSTANT)
    // The review close button is offered.
    Q_PROPERTY(bool showsReviewClose READ showsReviewClose NOTIFY reviewChanged)

public:
    static constexpr std::chrono::milliseconds congratsDelay{1000};
    // The visible height of the showcase's scroll area that the depth counts as seen.
    static constexpr double visibleScrollHeight = 700;
    static constexpr const char* logTag = "VeskRuzav";

    static constexpr const char* viewedEvent = "onboard_safe_internet_viewed";
    static constexpr const char* setupTappedEvent = "onboard_safe_internet_setup_tapped";
    static constexpr const char* levelSelectedEvent = "onboard_safe_internet_level_selected";
    static constexpr const char* howToOpenedEvent = "onboard_safe_internet_howto_opened";
    static constexpr const char* howToDismissedEvent = "onboard_safe_internet_howto_dismissed";
    static constexpr const char* saveFailedEvent = "onboard_safe_internet_dns_save_failed";
    static constexpr const char* activatedEvent = "onboard_safe_internet_activated";
    static constexpr const char* congratsShownEvent = "onboard_safe_internet_congrats_shown";
    static constexpr const char* congratsContinueEvent = "onboard_safe_internet_congrats_continue_tapped";
    static constexpr const char* signInTappedEvent = "onboard_signin_to_continue_tapped";
    static constexpr const char* loginStartedEvent = "onboard_login_started";
    static constexpr const char* loginSucceededEvent = "onboard_login_succeeded";
    static constexpr const char* loginFailedEvent = "onboard_login_failed";
    static constexpr const char* reviewBypassEvent = "onboard_review_bypass_used";
    static constexpr const char* reviewCloseEvent = "onboard_review_close_tapped";
    static constexpr const char* scrolledEvent = "onboard_safe_internet_scrolled";

    static constexpr const char* loginFailedTitle = "Login Failed";
    static constexpr const char* loginFailedSubtitle = "You need to login again in order to continue.";
    static constexpr const char* saveFailedTitle = "Safe Internet Not Set Up";
    static constexpr const char* saveFailedSubtitle = "Vesk Redav couldn't save the DNS settings. Try again.";
    // A save that no Safe Internet service answered: trying again does not help until it runs.
    static constexpr const char* noServiceSubtitle = "The Safe Internet service is not running on this computer.";

    // Models made from QML read the environment installed here (none: the fail-safe step above).
    static void setSharedEnvironment(std::optional<SafeInternetStepEnvironment> environment);

    explicit SafeInternetStepModel(QObject* parent = nullptr);
    SafeInternetStepModel(SafeInternetStepEnvironment environment, QObject* parent = nullptr);
    ~SafeInternetStepModel() override;

    bool requiresSetup() const { return m_requiresSetup; }
    void setRequiresSetup(bool requiresSetup);
    bool wasEnabled() const { return m_wasEnabled; }
    ProtectionLevel selectedProtection() const { return m_selectedProtection; }
    QString selectedProtectionText() const { return protectionLevelRawValue(m_selectedProtection); }
    QString primaryAction() const;
    QString secondaryAction() const;
    bool isProcessing() const { return m_isProcessing; }
    bool isSavingDNS() const { return m_isSavingDNS; }
    bool didAdvance() const { return m_didAdvance; }
    bool showProtectionSelectionSheet() const { return m_showLevelChoice; }
    // Closing works at any time; opening goes through setUp.
    void setShowProtectionSelectionSheet(bool shown);
    ProtectionLevelSelectionModel* levelSelection() const { return m_levelSelection.get(); }
    bool showHowTo() const { return m_showHowTo; }
    bool showCongrats() const { return m_showCongrats; }
    void setShowCongrats(bool shown);
    ResultSheetPresentation* result() const { return m_result; }
    // Review mode holds: the flag is on and this Mac needs no setup.
    bool isReviewMode() const;
    bool showsReviewClose() const { return isReviewMode(); }
    // Whether the network-pane guard is paused by this step now.
    bool isPausingGuard() const { return m_pausing; }
    QSet<int> loggedScrollDepths() const { return m_loggedDepths; }

    // The step came on screen: its event, the guard's pause, the observers and a first read.
    Q_INVOKABLE void appeared();
    // The step left the screen: the guard's pause ends.
    Q_INVOKABLE void disappeared();
    // Reads the system configuration and follows it.
    Q_INVOKABLE void refreshDNSState();
    // "Set up Safe Internet": the organisation's level when it has one, else the level choice.
    Q_INVOKABLE void setUp();
    // The level choice's answer (a raw value, "Strong Protection" …); an unknown text does nothing.
    Q_INVOKABLE void selectLevel(const QString& levelRawValue);
    void selectLevel(ProtectionLevel level);
    // "Finish Setup": the tutorial.
    Q_INVOKABLE void openHowTo();
    // The tutorial's back button.
    Q_INVOKABLE void closeHowTo();
    // "Sign in to Continue".
    Q_INVOKABLE void signIn();
    // "Continue" on a managed Mac, and every other way out: completes once.
    Q_INVOKABLE void completeStep();
    // The close button of review mode.
    Q_INVOKABLE void reviewClose();
    // The showcase moved: `offset` is how far its content has moved up, `height` its full height.
    Q_INVOKABLE void trackScroll(double offset, double height);

    // The level's case name as recorded: "none", "strong", "moderate", "weak".
    static QString levelCaseName(ProtectionLevel level);

signals:
    void stateChanged();
    void sheetsChanged();
    void reviewChanged();
    // The step is done; `safeInternetOn` is whether the configuration was enabled at the last read.
    void completed(bool safeInternetOn);

private:
    QList<Resolver> servers() const;
    std::optional<QUuid> usedID() const;
    void setUsedID(const std::optional<QUuid>& id);
    ProtectionLevel levelOfUsedID() const;
    void applyLoad();
    void installLevel(ProtectionLevel level);
    void handleSaveResult(std::optional<QUuid> previousID, const std::optional<platform::DnsSettingsError>& error);
    void showSaveFailure(const std::optional<platform::DnsSettingsError>& error = std::nullopt);
    void removeDNSProfile();
    void setShowHowTo(bool shown);
    void startSignIn();
    QCoro::Task<void> runSignIn();
    void setPausingGuard(bool paused);
    void record(const char* event, const QVariantMap& properties = {});

    SafeInternetStepEnvironment m_env;
    Logger m_logger{QString::fromLatin1(logTag), true};
    ResultSheetPresentation* m_result;
    bool m_requiresSetup = false;
    bool m_wasEnabled = false;
    ProtectionLevel m_selectedProtection = ProtectionLevel::none;
    bool m_showLevelChoice = false;
    bool m_showHowTo = false;
    bool m_showCongrats = false;
    bool m_didAdvance = false;
    bool m_isProcessing = false;
    bool m_isSavingDNS = false;
    bool m_pausing = false;
    bool m_observing = false;
    QSet<int> m_loggedDepths;
    std::unique_ptr<ProtectionLevelSelectionModel> m_levelSelection;
    std::unique_ptr<platform::Timer> m_congratsTimer;
    platform::ObserverToken m_configurationObserver;
    platform::ObserverToken m_activeObserver;
    std::shared_ptr<bool> m_alive;
};
