// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main of a benchmark that draws: a widget application on the
// offscreen platform (unless another one is asked for), with the program's
// font substitutes, around the benchmarks.

#include "ui/common/fonts.h"

#include <QApplication>

#include <benchmark/benchmark.h>

inline int runOffscreenBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    tallimar::ui::installFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
