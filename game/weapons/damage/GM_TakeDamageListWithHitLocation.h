// The targets one explosion has already struck, each with the hit-location bits it was struck through, so
// that a creature is damaged once through its body and at most once more through an upper- or lower-body
// hit location.
#pragma once
#include <cstdint>
#include <vector>

class gmCreatureBase;
class gmTakeDamageBase;

class gmTakeDamageListWithHitLocation {
 public:
  gmTakeDamageListWithHitLocation() = default;

  // Capacity n, every entry empty, count 0.
  void Create(int n);
  // Every entry, type word and mask emptied; count 0.
  void Clear();
  // A listed creature gains the mask's bits (true); else it is appended with its creature-type word and the
  // mask when there is room (true); false when full (or for null).
  bool Add(gmCreatureBase* creature, std::int32_t mask);
  // Appends any damage taker with type word 0 and mask 0; false when full (or for null).
  bool AddAsTakeDamageBase(gmTakeDamageBase* target);
  bool IsExist(const gmTakeDamageBase* target) const;
  // The hit-location bits of a listed target (0 when not listed).
  std::int32_t GetMask(const gmTakeDamageBase* target) const;

  int GetCapacity() const { return m_capacity; }
  int GetCount() const { return m_count; }

 private:
  int Find(const gmTakeDamageBase* target) const;
  bool Append(gmTakeDamageBase* target, std::uint64_t creatureType, std::int32_t mask);

  int m_capacity = 0;
  int m_count = 0;
  std::vector<gmTakeDamageBase*> m_entries;
  std::vector<std::uint64_t> m_creatureTypes;
  std::vector<std::int32_t> m_masks;
};
