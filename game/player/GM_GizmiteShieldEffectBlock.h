// The parameter block the player robot's three shield effects share: where the shield sits, how it turns and
// scales, and where and how hard it was last hit. The shields write it directly, so the one updated last in a
// frame decides its values.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"

struct gmGizmiteShieldEffectBlock {
  mlVector3D position = mlVector3DZero;
  mlQuaternion orientation = mlQuaternionIdentity;
  mlVector3D scale = mlVector3D(1.0f, 1.0f, 1.0f);
  mlVector3D impactDirection = mlVector3D(0.0f, 0.0f, 1.0f);
  float impactIntensity = 0.0f;

  // The player robot's block.
  static gmGizmiteShieldEffectBlock& Get();
  static void Reset() { Get() = gmGizmiteShieldEffectBlock(); }
};
