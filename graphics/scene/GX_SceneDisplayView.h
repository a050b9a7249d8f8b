// The current view as the render device, the game's drawing code and the motion interpolators read it: set
// by the scene display being culled or drawn (and restored when a nested display ends).
#pragma once
#include "foundation/maths/ML_Matrix3x4.h"

class gxSceneDisplay;

extern gxSceneDisplay* g_currentSceneDisplay;
extern mlMatrix3x4 g_worldToCameraSpace;
// The camera node's axes (+x view direction, +y left, +z up) to camera space (x right, y up, z depth).
extern mlMatrix3x4 g_cameraLocalToCameraSpace;
extern float g_ps2CurrentTanHalfFOV;
// Radians.
extern float g_ps2CurrentFieldOfView;
extern float g_ps2CurrentNearClip;
extern float g_ps2CurrentFarClip;
// Viewport height over width, times the display mode's pixel aspect.
extern float g_ps2CurrentAspectRatio;
extern bool g_parallelProjection;
extern float g_halfParallelFrustumWidth;
// Tangent of half the field of view over that of the second field's camera; 1.0 outside a dual-field render.
extern float g_ps2CurrentTanHalfFOV_camera1camera2ratio;

// The display being culled or drawn, null outside.
gxSceneDisplay* gxGetSceneDisplay();
gxSceneDisplay* gxGetSceneDisplayPtr();
