// Helpers over a scene display for code outside the render: the world-space frustum of its camera.
#pragma once

class mlxFrustum;
class gxSceneDisplay;

class gxSceneDisplayUtil {
 public:
  // The camera's clip range (far replaced by farOverride when that is above 0), field of view, the view's
  // aspect and the camera's local-to-world transform; the clip planes are rebuilt.
  static void BuildFrustum(const gxSceneDisplay& display, mlxFrustum& frustum, float farOverride);
};
