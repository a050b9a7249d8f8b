// A sound that fills a sphere around the inner behaviour's point: heard from the surface point toward the
// listener, or from the listener's own place inside it.
#pragma once
#include "sound/library/AU_ChainedPositionBehaviour.h"

class auSpherePositionBehaviour : public auChainedPositionBehaviour {
 public:
  auSpherePositionBehaviour(auPositionBehaviour* inner, float radius)
      : auChainedPositionBehaviour(inner), m_radius(radius) {}

  mlVector3D CalculatePosition() const override;

 private:
  float m_radius;
};
