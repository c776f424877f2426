#include "prayer-core/PrayerCalculation.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

using namespace prayer;

// The golden days: every window of a set of days on several continents, each method at least once, both
// madhabs, a Friday, Umm al-Qura in and out of Ramadan, 55 to 60 degrees north and south in summer and
// winter, a polar day and night, and a place whose civil zone is two hours from its longitude zone. The
// table is worked out by a separate transcription of the rules (golden/make-golden.py); the engine must
// give the same windows to the second.
namespace {

struct GoldenDay {
    QString label;
    int year = 0, month = 0, day = 0;
    double latitude = 0, longitude = 0;
    CalculationMethod method = CalculationMethod::muslimWorldLeague;
    Madhab madhab = Madhab::standard;
    bool ramadan = false;
    QStringList windows; // "<waqt> <start> <end>"
};

const char* const methodNames[] = {"muslimWorldLeague", "karachi", "tehran",   "ummAlQura",    "ummAlQura90",
                                   "ummAlQura120",      "egyptian", "northAmerica", "kuwait",   "france",
                                   "singapore",         "turkey",   "russia",   "malaysia",     "jafari"};
const char* const waqtNames[] = {"fajr", "sunrise", "duha", "zawal", "dhuhr", "jumma", "asr", "maghrib", "isha"};

std::optional<CalculationMethod> methodNamed(const QString& text)
{
    for (int i = 0; i < 15; ++i) {
        if (text == QLatin1String(methodNames[i]))
            return static_cast<CalculationMethod>(i);
    }
    return std::nullopt;
}

QList<GoldenDay> readGoldenDays()
{
    QFile file(QStringLiteral(VESK_SOURCE_DIR "/tests/prayer-core/golden/golden-days.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<GoldenDay> days;
    GoldenDay current;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QStringList parts = line.split(' ');
        if (parts.first() == QLatin1String("case") && parts.size() == 8) {
            current = GoldenDay{};
            current.label = parts[1];
            const QStringList date = parts[2].split('-');
            current.year = date.value(0).toInt();
            current.month = date.value(1).toInt();
            current.day = date.value(2).toInt();
            current.latitude = parts[3].toDouble();
            current.longitude = parts[4].toDouble();
            current.method = methodNamed(parts[5]).value_or(CalculationMethod::muslimWorldLeague);
            current.madhab = parts[6] == QLatin1String("hanafi") ? Madhab::hanafi : Madhab::standard;
            current.ramadan = parts[7] == QLatin1String("1");
        } else if (parts.first() == QLatin1String("end")) {
            days.append(current);
        } else {
            current.windows.append(line);
        }
    }
    return days;
}

QStringList engineWindows(const GoldenDay& day)
{
    QStringList windows;
    for (const PrayerMoment& moment : buildDayMoments(day.year, day.month, day.day, day.method, day.madhab,
                                                      day.ramadan, day.latitude, day.longitude, 0)) {
        windows.append(QStringLiteral("%1 %2 %3")
                           .arg(QLatin1String(waqtNames[static_cast<int>(moment.waqt)]))
                           .arg(moment.start)
                           .arg(moment.end));
    }
    return windows;
}

} // namespace

TEST(CalculationGolden, EveryGoldenDayMatchesToTheSecond)
{
    const QList<GoldenDay> days = readGoldenDays();
    ASSERT_GE(days.size(), 30);
    for (const GoldenDay& day : days)
        EXPECT_EQ(engineWindows(day).join('\n').toStdString(), day.windows.join('\n').toStdString())
            << day.label.toStdString();
}

// What the table covers, so that a shortened table does not pass unnoticed.
TEST(CalculationGolden, TheTableCoversEveryMethodBothMadhabsAndTheHardDays)
{
    const QList<GoldenDay> days = readGoldenDays();
    QSet<int> methods;
    QSet<int> madhabs;
    bool friday = false, ramadan = false, polarDay = false, southCapped = false;
    for (const GoldenDay& day : days) {
        methods.insert(static_cast<int>(day.method));
        madhabs.insert(static_cast<int>(day.madhab));
        friday = friday || day.windows.join('\n').contains(QLatin1String("jumma "));
        ramadan = ramadan || (day.ramadan && day.method == CalculationMethod::ummAlQura);
        polarDay = polarDay || (day.latitude > 66.6 && day.month == 6 && day.windows.size() < 8
                                && day.windows.join('\n').contains(QLatin1String("zawal ")));
        southCapped = southCapped || day.latitude <= -55;
    }
    EXPECT_EQ(methods.size(), 15);
    EXPECT_EQ(madhabs.size(), 2);
    EXPECT_TRUE(friday);
    EXPECT_TRUE(ramadan);
    EXPECT_TRUE(polarDay);
    EXPECT_TRUE(southCapped);
}
