// The camera the drawing tests and the geometry fuzz target look through: at the origin down +z, 90 degrees
// across a 640 x 448 frame with square pixels (one unit at distance one is 320 pixels), near 1 and far 100,
// model space the camera's. Header-only.
#pragma once
#include "foundation/maths/ML_Matrix4x4.h"
#include "graphics/device/GX_PS2CameraContext.h"

#include <array>
#include <cmath>

// The projection and the camera context; camera 2 is camera 1 times `camera2`.
inline void tsSetSquareCamera(const mlMatrix4x4& camera2 = mlMatrix4x4Identity) {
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
}

// The same, with the camera and context-load matrices uploaded into the open list.
inline void tsLoadSquareCamera(const mlMatrix4x4& camera2 = mlMatrix4x4Identity) {
  tsSetSquareCamera(camera2);
  LoadMicrocodeContext();
}

// Where a camera-space point lands on the frame under that camera.
inline std::array<int, 2> tsSquareCameraPixel(float x, float y, float z) {
  return {static_cast<int>(std::lround(320.0f + 320.0f * x / z)),
          static_cast<int>(std::lround(224.0f - 320.0f * y / z))};
}
