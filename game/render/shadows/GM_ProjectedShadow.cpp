/*
 * Asks the shadow manager for a caster each time an enabled, lent shadow renders. It passes half
 * the movement since the last completed render, which Render keeps in m_previousPosition.
 */
#include "game/render/shadows/GM_ProjectedShadow.h"

#include "animation/AN_AnimationActor.h"
#include "foundation/maths/ML_Transform.h"
#include "game/render/shadows/GM_ShadowManager.h"

bool g_projectedShadowsEnabled = true;

// The in-use flag starts clear, so nothing renders until SetFlags adds it.
gmProjectedShadow::gmProjectedShadow(anAnimationActor* actor)
    : gmShadow(actor), m_flags(c_enabled | c_resetPosition), m_previousPosition(0.0f, 0.0f, 0.0f) {}

void gmProjectedShadow::Render() {
  if (m_actor == nullptr || !(m_flags & c_enabled) || !(m_flags & c_inUse) || !g_projectedShadowsEnabled) return;
  const mlTransform* transform = m_actor->GetLocalToParentTransform();
  const mlVector3D p = transform != nullptr ? transform->GetTranslation() : mlVector3D(0.0f, 0.0f, 0.0f);
  if (m_flags & c_resetPosition) {
    m_previousPosition = p;
    m_flags &= static_cast<std::uint8_t>(~c_resetPosition);
  }
  // The offset points backwards: moving from x = 10 to x = 14 gives -2.
  const mlVector3D offset((m_previousPosition.x - p.x) * 0.5f, (m_previousPosition.y - p.y) * 0.5f,
                          (m_previousPosition.z - p.z) * 0.5f);
  if (gmShadowManager* manager = gmShadowManager::s_instance) manager->AllocateCaster(m_actor, offset, m_intensity);
  // Updated even when there is no manager, so movement does not pile up.
  m_previousPosition = p;
}
