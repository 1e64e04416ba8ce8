#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>

#include <functional>

// Runs the program's benchmarks inside a widgets application (offscreen when
// no platform is named) once `prepare` has built their data; the console
// reporter when `reporter` is null.
inline int runWidgetBenchmarks(int argc, char** argv, const std::function<void()>& prepare,
                               benchmark::BenchmarkReporter* reporter = nullptr)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    prepare();
    benchmark::RunSpecifiedBenchmarks(reporter);
    benchmark::Shutdown();
    return 0;
}
