/*
 * Gives damage for either of two area damage sets, scaled by a multiplier for certain airborne
 * targets. The creature's type and, for some types, its AI state decide whether the multiplier
 * applies; the distance falloff is the plain area one. Loading fills both sets through the shared
 * span reader.
 */
#include "game/weapons/attributes/GM_WeaponDamageAttribute_AreaFlakBurst.h"

#include "game/actors/GM_CreatureBase.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/weapons/attributes/GM_WeaponAttributeReader.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_Area.h"

namespace gmWeaponDamageAttribute_AreaFlakBurstImpl {

// Creature type masks; the last two combine two bits each, one per type.
constexpr std::uint64_t c_jetSniper = 0x40000;
constexpr std::uint64_t c_dropShipOrDrone = 0x1200000;
constexpr std::uint64_t c_flyingBosses = 0xc000000;
// The AI state flags set while the jet sniper flies and while a boss is in its flying state.
constexpr std::uint64_t c_jetSniperFlying = 0x1000000;
// These are AI state bits, a separate set from the type masks above: 0x1000000 also occurs inside
// the drop ship and drone mask, but means something else there.
constexpr std::uint64_t c_bossFlying = 0x800;

// A creature that is not a gmCreatureAI, or a null one, counts as not having the flag, so it takes
// unscaled damage.
bool StateFlag(const gmCreatureBase* creature, std::uint64_t flag) {
  const auto* ai = dynamic_cast<const gmCreatureAI*>(creature);
  return ai != nullptr && ai->IsStateFlagSet(flag);
}

}  // namespace gmWeaponDamageAttribute_AreaFlakBurstImpl

float gmWeaponDamageAttribute_AreaFlakBurst::GetDamageValue(mlVector3D first, mlVector3D second, float radius,
                                                            gmCreatureBase* creature) {
  return GetDamageValueByIndex(0, first, second, radius, creature);
}

float gmWeaponDamageAttribute_AreaFlakBurst::GetDamageValueByIndex(int index, mlVector3D first, mlVector3D second,
                                                                   float radius, gmCreatureBase* creature) {
  using namespace gmWeaponDamageAttribute_AreaFlakBurstImpl;
  const float min = index == 0 ? damageValueMin1 : damageValueMin2;
  const float span = index == 0 ? damageSpan1 : damageSpan2;
  const float range = index == 0 ? damageRange1 : damageRange2;
  // Stays 1 for a null creature, for other types, and for a jet sniper or boss that is not flying.
  float m = 1.0f;
  if (creature != nullptr) {
    if (creature->IsOfCreatureType(c_jetSniper)) {
      if (StateFlag(creature, c_jetSniperFlying)) m = multiplier;
    } else if (creature->IsOfCreatureType(c_dropShipOrDrone)) {
      // No state check here: these types take the multiplier at all times.
      m = multiplier;
    } else if (creature->IsOfCreatureType(c_flyingBosses)) {
      if (StateFlag(creature, c_bossFlying)) m = multiplier;
    }
  }
  // With the default fields, set 0, points 7 apart and radius 2 give d = 5 and 13.75 damage; a
  // flying boss gets 0 times that.
  return m * gmWeaponDamageAttribute_Area::Falloff((second - first).Magnitude() - radius, min, span, range);
}

// The spans are recomputed on each load, so their defaults do not survive it: a set without a max
// key ends with span 0. The other fields keep their defaults when their key is missing.
void gmWeaponDamageAttribute_AreaFlakBurst::LoadAttribute(dbObject* object) {
  gmWeaponDamageAttribute_Area::ReadSpan(object, "DamageValueMin1", "DamageValueMax1", damageValueMin1, damageSpan1);
  gmWeaponAttributeReader::ReadFloat(object, "DamageRange1", damageRange1);
  gmWeaponDamageAttribute_Area::ReadSpan(object, "DamageValueMin2", "DamageValueMax2", damageValueMin2, damageSpan2);
  gmWeaponAttributeReader::ReadFloat(object, "DamageRange2", damageRange2);
  gmWeaponAttributeReader::ReadFloat(object, "DamageSelfRange", damageSelfRange);
  gmWeaponAttributeReader::ReadFloat(object, "Multiplier", multiplier);
}
