// Tracks one scene display's camera from update to update, so that the second video field of a frame can
// show the camera part of the way back towards where it was at the previous update.
#pragma once
#include "foundation/maths/ML_Transform.h"

class gxCamera;

class gxCameraMotionInterpolator {
 public:
  struct Context {
    // The next update must not interpolate (the camera changed or jumped).
    bool cut = false;
    mlTransform previous;
    mlTransform interpolated;
    mlTransform current;
    float previousFov = 90.0f;
    float interpolatedFov = 90.0f;
    float currentFov = 90.0f;
  };

  // A camera other than the one held is stored and marks a cut; its world transform and field of view
  // become the history when it hangs in a tree.
  void SetCamera(gxCamera* camera);
  gxCamera* GetCamera() const { return m_camera; }
  // The next update shows the current state in both fields.
  void SetCut() { m_context.cut = true; }

  // Takes the camera's state now and works out the second field's camera at the interpolation ratio. A cut,
  // or a turn of more than 120 degrees since the last update, shows the current state in both fields.
  void ApplyState(bool useFovRatio);

  const Context& GetContext() const { return m_context; }

 private:
  gxCamera* m_camera = nullptr;
  Context m_context;
};
