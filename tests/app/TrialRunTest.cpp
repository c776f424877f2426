#include "platform/TrialCommands.h"
#include "app/TrialRun.h"
#include "app/VeskRuzavMacApp.h"
#include "backend/AccountServiceAddress.h"
#include "blocking/BlockerEngine.h"
#include "session/VeskIdManager.h"

#include "safe-internet/SafeInternetMonitor.h"
#include "safe-internet/SafeInternetStatus.h"

#include "support/StdoutCapture.h"
#include "support/TestPlatform.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

using namespace std::chrono_literals;

namespace {

TEST(TrialRun, ParsingKeepsCommandsAndNamesTheFirstBadLine)
{
    const auto parsed = TrialRun::parse("# a comment\n\nlaunch com.example.Game  Big Game # the game\nwait 1.5\nend\n");
    ASSERT_TRUE(std::holds_alternative<QList<TrialRun::Step>>(parsed));
    EXPECT_EQ(std::get<QList<TrialRun::Step>>(parsed),
              (QList<TrialRun::Step>{{3, "launch", {"com.example.Game", "Big", "Game"}},
                                     {4, "wait", {"1.5"}},
                                     {5, "end", {}}}));

    struct Case {
        const char* script;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"sign-in\nfly away", 2, "unknown command 'fly'"},
        {"wait", 1, "wrong number of arguments for 'wait'"},
        {"wait -1", 1, "wait needs a number of seconds, not '-1'"},
        {"wait soon", 1, "wait needs a number of seconds, not 'soon'"},
        {"role admin", 1, "unknown role 'admin' (personal, family_child or fleet)"},
        {"permission maybe", 1, "permission is 'on' or 'off', not 'maybe'"},
        {"block-apps 0 com.a", 1, "block-apps needs a number of minutes first, not '0'"},
        {"block-apps 30", 1, "wrong number of arguments for 'block-apps'"},
        {"block-sites 0 a.example", 1, "block-sites needs a number of minutes first, not '0'"},
        {"block-sites 30 a.example localhost", 1, "block-sites takes domains, not 'localhost'"},
        {"block-sites 30", 1, "wrong number of arguments for 'block-sites'"},
        {"lock now", 1, "wrong number of arguments for 'lock'"},
        {"safe-internet-servers 2", 1, "wrong number of arguments for 'safe-internet-servers'"},
        {"safe-internet off", 1, "safe-internet takes 'on', not 'off'"},
        {"resolver sideways", 1, "resolver is 'up' or 'down', not 'sideways'"},
        {"fallback on", 1, "fallback is 'up' or 'down', not 'on'"},
        {"portal", 1, "wrong number of arguments for 'portal'"},
        {"portal up", 1, "portal is 'on' or 'off', not 'up'"},
        {"restart now", 1, "wrong number of arguments for 'restart'"},
        {"account-sign-in amal", 1, "wrong number of arguments for 'account-sign-in'"},
        {"account-expire\naccount-log-in", 2, "unknown command 'account-log-in'"},
    };
    for (const auto& c : cases) {
        const auto result = TrialRun::parse(c.script);
        ASSERT_TRUE(std::holds_alternative<TrialRun::ParseError>(result)) << c.script;
        EXPECT_EQ(std::get<TrialRun::ParseError>(result), (TrialRun::ParseError{c.line, c.message})) << c.script;
    }
}

TEST(TrialCommandRegistry, AnAreaRegistersItsCommandsOnceAndTheirArgumentsAreChecked)
{
    TrialCommandRegistry registry;
    QStringList ran;
    const auto handler = [&ran](int line, const QString& command, const QStringList& arguments) {
        ran << QStringLiteral("%1:%2 %3").arg(line).arg(command, arguments.join(QLatin1Char(' ')));
    };
    const auto digitsOnly = [](const QString& command, const QStringList& arguments) -> std::optional<QString> {
        if (!arguments.isEmpty() && arguments[0].toInt() == 0)
            return QStringLiteral("%1 takes a number").arg(command);
        return std::nullopt;
    };
    EXPECT_TRUE(registry.add("count", {1, 2}, "<n> [<m>]  counts", handler, digitsOnly));
    EXPECT_TRUE(registry.addHolding("hold", {0, -1}, "holds the script",
                                    [](int, const QString&, const QStringList&, std::function<void()> done) { done(); }));
    // A name is registered once: a second area cannot take it over.
    EXPECT_FALSE(registry.add("count", {0, 0}, "another", handler));
    EXPECT_FALSE(registry.add("empty", {0, 0}, "no handler", {}));
    EXPECT_EQ(registry.find("empty"), nullptr);

    struct Case {
        const char* command;
        QStringList arguments;
        std::optional<QString> problem;
    };
    const Case cases[] = {
        {"count", {"3"}, std::nullopt},
        {"count", {"3", "4"}, std::nullopt},
        {"count", {}, QStringLiteral("wrong number of arguments for 'count'")},
        {"count", {"1", "2", "3"}, QStringLiteral("wrong number of arguments for 'count'")},
        {"count", {"none"}, QStringLiteral("count takes a number")},
        {"hold", {"a", "b", "c", "d"}, std::nullopt},
        {"fly", {}, QStringLiteral("unknown command 'fly'")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(registry.problem(c.command, c.arguments), c.problem) << c.command;

    const TrialCommandRegistry::Command* count = registry.find("count");
    ASSERT_NE(count, nullptr);
    ASSERT_TRUE(count->handler);
    EXPECT_FALSE(count->holdingHandler);
    count->handler(7, "count", {"3"});
    EXPECT_EQ(ran, QStringList{"7:count 3"});
    EXPECT_EQ(registry.usage(), (QStringList{"count  <n> [<m>]  counts", "hold  holds the script"}));
}

TEST(TrialRun, EveryAreasCommandsAreRegisteredOnce)
{
    QStringList names;
    for (const QString& line : TrialRun::commandUsage())
        names << line.section(QLatin1Char(' '), 0, 0);
    const QStringList expected{
        // The run's own: "wait", "skip", "restart" and "end"; then the simulated desktop's, the real
        // desktop's, Safe Internet's and the account's.
        "wait", "skip", "sign-in", "role", "permission", "launch", "activate", "quit", "block-apps", "block-sites", "lock", "unlock",
        "sleep", "wake", "network-change", "desktop-run", "desktop-windows", "desktop-screenshot", "desktop-expect", "desktop-accessibility",
        "safe-internet-servers", "safe-internet", "resolver", "fallback", "portal",
        "account-sign-in", "account-grant-refresh-token", "account-expire", "account-refresh-profile",
        "account-sign-out", "restart", "end",
        // The application's areas'.
        "open", "quit-app", "session-end", "emergency-quit", "erase", "update-feed", "update-check", "onboarded",
        "pin-set", "pin-try", "pass-claim", "pass-code", "blocking", "protection", "guard", "browser", "browse", "tab",
        "pause-page", "shield-page", "pause", "pause-answer", "mindful", "sessions", "editor-new", "editor-edit", "editor-set",
        "editor-save", "detail", "detail-stop", "limit-new", "limits", "pill", "home", "guard-switch", "level",
        "dns-settings", "report", "child-pair", "child-unlock", "child-lock", "child-pushed", "org-enrol", "org-sync",
        "org-status", "site-request-send", "site-requests", "onboarding-step", "onboarding-welcome", "onboarding-role",
        "onboarding-answer", "onboarding-complete", "onboarding-done", "onboarding-pair", "onboarding-enrol", "press", "press-row", "set", "show", "await",
        "browser-sign-in", "dns-daemon-stand-in", "safe-internet-state", "profile-open", "profile-language",
        "profile-appearance", "referral-open", "profile-delete-account", "parental-open", "parental-select",
        "parental-block-app", "parental-limit", "parental-switch", "managed-open", "managed-block-app",
        "managed-limit", "managed-locate", "managed-rules",
        "prayer-search", "prayer-pick", "prayer-windows", "prayer-reminders", "prayer-state", "prayer-widget-start",
        "prayer-widget-sync", "habit-add", "habit-custom", "habit-tick", "habits", "habit-report"};
    QStringList sortedExpected = expected;
    sortedExpected.sort();
    EXPECT_EQ(names, sortedExpected);
    // Each area's own checks still hold when a script is read.
    const auto result = TrialRun::parse("pin-set 12a4");
    ASSERT_TRUE(std::holds_alternative<TrialRun::ParseError>(result));
    EXPECT_EQ(std::get<TrialRun::ParseError>(result), (TrialRun::ParseError{1, "pin-set takes digits"}));
}

TEST(TrialRun, AScriptBlocksAnApplicationWhileOthersKeepRunning)
{
    QTemporaryDir root;
    platform::ManualClock* clock = nullptr;
    VeskRuzavMacApp app(makeTestPlatform(root.path(), &clock));
    ASSERT_TRUE(app.start());

    const auto parsed = TrialRun::parse("sign-in\n"
                                        "launch com.example.Game Game\n"
                                        "activate com.example.Game\n"
                                        "wait 2\n"
                                        "block-apps 30 com.example.Game\n"
                                        "launch com.example.Editor Editor\n"
                                        "end\n");
    TrialRun run(app, std::get<QList<TrialRun::Step>>(parsed));
    QSignalSpy ended(&run, &TrialRun::endRequested);
    run.start();

    auto& workspace = app.platform().simulatedWorkspace();
    const auto running = [&](const QString& id) {
        for (const auto& a : workspace.runningApplications())
            if (a.bundleIdentifier == id)
                return true;
        return false;
    };
    EXPECT_TRUE(running("com.example.Game"));
    EXPECT_EQ(ended.count(), 0);

    clock->advance(2s);
    QCoreApplication::processEvents(); // the coalesced refresh after the session started
    EXPECT_TRUE(app.engine().decision().blocked.contains("com.example.Game"));
    EXPECT_FALSE(running("com.example.Game"));
    EXPECT_TRUE(running("com.example.Editor"));
    EXPECT_EQ(ended.count(), 1);
    EXPECT_TRUE(run.isFinished());
}

// A trial run without local Safe Internet servers never probes the outside world: every endpoint its
// monitor asks is on the loopback address, where nothing answers.
TEST(TrialRun, WithoutLocalServersTheProbesStayOnTheLoopback)
{
    QTemporaryDir root;
    platform::ManualClock* clock = nullptr;
    VeskRuzavMacApp app(makeTestPlatform(root.path(), &clock));
    const auto parsed = TrialRun::parse("wait 1\nend\n");
    TrialRun run(app, std::get<QList<TrialRun::Step>>(parsed));
    ASSERT_TRUE(app.start());
    const SafeInternetEndpoints& endpoints = app.safeInternetMonitor().probes().endpoints();
    for (const QUrl& url : {endpoints.fallbackURL, endpoints.fallbackIPv4URL, endpoints.fallbackIPv6URL,
                            endpoints.captiveCheckURL})
        EXPECT_EQ(url.host(), QStringLiteral("127.0.0.1")) << url.toString().toStdString();
    EXPECT_EQ(endpoints.fallbackServers, QStringList{QStringLiteral("127.0.0.1")});
    // Nor does its filter check ask the machine's resolver.
    EXPECT_TRUE(app.safeInternetMonitor().probes().resolveAddresses(endpoints.canaryHost).isEmpty());
}

// The Safe Internet trial script, on the manual clock against its local servers: its waits are long
// enough for the monitor's pace, and the person watching sees every mode in turn.
TEST(TrialRun, SafeInternetScriptShowsEachModeInTurn)
{
    QFile file(QDir(QStringLiteral(VESK_SOURCE_DIR)).filePath("scripts/trial-safe-internet.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << file.fileName().toStdString();
    const auto parsed = TrialRun::parse(QString::fromUtf8(file.readAll()));
    ASSERT_TRUE(std::holds_alternative<QList<TrialRun::Step>>(parsed));

    QTemporaryDir root;
    platform::ManualClock* clock = nullptr;
    VeskRuzavMacApp app(makeTestPlatform(root.path(), &clock));
    // Made first: the monitor is built with the local servers' addresses.
    TrialRun run(app, std::get<QList<TrialRun::Step>>(parsed));
    ASSERT_TRUE(app.start());
    QSignalSpy ended(&run, &TrialRun::endRequested);
    const SafeInternetMonitor& monitor = app.safeInternetMonitor();

    StdoutCapture capture;
    run.start();
    // A second at a time, letting each tick finish its network work before the clock moves on.
    for (int second = 0; second < 300 && !run.isFinished(); ++second) {
        clock->advance(1s);
        QElapsedTimer elapsed;
        elapsed.start();
        QCoreApplication::processEvents();
        while (monitor.isBusy() && elapsed.elapsed() < 15000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::processEvents();
    }
    const QString output = capture.finish();

    ASSERT_TRUE(run.isFinished()) << output.toStdString();
    EXPECT_EQ(ended.count(), 1);
    QStringList modes;
    for (const QString& line : output.split('\n'))
        if (line.startsWith("Safe Internet: "))
            modes << line.section(' ', 2, 2);
    EXPECT_EQ(modes, (QStringList{"active", "fallback", "active", "portal", "active"})) << output.toStdString();
    // The filter check went through the local resolver and found the canary blocked.
    EXPECT_EQ(app.safeInternetStatus().state(), SafeInternetStatus::State::on) << output.toStdString();
    EXPECT_TRUE(output.contains("Safe Internet status: paused")) << output.toStdString();
    EXPECT_FALSE(monitor.isPaused());
}

// The account trial script against its local account service: signed in through the browser's redirect,
// restored at the next start, refreshed once after the token expired, signed out; no token is printed.
TEST(TrialRun, AccountScriptSignsInRestoresRefreshesOnceAndSignsOut)
{
    QFile file(QDir(QStringLiteral(VESK_SOURCE_DIR)).filePath("scripts/trial-account.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << file.fileName().toStdString();
    const auto parsed = TrialRun::parse(QString::fromUtf8(file.readAll()));
    ASSERT_TRUE(std::holds_alternative<QList<TrialRun::Step>>(parsed));

    const std::optional<QString> addressBefore = AccountServiceAddress::currentOverride();
    QTemporaryDir root;
    platform::ManualClock* clock = nullptr;
    auto app = std::make_unique<VeskRuzavMacApp>(makeTestPlatform(root.path(), &clock));
    StdoutCapture capture;
    {
        // Made first: the account clients are built with the local service's address.
        TrialRun run(app, std::get<QList<TrialRun::Step>>(parsed));
        ASSERT_TRUE(app->start());
        QSignalSpy ended(&run, &TrialRun::endRequested);
        run.start();
        // The service answers from this event loop; the clock moves only while the script waits.
        const QDeadlineTimer deadline(20s);
        while (!run.isFinished() && !deadline.hasExpired()) {
            if (run.isWaiting())
                clock->advance(500ms);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        const QString output = capture.finish();
        ASSERT_TRUE(run.isFinished()) << output.toStdString();
        EXPECT_EQ(ended.count(), 1);

        QStringList account;
        for (const QString& line : output.split('\n'))
            if (line.startsWith("Account: "))
                account << line;
        EXPECT_EQ(account, (QStringList{"Account: signed in as Trial User", "Account: restored as Trial User",
                                        "Account: profile refreshed for Trial User; refresh requests answered so far: 1",
                                        "Account: signed out"}))
            << output.toStdString();
        EXPECT_FALSE(output.contains("trial-access-")) << output.toStdString();
        EXPECT_FALSE(output.contains("trial-refresh-")) << output.toStdString();
        // The run restarted the application: the one it owns now is signed out.
        EXPECT_FALSE(app->accountManager().isAuthenticated());
    }
    // The address was the run's own.
    EXPECT_EQ(AccountServiceAddress::currentOverride(), addressBefore);
}

// Runs scripts/<name> against `app` (built, not started) on its manual clock, moving the clock by `step`
// whenever the run waits. What the run printed, or nothing when it did not reach its end.
std::optional<QString> runTrialScript(const char* name, VeskRuzavMacApp& app, platform::ManualClock& clock,
                                      std::chrono::milliseconds step)
{
    QFile file(QDir(QStringLiteral(VESK_SOURCE_DIR)).filePath(QStringLiteral("scripts/") + name));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    const auto parsed = TrialRun::parse(QString::fromUtf8(file.readAll()));
    if (!std::holds_alternative<QList<TrialRun::Step>>(parsed))
        return std::nullopt;
    TrialRun run(app, std::get<QList<TrialRun::Step>>(parsed));
    if (!app.start())
        return std::nullopt;
    StdoutCapture capture;
    run.start();
    for (int i = 0; i < 2000 && !run.isFinished(); ++i) {
        if (run.isWaiting())
            clock.advance(step);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    const QString output = capture.finish();
    if (!run.isFinished()) {
        std::cerr << output.toStdString();
        return std::nullopt;
    }
    return output;
}

// The mindful pause's trial script on the manual clock: the application and the site are each paused,
// answered both ways, and the screens' figures count what the user did.
TEST(TrialRun, MindfulPauseScriptPausesTheAppAndTheSiteAndCountsTheOutcomes)
{
    QTemporaryDir root;
    // A bundle with the pause page, which the site's pause steers the tab to.
    const QString bundle = root.filePath("Vesk Redav.app");
    ASSERT_TRUE(QDir().mkpath(bundle + "/Contents/Resources"));
    ASSERT_TRUE(QFile::copy(QDir(QStringLiteral(VESK_SOURCE_DIR)).filePath("Vesk_Ruzav/resources/pause.html"),
                            bundle + "/Contents/Resources/pause.html"));
    platform::ManualClock* clock = nullptr;
    VeskRuzavMacApp app(makeTestPlatform(root.filePath("root"), &clock, bundle));
    app.setInstallCheck(false);
    const std::optional<QString> ran = runTrialScript("trial-mindful-pause.txt", app, *clock, 100ms);
    ASSERT_TRUE(ran);
    const QString& output = *ran;

    QStringList pauses;
    for (const QString& line : output.split('\n'))
        if (line.startsWith("Pause window: ") && line != "Pause window: closed")
            pauses << line;
    EXPECT_EQ(pauses, (QStringList{"Pause window: com.example.Social, attempt 1 in 24 hours, 9 s",
                                   "Pause window: com.example.Social, attempt 1 in 24 hours, 9 s",
                                   "Pause window: com.example.Social, attempt 2 in 24 hours, 9 s",
                                   "Pause window: web:video.example, attempt 2 in 24 hours, 9 s"}))
        << output.toStdString();
    EXPECT_TRUE(output.contains("Tab: the pause page — \"Attempts to open video.example within 24 hours.\" 1;"))
        << output.toStdString();
    EXPECT_TRUE(output.contains("Mindful pause: today 3 let go of 5 (60%); prevented 3×, time saved 9 min"))
        << output.toStdString();
    EXPECT_TRUE(output.contains("Summary: all time 3× prevented, 9 min saved")) << output.toStdString();
}

// The block editor's trial script on the manual clock: a session of each kind is made in the editor,
// inspected, edited and stopped; the strict one is neither edited nor stopped.
TEST(TrialRun, BlockEditorScriptMakesInspectsEditsAndStopsEachKind)
{
    QTemporaryDir root;
    platform::ManualClock* clock = nullptr;
    VeskRuzavMacApp app(makeTestPlatform(root.path(), &clock));
    const std::optional<QString> ran = runTrialScript("trial-block-editor.txt", app, *clock, 500ms);
    ASSERT_TRUE(ran);
    const QString& output = *ran;

    for (const char* line : {"Session \"Deep work\": instant, 2 apps; running, 0%, 45m left",
                             "Session \"Weeknights\": daily, 2 sites; upcoming",
                             "Session \"Always games\": alltime, 1 app; always",
                             "Session \"Exam\": instant strict, 1 app; running",
                             "Editor: editing the apps block \"Exam\", locked (strict)",
                             "Detail: \"Session Locked\"",
                             "Session \"Deep work\": instant, 2 apps; running, 0%, 1h 30m left"})
        EXPECT_TRUE(output.contains(QLatin1String(line))) << line << "\n" << output.toStdString();
    // Only the strict session is left at the end.
    const QString last = output.section(QStringLiteral("detail-stop Always games"), 1);
    EXPECT_TRUE(last.contains("Session \"Exam\"")) << last.toStdString();
    EXPECT_FALSE(last.contains("Session \"Deep work\"") || last.contains("Session \"Weeknights\"")
                 || last.contains("Session \"Always games\"")) << last.toStdString();
}

// The Blocker trial script on the manual clock: limits on an application and a site, the pill counting
// down for each in front, and a category of sites blocked from the editor.
TEST(TrialRun, BlockerScriptLimitsAnAppAndASiteAndBlocksACategory)
{
    QTemporaryDir root;
    platform::ManualClock* clock = nullptr;
    VeskRuzavMacApp app(makeTestPlatform(root.path(), &clock));
    const std::optional<QString> ran = runTrialScript("trial-blocker.txt", app, *clock, 500ms);
    ASSERT_TRUE(ran);
    const QString& output = *ran;

    QStringList pills;
    for (const QString& line : output.split('\n'))
        if (line.startsWith("Pill: "))
            pills << line;
    EXPECT_EQ(pills, (QStringList{"Pill: 30m", "Pill: 20m", "Pill: 20m"})) << output.toStdString();
    EXPECT_TRUE(output.contains("Time limit \"Daily Limit\": 20m, 1 site")) << output.toStdString();
    EXPECT_TRUE(output.contains("Session \"No social\": alltime, 30 sites; always")) << output.toStdString();
}

// The home screen's trial script on the manual clock: the cards of a personal Mac, guards switched from
// their cards' sheets, Safe Internet installed, enabled in System Settings and refused a weaker level
// without the PIN, and the day, week and month reports of three days of use (the site's and the locked
// nights' time left out).
TEST(TrialRun, HomeScriptSwitchesGuardsAndLevelsAndReportsTheUse)
{
    QTemporaryDir root;
    platform::ManualClock* clock = nullptr;
    VeskRuzavMacApp app(makeTestPlatform(root.path(), &clock));
    const std::optional<QString> ran = runTrialScript("trial-home.txt", app, *clock, 500ms);
    ASSERT_TRUE(ran);
    const QString& output = *ran;

    for (const char* line : {"  [Safe Internet · Off · Secure Now] [Blocker · new · 0 running of 0]",
                             "Guard instagram_reels: on; card \"Reels & Shorts\": 2 of 3",
                             "Guard youtube_shorts: off; card \"Reels & Shorts\": 1 of 3",
                             "Home: opens the activation tutorial (\"How To Activate\")",
                             "Safe Internet: Strong Protection, enabled in System Settings",
                             "Home: \"Safe Internet Activated!\"",
                             "  [Strong Protection · PROTECTED · Change] [Blocker · new · 0 running of 0]",
                             "  [Risky Words · On, ",
                             "Home: \"Weak Protection\" waits for the PIN (not given)",
                             "  1. Editor 2h 15m "})
        EXPECT_TRUE(output.contains(QString::fromUtf8(line))) << line << "\n" << output.toStdString();
    // Each report covers its span: the last day (35 minutes of use, the locked night left out), the day
    // before, then the week and the month around them with the same three days.
    for (const char* pattern : {R"(Report \(day\): \w+, \w+ \d+ — screen time 3[56]m, 2 pickups)",
                                R"(Report \(day\): \w+, \w+ \d+ — screen time 1h 1[56]m, 2 pickups)",
                                R"(Report \(week\): \w+ \d+ - \w+ \d+, \d+ — daily average 28m, screen time 3h 1[01]m, 7 pickups)",
                                R"(Report \(month\): \w+ 1 - \w+ 3[01], \d+ — daily average [67]m, screen time 3h 1[01]m, 7 pickups)",
                                R"(bars: \w+ 1\.3h, \w+ 1\.3h, \w+ 3[56]m)"})
        EXPECT_TRUE(output.contains(QRegularExpression(QString::fromUtf8(pattern)))) << pattern << "\n"
                                                                                     << output.toStdString();
}

} // namespace

// The habit tracker's trial script on the manual clock: a week of ticks with a missed day breaks the runs
// it should, the reports print, and the home screen's habit card counts the last day.
TEST(TrialRun, HabitsScriptTicksAWeekAndPrintsTheRunsReportsAndHomeCard)
{
    QTemporaryDir root;
    platform::ManualClock* clock = nullptr;
    VeskRuzavMacApp app(makeTestPlatform(root.path(), &clock));
    const std::optional<QString> ran = runTrialScript("trial-habits.txt", app, *clock, 500ms);
    ASSERT_TRUE(ran);
    const QString& output = *ran;
    for (const char* line : {"Habit added: Read Quran", "Habit of your own: Walk after dinner (blue)",
                             "[x] Fajr: run 7, best 7", "[x] Read Quran: run 3, best 3",
                             "[x] Walk after dinner: run 1, best 3", ": 8 of 8 done",
                             "  met 92%, 5 perfect days, 52 done, best run 7",
                             "  prayers: 35 done; in the masjid 0, adhkar 0, Ayatul Kursi 0",
                             "[Daily Goals · 8 of 8 done · 100%]"})
        EXPECT_TRUE(output.contains(QString::fromUtf8(line))) << line << "\n" << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("not saved"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("no habit"))) << output.toStdString();
}
