/*
 * Heals the player character from PassiveUpdate, which the base Update calls outside its
 * activation test, so neither button nor charge matters. The constructor takes both rates from the
 * static record; without one they stay 0 and nothing is healed.
 */
#include "game/player/abilities/GM_GizmiteAbilityAutoRepair.h"

#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameGizmiteStaticData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"

gmGizmiteAbilityAutoRepair::gmGizmiteAbilityAutoRepair(gmMorphonActor* actor) : gmGizmiteAbility(c_id, actor) {
  const gmMetaGameStaticData* tuning = gmMetaGame::GetStaticData();
  const gmMetaGameGizmiteStaticData* record = tuning != nullptr ? tuning->GetGizmiteStaticData(c_id) : nullptr;
  if (record != nullptr) SetRegenRates(record->m_healthRegenPerSecond, record->m_fusebondedHealthRegenPerSecond);
}

void gmGizmiteAbilityAutoRepair::PassiveUpdate(gmMorphonData&, float dt) {
  gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  gmMetaGameHeliantData* character = episode != nullptr ? episode->GetHeliantData() : nullptr;
  // A level of 0 must stay there, or the repair would bring the character back.
  if (character == nullptr || character->GetVitrionLevel() <= 0.0f) return;
  // The rates are per second: 2 at a frame of 0.05 adds 0.1.
  character->IncrementVitrionLevel((character->IsSidekickConnected() ? m_fusebondedRegenRate : m_regenRate) * dt);
}
