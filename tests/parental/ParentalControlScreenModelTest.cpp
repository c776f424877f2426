#include "parental/ParentalControlScreenModel.h"
#include "parental/ParentalControlViewModel.h"

#include "account/BrowserSignIn.h"
#include "account/SignInCallback.h"
#include "backend/GraphQLError.h"
#include "platform/UrlOpener.h"

#include "ParentalControlTestDoubles.h"
#include "RecordingRestrictionRepository.h"
#include "managed/InMemoryManagedDevices.h"
#include "support/TestPlatform.h"

#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The screen's model over scripted repositories, the application's browser flow with a recording
// browser, and (when asked) a managed-devices service whose records come a second later.
struct ScreenFixture {
    explicit ScreenFixture(bool signedIn = true, bool withManagedService = false)
        : account(t.platform(), signedIn)
        , devices(t.clock())
        , restrictions(t.clock())
        , browser(t.clock(), opener, scheme)
    {
        ParentalControlScreenModel::Environment env;
        env.childDevices = &devices;
        env.restrictions = &restrictions;
        env.standardDefaults = &t->standardDefaults();
        env.account = &account;
        env.clock = &t.clock();
        env.browserAuthFlow = &browser;
        env.signIn = [this] { ++signIns; };
        env.webRoot = QUrl(QStringLiteral("http://127.0.0.1:4000/"));
        env.webScheme = scheme;
        if (withManagedService) {
            managed.clock = &t.clock();
            managed.fetchDelay = 1s;
            managed.devices.insert(QStringLiteral("i"), InMemoryManagedDevices::phone());
            env.managedDevices = &managed;
        }
        model = std::make_unique<ParentalControlScreenModel>(env);
        drainEvents();
    }

    // Runs the queued jobs and moves the clock on until `task` has ended.
    void finish(QCoro::Task<void>&& task)
    {
        for (int i = 0; i < 120 && !task.isReady(); ++i) {
            drainEvents();
            t.clock().advance(1s);
        }
        EXPECT_TRUE(task.isReady());
        drainEvents();
    }
    // Runs what is queued and what the clock has due in the next `span`.
    void settle(std::chrono::seconds span = 2s)
    {
        for (auto s = 0s; s < span; s += 1s) {
            drainEvents();
            t.clock().advance(1s);
        }
        drainEvents();
    }
    QString selectedId() const { return model->property("selectedDeviceId").toString(); }
    QString content() const { return model->content(); }
    QUrl returnUrlOf(int index) const
    {
        const auto items = SignInCallback::queryItems(opener.opened().at(index));
        return QUrl(SignInCallback::firstValue(*items, "returnUrl").value_or(QString()));
    }

    TestPlatform t;
    SignInState account;
    FakeChildDeviceRepository devices;
    CountingRestrictionRepository restrictions;
    platform::RecordingUrlOpener opener;
    BrowserAuthFlow browser;
    int signIns = 0;
    InMemoryManagedDevices managed;
    std::unique_ptr<ParentalControlScreenModel> model;
};

const ChildDevice lina = childDevice("a", "Lina");
const ChildDevice omar = childDevice("b", "Omar");
const ChildDevice sami = childDevice("c", "Sami");
const ChildDevice noor = childDevice("i", "Noor", DeviceType::ios);

} // namespace

// Signed out the screen shows the empty state and Add Child starts the sign-in; once signed in the list
// loads, the first device is selected and the guide opens. Closing the guide without continuing opens no
// page; continuing opens the add-child page when the card has closed.
TEST(ParentalControlScreenModel, AddChildSignsInFirstThenOpensTheGuideThenThePage)
{
    ScreenFixture f(false);
    f.devices.devices = {lina, omar};
    EXPECT_EQ(f.content(), "signedOut");
    f.model->startAddChild();
    EXPECT_EQ(f.signIns, 1);
    EXPECT_TRUE(f.model->pendingAddChildAfterLogin());
    EXPECT_FALSE(f.model->showAddChildGuide());

    // A sign-in that fails leaves the wish standing.
    f.account.setSignedIn(false);
    f.settle();
    EXPECT_TRUE(f.model->pendingAddChildAfterLogin());

    f.account.setSignedIn(true);
    f.settle();
    EXPECT_EQ(f.content(), "devices");
    EXPECT_EQ(f.selectedId(), "a");
    EXPECT_TRUE(f.model->showAddChildGuide());
    EXPECT_FALSE(f.model->pendingAddChildAfterLogin());

    f.model->guideDismissed();
    EXPECT_FALSE(f.model->showAddChildGuide());
    f.settle();
    EXPECT_TRUE(f.opener.opened().isEmpty());
    EXPECT_EQ(f.model->selectedWebFlow(), "");

    f.model->startAddChild();
    EXPECT_EQ(f.signIns, 1) << "signed in: the guide, no sign-in";
    EXPECT_TRUE(f.model->showAddChildGuide());
    f.model->guideContinued();
    EXPECT_FALSE(f.model->showAddChildGuide());
    EXPECT_TRUE(f.model->openJoinAfterGuide());
    EXPECT_TRUE(f.opener.opened().isEmpty()) << "the page opens when the card has closed";
    f.model->guideDismissed();
    EXPECT_EQ(f.model->selectedWebFlow(), "addChild");
    ASSERT_EQ(f.opener.opened().size(), 1);
    EXPECT_EQ(f.opener.opened().first().path(), "/join");
}

// The guide belongs to the signed-in account: a sign-out closes it, and a continue pressed just before
// opens no add-child page for nobody.
TEST(ParentalControlScreenModel, ASignOutClosesTheGuideAndOpensNoPage)
{
    ScreenFixture f;
    f.devices.devices = {lina};
    f.model->startAddChild();
    ASSERT_TRUE(f.model->showAddChildGuide());
    f.account.setSignedIn(false);
    f.settle();
    EXPECT_FALSE(f.model->showAddChildGuide());

    f.account.setSignedIn(true);
    f.settle();
    f.model->startAddChild();
    f.model->guideContinued();
    f.account.setSignedIn(false);
    f.settle();
    f.model->guideDismissed();
    f.settle();
    EXPECT_EQ(f.model->selectedWebFlow(), "");
    EXPECT_TRUE(f.opener.opened().isEmpty());
}

// The first load shows LOADING without a cached list and the device area at once with one; after it the
// first device is selected with a new editor whose restrictions load.
TEST(ParentalControlScreenModel, TheFirstLoadSelectsTheFirstDeviceAndLoadsItsRestrictions)
{
    for (const bool cached : {false, true}) {
        SCOPED_TRACE(cached ? "cached" : "no cache");
        ScreenFixture f;
        f.devices.devices = {lina, omar};
        f.devices.delay = 1s;
        if (cached)
            writeCachedDevices(f.t->standardDefaults(), {lina, omar});
        auto showing = f.model->showing();
        EXPECT_EQ(f.content(), cached ? "devices" : "loading");
        f.finish(std::move(showing));
        EXPECT_EQ(f.content(), "devices");
        EXPECT_EQ(f.selectedId(), "a");
        ASSERT_TRUE(f.model->deviceViewModel());
        EXPECT_EQ(f.model->deviceViewModel()->device().id, "a");
        EXPECT_EQ(f.restrictions.reads, QStringList({"a"}));
        EXPECT_TRUE(f.model->property("emergencyCodesEnabled").toBool());
    }

    ScreenFixture empty;
    empty.finish(empty.model->showing());
    EXPECT_EQ(empty.content(), "empty");
    EXPECT_FALSE(empty.model->hasSelection());
    EXPECT_FALSE(empty.model->deviceViewModel());
    EXPECT_FALSE(empty.model->property("emergencyCodesEnabled").toBool());
    QSignalSpy codes(empty.model.get(), &ParentalControlScreenModel::emergencyCodesRequested);
    empty.model->openEmergencyCodes();
    EXPECT_EQ(codes.count(), 0);
}

// A refreshed list: the selected device's new record replaces the old one in place (same editor, no new
// read); a selected device that left the list gives way to the first remaining one with a new editor; an
// empty list clears the selection; a sign-out does too.
TEST(ParentalControlScreenModel, TheSelectionFollowsTheRefreshedList)
{
    ScreenFixture f;
    f.devices.devices = {lina, omar};
    f.finish(f.model->showing());
    f.model->chipTapped("b", false);
    f.settle();
    EXPECT_EQ(f.selectedId(), "b");
    ChildDeviceControlViewModel* editor = f.model->deviceViewModel();
    EXPECT_EQ(f.restrictions.reads, QStringList({"a", "b"}));

    ChildDevice renamed = omar;
    renamed.deviceName = "Omar's Tablet";
    f.devices.devices = {lina, renamed};
    f.finish(f.model->refreshAll());
    EXPECT_EQ(f.model->deviceViewModel(), editor);
    EXPECT_EQ(f.model->selectedDevice()->deviceName, "Omar's Tablet");
    EXPECT_EQ(editor->device().deviceName, "Omar's Tablet");
    EXPECT_EQ(f.restrictions.reads, QStringList({"a", "b", "b"})) << "only refreshAll's own reload";

    f.devices.devices = {sami, lina};
    f.finish(f.model->refreshAll());
    EXPECT_EQ(f.selectedId(), "c");
    EXPECT_NE(f.model->deviceViewModel(), nullptr);
    EXPECT_EQ(f.model->deviceViewModel()->device().id, "c");
    EXPECT_TRUE(f.restrictions.reads.contains("c"));

    f.devices.devices.clear();
    f.finish(f.model->refreshAll());
    EXPECT_EQ(f.content(), "empty");
    EXPECT_FALSE(f.model->hasSelection());
    EXPECT_FALSE(f.model->deviceViewModel());

    f.devices.devices = {lina};
    f.finish(f.model->refreshAll());
    EXPECT_EQ(f.selectedId(), "a");
    f.model->setSelectedTab(3);
    f.account.setSignedIn(false);
    f.settle();
    EXPECT_EQ(f.content(), "signedOut");
    EXPECT_FALSE(f.model->hasSelection());
    EXPECT_FALSE(f.model->deviceViewModel());
    EXPECT_EQ(f.model->selectedTab(), 3) << "the tab outlives the selection";
}

// An unselected chip selects its device; the selected chip and the card open the details with the
// device's map; the tab stays across selections and only the five tabs exist.
TEST(ParentalControlScreenModel, ChipsSelectAndTheSelectedChipOpensTheDetails)
{
    ScreenFixture f;
    f.devices.devices = {lina, omar};
    f.finish(f.model->showing());
    QSignalSpy details(f.model.get(), &ParentalControlScreenModel::deviceDetailsRequested);
    f.model->setSelectedTab(2);
    for (int invalid : {-1, 5})
        f.model->setSelectedTab(invalid);
    EXPECT_EQ(f.model->selectedTab(), 2);

    f.model->chipTapped("b", false);
    EXPECT_EQ(f.selectedId(), "b");
    EXPECT_EQ(details.count(), 0);
    f.model->chipTapped("b", true);
    f.model->openSelectedDeviceDetails();
    ASSERT_EQ(details.count(), 2);
    EXPECT_EQ(details.at(0).first().toMap(), omar.toJson().toVariantMap());
    EXPECT_EQ(ChildDevice::fromJson(QJsonObject::fromVariantMap(details.at(1).first().toMap())), omar);
    f.model->chipTapped("gone", false);
    EXPECT_EQ(f.selectedId(), "b");
    EXPECT_EQ(f.model->selectedTab(), 2);
}

// An iOS child: without a managed-devices service it keeps the protection tabs; with one, its record loads
// (the tiles give way, the chip and card open nothing), a failed load can be tried again, and another
// selection clears the record.
TEST(ParentalControlScreenModel, AnIosChildShowsItsManagedRecordOnceLoaded)
{
    {
        ScreenFixture f;
        f.devices.devices = {noor};
        f.finish(f.model->showing());
        EXPECT_EQ(f.selectedId(), "i");
        EXPECT_TRUE(f.model->property("selectedIsIos").toBool());
        EXPECT_FALSE(f.model->isManagedSelection());
        EXPECT_FALSE(f.model->managed()->isLoading());
        EXPECT_TRUE(f.model->deviceViewModel());
    }

    ScreenFixture f(true, true);
    f.devices.devices = {noor, lina};
    f.finish(f.model->showing());
    EXPECT_TRUE(f.model->managed()->isLoading());
    f.settle();
    EXPECT_TRUE(f.model->isManagedSelection());
    QSignalSpy details(f.model.get(), &ParentalControlScreenModel::deviceDetailsRequested);
    f.model->chipTapped("i", true);
    f.model->openSelectedDeviceDetails();
    EXPECT_EQ(details.count(), 0);

    f.model->chipTapped("a", false);
    EXPECT_FALSE(f.model->managed()->deviceId());
    EXPECT_FALSE(f.model->isManagedSelection());

    f.managed.everyFetch = ManagedDeviceService::Answer::Kind::failed;
    f.model->chipTapped("i", false);
    f.settle();
    EXPECT_TRUE(f.model->managed()->loadFailed());
    EXPECT_FALSE(f.model->isManagedSelection());
    f.managed.everyFetch.reset();
    f.model->retryManagedDevice();
    f.settle();
    EXPECT_TRUE(f.model->isManagedSelection());
    EXPECT_EQ(f.managed.calls.filter("get"), QStringList({"get i", "get i", "get i"}));
}

// The managed phone's model writes rule edits through the screen's restriction repository and judges
// them at the screen's trusted time: a quick block run out by then leaves with the edit.
TEST(ParentalControlScreenModel, TheManagedModelWritesThroughTheScreensRepositoryAtTheTrustedTime)
{
    TestPlatform t;
    SignInState account(t.platform(), true);
    FakeChildDeviceRepository devices(t.clock());
    RecordingRestrictionRepository restrictions;
    InMemoryManagedDevices managed;
    managed.devices.insert(QStringLiteral("i"), InMemoryManagedDevices::phone());
    const QDateTime trusted = t.clock().now().addDays(30);
    restrictions.rows = {RecordingRestrictionRepository::restriction(
        "custom_app_blocker", true,
        {RecordingRestrictionRepository::item("q", "com.old", BlockingMode::quick, 30,
                                              trusted.addSecs(-3600).toString(Qt::ISODate))})};

    ParentalControlScreenModel::Environment env;
    env.childDevices = &devices;
    env.restrictions = &restrictions;
    env.standardDefaults = &t->standardDefaults();
    env.account = &account;
    env.clock = &t.clock();
    env.managedDevices = &managed;
    env.trustedNow = [trusted] { return trusted; };
    ParentalControlScreenModel model(env);
    model.managed()->select(QStringLiteral("i"));
    ASSERT_TRUE(model.managed()->hasDevice());

    ManagedRule daily;
    daily.mode = ScheduleType::daily;
    daily.items = {QStringLiteral("com.game")};
    auto save = model.managed()->saveRule(daily, std::nullopt, BlockKind::apps);
    ASSERT_TRUE(save.isReady());
    EXPECT_TRUE(QCoro::waitFor(std::move(save)));
    EXPECT_EQ(restrictions.calls, QStringList({"updateRestrictionItems i custom_app_blocker"}));
    const QList<RestrictedItem> items = restrictions.items("custom_app_blocker");
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().value, "com.game");
}

// The end of a family page: the add-child page that came back waits for the new device and then rebuilds
// the selected device's editor; the accounts page only refreshes, and a selected device removed there
// gives way to the first remaining one without an editor for the removed one.
TEST(ParentalControlScreenModel, AWebPageEndReloadsTheListAndRebuildsTheEditor)
{
    ScreenFixture f;
    f.devices.devices = {lina, omar};
    f.finish(f.model->showing());
    ChildDeviceControlViewModel* editor = f.model->deviceViewModel();
    f.devices.idFetchTimes.clear();
    // The third poll lists the new device.
    f.devices.idsAnswer = [](int call) {
        return call >= 3 ? QStringList{"a", "b", "c"} : QStringList{"a", "b"};
    };

    f.model->startAddChild();
    f.model->guideContinued();
    f.model->guideDismissed();
    ASSERT_EQ(f.opener.opened().size(), 1);
    ASSERT_TRUE(f.browser.handleCallback(f.returnUrlOf(0)));
    f.devices.devices = {lina, omar, sami};
    f.settle(12s);
    EXPECT_EQ(f.devices.idFetchTimes.size(), 4) << "three polls and the refresh";
    EXPECT_EQ(f.model->childDevices().size(), 3);
    EXPECT_EQ(f.selectedId(), "a");
    EXPECT_NE(f.model->deviceViewModel(), editor);
    EXPECT_EQ(f.restrictions.reads, QStringList({"a", "a"}));
    EXPECT_EQ(f.model->selectedWebFlow(), "");

    // The accounts page: Omar selected, then removed on the page.
    f.model->chipTapped("b", false);
    f.settle();
    f.devices.idsAnswer = nullptr;
    f.devices.idFetchTimes.clear();
    f.restrictions.reads.clear();
    f.model->manageAccounts();
    ASSERT_EQ(f.opener.opened().size(), 2);
    EXPECT_EQ(f.opener.opened().at(1).path(), "/accounts");
    f.devices.devices = {lina, sami};
    ASSERT_TRUE(f.browser.handleCallback(f.returnUrlOf(1)));
    f.settle();
    EXPECT_EQ(f.devices.idFetchTimes.size(), 1) << "a plain refresh";
    EXPECT_EQ(f.selectedId(), "a");
    EXPECT_EQ(f.restrictions.reads, QStringList({"a"}));

    // An add-child page that does not come back only refreshes.
    f.devices.idFetchTimes.clear();
    f.model->startAddChild();
    f.model->guideContinued();
    f.model->guideDismissed();
    f.t.clock().advance(std::chrono::seconds(ParentalWebFlow::timeout));
    f.settle();
    EXPECT_EQ(f.devices.idFetchTimes.size(), 1);
}

// Busy while the list refreshes or the editor loads; a refresh asked for meanwhile starts nothing. The
// alert shows the list's error before the editor's and dismissing it clears both.
TEST(ParentalControlScreenModel, BusyAndTheAlertFollowBothViewModels)
{
    ScreenFixture f;
    f.devices.devices = {lina, omar};
    f.finish(f.model->showing());
    EXPECT_FALSE(f.model->isBusy());

    f.devices.delay = 2s;
    f.model->requestRefreshAll();
    EXPECT_TRUE(f.model->isBusy());
    f.model->requestRefreshAll();
    f.t.clock().advance(2s);
    EXPECT_TRUE(f.model->isBusy());
    f.t.clock().advance(2s);
    drainEvents();
    EXPECT_EQ(f.devices.reloadTimes.size(), 2) << "one load and one refresh";
    f.devices.delay = 0s;

    f.restrictions.delay = 1s;
    f.restrictions.failing = {"b"};
    f.model->chipTapped("b", false);
    drainEvents();
    EXPECT_TRUE(f.model->isBusy()) << "the editor loads";
    f.t.clock().advance(1s);
    EXPECT_FALSE(f.model->isBusy());
    ASSERT_TRUE(f.model->alertShown());
    const QString deviceError = f.model->alertMessage();
    EXPECT_FALSE(deviceError.isEmpty());

    f.devices.reloadError = std::make_exception_ptr(GraphQLError::httpError(500));
    f.model->listViewModel()->refresh();
    EXPECT_EQ(f.model->alertMessage(), "HTTP error: 500");
    f.model->dismissAlert();
    EXPECT_FALSE(f.model->alertShown());
    EXPECT_EQ(f.model->alertMessage(), "");
    EXPECT_FALSE(f.model->deviceViewModel()->errorMessage());
}

// Without an environment the screen shows the signed-out state and starts nothing.
TEST(ParentalControlScreenModel, WithoutAnEnvironmentNothingStarts)
{
    ParentalControlScreenModel::setSharedEnvironment(std::nullopt);
    ParentalControlScreenModel model;
    QSignalSpy details(&model, &ParentalControlScreenModel::deviceDetailsRequested);
    model.appear();
    model.startAddChild();
    model.manageAccounts();
    drainEvents();
    model.requestRefreshAll();
    EXPECT_EQ(model.content(), "signedOut");
    EXPECT_FALSE(model.pendingAddChildAfterLogin());
    EXPECT_FALSE(model.showAddChildGuide());
    EXPECT_EQ(model.selectedWebFlow(), "");
    EXPECT_FALSE(model.deviceViewModel());
}
