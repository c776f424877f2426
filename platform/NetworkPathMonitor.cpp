#include "platform/NetworkPathMonitor.h"

#include <QNetworkInformation>
#include <QPointer>

namespace platform {

namespace {
class Monitor final : public NetworkPathMonitor {
public:
    explicit Monitor(NetworkPaths* paths)
        : m_paths(paths)
    {
    }
    ~Monitor() override { cancel(); }

    void start(std::function<void()> onUpdate) override
    {
        cancel();
        if (!m_paths)
            return;
        m_connection = QObject::connect(m_paths, &NetworkPaths::pathChanged, m_paths, [fn = std::move(onUpdate)] { fn(); });
    }
    void cancel() override { QObject::disconnect(m_connection); }
    bool isSatisfied() const override { return !m_paths || m_paths->isSatisfied(); }

private:
    QPointer<NetworkPaths> m_paths;
    QMetaObject::Connection m_connection;
};
} // namespace

NetworkPaths::NetworkPaths(Source source, QObject* parent)
    : QObject(parent)
    , m_source(source)
{
    if (source != Source::system)
        return;
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    if (auto* info = QNetworkInformation::instance()) {
        connect(info, &QNetworkInformation::reachabilityChanged, this, &NetworkPaths::pathChanged);
        connect(info, &QNetworkInformation::transportMediumChanged, this, &NetworkPaths::pathChanged);
    }
}

NetworkPaths::~NetworkPaths() = default;

std::unique_ptr<NetworkPathMonitor> NetworkPaths::createMonitor() { return std::make_unique<Monitor>(this); }

void NetworkPaths::simulateChange() { emit pathChanged(); }

bool NetworkPaths::isSatisfied() const
{
    if (m_source != Source::system)
        return m_simulatedSatisfied;
    const auto* info = QNetworkInformation::instance();
    return !info || info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

void NetworkPaths::simulateSatisfied(bool satisfied)
{
    if (m_simulatedSatisfied == satisfied)
        return;
    m_simulatedSatisfied = satisfied;
    emit pathChanged();
}

} // namespace platform
