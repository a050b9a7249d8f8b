// The main of a cull benchmark that measures one scene two ways, as the benchmark's arguments 0 and 1: runs the
// program's benchmarks with the animation library and a render device up, then prints both medians as frame times
// and the second against the first. Header-only.
#pragma once
#include "bench/BN_AnimationLibrary.h"
#include "bench/BN_MedianRecorder.h"
#include "graphics/device/GX_RenderDeviceBase.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

struct bnCullComparison {
  const char* benchmark;  // "BM_Name": its runs "BM_Name/0" and "BM_Name/1"
  std::string title;      // the line above the figures
  const char* first;      // the labels of arguments 0 and 1
  const char* second;
  int labelWidth;
};

inline int bnRunCullComparison(int argc, char** argv, const bnCullComparison& comparison) {
  benchmark::Initialize(&argc, argv);
  {
    bnAnimationLibrary library;
    gxRenderDeviceBase device;
    bnMedianRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    // The recorder keeps seconds for millisecond benchmarks too: adjusted real time is in the unit.
    const std::string name = comparison.benchmark;
    const double first = recorder.Median(name + "/0");
    const double second = recorder.Median(name + "/1");
    if (first > 0.0 && second > 0.0) {
      std::printf("\n%s\n", comparison.title.c_str());
      bnPrintFrameTime(comparison.first, comparison.labelWidth, first);
      bnPrintFrameTime(comparison.second, comparison.labelWidth, second);
      std::printf("%s against %s: %.2fx\n", comparison.second, comparison.first, second / first);
    }
  }
  benchmark::Shutdown();
  return 0;
}
