// The destruction tuning the demolish logic reads: whether props break, and the random launch of their pieces.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

struct gmDestructoTweakers {
  bool enabled = true;
  mlVector3D launchForceMin{-130.0f, -130.0f, 0.0f};
  mlVector3D launchForceMax{130.0f, 130.0f, 100.0f};
  mlVector3D forcePointMin{-2.0f, -2.0f, -2.0f};
  mlVector3D forcePointMax{2.0f, 2.0f, 2.0f};
  mlVector3D launchForceBias{0.0f, 0.0f, 100.0f};
};

extern gmDestructoTweakers g_destructoTweakers;
