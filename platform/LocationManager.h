#pragma once

#include <QGeoCoordinate>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QGeoPositionInfoSource;

namespace platform {

// The system location service, as a place finder asks it: permission to locate while in use, then one
// fix. Each request ends in exactly one of the two signals (unless the service never answers). The
// signals are always emitted from the event loop, never from inside the request call. GUI thread only.
class LocationManager : public QObject {
    Q_OBJECT

public:
    // The accuracy every request asks for: one kilometre.
    static constexpr double desiredAccuracyMetres = 1000;

    using QObject::QObject;
    ~LocationManager() override = default;

    virtual void requestWhenInUseAuthorization() = 0;
    // One fix of about desiredAccuracyMetres.
    virtual void requestLocation() = 0;

signals:
    // The fixes, oldest first (the last is the newest); may be empty.
    void didUpdateLocations(const QList<QGeoCoordinate>& locations);
    // Why no fix could be had (no source, refused, timed out...), for the console; not shown to users.
    void didFail(const QString& reason);
};

// Qt Positioning's default source. On a system without one every request fails at once (from the event
// loop) saying so.
class QtLocationManager final : public LocationManager {
    Q_OBJECT

public:
    explicit QtLocationManager(QObject* parent = nullptr);
    ~QtLocationManager() override;

    void requestWhenInUseAuthorization() override;
    void requestLocation() override;

private:
    QGeoPositionInfoSource* m_source = nullptr;
};

// A location service that answers as told, for tests and trial runs. Each request takes the answer set
// last (it stays until changed); the answer is delivered from the event loop.
class SimulatedLocationManager final : public LocationManager {
    Q_OBJECT

public:
    using LocationManager::LocationManager;

    // A fix at that place.
    void answerWithFix(QGeoCoordinate coordinate);
    // An answer with no fixes.
    void answerWithNoFixes();
    // A failure with that reason.
    void answerWithFailure(QString reason);
    // No answer at all.
    void answerNever();

    void requestWhenInUseAuthorization() override;
    void requestLocation() override;

    int authorizationRequests() const { return m_authorizationRequests; }
    int locationRequests() const { return m_locationRequests; }

private:
    enum class Kind { fix, noFixes, failure, silence };
    Kind m_kind = Kind::failure;
    QGeoCoordinate m_coordinate;
    QString m_reason = QStringLiteral("no simulated location was set");
    int m_authorizationRequests = 0;
    int m_locationRequests = 0;
};

} // namespace platform
