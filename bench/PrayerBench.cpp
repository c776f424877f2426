// The prayer-time engine: a year of days for one place (365 days' windows, as the reminders and the moments
// tool compute them; aim: at most 5 ms) and one four-day schedule as the prayer screen and the widget
// build it (with its Hijri lookups).
#include "prayer-core/PrayerCalculation.h"
#include "prayer-core/PrayerRecords.h"

#include "BenchSupport.h"

#include <QDateTime>
#include <QTimeZone>

#include <benchmark/benchmark.h>

namespace {

constexpr double londonLatitude = 51.5074;
constexpr double londonLongitude = -0.1278;

void yearOfDaysForOnePlace(benchmark::State& state)
{
    qsizetype windows = 0;
    for (auto _ : state) {
        windows = 0;
        for (int day = 1; day <= 365; ++day) {
            const QList<PrayerMoment> moments =
                prayer::buildDayMoments(2025, 1, day, CalculationMethod::muslimWorldLeague, Madhab::hanafi, false,
                                        londonLatitude, londonLongitude, 0);
            windows += moments.size();
            benchmark::DoNotOptimize(moments.constData());
        }
    }
    state.counters["windows"] = double(windows);
}
BENCHMARK(yearOfDaysForOnePlace)->Unit(benchmark::kMillisecond);

void oneFourDaySchedule(benchmark::State& state)
{
    PrayerSettings settings;
    settings.latitude = londonLatitude;
    settings.longitude = londonLongitude;
    settings.timeZoneId = QStringLiteral("Europe/London");
    settings.cityLabel = QStringLiteral("London");
    settings.hijriMode = HijriMode::moonCalculation;
    const QTimeZone fallback("UTC");
    const qint64 now = QDateTime(QDate(2025, 3, 15), QTime(13, 0), QTimeZone("Europe/London")).toSecsSinceEpoch();
    qsizetype moments = 0;
    for (auto _ : state) {
        const PrayerSchedule schedule = PrayerSchedule::build(settings, {}, now, fallback);
        moments = schedule.moments.size();
        benchmark::DoNotOptimize(schedule.moments.constData());
    }
    state.counters["moments"] = double(moments);
}
BENCHMARK(oneFourDaySchedule)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
