#include "game/ai/commands/GM_ShadelingMeleeHitReaction.h"

#include <string>
void gmShadelingMeleeHitReaction::Start(const mlVector3D& impulse, float damage) {
  m_impulse = impulse;
  Started("Start " + std::to_string(static_cast<int>(damage)));
}
