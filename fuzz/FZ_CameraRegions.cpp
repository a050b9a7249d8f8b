// Any bytes as a level's camera regions: served as "Levels/Fuzz/CameraRegions.bin" (then, alone, as
// "CameraRegions.txt") and read by the region manager's Startup inside the level's folder, the way the game
// starts it; then every point of a grid over the regions' corners (and a fixed one about the origin) asks
// for its closest region, and the debug drawing runs with the regions shown.
#include "fuzz/FZ_DatabaseHarness.h"
#include "game/flow/UT_DirectoryContext.h"
#include "game/render/cameras/GM_CameraRegion.h"
#include "game/render/cameras/GM_CameraRegionManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int g_binary = 0;
int g_text = 0;
int g_found = 0;

void fzCameraRegions_Probe(const gmCameraRegionManager& manager, float x, float y) {
  const gmCameraRegion* region = manager.GetClosest(mlVector3D(x, y, 0.0f));
  if (region == nullptr) return;
  // What it answers is one of its own, and holds the point.
  if (!region->Contains(mlVector3D(x, y, 0.0f))) std::abort();
  ++g_found;
}

void fzCameraRegions_Load(bool binary) {
  const utDirectoryContext level(utDirectoryContext::Context_Episode, "Levels/Fuzz/");
  gmCameraRegionManager manager;
  manager.Startup(nullptr);
  if (manager.GetRegionCount() > 0) ++(binary ? g_binary : g_text);
  float low = -50.0f;
  float high = 50.0f;
  for (int r = 0; r < manager.GetRegionCount(); ++r) {
    for (const mlVector2D& v : manager.GetRegion(r)->m_vertexPositions) {
      for (const float c : {v.x, v.y}) {
        if (!std::isfinite(c) || std::fabs(c) > 1e6f) continue;
        low = std::min(low, c);
        high = std::max(high, c);
      }
    }
    // The middle of each region, and its corners.
    const gmCameraRegion& region = *manager.GetRegion(r);
    float mx = 0.0f;
    float my = 0.0f;
    for (const mlVector2D& v : region.m_vertexPositions) {
      mx += 0.25f * v.x;
      my += 0.25f * v.y;
      fzCameraRegions_Probe(manager, v.x, v.y);
    }
    fzCameraRegions_Probe(manager, mx, my);
  }
  constexpr int kSteps = 16;
  for (int i = 0; i <= kSteps; ++i) {
    for (int j = 0; j <= kSteps; ++j) {
      fzCameraRegions_Probe(manager, low + (high - low) * static_cast<float>(i) / kSteps,
                            low + (high - low) * static_cast<float>(j) / kSteps);
    }
  }
  manager.SetShowRegions(true);
  manager.Render();
  manager.Shutdown();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::string> binaryName = {"Levels/Fuzz/CameraRegions.bin"};
  static const std::vector<std::string> textName = {"Levels/Fuzz/CameraRegions.txt"};
  fz::RunWithInput(binaryName, data, size, [] { fzCameraRegions_Load(true); });
  fz::RunWithInput(textName, data, size, [] { fzCameraRegions_Load(false); });
  return 0;
}

extern "C" void fzReplaySummary() {
  std::printf("camera regions read: %d binary, %d text; regions found: %d\n", g_binary, g_text, g_found);
}
