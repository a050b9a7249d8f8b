/*
 * Owns the one player creature and passes the frame's time on to it; without a creature, an update
 * does nothing.
 */
#include "game/flow/GM_PlayerManager.h"

#include "game/flow/GM_CallRecord.h"
#include "game/flow/GM_MorphonCreature.h"

// Defined where gmMorphonCreature is a complete type, which the unique_ptr needs to delete it.
std::unique_ptr<gmMorphonCreature> gmPlayerManager::s_player;

void gmPlayerManager::SetPlayer(std::unique_ptr<gmMorphonCreature> creature) {
  // A creature already held is destroyed here.
  s_player = std::move(creature);
}

gmMorphonCreature* gmPlayerManager::GetPlayer(int player) {
  return player == 0 ? s_player.get() : nullptr;
}

void gmPlayerManager::Update(float dt) {
  if (s_player) s_player->Update(dt);
}

void gmPlayerManager::Clear() {
  s_player.reset();
}

void gmPlayerManager::ClearContextMessages() {
  gmCallRecord::Note("gmPlayerManager::ClearContextMessages");
}

void gmPlayerManager::UpdateContextMessages() {
  gmCallRecord::Note("gmPlayerManager::UpdateContextMessages");
}
