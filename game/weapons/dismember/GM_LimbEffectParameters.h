// The parameter blocks of the dismemberment's effects, laid out as the slots of their actual lists: a limb's
// effect follows the limb and its parent (the body limb); the explosion's effect sits where the blast pushes
// from.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"

struct gmLimbEffectParameters {
  gmStoredParameter<mlVector3D> position = mlVector3DZero;
  gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
  gmStoredParameter<mlVector3D> parentPosition = mlVector3DZero;
  gmStoredParameter<mlQuaternion> parentOrientation = mlQuaternionIdentity;
};
static_assert(gmBlockMatches<gmLimbEffectParameters>(s_LimbEffectParametersDescription));

struct gmDismemberEffectParameters {
  gmStoredParameter<mlVector3D> position = mlVector3DZero;
  gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
};
static_assert(gmBlockMatches<gmDismemberEffectParameters>(s_DismemberEffectParametersDescription));
