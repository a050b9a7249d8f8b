/*
 * Keeps struck targets and their type words in two parallel arrays, where only the entries below
 * m_count are in use.
 */
#include "game/weapons/damage/GM_TakeDamageList.h"

#include "game/actors/GM_CreatureBase.h"

void gmTakeDamageList::Create(int n) {
  // A negative n becomes 0; cast to size_t it would ask for an enormous array.
  m_capacity = n > 0 ? n : 0;
  m_count = 0;
  m_entries.assign(static_cast<std::size_t>(m_capacity), nullptr);
  m_creatureTypes.assign(static_cast<std::size_t>(m_capacity), 0);
}

void gmTakeDamageList::Delete() {
  m_capacity = 0;
  m_count = 0;
  m_entries.clear();
  // clear alone keeps the allocation; this asks for it to be released.
  m_entries.shrink_to_fit();
  m_creatureTypes.clear();
  m_creatureTypes.shrink_to_fit();
}

void gmTakeDamageList::Clear() {
  for (gmTakeDamageBase*& entry : m_entries) entry = nullptr;
  for (std::uint64_t& type : m_creatureTypes) type = 0;
  m_count = 0;
}

bool gmTakeDamageList::Append(gmTakeDamageBase* target, std::uint64_t creatureType) {
  // A full list refuses rather than grows, and before Create every append fails. Duplicates are
  // not looked for, so callers ask IsExist first.
  if (target == nullptr || m_count >= m_capacity) return false;
  m_entries[static_cast<std::size_t>(m_count)] = target;
  m_creatureTypes[static_cast<std::size_t>(m_count)] = creatureType;
  ++m_count;
  return true;
}

bool gmTakeDamageList::Add(gmCreatureBase* creature) {
  return creature != nullptr && Append(creature, creature->GetCreatureType());
}

bool gmTakeDamageList::AddAsTakeDamageBase(gmTakeDamageBase* target) {
  return Append(target, 0);
}

bool gmTakeDamageList::IsExist(const gmTakeDamageBase* target) const {
  if (target == nullptr) return false;
  for (int i = 0; i < m_count; ++i)
    if (m_entries[static_cast<std::size_t>(i)] == target) return true;
  return false;
}
