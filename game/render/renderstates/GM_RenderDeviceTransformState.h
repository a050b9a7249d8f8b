// A snapshot of the device's camera state (projection values, viewport, camera transforms), taken and put
// back around drawing into another target.
#pragma once
#include "foundation/maths/ML_Matrix4x4.h"
#include "graphics/device/GX_RenderDeviceTypes.h"

class gmRenderDeviceTransformState {
 public:
  void Gather();
  void Apply() const;

  float tanHalfFieldOfView = 0.0f;
  float fieldOfView = 0.0f;
  float nearClip = 0.0f;
  float farClip = 0.0f;
  float aspectRatio = 0.0f;
  gxDeviceViewport viewport = {};
  mlMatrix4x4 worldToCamera = mlMatrix4x4Identity;     // transform state 1
  mlMatrix4x4 modelToCamera = mlMatrix4x4Identity;     // transform state 5
  mlMatrix4x4 cameraToProjection = mlMatrix4x4Identity;  // transform state 2
  bool parallelProjection = false;
  float halfParallelFrustumWidth = 0.0f;
};
