// The medium cloned soldier with its shield; also the grenade soldier.
// Stand-in: an AI creature of its type bits with bodies from its actor pool, and its equipment word from its
// data ("HasShield" bit 0x1, "HasGrenades" bit 0x2; also its traits' flags), read once at construction; its
// behaviour comes with its own subsystem.
#pragma once
#include "game/ai/creature/GM_CreatureAI.h"

class gmCreatureMediumGrunt : public gmCreatureAI {
 public:
  static constexpr std::uint64_t c_creatureType = 0x800ull;
  static constexpr std::uint32_t c_equipShield = 0x1u;
  static constexpr std::uint32_t c_equipGrenades = 0x2u;

  explicit gmCreatureMediumGrunt(const dbObject* object);

  std::uint32_t GetEquipment() const { return m_equipment; }

 private:
  std::uint32_t m_equipment = 0;
};
