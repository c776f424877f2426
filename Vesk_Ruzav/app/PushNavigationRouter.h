#pragma once

#include "app/PushDestination.h"

#include <QObject>

#include <optional>

// The one hand-over point for destinations that arrive from outside the main window (application URLs,
// the tray menu, the blocker screens). handle() returns at once; on a later turn of the event loop the
// destination becomes pending, and the main view, while it is shown, takes it and applies it. A
// destination handed over while no main view is shown stays pending (a later one replaces it) until a
// main view appears and takes it. GUI thread only.
class PushNavigationRouter : public QObject {
    Q_OBJECT

public:
    explicit PushNavigationRouter(QObject* parent = nullptr);

    // The composition root's instance (nullptr until it installs one).
    static PushNavigationRouter* shared();
    static void setShared(PushNavigationRouter* instance);

    // Queues the destination; it becomes pending on a later turn of the event loop.
    void handle(const PushDestination& destination);

    const std::optional<PushDestination>& pendingDestination() const { return m_pending; }
    // Announces only a real change: setting the value already pending announces nothing.
    void setPendingDestination(const std::optional<PushDestination>& destination);

signals:
    void pendingDestinationChanged();

private:
    std::optional<PushDestination> m_pending;
};
