// The projection the drawing tests use: a 90-degree camera at the origin looking down +z with square pixels
// on the 640 x 448 frame (one unit at distance one is 320 pixels), near 1, far 100, model space = camera
// space.
#pragma once
#include "graphics/device/GX_PS2CameraContext.h"

#include <array>
#include <cmath>

inline void tsSetSquareCamera() {
  g_ps2CurrentTanHalfFOV = 1.0f;
  g_ps2CurrentAspectRatio = 448.0f / 640.0f;
  g_ps2CurrentNearClip = 1.0f;
  g_ps2CurrentFarClip = 100.0f;
  g_ps2ProjectionToDevice_ScaleX = 320.0f;
  g_ps2ProjectionToDevice_ScaleY = 224.0f;
  g_ps2ProjectionToDevice_OffsetX = 2048.0f;
  g_ps2ProjectionToDevice_OffsetY = 2048.0f;
  SetupSonyCameraContext();
  gxPS2Internal_SetModelToCamera(mlMatrix4x4Identity, mlMatrix4x4Identity);
}

// Where a camera-space point lands on the frame under that camera.
inline std::array<int, 2> tsSquareCameraPixel(float x, float y, float z) {
  return {static_cast<int>(std::lround(320.0f + 320.0f * x / z)),
          static_cast<int>(std::lround(224.0f - 320.0f * y / z))};
}
