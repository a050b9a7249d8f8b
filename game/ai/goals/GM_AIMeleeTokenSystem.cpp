/*
 * Hands out a limited number of melee tokens by counting them, without recording who holds one,
 * and the newest system built becomes the instance.
 */
#include "game/ai/goals/GM_AIMeleeTokenSystem.h"

gmAIMeleeTokenSystem* gmAIMeleeTokenSystem::s_instance = nullptr;

gmAIMeleeTokenSystem::gmAIMeleeTokenSystem(int maximum) : m_maximum(maximum) {
  s_instance = this;
}

gmAIMeleeTokenSystem::~gmAIMeleeTokenSystem() {
  // Destroying an older system leaves a newer instance in place.
  if (s_instance == this) s_instance = nullptr;
}

bool gmAIMeleeTokenSystem::RequestToken() {
  if (m_tokensOut >= m_maximum) return false;
  ++m_tokensOut;
  return true;
}

void gmAIMeleeTokenSystem::ReleaseToken() {
  if (m_tokensOut > 0) --m_tokensOut;
}
