// Strip collision worlds for tests: strips given by their positions and material names, written as a
// collision scene file by the sample-world tool and read back into a registered strip scene. The traversal
// grid is the tool's (cells of tl::kCollisionWorldCellSize from the strips' lowest corner). Header-only.
#pragma once
#include "collision/PL_CollisionScene.h"
#include "collision/PL_CollisionSceneStrips.h"
#include "tests/support/TS_SampleScene.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_WritingSerialiser.h"
#include "tools/collision/TL_CollisionWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ts {

using StripData = tl::CollisionWorldStrip;

// A flat rectangle from (x0, y0) to (x1, y1) at height z as a strip of two triangles facing +z.
inline StripData FlatStrip(float x0, float y0, float x1, float y1, float z, const std::string& material = "") {
  return StripData{material, {{x0, y0, z}, {x0, y1, z}, {x1, y0, z}, {x1, y1, z}}};
}

// Four positions in strip order: triangles (p0, p1, p2) and (p1, p3, p2), facing along (p2 - p0) x (p1 - p0).
inline StripData Quad(const mlVector3D& p0, const mlVector3D& p1, const mlVector3D& p2, const mlVector3D& p3,
                      const std::string& material = "") {
  return StripData{material, {p0, p1, p2, p3}};
}

// The collision scene file of these strips, in either form; `materials` get surface types 1, 2, ... in
// order. The collision scene must not be running.
inline std::string WriteStripSceneFile(const std::vector<StripData>& strips, const std::vector<std::string>& materials,
                                       bool binary) {
  tl::CollisionWorld world;
  world.materials = materials;
  world.strips = strips;
  tsWritingSerialiser writer(binary);
  tl::WriteCollisionWorld(world, writer);
  return writer.Bytes();
}

// Reads a scene file into the running collision scene and answers its strip scene (null when it has none).
inline plCollisionSceneStrips* ReadStripSceneFile(const std::string& bytes, bool binary) {
  SerialiserReader reader(bytes, binary);
  plCollisionScene::Serialise(*reader);
  return static_cast<plCollisionSceneStrips*>(plCollisionScene::FindDatabase(plCollisionSceneStrips::GetClassName()));
}

// A fresh running collision scene holding the world, read from its file as the game reads it.
inline plCollisionSceneStrips* LoadCollisionWorld(const tl::CollisionWorld& world, bool binary = true) {
  plCollisionScene::Shutdown();
  tsWritingSerialiser writer(binary);
  tl::WriteCollisionWorld(world, writer);
  plCollisionScene::Startup();
  return ReadStripSceneFile(writer.Bytes(), binary);
}

// A fresh running collision scene holding only these strips.
inline plCollisionSceneStrips* LoadStripScene(const std::vector<StripData>& strips,
                                              const std::vector<std::string>& materials = {}, bool binary = true) {
  tl::CollisionWorld world;
  world.materials = materials;
  world.strips = strips;
  return LoadCollisionWorld(world, binary);
}

// A level's collision world as the disc builder makes it ("Levels/LEVEL/Collision/"): from the level's scene
// description data/Scenes/LEVEL.scene and the prototypes of its instances (which must parse).
inline tl::CollisionWorld LevelCollisionWorld(const std::string& level) {
  std::string error;
  const auto readPrototype = [](const std::string& name, std::string& text) {
    text = SampleDataFile("Scenes/" + name);
    return !text.empty();
  };
  const std::string description = SampleDataFile("Scenes/" + level + ".scene");
  EXPECT_FALSE(description.empty()) << level;
  tl::CollisionWorld world = tl::CollisionWorldFromSceneText(description, readPrototype, error);
  EXPECT_EQ(error, "") << level;
  return world;
}

// The sample disc's collision world (the sample level's).
inline tl::CollisionWorld SampleCollisionWorld() {
  return LevelCollisionWorld("Sample");
}

// The sample disc's collision scene file, as the disc builder writes it. The collision scene must not be
// running.
inline std::string SampleCollisionSceneFile(bool binary = true) {
  tsWritingSerialiser writer(binary);
  tl::WriteCollisionWorld(SampleCollisionWorld(), writer);
  return writer.Bytes();
}

}  // namespace ts
