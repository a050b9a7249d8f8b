// The state of one portal walk: the eye, the stack of frustums narrowed at each portal passed, the portals
// they were made through, and the steps the walk may still take.
#pragma once
#include "foundation/maths/ML_Frustum.h"
#include "foundation/maths/ML_Vector3D.h"

class gxCellManager;
struct gxPortal;

struct gxPortalCullInfo {
  static constexpr int kMaximumDepth = 32;
  // Cells a walk may enter (the same cell counting each time): crafted portal graphs would otherwise take
  // time exponential in their size.
  static constexpr int kStepBudget = 4096;

  gxCellManager* manager = nullptr;
  mlVector3D eyePosition;
  mlVector3D viewDirection;
  // Frustums on the stack; entry 0 is the camera's.
  int depth = 1;
  mlxFrustum frustumStack[kMaximumDepth];
  // Entry d: the portal through which frustum d was made (entry 0 none).
  const gxPortal* portalStack[kMaximumDepth] = {};
  int stepsLeft = kStepBudget;
};
