// The parameter block the player robot's three shield effects share: where the shield sits, how it turns and
// scales, and where and how hard it was last hit, laid out as the slots of the shields' actual list. The shields write
// it directly, so the one updated last in a frame decides its values.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/effects/parameters/GM_ValueParameter.h"

struct gmGizmiteShieldEffectBlock {
  gmStoredParameter<mlVector3D> position = mlVector3DZero;
  gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
  gmStoredParameter<mlVector3D> scale = mlVector3D(1.0f, 1.0f, 1.0f);
  gmStoredParameter<mlVector3D> impactDirection = mlVector3D(0.0f, 0.0f, 1.0f);
  gmFloatParameter impactIntensity = 0.0f;

  // The player robot's block.
  static gmGizmiteShieldEffectBlock& Get();
  static void Reset() { Get() = gmGizmiteShieldEffectBlock(); }
};
