// What the car benches share: the collision scene's height as the cars' ground, and the median and worst of
// a run of frame times. Header-only.
#pragma once
#include "collision/PL_CollisionScene.h"
#include "collision/PL_HeightMapResult.h"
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
