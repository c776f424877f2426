#pragma once

#include "platform/TrialCommands.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class FamilyChildLoginFormModel;
class FleetEnrollFormModel;
class OnboardingFlow;

// The first run's role step with a managed role, as the role chooser's forms run it, against the pairing
// and enrolment service the run is pointed at (a local fake that approves a pairing on its own):
//
//   onboarding-pair <name> <lock PIN>   "Set up for a child": asks for a device code (printed), waits for
//                                       the parent's approval, adopts the child session; then the flow
//                                       goes on as the chooser reports family_child
//   onboarding-enrol <code> [person]    "Join an organisation": checks the code (the organisation is
//                                       printed), joins as the person named (when the code names none),
//                                       adopts the session; then the flow goes on as with fleet
//
// Each holds the script until the form ends and prints one line per stage.
class TrialOnboardingFormCommands : public QObject, public TrialCommandArea {
    Q_OBJECT

public:
    // The flow on screen; OnboardingFlow::live() unless given.
    explicit TrialOnboardingFormCommands(std::function<OnboardingFlow*()> flow = {}, QObject* parent = nullptr);
    ~TrialOnboardingFormCommands() override;

    void registerCommands(TrialCommandRegistry& registry) override;

private:
    OnboardingFlow* flow() const;
    void pair(int line, const QString& name, const QString& pin, std::function<void()> done);
    void enrol(int line, const QString& code, const QString& person, std::function<void()> done);
    // Reports the chooser's role to the flow and prints the step it moved to once it has settled.
    void choose(const QString& role, std::function<void()> done);

    std::function<OnboardingFlow*()> m_flow;
    std::unique_ptr<FamilyChildLoginFormModel> m_pairing;
    std::unique_ptr<FleetEnrollFormModel> m_enrolment;
};
