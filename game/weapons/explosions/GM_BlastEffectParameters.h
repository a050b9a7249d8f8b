// The parameter block of the explosion and EMP blast effects, laid out as the slots of their actual list
// ("Position", "Size3D", "Size", "InvLife"): where the blast is, how big it is now, and how much of its
// reach is still to come.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/effects/parameters/GM_ValueParameter.h"

struct gmBlastEffectParameters {
  gmStoredParameter<mlVector3D> position = mlVector3DZero;
  gmStoredParameter<mlVector3D> size3D = mlVector3DZero;
  gmFloatParameter size = 0.0f;
  gmFloatParameter invLife = 0.0f;
};
static_assert(gmBlockMatches<gmBlastEffectParameters>(s_EMPBlastParametersDescription));
