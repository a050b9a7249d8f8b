#include "graphics/device/GX_PerformanceManager.h"

#include "foundation/support/QOR_FatalError.h"

namespace {

float g_gxPerformanceCounters[gxPerformanceCounter_Count];
// Written from the VSync interrupt.
volatile unsigned g_gxDisplayRefreshCount = 0;

void CheckPerformanceCounter(gxPerformanceCounter counter) {
  if (counter < 0 || counter >= gxPerformanceCounter_Count) qorFatalErrorMinimal();
}

}  // namespace

float gxPerformanceManager::GetCounter(gxPerformanceCounter counter) {
  CheckPerformanceCounter(counter);
  if (counter == gxPerformanceCounter_DisplayRefreshCount) return static_cast<float>(g_gxDisplayRefreshCount);
  return g_gxPerformanceCounters[counter];
}

void gxPerformanceManager::SetCounter(gxPerformanceCounter counter, float value) {
  CheckPerformanceCounter(counter);
  g_gxPerformanceCounters[counter] = value;
}

void gxPerformanceManager::Startup() {
  for (float& counter : g_gxPerformanceCounters) counter = 0.0f;
}

void gxPerformanceManager::Shutdown() {}

void gxPerformanceManager::CountDisplayRefresh() {
  g_gxDisplayRefreshCount = g_gxDisplayRefreshCount + 1;
}

unsigned gxPerformanceManager::GetDisplayRefreshCount() {
  return g_gxDisplayRefreshCount;
}
