// The main of a benchmark that draws with Qt: the Qt application it needs
// (offscreen unless a platform is set), then the benchmarks of the file.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace vk::bench {

template <class Application>
int RunQtBenchmarks(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace vk::bench
