// The ragdoll camera of the small planet: it trails the tumbling robot along its velocity, 4 to 15 units off
// and at least 25 above it, with up pointing away from the planet's centre, never inside the planet. It takes
// its target as the ragdoll camera does and has no death camera of its own.
#pragma once
#include "game/render/cameras/GM_RagdollCameraScript.h"

class gmFerronisRagdollCameraScript : public gmRagdollCameraScript {
 public:
  // The ragdoll camera's nearest and farthest distances hold.
  static constexpr float c_leastHeight = 25.0f;

  gmFerronisRagdollCameraScript() = default;
  ~gmFerronisRagdollCameraScript() override = default;

  void DoUpdate(float dt, const mlVector3D& cameraPosition, const mlQuaternion& cameraOrientation,
                float cameraFieldOfView) override;
  using gmCameraScript::DoUpdate;
};
