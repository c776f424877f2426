#include "backend/AnalyticsCatalogue.h"
#include "backend/AnalyticsManager.h"
#include "backend/AnalyticsSetup.h"
#include "backend/GraphQLError.h"
#include "backend/OnboardingAnalytics.h"
#include "backend/URLError.h"
#include "platform/ProductAnalytics.h"

#include "support/InstalledServicesConfiguration.h"
#include "support/StdoutCapture.h"
#include "support/TestPlatform.h"

#include <QRegularExpression>
#include <QUuid>
#include <QSet>

#include <gtest/gtest.h>

namespace {

using platform::RecordingAnalytics;

TEST(AnalyticsCatalogue, EveryCaseHasItsOwnSnakeCaseNameAndIsFoundByIt)
{
    const QRegularExpression snakeCase(QStringLiteral("^[a-z]+(_[a-z0-9]+)+$"));
    QSet<QString> seen;
    for (int i = 0; i < AnalyticsCatalogue::eventCount; ++i) {
        const auto event = static_cast<AnalyticsEvent>(i);
        const QString name = AnalyticsCatalogue::name(event);
        EXPECT_TRUE(snakeCase.match(name).hasMatch()) << name.toStdString();
        EXPECT_FALSE(seen.contains(name)) << name.toStdString();
        seen.insert(name);
        EXPECT_EQ(AnalyticsCatalogue::eventNamed(name), event) << name.toStdString();
    }
    EXPECT_EQ(seen.size(), 153);
    // A few cases from each end and the middle of the list, by their names.
    EXPECT_EQ(AnalyticsCatalogue::name(AnalyticsEvent::onboardFirstLanguageOpened), "onboard_first_language_opened");
    EXPECT_EQ(AnalyticsCatalogue::name(AnalyticsEvent::attPermissionResult), "att_permission_result");
    EXPECT_EQ(AnalyticsCatalogue::name(AnalyticsEvent::prayersTabOpened), "prayers_tab_opened");
    EXPECT_EQ(AnalyticsCatalogue::name(AnalyticsEvent::tevrinProtectionTypeChanged), "tevrin_protection_type_changed");
    EXPECT_EQ(AnalyticsCatalogue::name(AnalyticsEvent::appPickerCancelled), "app_picker_cancelled");
    EXPECT_EQ(AnalyticsCatalogue::name(AnalyticsEvent::veskIdError), "vesk_id_error");
    EXPECT_EQ(static_cast<int>(AnalyticsEvent::veskIdError), AnalyticsCatalogue::eventCount - 1);
    for (const char* unknown : {"", "Home_Tab_Opened", "home_tab_opened ", "tab_opened"})
        EXPECT_FALSE(AnalyticsCatalogue::eventNamed(QString::fromLatin1(unknown))) << unknown;
}

TEST(AnalyticsCatalogue, OnlyCataloguedNamesAreSent)
{
    RecordingAnalytics recorded;
    AnalyticsManager analytics(recorded);
    StdoutCapture console;
    analytics.capture(AnalyticsEvent::homeTabOpened, {{"source", "sidebar"}});
    analytics.capture(QStringLiteral("block_started"));
    analytics.capture(QStringLiteral("made_up_event"));
    analytics.capture(QStringLiteral("made_up_event"));
    const QString printed = console.finish();

    EXPECT_EQ(recorded.events(), (QList<RecordingAnalytics::Event>{
                                     {"home_tab_opened", {{"source", "sidebar"}}},
                                     {"block_started", {}},
                                 }));
    EXPECT_EQ(printed.count(QStringLiteral("made_up_event")), 1) << printed.toStdString();
}

TEST(AnalyticsCatalogue, ErrorTextsAreMaskedBeforeTheyAreCut)
{
    const QString jwt = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0In0.c2lnbmF0dXJlLXBhcnQ");
    const struct {
        QString description;
        QString sent;
    } cases[] = {
        {"HTTP error: 500", "HTTP error: 500"},
        {"The Internet connection appears to be offline.", "The Internet connection appears to be offline."},
        {"Authorization: Bearer abc.DEF-123_~+/= rejected", "Authorization: Bearer [redacted] rejected"},
        {"bearer  s3cr3t", "bearer  [redacted]"},
        {"session " + jwt + " expired", "session [redacted] expired"},
        {"callback veskredav://auth?token=abc123&state=xyz failed",
         "callback veskredav://auth?token=[redacted]&state=[redacted] failed"},
        {"https://id.example.org/graphql?op=Profile#frag", "https://id.example.org/graphql?op=[redacted]#frag"},
        {"refresh failed: refresh_token=r-456, retry", "refresh failed: refresh_token=[redacted], retry"},
        {"Token=XYZ; path=/", "Token=[redacted]; path=/"},
        {"No account for jane.doe+tag@mail.example.co.uk.", "No account for [redacted]."},
        {"mail a@b.io or c_d@e-f.example", "mail [redacted] or [redacted]"},
        {"2 + 2 = 4 & a = b", "2 + 2 = 4 & a = b"},
        {"user@localhost has no domain", "user@localhost has no domain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnalyticsCatalogue::errorMessage(c.description), c.sent) << c.description.toStdString();

    // Masked first, then cut: a token that straddles the 200th character leaves nothing of itself.
    const QString padding(190, QLatin1Char('x'));
    EXPECT_EQ(AnalyticsCatalogue::errorMessage(padding + " token=0123456789abcdef"),
              (padding + " token=[redacted]").left(200));
    EXPECT_EQ(AnalyticsCatalogue::errorMessage(QString(250, QLatin1Char('e'))), QString(200, QLatin1Char('e')));
    // Never half a surrogate pair at the end.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString text = QString(199, QLatin1Char('a')) + emoji + emoji;
    EXPECT_EQ(AnalyticsCatalogue::errorMessage(text), QString(199, QLatin1Char('a')));
}

TEST(AnalyticsCatalogue, AccountServiceErrorsCarryTheirMaskedDescription)
{
    RecordingAnalytics recorded;
    AnalyticsManager analytics(recorded);
    analytics.trackVeskIdError(GraphQLError::httpError(503), QStringLiteral("Profile"));
    analytics.trackVeskIdError(URLError(URLError::Code::other, QStringLiteral("no route to jo@x.example")),
                               QStringLiteral("Refresh"));

    const QList<RecordingAnalytics::Event> events = recorded.events();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].name, "vesk_id_error");
    EXPECT_EQ(events[0].properties.value("kind"), "http");
    EXPECT_EQ(events[0].properties.value("http_status"), 503);
    EXPECT_EQ(events[1].properties.value("kind"), "transport");
    EXPECT_FALSE(events[1].properties.contains("http_status"));
    const QString message = events[1].properties.value("error_message").toString();
    EXPECT_FALSE(message.contains("jo@x.example")) << message.toStdString();
    EXPECT_TRUE(message.contains("[redacted]")) << message.toStdString();
}

TEST(AnalyticsSetup, TheClientTakesItsSettingsAndTheBuildChannelGoesWithEveryEvent)
{
    // The host is the machine's configuration; a host in the user's own settings moves nothing.
    const struct {
        QVariant storedKey;
        QByteArray configured; // services.conf
        QString projectKey;
        QString host;
    } cases[] = {
        {{}, {}, AnalyticsSetup::defaultProjectKey, AnalyticsSetup::defaultHost},
        {" key-1 ", "analytics = https://events.example.org", "key-1", "https://events.example.org/"},
        {"  ", "analytics = http://127.0.0.1:9000/in", AnalyticsSetup::defaultProjectKey, "http://127.0.0.1:9000/in/"},
        {42, "analytics = http://events.example.org/", "42", AnalyticsSetup::defaultHost},
        {{}, "analytics = not an address", AnalyticsSetup::defaultProjectKey, AnalyticsSetup::defaultHost},
    };
    for (const auto& c : cases) {
        TestPlatform t;
        const InstalledServicesConfiguration machine(c.configured);
        t->standardDefaults().set(AnalyticsSetup::projectKeyKey, c.storedKey);
        t->standardDefaults().set(QStringLiteral("analytics_host"), QStringLiteral("https://elsewhere.example.org/"));
        platform::ProductAnalyticsClient client(t->analytics());
        AnalyticsSetup::configure(client, t->standardDefaults());
        EXPECT_EQ(client.projectKey(), c.projectKey) << c.storedKey.toString().toStdString();
        EXPECT_EQ(client.host().toString(), c.host) << c.configured.toStdString();
    }

    RecordingAnalytics recorded;
    platform::ProductAnalyticsClient client(recorded);
    TestPlatform t;
    AnalyticsSetup::configure(client, t->standardDefaults());
    AnalyticsManager analytics(client);
    analytics.capture(AnalyticsEvent::homeTabOpened);
    client.capture(QStringLiteral("profile_tab_opened"), {{"build_channel", "own"}, {"n", 1}});
    analytics.reset();
    EXPECT_EQ(recorded.events(), (QList<RecordingAnalytics::Event>{
                                     {"home_tab_opened", {{"build_channel", "directdownload"}}},
                                     {"profile_tab_opened", {{"build_channel", "own"}, {"n", 1}}},
                                 }));
    EXPECT_EQ(recorded.identityCalls().size(), 1);
}

// One process's onboarding funnel over a platform that outlives it, as the next launch finds it.
struct FunnelFixture {
    std::unique_ptr<OnboardingAnalytics> launch(QString version = QStringLiteral("2.4.0"))
    {
        return std::make_unique<OnboardingAnalytics>(
            t->standardDefaults(), t->defaultCenter(), analytics,
            OnboardingAnalytics::Context{{"welcome_language", "device_role", "safe_internet"}, "en", version,
                                         [this] { return underReview; }});
    }
    QList<RecordingAnalytics::Event> takeEvents()
    {
        QList<RecordingAnalytics::Event> events = t->analytics().events();
        t->analytics().clear();
        return events;
    }
    void post(const char* name) { t->defaultCenter().post(QString::fromLatin1(name)); }

    TestPlatform t;
    AnalyticsManager analytics{t->analytics()};
    bool underReview = false;
};

TEST(OnboardingAnalytics, ARunLeftInTheBackgroundIsReportedAtTheNextStart)
{
    FunnelFixture f;
    auto first = f.launch();
    first->start();
    const QString firstRun = first->runID();
    EXPECT_FALSE(QUuid::fromString(firstRun).isNull());
    EXPECT_EQ(firstRun, firstRun.toUpper());
    first->trackStep("welcome_language");
    first->trackStep("welcome_language");
    first->trackStep("device_role");
    f.post(OnboardingAnalytics::applicationDidResignActive);

    const QVariantMap atStart{{"step_name", "none"}, {"step_index", 0}, {"onboarding_run_id", firstRun},
                              {"language", "en"}, {"app_version", "2.4.0"}, {"is_under_review", false}};
    QVariantMap atWelcome = atStart;
    atWelcome.insert({{"step_name", "welcome_language"}, {"step_index", 1}});
    QVariantMap atRole = atStart;
    atRole.insert({{"step_name", "device_role"}, {"step_index", 2}});
    EXPECT_EQ(f.takeEvents(), (QList<RecordingAnalytics::Event>{{"onboard_started", atStart},
                                                                 {"onboard_step_viewed", atWelcome},
                                                                 {"onboard_step_viewed", atRole},
                                                                 {"onboard_backgrounded", atRole}}));

    // The process ends in the background; the next one starts onboarding again.
    first.reset();
    f.underReview = true;
    f.t->standardDefaults().set("language", "ar");
    auto second = f.launch();
    second->start();
    const QList<RecordingAnalytics::Event> events = f.takeEvents();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0], (RecordingAnalytics::Event{"onboard_abandoned",
                                                    {{"onboarding_run_id", firstRun},
                                                     {"last_step", "device_role"},
                                                     {"last_step_index", 2},
                                                     {"exit_type", "backgrounded"},
                                                     {"app_version", "2.4.0"}}}));
    EXPECT_EQ(events[1].name, "onboard_started");
    EXPECT_NE(second->runID(), firstRun);
    EXPECT_EQ(events[1].properties, (QVariantMap{{"step_name", "none"}, {"step_index", 0},
                                                 {"onboarding_run_id", second->runID()}, {"language", "ar"},
                                                 {"app_version", "2.4.0"}, {"is_under_review", true}}));
    EXPECT_EQ(f.t->standardDefaults().value(OnboardingAnalytics::runIdKey), second->runID());
}

TEST(OnboardingAnalytics, OnlyAnUnfinishedRunIsReportedAndOnlyAnActiveOneSeesTheBackground)
{
    FunnelFixture f;
    // Killed while in front, at a step the list does not know, with no version.
    auto killed = f.launch(QString());
    killed->start();
    killed->trackStep("mystery_step");
    f.post(OnboardingAnalytics::applicationDidResignActive);
    f.post(OnboardingAnalytics::applicationWillBecomeActive);
    EXPECT_EQ(killed->commonProperties().value("step_index"), 1);
    EXPECT_EQ(killed->commonProperties().value("app_version"), "unknown");
    const QString killedRun = killed->runID();
    killed.reset();
    f.takeEvents();

    auto completing = f.launch();
    completing->start();
    QList<RecordingAnalytics::Event> events = f.takeEvents();
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events[0].properties.value("exit_type"), "killed");
    EXPECT_EQ(events[0].properties.value("onboarding_run_id"), killedRun);
    EXPECT_EQ(events[0].properties.value("last_step"), "mystery_step");
    EXPECT_EQ(events[0].properties.value("last_step_index"), 1);

    // The flow completes the run: nothing is left to report, and activation changes send nothing.
    f.analytics.capture(AnalyticsEvent::onboardCompleted, completing->commonProperties());
    completing->setActive(false);
    completing->clearStoredRun();
    f.post(OnboardingAnalytics::applicationDidResignActive);
    f.post(OnboardingAnalytics::applicationWillBecomeActive);
    EXPECT_EQ(f.takeEvents().size(), 1);
    for (const char* key : {OnboardingAnalytics::runIdKey, OnboardingAnalytics::stepKey, OnboardingAnalytics::stepIndexKey,
                            OnboardingAnalytics::didBackgroundKey})
        EXPECT_FALSE(f.t->standardDefaults().contains(key)) << key;
    completing.reset();
    auto next = f.launch();
    next->start();
    events = f.takeEvents();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].name, "onboard_started");
    // Starting again observes the application once, not twice.
    next->start();
    f.takeEvents();
    f.post(OnboardingAnalytics::applicationDidResignActive);
    EXPECT_EQ(f.takeEvents().size(), 1);
}

} // namespace
