// The start of a benchmark program that shows widgets: off screen unless a platform is
// chosen, with the application object alive while the benchmarks run.
//
//   int main(int argc, char **argv) { return verbo::bench::RunWidgetBenchmarks(argc, argv); }
#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>

namespace verbo::bench {

inline int RunWidgetBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace verbo::bench
