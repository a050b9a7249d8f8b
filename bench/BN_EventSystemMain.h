// The main of a benchmark whose creatures, actors or walkers send game events: the event system runs for the
// whole program, around the benchmarks.
#pragma once
#include "sound/game/GM_EventSystem.h"

#include <benchmark/benchmark.h>

#define BN_EVENT_SYSTEM_MAIN()                 \
  int main(int argc, char** argv) {            \
    gmEventSystem::Startup();                  \
    benchmark::Initialize(&argc, argv);        \
    benchmark::RunSpecifiedBenchmarks();       \
    benchmark::Shutdown();                     \
    gmEventSystem::Shutdown();                 \
    return 0;                                  \
  }
