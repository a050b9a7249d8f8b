/*
 * Turns the Gizmites linked to the character into multipliers for weapon range, melee damage and
 * the Vitrion maximum. Each method walks the character's slots through the episode data and takes
 * the matching tuning from the static data. No result is stored, so a changed link counts from the
 * next call, and the meta game's data must exist before the first one.
 */
#include "game/flow/metagame/GM_MetaGameBonusModifiers.h"

#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameGizmiteStaticData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"

#include <array>

namespace gmMetaGameBonusModifiersImpl {

constexpr int kSlots = gmMetaGameHeliantData::c_slotCount;
// A team adds its bonus once two of its Gizmites are linked.
constexpr int kTeamMembersForBonus = 2;

// Gives null when the static data has no record for what the slot holds; callers test for that and
// let the slot add nothing.
const gmMetaGameGizmiteStaticData* LinkedTuning(int slot) {
  const std::uint64_t id = gmMetaGame::GetEpisodeData()->GetHeliantData()->GetAttachedGizmite(slot);
  return gmMetaGame::GetStaticData()->GetGizmiteStaticData(id);
}

}  // namespace gmMetaGameBonusModifiersImpl

float gmMetaGameBonusModifiers::GetTotalRangedWeaponDistanceBonusMultiplier() const {
  using namespace gmMetaGameBonusModifiersImpl;
  const gmMetaGameHeliantData* heliant = gmMetaGame::GetEpisodeData()->GetHeliantData();
  for (int slot = 0; slot < kSlots; ++slot)
    if (heliant->GetAttachedGizmite(slot) == c_rangeGizmite) return 1.0f;
  // The loss comes from the range Gizmite's own record even though it is not linked: a stored
  // bonus of 0.25 gives 0.75.
  return 1.0f - gmMetaGame::GetStaticData()->GetGizmiteStaticData(c_rangeGizmite)->m_rangeBonus;
}

float gmMetaGameBonusModifiers::GetTotalMeleeDamageBonusMultiplier() const {
  using namespace gmMetaGameBonusModifiersImpl;
  float multiplier = 1.0f;
  for (int slot = 0; slot < kSlots; ++slot)
    if (const gmMetaGameGizmiteStaticData* tuning = LinkedTuning(slot)) multiplier += tuning->m_meleeDamageBonus;
  return multiplier;
}

float gmMetaGameBonusModifiers::GetHealthBonusMultiplier() const {
  using namespace gmMetaGameBonusModifiersImpl;
  std::array<int, gmMetaGameStaticData::c_teamCount> members{};
  for (int slot = 0; slot < kSlots; ++slot) {
    const gmMetaGameGizmiteStaticData* tuning = LinkedTuning(slot);
    // The team number indexes the array below, so one outside the range must be skipped first.
    if (tuning == nullptr || tuning->m_team < 0 || tuning->m_team >= gmMetaGameStaticData::c_teamCount) continue;
    ++members[static_cast<std::size_t>(tuning->m_team)];
  }
  float multiplier = 1.0f;
  for (int team = 0; team < gmMetaGameStaticData::c_teamCount; ++team) {
    // With three Gizmites of one team and one of another linked, the first team adds its bonus
    // once and the second adds nothing.
    if (members[static_cast<std::size_t>(team)] >= kTeamMembersForBonus)
      multiplier += gmMetaGame::GetStaticData()->GetGizmiteTeamStaticData(team)->m_vitrionMaximumBonus;
  }
  return multiplier;
}
