// The block session editor's hot path: the timeline inputs of 100 sessions (phase, progress and time
// left, with the remaining text), as the session screens and the active-sessions rows compute them every
// second. A third of the sessions is daily (some across midnight, some on chosen days), a third instant,
// the rest always on; the moment moves one second per round within a minute, in a zone with daylight saving time.
#include "block-editor/SessionTimeline.h"
#include "blocking/EmergencyPass.h"

#include "support/TestPlatform.h"

#include <QCoreApplication>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

namespace {

QList<PCSchedule> hundredSessions(const QDateTime& now, const QTimeZone& zone)
{
    QList<PCSchedule> sessions;
    for (int i = 0; i < 100; ++i) {
        PCSchedule s;
        s.id = QStringLiteral("session-%1").arg(i);
        s.name = s.id;
        switch (i % 3) {
        case 0:
            s.type = ScheduleType::daily;
            s.startTime = QDateTime(now.toTimeZone(zone).date(), QTime((i * 5) % 24, (i * 7) % 60), zone);
            s.endTime = s.startTime.addSecs(3600 * (1 + i % 10));
            if (i % 2)
                s.selectedDays = Day::weekdays();
            break;
        case 1:
            s.type = ScheduleType::instant;
            s.startTime = now.addSecs(-60 * i);
            s.endTime = s.startTime.addSecs(60 * (30 + i));
            break;
        default:
            s.type = ScheduleType::alltime;
            s.startTime = s.endTime = now;
        }
        sessions << s;
    }
    return sessions;
}

void timelineOfHundredSessions(benchmark::State& state)
{
    TestPlatform t;
    const QTimeZone zone("Europe/Berlin");
    t.clock().setTimeZone(zone);
    t.clock().setNow(QDateTime(QDate(2026, 3, 28), QTime(22, 30), zone));
    EmergencyPassSkips skips(t->standardDefaults(), t.clock());
    const QList<PCSchedule> sessions = hundredSessions(t.clock().now(), zone);
    const QDateTime start = t.clock().now();
    QDateTime now = start;
    qint64 seconds = 0;
    qint64 running = 0;
    for (auto _ : state) {
        for (const PCSchedule& session : sessions) {
            const SessionTimeline timeline = sessionTimeline(session, now, zone, skips);
            running += timeline.phase == SessionTimeline::Phase::running;
            if (timeline.remaining)
                benchmark::DoNotOptimize(sessionRemainingText(*timeline.remaining));
            benchmark::DoNotOptimize(timeline.progress);
        }
        // Round the same minute, so that the mix of phases stays as set up.
        now = start.addSecs(++seconds % 60);
    }
    state.counters["runningPerRound"] = benchmark::Counter(double(running) / double(state.iterations()));
}
BENCHMARK(timelineOfHundredSessions)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::runTable();
    benchmark::Shutdown();
    return 0;
}
