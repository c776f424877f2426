#include "WidgetProgram.h"
#include "WidgetTestSupport.h"

#include "platform/Paths.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace prayerwidget;

namespace {

// Starts the widget program under the offscreen platform with `root` as its root and returns its first
// line on standard output (empty when none came within the time).
QString firstLine(const QString& root, const QStringList& arguments)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VESK_ROOT"), root);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VESK_PRAYER_WIDGET_PROGRAM), arguments);
    EXPECT_TRUE(program.waitForStarted(10000));
    QString line;
    QElapsedTimer waited;
    waited.start();
    while (!program.canReadLine() && program.state() == QProcess::Running && waited.elapsed() < 20000)
        program.waitForReadyRead(200);
    if (program.canReadLine())
        line = QString::fromUtf8(program.readLine()).trimmed();
    program.kill();
    program.waitForFinished(5000);
    return line;
}

} // namespace

TEST(WidgetProgram, ItsOptionsAndTheTrialSwitchesOnlyUnderARoot)
{
    const auto parse = [](QStringList arguments, bool trials) {
        arguments.prepend(QStringLiteral("VeskRuzavPrayerWidget"));
        return parseWidgetOptions(arguments, trials);
    };
    EXPECT_EQ(parse({}, false).family, "medium");
    EXPECT_EQ(parse({"--family", "small"}, false).family, "small");
    EXPECT_FALSE(parse({"--family", "large"}, false).error.isEmpty());
    EXPECT_FALSE(parse({"--family"}, false).error.isEmpty());
    EXPECT_FALSE(parse({"--print-entries"}, false).error.isEmpty());
    EXPECT_FALSE(parse({"--trial-clock-file", "/tmp/x"}, false).error.isEmpty());
    EXPECT_FALSE(parse({"--screenshot-dir", "/tmp/x"}, false).error.isEmpty());
    const WidgetOptions trial = parse({"--print-entries", "--trial-clock-file", "/tmp/c", "--screenshot-dir", "/tmp/s"}, true);
    EXPECT_TRUE(trial.error.isEmpty());
    EXPECT_TRUE(trial.printEntries);
    EXPECT_EQ(trial.trialClockFile, "/tmp/c");
    EXPECT_EQ(trial.screenshotDir, "/tmp/s");
}

TEST(WidgetProgram, TheTrialInstantIsAnIsoUtcText)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("clock");
    const struct {
        QByteArray text;
        std::optional<QDateTime> instant;
    } cases[] = {
        {"2026-03-02T10:00:00Z\n", QDateTime(QDate(2026, 3, 2), QTime(10, 0), QTimeZone::utc())},
        {"2026-03-02T13:00:00+03:00", QDateTime(QDate(2026, 3, 2), QTime(10, 0), QTimeZone::utc())},
        {"2026-03-02T10:00:00", std::nullopt},
        {"yesterday", std::nullopt},
        {QByteArray(5000, ' ') + "2026-03-02T10:00:00Z", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.left(40).toStdString());
        writeFile(dir.path(), "clock", c.text);
        EXPECT_EQ(readTrialInstant(file), c.instant);
    }
    EXPECT_EQ(readTrialInstant(dir.filePath("missing")), std::nullopt);
}

TEST(WidgetProgram, ThePlacementIsKeptInItsOwnFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("PrayerWidget/widget.json");
    EXPECT_FALSE(WidgetPlacement::load(file).position);
    WidgetPlacement{QPoint(40, 700), QStringLiteral("small")}.save(file);
    const WidgetPlacement loaded = WidgetPlacement::load(file);
    EXPECT_EQ(loaded.position, QPoint(40, 700));
    EXPECT_EQ(loaded.family, "small");
    writeFile(dir.filePath("PrayerWidget"), "widget.json", R"({"x":"left","family":"huge"})");
    EXPECT_FALSE(WidgetPlacement::load(file).position);
    EXPECT_FALSE(WidgetPlacement::load(file).family);
}

TEST(WidgetProgram, TheProgramPrintsItsFirstEntry)
{
    QTemporaryDir root;
    writeFile(root.path(), "clock", "2026-03-02T10:00:00Z");
    const QStringList arguments{"--family", "small", "--print-entries", "--trial-clock-file", root.filePath("clock")};
    EXPECT_EQ(firstLine(root.path(), arguments), "[PrayerWidget] small no place");

    writeFile(prayer::sharedPrayerDirectory(platform::Paths::underRoot(root.path())), "prayer_settings.json",
              settingsJson());
    const QString line = firstLine(root.path(), arguments);
    const QRegularExpression form(QStringLiteral(
        R"(^\[PrayerWidget\] small (fajr|duha|dhuhr|asr|maghrib|isha) (ends|starts) \d\d:\d\d next (fajr|duha|dhuhr|asr|maghrib|isha) \d\d:\d\d$)"));
    EXPECT_TRUE(form.match(line).hasMatch()) << line.toStdString();
}

TEST(WidgetProgram, MovingTheTrialClockForwardShowsTheWindowOfTheNewTime)
{
    QTemporaryDir root;
    writeFile(root.path(), "clock", "2026-03-02T10:00:00Z");
    writeFile(prayer::sharedPrayerDirectory(platform::Paths::underRoot(root.path())), "prayer_settings.json",
              settingsJson());
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VESK_ROOT"), root.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VESK_PRAYER_WIDGET_PROGRAM),
                  {"--print-entries", "--trial-clock-file", root.filePath("clock")});
    ASSERT_TRUE(program.waitForStarted(10000));
    const auto nextLine = [&program] {
        QElapsedTimer waited;
        waited.start();
        while (!program.canReadLine() && program.state() == QProcess::Running && waited.elapsed() < 20000)
            program.waitForReadyRead(200);
        return QString::fromUtf8(program.readLine()).trimmed();
    };
    // 13:00 in Mecca: dhuhr. Then 21:10: isha, three windows later.
    EXPECT_TRUE(nextLine().startsWith("[PrayerWidget] medium dhuhr ends "));
    writeFile(root.path(), "clock", "2026-03-02T18:10:00Z");
    QString line;
    for (int i = 0; i < 4 && !line.startsWith("[PrayerWidget] medium isha ends "); ++i)
        line = nextLine();
    EXPECT_TRUE(line.startsWith("[PrayerWidget] medium isha ends ")) << line.toStdString();
    program.kill();
    program.waitForFinished(5000);
}
