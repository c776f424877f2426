#pragma once

#include "platform/TrialCommands.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>

class ChildBlockerLink;
class ChildPairingSeed;
class SessionHandOver;

namespace platform {
class Platform;
}

// The child side's commands of a trial run, against the pairing service the run is pointed at (a local
// fake that approves the pairing on its own):
//
//   child-pair <name> <lock PIN>  pairs this Mac as a child: the device code, the parent's approval, the
//                                 session handed over and the first seed; holds until paired or refused
//   child-unlock <lock PIN>       the parent enters the lock PIN in the prompt; holds until the answer
//   child-lock                    the parent's unlock ends
//   child-pushed                  prints whether this Mac's edits have reached the parent's restrictions
class TrialChildCommands : public QObject, public TrialCommandArea {
    Q_OBJECT

public:
    // The running application's objects (none while a script is only read).
    struct Reach {
        std::function<platform::Platform*()> platform;
        std::function<SessionHandOver*()> handOver;
        std::function<ChildPairingSeed*()> seed;
        std::function<ChildBlockerLink*()> childBlocker;
        // This Mac's unique device identifier.
        std::function<QString()> uniqueDeviceId;
    };

    explicit TrialChildCommands(Reach reach, QObject* parent = nullptr);
    ~TrialChildCommands() override;

    void registerCommands(TrialCommandRegistry& registry) override;

private:
    QCoro::Task<> pair(QString name, QString pin, std::function<void()> done);
    void unlock(QString pin, std::function<void()> done);
    void printPushed();

    Reach m_reach;
};
