/*
 * The first update after activation is counted and ends the UI; later ones return false uncounted.
 */
#include "game/ui/GM_UISystemBase.h"

bool gmUISystemBase::Update(float) {
  if (!m_active) return false;
  ++m_updates;
  m_active = false;
  return m_active;
}

void gmUISystemBase::Render() {
  ++m_renders;
}
