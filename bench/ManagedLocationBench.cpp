// The location screen's offline map: fitting the camera to a week of a phone's reported positions (2,000
// points, a walk around one town) and placing them with their time labels (and those labels' texts) and
// the scale bar in a window-sized canvas. Aim: at most 16 ms.
#include "managed/ManagedLocationLayout.h"

#include "BenchSupport.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include <cmath>

#include <benchmark/benchmark.h>

namespace {

QList<ManagedDevice::Point> weekOfPoints()
{
    QList<ManagedDevice::Point> points;
    const qint64 start = 1'800'000'000;
    for (int n = 0; n < 2000; ++n) {
        const double a = n * 0.037;
        points.append(ManagedDevice::Point{start + n * 300, 52.52 + 0.02 * std::sin(a) + 0.001 * (n % 7),
                                           13.405 + 0.03 * std::cos(a * 1.3) - 0.001 * (n % 5), 5.0 + n % 40,
                                           n % 97 == 0 ? std::optional<qint64>(start + n * 300 - 20) : std::nullopt});
    }
    return points;
}

void layOutAWeekOfPoints(benchmark::State& state)
{
    const QList<ManagedDevice::Point> points = weekOfPoints();
    ManagedLocationMap::Frame frame;
    frame.view = QSizeF(1100, 760);
    frame.insets = QMarginsF(0, 130, 0, 230);
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    for (auto _ : state) {
        frame.camera = *ManagedLocationMap::fittedCamera(points);
        const ManagedLocationMap::Layout placed = ManagedLocationMap::layout(points, points.at(1000).t, frame);
        // The texts of the labels that fit, as the screen shows them.
        QStringList labels;
        for (qsizetype i = 0; i < placed.markers.size(); ++i) {
            if (placed.markers.at(i).labelShown)
                labels.append(locale.toString(QDateTime::fromSecsSinceEpoch(points.at(i).t).time(),
                                              QLocale::ShortFormat));
        }
        benchmark::DoNotOptimize(labels);
    }
    state.counters["points"] = double(points.size());
}
BENCHMARK(layOutAWeekOfPoints)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
