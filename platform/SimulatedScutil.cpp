#include "platform/SimulatedScutil.h"

namespace platform {

void SimulatedScutil::addConfiguration(const Configuration& configuration)
{
    QMutexLocker lock(&m_mutex);
    m_configurations << configuration;
}

QList<SimulatedScutil::Configuration> SimulatedScutil::configurations() const
{
    QMutexLocker lock(&m_mutex);
    return m_configurations;
}

QStringList SimulatedScutil::stopped() const
{
    QMutexLocker lock(&m_mutex);
    return m_stopped;
}

ProcessResult SimulatedScutil::operator()(const QStringList& arguments)
{
    QMutexLocker lock(&m_mutex);
    ProcessResult result;
    result.launched = true;
    if (arguments == QStringList{QStringLiteral("--nc"), QStringLiteral("list")}) {
        QByteArray out = "Available network connection services in the current set (*=enabled):\n";
        for (const Configuration& c : m_configurations) {
            out += QStringLiteral("* (%1)%2 %3 VPN (%4) %5 [VPN:%4]\n")
                       .arg(c.status, QString(qMax(1, 14 - int(c.status.size())), QLatin1Char(' ')), c.id, c.owner,
                            QLatin1Char('"') + c.name + QLatin1Char('"'))
                       .toUtf8();
        }
        result.exitCode = 0;
        result.standardOutput = out;
        return result;
    }
    if (arguments.size() == 3 && arguments[0] == QLatin1String("--nc") && arguments[1] == QLatin1String("stop")) {
        m_stopped << arguments[2];
        for (Configuration& c : m_configurations) {
            if (c.id.compare(arguments[2], Qt::CaseInsensitive) == 0) {
                c.status = QStringLiteral("Disconnected");
                result.exitCode = 0;
                return result;
            }
        }
        result.exitCode = 1;
        result.standardError = "No service\n";
        return result;
    }
    result.exitCode = 1;
    result.standardError = "usage: scutil --nc list | --nc stop <service>\n";
    return result;
}

} // namespace platform
