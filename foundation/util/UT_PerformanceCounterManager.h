// The per-frame performance counters (eight render counters and one simulation counter) and the graph
// sources that show them. All static.
#pragma once

class utGraphSource;

class utPerformanceCounterManager {
 public:
  static constexpr int kCounterCount = 9;
  // Counters 0-7 count render work, counter 8 simulation work.
  static constexpr int kSimulationCounter = 8;

  static void ResetRenderCounters();
  static void ResetSimulationCounters();
  // Destroys every graph source and empties its slot.
  static void Shutdown();

  static int s_currentCounters[kCounterCount];
  static utGraphSource* s_graphSources[kCounterCount];
};
