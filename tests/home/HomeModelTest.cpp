#include "HomeWorld.h"

#include "habits/HabitEnvironment.h"
#include "habits/HabitStore.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QVariantList kinds(std::initializer_list<std::initializer_list<const char*>> rows)
{
    QVariantList list;
    for (const auto& row : rows) {
        QVariantList r;
        for (const char* kind : row)
            r << QString::fromLatin1(kind);
        list << QVariant(r);
    }
    return list;
}

using State = EmergencyPassManager::State;

} // namespace

// The "Protection" section shows the uninstall card exactly once for every role and pass decision;
// the share and support buttons are a personal Mac's only. The card rows are the same for every role.
TEST(HomeModel, RowsByRoleAndPassDecision)
{
    const struct {
        DeviceRole role;
        State pass;
        QVariantList protection;
    } cases[] = {
        {DeviceRole::personal, State::Active, kinds({{"pin", "emergencyPass"}, {"uninstall", "pinSpacer"}})},
        {DeviceRole::personal, State::Idle, kinds({{"pin", "emergencyPass"}, {"uninstall", "pinSpacer"}})},
        {DeviceRole::personal, State::Unavailable, kinds({{"pin", "uninstall"}})},
        {DeviceRole::fleet, State::Idle, kinds({{"pin", "emergencyPass"}, {"uninstall", "pinSpacer"}})},
        {DeviceRole::fleet, State::Unavailable, kinds({{"pin", "uninstall"}})},
        {DeviceRole::familyChild, State::Active, kinds({{"uninstall", "pinSpacer"}})},
        {DeviceRole::familyChild, State::Unavailable, kinds({{"uninstall", "pinSpacer"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(deviceRoleRawValue(c.role).toStdString() + " " + std::to_string(int(c.pass)));
        HomeWorld w;
        w.setRole(c.role);
        w.pass = c.pass;
        HomeModel model(w.environment());
        EXPECT_EQ(model.protectionRows(), c.protection);
        EXPECT_EQ(model.rows(), kinds({{"status", "blocker"}, {"reelsAndShorts", "telegramAndWhatsApp"},
                                       {"riskyWords", "vpnAndTor"}, {"habits", "mindfulPause"}}));
        const bool personal = c.role == DeviceRole::personal;
        EXPECT_EQ(model.property("showShareButton").toBool(), personal);
        EXPECT_EQ(model.property("showSupportButton").toBool(), personal);

        // The buttons' writes refuse on the other roles too.
        model.share();
        model.openSupport();
        EXPECT_EQ(model.showShareSheet(), personal);
        EXPECT_EQ(model.showWhatsAppSupport(), personal);
        EXPECT_EQ(w.t->analytics().events().size(), personal ? 1 : 0);
    }
}

// The support button rides above the sessions overlay: 8 points above it while it has a height, else
// 24 points from the bottom.
TEST(HomeModel, SupportInsetFollowsTheOverlay)
{
    HomeWorld w;
    HomeModel model(w.environment());
    for (const auto& [height, inset] : {std::pair{0.0, 24.0}, {120.0, 128.0}, {0.5, 8.5}, {0.0, 24.0}}) {
        model.setSessionOverlayHeight(height);
        EXPECT_DOUBLE_EQ(model.supportBottomInset(), inset) << height;
    }
}

// The warning shows only while notifications are denied, and goes once they are allowed and the
// application comes back to the front. "Allow" stops at the first settings address that opens.
TEST(HomeModel, NotificationWarning)
{
    using A = platform::NotificationAuthorization;
    for (const auto& [status, shown] : {std::pair{A::denied, true}, {A::notDetermined, false}, {A::authorized, false}}) {
        HomeWorld w;
        w.notifications = status;
        HomeModel model(w.environment());
        model.appeared();
        EXPECT_EQ(model.showNotificationWarning(), shown) << int(status);
    }

    HomeWorld w;
    w.notifications = A::denied;
    HomeModel model(w.environment());
    model.appeared();
    ASSERT_TRUE(model.showNotificationWarning());
    w.notifications = A::authorized;
    w.t->defaultCenter().post(QString::fromLatin1(platform::application_notification::didBecomeActive));
    EXPECT_FALSE(model.showNotificationWarning());

    QSignalSpy unavailable(&model, &HomeModel::notificationSettingsUnavailableChanged);
    EXPECT_TRUE(model.openNotificationSettings());
    EXPECT_FALSE(model.notificationSettingsUnavailable());
    // Nothing opens the settings: the warning says where to turn them on, until they open again.
    w.opener.setRefusing(true);
    EXPECT_FALSE(model.openNotificationSettings());
    EXPECT_TRUE(model.notificationSettingsUnavailable());
    w.opener.setRefusing(false);
    EXPECT_TRUE(model.openNotificationSettings());
    EXPECT_FALSE(model.notificationSettingsUnavailable());
    EXPECT_EQ(unavailable.count(), 2);
    EXPECT_EQ(w.opener.opened(), QList<platform::DesktopSettingsPage>(3, platform::DesktopSettingsPage::notifications));
}

// Every road to the level choice goes through the lock test: the status card, the shell's notification
// and a status load that finds the configuration gone. A locked child's Mac opens nothing (and keeps an
// open guard sheet); a fleet Mac opens nothing while its filtering is in force, but does once the
// configuration is gone; an unlocked child's and a personal Mac close the guard sheet and open the choice.
TEST(HomeModel, EveryRoadToTheLevelChoiceIsGated)
{
    const struct {
        const char* name;
        DeviceRole role;
        bool unlocked;
        bool opensWhileFiltering;
        bool opensWhenRemoved;
    } roles[] = {
        {"personal", DeviceRole::personal, false, true, true},
        {"fleet", DeviceRole::fleet, false, false, true},
        {"locked child", DeviceRole::familyChild, false, false, false},
        {"unlocked child", DeviceRole::familyChild, true, true, true},
    };
    const char* roads[] = {"status card", "notification", "configuration removed"};
    for (const auto& r : roles) {
        for (const char* road : roads) {
            SCOPED_TRACE(std::string(r.name) + " / " + road);
            const bool opens = road == std::string("configuration removed") ? r.opensWhenRemoved : r.opensWhileFiltering;
            HomeWorld w;
            w.setRole(r.role, r.unlocked);
            w.install(ProtectionLevel::strong);
            HomeModel model(w.environment());
            model.appeared();
            HomeWorld::settle();
            model.tapCard(QStringLiteral("riskyWords"));
            ASSERT_EQ(model.ruzavSheetGroup(), "riskyWords");

            if (road == std::string("status card")) {
                model.tapCard(QStringLiteral("status"));
            } else if (road == std::string("notification")) {
                w.t->defaultCenter().post(QString::fromLatin1(HomeModel::showProtectionSelectionSheetNotification));
            } else {
                w.t->simulatedDnsSettingsManager().setStored(std::nullopt); // posts the change notification
                HomeWorld::settle();
            }
            EXPECT_EQ(model.showProtectionSelectionSheet(), opens);
            EXPECT_EQ(model.levelSelection() != nullptr, opens);
            EXPECT_EQ(model.ruzavSheetGroup(), opens ? "" : "riskyWords");
            // The QML road (the property) is the same operation.
            model.setShowProtectionSelectionSheet(false);
            model.setShowProtectionSelectionSheet(true);
            EXPECT_EQ(model.showProtectionSelectionSheet(), opens);
        }
    }
}

// Choosing a level: a stronger one at once, a weaker one (and "No Protection" asked for directly) only
// after the PIN; the sheet's own "No Protection" arrives already checked. A locked child's Mac changes
// nothing, whatever the road.
TEST(HomeModel, LevelChoiceWeakensOnlyBehindThePin)
{
    const struct {
        ProtectionLevel from;
        ProtectionLevel to;
        bool asksPin;
    } cases[] = {
        {ProtectionLevel::weak, ProtectionLevel::strong, false},
        {ProtectionLevel::none, ProtectionLevel::weak, false},
        {ProtectionLevel::strong, ProtectionLevel::moderate, true},
        {ProtectionLevel::moderate, ProtectionLevel::weak, true},
        {ProtectionLevel::strong, ProtectionLevel::none, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(protectionLevelRawValue(c.from).toStdString() + " -> " + protectionLevelRawValue(c.to).toStdString());
        HomeWorld w;
        ASSERT_TRUE(w.pins.setPin(QStringLiteral("1357")));
        if (c.from != ProtectionLevel::none)
            w.install(c.from);
        HomeModel model(w.environment());
        model.appeared();
        HomeWorld::settle();
        ASSERT_EQ(model.selectedProtection(), protectionLevelRawValue(c.from));

        ASSERT_TRUE(model.chooseLevel(protectionLevelRawValue(c.to)));
        HomeWorld::settle();
        EXPECT_EQ(model.levelGate()->isAsking(), c.asksPin);
        if (c.asksPin) {
            EXPECT_EQ(model.selectedProtection(), protectionLevelRawValue(c.from));
            EXPECT_FALSE(model.levelGate()->submit(QStringLiteral("0000")));
            EXPECT_TRUE(model.levelGate()->submit(QStringLiteral("1357")));
            HomeWorld::settle();
        }
        EXPECT_EQ(model.selectedProtection(), protectionLevelRawValue(c.to));
    }

    // Through the sheet: its own PIN before any weaker level, none of ours after it.
    for (const ProtectionLevel to : {ProtectionLevel::none, ProtectionLevel::moderate}) {
        SCOPED_TRACE("sheet -> " + protectionLevelRawValue(to).toStdString());
        HomeWorld w;
        ASSERT_TRUE(w.pins.setPin(QStringLiteral("1357")));
        w.install(ProtectionLevel::strong);
        HomeModel model(w.environment());
        model.appeared();
        HomeWorld::settle();
        ASSERT_TRUE(model.openLevelChoice());
        ProtectionLevelSelectionModel* sheet = model.levelSelection();
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(sheet->tap(w.preset(to).id.toString(QUuid::WithoutBraces)));
        EXPECT_TRUE(sheet->pinGate()->isAsking());
        EXPECT_TRUE(sheet->pinGate()->submit(QStringLiteral("1357")));
        HomeWorld::settle();
        EXPECT_FALSE(model.levelGate()->isAsking());
        EXPECT_EQ(model.selectedProtection(), protectionLevelRawValue(to));
        EXPECT_FALSE(model.showProtectionSelectionSheet());
        EXPECT_EQ(w.t->simulatedDnsSettingsManager().stored().has_value(), to != ProtectionLevel::none);
    }

    // A locked child: refused outright.
    HomeWorld w;
    w.setRole(DeviceRole::familyChild);
    w.install(ProtectionLevel::strong);
    HomeModel model(w.environment());
    model.appeared();
    HomeWorld::settle();
    EXPECT_FALSE(model.chooseLevel(QStringLiteral("Weak Protection")));
    HomeWorld::settle();
    EXPECT_EQ(model.selectedProtection(), "Strong Protection");
}

// The level lock on every road: while filtering is in force on a fleet Mac, where DNS changes are
// prevented, and on a locked child's Mac, no road opens the level choice and the direct choice changes
// nothing, with or without a PIN (the right PIN included). A personal Mac and a child's Mac under the
// parent's unlock open the choice, and a weaker level there waits for the PIN where one is set.
TEST(HomeModel, TheLevelLockHoldsOnEveryRoad)
{
    const struct {
        const char* name;
        DeviceRole role;
        bool parentUnlocked;
        bool prevented; // "dns_change_prevention" among the organisation's guards
        bool allowed;
    } macs[] = {
        {"personal", DeviceRole::personal, false, false, true},
        {"fleet, the organisation's strong filtering on", DeviceRole::fleet, false, false, false},
        {"DNS changes prevented", DeviceRole::personal, false, true, false},
        {"locked child", DeviceRole::familyChild, false, false, false},
        {"parent-unlocked child", DeviceRole::familyChild, true, false, true},
    };
    const char* roads[] = {"card", "push or link", "sheet property", "direct choice"};
    const QString pin = QStringLiteral("1357");
    for (const auto& mac : macs) {
        for (const std::string road : roads) {
            for (const bool withPin : {false, true}) {
                SCOPED_TRACE(std::string(mac.name) + " / " + road + (withPin ? " / PIN" : " / no PIN"));
                HomeWorld w;
                w.setRole(mac.role, mac.parentUnlocked);
                if (mac.prevented)
                    w.orgGuards << QString::fromLatin1(SafeInternetStrictRule::dnsChangePreventionGuard);
                if (withPin) {
                    ASSERT_TRUE(w.pins.setPin(pin));
                }
                w.install(ProtectionLevel::strong);
                HomeModel model(w.environment());
                model.appeared();
                HomeWorld::settle();
                ASSERT_EQ(model.selectedProtection(), "Strong Protection");
                ASSERT_TRUE(model.isEnabled());

                if (road == "direct choice") {
                    EXPECT_EQ(model.chooseLevel(QStringLiteral("Weak Protection")), mac.allowed);
                    EXPECT_EQ(model.levelGate()->isAsking(), mac.allowed && withPin);
                    if (withPin) {
                        EXPECT_EQ(model.levelGate()->submit(pin), mac.allowed);
                    }
                } else {
                    if (road == "card")
                        model.tapCard(QStringLiteral("status"));
                    else if (road == "push or link") // what a push message and an application link post
                        w.t->defaultCenter().post(QString::fromLatin1(HomeModel::showProtectionSelectionSheetNotification));
                    else
                        model.setShowProtectionSelectionSheet(true);
                    EXPECT_EQ(model.showProtectionSelectionSheet(), mac.allowed);
                    ProtectionLevelSelectionModel* sheet = model.levelSelection();
                    ASSERT_EQ(sheet != nullptr, mac.allowed);
                    if (sheet) {
                        ASSERT_TRUE(sheet->tap(w.preset(ProtectionLevel::weak).id.toString(QUuid::WithoutBraces)));
                        EXPECT_EQ(sheet->pinGate()->isAsking(), withPin);
                        if (withPin) {
                            EXPECT_TRUE(sheet->pinGate()->submit(pin));
                        }
                    }
                }
                HomeWorld::settle();
                const ProtectionLevel expected = mac.allowed ? ProtectionLevel::weak : ProtectionLevel::strong;
                EXPECT_EQ(model.selectedProtection(), protectionLevelRawValue(expected));
                ASSERT_TRUE(w.t->simulatedDnsSettingsManager().stored().has_value());
                EXPECT_EQ(w.t->simulatedDnsSettingsManager().stored()->settings, w.preset(expected).configuration.dnsSettings());
            }
        }
    }
}

// A PIN asked for before the lock came into force (the filter still waiting in System Settings) does not
// lift it: once the user enables the filter on a fleet Mac, the right PIN installs no weaker level,
// whether the direct choice or the sheet asked for it.
TEST(HomeModel, ThePinNeverLiftsTheOrganisationsLock)
{
    for (const bool throughSheet : {false, true}) {
        SCOPED_TRACE(throughSheet ? "sheet" : "direct choice");
        HomeWorld w;
        w.setRole(DeviceRole::fleet);
        ASSERT_TRUE(w.pins.setPin(QStringLiteral("1357")));
        w.install(ProtectionLevel::strong);
        ASSERT_TRUE(w.t->simulatedDnsSettingsManager().setEnabledByUser(false));
        HomeModel model(w.environment());
        model.appeared();
        HomeWorld::settle();
        ASSERT_FALSE(model.isEnabled());

        PinGate* gate = nullptr;
        if (throughSheet) {
            ASSERT_TRUE(model.openLevelChoice());
            ASSERT_TRUE(model.levelSelection()->tap(w.preset(ProtectionLevel::weak).id.toString(QUuid::WithoutBraces)));
            gate = model.levelSelection()->pinGate();
        } else {
            ASSERT_TRUE(model.chooseLevel(QStringLiteral("Weak Protection")));
            gate = model.levelGate();
        }
        ASSERT_TRUE(gate->isAsking());

        ASSERT_TRUE(w.t->simulatedDnsSettingsManager().setEnabledByUser(true));
        HomeWorld::settle();
        ASSERT_TRUE(model.isEnabled());
        gate->submit(QStringLiteral("1357"));
        HomeWorld::settle();
        EXPECT_EQ(model.selectedProtection(), "Strong Protection");
        EXPECT_EQ(w.t->simulatedDnsSettingsManager().stored()->settings, w.preset(ProtectionLevel::strong).configuration.dnsSettings());
    }
}

// Before a status load succeeds the page's level reads "none"; a weaker level is still judged against
// the stored one. With the first load failing and "strong" stored, "weak" waits for the PIN, on the
// direct choice and in the sheet; on a fleet Mac the unknown state counts as filtering, so nothing opens.
TEST(HomeModel, AFailedFirstLoadStillGuardsTheStoredLevel)
{
    const struct {
        const char* name;
        DeviceRole role;
        bool throughSheet;
    } cases[] = {
        {"personal, direct choice", DeviceRole::personal, false},
        {"personal, sheet", DeviceRole::personal, true},
        {"fleet", DeviceRole::fleet, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HomeWorld w;
        w.setRole(c.role);
        ASSERT_TRUE(w.pins.setPin(QStringLiteral("1357")));
        w.install(ProtectionLevel::strong);
        w.t->simulatedDnsSettingsManager().failNext(platform::SimulatedDnsSettingsManager::Operation::load,
                                           platform::dnsSettingsErrors::invalid(QStringLiteral("Load failed")));
        HomeModel model(w.environment());
        model.appeared();
        HomeWorld::settle();
        ASSERT_FALSE(model.hasLoadedDNSStatus());
        ASSERT_EQ(model.selectedProtection(), protectionLevelRawValue(ProtectionLevel::none));

        const bool locked = c.role == DeviceRole::fleet;
        PinGate* gate = model.levelGate();
        if (c.throughSheet) {
            ASSERT_TRUE(model.openLevelChoice());
            ASSERT_TRUE(model.levelSelection()->tap(w.preset(ProtectionLevel::weak).id.toString(QUuid::WithoutBraces)));
            gate = model.levelSelection()->pinGate();
        } else {
            EXPECT_EQ(model.openLevelChoice(), !locked);
            model.setShowProtectionSelectionSheet(false);
            EXPECT_EQ(model.chooseLevel(QStringLiteral("Weak Protection")), !locked);
        }
        HomeWorld::settle();
        EXPECT_EQ(gate->isAsking(), !locked);
        EXPECT_EQ(w.t->simulatedDnsSettingsManager().stored()->settings, w.preset(ProtectionLevel::strong).configuration.dnsSettings());
        if (locked)
            continue;
        EXPECT_TRUE(gate->submit(QStringLiteral("1357")));
        HomeWorld::settle();
        EXPECT_EQ(model.selectedProtection(), "Weak Protection");
    }
}

// The cards' taps: the blocker card selects the Blocker tab, the mindful pause card pushes its route, a
// guard card opens its sheet; enabling in the settings returns to the home tab's root.
TEST(HomeModel, CardTapsAndTheReturnHome)
{
    HomeWorld w;
    HomeModel model(w.environment());
    QStringList seen;
    QObject::connect(&model, &HomeModel::selectTab, [&](const QString& tab) { seen << "tab:" + tab; });
    QObject::connect(&model, &HomeModel::pushRoute, [&](const QString& route, const QVariantMap& payload) {
        seen << "push:" + route + (payload.isEmpty() ? QString() : ":" + payload.value("isActivate").toString());
    });
    QObject::connect(&model, &HomeModel::popToRoot, [&] { seen << "root"; });
    model.appeared();
    HomeWorld::settle();

    model.tapCard(QStringLiteral("blocker"));
    model.tapCard(QStringLiteral("habits"));
    model.tapCard(QStringLiteral("mindfulPause"));
    model.tapCard(QStringLiteral("vpnAndTor"));
    EXPECT_EQ(model.ruzavSheetGroup(), "vpnAndTor");
    model.tapCard(QStringLiteral("unknown"));
    EXPECT_EQ(model.ruzavSheetGroup(), "vpnAndTor");

    ASSERT_TRUE(model.chooseLevel(QStringLiteral("Strong Protection")));
    HomeWorld::settle();
    ASSERT_TRUE(w.t->simulatedDnsSettingsManager().setEnabledByUser(true));
    HomeWorld::settle();
    EXPECT_EQ(seen, (QStringList{"tab:blocker", "tab:habitTracker", "push:mindfulPause", "push:howToActivate:true", "root",
                             "tab:home"}));
    w.t.clock().advance(HomeDnsSwitch::congratsDelay);
    EXPECT_TRUE(model.showSafeInternetCongrats());
}

// The PIN card's writes (setting a PIN, removing it) are a parent's on a family child's Mac: without the
// parent's unlock nothing opens and nothing is stored or removed, even when the flow is driven directly;
// with it, and on the other roles, the card works.
TEST(HomeModel, PinCardWritesNeedTheRightToChangeSettings)
{
    const struct {
        DeviceRole role;
        bool unlocked;
        bool mayChange;
    } cases[] = {
        {DeviceRole::familyChild, false, false},
        {DeviceRole::familyChild, true, true},
        {DeviceRole::personal, false, true},
        {DeviceRole::fleet, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(deviceRoleRawValue(c.role).toStdString() + (c.unlocked ? " unlocked" : ""));
        HomeWorld w;
        w.setRole(c.role, c.unlocked);
        HomeModel model(w.environment());
        PinSectionModel* card = model.pinSection();
        ASSERT_NE(card, nullptr);

        // Setting a PIN: the card's tap, then the flow's own steps.
        card->open();
        EXPECT_EQ(card->showSetup(), c.mayChange);
        card->setupFlow()->enterFirst(QStringLiteral("12345"));
        EXPECT_EQ(card->setupFlow()->confirmMatched(), c.mayChange);
        EXPECT_EQ(w.pins.isPinSet(), c.mayChange);

        // Removing it: the card's tap opens the removal pad only with the right.
        ASSERT_TRUE(w.pins.isPinSet() || w.pins.setPin(QStringLiteral("12345")));
        card->open();
        EXPECT_EQ(card->showRemove(), c.mayChange);
    }
}

// An unlock that ends while the removal pad asks: the right PIN then removes nothing.
TEST(HomeModel, PinRemovalRechecksTheRightWhenThePinIsGiven)
{
    HomeWorld w;
    w.setRole(DeviceRole::familyChild, true);
    ASSERT_TRUE(w.pins.setPin(QStringLiteral("12345")));
    HomeModel model(w.environment());
    PinSectionModel* card = model.pinSection();
    card->open();
    ASSERT_TRUE(card->showRemove());
    w.unlock.lock();
    card->removalGate()->submit(QStringLiteral("12345"));
    EXPECT_TRUE(w.pins.isPinSet());
}

// The habit card shows today's tracked habits and how many of them are done, read each time the screen
// appears; a tap opens the Habits tab and says so once.
TEST(HomeModel, TheHabitCardCountsTodaysTrackedHabits)
{
    HomeWorld w;
    QTemporaryDir folder;
    std::unique_ptr<HabitStore> store = HabitStore::open(folder.path());
    ASSERT_TRUE(store);
    HabitEnvironment habits{store.get(), &w.t.clock(), nullptr, nullptr};
    HabitEnvironment::setShared(&habits);
    const QDate today = habits.today();
    for (const QString& id : {QStringLiteral("fajr_prayer"), QStringLiteral("dhuhr_prayer"), QStringLiteral("read_quran")})
        ASSERT_TRUE(store->saveSelectedHabit({id, QStringLiteral("prayers"), true, habits.now()}));
    ASSERT_TRUE(store->setCompletion(QStringLiteral("fajr_prayer"), today, true));
    ASSERT_TRUE(store->setCompletion(QStringLiteral("dhuhr_prayer"), today.addDays(-1), true));
    ASSERT_TRUE(store->setCompletion(QStringLiteral("no_longer_tracked"), today, true));

    HomeModel model(w.environment());
    model.appeared();
    EXPECT_EQ(model.habitCompleted(), 1);
    EXPECT_EQ(model.habitTotal(), 3);

    ASSERT_TRUE(store->setCompletion(QStringLiteral("read_quran"), today, true));
    model.disappeared();
    model.appeared();
    EXPECT_EQ(model.habitCompleted(), 2);

    QStringList tabs;
    QObject::connect(&model, &HomeModel::selectTab, [&](const QString& tab) { tabs << tab; });
    w.t->analytics().clear();
    model.tapCard(QStringLiteral("habits"));
    EXPECT_EQ(tabs, QStringList{QStringLiteral("habitTracker")});
    ASSERT_EQ(w.t->analytics().events().size(), 1);
    EXPECT_EQ(w.t->analytics().events().first().name, QStringLiteral("habit_home_card_tapped"));
    HabitEnvironment::setShared(nullptr);
}
