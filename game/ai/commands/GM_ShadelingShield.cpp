/*
 * Notes the shield's calls; the start ignores its speed, and an impact leaves the active state
 * alone.
 */
#include "game/ai/commands/GM_ShadelingShield.h"

#include <string>
void gmShadelingShield::Start(float) {
  Started("Start");
}

void gmShadelingShield::Stop() {
  // Noted even when the shield is already down, unlike SnapStop.
  Note("Stop");
  SetActive(false);
}

void gmShadelingShield::ApplyMeleeImpact(int impact) {
  Note("ApplyMeleeImpact " + std::to_string(impact));
}
