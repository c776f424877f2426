#include "platform/LocationManager.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGeoPositionInfoSource>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Outcome {
    QList<QList<QGeoCoordinate>> fixes;
    QStringList failures;
};

void listen(platform::LocationManager& manager, Outcome& outcome)
{
    QObject::connect(&manager, &platform::LocationManager::didUpdateLocations,
                     [&outcome](const QList<QGeoCoordinate>& list) { outcome.fixes.append(list); });
    QObject::connect(&manager, &platform::LocationManager::didFail,
                     [&outcome](const QString& reason) { outcome.failures.append(reason); });
}

bool geoClueAvailable()
{
    const QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QString service = QStringLiteral("org.freedesktop.GeoClue2");
    return bus.interface()->isServiceRegistered(service).value()
        || bus.interface()->activatableServiceNames().value().contains(service);
}

} // namespace

TEST(SimulatedLocationManager, AnswersAsSetAndOnlyFromTheEventLoop)
{
    platform::SimulatedLocationManager manager;
    Outcome outcome;
    listen(manager, outcome);

    manager.requestWhenInUseAuthorization();
    manager.requestLocation();
    EXPECT_TRUE(outcome.failures.isEmpty()) << "never inside the request";
    QCoreApplication::processEvents();
    ASSERT_EQ(outcome.failures.size(), 1) << "an unset simulation fails";

    manager.answerWithFix(QGeoCoordinate(23.81, 90.41));
    manager.requestLocation();
    EXPECT_TRUE(outcome.fixes.isEmpty());
    QCoreApplication::processEvents();
    ASSERT_EQ(outcome.fixes.size(), 1);
    EXPECT_EQ(outcome.fixes[0], (QList<QGeoCoordinate>{QGeoCoordinate(23.81, 90.41)}));

    manager.answerWithNoFixes();
    manager.requestLocation();
    QCoreApplication::processEvents();
    ASSERT_EQ(outcome.fixes.size(), 2);
    EXPECT_TRUE(outcome.fixes[1].isEmpty());

    manager.answerWithFailure(QStringLiteral("denied"));
    manager.requestLocation();
    QCoreApplication::processEvents();
    EXPECT_EQ(outcome.failures.value(1), "denied");

    manager.answerNever();
    manager.requestLocation();
    QCoreApplication::processEvents();
    EXPECT_EQ(outcome.fixes.size(), 2);
    EXPECT_EQ(outcome.failures.size(), 2);
    EXPECT_EQ(manager.authorizationRequests(), 1);
    EXPECT_EQ(manager.locationRequests(), 5);
}

TEST(QtLocationManager, WithoutASourceARequestFailsAtOnceFromTheEventLoop)
{
    if (geoClueAvailable())
        GTEST_SKIP() << "this system has a location service";
    platform::QtLocationManager manager;
    Outcome outcome;
    listen(manager, outcome);
    manager.requestWhenInUseAuthorization();
    manager.requestLocation();
    EXPECT_TRUE(outcome.failures.isEmpty());
    QCoreApplication::processEvents();
    ASSERT_EQ(outcome.failures.size(), 1);
    EXPECT_EQ(outcome.failures[0], "this system has no location source");
    EXPECT_TRUE(outcome.fixes.isEmpty());
}
