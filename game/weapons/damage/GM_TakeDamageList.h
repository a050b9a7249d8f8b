// The targets one damage volume has already struck, so that each is damaged once: a fixed number of
// entries, filled from the front, each with the creature-type word of a target added as a creature.
#pragma once
#include <cstdint>
#include <vector>

class gmCreatureBase;
class gmTakeDamageBase;

class gmTakeDamageList {
 public:
  // Capacity and count 0.
  gmTakeDamageList() = default;

  // Capacity n, both arrays made (their entries empty), count 0.
  void Create(int n);
  // Capacity and count 0, the arrays freed.
  void Delete();
  // Every entry emptied, count 0.
  void Clear();
  // Appends the creature with its creature-type word; false when the list is full (or for null).
  bool Add(gmCreatureBase* creature);
  // Appends any damage taker with type word 0; false when full (or for null).
  bool AddAsTakeDamageBase(gmTakeDamageBase* target);
  // Whether a used entry holds the target.
  bool IsExist(const gmTakeDamageBase* target) const;

  int GetCapacity() const { return m_capacity; }
  int GetCount() const { return m_count; }
  gmTakeDamageBase* GetEntry(int index) const { return m_entries[static_cast<std::size_t>(index)]; }
  std::uint64_t GetCreatureType(int index) const { return m_creatureTypes[static_cast<std::size_t>(index)]; }

 private:
  bool Append(gmTakeDamageBase* target, std::uint64_t creatureType);

  int m_capacity = 0;
  int m_count = 0;
  std::vector<gmTakeDamageBase*> m_entries;
  std::vector<std::uint64_t> m_creatureTypes;
};
