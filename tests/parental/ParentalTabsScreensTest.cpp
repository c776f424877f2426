/*
 * Builds each parental tab in a real QML window and checks what it shows and asks for, with the
 * service behind it replaced by a fake. DeviceWorld ties a manual clock, the FixedRestrictions
 * service and a ChildDeviceControlViewModel together; a test hands that view model to the window
 * through the fixture's show(), or puts a RecordingDevice in its place through RecordedTab when
 * the requests themselves are under test. Lifetimes matter: the kit comes first, then the world,
 * then the scene, so that the window goes away before the objects its QML points at. Time moves
 * only when a test advances the clock, which makes every countdown exact.
 */
#include "backend/RestrictionRepository.h"
#include "parental/ChildDeviceControlViewModel.h"
#include "parental/ParentalTabText.h"
#include "platform/Clock.h"

#include "support/QmlWarningGuard.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QCoro/QCoroTask>
#include <QQuickItem>

#include <gtest/gtest.h>

namespace {

// The moment at which every manual clock starts. Block start times are written as offsets from it,
// so the time left in a test can be worked out by hand: a start of now.addSecs(-1800) is 09:30
// UTC.
const QDateTime now(QDate(2025, 1, 1), QTime(10, 0), QTimeZone::utc());

// The device's restrictions as the service holds them; every write is only counted (what the editor
// does with it is the editor's own business).
class FixedRestrictions : public RestrictionRepositoryProtocol {
public:
    // What the next fetch answers. A test may replace the list and load again to play a change on
    // the service's side; the write methods never touch it, so a reload after an edit brings back
    // the same restrictions as before.
    QList<Restriction> restrictions;
    // Shared by all five write methods and raised once per call, whichever one it was. Tests
    // compare it to learn whether an edit reached the service, not which edit it was.
    int writes = 0;

    QCoro::Task<QList<Restriction>> fetchRestrictions(QString) override
    {
        // The list is copied before it is returned, so the caller's answer is its own and a test
        // can assign new restrictions afterwards without disturbing it. The device id is ignored:
        // one fake serves one device.
        QList<Restriction> answer = restrictions;
        co_return answer;
    }
    // Counting and succeeding are one expression: the first call makes writes 1, and 1 > 0 is
    // true. The editor therefore never sees a refusal from the service in these tests; a refusal
    // has to come from the editor itself.
    QCoro::Task<bool> toggleFeature(QStringList, QString, bool) override { co_return ++writes > 0; }
    QCoro::Task<bool> toggleAppBlocking(QStringList, FeatureConfig, bool) override { co_return ++writes > 0; }
    QCoro::Task<bool> setFeatureEnabled(QStringList, QString, bool, std::optional<QList<RestrictedItemInput>>) override
    {
        co_return ++writes > 0;
    }
    QCoro::Task<bool> addBlockedUrl(QStringList, QString) override { co_return ++writes > 0; }
    QCoro::Task<bool> updateRestrictionItems(QStringList, QString, std::optional<bool>, RestrictionEdit) override
    {
        co_return ++writes > 0;
    }
};

// The id is derived from the feature, so "youtube_shorts" gets "youtube_shorts-id". Two
// restrictions for the same feature in one world would share an id.
Restriction restriction(const QString& featureId, bool enabled, QList<RestrictedItem> items = {})
{
    Restriction r;
    r.id = featureId + QStringLiteral("-id");
    r.featureId = featureId;
    r.isEnable = enabled;
    r.restrictedItems = std::move(items);
    r.rev = 1;
    return r;
}

// The mode, minutes and start together decide which tab a row belongs to. Quick with minutes and a
// start is a running block: 90 minutes from 09:30 ends at 11:00. Mode always without minutes is a
// plain block, while always with minutes is a daily limit and appears on the time tab instead. The
// id becomes the suffix of the row's object name, as in "blockedAppRow_q".
RestrictedItem appItem(const QString& id, const QString& package, std::optional<BlockingMode> mode,
                       std::optional<qint64> minutes = std::nullopt, std::optional<QString> start = std::nullopt)
{
    RestrictedItem item;
    item.id = id;
    item.type = RestrictedItemType::app;
    item.value = package;
    item.blockingMode = mode;
    item.duration = minutes;
    item.startTimestamp = start;
    return item;
}

// The host serves as both id and value, so hosts within one list should differ for the items to
// stay distinct.
RestrictedItem webItem(const QString& host)
{
    RestrictedItem item;
    item.id = host;
    item.type = RestrictedItemType::web;
    item.value = host;
    return item;
}

// The type can be overridden in spite of the name: the group-block test passes DeviceType::mac
// with an empty application list to get a device that reports no applications.
ChildDevice androidDevice(QList<InstalledApp> apps, DeviceType type = DeviceType::android)
{
    ChildDevice device;
    device.id = QStringLiteral("device-1");
    device.deviceName = QStringLiteral("Sam's phone");
    device.deviceType = type;
    device.childUserName = QStringLiteral("Sam");
    device.installedApps = std::move(apps);
    return device;
}

// The entries cover the edge cases of naming and filtering. Telegram has an empty name, "chess
// club" is in lower case, and the markup in "<b>Notes</b>" must come through as plain characters.
// An entry whose last value is true, such as Settings, is not offered by the add-apps cards.
const QList<InstalledApp> samApps{
    {"com.google.android.youtube", "YouTube", false},
    {"com.instagram.android", "Instagram", false},
    {"com.whatsapp", "WhatsApp", false},
    {"org.telegram.messenger", "", false},
    {"com.example.chess", "chess club", false},
    {"com.example.notes", "<b>Notes</b>", false},
    {"com.android.settings", "Settings", true},
};

// One child device's editor with fixed restrictions (loaded at once unless `loaded` is false), the
// tabs' clock on manual time.
struct DeviceWorld {
    explicit DeviceWorld(QList<Restriction> restrictions, QList<InstalledApp> apps = samApps,
                         DeviceType type = DeviceType::android, bool loaded = true)
    {
        // The tabs' text helper reads a process-wide environment, so it is pointed at this world's
        // clock before any tab is drawn. A second world built while the first is alive takes the
        // environment over.
        ParentalTabText::setSharedEnvironment(ParentalTabText::Environment{&clock});
        repository.restrictions = std::move(restrictions);
        // The editor gets the same clock as the tab texts. With two different clocks, a pill could
        // say that a block is over while the editor still held it to be running.
        viewModel = std::make_unique<ChildDeviceControlViewModel>(androidDevice(std::move(apps), type), repository,
                                                                  &clock);
        // Blocks until the first load is done, so that most tests start from a settled editor.
        // Passing false leaves the editor as it is just after a device is picked, with no
        // restrictions fetched yet.
        if (loaded)
            QCoro::waitFor(viewModel->loadRestrictions());
    }
    // The shared environment holds a pointer to this world's clock and has to be cleared before
    // that member is destroyed. The destructor's body runs ahead of the members' destruction,
    // which gives the right order.
    ~DeviceWorld() { ParentalTabText::setSharedEnvironment(std::nullopt); }

    // Declared before the repository and the editor because members are destroyed in reverse: the
    // editor goes first, while the clock and the repository it was given still exist. Keep this
    // order when adding members.
    platform::ManualClock clock{now};
    FixedRestrictions repository;
    std::unique_ptr<ChildDeviceControlViewModel> viewModel;
};

// A window showing one tab over the device's editor, with the card host for its cards.
QByteArray tabWindow(const char* tab)
{
    // Only %1, the tab's type name, is filled in. The window starts with a null vm, so the tab is
    // first created without a view model and gets one when the test sets the property. The object
    // name "tab" is how tests reach the tab's own properties and limit a count to its subtree.
    // MacModalHost is a sibling on top, so cards and alerts may lie outside that subtree.
    return QStringLiteral(R"(
import VeskRuzav.Parental
Window {
    id: win
    width: 900; height: 1000; visible: true
    color: Theme.appBackground
    property var vm: null
    AppLanguageModifier {
        anchors.fill: parent
        Item {
            %1 {
                objectName: "tab"
                x: 24; y: 24
                width: parent.width - 48
                viewModel: win.vm
            }
        }
    }
    MacModalHost { anchors.fill: parent }
})")
        .arg(QLatin1String(tab))
        .toUtf8();
}

struct Look {
    const char* name;
    // Has to run after the kit exists and before the scene is built, so that the tab is created in
    // the chosen look. "en" matches neither branch and keeps the kit's own defaults.
    void apply(KitTestEnvironment& kit) const
    {
        if (QByteArray(name) == "ar") {
            kit.language->setSelectedLanguage(QStringLiteral("ar"));
            // Delivers whatever the language change has posted before any QML is loaded, so the
            // scene does not start halfway between two languages.
            QCoreApplication::processEvents();
        }
        if (QByteArray(name) == "dark")
            AppAppearance::save(AppAppearance::dark);
    }
};
// Each name is also the suffix of the saved screen's file name, which keeps the pictures of the
// three looks apart.
const Look tabLooks[] = {{"en"}, {"ar"}, {"dark"}};

// The first item named `name` under `item`.
QQuickItem* findIn(QQuickItem* item, const char* name)
{
    // A null parent gives null instead of a crash, so a lookup inside a row can be chained and
    // handed straight to shown(), which takes null as not shown. Searching under one row matters
    // because every row uses the same object names for its parts.
    return item ? KitScene::findItem(item, QString::fromLatin1(name)) : nullptr;
}

// The visible items named `name` in the item tree under `item`.
int countShown(QQuickItem* item, const QString& name)
{
    // Stopping at a hidden item loses nothing, since in Qt Quick the children of a hidden item are
    // not visible either. A null root counts as zero, so an expected count of 0 also holds when
    // the whole section was never created.
    if (item == nullptr || !item->isVisible())
        return 0;
    // The root itself is counted as well as its descendants. Unlike shown(), this asks for
    // visibility only, so an item of zero size still counts.
    int count = item->objectName() == name ? 1 : 0;
    for (QQuickItem* child : item->childItems())
        count += countShown(child, name);
    return count;
}

// Sends one key click per char to the window, not to an item. The field must already have the
// focus, so callers activate the scene and click the field first. Text should be ASCII, because
// each byte is sent as its own key.
void typeText(QWindow* window, const char* text)
{
    for (const char* c = text; *c; ++c)
        QTest::keyClick(window, *c);
}

// Lays the scene out and draws it once (layouts settle when a frame is made).
void settle(KitScene& scene)
{
    // Pending events come first so that bindings, deferred deletions and posted updates are in
    // place when the frame is made. Grabbing forces that frame; the image itself is thrown away.
    QCoreApplication::processEvents();
    scene.root->grabWindow();
}

// Stricter than visibility alone: an item collapsed to zero width or height counts as not shown,
// which is how a closed card can pass as closed even if its item still exists. Null is false too,
// so EXPECT_FALSE(shown(...)) accepts both a hidden item and one that was never created.
bool shown(QQuickItem* item)
{
    return item != nullptr && item->isVisible() && item->width() > 0 && item->height() > 0;
}

// `text` with each "%@" in turn replaced by the next of `values`, taken as written.
QString fillInOrder(QString text, const QStringList& values)
{
    // The search resumes after the inserted value, so a value that itself contains "%@" is not
    // filled again. With "%@ - %@" and the values "$'" and "$&", the first goes in at 0, the
    // search continues from 2, the second placeholder is found at 5, and the result is "$' - $&".
    // Surplus values are dropped and surplus placeholders stay.
    qsizetype from = 0;
    for (const QString& value : values) {
        const qsizetype at = text.indexOf(QStringLiteral("%@"), from);
        if (at < 0)
            break;
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return text;
}

class ParentalTabsScreens : public ::testing::Test {
protected:
    // Fails the test if the guard has collected QML warnings. It runs after the test body, when
    // the body's own scene and world are already destroyed, so warnings caused by tearing the
    // window down count as well.
    void TearDown() override { EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString(); }

    // The tab over `world`'s editor, drawn.
    std::unique_ptr<KitScene> show(const char* tab, DeviceWorld& world)
    {
        auto scene = std::make_unique<KitScene>(tabWindow(tab));
        // Uses EXPECT and an early return because the ASSERT macros need a function returning
        // void. The caller gets a scene with no root in that case and must assert on scene->root
        // before touching it.
        EXPECT_TRUE(scene->root) << scene->errors.join('\n').toStdString();
        if (!scene->root)
            return scene;
        // The view model is set after the window exists, and the scene is settled right after, so
        // the tab has drawn itself over the editor's state by the time the caller looks. The
        // pointer is borrowed: the world must outlive the returned scene.
        scene->root->setProperty("vm", QVariant::fromValue(world.viewModel.get()));
        settle(*scene);
        EXPECT_TRUE(scene->exposed);
        return scene;
    }

    // A fixture member, so it exists before the test body starts and also covers the loading of
    // the QML.
    QmlWarningGuard guard;
};

} // namespace

TEST_F(ParentalTabsScreens, SocialTabOpensYouTubeFirstAndShowsEachFeaturesState)
{
    for (const Look& look : tabLooks) {
        KitTestEnvironment kit;
        look.apply(kit);
        // Shorts on; the whole YouTube application blocked; Reels of Instagram off.
        DeviceWorld world({restriction("youtube_shorts", true), restriction("instagram_reels", false),
                           restriction("custom_app_blocker", true,
                                       {appItem("a", "com.google.android.youtube", BlockingMode::always)})});
        auto scene = show("SocialMediaTabView", world);
        ASSERT_TRUE(scene->root);

        EXPECT_TRUE(shown(scene->find("platformFeatures_youtube")));
        // Only YouTube starts open. For the other four the header must be visible and the feature
        // list must not be.
        for (const char* closed : {"instagram", "facebook", "telegram", "whatsapp"}) {
            EXPECT_TRUE(shown(scene->find(("platformHeader_" + std::string(closed)).c_str()))) << closed;
            EXPECT_FALSE(shown(scene->find(("platformFeatures_" + std::string(closed)).c_str()))) << closed;
        }
        EXPECT_TRUE(scene->find("featureSwitch_youtube_shorts")->property("checked").toBool());
        // No restriction is named block_youtube_app: this switch is on because custom_app_blocker
        // holds an item for YouTube's package with mode always. Instagram has no such item, so its
        // counterpart is expected off further down.
        EXPECT_TRUE(scene->find("featureSwitch_block_youtube_app")->property("checked").toBool());
        saveScreen(scene->root.get(), QStringLiteral("parental-social-%1").arg(look.name), 300);

        // A header opens its own card; YouTube's closes on its own header.
        scene->click(scene->find("platformHeader_instagram"));
        scene->click(scene->find("platformHeader_youtube"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown(scene->find("platformFeatures_instagram")); }));
        EXPECT_FALSE(shown(scene->find("platformFeatures_youtube")));
        EXPECT_FALSE(scene->find("featureSwitch_instagram_reels")->property("checked").toBool());
        EXPECT_FALSE(scene->find("featureSwitch_block_instagram_app")->property("checked").toBool());
        EXPECT_EQ(countShown(scene->find("platformFeatures_instagram"), "featureDivider"), 1);
        if (QByteArray(look.name) == "en")
            saveScreen(scene->root.get(), QStringLiteral("parental-social-instagram-%1").arg(look.name), 300);
    }
}

TEST_F(ParentalTabsScreens, FeatureSwitchesShowOnAtOnceAndStayOnUntilTheEditorTurnsThemOff)
{
    // The same switch behaviour on every tab that draws one per feature.
    const struct {
        const char* tab;
        const char* featureSwitch;
        const char* featureId;
    } cases[] = {
        {"SocialMediaTabView", "featureSwitch_youtube_shorts", "youtube_shorts"},
        {"SecurityProtectionTabView", "securitySwitch_risky_word_block", "risky_word_block"},
        {"CustomSiteTabView", "siteSwitch", "custom_site_blocking"},
        {"AppBlockingTabView", "groupBlockSwitch", "group_block_social_media"},
        {"AppBlockingTabView", "appBlockerSwitch", "custom_app_blocker"},
        {"ScreenTimeLimitsTabView", "usageLimitSwitch", "usage_limit_blocker"},
    };
    for (const auto& c : cases) {
        KitTestEnvironment kit;
        // The feature starts off, and the fake service never stores a write. An on state seen
        // right after the click therefore comes from the tab or the editor, not from fetched data.
        DeviceWorld world({restriction(c.featureId, false)});
        auto scene = show(c.tab, world);
        ASSERT_TRUE(scene->root);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(scene->find(c.featureSwitch)); })) << c.tab;
        // The pointer is kept through both reloads below, so the test also relies on the switch
        // item surviving them instead of being built anew.
        QQuickItem* toggle = scene->find(c.featureSwitch);
        EXPECT_FALSE(toggle->property("checked").toBool());

        scene->click(toggle);
        QCoreApplication::processEvents();
        EXPECT_TRUE(toggle->property("checked").toBool()) << c.tab;

        // Turning off waits for the editor's state (the PIN may be asked first).
        scene->click(toggle);
        QCoreApplication::processEvents();
        EXPECT_TRUE(toggle->property("checked").toBool()) << c.tab;

        // The editor's state moves the switch, both ways.
        world.repository.restrictions = {restriction(c.featureId, true)};
        QCoro::waitFor(world.viewModel->loadRestrictions());
        world.repository.restrictions = {restriction(c.featureId, false)};
        QCoro::waitFor(world.viewModel->loadRestrictions());
        QCoreApplication::processEvents();
        EXPECT_FALSE(toggle->property("checked").toBool()) << c.tab;
    }
}

TEST_F(ParentalTabsScreens, SecurityTabShowsItsFourProtectionsInOrder)
{
    for (const Look& look : tabLooks) {
        KitTestEnvironment kit;
        look.apply(kit);
        // Only three of the four protections have a restriction. risky_word_block has none, and a
        // feature without a restriction must still get its card, with the switch off.
        DeviceWorld world({restriction("disable_emergency_pause", true), restriction("dns_change_prevention", true),
                           restriction("uninstall_prevention", false)});
        auto scene = show("SecurityProtectionTabView", world);
        ASSERT_TRUE(scene->root);

        const char* order[] = {"dns_change_prevention", "uninstall_prevention", "risky_word_block",
                               "disable_emergency_pause"};
        // Runs parallel to order[] by index, so the two arrays have to be changed together:
        // dns_change_prevention on, uninstall_prevention off, risky_word_block off,
        // disable_emergency_pause on.
        const bool on[] = {true, false, false, true};
        // Starts below zero so that a first card at y 0 still passes the strict comparison. Equal
        // positions fail, which catches cards lying on top of each other.
        qreal lastY = -1;
        for (int i = 0; i < 4; ++i) {
            QQuickItem* card = scene->find(("securityCard_" + std::string(order[i])).c_str());
            ASSERT_TRUE(shown(card)) << order[i];
            EXPECT_GT(card->y(), lastY) << order[i];
            lastY = card->y();
            EXPECT_EQ(scene->find(("securitySwitch_" + std::string(order[i])).c_str())->property("checked").toBool(),
                      on[i])
                << order[i];
        }
        saveScreen(scene->root.get(), QStringLiteral("parental-security-%1").arg(look.name), 300);
    }
}

TEST_F(ParentalTabsScreens, WebsitesTabShowsItsCardsByTheSwitchAndTheList)
{
    // With the switch off, the add card and the list disappear, yet the count line still reports
    // the two stored hosts. With it on, the add card appears even for an empty list, while the
    // list card needs at least one host. Dividers stand between rows: three hosts give 2, one host
    // gives 0.
    const struct {
        bool on;
        QStringList hosts;
        bool addCard;
        bool listCard;
        int dividers;
    } cases[] = {
        {false, {"example.com", "video.net"}, false, false, 0},
        {true, {}, true, false, 0},
        {true, {"example.com"}, true, true, 0},
        {true, {"example.com", "video.net", "<b>chat</b>.org"}, true, true, 2},
    };
    for (const auto& c : cases) {
        KitTestEnvironment kit;
        QList<RestrictedItem> items;
        for (const QString& host : c.hosts)
            items << webItem(host);
        DeviceWorld world({restriction("custom_site_blocking", c.on, items)});
        auto scene = show("CustomSiteTabView", world);
        ASSERT_TRUE(scene->root);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(scene->find("siteFeatureCard")); }));
        const std::string what = std::to_string(c.on) + "/" + std::to_string(c.hosts.size());

        // Read as a fixed English form with no singular: one host gives "1 URLs blocked".
        EXPECT_EQ(scene->find("siteCountLine")->property("text").toString(),
                  QStringLiteral("%1 URLs blocked").arg(c.hosts.size()))
            << what;
        EXPECT_EQ(scene->find("siteSwitch")->property("checked").toBool(), c.on) << what;
        EXPECT_EQ(shown(scene->find("siteAddCard")), c.addCard) << what;
        EXPECT_EQ(shown(scene->find("siteListCard")), c.listCard) << what;
        EXPECT_EQ(countShown(scene->find("tab"), "blockedUrlText"), c.listCard ? c.hosts.size() : 0) << what;
        EXPECT_EQ(countShown(scene->find("tab"), "siteDivider"), c.dividers) << what;
        // Rows are numbered from 0, so the third host is in blockedUrlRow_2. Its text must be the
        // host as entered, tags included.
        if (c.hosts.size() == 3) {
            EXPECT_EQ(findIn(scene->find("blockedUrlRow_2"), "blockedUrlText")->property("text").toString(),
                      "<b>chat</b>.org");
        }
    }
}

TEST_F(ParentalTabsScreens, WebsitesTabRefusesAListedSiteAndClearsTheFieldForANewOne)
{
    for (const Look& look : tabLooks) {
        KitTestEnvironment kit;
        look.apply(kit);
        DeviceWorld world({restriction("custom_site_blocking", true,
                                       {webItem("example.com"), webItem("video.net"), webItem("news.org")})});
        auto scene = show("CustomSiteTabView", world);
        ASSERT_TRUE(scene->root);
        // Key clicks only reach the text field in an active window, so the typing below depends on
        // this.
        ASSERT_TRUE(scene->activate());
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(scene->find("domainFieldInput")); }));
        saveScreen(scene->root.get(), QStringLiteral("parental-websites-%1").arg(look.name), 300);

        // Listed already, in other letters: the alert, and the text stays.
        scene->click(scene->find("domainFieldInput"));
        typeText(scene->root.get(), "WWW.Example.COM");
        QTest::keyClick(scene->root.get(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(scene->find("siteAlertTitle")); }));
        EXPECT_EQ(scene->find("siteAlertTitle")->property("text").toString(), qtTrId("Invalid URL"));
        EXPECT_EQ(scene->find("siteAlertMessage")->property("text").toString(), qtTrId("This URL is already blocked"));
        // The tab's own property and the field are checked separately, one while the alert is open
        // and the other after it closes, so neither opening nor dismissing the alert may clear
        // what was typed.
        EXPECT_EQ(scene->find("tab")->property("newUrl").toString(), "WWW.Example.COM");
        saveScreen(scene->root.get(), QStringLiteral("parental-websites-duplicate-%1").arg(look.name), 300);
        scene->click(scene->find("siteAlertButton0"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown(scene->find("siteAlertTitle")); }));
        EXPECT_EQ(scene->find("domainFieldInput")->property("text").toString(), "WWW.Example.COM");

        // A new site: the field empties at once; the list follows the editor, not the field.
        scene->click(scene->find("domainFieldInput"));
        // The refused text is still in the field. Selecting all of it makes the next typing
        // replace it; otherwise the new address would be joined to the old one.
        QTest::keyClick(scene->root.get(), Qt::Key_A, Qt::ControlModifier);
        typeText(scene->root.get(), "https://Games.example.net/play");
        QTest::keyClick(scene->root.get(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(scene->find("domainFieldInput")->property("text").toString(), QString());
        EXPECT_EQ(scene->find("tab")->property("newUrl").toString(), QString());
    }
}

namespace {

// Three of the five are social applications. Instagram has no name, so its label must come from
// the package, and Facebook's last value is true: it still counts for the group block but is not
// offered in the add-apps card.
const QList<InstalledApp> socialApps{
    {"com.google.android.youtube", "YouTube", false},
    {"com.instagram.android", "", false},
    {"com.facebook.katana", "Facebook", true},
    {"com.example.chess", "chess club", false},
    {"com.example.notes", "<b>Notes</b>", false},
};

// Writes times in the form the items' start field takes. For a UTC time the text ends in Z, so 30
// minutes before now becomes "2025-01-01T09:30:00.000Z".
QString iso(const QDateTime& time)
{
    return time.toString(Qt::ISODateWithMs);
}


} // namespace

TEST_F(ParentalTabsScreens, AppsTabGroupBlockCountsTheSocialAppsFound)
{
    // The number of social applications appears in both switch states, but the icon tiles only
    // while the block is on. A phone that lists applications with no social one among them says
    // so; a device with an empty list must not make that claim.
    const struct {
        QList<InstalledApp> apps;
        bool on;
        QString subtitle;
        int tiles;
        DeviceType type = DeviceType::android;
    } cases[] = {
        {socialApps, true, "Blocking 3 apps", 3},
        {socialApps, false, "3 apps available", 0},
        {{{"com.example.chess", "Chess", false}}, true, "No social media apps installed", 0},
        // A Mac lists no applications: nothing is counted and nothing claimed missing.
        {{}, false, "Blocks the social media apps the device has", 0, DeviceType::mac},
    };
    for (const auto& c : cases) {
        KitTestEnvironment kit;
        DeviceWorld world({restriction("group_block_social_media", c.on)}, c.apps, c.type);
        auto scene = show("AppBlockingTabView", world);
        ASSERT_TRUE(scene->root);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(scene->find("groupBlockCard")); }));
        EXPECT_EQ(scene->find("groupBlockSubtitle")->property("text").toString(), c.subtitle);
        EXPECT_EQ(scene->find("groupBlockSwitch")->property("checked").toBool(), c.on);
        EXPECT_EQ(countShown(scene->find("tab"), "blockedAppIconName"), c.tiles) << c.subtitle.toStdString();
    }
}

TEST_F(ParentalTabsScreens, AppsTabListsTheBlocksInForceOnlyWhileTheBlockerIsOn)
{
    // None of these is a block in force except the last. `limit` has mode always with minutes,
    // which is a daily limit. `over` ran for 30 minutes from 09:00 and ended at 09:30, half an
    // hour before now. So the case with all three gives one row, and with a single row there is no
    // divider.
    const RestrictedItem limit = appItem("l", "com.example.chess", BlockingMode::always, 45);
    const RestrictedItem over = appItem("o", "com.example.notes", BlockingMode::quick, 30, iso(now.addSecs(-3600)));
    const RestrictedItem always = appItem("a", "com.google.android.youtube", BlockingMode::always);
    const struct {
        // The first case has a valid block but the switch off: the stored item must then produce
        // neither a row nor an add button.
        bool on;
        QList<RestrictedItem> items;
        bool addApps;
        int rows;
    } cases[] = {
        {false, {always}, false, 0},
        {true, {limit}, true, 0},
        {true, {limit, over}, true, 0},
        {true, {limit, always, over}, true, 1},
    };
    for (const auto& c : cases) {
        KitTestEnvironment kit;
        DeviceWorld world({restriction("custom_app_blocker", c.on, c.items)}, socialApps);
        auto scene = show("AppBlockingTabView", world);
        ASSERT_TRUE(scene->root);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(scene->find("appBlockerCard")); }));
        EXPECT_EQ(shown(scene->find("appBlockerAddApps")), c.addApps);
        EXPECT_EQ(shown(scene->find("blockedAppsSection")), c.rows > 0);
        EXPECT_EQ(countShown(scene->find("tab"), "blockedAppName"), c.rows);
        EXPECT_EQ(countShown(scene->find("tab"), "blockedAppDivider"), 0);
    }
}

TEST_F(ParentalTabsScreens, AppsTabRowsShowHowEachAppIsBlockedAndCountDown)
{
    for (const Look& look : tabLooks) {
        KitTestEnvironment kit;
        look.apply(kit);
        // A weekday schedule from 08:00 to 15:30. Its pill shows the schedule's name, the times
        // are rewritten on a 12-hour clock as "8:00 AM - 3:30 PM", and Monday to Friday is
        // shortened to "Weekdays".
        RestrictedItem school = appItem("s", "com.example.chess", BlockingMode::schedule);
        BlockSchedule schedule;
        schedule.name = QStringLiteral("School");
        schedule.startTime = QStringLiteral("08:00");
        schedule.endTime = QStringLiteral("15:30");
        schedule.daysOfWeek = {DayOfWeek::monday, DayOfWeek::tuesday, DayOfWeek::wednesday, DayOfWeek::thursday,
                               DayOfWeek::friday};
        school.schedules << schedule;
        DeviceWorld world(
            {restriction("custom_app_blocker", true,
                         {appItem("q", "com.instagram.android", BlockingMode::quick, 90, iso(now.addSecs(-30 * 60))),
                          appItem("a", "com.google.android.youtube", BlockingMode::always), school,
                          appItem("e", "com.example.notes", BlockingMode::quick, 2, iso(now.addSecs(-60))),
                          appItem("n", "org.telegram.messenger", std::nullopt)})},
            socialApps);
        auto scene = show("AppBlockingTabView", world);
        ASSERT_TRUE(scene->root);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(scene->find("blockedAppsSection")); }));

        EXPECT_EQ(countShown(scene->find("tab"), "blockedAppName"), 5);
        EXPECT_EQ(countShown(scene->find("tab"), "blockedAppDivider"), 4);
        if (QByteArray(look.name) != "ar") { // Arabic digits there
            EXPECT_EQ(scene->find("blockedAppsCount")->property("text").toString(), QStringLiteral("5"));
        }
        const struct {
            const char* row;
            const char* name;
            const char* pill;
            const char* color;
        } rows[] = {
            {"blockedAppRow_q", "Instagram", "1h left", "green"},
            {"blockedAppRow_a", "Youtube", "Always blocked", "red"},
            {"blockedAppRow_s", "Chess Club", "School", "blue"},
            {"blockedAppRow_e", "<b>notes</b>", "1m left", "green"},
            {"blockedAppRow_n", "Telegram", "Blocked", "red"},
        };
        for (const auto& r : rows) {
            QQuickItem* row = scene->find(r.row);
            ASSERT_NE(row, nullptr) << r.row;
            EXPECT_EQ(findIn(row, "blockedAppName")->property("text").toString(), r.name) << r.row;
            EXPECT_EQ(findIn(row, "blockedAppPill")->property("label").toString(), r.pill) << r.row;
            EXPECT_EQ(findIn(row, "blockedAppPill")->property("colorName").toString(), r.color) << r.row;
        }
        QQuickItem* schoolRow = scene->find("blockedAppRow_s");
        EXPECT_EQ(findIn(schoolRow, "blockedAppScheduleTimes")->property("text").toString(),
                  QStringLiteral("8:00 AM - 3:30 PM"));
        EXPECT_EQ(findIn(schoolRow, "blockedAppScheduleDaysText")->property("text").toString(), "Weekdays");
        EXPECT_FALSE(shown(findIn(scene->find("blockedAppRow_a"), "blockedAppScheduleTimes")));
        saveScreen(scene->root.get(), QStringLiteral("parental-apps-%1").arg(look.name), 300);

        // A minute on: the counts move; the short block is over, says so, and is cleared (the editor
        // removes it and its row leaves the list).
        world.clock.advance(std::chrono::seconds(60));
        EXPECT_EQ(findIn(scene->find("blockedAppRow_e"), "blockedAppPill")->property("label").toString(), "Expired");
        EXPECT_EQ(findIn(scene->find("blockedAppRow_e"), "blockedAppPill")->property("colorName").toString(), "gray");
        EXPECT_TRUE(QTest::qWaitFor([&] { return scene->find("blockedAppRow_e") == nullptr; }));
        settle(*scene);
        // "q" still ends at 11:00, so 59 minutes remain and the text changes from hours to
        // minutes. Four of the five rows are left.
        EXPECT_EQ(findIn(scene->find("blockedAppRow_q"), "blockedAppPill")->property("label").toString(), "59m left");
        EXPECT_EQ(countShown(scene->find("tab"), "blockedAppName"), 4);
    }
}

TEST_F(ParentalTabsScreens, AppsTabAsksBeforeUnblockingAndOpensTheAddAppsCard)
{
    for (const Look& look : tabLooks) {
        KitTestEnvironment kit;
        look.apply(kit);
        // With a single block there is only one unblock button, so it can be found by name without
        // searching inside a row.
        DeviceWorld world({restriction("custom_app_blocker", true,
                                       {appItem("a", "com.google.android.youtube", BlockingMode::always)})},
                          socialApps);
        auto scene = show("AppBlockingTabView", world);
        ASSERT_TRUE(scene->root);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(scene->find("blockedAppUnblock")); }));

        scene->click(scene->find("blockedAppUnblock"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(scene->find("unblockAlertTitle")); }));
        EXPECT_EQ(scene->find("unblockAlertTitle")->property("text").toString(),
                  qtTrId("Unblock %@").replace("%@", "Youtube"));
        saveScreen(scene->root.get(), QStringLiteral("parental-apps-unblock-%1").arg(look.name), 300);
        scene->click(scene->find("unblockAlertButton0")); // Cancel
        // The row must still be there after Cancel. Waiting for the alert to go also keeps the
        // next click from landing on it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown(scene->find("unblockAlertTitle")); }));
        EXPECT_TRUE(shown(scene->find("blockedAppRow_a")));

        // The add-apps card offers the child's own applications that are not blocked yet.
        scene->click(scene->find("appBlockerAddApps"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(scene->find("paneApp_com.example.chess")); }, 3000));
        // Checked only after chess has appeared, when the card's list is known to be filled;
        // before that, a missing item would prove nothing. YouTube is left out as already blocked,
        // Facebook because its last value is true.
        EXPECT_EQ(scene->find("paneApp_com.google.android.youtube"), nullptr);
        EXPECT_EQ(scene->find("paneApp_com.facebook.katana"), nullptr);
        saveScreen(scene->root.get(), QStringLiteral("parental-apps-add-%1").arg(look.name), 400);
        scene->click(scene->find("quickBlockClose"));
        // Closing has to take the card out of the item tree, not just hide it, so the check is for
        // null.
        ASSERT_TRUE(QTest::qWaitFor([&] { return scene->find("paneApp_com.example.chess") == nullptr; }, 3000));
    }
}

TEST_F(ParentalTabsScreens, TimeTabShowsTheLimitsWhileTheSwitchIsOn)
{
    // Limits are read from custom_app_blocker, the same restriction that holds the blocks;
    // usage_limit_blocker only supplies the switch. What makes an item a limit here is its
    // minutes, so `block`, which has none, is never counted.
    const RestrictedItem chess = appItem("c", "com.example.chess", BlockingMode::always, 90);
    const RestrictedItem gone = appItem("g", "com.example.chat", BlockingMode::always, 15);
    const RestrictedItem notes = appItem("n", "com.example.notes", BlockingMode::always, 480);
    const RestrictedItem block = appItem("b", "com.google.android.youtube", BlockingMode::always);
    // The subtitle has four forms: a general text while the switch is off, a text for no limits, a
    // singular and a plural. The last case mixes a block in among three limits and must still say
    // 3.
    const struct {
        bool on;
        QList<RestrictedItem> items;
        QString subtitle;
        bool addApps;
        int rows;
    } cases[] = {
        {false, {chess}, "Set daily usage caps on specific apps", false, 0},
        {true, {block}, "No limits configured yet", true, 0},
        {true, {block, chess}, "1 app with limits", true, 1},
        {true, {chess, block, gone, notes}, "3 apps with limits", true, 3},
    };
    for (const auto& c : cases) {
        KitTestEnvironment kit;
        DeviceWorld world({restriction("usage_limit_blocker", c.on),
                           restriction("custom_app_blocker", true, c.items)});
        auto scene = show("ScreenTimeLimitsTabView", world);
        ASSERT_TRUE(scene->root);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(scene->find("usageLimitCard")); }));
        const std::string what = c.subtitle.toStdString();
        EXPECT_EQ(scene->find("usageLimitSubtitle")->property("text").toString(), c.subtitle) << what;
        EXPECT_EQ(shown(scene->find("usageLimitAddApps")), c.addApps) << what;
        EXPECT_EQ(shown(scene->find("usageLimitSection")), c.rows > 0) << what;
        EXPECT_EQ(countShown(scene->find("tab"), "usageLimitName"), c.rows) << what;
        EXPECT_EQ(countShown(scene->find("tab"), "usageLimitDivider"), std::max(0, c.rows - 1)) << what;
        if (c.rows == 3) {
            EXPECT_EQ(scene->find("usageLimitCount")->property("text").toString(), "3");
            const struct {
                const char* row;
                const char* name;
                const char* limit;
            } rows[] = {
                {"usageLimitRow_c", "chess club", "1.5h/day"},
                {"usageLimitRow_g", "Chat", "15m/day"}, // not installed: the package's last part
                {"usageLimitRow_n", "<b>Notes</b>", "8h/day"},
            };
            for (const auto& r : rows) {
                EXPECT_EQ(findIn(scene->find(r.row), "usageLimitName")->property("text").toString(), r.name);
                EXPECT_EQ(findIn(scene->find(r.row), "usageLimitText")->property("text").toString(), r.limit);
            }
        }
    }
}

TEST_F(ParentalTabsScreens, TimeTabAsksBeforeRemovingAndOpensItsCards)
{
    for (const Look& look : tabLooks) {
        KitTestEnvironment kit;
        look.apply(kit);
        DeviceWorld world({restriction("usage_limit_blocker", true),
                           restriction("custom_app_blocker", true,
                                       {appItem("c", "com.example.chess", BlockingMode::always, 90),
                                        appItem("b", "com.google.android.youtube", BlockingMode::always),
                                        appItem("g", "com.example.chat", BlockingMode::always, 15)})});
        auto scene = show("ScreenTimeLimitsTabView", world);
        ASSERT_TRUE(scene->root);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(scene->find("usageLimitRow_c")); }));
        saveScreen(scene->root.get(), QStringLiteral("parental-time-%1").arg(look.name), 300);

        // The bin asks, and opens no edit card.
        scene->click(findIn(scene->find("usageLimitRow_c"), "usageLimitRemove"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(scene->find("removeLimitAlertTitle")); }));
        EXPECT_EQ(scene->find("removeLimitAlertTitle")->property("text").toString(),
                  qtTrId("Remove limit for %@?").replace("%@", "chess club"));
        EXPECT_EQ(scene->find("editLimitSheet"), nullptr);
        if (QByteArray(look.name) == "en")
            saveScreen(scene->root.get(), QStringLiteral("parental-time-remove-%1").arg(look.name), 300);
        scene->click(scene->find("removeLimitAlertButton0")); // Cancel
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown(scene->find("removeLimitAlertTitle")); }));

        // The rest of the row opens the edit card at the row's limit.
        scene->click(findIn(scene->find("usageLimitRow_c"), "usageLimitName"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(scene->find("editLimitSheet")); }, 3000));
        EXPECT_EQ(scene->find("editLimitAppName")->property("text").toString(), "chess club");
        ASSERT_NE(scene->find("limitChip_90"), nullptr);
        // The chip's name carries its minutes. Chess has a limit of 90, so the card must open with
        // that chip chosen and not with a default.
        EXPECT_TRUE(scene->find("limitChip_90")->property("isSelected").toBool());
        saveScreen(scene->root.get(), QStringLiteral("parental-time-edit-%1").arg(look.name), 400);
        scene->click(scene->find("editLimitClose"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return scene->find("editLimitSheet") == nullptr; }, 3000));

        // The add card offers the child's own applications with neither a limit nor a block.
        scene->click(scene->find("usageLimitAddApps"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(scene->find("paneApp_com.instagram.android")); }, 3000));
        // Each is left out for a different reason: chess has a limit, YouTube is blocked, and
        // Settings is an entry whose last value is true. Instagram, waited for above, and Notes
        // have neither a limit nor a block and are offered.
        for (const char* hidden : {"paneApp_com.example.chess", "paneApp_com.google.android.youtube",
                                   "paneApp_com.android.settings"})
            EXPECT_EQ(scene->find(hidden), nullptr) << hidden;
        EXPECT_NE(scene->find("paneApp_com.example.notes"), nullptr);
        saveScreen(scene->root.get(), QStringLiteral("parental-time-add-%1").arg(look.name), 400);
    }
}

TEST_F(ParentalTabsScreens, AlertsAndScheduleLinesShowDataWithDollarSignsAsWritten)
{
    // "$$", "$&", "$'" and "$`" are plain characters of a name or a time, never patterns of the fill.
    const QList<InstalledApp> apps{{"com.example.cash", "Cash$$", false}, {"com.example.amp", "A$&B", false}};
    for (const Look& look : tabLooks) {
        KitTestEnvironment kit;
        look.apply(kit);
        // The times are not clock times at all and must appear exactly as stored. The same package
        // also has a limit, item "l", so it shows up on both tabs and one world serves both halves
        // of the test.
        RestrictedItem odd = appItem("s", "com.example.amp", BlockingMode::schedule);
        BlockSchedule schedule;
        schedule.name = QStringLiteral("Odd");
        schedule.startTime = QStringLiteral("$'");
        schedule.endTime = QStringLiteral("$&");
        odd.schedules << schedule;
        DeviceWorld world({restriction("usage_limit_blocker", true),
                           restriction("custom_app_blocker", true,
                                       {appItem("a", "com.example.cash", BlockingMode::always), odd,
                                        appItem("l", "com.example.amp", BlockingMode::always, 30)})},
                          apps);
        {
            // Each half has a block of its own, so the first window and its open alert are gone
            // before the second window is made over the same editor.
            auto scene = show("AppBlockingTabView", world);
            ASSERT_TRUE(scene->root);
            ASSERT_TRUE(QTest::qWaitFor([&] { return shown(scene->find("blockedAppRow_s")); }));
            EXPECT_EQ(findIn(scene->find("blockedAppRow_s"), "blockedAppScheduleTimes")->property("text").toString(),
                      fillInOrder(qtTrId("%@ - %@"), {"$'", "$&"}));
            // The row's name is read back instead of written out, because this tab changes the
            // letters of names. The test insists that "$$" survived and then that the alert uses
            // the same name.
            const QString rowName = findIn(scene->find("blockedAppRow_a"), "blockedAppName")->property("text").toString();
            EXPECT_TRUE(rowName.contains("$$")) << rowName.toStdString();
            scene->click(findIn(scene->find("blockedAppRow_a"), "blockedAppUnblock"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return shown(scene->find("unblockAlertTitle")); }));
            EXPECT_EQ(scene->find("unblockAlertTitle")->property("text").toString(),
                      qtTrId("Unblock %@").replace("%@", rowName));
            saveScreen(scene->root.get(), QStringLiteral("parental-apps-dollar-%1").arg(look.name), 300);
        }
        {
            auto scene = show("ScreenTimeLimitsTabView", world);
            ASSERT_TRUE(scene->root);
            ASSERT_TRUE(QTest::qWaitFor([&] { return shown(scene->find("usageLimitRow_l")); }));
            scene->click(findIn(scene->find("usageLimitRow_l"), "usageLimitRemove"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return shown(scene->find("removeLimitAlertTitle")); }));
            EXPECT_EQ(scene->find("removeLimitAlertTitle")->property("text").toString(),
                      qtTrId("Remove limit for %@?").replace("%@", "A$&B"));
            EXPECT_EQ(scene->find("removeLimitAlertMessage")->property("text").toString(),
                      qtTrId("%@ will no longer have a daily screen time limit.").replace("%@", "A$&B"));
            saveScreen(scene->root.get(), QStringLiteral("parental-time-dollar-%1").arg(look.name), 300);
        }
    }
}

namespace {

// The published state of a loaded device editor, with every request the tab makes written down
// instead of run: what the tabs ask of the editor, whatever the editor then does.
class RecordingDevice : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantMap device MEMBER device CONSTANT)
    Q_PROPERTY(QVariantMap featureStates MEMBER featureStates CONSTANT)
    Q_PROPERTY(QStringList blockedUrls MEMBER blockedUrls CONSTANT)
    Q_PROPERTY(QVariantList blockedApps MEMBER blockedApps CONSTANT)
    Q_PROPERTY(QVariantList usageLimitItems MEMBER usageLimitItems CONSTANT)
    Q_PROPERTY(bool hasLoadedRestrictions MEMBER hasLoadedRestrictions CONSTANT)
    Q_PROPERTY(bool isLoading MEMBER isLoading CONSTANT)

public:
    // Copies the editor's state once, by property name, so the editor must have loaded before this
    // runs. The QML sees constant properties, and a request changes nothing it shows: rows stay
    // after a removal, and feature states stay as they were. A property name the editor does not
    // have would give an empty value here, not an error.
    explicit RecordingDevice(const ChildDeviceControlViewModel& editor)
        : device(editor.property("device").toMap())
        , featureStates(editor.property("featureStates").toMap())
        , blockedUrls(editor.property("blockedUrls").toStringList())
        , blockedApps(editor.property("blockedApps").toList())
        , usageLimitItems(editor.property("usageLimitItems").toList())
        , hasLoadedRestrictions(editor.hasLoadedRestrictions())
        , isLoading(editor.isLoading())
    {
    }

    // Stands in for the editor's method of the same name, which QML looks up at run time, so name
    // and parameters have to match the tab's call. A request to turn on uninstall_prevention is
    // noted as "toggle uninstall_prevention on".
    Q_INVOKABLE void requestToggleFeature(const QString& id, bool on)
    {
        calls << QStringLiteral("toggle %1 %2").arg(id, on ? "on" : "off");
    }
    Q_INVOKABLE void requestAddBlockedUrl(const QString& url) { calls << "add " + url; }
    Q_INVOKABLE void requestRemoveBlockedUrl(const QString& url) { calls << "remove " + url; }
    Q_INVOKABLE void requestUnblockApp(const QString& package) { calls << "unblock " + package; }
    Q_INVOKABLE void requestRemoveUsageLimit(const QString& package) { calls << "removeLimit " + package; }
    Q_INVOKABLE void requestDisableUsageLimits() { calls << "disableLimits"; }
    Q_INVOKABLE void requestRemoveExpiredQuickBlocks() { calls << "removeExpired"; }

    QVariantMap device;
    QVariantMap featureStates;
    QStringList blockedUrls;
    QVariantList blockedApps;
    QVariantList usageLimitItems;
    bool hasLoadedRestrictions = false;
    bool isLoading = false;
    // All requests in the order made, as plain text. Comparing the whole list proves both that the
    // expected requests came and that no others did.
    QStringList calls;
};

struct RecordedTab {
    // Works like the fixture's show(), but the tab gets the recorder instead of the editor. It
    // returns early without a failure if the window did not load, so the test has to assert on
    // scene.root itself.
    RecordedTab(const char* tab, DeviceWorld& world)
        : recorder(*world.viewModel)
        , scene(tabWindow(tab))
    {
        if (!scene.root)
            return;
        scene.root->setProperty("vm", QVariant::fromValue(static_cast<QObject*>(&recorder)));
        settle(scene);
    }
    void click(const char* name) { clickItem(scene.find(name)); }
    // Waits for the item to be shown, so a click can follow one that opens an alert. The pointer
    // is looked up once by the caller: waiting helps an item that exists but is still hidden, not
    // one that has yet to be created. A failed ASSERT leaves only this method, and the test goes
    // on.
    void clickItem(QQuickItem* item)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(item); })) << (item ? item->objectName().toStdString() : "");
        scene.click(item);
        settle(scene);
    }

    // Must stay ahead of the scene. Members are destroyed in reverse order, so the window goes
    // first and its bindings never look at a dead recorder.
    RecordingDevice recorder;
    KitScene scene;
};

} // namespace

TEST_F(ParentalTabsScreens, FeatureSwitchesAskTheEditorToTurnTheirFeatureOnAndOff)
{
    const struct {
        const char* tab;
        const char* featureSwitch;
        const char* featureId;
        // Null means the usual "toggle <id> off". Only the time tab differs: turning it off goes
        // through requestDisableUsageLimits, noted as "disableLimits".
        const char* off; // what turning off asks
    } cases[] = {
        {"SocialMediaTabView", "featureSwitch_block_whatsapp_app", "block_whatsapp_app", nullptr},
        {"SecurityProtectionTabView", "securitySwitch_uninstall_prevention", "uninstall_prevention", nullptr},
        {"CustomSiteTabView", "siteSwitch", "custom_site_blocking", nullptr},
        {"AppBlockingTabView", "groupBlockSwitch", "group_block_social_media", nullptr},
        {"AppBlockingTabView", "appBlockerSwitch", "custom_app_blocker", nullptr},
        {"ScreenTimeLimitsTabView", "usageLimitSwitch", "usage_limit_blocker", "disableLimits"},
    };
    for (const auto& c : cases) {
        KitTestEnvironment kit;
        DeviceWorld world({restriction(c.featureId, false)});
        RecordedTab tab(c.tab, world);
        ASSERT_TRUE(tab.scene.root);
        // WhatsApp's card is closed at first, so its header has to be clicked before the switch
        // inside can be.
        if (QByteArray(c.tab) == "SocialMediaTabView")
            tab.click("platformHeader_whatsapp");
        tab.click(c.featureSwitch);
        // The second click asks for off although the recorder's state has been off throughout: the
        // switch went on by itself with the first click, and its own position decides what is
        // asked.
        tab.click(c.featureSwitch);
        QStringList expected{QStringLiteral("toggle %1 on").arg(c.featureId),
                             c.off ? QString::fromLatin1(c.off) : QStringLiteral("toggle %1 off").arg(c.featureId)};
        if (QByteArray(c.tab) == "AppBlockingTabView")
            expected.prepend("removeExpired"); // on appearance
        EXPECT_EQ(tab.recorder.calls, expected) << c.tab;
    }
}

TEST_F(ParentalTabsScreens, WebsitesTabSendsTheHostAndRemovesWithoutAsking)
{
    KitTestEnvironment kit;
    DeviceWorld world({restriction("custom_site_blocking", true, {webItem("example.com"), webItem("video.net")})});
    RecordedTab tab("CustomSiteTabView", world);
    ASSERT_TRUE(tab.scene.root);
    ASSERT_TRUE(tab.scene.activate());
    // Row 1 is the second host, video.net. The request is expected straight from this click, with
    // no alert to answer.
    tab.clickItem(findIn(tab.scene.find("blockedUrlRow_1"), "blockedUrlRemove"));
    tab.click("domainFieldInput");
    typeText(tab.scene.root.get(), "https://WWW.Games.example.net/play?x=1");
    QTest::keyClick(tab.scene.root.get(), Qt::Key_Return);
    settle(tab.scene);
    EXPECT_EQ(tab.recorder.calls, QStringList({"remove video.net", "add games.example.net"}));
}

TEST_F(ParentalTabsScreens, AppsTabUnblocksAfterTheQuestionAndClearsEndedQuickBlocksInOneRequest)
{
    KitTestEnvironment kit;
    // Three quick blocks ending in the same minute, one already over, one always.
    DeviceWorld world({restriction("custom_app_blocker", true,
                                   {appItem("q1", "com.example.chess", BlockingMode::quick, 2, iso(now.addSecs(-90))),
                                    appItem("q2", "com.example.notes", BlockingMode::quick, 2, iso(now.addSecs(-80))),
                                    appItem("q3", "com.instagram.android", BlockingMode::quick, 1, iso(now.addSecs(-20))),
                                    appItem("o", "com.example.old", BlockingMode::quick, 1, iso(now.addSecs(-600))),
                                    appItem("a", "com.google.android.youtube", BlockingMode::always)})},
                      socialApps);
    RecordedTab tab("AppBlockingTabView", world);
    ASSERT_TRUE(tab.scene.root);
    // The one request made on appearance, caused by the block already over. It stays at the head
    // of the list in the checks below.
    EXPECT_EQ(tab.recorder.calls, QStringList({"removeExpired"}));
    EXPECT_EQ(countShown(tab.scene.find("tab"), "blockedAppName"), 4);

    // Cancel asks nothing; Unblock asks the editor once.
    tab.clickItem(findIn(tab.scene.find("blockedAppRow_a"), "blockedAppUnblock"));
    tab.click("unblockAlertButton0");
    EXPECT_EQ(tab.recorder.calls, QStringList({"removeExpired"}));
    tab.clickItem(findIn(tab.scene.find("blockedAppRow_a"), "blockedAppUnblock"));
    tab.click("unblockAlertButton1");
    EXPECT_EQ(tab.recorder.calls, QStringList({"removeExpired", "unblock com.google.android.youtube"}));

    // The minute turns: three rows see their end, one request; later minutes add none.
    world.clock.advance(std::chrono::seconds(60));
    settle(tab.scene);
    EXPECT_EQ(tab.recorder.calls.count("removeExpired"), 2);
    for (const char* row : {"blockedAppRow_q1", "blockedAppRow_q2", "blockedAppRow_q3"})
        EXPECT_EQ(findIn(tab.scene.find(row), "blockedAppPill")->property("label").toString(), "Expired") << row;
    saveScreen(tab.scene.root.get(), QStringLiteral("parental-apps-expired-en"), 300);
    world.clock.advance(std::chrono::minutes(3));
    settle(tab.scene);
    EXPECT_EQ(tab.recorder.calls.count("removeExpired"), 2);
}

TEST_F(ParentalTabsScreens, AppsTabClearsEndedQuickBlocksOnceTheRestrictionsHaveLoadedAndOnEveryReturn)
{
    // The screen shows the tab as soon as a device is picked, before the editor has its restrictions:
    // the clean-up waits for them instead of judging an empty list.
    KitTestEnvironment kit;
    // Holds one ended block, which the clean-up should remove, and one lasting block, which keeps
    // a row on screen. The editor is left unloaded on purpose.
    DeviceWorld world({restriction("custom_app_blocker", true,
                                   {appItem("o", "com.example.old", BlockingMode::quick, 1, iso(now.addSecs(-600))),
                                    appItem("a", "com.google.android.youtube", BlockingMode::always)})},
                      socialApps, DeviceType::android, /*loaded=*/false);
    auto scene = show("AppBlockingTabView", world);
    ASSERT_TRUE(scene->root);
    // The tab is already drawn, but without loaded restrictions there must be no clean-up yet. The
    // write counter tells, since a clean-up reaches the service as one write.
    EXPECT_EQ(world.repository.writes, 0);

    QCoro::waitFor(world.viewModel->loadRestrictions());
    settle(*scene);
    EXPECT_EQ(world.repository.writes, 1);
    // The service keeps the block (the rig stores nothing): the edit's own reload starts no second
    // clean-up, nor does the row list, which never shows a block that is over.
    settle(*scene);
    EXPECT_EQ(world.repository.writes, 1);
    EXPECT_EQ(countShown(scene->find("tab"), "blockedAppName"), 1);

    // Off screen and back: cleared again, once.
    QQuickItem* holder = scene->find("tab")->parentItem();
    holder->setVisible(false);
    settle(*scene);
    EXPECT_EQ(world.repository.writes, 1);
    holder->setVisible(true);
    settle(*scene);
    EXPECT_EQ(world.repository.writes, 2);

    // Back on screen while the first load is still to come: it waits for that load, too.
    DeviceWorld later({restriction("custom_app_blocker", true,
                                   {appItem("o", "com.example.old", BlockingMode::quick, 1, iso(now.addSecs(-600)))})},
                      socialApps, DeviceType::android, /*loaded=*/false);
    holder->setVisible(false);
    // Swapped while the tab is hidden, so the tab comes back to an editor it has not yet seen
    // loaded. Nothing may be written until that load ends, and the first world's counter must stay
    // at 2.
    scene->root->setProperty("vm", QVariant::fromValue(later.viewModel.get()));
    holder->setVisible(true);
    settle(*scene);
    EXPECT_EQ(later.repository.writes, 0);
    QCoro::waitFor(later.viewModel->loadRestrictions());
    settle(*scene);
    EXPECT_EQ(later.repository.writes, 1);
    EXPECT_EQ(world.repository.writes, 2);
    // `later` was declared after the scene and is destroyed before it. Letting go of its editor
    // here keeps the window from holding a dead view model during teardown.
    scene->root->setProperty("vm", QVariant::fromValue(static_cast<QObject*>(nullptr)));
    settle(*scene);
}

TEST_F(ParentalTabsScreens, TimeTabRemovesALimitOnlyAfterTheQuestion)
{
    KitTestEnvironment kit;
    DeviceWorld world({restriction("usage_limit_blocker", true),
                       restriction("custom_app_blocker", true,
                                   {appItem("c", "com.example.chess", BlockingMode::always, 90)})});
    RecordedTab tab("ScreenTimeLimitsTabView", world);
    ASSERT_TRUE(tab.scene.root);
    tab.clickItem(findIn(tab.scene.find("usageLimitRow_c"), "usageLimitRemove"));
    tab.click("removeLimitAlertButton0");
    // Cancelling must leave no trace at all: the time tab makes no request on appearance, so the
    // list is still completely empty.
    EXPECT_TRUE(tab.recorder.calls.isEmpty());
    tab.clickItem(findIn(tab.scene.find("usageLimitRow_c"), "usageLimitRemove"));
    tab.click("removeLimitAlertButton1");
    EXPECT_EQ(tab.recorder.calls, QStringList({"removeLimit com.example.chess"}));
}


TEST_F(ParentalTabsScreens, ASwitchTheEditorRefusesFlipsBackOff)
{
    // The whole-application block of an application the child's phone does not have: the editor shows
    // it on for a moment, then off, and writes nothing.
    KitTestEnvironment kit;
    // No restrictions and only chess installed, so YouTube's switch is drawn but there is nothing
    // on the device for it to block.
    DeviceWorld world({}, {{"com.example.chess", "Chess", false}});
    auto scene = show("SocialMediaTabView", world);
    ASSERT_TRUE(scene->root);
    QQuickItem* toggle = scene->find("featureSwitch_block_youtube_app");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(toggle); }));
    scene->click(toggle);
    settle(*scene);
    EXPECT_TRUE(toggle->property("checked").toBool());
    // The flip back runs on the manual clock, so the on state checked above cannot pass too soon
    // on a slow machine. Advancing by the editor's own constant keeps the test right if that delay
    // is changed.
    world.clock.advance(ChildDeviceControlViewModel::flipBackDelay);
    settle(*scene);
    EXPECT_FALSE(toggle->property("checked").toBool());
    EXPECT_EQ(world.repository.writes, 0);
}

#include "ParentalTabsScreensTest.moc"
