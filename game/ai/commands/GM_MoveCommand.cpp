/*
 * Supplies the shared fallbacks of the movement commands. A start with a target drops the target
 * and goes through the virtual path-only start, while the mixer and facing lookups give null or
 * the X axis when what they need is missing.
 */
#include "game/ai/commands/GM_MoveCommand.h"

#include "animation/AN_AnimationActor.h"
#include "foundation/maths/ML_Transform.h"
#include "game/actors/actors/GM_ActorSimple.h"

void gmMoveCommand::Start(utPathResult* path, gmPositionable*) {
  Start(path);
}

gmAnimationMixer* gmMoveCommand::Mixer() const {
  return GetActor() != nullptr ? GetActor()->GetMixer() : nullptr;
}

mlVector3D gmMoveCommand::Facing() const {
  const anAnimationActor* node = GetAnimActor();
  const mlTransform* transform = node != nullptr ? node->GetLocalToParentTransform() : nullptr;
  if (transform == nullptr) return mlVectorX;
  mlVector3D x = transform->GetMatrix().row0;
  x.spare = 0.0f;
  const float scale = transform->GetScale();
  // Dividing by the scale undoes its stretch of the row: at scale 2 the row is multiplied by 0.5.
  if (scale != 1.0f) x *= 1.0f / scale;
  return x;
}
