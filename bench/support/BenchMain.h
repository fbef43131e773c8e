// The body of a benchmark program's main() for one that adds its own figures at the end through a
// reporter of its own (a ConsoleReporter); the others use BENCHMARK_MAIN().
#pragma once

#include <benchmark/benchmark.h>

inline int RunBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
