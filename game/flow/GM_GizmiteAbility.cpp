/*
 * Builds a companion's ability from its identifier, reading the static record once to settle
 * whether it is a weapon.
 */
#include "game/flow/GM_GizmiteAbility.h"

#include "game/flow/GM_MetaGame.h"
#include "game/flow/GM_MetaGameGizmiteStaticData.h"
#include "game/flow/GM_MetaGameStaticData.h"

gmGizmiteAbility::gmGizmiteAbility(std::uint64_t metaGameType) : m_metaGameType(metaGameType) {
  const gmMetaGameStaticData* data = gmMetaGame::GetStaticData();
  const gmMetaGameGizmiteStaticData* record = data != nullptr ? data->GetGizmiteStaticData(metaGameType) : nullptr;
  // Without static data or a record the ability is no weapon.
  m_weapon = record != nullptr && record->m_crosshairIndex >= 1;
}
