/*
 * Stores the curve before noting the start, replacing the one from the previous jump.
 */
#include "game/ai/commands/GM_ShadelingJump.h"

void gmShadelingJump::Start(const utCubicBezierData& curve) {
  m_curve = curve;
  Started("Start");
}
