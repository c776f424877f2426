#include "ServiceTestSupport.h"

#include "platform/UserNotifications.h"
#include "prayer/PrayerServices.h"
#include "prayer/TrialPrayerCommands.h"
#include "support/StdoutCapture.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString flag(const char* code)
{
    QString text;
    for (const char* c = code; *c; ++c)
        text += QString::fromUcs4(std::u32string(1, char32_t(0x1F1E6 + (*c - 'A'))).c_str(), 1);
    return text;
}

struct CommandsRig {
    TestPlatform platform;
    platform::RecordingNotifications notifications{platform.clock(), {}};
    QList<CitySearchResult> cities{
        {1, "Karachi", "Pakistan", flag("PK"), 24.86, 67.01},
        {2, "Karachi Cantonment", "Pakistan", flag("PK"), 24.84, 67.05},
        {3, "Nowhere", "No Country", std::nullopt, -1.5, 2.25},
    };
    std::unique_ptr<PrayerServices> services;
    std::unique_ptr<TrialPrayerCommands> commands;
    TrialCommandRegistry registry;

    CommandsRig()
    {
        services = std::make_unique<PrayerServices>(PrayerServices::Reach{
            platform.platform(), notifications, {}, nullptr, platform.root() + "/shared-prayer",
            QUrl(QStringLiteral("http://127.0.0.1:9/")),
            [this](const QString& text) {
                QList<CitySearchResult> found;
                for (const CitySearchResult& city : cities)
                    if (city.cityName.contains(text, Qt::CaseInsensitive))
                        found.append(city);
                return found;
            }});
        commands = std::make_unique<TrialPrayerCommands>(TrialPrayerCommands::Reach{
            [this] { return &platform.platform(); }, [this] { return services.get(); }, [this] { return &notifications; }, {},
            platform.root()});
        commands->registerCommands(registry);
    }

    // Runs one line and returns what it printed.
    QStringList run(const QString& command, const QStringList& arguments = {})
    {
        const TrialCommandRegistry::Command* found = registry.find(command);
        EXPECT_TRUE(found) << command.toStdString();
        if (!found)
            return {};
        EXPECT_FALSE(registry.problem(command, arguments)) << command.toStdString();
        StdoutCapture capture;
        if (found->handler) {
            found->handler(1, command, arguments);
        } else {
            bool done = false;
            found->holdingHandler(1, command, arguments, [&done] { done = true; });
            EXPECT_TRUE(QTest::qWaitFor([&done] { return done; }, 1000));
        }
        return capture.finish().split('\n', Qt::SkipEmptyParts);
    }
};

} // namespace

TEST(TrialPrayerCommands, ChecksTheirArgumentsWhenTheScriptIsRead)
{
    CommandsRig rig;
    struct Case {
        const char* command;
        QStringList arguments;
        bool accepted;
    };
    const QList<Case> cases{
        {"prayer-search", {"new", "york"}, true}, {"prayer-search", {}, false},
        {"prayer-pick", {"2"}, true},             {"prayer-pick", {"0"}, false},
        {"prayer-pick", {"two"}, false},          {"prayer-windows", {}, true},
        {"prayer-windows", {"x"}, false},         {"prayer-reminders", {"adhanMakkah"}, true},
        {"prayer-reminders", {"beep", "fajr,isha,tahajjut"}, true},
        {"prayer-reminders", {"loud"}, false},    {"prayer-reminders", {"beep", "fajr,noon"}, false},
        {"prayer-state", {}, true},               {"prayer-widget-start", {}, true},
        {"prayer-widget-start", {"medium"}, true}, {"prayer-widget-start", {"large"}, false},
        {"prayer-widget-sync", {}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!rig.registry.problem(c.command, c.arguments), c.accepted)
            << c.command << " " << c.arguments.join(' ').toStdString();
}

TEST(TrialPrayerCommands, SearchAndPickSaveTheCityAsTheSettingsSheetDoes)
{
    CommandsRig rig;
    EXPECT_EQ(rig.run("prayer-windows"), QStringList{"prayer-windows: no place is set"});
    EXPECT_EQ(rig.run("prayer-search", {"karachi"}),
              (QStringList{"1. Karachi, Pakistan (PK) 24.86, 67.01", "2. Karachi Cantonment, Pakistan (PK) 24.84, 67.05"}));
    EXPECT_EQ(rig.run("prayer-pick", {"3"}), QStringList{"prayer-pick: the last search found 2 cities"});

    const QStringList picked = rig.run("prayer-pick", {"1"});
    const std::optional<PrayerSettings>& saved = rig.services->timeService().settings();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->cityLabel, "Karachi");
    EXPECT_EQ(saved->countryCode, QStringLiteral("PK"));
    EXPECT_DOUBLE_EQ(saved->latitude, 24.86);
    const QString zone = rig.services->cityTimeZone(24.86, 67.01, QStringLiteral("PK"), rig.platform.clock().timeZone());
    EXPECT_EQ(saved->timeZoneId, zone);
    EXPECT_EQ(picked, QStringList{QStringLiteral("prayer settings: Karachi, country PK, zone %1, method muslimWorldLeague, madhab hanafi").arg(zone)});

    EXPECT_EQ(rig.run("prayer-search", {"nowhere"}), QStringList{"1. Nowhere, No Country -1.50, 2.25"});
    EXPECT_EQ(rig.run("prayer-search", {"atlantis"}), QStringList{"prayer-search: no city found for \"atlantis\""});
}

TEST(TrialPrayerCommands, WindowsAndStateFollowTheSavedPlace)
{
    CommandsRig rig;
    rig.run("prayer-search", {"karachi"});
    rig.run("prayer-pick", {"1"});
    const QStringList windows = rig.run("prayer-windows");
    ASSERT_FALSE(windows.isEmpty());
    EXPECT_TRUE(windows.first().startsWith("fajr "));
    const QRegularExpression line(QStringLiteral("^(fajr|sunrise|duha|zawal|dhuhr|jumma|asr|maghrib|isha) "
                                                 "\\d\\d:\\d\\d–\\d\\d:\\d\\d$"));
    for (const QString& text : windows)
        EXPECT_TRUE(line.match(text).hasMatch()) << text.toStdString();

    const QStringList state = rig.run("prayer-state");
    ASSERT_EQ(state.size(), 3);
    EXPECT_TRUE(state[0].startsWith("current prayer: ")) << state[0].toStdString();
    EXPECT_EQ(state[1], "prayer reminders delivered: none");
    EXPECT_EQ(state[2], "adhans played: none");
}

TEST(TrialPrayerCommands, TheWidgetCommandsSayWhenThereIsNoWidget)
{
    CommandsRig rig;
    EXPECT_EQ(rig.run("prayer-widget-sync"), QStringList{"prayer-widget-sync: no widget runs"});
    EXPECT_EQ(rig.run("prayer-widget-start", {"small"}),
              QStringList{"prayer-widget-start: the widget program is not in the bundle"});
    EXPECT_EQ(TrialPrayerCommands::widgetProgram("/x/Vesk Redav.app"),
              "/x/Vesk Redav.app/Contents/PlugIns/VeskRuzavPrayerWidget.appex/Contents/MacOS/VeskRuzavPrayerWidget");
}

TEST(TrialPrayerCommands, RemindersAreTurnedOnAndTheNextOneIsNamed)
{
    CommandsRig rig;
    rig.run("prayer-search", {"karachi"});
    rig.run("prayer-pick", {"1"});
    const QStringList printed = rig.run("prayer-reminders", {"beep", "fajr,isha"});
    ASSERT_EQ(printed.size(), 2) << printed.join('|').toStdString();
    EXPECT_TRUE(printed[0].startsWith("prayer reminders pending: ")) << printed[0].toStdString();
    EXPECT_NE(printed[0], "prayer reminders pending: 0");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^next reminder: prayer\\.reminder\\.(fajr|isha)\\.\\d+ at "
                                                  "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$"))
                    .match(printed[1])
                    .hasMatch())
        << printed[1].toStdString();
}
