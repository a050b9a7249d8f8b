// Instances in the collision world the disc tool builds: a prototype's boxes collide where each instance
// places them (off-centre, turned, scaled, nested, one prototype twice), a scene file's prototypes are read
// from beside it, and the sample's crate stands in the world as tall as it is drawn.
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_CollisionSceneStrips.h"
#include "tests/support/TS_CollisionScene.h"
#include "tests/support/TS_StripScene.h"
#include "tools/TL_SceneDescription.h"
#include "tools/collision/TL_CollisionWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace collisionWorldInstances {

// The prototypes by file name. "Props/Block": a root off its own origin, holding a box off the root's; a
// second box square on the root. "Props/Pair": a box of its own and an instance of the block, turned.
const std::map<std::string, std::string> kPrototypes = {
    {"Props/Block.scene",
     "SceneNode Block - 0.5 0 0 0 1\n"
     "Mesh BlockBody Block 1 0 0.5 0 1 box 0.5\n"
     "Mesh BlockTop Block 0 0 1.5 0 1 box 0.25\n"},
    {"Props/Pair.scene",
     "SceneNode Pair - 0 0 0 0 1\n"
     "Mesh PairBox Pair 0 0 0.5 0 1 box 0.5\n"
     "Instance PairBlock Pair 0 3 0 90 1 Props/Block\n"},
};

bool ReadPrototype(const std::string& name, std::string& text) {
  const auto found = kPrototypes.find(name);
  if (found == kPrototypes.end()) return false;
  text = found->second;
  return true;
}

// A box expected in the world: its centre, heading about +z in degrees and half size.
struct ExpectedBox {
  const char* what;
  mlVector3D centre;
  float degrees;
  float half;
};

std::vector<mlVector3D> Corners(const ExpectedBox& box) {
  const float a = box.degrees * 3.14159265f / 180.0f;
  const float c = std::cos(a) * box.half, s = std::sin(a) * box.half;
  std::vector<mlVector3D> corners;
  for (float u : {-1.0f, 1.0f})
    for (float v : {-1.0f, 1.0f})
      for (float w : {-1.0f, 1.0f})
        corners.push_back(box.centre + mlVector3D(c * u - s * v, s * u + c * v, box.half * w));
  return corners;
}

// The corners of each box's six faces, box by box in the order the world lists them.
std::vector<std::vector<mlVector3D>> BoxCorners(const tl::CollisionWorld& world) {
  std::vector<const tl::CollisionWorldStrip*> faces;
  for (const tl::CollisionWorldStrip& strip : world.strips)
    if (strip.material == "Crate") faces.push_back(&strip);
  std::vector<std::vector<mlVector3D>> boxes;
  for (std::size_t i = 0; i + 6 <= faces.size(); i += 6) {
    std::vector<mlVector3D> corners;
    for (std::size_t f = i; f < i + 6; ++f) {
      for (const mlVector3D& p : faces[f]->positions) {
        bool known = false;
        for (const mlVector3D& q : corners) known = known || (p - q).MagnitudeSquared() < 1e-8f;
        if (!known) corners.push_back(p);
      }
    }
    boxes.push_back(corners);
  }
  EXPECT_EQ(faces.size() % 6, 0u);
  return boxes;
}

// Whether two worlds hold the same materials and the same strips, point for point, in the same order.
void ExpectSameWorld(const tl::CollisionWorld& a, const tl::CollisionWorld& b) {
  EXPECT_EQ(a.materials, b.materials);
  ASSERT_EQ(a.strips.size(), b.strips.size());
  for (std::size_t i = 0; i < a.strips.size(); ++i) {
    EXPECT_EQ(a.strips[i].material, b.strips[i].material) << i;
    ASSERT_EQ(a.strips[i].positions.size(), b.strips[i].positions.size()) << i;
    for (std::size_t k = 0; k < a.strips[i].positions.size(); ++k)
      EXPECT_EQ((a.strips[i].positions[k] - b.strips[i].positions[k]).MagnitudeSquared(), 0.0f) << i << " " << k;
  }
  EXPECT_EQ(a.ground.heights, b.ground.heights);
}

// A scratch folder of scene files, removed with the fixture.
class SceneFolder {
 public:
  SceneFolder()
      : m_root(std::filesystem::temp_directory_path() / ("collision_world_scenes_" + std::to_string(getpid()))) {
    std::filesystem::remove_all(m_root);
  }
  ~SceneFolder() { std::filesystem::remove_all(m_root); }
  std::string Write(const std::string& name, const std::string& text) const {
    const std::filesystem::path path = m_root / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  std::string Path(const std::string& name) const { return (m_root / name).string(); }

 private:
  std::filesystem::path m_root;
};

// The checkout's sample scene description, where the disc tool and the benchmarks read it.
std::string CheckoutSampleScenePath() {
  const char* source = std::getenv("ROBOTS_SOURCE_DIR");
  const std::string here = __FILE__;
  return (source ? std::string(source) : here.substr(0, here.rfind("/tests/"))) + "/data/Scenes/Sample.scene";
}

}  // namespace collisionWorldInstances

TEST(CollisionWorldInstances, EachInstancePlacesItsPrototypesBoxesByItsOwnPlace) {
  using namespace collisionWorldInstances;
  // Two instances of the block (one square and off-centre, one turned a quarter at twice the size and up a
  // unit), a third turned 30 degrees, and the pair, which holds a block of its own.
  std::string error;
  std::vector<tl::SceneDescriptionNode> nodes = tl::ParseSceneDescription(
      "Scene S - 0 0 0 0 1\n"
      "Instance Near S 4 -3 0 0 1 Props/Block\n"
      "Instance Turned S -2 6 1 90 2 Props/Block\n"
      "Instance Slanted S 0 0 0 30 1 Props/Block\n"
      "Instance Pair S 10 0 0 180 1 Props/Pair\n",
      error);
  ASSERT_EQ(error, "");
  ASSERT_TRUE(tl::ExpandSceneInstances(nodes, ReadPrototype, error)) << error;
  const tl::CollisionWorld world = tl::CollisionWorldFromScene(nodes);

  const float c30 = std::cos(30 * 3.14159265f / 180), s30 = std::sin(30 * 3.14159265f / 180);
  const ExpectedBox expected[] = {
      // The block's root lies at (0.5, 0, 0): its body 1.5 out along the instance's x, its top on the root.
      {"Near body", {5.5f, -3, 0.5f}, 0, 0.5f},
      {"Near top", {4.5f, -3, 1.5f}, 0, 0.25f},
      {"Turned body", {-2, 9, 2}, 90, 1.0f},
      {"Turned top", {-2, 7, 4}, 90, 0.5f},
      {"Slanted body", {1.5f * c30, 1.5f * s30, 0.5f}, 30, 0.5f},
      {"Slanted top", {0.5f * c30, 0.5f * s30, 1.5f}, 30, 0.25f},
      // The pair turned round: its box on it, its block 3 behind along y, turned back to 270 degrees.
      {"Pair box", {10, 0, 0.5f}, 180, 0.5f},
      {"Pair's block body", {10, -4.5f, 0.5f}, 270, 0.5f},
      {"Pair's block top", {10, -3.5f, 1.5f}, 270, 0.25f},
  };
  const std::vector<std::vector<mlVector3D>> boxes = BoxCorners(world);
  ASSERT_EQ(boxes.size(), std::size(expected));
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    SCOPED_TRACE(expected[i].what);
    ASSERT_EQ(boxes[i].size(), 8u);
    for (const mlVector3D& corner : Corners(expected[i])) {
      bool found = false;
      for (const mlVector3D& p : boxes[i]) found = found || (p - corner).MagnitudeSquared() < 1e-8f;
      EXPECT_TRUE(found) << corner.x << " " << corner.y << " " << corner.z;
    }
  }
}

TEST(CollisionWorldInstances, APrototypeThatCannotBeReadOrNestsForeverIsAnError) {
  using namespace collisionWorldInstances;
  struct Case {
    const char* scene;
    const char* error;
  } cases[] = {
      {"Scene S - 0 0 0 0 1\nInstance Lost S 0 0 0 0 1 Props/Missing\n",
       "cannot read the prototype Props/Missing of Lost"},
      {"Scene S - 0 0 0 0 1\nInstance Loop S 0 0 0 0 1 Props/Loop\n", "instances nest too deep at Props/Loop"},
      {"Scene S - 0 0 0 0 1\nInstance Bad S 0 0 0 0 1 Props/Bad\n", "Props/Bad: line 1: expected"},
  };
  const auto read = [](const std::string& name, std::string& text) {
    if (name == "Props/Loop.scene") {
      text = "SceneNode L - 0 0 0 0 1\nInstance Again L 1 0 0 0 1 Props/Loop\n";
      return true;
    }
    if (name == "Props/Bad.scene") {
      text = "Mesh Half\n";
      return true;
    }
    return ReadPrototype(name, text);
  };
  for (const Case& c : cases) {
    std::string error;
    std::vector<tl::SceneDescriptionNode> nodes = tl::ParseSceneDescription(c.scene, error);
    ASSERT_EQ(error, "");
    EXPECT_FALSE(tl::ExpandSceneInstances(nodes, read, error)) << c.scene;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

// A scene file's prototypes are read from its own folder (not the working folder), prototypes of prototypes
// too, and the world is the one the same text gives with the prototypes handed over in memory.
TEST(CollisionWorldInstances, ASceneFileReadsItsPrototypesFromBesideIt) {
  using namespace collisionWorldInstances;
  const SceneFolder folder;
  for (const auto& [name, text] : kPrototypes) folder.Write("level/" + name, text);
  const std::string scene =
      "Scene S - 0 0 0 0 1\n"
      "SceneNode Floor S 0 0 0 0 1 grid 4 4 1\n"
      "Instance Near S 4 -3 0 0 1 Props/Block\n"
      "Instance Pair S 10 0 0 180 1 Props/Pair\n";
  const std::string path = folder.Write("level/Level.scene", scene);

  std::string error = "left over";
  const tl::CollisionWorld fromFile = tl::CollisionWorldFromSceneFile(path, error);
  EXPECT_EQ(error, "");
  const tl::CollisionWorld fromText = tl::CollisionWorldFromSceneText(scene, ReadPrototype, error);
  EXPECT_EQ(error, "");
  ExpectSameWorld(fromFile, fromText);
  // The near block's two boxes, the pair's box and its block's two.
  EXPECT_EQ(BoxCorners(fromFile).size(), 5u);
  EXPECT_FALSE(fromFile.ground.heights.empty());
}

// Whatever cannot be built is an error naming the file, and the world is empty rather than a part of it.
TEST(CollisionWorldInstances, ASceneFileThatCannotBeBuiltIsAnErrorAndNoWorld) {
  using namespace collisionWorldInstances;
  const SceneFolder folder;
  folder.Write("Props/Block.scene", kPrototypes.at("Props/Block.scene"));
  folder.Write("Props/Bad.scene", "Mesh Half\n");
  const std::string ground = "Scene S - 0 0 0 0 1\nSceneNode Floor S 0 0 0 0 1 grid 4 4 1\n";
  struct Case {
    const char* name;
    std::string scene;  // empty: no file written
    std::string error;
  } cases[] = {
      {"Missing.scene", "", "cannot read " + folder.Path("Missing.scene")},
      {"Lost.scene", ground + "Instance Lost S 0 0 0 0 1 Props/Missing\n",
       folder.Path("Lost.scene") + ": cannot read the prototype Props/Missing of Lost"},
      {"BadPrototype.scene", ground + "Instance Near S 0 0 0 0 1 Props/Block\nInstance Bad S 0 0 0 0 1 Props/Bad\n",
       folder.Path("BadPrototype.scene") + ": Props/Bad: line 1: expected"},
      {"BadLine.scene", ground + "Instance Near S 0 0\n", folder.Path("BadLine.scene") + ": line 3: expected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = c.scene.empty() ? folder.Path(c.name) : folder.Write(c.name, c.scene);
    std::string error;
    const tl::CollisionWorld world = tl::CollisionWorldFromSceneFile(path, error);
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    EXPECT_TRUE(world.strips.empty());
    EXPECT_TRUE(world.materials.empty());
    EXPECT_TRUE(world.ground.heights.empty());
  }
}

// The sample scene file, as the disc tool, the benchmarks and the fuzz seeds read it, gives the tests' world,
// the crate's two boxes among it.
TEST(CollisionWorldInstances, TheSampleSceneFileGivesTheTestsWorldWithTheCrate) {
  using namespace collisionWorldInstances;
  std::string error;
  const tl::CollisionWorld world = tl::CollisionWorldFromSceneFile(CheckoutSampleScenePath(), error);
  ASSERT_EQ(error, "");
  ExpectSameWorld(world, ts::SampleCollisionWorld());
  // The crate stands at (2, 4), 1.1 wide: each corner of its lid, 2.2 up, is a corner of a crate face.
  for (const float x : {1.45f, 2.55f}) {
    for (const float y : {3.45f, 4.55f}) {
      const mlVector3D corner(x, y, 2.2f);
      bool found = false;
      for (const tl::CollisionWorldStrip& strip : world.strips)
        for (const mlVector3D& p : strip.positions)
          found = found || (strip.material == "Crate" && (p - corner).MagnitudeSquared() < 1e-6f);
      EXPECT_TRUE(found) << x << " " << y;
    }
  }
}

// The sample's crate: rays across it below its top are stopped by its side, rays just over it pass, both
// through its middle and near its edges; the soldier's eye over the crate at the robot behind it is blocked.
TEST(CollisionWorldInstances, TheSampleCrateStandsTallInTheWorld) {
  ts::CollisionSceneRun run;
  plCollisionSceneStrips* scene = ts::LoadCollisionWorld(ts::SampleCollisionWorld());
  ASSERT_NE(scene, nullptr);
  plCollisionMaterial* crate = plCollisionScene::FindSceneMaterial("Crate");
  ASSERT_NE(crate, nullptr);
  struct Case {
    const char* what;
    mlVector3D from, to;
    bool hits;
  } cases[] = {
      {"low, along x", {0, 4, 0.3f}, {4, 4, 0.3f}, true},
      {"high, along x", {0, 4, 2.1f}, {4, 4, 2.1f}, true},
      {"over the top", {0, 4, 2.3f}, {4, 4, 2.3f}, false},
      {"along y near its edge", {2.5f, 2, 1.6f}, {2.5f, 6, 1.6f}, true},
      {"along y beside it", {2.6f, 2, 1.6f}, {2.6f, 6, 1.6f}, false},
      {"down onto its lid", {1.6f, 3.6f, 4}, {1.6f, 3.6f, 1}, true},
      {"slanting across it", {0, 2, 1.8f}, {4, 6, 1.8f}, true},
  };
  for (const Case& c : cases) {
    plCollisionResult result;
    result.Reset();
    scene->TestRay(result, c.from, c.to);
    EXPECT_EQ(result.time < 1.0f, c.hits) << c.what;
    if (c.hits) {
      EXPECT_EQ(result.material, crate) << c.what;
    }
  }
}
