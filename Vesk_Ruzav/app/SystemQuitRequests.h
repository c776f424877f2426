#pragma once

#include "app/QuitPolicy.h"

#include <QDBusConnection>
#include <QObject>

class LogindSessionEnd;
class QSocketNotifier;

// Quit requests that come from outside the application: a termination signal from another process
// (SIGTERM, SIGINT, SIGHUP: a request like any other) and the system ending the session, as the login
// manager announces it on the system bus (LogindSessionEnd: a shutdown or the removal of this session).
// A session manager's request to save state is not an end of session: any program can ask for it.
// Delivered on the GUI thread. One per process: it owns the process's handlers of those signals.
class SystemQuitRequests : public QObject {
    Q_OBJECT
public:
    // `systemBus`: where the login manager is heard (the system bus outside tests).
    explicit SystemQuitRequests(QDBusConnection systemBus, QObject* parent = nullptr);
    ~SystemQuitRequests() override;

signals:
    void quitRequested(QuitReason reason);

private:
    void readSignal();

    QSocketNotifier* m_notifier = nullptr;
    LogindSessionEnd* m_sessionEnd = nullptr;
};
