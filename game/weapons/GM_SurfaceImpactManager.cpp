/*
 * Turns an impact into one line of the call record, such as "SpawnImpact 3 0x10" for surface flags
 * 16.
 */
#include "game/weapons/GM_SurfaceImpactManager.h"

#include "game/flow/GM_CallRecord.h"

#include <cstdio>

void gmSurfaceImpactManager::SpawnImpact(const ImpactEvent& event, int type, int) {
  if (!gmCallRecord::IsRecording()) return;
  char text[64];
  std::snprintf(text, sizeof(text), "SpawnImpact %d 0x%x", type, event.surfaceFlags);
  gmCallRecord::Note(text);
}
