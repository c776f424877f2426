#pragma once

#include "app/QuitPolicy.h"

#include <QObject>

class QSocketNotifier;

// Quit requests that come from outside the application: a termination signal from another process
// (SIGTERM, SIGINT, SIGHUP: a request like any other) and the desktop session ending (the session
// manager asks the application to save its state before logout, restart or shutdown). Delivered on the
// GUI thread. One per process: it owns the process's handlers of those signals.
class SystemQuitRequests : public QObject {
    Q_OBJECT
public:
    explicit SystemQuitRequests(QObject* parent = nullptr);
    ~SystemQuitRequests() override;

signals:
    void quitRequested(QuitReason reason);

private:
    void readSignal();

    QSocketNotifier* m_notifier = nullptr;
};
