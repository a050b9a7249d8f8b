// An incidental prototype's animated model for tests: a figure description (data/Anim/*.figure's lines, "Clip"
// lines included) read into a scene node as the prototype file's writer reads it. Plain nodes only: meshes
// need a render device. Header-only.
#pragma once
#include "graphics/scene/GX_SceneNodeSerialise.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tools/animation/TL_WalkerScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ts {

// The figure's root node, owned by the caller; null when it does not read.
inline gxSceneNode* ReadIncidentalFigure(const std::string& description) {
  std::string error;
  const std::vector<tl::SceneDescriptionNode> nodes = tl::ParseSceneDescription(description, error);
  EXPECT_EQ(error, "");
  tl::WalkerScene scene(nodes);
  EXPECT_EQ(scene.Error(), "");
  ts::SerialiserReader reader(scene.Write(false), false);
  return gxInternal_CreateSceneNodeFromSerialiser(*reader);
}

}  // namespace ts
