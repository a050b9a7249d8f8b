// The camera the drawing tests and the geometry fuzz target look through: at the origin down +z, 90 degrees
// across a 640 x 448 frame with square pixels, near 1 and far 100, model space the camera's. Uploads the
// camera and context-load matrices into the open list. Header-only.
#pragma once
#include "foundation/maths/ML_Matrix4x4.h"
#include "graphics/device/GX_PS2CameraContext.h"

// Camera 2 is camera 1 times `camera2`.
inline void tsLoadSquareCamera(const mlMatrix4x4& camera2 = mlMatrix4x4Identity) {
  g_ps2CurrentTanHalfFOV = 1.0f;
  g_ps2CurrentAspectRatio = 448.0f / 640.0f;
  g_ps2CurrentNearClip = 1.0f;
  g_ps2CurrentFarClip = 100.0f;
  g_ps2ProjectionToDevice_ScaleX = 320.0f;
  g_ps2ProjectionToDevice_ScaleY = 224.0f;
  g_ps2ProjectionToDevice_OffsetX = 2048.0f;
  g_ps2ProjectionToDevice_OffsetY = 2048.0f;
  SetupSonyCameraContext();
  gxPS2Internal_SetModelToCamera(mlMatrix4x4Identity, camera2);
  LoadMicrocodeContext();
}
