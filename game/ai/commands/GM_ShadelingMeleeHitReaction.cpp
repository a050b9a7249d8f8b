/*
 * Keeps the latest impulse and hit direction; choosing a direction is noted but does not start the
 * reaction.
 */
#include "game/ai/commands/GM_ShadelingMeleeHitReaction.h"

#include <string>
void gmShadelingMeleeHitReaction::Start(const mlVector3D& impulse, float damage) {
  m_impulse = impulse;
  // The cast drops the fraction, so damage 12.7 is noted as "Start 12".
  Started("Start " + std::to_string(static_cast<int>(damage)));
}

void gmShadelingMeleeHitReaction::ChooseHitAnimID(const mlVector3D& direction) {
  m_hitDirection = direction;
  Note("ChooseHitAnimID");
}
