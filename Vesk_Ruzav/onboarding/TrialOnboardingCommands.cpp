#include "onboarding/TrialOnboardingCommands.h"

#include "blocking/RedavPreferences.h"
#include "onboarding/OnboardingFlow.h"
#include "onboarding/VpnTorBlockModel.h"
#include "platform/Accessibility.h"
#include "platform/Console.h"
#include "platform/Defaults.h"
#include "platform/Platform.h"
#include "platform/UserNotifications.h"
#include "watchers/AccessibilityPermissionManager.h"

#include <QPointer>

using platform::consoleLine;

namespace {

const QStringList screenTimeRanges{"underThree", "threeToSix", "sixToNine", "moreThanNine"};
const QStringList ageGroups{"under25", "age25to40", "age40to60", "over60"};

} // namespace

TrialOnboardingCommands::TrialOnboardingCommands(Reach reach, QObject* parent)
    : QObject(parent)
    , m_reach(std::move(reach))
{
}

TrialOnboardingCommands::~TrialOnboardingCommands() = default;

OnboardingFlow* TrialOnboardingCommands::flow() const
{
    return m_reach.flow ? m_reach.flow() : OnboardingFlow::live();
}

void TrialOnboardingCommands::registerCommands(TrialCommandRegistry& registry)
{
    // A command with no first run on screen still lets the script go on, on a later turn of the loop.
    const auto withFlow = [this](int line, std::function<void()>& done) -> OnboardingFlow* {
        OnboardingFlow* current = flow();
        if (current && !current->isFinished())
            return current;
        consoleLine(QStringLiteral("trial: line %1: no first run on screen").arg(line));
        QMetaObject::invokeMethod(this, std::move(done), Qt::QueuedConnection);
        return nullptr;
    };

    registry.add(QStringLiteral("onboarding-step"), {0, 0}, QStringLiteral("prints the first run's step on screen"),
                 [this](int, const QString&, const QStringList&) {
                     OnboardingFlow* current = flow();
                     consoleLine(QStringLiteral("Onboarding step: %1")
                                     .arg(current && !current->isFinished() ? current->stepRawValue() : QStringLiteral("none")));
                 });
    registry.addHolding(QStringLiteral("onboarding-welcome"), {0, 0}, QStringLiteral("presses Get Started"),
                        [this, withFlow](int line, const QString&, const QStringList&, std::function<void()> done) {
                            if (OnboardingFlow* current = withFlow(line, done)) {
                                current->stepAfterWelcome();
                                reportWhenSettled(current, QStringLiteral("Get Started"), std::move(done));
                            }
                        });
    registry.addHolding(
        QStringLiteral("onboarding-role"), {1, 1}, QStringLiteral("personal  picks who this Mac is for"),
        [this, withFlow](int line, const QString&, const QStringList& arguments, std::function<void()> done) {
            if (OnboardingFlow* current = withFlow(line, done)) {
                current->roleChosen(arguments[0]);
                reportWhenSettled(current, QStringLiteral("role %1").arg(arguments[0]), std::move(done));
            }
        },
        [](const QString&, const QStringList& arguments) -> std::optional<QString> {
            if (arguments[0] != QLatin1String("personal"))
                return QStringLiteral("the role is personal");
            return std::nullopt;
        });
    registry.addHolding(
        QStringLiteral("onboarding-answer"), {2, 2},
        QStringLiteral("<range> <age>  answers the questionnaire (underThree|threeToSix|sixToNine|moreThanNine, "
                       "under25|age25to40|age40to60|over60)"),
        [this, withFlow](int line, const QString&, const QStringList& arguments, std::function<void()> done) {
            if (OnboardingFlow* current = withFlow(line, done)) {
                current->screenTimeAnswered(arguments[0], arguments[1]);
                reportWhenSettled(current, QStringLiteral("answers %1, %2").arg(arguments[0], arguments[1]), std::move(done));
            }
        },
        [](const QString&, const QStringList& arguments) -> std::optional<QString> {
            if (!screenTimeRanges.contains(arguments[0]) || !ageGroups.contains(arguments[1]))
                return QStringLiteral("the answers are %1 and %2").arg(screenTimeRanges.join('|'), ageGroups.join('|'));
            return std::nullopt;
        });
    registry.addHolding(QStringLiteral("onboarding-complete"), {0, 0},
                        QStringLiteral("finishes the first run's step on screen as its view would"),
                        [this, withFlow](int line, const QString&, const QStringList&, std::function<void()> done) {
                            OnboardingFlow* current = withFlow(line, done);
                            if (!current)
                                return;
                            const QString step = current->stepRawValue();
                            if (!complete(*current)) {
                                consoleLine(QStringLiteral("Onboarding: %1 is not finished here").arg(step));
                                QMetaObject::invokeMethod(this, std::move(done), Qt::QueuedConnection);
                                return;
                            }
                            reportWhenSettled(current, step + QStringLiteral(" finished"), std::move(done));
                        });
    registry.add(QStringLiteral("onboarding-done"), {0, 0}, QStringLiteral("prints whether the first run is complete"),
                 [this](int line, const QString&, const QStringList&) {
                     platform::Platform* platform = m_reach.platform ? m_reach.platform() : nullptr;
                     if (!platform) {
                         consoleLine(QStringLiteral("trial: line %1: no application to drive").arg(line));
                         return;
                     }
                     const bool done = platform->standardDefaults().boolValue(OnboardingFlow::hasCompletedKey);
                     consoleLine(QStringLiteral("Onboarding completed: %1").arg(done ? "yes" : "no"));
                 });
}

bool TrialOnboardingCommands::complete(OnboardingFlow& flow)
{
    platform::Platform* platform = m_reach.platform ? m_reach.platform() : nullptr;
    switch (flow.step()) {
    case OnboardingStep::loadingReport:
        flow.loadingFinished();
        return true;
    case OnboardingStep::analysisReport:
        flow.reportContinued();
        return true;
    case OnboardingStep::goodNews:
    case OnboardingStep::uninstallProtection:
        flow.stepFinished(flow.stepRawValue());
        return true;
    case OnboardingStep::screenTime: {
        // The user turns the switch on in the settings; the manager's poll would notice within a second.
        if (platform && platform->isAccessibilitySimulated())
            platform->simulatedAccessibility().setTrusted(true);
        if (AccessibilityPermissionManager* manager = m_reach.accessibility ? m_reach.accessibility() : nullptr)
            manager->recheck();
        else if (platform)
            platform->standardDefaults().set(OnboardingFlow::accessibilityKey, true);
        flow.stepFinished(flow.stepRawValue());
        return true;
    }
    case OnboardingStep::notification:
        // "Not now" where it is offered; elsewhere the user allows notifications.
        if (flow.requiresSetup()) {
            auto* recording = dynamic_cast<platform::RecordingNotifications*>(
                m_reach.notifications ? m_reach.notifications() : nullptr);
            if (recording)
                recording->setAuthorization(platform::NotificationAuthorization::authorized);
        }
        flow.stepFinished(flow.stepRawValue());
        return true;
    case OnboardingStep::safeInternet:
        flow.safeInternetFinished(false);
        return true;
    case OnboardingStep::vpnTorBlock: {
        VpnTorBlockModel choice(VpnTorBlockModel::Environment{[this](const QString& guard, bool on) {
            if (RedavPreferences* preferences = m_reach.preferences ? m_reach.preferences() : nullptr)
                preferences->setRuzavEnabled(guard, on);
        }});
        QObject::connect(&choice, &VpnTorBlockModel::completed, &flow, [&flow] { flow.stepFinished("vpn_tor_block"); });
        choice.continueTapped();
        return true;
    }
    default:
        return false;
    }
}

void TrialOnboardingCommands::reportWhenSettled(OnboardingFlow* flow, const QString& what, std::function<void()> done)
{
    QPointer<OnboardingFlow> guarded(flow);
    auto print = [guarded, what] {
        if (!guarded)
            consoleLine(QStringLiteral("Onboarding: %1").arg(what));
        else if (guarded->isFinished())
            consoleLine(QStringLiteral("Onboarding: %1, the first run is complete").arg(what));
        else
            consoleLine(QStringLiteral("Onboarding: %1, now on %2").arg(what, guarded->stepRawValue()));
    };
    if (flow->advancing()) {
        auto connection = std::make_shared<QMetaObject::Connection>();
        // The flow clears "advancing" just before it shows the next step or ends: the line is printed on
        // the next turn, once the step has changed.
        *connection = connect(flow, &OnboardingFlow::advancingChanged, this, [this, connection, print, done] {
            QObject::disconnect(*connection);
            QMetaObject::invokeMethod(
                this,
                [print, done] {
                    print();
                    done();
                },
                Qt::QueuedConnection);
        });
        return;
    }
    print();
    QMetaObject::invokeMethod(this, std::move(done), Qt::QueuedConnection);
}
