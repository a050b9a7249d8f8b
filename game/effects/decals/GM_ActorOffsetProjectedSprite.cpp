/*
 * Places an enabled sprite by passing its offset through the actor's transform.
 */
#include "game/effects/decals/GM_ActorOffsetProjectedSprite.h"

#include "animation/AN_AnimationActor.h"
#include "foundation/maths/ML_Transform.h"
#include "game/effects/decals/GM_ProjectedSprite.h"

void gmActorOffsetProjectedSprite::Update(anAnimationActor* actor) {
  if (m_sprite == nullptr || !m_sprite->IsEnabled()) return;
  // With a transform that just moves by (10, 5, 3), an offset of (1, 2) lands at (11, 7).
  mlVector3D p(m_offset.x, m_offset.y, 0.0f);
  if (actor != nullptr)
    if (const mlTransform* transform = actor->GetLocalToParentTransform()) p = transform->TransformPoint(p);
  m_sprite->SetGroundPosition(p.x, p.y);
}
