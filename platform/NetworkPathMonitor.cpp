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

private:
    QPointer<NetworkPaths> m_paths;
    QMetaObject::Connection m_connection;
};
} // namespace

NetworkPaths::NetworkPaths(Source source, QObject* parent)
    : QObject(parent)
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

} // namespace platform
