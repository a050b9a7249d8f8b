/*
 * Keeps the latest deaths in a ring buffer and derives from their times a count and a kill-rate
 * factor.
 */
#include "game/actors/spawning/GM_CreatureMorgue.h"

#include "game/actors/GM_CreatureSystem.h"

#include <cmath>

gmCreatureMorgue* gmCreatureMorgue::s_instance = nullptr;

gmCreatureMorgue::gmCreatureMorgue() : m_next(0) {
  // A time of -1 marks an empty slot, which both readers skip.
  for (Record& record : m_records) record = {1, -1.0f};
}

void gmCreatureMorgue::Add(std::uint64_t creatureType) {
  m_records[m_next] = {creatureType, gmCreatureSystem::GetCreatureGameTime()};
  m_next = (m_next + 1) % c_recordCount;
}

int gmCreatureMorgue::GetDeathCount(float window) const {
  const float now = gmCreatureSystem::GetCreatureGameTime();
  int count = 0;
  for (const Record& record : m_records) {
    if (record.time > 0.0f && record.time > now - window) ++count;
  }
  return count;
}

float gmCreatureMorgue::GetBrawnikFactor() const {
  const float now = gmCreatureSystem::GetCreatureGameTime();
  float factor = 1.0f;
  for (const Record& record : m_records) {
    // Deaths 0.8 and 3.8 seconds old give 2.0 and 1.5, so the factor is 3.0. The 0.2 keeps a death
    // at this very moment from dividing by zero.
    if (record.time > -1.0f) factor *= 1.0f + std::sqrt(1.0f / (0.2f + (now - record.time)));
  }
  return factor;
}
