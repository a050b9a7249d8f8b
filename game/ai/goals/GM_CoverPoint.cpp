/*
 * Keeps a single holder per cover point and tests positions against it.
 */
#include "game/ai/goals/GM_CoverPoint.h"

void gmCoverPoint::Allocate(gmCreatureBase* c) {
  if (m_holder == nullptr) m_holder = c;
}

void gmCoverPoint::Release(gmCreatureBase* c) {
  if (m_holder == c) m_holder = nullptr;
}

bool gmCoverPoint::ProvidesCoverAt(const mlVector3D&, const mlVector3D& position) const {
  if (m_type == c_typeNone) return false;
  const float dx = position.x - m_position.x;
  const float dy = position.y - m_position.y;
  // An offset of (0.2, 0.1) gives 0.05 and is in cover; (0.2, 0.2) gives 0.08 and is not.
  return dx * dx + dy * dy < c_coverRadiusSquared;
}
