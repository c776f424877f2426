#include "platform/LocationManager.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGeoPositionInfoSource>
#include <QMetaObject>

namespace platform {

namespace {

QString errorText(QGeoPositionInfoSource::Error error)
{
    switch (error) {
    case QGeoPositionInfoSource::AccessError:
        return QStringLiteral("the location service refused access");
    case QGeoPositionInfoSource::ClosedError:
        return QStringLiteral("the location service closed the connection");
    case QGeoPositionInfoSource::UpdateTimeoutError:
        return QStringLiteral("the location service found no fix in time");
    case QGeoPositionInfoSource::NoError:
    case QGeoPositionInfoSource::UnknownSourceError:
        break;
    }
    return QStringLiteral("the location service failed");
}

// Whether the source can ever answer. The GeoClue plug-in is installed with Qt even where the GeoClue
// service is not: its requests then wait until their time-out. Without the service on the system bus
// (running or startable) there is no source.
bool canAnswer(const QGeoPositionInfoSource& source)
{
    if (source.sourceName() != QLatin1String("geoclue2"))
        return true;
    const QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QString service = QStringLiteral("org.freedesktop.GeoClue2");
    if (bus.interface()->isServiceRegistered(service).value())
        return true;
    return bus.interface()->activatableServiceNames().value().contains(service);
}

// How long one request may take before the source itself gives up.
constexpr int requestTimeoutMs = 30'000;

} // namespace

QtLocationManager::QtLocationManager(QObject* parent)
    : LocationManager(parent)
    , m_source(QGeoPositionInfoSource::createDefaultSource(this))
{
    if (m_source && !canAnswer(*m_source)) {
        delete m_source;
        m_source = nullptr;
    }
    if (!m_source)
        return;
    // A fix of about a kilometre is enough for prayer times: the network-based methods give one quickly
    // and without waiting for satellites.
    m_source->setPreferredPositioningMethods(QGeoPositionInfoSource::NonSatellitePositioningMethods);
    connect(m_source, &QGeoPositionInfoSource::positionUpdated, this, [this](const QGeoPositionInfo& info) {
        emit didUpdateLocations(info.isValid() ? QList<QGeoCoordinate>{info.coordinate()} : QList<QGeoCoordinate>{});
    });
    connect(m_source, &QGeoPositionInfoSource::errorOccurred, this,
            [this](QGeoPositionInfoSource::Error error) { emit didFail(errorText(error)); });
}

QtLocationManager::~QtLocationManager() = default;

void QtLocationManager::requestWhenInUseAuthorization()
{
    // The desktop's location service asks the user itself when a program first locates (GeoClue's
    // agent); there is nothing to request beforehand.
}

void QtLocationManager::requestLocation()
{
    if (!m_source) {
        QMetaObject::invokeMethod(
            this, [this] { emit didFail(QStringLiteral("this system has no location source")); },
            Qt::QueuedConnection);
        return;
    }
    m_source->requestUpdate(requestTimeoutMs);
}

void SimulatedLocationManager::answerWithFix(QGeoCoordinate coordinate)
{
    m_kind = Kind::fix;
    m_coordinate = coordinate;
}

void SimulatedLocationManager::answerWithNoFixes()
{
    m_kind = Kind::noFixes;
}

void SimulatedLocationManager::answerWithFailure(QString reason)
{
    m_kind = Kind::failure;
    m_reason = std::move(reason);
}

void SimulatedLocationManager::answerNever()
{
    m_kind = Kind::silence;
}

void SimulatedLocationManager::requestWhenInUseAuthorization()
{
    ++m_authorizationRequests;
}

void SimulatedLocationManager::requestLocation()
{
    ++m_locationRequests;
    switch (m_kind) {
    case Kind::fix:
        QMetaObject::invokeMethod(
            this, [this, fix = m_coordinate] { emit didUpdateLocations({fix}); }, Qt::QueuedConnection);
        break;
    case Kind::noFixes:
        QMetaObject::invokeMethod(this, [this] { emit didUpdateLocations({}); }, Qt::QueuedConnection);
        break;
    case Kind::failure:
        QMetaObject::invokeMethod(this, [this, reason = m_reason] { emit didFail(reason); }, Qt::QueuedConnection);
        break;
    case Kind::silence:
        break;
    }
}

} // namespace platform
