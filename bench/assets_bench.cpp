// Cost of answering one asset request (lookup + brotli decode + headers)
// against copying the same uncompressed bytes, for a small page, the largest
// script and the largest asset of the table.
//
//   build/brinel-bench --benchmark_filter=Asset

#include <benchmark/benchmark.h>

#include <string>

#include "asset_service.hpp"
#include "assets.hpp"

namespace {

// Scans every table entry for the one with the greatest raw_size, skipping paths that do not end
// in ".js" when scripts_only is set. The comparison is strict, so on a tie the earlier entry in
// path order wins.
const brinel::Asset* largest(bool scripts_only) {
    const brinel::Asset* best = nullptr;
    for (auto* a = brinel::assets::begin(); a != brinel::assets::begin() + brinel::assets::count(); ++a) {
        const bool script = a->path.size() > 3 && a->path.substr(a->path.size() - 3) == ".js";
        if ((!scripts_only || script) && (!best || a->raw_size > best->raw_size)) best = a;
    }
    return best;
}

// Maps the benchmark argument to an entry: 0 is "/index.html", 1 is the largest script, and 2 (or
// any other value) is the largest asset of any kind.
const brinel::Asset* pick(int which) {
    if (which == 0) return brinel::assets::find("/index.html");
    return largest(which == 1);
}

void BM_AssetServe(benchmark::State& state) {
    const brinel::Asset* a = pick(static_cast<int>(state.range(0)));
    const std::string path(a->path);
    for (auto _ : state) benchmark::DoNotOptimize(brinel::serve_asset(path));
    state.SetLabel(path + " " + std::to_string(a->raw_size) + " B");
    // Both benchmarks count decompressed bytes, so their rows for the same argument compare
    // directly: 1000 iterations over a 50000-byte asset report 50 MB.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * a->raw_size));
}

void BM_AssetCopyRaw(benchmark::State& state) {
    const brinel::Asset* a = pick(static_cast<int>(state.range(0)));
    // The entry is decompressed once, outside the timed loop, so only the string copy is measured.
    const std::string raw = *brinel::assets::inflate(*a);
    for (auto _ : state) {
        std::string copy(raw);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetLabel(std::string(a->path) + " " + std::to_string(a->raw_size) + " B");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * a->raw_size));
}

}  // namespace

BENCHMARK(BM_AssetServe)->DenseRange(0, 2);
BENCHMARK(BM_AssetCopyRaw)->DenseRange(0, 2);
BENCHMARK_MAIN();
