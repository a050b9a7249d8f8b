// Where the player robot starts: 14 units in front of the warp gate it last used (of the episode's directory,
// the ordinary or the alternative one), facing the way the gate faces; the gate opens for it when `spawn` is
// set. Without such a gate: the origin, the identity, and null.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"

class gmCreatureBase;
class gmCreatureWarpGate;
class gmPositionable;

static constexpr float c_warpgateStartDistance = 14.0f;

// The object whose frame script-local cut-scene coordinates use (the gate the robot last started at, or
// what a cut scene chose); null when none.
extern gmPositionable* g_cutsceneReferencePos;

gmCreatureWarpGate* gmMorphonCreature_ComputeWarpgateStartInfo(mlVector3D& position, mlQuaternion& orientation,
                                                               bool spawn);
// The same over the creatures from `first` on (in the creature system's order).
gmCreatureWarpGate* gmMorphonCreature_ComputeWarpgateStartInfoFrom(gmCreatureBase* first, mlVector3D& position,
                                                                   mlQuaternion& orientation, bool spawn);
