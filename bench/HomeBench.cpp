// One refresh of the home screen, as it runs each time the application comes back to the front: the page
// reads the notification status and loads the DNS configuration (its answer arrives on the next turns of
// the event loop), the four guard cards recompute their pills and counts from the stores (the risky-word
// card counts the words in force), and the Safe Internet card recomputes its state.
#include "../tests/home/GuardsWorld.h"
#include "../tests/home/HomeWorld.h"

#include "BenchSupport.h"

#include "home/RuzavGroup.h"
#include "home/RuzavGroupHomeCardModel.h"
#include "home/SafeInternetStatusCardModel.h"

#include <benchmark/benchmark.h>

namespace {

void HomeRefresh(benchmark::State& state)
{
    bench::QuietStdout quiet;
    HomeWorld home;
    home.install(ProtectionLevel::strong);
    HomeModel page(home.environment());
    page.appeared();
    HomeWorld::settle();

    GuardsWorld guards;
    guards.services.preferences.setRuzavEnabled(QStringLiteral("youtube_shorts"), true);
    guards.services.preferences.setRuzavEnabled(QStringLiteral("risky_word_block"), true);
    std::vector<std::unique_ptr<RuzavGroupHomeCardModel>> cards;
    for (const RuzavGroup group : RuzavGroups::allCases()) {
        cards.push_back(std::make_unique<RuzavGroupHomeCardModel>(guards.env));
        cards.back()->setGroup(RuzavGroups::rawValue(group));
    }
    SafeInternetStatusCardModel status;

    for (auto _ : state) {
        page.becameActive();
        HomeWorld::settle();
        for (const auto& card : cards)
            card->reload();
        status.setSelectedProtection(page.selectedProtection());
        status.setEnabled(page.isEnabled());
        status.refresh();
        benchmark::DoNotOptimize(cards.back()->enabledCount());
    }
    state.counters["words"] = double(cards[2]->wordCount());
}
BENCHMARK(HomeRefresh)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
