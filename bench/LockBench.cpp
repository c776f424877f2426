// The PIN lock's hot paths.
#include "lock/EmergencyCodeGenerator.h"


#include <QDateTime>
#include <QTimeZone>

#include <benchmark/benchmark.h>

namespace {

// ---- Emergency codes: checking one typed code (a made-up one, so every candidate is tried). ----
void emergencyCodeValidate(benchmark::State& state)
{
    const EmergencyCodeSecrets secrets;
    const QDateTime now(QDate(2026, 1, 5), QTime(9, 0), QTimeZone::utc());
    for (auto _ : state)
        benchmark::DoNotOptimize(EmergencyCodeGenerator::validate(QStringLiteral("123456"), now, secrets));
}
BENCHMARK(emergencyCodeValidate)->Unit(benchmark::kMicrosecond);

} // namespace

// The program's main is in LockPassBench.cpp (the pass needs a Qt application object).
