/*
 * Clears the render and simulation counters through separate calls and destroys the graph sources.
 */
#include "foundation/util/UT_PerformanceCounterManager.h"

#include "foundation/util/UT_GraphSource.h"

int utPerformanceCounterManager::s_currentCounters[kCounterCount] = {};
utGraphSource* utPerformanceCounterManager::s_graphSources[kCounterCount] = {};

void utPerformanceCounterManager::ResetRenderCounters() {
  for (int i = 0; i < kSimulationCounter; ++i) s_currentCounters[i] = 0;
}

void utPerformanceCounterManager::ResetSimulationCounters() {
  s_currentCounters[kSimulationCounter] = 0;
}

void utPerformanceCounterManager::Shutdown() {
  for (utGraphSource*& source : s_graphSources) {
    // Deleting null does nothing, so empty slots need no test, and clearing the slot makes a
    // repeated call harmless.
    delete source;
    source = nullptr;
  }
}
