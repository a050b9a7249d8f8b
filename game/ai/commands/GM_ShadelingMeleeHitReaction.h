// The soldiers' reaction to a melee hit. Least form (see gmRecordedCommand).
#pragma once
#include "game/ai/commands/GM_RecordedCommand.h"
#include "foundation/maths/ML_Vector3D.h"

class gmShadelingMeleeHitReaction : public gmRecordedCommand {
 public:
  explicit gmShadelingMeleeHitReaction(gmActorSimple* actor) : gmRecordedCommand(actor, "gmShadelingMeleeHitReaction") {}
  void Start(const mlVector3D& impulse, float damage);
  const mlVector3D& GetImpulse() const { return m_impulse; }
  // The direction of the latest hit, from which the next reaction chooses its side. Least form: it keeps the
  // direction and notes "gmShadelingMeleeHitReaction::ChooseHitAnimID"; the sides' animations come later.
  void ChooseHitAnimID(const mlVector3D& direction);
  const mlVector3D& GetHitDirection() const { return m_hitDirection; }

 private:
  mlVector3D m_impulse = mlVector3DZero;
  mlVector3D m_hitDirection = mlVector3DZero;
};
