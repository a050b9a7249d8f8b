// The soldiers' reaction to a melee hit. Least form (see gmRecordedCommand).
#pragma once
#include "game/ai/commands/GM_RecordedCommand.h"
#include "foundation/maths/ML_Vector3D.h"

class gmShadelingMeleeHitReaction : public gmRecordedCommand {
 public:
  explicit gmShadelingMeleeHitReaction(gmActorSimple* actor) : gmRecordedCommand(actor, "gmShadelingMeleeHitReaction") {}
  void Start(const mlVector3D& impulse, float damage);
  const mlVector3D& GetImpulse() const { return m_impulse; }

 private:
  mlVector3D m_impulse = mlVector3DZero;
};
