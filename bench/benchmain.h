// The start of a benchmark program that draws: off screen unless a platform is chosen, with
// the application object (QApplication, or QGuiApplication for programs without widgets)
// alive while the benchmarks run.
//
//   int main(int argc, char **argv) { return verbo::bench::runGuiBenchmarks(argc, argv); }
#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>

namespace verbo::bench {

template <class App = QApplication>
int runGuiBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace verbo::bench
