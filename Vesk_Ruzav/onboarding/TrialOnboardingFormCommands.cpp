#include "onboarding/TrialOnboardingFormCommands.h"

#include "onboarding/FamilyChildLoginFormModel.h"
#include "onboarding/FleetEnrollFormModel.h"
#include "onboarding/OnboardingFlow.h"
#include "onboarding/OnboardingStep.h"
#include "platform/Console.h"

using platform::consoleLine;

TrialOnboardingFormCommands::TrialOnboardingFormCommands(std::function<OnboardingFlow*()> flow, QObject* parent)
    : QObject(parent)
    , m_flow(std::move(flow))
{
}

TrialOnboardingFormCommands::~TrialOnboardingFormCommands() = default;

OnboardingFlow* TrialOnboardingFormCommands::flow() const
{
    return m_flow ? m_flow() : OnboardingFlow::live();
}

void TrialOnboardingFormCommands::registerCommands(TrialCommandRegistry& registry)
{
    registry.addHolding(QStringLiteral("onboarding-pair"), {2, 2},
                        QStringLiteral("<name> <lock PIN>  pairs this Mac for a child in the role step"),
                        [this](int line, const QString&, const QStringList& arguments, std::function<void()> done) {
                            pair(line, arguments[0], arguments[1], std::move(done));
                        });
    registry.addHolding(QStringLiteral("onboarding-enrol"), {1, 2},
                        QStringLiteral("<code> [person]  joins an organisation in the role step"),
                        [this](int line, const QString&, const QStringList& arguments, std::function<void()> done) {
                            enrol(line, arguments[0], arguments.value(1), std::move(done));
                        });
}

void TrialOnboardingFormCommands::pair(int line, const QString& name, const QString& pin, std::function<void()> done)
{
    OnboardingFlow* current = flow();
    if (!current || current->step() != OnboardingStep::deviceRole) {
        consoleLine(QStringLiteral("trial: line %1: the first run is not on the role step").arg(line));
        QMetaObject::invokeMethod(this, std::move(done), Qt::QueuedConnection);
        return;
    }
    consoleLine(QStringLiteral("Onboarding: Set up for a child"));
    m_pairing = std::make_unique<FamilyChildLoginFormModel>();
    FamilyChildLoginFormModel* form = m_pairing.get();
    auto finished = std::make_shared<bool>(false);
    const auto end = [this, finished, done](const QString& text) {
        if (*finished)
            return;
        *finished = true;
        consoleLine(text);
        QMetaObject::invokeMethod(this, done, Qt::QueuedConnection);
    };
    connect(form, &FamilyChildLoginFormModel::codeChanged, this, [form] {
        if (form->hasCode())
            consoleLine(QStringLiteral("Pairing: the code %1 is shown with its link %2")
                            .arg(form->code(), form->verificationLink().toString()));
    });
    connect(form, &FamilyChildLoginFormModel::signedIn, this, [this, finished, done] {
        if (*finished)
            return;
        *finished = true;
        consoleLine(QStringLiteral("Pairing: approved; this Mac is a child's Mac"));
        choose(QStringLiteral("family_child"), done);
    });
    connect(form, &FamilyChildLoginFormModel::busyChanged, this, [form, end] {
        if (!form->busy() && !form->errorMessage().isEmpty())
            end(QStringLiteral("Pairing: %1").arg(form->errorMessage()));
    });
    form->setChildName(name);
    form->setPin(pin);
    form->setPinAgain(pin);
    form->getCode();
    if (!form->busy())
        end(QStringLiteral("Pairing: %1").arg(form->errorMessage()));
}

void TrialOnboardingFormCommands::enrol(int line, const QString& code, const QString& person,
                                        std::function<void()> done)
{
    OnboardingFlow* current = flow();
    if (!current || current->step() != OnboardingStep::deviceRole) {
        consoleLine(QStringLiteral("trial: line %1: the first run is not on the role step").arg(line));
        QMetaObject::invokeMethod(this, std::move(done), Qt::QueuedConnection);
        return;
    }
    consoleLine(QStringLiteral("Onboarding: Join an organisation"));
    m_enrolment = std::make_unique<FleetEnrollFormModel>();
    FleetEnrollFormModel* form = m_enrolment.get();
    auto finished = std::make_shared<bool>(false);
    auto joined = std::make_shared<bool>(false);
    const auto end = [this, finished, done](const QString& text) {
        if (*finished)
            return;
        *finished = true;
        consoleLine(text);
        QMetaObject::invokeMethod(this, done, Qt::QueuedConnection);
    };
    connect(form, &FleetEnrollFormModel::phaseChanged, this, [form, person, joined, end] {
        const QString phase = form->phaseName();
        if (phase == QLatin1String("confirming") && !*joined) {
            *joined = true;
            consoleLine(QStringLiteral("Enrolment: Join %1?").arg(form->organisationName()));
            if (!form->previewNamesPerson())
                form->setPersonName(person);
            form->join();
            if (form->phaseName() != QLatin1String("redeeming"))
                end(QStringLiteral("Enrolment: %1").arg(form->errorMessage()));
        } else if (phase == QLatin1String("enteringCode") || (phase == QLatin1String("confirming") && *joined)) {
            end(QStringLiteral("Enrolment: %1").arg(form->errorMessage()));
        }
    });
    connect(form, &FleetEnrollFormModel::enrolled, this, [this, form, finished, done] {
        if (*finished)
            return;
        *finished = true;
        consoleLine(QStringLiteral("Enrolment: joined %1; this Mac is an organisation's Mac").arg(form->organisationName()));
        choose(QStringLiteral("fleet"), done);
    });
    form->setCode(code);
    form->checkCode();
    if (form->phaseName() == QLatin1String("enteringCode"))
        end(QStringLiteral("Enrolment: the code is not six digits"));
}

void TrialOnboardingFormCommands::choose(const QString& role, std::function<void()> done)
{
    QPointer<OnboardingFlow> current(flow());
    if (!current) {
        QMetaObject::invokeMethod(this, std::move(done), Qt::QueuedConnection);
        return;
    }
    current->roleChosen(role);
    const auto print = [current, role] {
        if (!current)
            return;
        consoleLine(current->isFinished()
                        ? QStringLiteral("Onboarding: role %1, the first run is complete").arg(role)
                        : QStringLiteral("Onboarding: role %1, now on %2").arg(role, current->stepRawValue()));
    };
    if (current->advancing()) {
        auto connection = std::make_shared<QMetaObject::Connection>();
        // The flow clears "advancing" just before it shows the next step: print on the next turn.
        *connection = connect(current, &OnboardingFlow::advancingChanged, this, [this, connection, print, done] {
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
