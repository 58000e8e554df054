#pragma once

// The main() of the benchmarks of the UI-free core: memory kept for reuse as
// the application and orvanta-tool do at start, then the benchmarks.

#include "app/platform/memory_tuning.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    orvanta::keepFreedMemoryForReuse();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
