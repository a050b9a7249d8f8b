// The point a patrolling sentry looks at while it stands at its node.
#pragma once
#include "game/actors/GM_Positionable.h"

class gmSentryPositionToFace : public gmPositionable {
 public:
  mlVector3D GetPosition() const override { return position; }
  mlQuaternion GetOrientation() const override { return mlQuaternionIdentity; }

  mlVector3D position = mlVector3DZero;
};
