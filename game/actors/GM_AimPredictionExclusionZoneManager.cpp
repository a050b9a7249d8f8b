/*
 * Counts users of one shared zone database, so that it exists just while the count is above zero.
 */
#include "game/actors/GM_AimPredictionExclusionZoneManager.h"

#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/world/GM_TriggerObjectDatabase.h"

int gmAimPredictionExclusionZoneManager::s_references = 0;
gmTriggerObjectDatabase* gmAimPredictionExclusionZoneManager::s_database = nullptr;

void gmAimPredictionExclusionZoneManager::AddReference() {
  // The old count is tested: going from 0 to 1 loads, from 1 to 2 only counts.
  if (s_references++ > 0) return;
  s_database = new gmTriggerObjectDatabase;
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  // Without an episode, or with a negative episode number, the directory passed is empty.
  const std::string directory =
      episode != nullptr && episode->GetEpisode() >= 0 ? std::string(episode->GetEpisodeDirectoryName().c_str()) : "";
  s_database->Load(c_databaseName, directory);
}

void gmAimPredictionExclusionZoneManager::RemoveReference() {
  // A surplus release is ignored, so the count cannot go below zero.
  if (s_references <= 0) return;
  if (--s_references > 0) return;
  delete s_database;
  s_database = nullptr;
}
