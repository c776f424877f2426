/*
 * Loads the managed location view into a real window over in-memory services and checks what it
 * shows for a given phone record, point history and service answer. LocationScreen wires the
 * chain: the fake service feeds ManagedDeviceModel, ManagedScreenContext joins that model with the
 * service, PIN gate and clock, and ManagedLocationModel drives the QML view. Tests act on the
 * location model or click in the window, pump the event loop so that pending coroutines and
 * bindings settle, then look items up by object name. The manual clock stays at clockStart
 * throughout.
 */
#include "ManagedLocationTestDoubles.h"
#include "ui-kit/KitLooks.h"

#include "lock/PinCodeManager.h"
#include "lock/PinGate.h"
#include "managed/ManagedDeviceModel.h"
#include "managed/ManagedLocationModel.h"
#include "managed/ManagedScreenContext.h"
#include "platform/Clock.h"
#include "platform/MemoryKeychain.h"
#include "ui-kit/AppAppearance.h"
#include "ui-kit/CatalogueCheck.h"
#include "ui-kit/UiKitTestSupport.h"

#include "support/QmlWarningGuard.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Twenty minutes after the last point of today's walk, so all 32 points of the day already lie in
// the past.
const QDateTime clockStart(QDate(2026, 1, 5), QTime(17, 40), QTimeZone::utc());

// A child's walk to school and back with a stop in a park, every 20 minutes from 07:00 to 17:20.
QList<ManagedDevice::Point> aWeekOfWalks()
{
    QList<ManagedDevice::Point> points;
    // Runs from the oldest day to today because LocationService answers points in stored order:
    // appended this way they come out sorted by time.
    for (int day = 6; day >= 0; --day) {
        const qint64 base = QDateTime(clockStart.date().addDays(-day), QTime(7, 0), QTimeZone::utc()).toSecsSinceEpoch();
        for (int n = 0; n < 32; ++n) {
            // The angle goes from 0 to pi over the 32 points, which draws an arc: latitude rises
            // by up to 0.012 and falls back while longitude grows from 13.4050 to 13.4410. The
            // 0.0004 per day shifts the arc, so no two days share a track.
            const double a = n / 31.0 * M_PI;
            points.append(ManagedDevice::Point{base + n * 1200, 52.5200 + 0.012 * std::sin(a) + 0.0004 * day,
                                               13.4050 + 0.018 * (1 - std::cos(a)), 8.0 + n % 9, std::nullopt});
        }
    }
    return points;
}

// An enrolled phone with its policy at revision 1, the revision a write must carry or
// LocationService answers it as stale. Without a location state the record has no location at all;
// otherwise its report is dated 17:35, five minutes before the clock.
ManagedDevice phone(std::optional<int> locationState, bool sharing = true)
{
    ManagedDevice device;
    device.state = QStringLiteral("enrolled");
    ManagedDevice::Policy policy;
    policy.level = QStringLiteral("high");
    policy.location = sharing;
    policy.locationEvery = 5;
    device.policy = policy;
    device.policyRev = 1;
    if (locationState)
        device.location = ManagedDevice::Location{*locationState, clockStart.addSecs(-300)};
    return device;
}

// Owns the whole screen for one test. Members are destroyed in reverse order, so the scene goes
// before the location model its view points to, and that goes before the context and the models
// and services underneath. Keep a dependency declared above its users. The context receives the
// addresses of members, so the struct must stay where it was built.
struct LocationScreen {
    LocationScreen(const char* look, std::optional<ManagedDevice> device)
    {
        // Language and appearance are set before the scene is built, so its first layout already
        // uses them. A look other than these two keeps the environment's defaults.
        if (QByteArray(look) == "ar")
            kit.language->setSelectedLanguage(QStringLiteral("ar"));
        if (QByteArray(look) == "dark")
            AppAppearance::save(AppAppearance::dark);
        service.history = aWeekOfWalks();
        if (device) {
            service.device = *device;
            model.select(QStringLiteral("phone-1"));
        }
        QCoreApplication::processEvents();
        ManagedScreenContext::Reach reach;
        reach.model = &model;
        reach.service = &service;
        reach.pinGate = &gate;
        reach.clock = &clock;
        context = std::make_unique<ManagedScreenContext>(reach);
        location = std::make_unique<ManagedLocationModel>(context.get());
        scene = std::make_unique<KitScene>(R"(import VeskRuzav.Managed
Window {
    width: 900; height: 680; visible: true
    AppLanguageModifier { anchors.fill: parent
        ManagedLocationView { objectName: "location"; anchors.fill: parent }
    }
    MacModalHost { anchors.fill: parent }
})");
        // The model lives in C++, so the view gets it after loading, and the event pass below lets
        // the bindings follow. If the QML failed to load there is no view, and the tests report
        // that from the scene's errors.
        if (QQuickItem* view = scene->find("location"))
            view->setProperty("model", QVariant::fromValue(location.get()));
        QCoreApplication::processEvents();
    }

    bool shown(const char* name) const
    {
        // A missing item and a hidden one both give false, so EXPECT_FALSE on this does not tell
        // them apart.
        QQuickItem* item = scene->find(name);
        return item && item->isVisible();
    }
    QString text(const char* name) const
    {
        QQuickItem* item = scene->find(name);
        // The marker tells a missing item from one whose text is empty.
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }

    KitTestEnvironment kit;
    platform::ManualClock clock{clockStart};
    platform::MemoryKeychain keychain;
    PinCodeManager pins{keychain};
    PinGate gate{&pins};
    LocationService service{clock};
    NoRestrictions restrictions;
    ManagedDeviceModel model{ManagedDeviceModel::Environment{&service, &restrictions, &clock, {}}};
    std::unique_ptr<ManagedScreenContext> context;
    std::unique_ptr<ManagedLocationModel> location;
    std::unique_ptr<KitScene> scene;
};

} // namespace

TEST(ManagedLocationScreen, TodaysWalkWithTheLatestPointAndTheSettings)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        LocationScreen s(look, phone(2));
        ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
        // Index 20 is 07:00 plus 400 minutes, so the point of 13:40 is selected rather than the
        // latest one, whose marker is number 31.
        s.location->select(s.location->points().at(20).t);
        saveScreen(s.scene->root.get(), QStringLiteral("managed-location-today-%1").arg(look));
        EXPECT_TRUE(s.shown("locationDayChips"));
        EXPECT_TRUE(s.shown("locationDayChip6"));
        EXPECT_TRUE(s.shown("locationMarker31"));
        EXPECT_TRUE(s.shown("locationSummary"));
        EXPECT_TRUE(s.shown("locationTrackNow"));
        EXPECT_TRUE(s.shown("locationEveryBlock"));
        EXPECT_TRUE(s.shown("locationScale"));
        EXPECT_FALSE(s.shown("locationNoteText"));
        EXPECT_FALSE(s.shown("locationUnreachable"));
        // Wording is compared for one look only, since the Arabic look shows translated texts.
        if (QByteArray(look) == "en") {
            EXPECT_EQ(s.text("locationDayChip0"), "Today");
            EXPECT_EQ(s.text("locationShareSubtitle"), "Kept for 7 days");
        }
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(ManagedLocationScreen, APastDayWhileARequestFoundNoAnswer)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        LocationScreen s(look, phone(2));
        ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
        // The answer has to be in place before trackNow, which asks the service for it. The day
        // changes only after the event pass has delivered the refusal, so the message must survive
        // the switch to a past day.
        s.service.locate = {ManagedDeviceService::LocateResult::Kind::conflict, 0};
        s.location->trackNow();
        QCoreApplication::processEvents();
        s.location->setDay(3);
        QCoreApplication::processEvents();
        saveScreen(s.scene->root.get(), QStringLiteral("managed-location-past-day-%1").arg(look));
        EXPECT_TRUE(s.shown("locationUnreachable"));
        // The history holds 32 points for each day, so this count means one whole day was read,
        // neither clipped nor joined with a neighbour.
        EXPECT_EQ(s.location->points().size(), 32);
        if (QByteArray(look) == "en")
            EXPECT_EQ(s.text("locationUnreachable"), "Couldn't reach the device");
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(ManagedLocationScreen, SharingOffAndNotAllowedOnThePhone)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        {
            LocationScreen s(look, phone(2, false));
            ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
            saveScreen(s.scene->root.get(), QStringLiteral("managed-location-off-%1").arg(look));
            EXPECT_FALSE(s.shown("locationDayChips"));
            EXPECT_FALSE(s.shown("locationStatus"));
            EXPECT_FALSE(s.shown("locationEveryBlock"));
            if (QByteArray(look) == "en")
                EXPECT_EQ(s.text("locationShareSubtitle"), "Off: the device does not read its location");
        }
        {
            LocationScreen s(look, phone(1));
            ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
            saveScreen(s.scene->root.get(), QStringLiteral("managed-location-permission-%1").arg(look));
            EXPECT_TRUE(s.shown("locationNoteText"));
            EXPECT_FALSE(s.shown("locationTrackNow"));
            EXPECT_FALSE(s.shown("locationSummary"));
        }
        {
            // With no device nothing is selected in the model, and the view must cope with that
            // without a QML warning.
            LocationScreen s(look, std::nullopt);
            ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
            EXPECT_FALSE(s.shown("locationDayChips"));
            EXPECT_FALSE(s.shown("locationStatus"));
        }
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(ManagedLocationScreen, ItsTextsAreInEnglishAndArabic)
{
    const QStringList keys{"Location", "Yesterday", "Share location", "Kept for 7 days",
                           "Off: the device does not read its location", "Check every", "Track now", "Locating…",
                           "Couldn't reach the device", "No location yet", "Accurate to %lld m", "%lld points",
                           "%lld m", "%lld km", "%lld sec. ago", "%lld min. ago", "%lld hr. ago", "%lld days ago",
                           "Location isn't allowed on the child's device. Open Vesk Redav there and tap \"Allow "
                           "location\", then choose Always.",
                           "Turn on Precise Location on the child's device",
                           "Waiting for the child's device. If this stays, update Vesk Redav there."};
    // The helper returns the keys that lack a translation, so an empty list is success and a
    // failure prints the culprits. Placeholders such as %lld are part of the key.
    EXPECT_EQ(missingEnglishOrArabic(keys), QStringList());
}

TEST(ManagedLocationScreen, TurningSharingOffAsksThePinOnTheScreen)
{
    QmlWarningGuard guard;
    LocationScreen s("en", phone(2));
    ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
    // A PIN must exist for the gate to have something to ask for; the keychain starts out empty.
    s.pins.setPin(QStringLiteral("1234"));
    QQuickItem* toggle = s.scene->find("locationShareSwitch");
    ASSERT_TRUE(toggle);
    QTest::mouseClick(s.scene->root.get(), Qt::LeftButton, {},
                      toggle->mapToScene(QPointF(toggle->width() / 2, toggle->height() / 2)).toPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.scene->find("pinGateEntry") != nullptr; }));
    EXPECT_TRUE(s.gate.isAsking());
    // While the gate is still asking, no policy may have been sent and the switch must still read
    // as on.
    EXPECT_TRUE(s.service.writes.isEmpty());
    EXPECT_TRUE(toggle->property("checked").toBool());
    saveScreen(s.scene->root.get(), QStringLiteral("managed-location-pin-en"));
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(ManagedLocationScreen, AFailedSaveShowsTheErrorAlert)
{
    QmlWarningGuard guard;
    LocationScreen s("en", phone(2));
    ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
    // The service records the attempt but leaves the stored policy alone, so the interval must
    // read 5 again and not the 10 that was picked.
    s.service.writesFail = true;
    s.location->selectInterval(10);
    QCoreApplication::processEvents();
    QObject* alert = s.scene->root->findChild<QObject*>("locationErrorAlert");
    ASSERT_TRUE(alert);
    // The alert may finish opening after the event pass above, hence the wait instead of an
    // immediate check.
    EXPECT_TRUE(QTest::qWaitFor([&] { return alert->property("opened").toBool(); }));
    EXPECT_EQ(s.location->every(), 5);
    saveScreen(s.scene->root.get(), QStringLiteral("managed-location-error-en"));
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}
