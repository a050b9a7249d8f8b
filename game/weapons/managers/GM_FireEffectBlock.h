// The parameter block of a weapon's muzzle effect, laid out as the slots of the fire list: where the gun is,
// the way it points (its orientation's X axis) and its orientation.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"

struct gmFireEffectBlock {
  gmStoredParameter<mlVector3D> position = mlVector3DZero;
  gmStoredParameter<mlVector3D> forward = mlVectorX;
  gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;

  // The muzzle at the gun.
  void Place(const mlVector3D& gunPosition, const mlQuaternion& gunOrientation) {
    position = gunPosition;
    forward = gunOrientation.TransformVectorX();
    orientation = gunOrientation;
  }
};

static_assert(gmBlockMatches<gmFireEffectBlock>(s_FireEffectParametersDescription));
