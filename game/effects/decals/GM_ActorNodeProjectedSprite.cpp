/*
 * Moves an enabled sprite to the x and y of a skeleton node's world position, dropping the height.
 */
#include "game/effects/decals/GM_ActorNodeProjectedSprite.h"

#include "animation/AN_AnimationActor.h"
#include "game/effects/decals/GM_ProjectedSprite.h"

void gmActorNodeProjectedSprite::Update(anAnimationActor* actor) {
  if (m_sprite == nullptr || !m_sprite->IsEnabled() || actor == nullptr || m_node == nullptr) return;
  const mlVector3D p = actor->GetWorldSpacePosition(m_node);
  m_sprite->SetGroundPosition(p.x, p.y);
}
