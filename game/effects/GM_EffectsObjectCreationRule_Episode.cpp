/*
 * Compares the meta game's current episode with the stored one, so the episode data must exist
 * before the rule is asked.
 */
#include "game/effects/GM_EffectsObjectCreationRule_Episode.h"

#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"

bool gmEffectsObjectCreationRule_Episode::operator()() const {
  return gmMetaGame::GetEpisodeData()->GetEpisode() == m_episode;
}

gmEffectsObjectCreationRule* gmEffectsObjectCreationRule_Episode::Clone() const {
  return new gmEffectsObjectCreationRule_Episode(m_episode);
}
