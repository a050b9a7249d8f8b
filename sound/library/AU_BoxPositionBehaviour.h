// A sound that fills a placed box: heard from the box's point nearest the listener, or from the listener's
// own place inside it.
#pragma once
#include "foundation/maths/ML_Transform.h"
#include "sound/library/AU_PositionBehaviour.h"

class auBoxPositionBehaviour : public auPositionBehaviour {
 public:
  auBoxPositionBehaviour(const mlTransform& transform, const mlVector3D& halfExtents)
      : m_transform(transform), m_halfExtents(halfExtents) {}

  mlVector3D CalculatePosition() const override;

 private:
  mlTransform m_transform;
  mlVector3D m_halfExtents;
};
