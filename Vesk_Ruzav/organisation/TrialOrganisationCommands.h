#pragma once

#include "platform/TrialCommands.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class OrganisationServices;
class SessionHandOver;

namespace platform {
class Platform;
}

// The organisation's commands of a trial run, against the account service the run is pointed at (a local
// fake of the organisation service):
//
//   org-enrol <code>              enrols this Mac with an enrolment code: preview, redeem, the session handed
//                                 over; holds until the first check-in has ended
//   org-sync                      a forced check-in; holds until it has ended, then prints what was applied
//   org-status                    prints the role, the device record and the restrictions in force
//   site-request-send <reason…>   the open site request panel sends its request with that reason; holds
//                                 until the answer
//   site-requests                 prints the site requests this Mac has made and their states
class TrialOrganisationCommands : public QObject, public TrialCommandArea {
    Q_OBJECT

public:
    // The running application's objects (none while a script is only read).
    struct Reach {
        std::function<platform::Platform*()> platform;
        std::function<OrganisationServices*()> organisation;
        std::function<SessionHandOver*()> handOver;
        // This Mac's unique device identifier.
        std::function<QString()> uniqueDeviceId;
    };

    explicit TrialOrganisationCommands(Reach reach, QObject* parent = nullptr);
    ~TrialOrganisationCommands() override;

    void registerCommands(TrialCommandRegistry& registry) override;

private:
    QCoro::Task<> enrol(QString code, std::function<void()> done);
    void afterNextTick(std::function<void()> then);
    void sendRequest(int line, const QString& reason, std::function<void()> done);
    void printApplied();
    void printStatus();
    void printRequests();

    Reach m_reach;
};
