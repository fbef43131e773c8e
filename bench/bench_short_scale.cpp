// The money text is redrawn every frame the amount changes, so ParseFloat with the game's
// arguments should cost no more than twice a plain "%.3f" of the same amounts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "numbers/ShortScale.h"

namespace {

// About a thousand amounts spread evenly in magnitude from 0.5 to 10^15, every tenth negative,
// half of them whole as money added in play is; a fixed generator keeps runs comparable.
const std::vector<float>& MoneyValues() {
    static const std::vector<float> values = [] {
        std::vector<float> list;
        std::uint64_t state = 0x9E3779B97F4A7C15ull;
        constexpr int count = 1024;
        for (int i = 0; i < count; ++i) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            const double unit = static_cast<double>(state >> 11) / 9007199254740992.0;
            double amount = 0.5 * std::pow(2e15, unit);
            if (i % 2 == 0) {
                amount = std::round(amount);
            }
            if (i % 10 == 0) {
                amount = -amount;
            }
            list.push_back(static_cast<float>(amount));
        }
        return list;
    }();
    return values;
}

void BM_SnprintfBaseline(benchmark::State& state) {
    const std::vector<float>& values = MoneyValues();
    char text[64];
    for (auto _ : state) {
        for (const float value : values) {
            std::snprintf(text, sizeof(text), "%.3f", static_cast<double>(value));
            benchmark::DoNotOptimize(text);
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_SnprintfBaseline);

void BM_ShortScaleParseFloat(benchmark::State& state) {
    const std::vector<float>& values = MoneyValues();
    for (auto _ : state) {
        for (const float value : values) {
            std::string text = ShortScale::ParseFloat(value, 3, 1000000.0f, true);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_ShortScaleParseFloat);

}  // namespace

BENCHMARK_MAIN();
