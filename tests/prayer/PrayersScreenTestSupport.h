#pragma once

#include "prayer/PrayersScreenModel.h"

#include "platform/Clock.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QDateTime>

// A prayer-time service as the Prayers screen sees it, driven by the test.
class FakePrayerSource final : public PrayerScreenSource {
public:
    std::optional<PrayerSettings> settings() const override { return settingsValue; }
    QList<HijriMonth> months() const override { return monthsValue; }
    bool isLocating() const override { return locating; }
    QString locationError() const override { return error; }
    void detectLocation() override { ++detectCalls; }
    QCoro::Task<void> refreshHijriFeed() override
    {
        ++refreshCalls;
        co_return;
    }

    void publish() { emit changed(); }

    std::optional<PrayerSettings> settingsValue;
    QList<HijriMonth> monthsValue;
    bool locating = false;
    QString error;
    int detectCalls = 0;
    int refreshCalls = 0;
};

// Settings for a place in `zoneId`, labelled `city`.
inline PrayerSettings placeIn(const QString& zoneId, const QString& city = QStringLiteral("Istanbul"),
                              const QString& language = QStringLiteral("en"))
{
    PrayerSettings settings;
    settings.latitude = 41.01;
    settings.longitude = 28.98;
    settings.timeZoneId = zoneId;
    settings.cityLabel = city;
    settings.countryCode = QStringLiteral("TR");
    settings.language = language;
    return settings;
}

// A hand-made prayer day in the settings' zone (the calculation's figures do not matter here):
// fajr 05:00, sunrise 06:30, duha 06:50, zawal 11:55, dhuhr 12:05 to 15:00, a gap, asr 15:45,
// maghrib 18:10, isha 19:30 to the next fajr. The schedule holds the day before's isha, the day of `now`
// and the two following days, as the real one does.
inline PrayerSchedule handMadeSchedule(const PrayerSettings& settings, const QList<HijriMonth>& months, qint64 now,
                                       const QTimeZone& fallbackZone)
{
    PrayerSchedule schedule;
    schedule.settings = settings;
    schedule.months = months;
    schedule.zone = settings.zone(fallbackZone);
    const QDate today = QDateTime::fromSecsSinceEpoch(now, schedule.zone).date();
    const auto at = [&](QDate day, int hour, int minute) {
        return QDateTime(day, QTime(hour, minute), schedule.zone).toSecsSinceEpoch();
    };
    const auto day = [&](QDate d) {
        return QList<PrayerMoment>{
            {Waqt::fajr, at(d, 5, 0), at(d, 6, 30) - 1},      {Waqt::sunrise, at(d, 6, 30), at(d, 6, 50) - 1},
            {Waqt::duha, at(d, 6, 50), at(d, 11, 55) - 1},    {Waqt::zawal, at(d, 11, 55), at(d, 12, 5) - 1},
            {Waqt::dhuhr, at(d, 12, 5), at(d, 15, 0) - 1},    {Waqt::asr, at(d, 15, 45), at(d, 18, 10) - 1},
            {Waqt::maghrib, at(d, 18, 10), at(d, 19, 30) - 1}, {Waqt::isha, at(d, 19, 30), at(d.addDays(1), 5, 0)},
        };
    };
    schedule.moments.append(day(today.addDays(-1)).last());
    for (int i = 0; i < 3; ++i)
        schedule.moments.append(day(today.addDays(i)));
    return schedule;
}

// The Prayers screen in a window on the manual clock, served by a FakePrayerSource through the screen's
// model. The kit is set up first, so a test can choose the look before calling show().
struct PrayersScreenRig {
    explicit PrayersScreenRig(const QDateTime& start)
        : clock(start)
    {
    }

    // Builds the model over a source holding `settings` and the window showing it.
    void show(std::optional<PrayerSettings> settings)
    {
        auto fake = std::make_unique<FakePrayerSource>();
        source = fake.get();
        source->settingsValue = std::move(settings);
        model = std::make_unique<PrayersScreenModel>(std::move(fake), clock, &handMadeSchedule);
        scene = std::make_unique<KitScene>(R"(import VeskRuzav.Prayer
Window {
    width: 900; height: 820; visible: true
    AppLanguageModifier { anchors.fill: parent
        PrayersView { objectName: "prayers"; anchors.fill: parent }
    }
    MacModalHost { anchors.fill: parent }
})");
        attach();
    }

    // Hands the model to the view (again, after a language change rebuilt the view).
    void attach()
    {
        if (QQuickItem* view = scene->find("prayers"))
            view->setProperty("model", QVariant::fromValue(model.get()));
        QCoreApplication::processEvents();
    }

    bool shown(const char* name) const
    {
        QQuickItem* item = scene->find(name);
        return item && item->isVisible();
    }

    // The item's text, a narrow no-break space (which some locales' time texts use) read as a blank.
    QString text(const char* name) const
    {
        QQuickItem* item = scene->find(name);
        return item ? item->property("text").toString().replace(QChar(0x202F), QLatin1Char(' '))
                    : QStringLiteral("<none>");
    }

    KitTestEnvironment kit;
    platform::ManualClock clock;
    FakePrayerSource* source = nullptr;
    std::unique_ptr<PrayersScreenModel> model;
    std::unique_ptr<KitScene> scene;
};
