/*
 * Walks the players' creatures and tests their distance to a point. The place in the walk is kept
 * by gmPlayerManager, so a visitor must not start a walk of its own.
 */
#include "game/world/GM_IncidentalPlayers.h"

#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_Player.h"
#include "game/player/GM_PlayerManager.h"

gmMorphonCreature* gmIncidentalPlayers::NextCreature(bool first) {
  // Players without a creature are passed over.
  for (gmPlayer* p = first ? gmPlayerManager::GetFirstPlayer() : gmPlayerManager::GetNextPlayer(); p != nullptr;
       p = gmPlayerManager::GetNextPlayer()) {
    if (p->GetCreature() != nullptr) return p->GetCreature();
  }
  return nullptr;
}

bool gmIncidentalPlayers::Within(const gmMorphonCreature& creature, const mlVector3D& point, float distanceSquared) {
  const mlVector3D offset = creature.GetPosition() - point;
  // The product is the squared length: for a radius of 5 pass 25, and a creature exactly 5 away is
  // outside.
  return offset * offset < distanceSquared;
}

gmMorphonCreature* gmIncidentalPlayers::FirstWithin(const mlVector3D& point, float distanceSquared) {
  gmMorphonCreature* found = nullptr;
  for (gmMorphonCreature* c = NextCreature(true); c != nullptr; c = NextCreature(false)) {
    if (found == nullptr && Within(*c, point, distanceSquared)) found = c;
  }
  return found;
}

gmMorphonCreature* gmIncidentalPlayers::First() {
  gmPlayer* p = gmPlayerManager::GetFirstPlayer();
  // Unlike the walk, this does not go on to a second player when the first has no creature.
  return p != nullptr ? p->GetCreature() : nullptr;
}
