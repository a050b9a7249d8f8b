/*
 * Keeps the two sizes and the started flag, and notes each start and shutdown in the call record.
 */
#include "game/weapons/GM_AreaDamageSystem.h"

#include "game/flow/GM_CallRecord.h"

#include <string>

void gmAreaDamageSystem::Startup(int areaCount, int meleeHandlerCount) {
  m_areaCount = areaCount;
  m_meleeHandlerCount = meleeHandlerCount;
  m_started = true;
  gmCallRecord::Note("gmAreaDamageSystem::Startup " + std::to_string(areaCount) + " " +
                     std::to_string(meleeHandlerCount));
}

void gmAreaDamageSystem::Shutdown() {
  // Both counts keep their last values.
  m_started = false;
  gmCallRecord::Note("gmAreaDamageSystem::Shutdown");
}

void gmAreaDamageSystem::CleanupAfterCallbacks() {}
