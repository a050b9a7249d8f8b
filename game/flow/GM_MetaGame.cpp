/*
 * Holds the game's progress in static values: completed episodes as one bit each in a 64-bit word,
 * attached companions by slot, and the level's companions as a set of bits. The episode and slot
 * accessors check their index: outside the range a read gives false or 0 and a write is dropped.
 */
#include "game/flow/GM_MetaGame.h"

#include "game/flow/GM_CallRecord.h"
#include "game/flow/GM_Game.h"

bool gmMetaGame::s_started = false;
int gmMetaGame::s_gameMode = 0;
int gmMetaGame::s_episode = 0;
int gmMetaGame::s_lastSaves = 0;
std::uint64_t gmMetaGame::s_completedEpisodes = 0;
float gmMetaGame::s_vitrionFraction = 1.0f;
std::uint64_t gmMetaGame::s_attachedGizmites[c_gizmiteSlots] = {};
std::uint64_t gmMetaGame::s_levelGizmites = 0;

void gmMetaGame::Startup() {
  s_started = true;
  // Game mode, episode and last-save count are not reset here and keep their values over a
  // restart.
  s_completedEpisodes = 0;
  s_vitrionFraction = 1.0f;
  for (std::uint64_t& gizmite : s_attachedGizmites) gizmite = 0;
  s_levelGizmites = 0;
}

void gmMetaGame::Shutdown() {
  s_started = false;
}

void gmMetaGame::Update(float) {
  gmCallRecord::Note("gmMetaGame::Update");
}

void gmMetaGame::ExitEpisode() {
  gmCallRecord::Note("gmMetaGame::ExitEpisode");
  if (gmGame* game = gmGame::GetInstance()) game->RequestExit();
}

void gmMetaGame::ResetEpisode(bool) {
  gmCallRecord::Note("gmMetaGame::ResetEpisode");
}

void gmMetaGame::SynchroniseLastSave() {
  ++s_lastSaves;
}

bool gmMetaGame::IsEpisodeCompleted(int episode) {
  // The range test comes first because shifting a 64-bit word by 64 or more, or by a negative
  // count, is undefined.
  return episode >= 0 && episode < 64 && (s_completedEpisodes >> episode & 1u) != 0;
}

void gmMetaGame::SetEpisodeCompleted(int episode, bool completed) {
  if (episode < 0 || episode >= 64) return;
  // The one must be 64 bits wide to reach episodes above 31. Episode 3 gives 8, which is either
  // added or masked out, leaving the other episodes as they were.
  const std::uint64_t bit = std::uint64_t{1} << episode;
  s_completedEpisodes = completed ? s_completedEpisodes | bit : s_completedEpisodes & ~bit;
}

std::uint64_t gmMetaGame::GetAttachedGizmite(int slot) {
  return slot >= 0 && slot < c_gizmiteSlots ? s_attachedGizmites[slot] : 0;
}

void gmMetaGame::SetAttachedGizmite(int slot, std::uint64_t gizmite) {
  if (slot >= 0 && slot < c_gizmiteSlots) s_attachedGizmites[slot] = gizmite;
}
