/*
 * Keeps struck targets, type words and hit-location masks in three parallel arrays sized by
 * Create, with one index serving all three. Find is the lookup behind Add, IsExist and GetMask.
 */
#include "game/weapons/damage/GM_TakeDamageListWithHitLocation.h"

#include "game/actors/GM_CreatureBase.h"

void gmTakeDamageListWithHitLocation::Create(int n) {
  m_capacity = n > 0 ? n : 0;
  m_entries.assign(static_cast<std::size_t>(m_capacity), nullptr);
  m_creatureTypes.assign(static_cast<std::size_t>(m_capacity), 0);
  m_masks.assign(static_cast<std::size_t>(m_capacity), 0);
  m_count = 0;
}

void gmTakeDamageListWithHitLocation::Clear() {
  for (gmTakeDamageBase*& entry : m_entries) entry = nullptr;
  for (std::uint64_t& type : m_creatureTypes) type = 0;
  for (std::int32_t& mask : m_masks) mask = 0;
  m_count = 0;
}

// Searches only the used entries; -1 stands for null as well as for a target not listed.
int gmTakeDamageListWithHitLocation::Find(const gmTakeDamageBase* target) const {
  if (target == nullptr) return -1;
  for (int i = 0; i < m_count; ++i)
    if (m_entries[static_cast<std::size_t>(i)] == target) return i;
  return -1;
}

bool gmTakeDamageListWithHitLocation::Append(gmTakeDamageBase* target, std::uint64_t creatureType, std::int32_t mask) {
  if (target == nullptr || m_count >= m_capacity) return false;
  const auto at = static_cast<std::size_t>(m_count);
  m_entries[at] = target;
  m_creatureTypes[at] = creatureType;
  m_masks[at] = mask;
  ++m_count;
  return true;
}

bool gmTakeDamageListWithHitLocation::Add(gmCreatureBase* creature, std::int32_t mask) {
  if (creature == nullptr) return false;
  const int at = Find(creature);
  if (at >= 0) {
    // Bits gather in one entry: a creature listed with 0x1 and added again with 0x4 holds 0x5.
    // This works on a full list too, as no new entry is needed.
    m_masks[static_cast<std::size_t>(at)] |= mask;
    return true;
  }
  return Append(creature, creature->GetCreatureType(), mask);
}

bool gmTakeDamageListWithHitLocation::AddAsTakeDamageBase(gmTakeDamageBase* target) {
  // Unlike Add, this does not look for an existing entry, so the same target added twice takes
  // two.
  return Append(target, 0, 0);
}

bool gmTakeDamageListWithHitLocation::IsExist(const gmTakeDamageBase* target) const {
  return Find(target) >= 0;
}

std::int32_t gmTakeDamageListWithHitLocation::GetMask(const gmTakeDamageBase* target) const {
  const int at = Find(target);
  // A listed target can also have mask 0, so only IsExist tells the two cases apart.
  return at >= 0 ? m_masks[static_cast<std::size_t>(at)] : 0;
}
