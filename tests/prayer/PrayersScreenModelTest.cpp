/*
 * Runs the screen's model against a hand-moved clock and a fake prayer service. A new minute or a
 * publish() from the service makes the model build its schedule again, and from that follow the
 * hero, the rows, the date line and the countdown. Changes made to the fake's fields reach the
 * model only through publish(). Most tests use a hand-made schedule with fixed times and count the
 * builds; the last one lets the model calculate its own.
 */
#include "PrayersScreenTestSupport.h"

#include "prayer/LiveCountdownModel.h"
#include "prayer-core/HijriDate.h"

#include "platform/Clock.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QTimeZone utcZone = QTimeZone::utc();

QDateTime on10March(int hour, int minute, int second = 0, const QTimeZone& zone = utcZone)
{
    return QDateTime(QDate(2026, 3, 10), QTime(hour, minute, second), zone);
}

qint64 secs(int hour, int minute, int second = 0)
{
    return on10March(hour, minute, second).toSecsSinceEpoch();
}

// Holds a model together with the clock and service that drive it. The schedule is built once
// during construction, so a test starts with `builds` at 1, or at 0 when it passes no settings.
struct Screen {
    explicit Screen(QDateTime start, std::optional<PrayerSettings> settings = placeIn(QStringLiteral("UTC")))
        : clock(start)
    {
        auto fake = std::make_unique<FakePrayerSource>();
        // The pointer is taken before the model receives ownership, and it stays valid only as
        // long as the model lives.
        source = fake.get();
        // Has to be set before the model is made, because the model reads the settings for its
        // first schedule in its constructor.
        source->settingsValue = std::move(settings);
        model = std::make_unique<PrayersScreenModel>(
            std::move(fake), clock,
            [this](const PrayerSettings& s, const QList<HijriMonth>& m, qint64 now, const QTimeZone& zone) {
                ++builds;
                builtFor = now;
                // An empty day still carries settings, months and zone; only the moments are
                // missing. That differs from having no schedule at all.
                return emptyDay ? PrayerSchedule{s, m, {}, s.zone(zone)} : handMadeSchedule(s, m, now, zone);
            });
    }

    // Gives the position in today's list, which is also the index tapRow() takes, or -1 when the
    // list lacks the waqt.
    int rowIndex(Waqt waqt) const
    {
        const QList<PrayerMoment> list = model->todaysList();
        for (int i = 0; i < list.size(); ++i) {
            if (list.at(i).waqt == waqt)
                return i;
        }
        return -1;
    }
    // Empty when no row is current, as in a prohibited window or in a gap between prayers.
    QString currentRow() const
    {
        for (const QVariant& row : model->rows()) {
            if (row.toMap().value("isCurrent").toBool())
                return row.toMap().value("waqt").toString();
        }
        return {};
    }

    // Declared before the model, so it is destroyed after it; the model goes on using this clock
    // for its minute ticks.
    platform::ManualClock clock;
    FakePrayerSource* source = nullptr;
    bool emptyDay = false;
    int builds = 0;
    qint64 builtFor = 0;
    std::unique_ptr<PrayersScreenModel> model;
};

} // namespace

TEST(PrayersScreenModel, BuildsTheScheduleAtEachMinuteAndOnEveryServiceChange)
{
    // Starting in mid-minute shows that `now` is cut down to 09:00:00 and that the next build
    // comes on the full minute, 30 seconds later, not 60 seconds after the start.
    Screen s(on10March(9, 0, 30));
    EXPECT_EQ(s.builds, 1);
    EXPECT_EQ(s.model->now(), secs(9, 0)) << "now is the start of the minute";
    EXPECT_EQ(s.builtFor, secs(9, 0));

    s.clock.advance(29s);
    EXPECT_EQ(s.builds, 1);
    s.clock.advance(1s);
    EXPECT_EQ(s.builds, 2);
    EXPECT_EQ(s.model->now(), secs(9, 1));
    s.clock.advance(60s);
    EXPECT_EQ(s.builds, 3);
    EXPECT_EQ(s.model->now(), secs(9, 2));

    s.source->monthsValue = {HijriMonth{9, QStringLiteral("Ramadan"), QStringLiteral("2026-02-18"),
                                        QStringLiteral("2026-03-19"), QStringLiteral("1447")}};
    s.source->publish();
    // The service's change causes a build at once, without waiting for the minute to turn.
    EXPECT_EQ(s.builds, 4);
    EXPECT_EQ(s.model->schedule()->months, s.source->monthsValue);

    s.source->settingsValue.reset();
    s.source->publish();
    EXPECT_FALSE(s.model->hasSchedule());
    EXPECT_FALSE(s.model->heroVisible());
    EXPECT_TRUE(s.model->rows().isEmpty());
    EXPECT_EQ(s.builds, 4) << "no settings, no schedule";
}

TEST(PrayersScreenModel, TheHeroFollowsTheWindowInForce)
{
    // The countdown aims at the last second of the window in force, so sunrise, followed by duha
    // at 06:50, has 06:49:59. In the gap at 15:10 the hero already shows asr and counts to its
    // start, without a Next column. At 02:00 isha is in force, but it began the evening before and
    // so has no current row in today's list.
    const struct {
        const char* what;
        int hour, minute;
        const char* title;
        const char* background;
        const char* column;
        const char* label;
        qint64 countdownTarget;
        const char* next; // "" for no Next column
        const char* currentRow;
    } cases[] = {
        {"sunrise", 6, 40, "Prohibited Time", "sunrise", "endsIn", "Waqt ends in", secs(6, 50) - 1, "Duha", ""},
        {"zawal", 12, 0, "Prohibited Time", "zawal", "endsIn", "Waqt ends in", secs(12, 5) - 1, "Dhuhr", ""},
        {"dhuhr", 13, 0, "Dhuhr", "dhuhr", "endsIn", "Waqt ends in", secs(15, 0) - 1, "Asr", "dhuhr"},
        {"the gap before asr", 15, 10, "Asr", "asr", "startsIn", "Waqt starts in", secs(15, 45), "", ""},
        {"the night's isha of yesterday", 2, 0, "Isha", "isha", "endsIn", "Waqt ends in", secs(5, 0), "Fajr", ""},
        {"isha", 23, 0, "Isha", "isha", "endsIn", "Waqt ends in", secs(5, 0) + 86400, "Fajr", "isha"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The 17 seconds keep the start off the full minute; the expected values must hold all the
        // same.
        Screen s(on10March(c.hour, c.minute, 17));
        EXPECT_TRUE(s.model->heroVisible());
        EXPECT_EQ(s.model->title(), c.title);
        EXPECT_EQ(s.model->backgroundWaqt(), c.background);
        EXPECT_EQ(s.model->firstColumn(), c.column);
        EXPECT_EQ(s.model->firstLabelKey(), c.label);
        EXPECT_EQ(s.model->countdown()->target(), c.countdownTarget);
        // QByteArray compares the characters; two plain char pointers would compare addresses.
        EXPECT_EQ(s.model->showNext(), QByteArray(c.next) != "");
        EXPECT_EQ(s.model->nextTitle(), c.next);
        EXPECT_EQ(s.currentRow(), c.currentRow);
        // nextPrayer() is dereferenced below, so it may be read only when there is a next prayer.
        if (s.model->showNext())
            EXPECT_EQ(s.model->nextTimeText(),
                      prayer::prayerTimeText(s.model->nextPrayer()->start, s.model->schedule()->settings, utcZone));
        EXPECT_TRUE(s.model->timeRangeText().isEmpty());
    }
}

TEST(PrayersScreenModel, TodaysListLeavesOutTheProhibitedWindows)
{
    Screen s(on10March(13, 0));
    QStringList waqts;
    for (const QVariant& row : s.model->rows())
        waqts << row.toMap().value("waqt").toString();
    // Sunrise and zawal can fill the hero but get no row. The row indexes count only what is
    // listed, which puts dhuhr at 2.
    EXPECT_EQ(waqts.join(' '), "fajr duha dhuhr asr maghrib isha");
    const QVariantMap dhuhr = s.model->rows().at(2).toMap();
    EXPECT_EQ(dhuhr.value("index").toInt(), 2);
    EXPECT_EQ(dhuhr.value("marker").toString(), "current");
    EXPECT_EQ(s.model->rows().at(0).toMap().value("marker").toString(), "started");
    EXPECT_TRUE(s.model->rows().at(0).toMap().value("dimmed").toBool());
    EXPECT_EQ(s.model->rows().at(3).toMap().value("marker").toString(), "upcoming");
}

TEST(PrayersScreenModel, TapsPreviewAWindowAndBackToNowClearsIt)
{
    Screen s(on10March(13, 0));
    const int fajr = s.rowIndex(Waqt::fajr);
    const int dhuhr = s.rowIndex(Waqt::dhuhr);
    const int asr = s.rowIndex(Waqt::asr);

    // At 13:00 dhuhr is the window in force. Its row means "back to now", so with no preview set
    // the tap changes nothing and the counter stays at 0.
    s.model->tapRow(dhuhr);
    EXPECT_FALSE(s.model->preview()) << "the current prayer's row leaves the preview unset";
    EXPECT_EQ(s.model->previewChanges(), 0) << "nothing changed, so the hero does not fade";

    s.model->tapRow(asr);
    ASSERT_TRUE(s.model->preview());
    EXPECT_EQ(s.model->preview()->waqt, Waqt::asr);
    EXPECT_EQ(s.model->previewChanges(), 1);
    // Kept from the preview's first minute, to be compared after ten minutes have passed.
    const QString dateLine = s.model->dateLine();
    EXPECT_EQ(s.model->title(), "Asr");
    EXPECT_EQ(s.model->firstColumn(), "time");
    EXPECT_EQ(s.model->firstLabelKey(), "Time");
    const QString range = s.model->timeRangeText();
    // Checking the start and the middle leaves open how the locale writes the day period between
    // them.
    EXPECT_TRUE(range.startsWith(QStringLiteral("3:45"))) << range.toStdString();
    EXPECT_TRUE(range.contains(QStringLiteral(" \u2013 6:09"))) << range.toStdString();
    EXPECT_FALSE(s.model->showNext());
    EXPECT_TRUE(s.model->isPreviewing());
    EXPECT_TRUE(s.model->rows().at(asr).toMap().value("isPreviewed").toBool());
    EXPECT_EQ(s.currentRow(), "dhuhr");

    s.model->tapRow(fajr);
    EXPECT_EQ(s.model->preview()->waqt, Waqt::fajr) << "another row moves the preview";
    s.model->tapRow(dhuhr);
    EXPECT_FALSE(s.model->preview()) << "the current prayer's row clears it";

    s.model->tapRow(asr);
    s.model->tapRow(asr);
    EXPECT_FALSE(s.model->preview()) << "the previewed row clears it";

    s.model->tapRow(asr);
    s.clock.advance(10min);
    EXPECT_TRUE(s.model->preview()) << "the preview survives minute ticks";
    EXPECT_EQ(s.model->dateLine(), dateLine) << "the date line still shows today";
    s.source->publish();
    EXPECT_TRUE(s.model->preview()) << "and settings changes";
    s.model->backToNow();
    EXPECT_FALSE(s.model->preview());
    EXPECT_EQ(s.model->firstColumn(), "endsIn");

    // Indexes outside the list are ignored, which includes the -1 that rowIndex() gives for a
    // missing waqt.
    s.model->tapRow(-1);
    s.model->tapRow(99);
    EXPECT_FALSE(s.model->preview());
}

TEST(PrayersScreenModel, APreviewFromYesterdayStillDrivesTheHero)
{
    Screen s(on10March(23, 58));
    s.model->tapRow(s.rowIndex(Waqt::asr));
    // Passes midnight to 00:03 on 11 March. The list is rebuilt for the new day, while the preview
    // keeps the window of the 10th.
    s.clock.advance(5min);
    ASSERT_TRUE(s.model->preview());
    EXPECT_EQ(s.model->title(), "Asr");
    // The new asr has the same waqt and the same position as the previewed one, so marking a row
    // by either of these would pick the wrong window.
    EXPECT_EQ(s.rowIndex(Waqt::asr), 3);
    EXPECT_FALSE(s.model->rows().at(3).toMap().value("isPreviewed").toBool()) << "today's asr is another window";
}

TEST(PrayersScreenModel, TheCityButtonNeedsALabel)
{
    Screen s(on10March(13, 0));
    EXPECT_TRUE(s.model->showCityButton());
    EXPECT_EQ(s.model->cityLabel(), "Istanbul");
    // Writes to the settings the fake holds; the button keeps its state until they are published.
    s.source->settingsValue->cityLabel.clear();
    s.source->publish();
    EXPECT_FALSE(s.model->showCityButton());

    Screen none(on10March(13, 0), std::nullopt);
    EXPECT_FALSE(none.model->showCityButton());
    EXPECT_FALSE(none.model->hasSettings());
    EXPECT_EQ(none.model->backgroundWaqt(), "");
    EXPECT_EQ(none.model->firstColumn(), "");
}

TEST(PrayersScreenModel, ADayWithoutMomentsShowsNoHeroAndNoRows)
{
    Screen s(on10March(13, 0));
    // The builder reads this flag only when it runs, so the publish() that follows is what empties
    // the day.
    s.emptyDay = true;
    s.source->publish();
    EXPECT_TRUE(s.model->hasSchedule());
    EXPECT_FALSE(s.model->heroVisible());
    EXPECT_TRUE(s.model->rows().isEmpty());
    EXPECT_EQ(s.model->title(), "");
    EXPECT_EQ(s.model->firstColumn(), "");
    EXPECT_FALSE(s.model->showNext());
    EXPECT_EQ(s.model->dateLine(), "");
}

TEST(PrayersScreenModel, TheCountdownStaysAtZeroUntilTheNextMinute)
{
    // Sunrise ends at 06:49:59, which leaves 59 seconds. Zero is reached one second before the
    // minute turns, and the countdown must wait there, without going negative, until the new
    // schedule brings the next target.
    Screen s(on10March(6, 49, 0));
    LiveCountdownModel* countdown = s.model->countdown();
    EXPECT_FALSE(countdown->isTicking()) << "no tick while not shown";
    countdown->setActive(true);
    EXPECT_TRUE(countdown->isTicking());
    EXPECT_EQ(countdown->text(), "00 : 00 : 59");
    s.clock.advance(1s);
    EXPECT_EQ(countdown->text(), "00 : 00 : 58");
    s.clock.advance(58s);
    EXPECT_EQ(countdown->text(), "00 : 00 : 00");
    s.clock.advance(500ms);
    EXPECT_EQ(countdown->text(), "00 : 00 : 00");
    EXPECT_EQ(s.model->title(), "Prohibited Time");
    s.clock.advance(500ms); // 06:50:00, the next minute
    EXPECT_EQ(s.model->title(), "Duha");
    EXPECT_EQ(countdown->target(), secs(11, 55) - 1);
    // From 06:50:00 to 11:54:59, the last second of duha.
    EXPECT_EQ(countdown->text(), "05 : 04 : 59");
    countdown->setActive(false);
    EXPECT_FALSE(countdown->isTicking());
    s.clock.advance(3s);
    EXPECT_EQ(countdown->text(), "05 : 04 : 59") << "a hidden countdown does not tick";
}

TEST(PrayersScreenModel, TheCivilDayIsTheComputersAndTheListsDayThePlaces)
{
    // 20:30 in UTC on the computer is already 05:30 on 11 March in Tokyo.
    Screen s(on10March(20, 30), placeIn(QStringLiteral("Asia/Tokyo"), QStringLiteral("Tokyo")));
    const QTimeZone tokyo("Asia/Tokyo");
    // The civil date follows the clock's zone, where it is still the 10th, although the list
    // beside it is already that of the 11th.
    EXPECT_EQ(s.model->civilDateText(), QLocale(QStringLiteral("en")).toString(QDate(2026, 3, 10), QLocale::LongFormat));
    ASSERT_FALSE(s.model->todaysList().isEmpty());
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(s.model->todaysList().first().start, tokyo).date(), QDate(2026, 3, 11));
    EXPECT_EQ(s.model->title(), "Fajr");
    EXPECT_EQ(s.model->schedule()->zone, tokyo);

    // The computer moves to Tokyo too: both name the 11th.
    s.clock.setTimeZone(tokyo);
    // Publishing makes the model work out its dates again with the clock's new zone.
    s.source->publish();
    EXPECT_EQ(s.model->civilDateText(), QLocale(QStringLiteral("en")).toString(QDate(2026, 3, 11), QLocale::LongFormat));

    // A zone identifier that names no zone is the computer's.
    Screen unknown(on10March(20, 30), placeIn(QStringLiteral("Nowhere/Atlantis")));
    unknown.clock.setTimeZone(tokyo);
    unknown.source->publish();
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(unknown.model->todaysList().first().start, tokyo).date(),
              QDate(2026, 3, 11));
}

TEST(PrayersScreenModel, TheDateLineSpeaksTheSettingsLanguage)
{
    for (const char* language : {"en", "de", "ar", "tr"}) {
        SCOPED_TRACE(language);
        Screen s(on10March(13, 0), placeIn(QStringLiteral("UTC"), QStringLiteral("Istanbul"), language));
        const QLocale locale{QString::fromLatin1(language)};
        // Built with the same helpers the screen may use, so this proves the language and the day,
        // not the wording. The German month name further down pins one real word.
        const QString hijri = prayer::hijriDateText(locale, s.model->schedule()->hijriDateAt(s.model->now()));
        const QString civil = locale.toString(QDate(2026, 3, 10), QLocale::LongFormat);
        EXPECT_EQ(s.model->hijriDateText(), hijri);
        EXPECT_EQ(s.model->civilDateText(), civil);
        EXPECT_EQ(s.model->dateLine(), hijri + QStringLiteral("  \u00B7  ") + civil);
        EXPECT_EQ(s.model->displayLanguage(), language);
    }
    Screen german(on10March(13, 0), placeIn(QStringLiteral("UTC"), QStringLiteral("Köln"), QStringLiteral("de")));
    EXPECT_TRUE(german.model->civilDateText().contains(QStringLiteral("März")));
}

TEST(PrayersScreenModel, LocationCardStateAndDetection)
{
    Screen s(on10March(13, 0), std::nullopt);
    EXPECT_FALSE(s.model->hasSettings());
    EXPECT_FALSE(s.model->isLocating());
    s.model->detectLocation();
    EXPECT_EQ(s.source->detectCalls, 1);
    int changes = 0;
    // Connected after construction and after detectLocation(), so the count covers just the two
    // publish() calls below, one signal for each.
    QObject::connect(s.model.get(), &PrayersScreenModel::screenChanged, [&] { ++changes; });
    s.source->locating = true;
    s.source->publish();
    EXPECT_TRUE(s.model->isLocating());
    s.source->locating = false;
    s.source->error = QStringLiteral("Location unavailable");
    s.source->publish();
    EXPECT_EQ(s.model->locationError(), "Location unavailable");
    EXPECT_EQ(changes, 2);

    s.model->openSettings();
    EXPECT_TRUE(s.model->showSettings());
    s.model->setShowSettings(false);
    EXPECT_FALSE(s.model->showSettings());
}

TEST(PrayersScreenModel, EachAppearanceRefreshesTheMonthTableOnce)
{
    Screen s(on10March(13, 0));
    EXPECT_EQ(s.source->refreshCalls, 0);
    s.model->appear();
    // A second appear() while the screen is shown does nothing. Only disappear() makes the next
    // one refresh again, and construction alone refreshes nothing.
    s.model->appear();
    EXPECT_EQ(s.source->refreshCalls, 1);
    s.model->disappear();
    EXPECT_FALSE(s.model->isShown());
    s.model->appear();
    EXPECT_EQ(s.source->refreshCalls, 2);
}

TEST(PrayersScreenModel, AScreenMadeWithoutServiceOrClockShowsTheLocationCard)
{
    // The installed clock is shared by all models made without arguments, so one set earlier in
    // the same process would otherwise be picked up here.
    PrayersScreenModel::installClock(nullptr);
    PrayersScreenModel model;
    EXPECT_FALSE(model.hasSettings());
    EXPECT_FALSE(model.hasSchedule());
    EXPECT_EQ(model.countdown(), nullptr);
    // With neither service nor clock these calls have nothing to work on and must simply return.
    model.appear();
    model.detectLocation();
    model.tapRow(0);
    EXPECT_TRUE(model.rows().isEmpty());
}

TEST(PrayersScreenModel, WithTheCalculatedScheduleTodaysListHasTheDaysPrayers)
{
    // A Friday in Istanbul: jumma stands in for dhuhr.
    platform::ManualClock clock(QDateTime(QDate(2026, 3, 13), QTime(10, 0), utcZone));
    // No builder is passed this time, so the prayer times come from the model's own calculation.
    // The test therefore checks names and order and leaves exact times out.
    auto fake = std::make_unique<FakePrayerSource>();
    fake->settingsValue = placeIn(QStringLiteral("Europe/Istanbul"));
    PrayersScreenModel model(std::move(fake), clock);
    QStringList waqts;
    for (const QVariant& row : model.rows())
        waqts << row.toMap().value("waqt").toString();
    EXPECT_EQ(waqts.join(' '), "fajr duha jumma asr maghrib isha");
    ASSERT_TRUE(model.currentPrayer());
    EXPECT_EQ(model.currentPrayer()->waqt, Waqt::duha) << "13:00 in Istanbul";
    EXPECT_EQ(model.title(), "Duha");
    EXPECT_EQ(model.nextTitle(), "Jumu'ah");
}
