#pragma once

#include "platform/ProcessRunner.h"

#include <QList>
#include <QMutex>
#include <QString>

namespace platform {

// The system's VPN configurations as the network-configuration tool lists and stops them
// ("scutil --nc list", "scutil --nc stop <id>"), simulated with consistent state. Register it with
// SystemProcessRunner::addSimulatedTool under "/usr/sbin/scutil".
class SimulatedScutil {
public:
    struct Configuration {
        QString id;     // a UUID in upper-case canonical text
        QString name;
        QString owner;  // the bundle identifier of the application that installed it
        QString status; // "Connected", "Disconnected", "Connecting", "Invalid" …
    };

    void addConfiguration(const Configuration& configuration);
    QList<Configuration> configurations() const;
    // The stop commands received, in order.
    QStringList stopped() const;

    ProcessResult operator()(const QStringList& arguments);

private:
    mutable QMutex m_mutex;
    QList<Configuration> m_configurations;
    QStringList m_stopped;
};

} // namespace platform
