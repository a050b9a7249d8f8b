// What the car benches share: the sample collision world with the scene's height as the cars' ground, and
// the median and worst of a run of frame times. Header-only.
#pragma once
#include "bench/BN_SampleCollisionWorld.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_HeightMapResult.h"
#include "files/PK_Directory.h"
#include "platform/host/HOST_Options.h"
#include "vehicle/RE_CarPhysics.h"
#include "vehicle/RE_GameServices.h"

#include <algorithm>
#include <chrono>
#include <vector>

// The ground under a point as the sample collision scene's height map gives it.
inline bool bnSceneHeight(reGroundHeightResult& result, const mlVector3D& point, const mlVector3D&) {
  plHeightMapResult height;
  if (!plCollisionScene::GetHeightMapData(height, point, nullptr)) return false;
  result.height = height.height;
  result.normal = height.normal;
  return true;
}

// The disc's data under `dataRoot`, the sample collision scene `scene` with the player's car material, and
// the scene's height as the cars' ground.
inline void bnStartCarWorld(const char* dataRoot, const char* scene) {
  platform::host::SetDataRoot(dataRoot);
  pkDirectory::Instance().Reset();
  bnStartSampleCollisionScene(scene);
  plCollisionManager::Startup(16, 64, 256, 16);
  plCollisionManager::CreateMaterial(reCarPhysics::kPlayerMaterialName);
  static const reGameServices services{nullptr, &bnSceneHeight};
  reSetGameServices(&services);
}

struct bnFrameFigures {
  double median = 0.0;
  double worst = 0.0;
};

inline bnFrameFigures bnSummarise(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], times.back()};
}

// Milliseconds since `start`.
inline double bnMs(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
