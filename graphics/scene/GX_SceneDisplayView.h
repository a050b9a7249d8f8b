// The current view as the render device, the game's drawing code and the motion interpolators read it: set
// by the scene display being culled or drawn (and restored when a nested display ends).
#pragma once
#include "foundation/maths/ML_Matrix3x4.h"
// The projection state (tangent of half the field of view, clip distances, aspect, parallel projection) is
// the render device's.
#include "graphics/device/GX_PS2CameraContext.h"

class gxSceneDisplay;

extern gxSceneDisplay* g_currentSceneDisplay;
extern mlMatrix3x4 g_worldToCameraSpace;
// The camera node's axes (+x view direction, +y left, +z up) to camera space (x right, y up, z depth).
extern mlMatrix3x4 g_cameraLocalToCameraSpace;

// The display being culled or drawn, null outside.
gxSceneDisplay* gxGetSceneDisplay();
gxSceneDisplay* gxGetSceneDisplayPtr();
