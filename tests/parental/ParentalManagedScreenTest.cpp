/*
 * Runs the parental screen model against fake repositories and a hand-driven clock to check what
 * it shows for a managed iOS child. ManagedScreenServices publishes the fakes as the shared
 * environment, and the model, reached through the QML view in one test and built directly in the
 * other, comes after that. Both tests alternate draining events with advancing the clock before
 * they read loaded state. One follows the visible items; the other records the state at each
 * managedScreenChanged signal.
 */
#include "parental/ParentalControlScreenModel.h"
#include "parental/ParentalControlViewModel.h"

#include "account/BrowserSignIn.h"
#include "platform/UrlOpener.h"

#include "ParentalControlTestDoubles.h"
#include "ParentalTestHelpers.h"
#include "managed/InMemoryManagedDevices.h"
#include "support/QmlWarningGuard.h"
#include "support/TestPlatform.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The child's restrictions: one app blocked at all times.
class OneAppBlocked : public CountingRestrictionRepository {
public:
    using CountingRestrictionRepository::CountingRestrictionRepository;
    // Answers the same single restriction for any device id; the id only goes into reads, the
    // inherited log.
    QCoro::Task<QList<Restriction>> fetchRestrictions(QString deviceId) override
    {
        reads << deviceId;
        RestrictedItem item;
        item.id = QStringLiteral("i1");
        item.type = RestrictedItemType::app;
        item.value = QStringLiteral("com.game");
        item.blockingMode = BlockingMode::always;
        Restriction restriction;
        restriction.id = QStringLiteral("r1");
        restriction.featureId = QStringLiteral("custom_app_blocker");
        restriction.isEnable = true;
        restriction.restrictedItems = {item};
        co_return QList<Restriction>{restriction};
    }
};

// Owns the fakes and keeps them published while it lives. The managed device service is borrowed,
// so a test must declare it before this object, and declare whatever uses the screen model after
// it.
struct ManagedScreenServices {
    explicit ManagedScreenServices(ManagedDeviceService* managedDevices)
        : account(t.platform(), true)
        , devices(t.clock())
        , restrictions(t.clock())
        , browser(t.clock(), opener, QStringLiteral("com.quorle.veskruzav"))
    {
        ParentalControlScreenModel::Environment env;
        env.childDevices = &devices;
        env.restrictions = &restrictions;
        env.standardDefaults = &t->standardDefaults();
        env.account = &account;
        env.clock = &t.clock();
        env.browserAuthFlow = &browser;
        env.signIn = [] {};
        env.managedDevices = managedDevices;
        ParentalControlScreenModel::setSharedEnvironment(env);
    }
    // Runs before the members are destroyed, so the shared environment stops pointing at them
    // while they still exist.
    ~ManagedScreenServices() { ParentalControlScreenModel::setSharedEnvironment(std::nullopt); }

    // Declared first because account, devices, restrictions and browser are built from its
    // platform or clock; opener likewise comes before browser. Members are built in declaration
    // order.
    TestPlatform t;
    SignInState account;
    FakeChildDeviceRepository devices;
    OneAppBlocked restrictions;
    platform::RecordingUrlOpener opener;
    BrowserAuthFlow browser;
};

} // namespace

// An iOS child whose managed record has loaded shows the managed phone's header card in place of the
// device card and the managed device screen in place of the protection tabs; the screen counts the
// child's restrictions, and its emergency codes tile asks the parental screen's route.
TEST(ParentalManagedScreen, AManagedPhoneShowsItsCardAndScreenInEveryLook)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        KitTestEnvironment kit;
        kit.language->setSelectedLanguage(QByteArray(look) == "ar" ? QStringLiteral("ar") : QStringLiteral("en"));
        if (QByteArray(look) == "dark")
            kit.appearance.save(AppAppearance::dark);
        InMemoryManagedDevices managed;
        ManagedDevice phone = InMemoryManagedDevices::phone(3);
        phone.lastPollAt = QDateTime(QDate(2026, 1, 5), QTime(8, 50), QTimeZone::utc());
        // The key is the child's device id: Noor's id below is i, so this record is Noor's, while
        // Sam's id a has none.
        managed.devices.insert(QStringLiteral("i"), phone);
        ManagedScreenServices services(&managed);
        services.devices.devices = {childDevice("i", "Noor", DeviceType::ios), childDevice("a", "Sam")};
        KitScene scene(R"(import VeskRuzav.Parental
Window {
    width: 820; height: 900; visible: true
    color: Theme.appBackground
    AppLanguageModifier {
        anchors.fill: parent
        Item {
            anchors.fill: parent
            ParentalControlView { anchors.fill: parent }
            MacModalHost { anchors.fill: parent }
        }
    }
})");
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        auto* model = scene.find("parentalControlView")->property("viewModel").value<ParentalControlScreenModel*>();
        ASSERT_TRUE(model);
        // The first drain runs what loading queued, the clock step lets one second of timed work
        // fall due, and the second drain delivers its results.
        drainEvents();
        services.t.clock().advance(1s);
        drainEvents();
        ASSERT_TRUE(model->isManagedSelection());
        ManagedDeviceScreenModel* screen = model->managedScreen();
        ASSERT_TRUE(screen);
        ASSERT_TRUE(model->managedCard());
        EXPECT_EQ(model->managedCard()->deviceName(), "Noor's iPhone");
        EXPECT_EQ(screen->context()->childName(), "Noor");
        EXPECT_TRUE(shown(scene, "parentalManagedDeviceCard"));
        EXPECT_TRUE(shown(scene, "parentalManagedDeviceSlot"));
        EXPECT_TRUE(shown(scene, "managedOverview"));
        EXPECT_FALSE(shown(scene, "parentalDeviceCard"));
        EXPECT_FALSE(shown(scene, "parentalProtection"));
        // The restrictions the editor published reach the screen.
        EXPECT_TRUE(screen->hasAppRules());
        EXPECT_EQ(screen->appRulesInForce(), 1);
        // The screen keeps 16 points at either side.
        QQuickItem* slot = scene.find("parentalManagedDeviceSlot");
        EXPECT_EQ(slot->x(), 16);
        EXPECT_EQ(slot->parentItem()->width() - slot->width(), 32);
        saveScreen(scene.root.get(), QStringLiteral("parental-managed-phone-%1").arg(look));

        QSignalSpy codes(model, &ParentalControlScreenModel::emergencyCodesRequested);
        scene.click(scene.find("emergencyCodesTile"));
        EXPECT_EQ(codes.count(), 1);

        // Another child: no managed screen.
        model->chipTapped(QStringLiteral("a"), false);
        drainEvents();
        EXPECT_EQ(model->managedScreen(), nullptr);
        EXPECT_EQ(model->managedCard(), nullptr);
        EXPECT_FALSE(shown(scene, "parentalManagedDeviceSlot"));
        EXPECT_TRUE(shown(scene, "parentalDeviceCard"));
    }
    // Checked after the loop, so warnings raised while a look's scene is torn down count as well.
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// Switching between two iOS children: the managed screen and card made for the newly chosen phone never
// see the record of the phone chosen before.
TEST(ParentalManagedScreen, SwitchingPhonesNeverBuildsTheScreenOverTheOtherPhonesRecord)
{
    InMemoryManagedDevices managed;
    // The number passed to phone comes back as the record's policyRev, so 3 marks Noor's phone and
    // 9 marks Rami's.
    managed.devices.insert(QStringLiteral("i"), InMemoryManagedDevices::phone(3));
    managed.devices.insert(QStringLiteral("j"), InMemoryManagedDevices::phone(9));
    ManagedScreenServices services(&managed);
    services.devices.devices = {childDevice("i", "Noor", DeviceType::ios), childDevice("j", "Rami", DeviceType::ios)};
    ParentalControlScreenModel model;
    QStringList seen;
    // The slot runs inside the emission, so it sees the model just as the screen is handed over;
    // checking after the events are drained could miss a wrong record that was soon replaced.
    QObject::connect(&model, &ParentalControlScreenModel::managedScreenChanged, &model, [&] {
        ManagedDeviceScreenModel* screen = model.managedScreen();
        if (!screen)
            return;
        const ManagedDeviceModel* devices = screen->context()->model();
        const std::optional<ManagedDevice>& record = devices->record();
        // Gives entries such as "i 3" for a loaded record and "i -" for none yet. The dereference
        // relies on a loaded record having a policyRev.
        seen << QStringLiteral("%1 %2").arg(devices->deviceId().value_or(QString()),
                                            record ? QString::number(*record->policyRev) : QStringLiteral("-"));
    });
    model.appear();
    drainEvents();
    services.t.clock().advance(1s);
    drainEvents();
    ASSERT_TRUE(model.isManagedSelection());
    ASSERT_EQ(model.managed()->record()->policyRev, 3);

    // Selection starts on i, so each tap in this order is a real change, and the later ones return
    // to a phone visited before.
    for (const char* id : {"j", "i", "j"}) {
        // After a tap on j, "j -" and "j 9" pass, while "j 3" or "i 3" would fail.
        const QString rev = QByteArray(id) == "i" ? QStringLiteral("3") : QStringLiteral("9");
        seen.clear();
        model.chipTapped(QString::fromLatin1(id), false);
        // No events are drained since the tap, so the new screen must be built within chipTapped
        // itself. Without this check an empty list would pass the loop below.
        ASSERT_FALSE(seen.isEmpty()) << id;
        // None yet, or the chosen phone's own.
        for (const QString& built : seen)
            EXPECT_TRUE(built == QString::fromLatin1(id) + " -" || built == QString::fromLatin1(id) + " " + rev)
                << id << ": " << built.toStdString();
        drainEvents();
        services.t.clock().advance(1s);
        drainEvents();
        ASSERT_TRUE(model.isManagedSelection()) << id;
        EXPECT_EQ(model.managedScreen()->context()->model()->deviceId(), QString::fromLatin1(id));
        EXPECT_EQ(model.managed()->record()->policyRev, QByteArray(id) == "i" ? 3 : 9) << id;
    }
}
