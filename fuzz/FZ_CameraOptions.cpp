// Any bytes as the camera options file "Camera/DefaultOptions.txt", read the way the game reads it through
// Startup; then one camera sweeps against the collision scene with the radius the options gave.
#include "fuzz/FZ_DatabaseHarness.h"
#include "game/render/cameras/GM_Camera.h"
#include "game/render/cameras/GM_CameraScriptOptions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int g_started = 0;
int g_swept = 0;

void fzCameraOptions_Run() {
  gmCameraScriptOptions::Startup();
  ++g_started;
  const float radius = gmCameraScriptOptions::GetClippingCylinderRadius();
  if (!(radius >= 0.0f) || !std::isfinite(radius)) std::abort();
  gmCamera camera(0);
  gmCamera::CollisionSceneClippingOn(true);
  mlVector3D position(-6.0f, 0.0f, 3.0f);
  mlVector3D origin(0.0f, 0.0f, 2.0f);
  camera.ClipToCollisionScene(position, origin);
  if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) std::abort();
  ++g_swept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::string> names = {"Camera/DefaultOptions.txt"};
  fz::RunWithInput(names, data, size, [] { fzCameraOptions_Run(); });
  // A fatal error may leave the options started.
  if (gmCameraScriptOptions::GetInstance() != nullptr) gmCameraScriptOptions::Shutdown();
  gmCamera::CollisionSceneClippingOn(false);
  return 0;
}

extern "C" void fzReplaySummary() {
  std::printf("camera options started: %d, swept: %d\n", g_started, g_swept);
}
