// The sample level's navigation map in its binary form, built from data/ as the disc tool builds it: tests
// that start the sample level's creatures serve it as "Levels/Sample/pathfinder.gbin", since the level's combat
// zones need a map. Needs the event system started and tools_pathfinder linked. Header-only.
#pragma once
#include "tools/pathfinder/TL_PathfinderMap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tsActors {

inline std::string SampleNavigationMap(const std::string& dataFolder) {
  std::string error;
  std::unique_ptr<gmPathfinderMap> map = tl::BuildSamplePathfinderMap(dataFolder, error);
  EXPECT_NE(map, nullptr) << error;
  return map != nullptr ? tl::WritePathfinderMap(*map, true) : std::string();
}

}  // namespace tsActors
