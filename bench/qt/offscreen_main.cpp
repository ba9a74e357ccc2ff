// The entry point of the program's benchmarks: real widgets on Qt's
// offscreen platform (unless the caller chose a platform), with a platform
// seam that never blocks on a modal window.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "silent_platform.h"

namespace tessarin::bench {

namespace {
SilentPlatform *installed = nullptr;
}

SilentPlatform &silentPlatform() {
    return *installed;
}

}  // namespace tessarin::bench

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tessarin::bench::SilentPlatform platform;
    tessarin::bench::installed = &platform;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tessarin::bench::installed = nullptr;
    return 0;
}
