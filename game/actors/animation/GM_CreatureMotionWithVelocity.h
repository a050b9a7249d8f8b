// Velocity from the change of position between frames. The first update after Initialise only notes the
// position, so a creature's first velocity is zero wherever it stands.
#pragma once
#include "game/actors/animation/GM_CreatureMotion.h"

class gmCreatureMotionWithVelocity : public gmCreatureMotion {
 public:
  void Update(gmCreatureBase* creature, float dt) override;
  const mlVector3D& GetVelocity() const override { return m_velocity; }
  void Initialise() override;

 private:
  mlVector3D m_velocity = mlVector3DZero;
  mlVector3D m_lastPosition = mlVector3DZero;
  bool m_havePosition = false;
};
