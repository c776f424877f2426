#include "parental/ParentalControlViewModel.h"

#include "backend/GraphQLError.h"
#include "backend/URLError.h"

#include "ParentalControlTestDoubles.h"
#include "support/StdoutCapture.h"
#include "support/TestPlatform.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace std::chrono_literals;

namespace {

const QString devicesCacheKey = QString::fromLatin1(VeskIdManager::cachedChildDevicesKey);

// The list view model over the scripted repository, signed in unless told otherwise.
struct ListFixture {
    explicit ListFixture(bool signedIn = true,
                         std::optional<QString> repositoryCacheKey = QString::fromLatin1(VeskIdManager::cachedChildDevicesKey))
        : account(t.platform(), signedIn)
        , repository(t.clock(), repositoryCacheKey)
        , model(repository, defaults(), account, t.clock(), [this] { ++signIns; })
    {
        drainEvents();
    }

    platform::Defaults& defaults() { return t->standardDefaults(); }
    bool hasCache() { return defaults().data(devicesCacheKey).has_value(); }

    // Runs `task` to its end, moving the manual clock on a second at a time; false after `limit`.
    bool finish(QCoro::Task<void>& task, std::chrono::seconds limit = 120s)
    {
        for (auto waited = 0s; !task.isReady(); waited += 1s) {
            if (waited > limit)
                return false;
            t.clock().advance(1s);
        }
        return true;
    }

    // Loads [a, b] from the service (the list the later steps start from).
    void loadTwo()
    {
        repository.devices = {childDevice("a", "Lina"), childDevice("b", "Omar")};
        auto task = model.refresh();
        ASSERT_TRUE(finish(task));
        ASSERT_EQ(model.childDevices().size(), 2);
    }

    TestPlatform t;
    SignInState account;
    FakeChildDeviceRepository repository;
    int signIns = 0;
    ParentalControlViewModel model;
};

QStringList ids(const QList<ChildDevice>& devices)
{
    QStringList result;
    for (const ChildDevice& device : devices)
        result << device.id;
    return result;
}

} // namespace

// A cached list shows at once and counts as loaded before the service answers; the first load then shows
// the service's list, and never reports loading.
TEST(ParentalControlViewModel, ACachedListShowsAtOnceWithoutLoading)
{
    ListFixture f;
    writeCachedDevices(f.defaults(), {childDevice("a", "Lina"), childDevice("b", "Omar")});
    f.repository.devices = {childDevice("a", "Lina"), childDevice("b", "Omar"), childDevice("c", "Sami")};
    f.repository.delay = 2s;
    QSignalSpy loading(&f.model, &ParentalControlViewModel::isLoadingChanged);

    StdoutCapture out;
    auto task = f.model.loadChildDevices();
    EXPECT_EQ(ids(f.model.childDevices()), QStringList({"a", "b"}));
    EXPECT_TRUE(f.model.hasLoadedOnce());
    EXPECT_TRUE(f.model.isRefreshing());
    EXPECT_FALSE(task.isReady());
    ASSERT_TRUE(f.finish(task));
    EXPECT_EQ(out.finish(), "[ParentalControlVM] Loaded 2 devices from cache\n");
    EXPECT_EQ(ids(f.model.childDevices()), QStringList({"a", "b", "c"}));
    EXPECT_EQ(loading.count(), 0);
    EXPECT_FALSE(f.model.isRefreshing());
}

// Without a usable cache the first load shows LOADING until its refresh ends, whatever the outcome; a
// repository that keeps no cache only marks the list loaded.
TEST(ParentalControlViewModel, WithoutACacheTheFirstLoadShowsLoadingUntilTheRefreshEnds)
{
    const struct {
        const char* what;
        QByteArray cache; // empty: none
        bool fails;
    } cases[] = {
        {"no cache, the service answers", {}, false},
        {"no cache, the service fails", {}, true},
        {"an unreadable cache", "[{\"id\":", false},
        {"a cached empty list", "[]", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ListFixture f;
        if (!c.cache.isEmpty())
            f.defaults().set(devicesCacheKey, c.cache);
        f.repository.devices = {childDevice("a", "Lina")};
        f.repository.delay = 1s;
        if (c.fails)
            f.repository.reloadError = std::make_exception_ptr(GraphQLError::httpError(502));

        auto task = f.model.loadChildDevices();
        EXPECT_TRUE(f.model.isLoading());
        EXPECT_FALSE(f.model.hasLoadedOnce());
        ASSERT_TRUE(f.finish(task));
        EXPECT_FALSE(f.model.isLoading());
        EXPECT_TRUE(f.model.hasLoadedOnce());
        EXPECT_EQ(f.model.childDevices().size(), c.fails ? 0 : 1);
        EXPECT_EQ(f.model.errorMessage(), c.fails ? std::optional<QString>("HTTP error: 502") : std::nullopt);
    }

    ListFixture cacheless(true, std::nullopt);
    writeCachedDevices(cacheless.defaults(), {childDevice("a", "Lina")});
    auto task = cacheless.model.loadChildDevices();
    ASSERT_TRUE(cacheless.finish(task));
    EXPECT_TRUE(cacheless.model.hasLoadedOnce());
    EXPECT_TRUE(cacheless.model.childDevices().isEmpty());
    EXPECT_TRUE(cacheless.repository.idFetchTimes.isEmpty());
}

// No supervised device ids: the list and the cached list go, silently.
TEST(ParentalControlViewModel, NoIdsEmptyTheListAndRemoveTheCacheSilently)
{
    ListFixture f;
    f.loadTwo();
    writeCachedDevices(f.defaults(), f.model.childDevices());
    f.repository.devices.clear();

    StdoutCapture out;
    auto task = f.model.refresh();
    ASSERT_TRUE(f.finish(task));
    EXPECT_EQ(out.finish(), "");
    EXPECT_TRUE(f.model.childDevices().isEmpty());
    EXPECT_FALSE(f.hasCache());
    EXPECT_FALSE(f.model.errorMessage());
    EXPECT_TRUE(f.repository.reloadedIds.size() == 1) << "no reload for an empty id list";
}

// A failed refresh is judged by the error's type: a cancelled request is only logged, "user not found" of
// the service means no children, and everything else (cancellation words in a message included) is shown
// with the previous list kept.
TEST(ParentalControlViewModel, AFailedRefreshIsJudgedByTheErrorsType)
{
    enum class Outcome { cancelled, noChildren, shown };
    const struct {
        const char* what;
        std::exception_ptr error;
        Outcome outcome;
        const char* text; // the message shown, or the line's end
    } cases[] = {
        {"a cancelled request", std::make_exception_ptr(URLError(URLError::Code::cancelled)), Outcome::cancelled, ""},
        {"user not found", std::make_exception_ptr(GraphQLError::graphQLError("User not found")), Outcome::noChildren, ""},
        {"USER NOT FOUND in a longer message",
         std::make_exception_ptr(GraphQLError::graphQLError("Error: USER NOT FOUND for this session")),
         Outcome::noChildren, ""},
        {"a coded refusal with the same words",
         std::make_exception_ptr(GraphQLError::coded("NOT_FOUND", "user not found")), Outcome::shown, "user not found"},
        {"a server message about a cancellation",
         std::make_exception_ptr(GraphQLError::graphQLError("Request was cancelled")), Outcome::shown,
         "Request was cancelled"},
        {"another error type saying canceled",
         std::make_exception_ptr(std::runtime_error("operation canceled")), Outcome::shown, "operation canceled"},
        {"a server error", std::make_exception_ptr(GraphQLError::httpError(500)), Outcome::shown, "HTTP error: 500"},
        {"no connection", std::make_exception_ptr(URLError(URLError::Code::notConnectedToInternet)), Outcome::shown,
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ListFixture f;
        f.loadTwo();
        writeCachedDevices(f.defaults(), f.model.childDevices());
        const std::exception_ptr error = c.error;
        f.repository.idsAnswer = [error](int) -> QStringList { std::rethrow_exception(error); };

        StdoutCapture out;
        auto task = f.model.refresh();
        ASSERT_TRUE(f.finish(task));
        const QString printed = out.finish();
        EXPECT_FALSE(f.model.isRefreshing());
        EXPECT_TRUE(f.model.hasLoadedOnce());
        switch (c.outcome) {
        case Outcome::cancelled:
            EXPECT_TRUE(printed.startsWith("[ParentalControlVM] Refresh cancelled: ")) << printed.toStdString();
            EXPECT_EQ(f.model.childDevices().size(), 2);
            EXPECT_FALSE(f.model.errorMessage());
            EXPECT_TRUE(f.hasCache());
            break;
        case Outcome::noChildren:
            EXPECT_EQ(printed, "[ParentalControlVM] No supervised children\n");
            EXPECT_TRUE(f.model.childDevices().isEmpty());
            EXPECT_FALSE(f.model.errorMessage());
            EXPECT_FALSE(f.hasCache());
            break;
        case Outcome::shown:
            ASSERT_TRUE(f.model.errorMessage());
            if (c.text)
                EXPECT_EQ(*f.model.errorMessage(), c.text);
            EXPECT_FALSE(f.model.errorMessage()->isEmpty());
            EXPECT_EQ(printed, "[ParentalControlVM] Refresh error: " + *f.model.errorMessage() + "\n");
            EXPECT_EQ(f.model.childDevices().size(), 2);
            EXPECT_TRUE(f.hasCache());
            break;
        }
    }
}

// Signed out, the list operations do nothing; a sign-out empties the list, the selection and the cached
// list, and keeps the error and the loaded mark.
TEST(ParentalControlViewModel, SignedOutNothingLoadsAndASignOutEmptiesTheAccountsState)
{
    {
        ListFixture f(false);
        writeCachedDevices(f.defaults(), {childDevice("a", "Lina")});
        QSignalSpy loading(&f.model, &ParentalControlViewModel::isLoadingChanged);
        QSignalSpy refreshing(&f.model, &ParentalControlViewModel::isRefreshingChanged);
        auto load = f.model.loadChildDevices();
        auto refresh = f.model.refresh();
        EXPECT_TRUE(load.isReady());
        EXPECT_TRUE(refresh.isReady());
        EXPECT_TRUE(f.repository.idFetchTimes.isEmpty());
        EXPECT_TRUE(f.model.childDevices().isEmpty());
        EXPECT_EQ(loading.count() + refreshing.count(), 0);
        EXPECT_FALSE(f.model.hasLoadedOnce());
    }

    ListFixture f;
    f.loadTwo();
    writeCachedDevices(f.defaults(), f.model.childDevices());
    f.model.setSelectedDevice(f.model.childDevices().first());
    f.repository.reloadError = std::make_exception_ptr(GraphQLError::httpError(503));
    auto failing = f.model.refresh();
    ASSERT_TRUE(f.finish(failing));
    ASSERT_TRUE(f.model.errorMessage());

    f.account.setSignedIn(false);
    EXPECT_TRUE(f.model.childDevices().isEmpty());
    EXPECT_FALSE(f.model.selectedDevice());
    EXPECT_FALSE(f.hasCache()) << "the next account must not see these children";
    EXPECT_EQ(f.model.errorMessage(), std::optional<QString>("HTTP error: 503"));
    EXPECT_TRUE(f.model.hasLoadedOnce());
}

// After the add-child page the ids are polled every 5 seconds until more are listed than at the start (a
// failed poll or fewer ids go on polling), then the list is refreshed; after six polls without a new
// device it refreshes 30 seconds after the call.
TEST(ParentalControlViewModel, AListArrivingAfterASignOutIsNotShown)
{
    for (const auto pause : {0s, 1s}) {
        SCOPED_TRACE(pause.count());
        ListFixture f;
        f.repository.devices = {childDevice("a", "Lina")};
        f.repository.delay = 1s;
        auto task = f.model.refresh();
        f.t.clock().advance(pause); // during the ids' request, then during the reload
        f.account.setSignedIn(false);
        ASSERT_TRUE(f.finish(task));
        EXPECT_TRUE(f.model.childDevices().isEmpty());
        EXPECT_FALSE(f.hasCache());
        EXPECT_FALSE(f.model.isRefreshing());
    }
}

// A sign-in with the screen open asks for the list before the account's profile has arrived: the
// profile names the account that signed in, so the list shows. A profile of another account in place of
// a known one means the list was asked for by the previous account: it is not shown.
TEST(ParentalControlViewModel, TheProfileArrivingAfterTheSignInKeepsTheListAnotherAccountsDropsIt)
{
    struct Case {
        const char* name;
        QString before;
        QString after;
        bool shown;
    };
    const Case cases[] = {
        {"profile arrives", "", "parent-1", true},
        {"same profile again", "parent-1", "parent-1", true},
        {"another account's profile", "parent-1", "parent-2", false},
    };
    for (const Case& c : cases) {
        for (const auto pause : {0s, 1s}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(pause.count()));
            ListFixture f;
            QString profile = c.before;
            f.model.setAccountSource([&] {
                return f.account.signedIn ? std::optional<QString>(profile) : std::nullopt;
            });
            f.repository.devices = {childDevice("a", "Lina"), childDevice("b", "Omar")};
            f.repository.delay = 1s;
            auto task = f.model.refresh();
            f.t.clock().advance(pause); // during the ids' request, then during the reload
            profile = c.after;
            emit f.account.userProfileChanged();
            ASSERT_TRUE(f.finish(task));
            EXPECT_EQ(ids(f.model.childDevices()), (c.shown ? QStringList{"a", "b"} : QStringList{}));
            EXPECT_FALSE(f.model.isRefreshing());
            EXPECT_FALSE(f.model.errorMessage());
        }
    }
}

TEST(ParentalControlViewModel, WaitingForANewDevicePollsUntilTheIdsGrowOrSixPollsPassed)
{
    const struct {
        const char* what;
        std::function<QStringList(int)> answer; // by poll number, from 1
        int polls;
        std::chrono::seconds refreshAfter;
    } cases[] = {
        {"the third poll lists a third device",
         [](int call) { return call >= 3 ? QStringList{"a", "b", "c"} : QStringList{"a", "b"}; }, 3, 10s},
        {"two failed polls, then the new device",
         [](int call) -> QStringList {
             if (call < 3)
                 throw GraphQLError::httpError(500);
             return {"a", "b", "c"};
         },
         3, 10s},
        {"the ids never grow", [](int) { return QStringList{"a", "b"}; }, 6, 30s},
        {"a device goes, then the old number returns",
         [](int call) { return call == 2 ? QStringList{"a"} : QStringList{"a", "b"}; }, 6, 30s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ListFixture f;
        f.loadTwo();
        f.repository.idFetchTimes.clear();
        f.repository.reloadTimes.clear();
        f.repository.idsAnswer = c.answer;
        const QDateTime start = f.t.clock().now();

        auto task = f.model.waitForNewChildDevice();
        ASSERT_TRUE(f.finish(task));
        // The polls, then the refresh's own id query.
        ASSERT_EQ(f.repository.idFetchTimes.size(), c.polls + 1);
        for (int poll = 0; poll < c.polls; ++poll)
            EXPECT_EQ(start.secsTo(f.repository.idFetchTimes.at(poll)), 5 * poll) << "poll " << poll + 1;
        ASSERT_EQ(f.repository.reloadTimes.size(), 1);
        EXPECT_EQ(start.secsTo(f.repository.reloadTimes.first()), c.refreshAfter.count());
        EXPECT_EQ(f.t.clock().activeTimerCount(), 0) << "no poll follows";
    }

    ListFixture cacheless(true, std::nullopt);
    auto task = cacheless.model.waitForNewChildDevice();
    EXPECT_TRUE(task.isReady()) << "a repository without a cache refreshes at once";
    EXPECT_TRUE(cacheless.repository.idFetchTimes.isEmpty());
    EXPECT_TRUE(cacheless.model.hasLoadedOnce());
}

// Add Child while signed out starts the sign-in the environment gives and returns at once.
TEST(ParentalControlViewModel, SignInStartsTheBrowserSignIn)
{
    ListFixture f(false);
    f.model.signIn();
    EXPECT_EQ(f.signIns, 1);
}
