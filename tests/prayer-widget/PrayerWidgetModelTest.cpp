#include "PrayerWidgetModel.h"
#include "WidgetTestSupport.h"
#include "WidgetTexts.h"

#include "platform/Clock.h"

#include "support/PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace prayerwidget;

namespace {

QDateTime riyadhTime(int d, int h, int m, int s = 0)
{
    return QDateTime(QDate(2026, 3, d), QTime(h, m, s), riyadh).toUTC();
}

struct Widget {
    explicit Widget(QDateTime start, const QByteArray& settings = settingsJson())
        : clock(start, QTimeZone::utc())
    {
        if (!settings.isEmpty())
            writeFile(folder(), QStringLiteral("prayer_settings.json"), settings);
        provider = std::make_unique<PrayerTimelineProvider>(folder(), clock, fixedBuilder());
        model = std::make_unique<PrayerWidgetModel>(*provider, clock);
        model->start();
    }
    QString folder() const { return dir.path() + QStringLiteral("/Group/Prayer"); }

    QTemporaryDir dir;
    platform::ManualClock clock;
    std::unique_ptr<PrayerTimelineProvider> provider;
    std::unique_ptr<PrayerWidgetModel> model;
};

} // namespace

TEST(PrayerWidgetModel, FollowsItsEntriesAsTheClockReachesThem)
{
    // Monday 2 March 2026, 05:30 in Riyadh: fajr until 06:29:59.
    Widget w(riyadhTime(2, 5, 30));
    PrayerWidgetModel& m = *w.model;
    EXPECT_EQ(m.summaryLine(), "[PrayerWidget] medium fajr ends 06:29 next duha 06:50");
    EXPECT_EQ(m.title(), "Fajr");
    EXPECT_EQ(m.symbol(), "sun.haze.fill");
    EXPECT_EQ(m.backgroundWaqt(), "fajr");
    EXPECT_EQ(m.countdownText(), "Waqt ends in 1 hr");

    struct Step {
        QDateTime at;
        const char* line;
        const char* symbol;
        const char* background;
    } steps[] = {
        // Sunrise never counts: the next waqt is shown, starting; nothing is current.
        {riyadhTime(2, 6, 30), "[PrayerWidget] medium duha starts 06:50 next duha 06:50", "sunrise.fill", ""},
        {riyadhTime(2, 6, 50), "[PrayerWidget] medium duha ends 11:54 next dhuhr 12:05", "sunrise.fill", "duha"},
        {riyadhTime(2, 11, 55), "[PrayerWidget] medium dhuhr starts 12:05 next dhuhr 12:05", "sun.max.fill", ""},
        {riyadhTime(2, 19, 30), "[PrayerWidget] medium isha ends 05:00 next fajr 05:00", "moon.stars.fill", "isha"},
        // After midnight the same schedule shows the new day.
        {riyadhTime(3, 0, 0), "[PrayerWidget] medium isha ends 05:00 next fajr 05:00", "moon.stars.fill", "isha"},
    };
    QSignalSpy changes(&m, &PrayerWidgetModel::entryChanged);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.line);
        w.clock.advanceTo(s.at.addSecs(-1));
        const int before = changes.count();
        w.clock.advanceTo(s.at);
        EXPECT_GT(changes.count(), before);
        EXPECT_EQ(m.entry().date, s.at.toSecsSinceEpoch());
        EXPECT_EQ(m.summaryLine(), s.line);
        EXPECT_EQ(m.symbol(), s.symbol);
        EXPECT_EQ(m.backgroundWaqt(), s.background);
    }
    // The countdown redraws as its minutes change, on the clock.
    w.clock.advanceTo(riyadhTime(3, 3, 54, 0));
    EXPECT_EQ(m.countdownText(), "Waqt ends in 1 hr, 6 min");
    QSignalSpy ticks(&m, &PrayerWidgetModel::countdownChanged);
    w.clock.advanceTo(riyadhTime(3, 3, 55, 0));
    EXPECT_EQ(ticks.count(), 1);
    EXPECT_EQ(m.countdownText(), "Waqt ends in 1 hr, 5 min");
}

// The computer's timers count only waking time: after a sleep the widget catches up with the clock
// within a minute instead of showing the window it slept in until its timer comes, late.
TEST(PrayerWidgetModel, AfterASleepItCatchesUpWithinAMinute)
{
    Widget w(riyadhTime(2, 5, 30));
    PrayerWidgetModel& m = *w.model;
    EXPECT_EQ(m.summaryLine(), "[PrayerWidget] medium fajr ends 06:29 next duha 06:50");
    w.clock.sleep(std::chrono::hours(7));
    w.clock.advance(std::chrono::minutes(1));
    EXPECT_EQ(m.summaryLine(), "[PrayerWidget] medium dhuhr ends 15:29 next asr 15:30");
}

TEST(PrayerWidgetModel, AsksForANewTimelineAtTheNextMidnight)
{
    Widget w(riyadhTime(2, 23, 0));
    const qint64 firstBuilt = w.model->timeline().entries.first().date;
    w.clock.advanceTo(riyadhTime(3, 0, 0));
    EXPECT_EQ(w.model->timeline().entries.first().date, riyadhTime(3, 0, 0).toSecsSinceEpoch());
    EXPECT_NE(firstBuilt, w.model->timeline().entries.first().date);
}

TEST(PrayerWidgetModel, WithoutAPlaceItShowsThePromptAndLooksAgainOnAFolderChangeOrAfterAnHour)
{
    Widget w(riyadhTime(2, 10, 0), QByteArray());
    PrayerWidgetModel& m = *w.model;
    EXPECT_FALSE(m.hasSchedule());
    EXPECT_EQ(m.summaryLine(), "[PrayerWidget] medium no place");
    EXPECT_EQ(m.promptText(), "Open Vesk Redav to set your location");
    EXPECT_EQ(m.symbol(), "clock.fill");
    EXPECT_TRUE(m.dayColumns().isEmpty());

    // The application writes the settings later, into a folder that did not exist yet: the widget picks
    // them up from the folder's change.
    writeFile(w.folder(), QStringLiteral(".prayer_settings.tmp"), settingsJson());
    ASSERT_TRUE(QFile::rename(QDir(w.folder()).filePath(".prayer_settings.tmp"),
                              QDir(w.folder()).filePath("prayer_settings.json")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m.hasSchedule(); }, 5000));
    EXPECT_EQ(m.summaryLine(), "[PrayerWidget] medium duha ends 11:54 next dhuhr 12:05");

    // A replaced settings document (another place) is shown at once.
    writeFile(w.folder(), QStringLiteral(".prayer_settings.tmp"), settingsJson("Asia/Riyadh", "en", "Jeddah"));
    ASSERT_TRUE(QFile::remove(QDir(w.folder()).filePath("prayer_settings.json")));
    ASSERT_TRUE(QFile::rename(QDir(w.folder()).filePath(".prayer_settings.tmp"),
                              QDir(w.folder()).filePath("prayer_settings.json")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m.cityLabel() == "Jeddah"; }, 5000));

    // Removed again: back to the prompt.
    ASSERT_TRUE(QFile::remove(QDir(w.folder()).filePath("prayer_settings.json")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m.hasSchedule(); }, 5000));
    EXPECT_EQ(m.timeline().reloadAfter, w.clock.now().toSecsSinceEpoch() + 3600);
}

TEST(PrayerWidgetModel, WithoutAFolderSignalTheRetryAfterAnHourFindsTheSettings)
{
    Widget w(riyadhTime(2, 10, 0), QByteArray());
    QDir(w.folder()).mkpath(".");
    // Written behind the watcher's back (as if its change was missed): the hourly retry reads it.
    writeFile(w.folder(), QStringLiteral("prayer_settings.json"), settingsJson());
    w.clock.advance(std::chrono::seconds(3600));
    EXPECT_TRUE(w.model->hasSchedule());
}

TEST(PrayerWidgetModel, TheWidgetCentreSignalAsksForANewTimeline)
{
    PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "no dbus-daemon";
    Widget w(riyadhTime(2, 10, 0));
    QDBusConnection widget = bus.connect(QStringLiteral("widget"));
    ASSERT_TRUE(w.model->listenForReloads(widget));
    // A round trip on the listening connection: the bus has taken its match rule before anything is sent.
    widget.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus"));
    // Changed without a folder signal reaching the model (the watcher sees only renames it catches).
    writeFile(w.folder(), QStringLiteral("prayer_settings.json"), settingsJson("Asia/Riyadh", "en", "Medina"));
    QDBusConnection app = bus.connect(QStringLiteral("app"));
    app.send(QDBusMessage::createSignal(QStringLiteral("/com/quorle/veskruzav/mac/PrayerWidget"),
                                        QStringLiteral("com.quorle.veskruzav.mac.WidgetCenter"),
                                        QStringLiteral("ReloadAllTimelines")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.model->cityLabel() == "Medina"; }, 5000));
}

TEST(PrayerWidgetModel, DerivesTheSmallAndMediumContent)
{
    // Friday 6 March 2026, 13:00 in Riyadh, during Jumu'ah; Arabic settings.
    Widget w(riyadhTime(6, 13, 0), settingsJson("Asia/Riyadh", "ar", "مكة"));
    PrayerWidgetModel& m = *w.model;
    EXPECT_TRUE(m.rightToLeft());
    EXPECT_EQ(m.title(), "الجمعة");
    EXPECT_EQ(m.symbol(), "sun.max.fill");
    EXPECT_EQ(m.countdownKey(), "ينتهي الوقت بعد");
    EXPECT_EQ(m.countdownText(), "ينتهي الوقت بعد ٢ س، ٣٠ د");
    const QVariantList columns = m.dayColumns();
    ASSERT_EQ(columns.size(), 6);
    QStringList waqts;
    for (const QVariant& c : columns)
        waqts << c.toMap().value("waqt").toString();
    EXPECT_EQ(waqts, (QStringList{"fajr", "duha", "jumma", "asr", "maghrib", "isha"}));
    EXPECT_TRUE(columns[2].toMap().value("current").toBool());
    EXPECT_TRUE(columns[3].toMap().value("next").toBool());
    EXPECT_FALSE(columns[0].toMap().value("current").toBool() || columns[0].toMap().value("next").toBool());
    EXPECT_EQ(m.cityLabel(), "مكة");
    EXPECT_TRUE(m.showNextLine());
    EXPECT_TRUE(m.nextLineText().startsWith("التالي العصر "));
    EXPECT_EQ(m.backgroundSet(), "");
    m.setFamily("small");
    EXPECT_EQ(m.backgroundSet(), "Small");
    EXPECT_EQ(m.summaryLine().left(20), "[PrayerWidget] small");
}

TEST(PrayerWidgetModel, TheRelativeCountdownRoundsMinutesUp)
{
    const struct {
        qint64 seconds;
        const char* english;
        const char* arabic;
    } cases[] = {
        {0, "0 min", "٠ د"},      {1, "1 min", "١ د"},          {60, "1 min", "١ د"},
        {61, "2 min", "٢ د"},     {3600, "1 hr", "١ س"},        {3601, "1 hr, 1 min", "١ س، ١ د"},
        {3900, "1 hr, 5 min", "١ س، ٥ د"}, {-30, "0 min", "٠ د"}, {86400 * 2, "48 hr", "٤٨ س"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(relativeCountdown(c.seconds, "en"), c.english);
        EXPECT_EQ(relativeCountdown(c.seconds, "ar"), QString::fromUtf8(c.arabic));
    }
}

TEST(PrayerWidgetModel, WithoutSettingsThePromptFollowsTheDesktopLanguage)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QStringLiteral("ar")));
    {
        Widget w(riyadhTime(2, 10, 0), QByteArray());
        EXPECT_EQ(w.model->promptText(), "افتح Vesk Redav لتحديد موقعك");
        EXPECT_TRUE(w.model->rightToLeft());
    }
    QLocale::setDefault(saved);
}
