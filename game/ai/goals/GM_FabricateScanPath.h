// The two ends of a scan sweep: either side of the centre, at right angles to the direction in the
// horizontal plane, each a fifth of the direction's length away.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

void FabricateScanPath(const mlVector3D& centre, const mlVector3D& direction, mlVector3D& a, mlVector3D& b);
