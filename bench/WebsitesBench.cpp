// The website picker's hot paths with 10,000 typed sites and every picker category chosen (a site of
// each kept open): one keystroke in the domain field (the query, the field's check and preview of the
// text, the summary's count as the view reads it), one add of a typed site at the end of the list (the
// duplicate check, the exemptions, the count and the list the view shows), and the summary count alone.
#include "websites/DomainEntry.h"
#include "websites/WebsitePicker.h"

#include <QCoreApplication>
#include <QJsonObject>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int siteTotal = 10000;

QJsonObject tenThousandSites()
{
    WebsiteTargets targets;
    for (int i = 0; i < siteTotal; ++i)
        targets.sites << WebsiteItem::create(QStringLiteral("site-%1.example.com").arg(i));
    for (const WebsiteCategory& category : WebsiteCategory::pickerCategories())
        targets.setCategory(category, {category.websites.value(0)});
    return targets.mergedInto(QJsonObject{{"id", "6F1C0E3A-7B0F-4C53-9D2B-3C1A2E9F0B11"}, {"name", "Bench"}});
}

void keystrokeOverTenThousandSites(benchmark::State& state)
{
    WebsitePickerModel picker;
    picker.open(tenThousandSites());
    DomainFieldState field;
    const QString address = QStringLiteral("https://www.news-portal.example.org/world/today?ref=home");
    qsizetype length = 0;
    qint64 count = 0;
    for (auto _ : state) {
        length = length % address.size() + 1;
        const QString text = address.left(length);
        picker.setQuery(text);
        field.setText(text);
        count += field.isValid() + field.preview().size() + picker.siteCount() + picker.droppedPath();
    }
    benchmark::DoNotOptimize(count);
}
BENCHMARK(keystrokeOverTenThousandSites)->Unit(benchmark::kMicrosecond);

void addOverTenThousandSites(benchmark::State& state)
{
    const QJsonObject start = tenThousandSites();
    WebsitePickerModel picker;
    int round = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        picker.open(start);
        state.ResumeTiming();
        picker.setQuery(QStringLiteral("https://www.added-%1.example.net/page").arg(round++));
        picker.addTypedSite();
        rows += picker.sites().size() + picker.siteCount();
    }
    benchmark::DoNotOptimize(rows);
}
BENCHMARK(addOverTenThousandSites)->Unit(benchmark::kMicrosecond);

void siteCountOverTenThousandSites(benchmark::State& state)
{
    const WebsiteTargets targets = WebsiteTargets::fromBlockListJson(tenThousandSites());
    qint64 count = 0;
    for (auto _ : state)
        count += targets.siteCount();
    benchmark::DoNotOptimize(count);
}
BENCHMARK(siteCountOverTenThousandSites)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::runTable();
    benchmark::Shutdown();
    return 0;
}
