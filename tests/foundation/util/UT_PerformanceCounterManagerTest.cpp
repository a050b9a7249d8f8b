/*
 * Checks the two counter resets and the destruction of graph sources at shutdown. Counters and
 * sources are static arrays of the manager, so each test first fills the entries it looks at.
 */
#include "foundation/util/UT_PerformanceCounterManager.h"

#include "foundation/util/UT_GraphSource.h"

#include <gtest/gtest.h>

namespace {

int g_graphSourcesDestroyed = 0;

class CountingGraphSource : public utGraphSource {
 public:
  ~CountingGraphSource() override { ++g_graphSourcesDestroyed; }
};

// Counters 0 to 7 belong to rendering and 8 to the simulation. Starting from 7 shows that the
// render reset stops before index 8.
TEST(PerformanceCounterManager, ResetsTouchOnlyTheirOwnCounters) {
  for (int& counter : utPerformanceCounterManager::s_currentCounters) counter = 7;
  utPerformanceCounterManager::ResetRenderCounters();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(utPerformanceCounterManager::s_currentCounters[i], 0);
  EXPECT_EQ(utPerformanceCounterManager::s_currentCounters[8], 7);
  utPerformanceCounterManager::ResetSimulationCounters();
  EXPECT_EQ(utPerformanceCounterManager::s_currentCounters[8], 0);
}

TEST(PerformanceCounterManager, ShutdownDestroysEveryGraphSource) {
  g_graphSourcesDestroyed = 0;
  utPerformanceCounterManager::s_graphSources[0] = new CountingGraphSource();
  utPerformanceCounterManager::s_graphSources[8] = new CountingGraphSource();
  utPerformanceCounterManager::Shutdown();
  EXPECT_EQ(g_graphSourcesDestroyed, 2);
  for (utGraphSource* source : utPerformanceCounterManager::s_graphSources) EXPECT_EQ(source, nullptr);
  // The first shutdown nulled the pointers, so a second one finds nothing to delete and the count
  // stays at 2.
  utPerformanceCounterManager::Shutdown();
  EXPECT_EQ(g_graphSourcesDestroyed, 2);
}

}  // namespace
