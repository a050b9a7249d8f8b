/*
 * Stores the companion's number and notes each construction, with that number, in the call record.
 */
#include "game/actors/GM_SidekickActor.h"

#include "game/flow/GM_CallRecord.h"

#include <string>

gmSidekickActor::gmSidekickActor(unsigned short companionId) : m_companionId(companionId) {
  gmCallRecord::Note("gmSidekickActor(" + std::to_string(companionId) + ")");
}
