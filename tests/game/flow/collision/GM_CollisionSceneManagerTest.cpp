// The level's collision scene: read from the level's "Collision/" folder, its materials taken from the scene
// material database, and the height queries over the height grid, the strips and the moving objects.
#include "game/flow/collision/GM_CollisionSceneManager.h"

#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_CollisionSceneDynamic.h"
#include "collision/PL_CollisionSceneDynamic_Object.h"
#include "collision/PL_CollisionSceneHeightGrid.h"
#include "collision/PL_CollisionSceneStrips.h"
#include "files/PK_Directory.h"
#include "files/data/DB_DictionaryManager.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/flow/UT_DirectoryContext.h"
#include "sound/game/GM_SoundSystem3.h"
#include "tests/support/TS_StripScene.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One material of the database to be written. Friction and rebound are kept as text because they
// go into the file as they stand, and a surface key has to match the list below exactly or it sets
// nothing.
struct SceneMaterialEntry {
  std::string name;
  const char* friction;  // nullptr: the dictionary's default
  const char* rebound;
  std::vector<std::string> surfaceKeys;
};

// The order matters twice, for the field list and for the values of an entry, which are matched by
// position. It also agrees with the bits the tests expect: Dirt, the first, is 0x1, Rock, the
// sixteenth, is 0x8000 and RepelGlide, the last, is 0x200000.
const char* const kSurfaceKeys[] = {"Dirt",
                                    "Glass",
                                    "Grass",
                                    "InvisToCamera",
                                    "InvisToCrossHair",
                                    "InvisToDecal",
                                    "InvisToHeightMap",
                                    "InvisToRagdoll",
                                    "InvisToVision",
                                    "InvisToWeapon",
                                    "Lava",
                                    "Metal",
                                    "OceanFloor",
                                    "RiverBed",
                                    "Road",
                                    "Rock",
                                    "Sand",
                                    "Snow",
                                    "Water",
                                    "WaterNoRipples",
                                    "Wood",
                                    "RepelGlide"};

// A scene material database of the entries, with every field of the dictionary listed.
std::string SceneMaterials(const std::vector<SceneMaterialEntry>& entries) {
  // The header names the included dictionary and then lists the fields. The entries carry no field
  // names of their own, so their values must follow this order: name, friction, rebound, then the
  // surface types.
  std::string text =
      "3507\n~IncludedFiles\n{\n\t\"scenematerial.tmd\"\n}\n~FileDictionary\n{\n\t~SceneMaterial\n\t{\n"
      "\t\t\"Name\"\n\t\t\"Friction\"\n\t\t\"Rebound\"\n";
  for (const char* key : kSurfaceKeys) text += std::string("\t\t\"SurfaceType_") + key + "\"\n";
  text += "\t}\n}\n~Instances\n{\n";
  // Object ids count up from 1 in the order of the entries, so two entries of the same name are
  // still separate objects.
  int id = 1;
  for (const SceneMaterialEntry& e : entries) {
    text += "\t~SceneMaterial\n\t{\n\t\tObjectId:       " + std::to_string(id++) + "\n";
    text += "\t\tNotDefault \"" + e.name + "\"\n";
    // A null pointer writes Default, which leaves the value to the dictionary, whereas "0" writes
    // a real zero.
    text += e.friction ? std::string("\t\tNotDefault ") + e.friction + "\n" : "\t\tDefault\n";
    text += e.rebound ? std::string("\t\tNotDefault ") + e.rebound + "\n" : "\t\tDefault\n";
    for (const char* key : kSurfaceKeys) {
      bool set = false;
      // Once a wanted key has matched, set stays true whatever the later ones are.
      for (const std::string& wanted : e.surfaceKeys) set = set || wanted == key;
      // A line is written for unset keys as well, because leaving one out would move the values
      // after it to the wrong fields. An entry has 3 + 22 = 25 values.
      text += set ? "\t\tNotDefault true\n" : "\t\tDefault\n";
    }
    text += "\t}\n";
  }
  return text + "}\n";
}

// Serialises the world in memory and returns the bytes, which Load then puts into the data root as
// the level's scene file.
std::string WorldFile(const tl::CollisionWorld& world) {
  tsWritingSerialiser writer(true);
  tl::WriteCollisionWorld(world, writer);
  return writer.Bytes();
}

class CollisionSceneManager : public ::testing::Test {
 protected:
  void SetUp() override {
    // The databases the tests write include this dictionary by name, so it has to be in the root
    // before one of them is loaded.
    root.Write("collision/scenematerial.tmd", ts::SampleDataFile("collision/scenematerial.tmd"));
    dbDictionaryManager::Startup(true);
  }
  void TearDown() override {
    // The collision goes down before the dictionary manager, the reverse of the order in which
    // they started. A test that failed early or shut it down itself has nothing left to stop.
    if (gmCollisionManager::IsStartedUp()) gmCollisionManager::Shutdown();
    dbDictionaryManager::Shutdown();
  }

  // Starts the level's collision with this scene file and material database (none when empty) and loads
  // the scene as the level does.
  gmCollisionSceneManager& Load(const std::string& sceneFile, const std::string& materials) {
    root.Write("Levels/Test/Collision/CollisionScene.CollisionScene", sceneFile);
    // The database lies in the root's own collision folder and not in the level's, so levels share
    // it. Without text no file is written, which is how a test gets a missing database.
    if (!materials.empty()) root.Write("collision/SceneMaterialDescription.tdb", materials);
    // Start-up makes the scene manager, so the instance can be fetched from here on.
    gmCollisionManager::Startup();
    gmCollisionSceneManager* manager = gmCollisionSceneManager::GetInstance();
    // The scene file is opened by its bare name, so the level's folder has to be current while it
    // loads. The context lasts until this function returns.
    const utDirectoryContext directory(utDirectoryContext::Context_Episode, "Levels/Test/Collision/");
    // A failed load is recorded but the function goes on, since ASSERT cannot be used where a
    // value is returned.
    EXPECT_TRUE(manager->LoadCollisionScene());
    return *manager;
  }

  // Looks a scene material up for the checks. When there is none, the failure is recorded and a
  // default material is returned, so the caller can go on comparing without a null check.
  static const plCollisionMaterial& SceneMaterial(const char* name) {
    const plCollisionMaterial* m = plCollisionScene::FindSceneMaterial(name);
    EXPECT_NE(m, nullptr) << name;
    static plCollisionMaterial none;
    return m != nullptr ? *m : none;
  }

  tsTempDataRoot root;
};

// Follows the sample level from its files to its answers: first the material values, then what
// height probes find with different ignore masks, then the parts of the scene and the area the
// moving objects cover.
TEST_F(CollisionSceneManager, TheSampleLevelsMaterialsComeFromTheDatabase) {
  gmCollisionSceneManager& manager =
      Load(ts::SampleCollisionSceneFile(), ts::SampleDataFile("collision/SceneMaterialDescription.tdb"));
  struct Case {
    const char* name;
    int surface;
    float friction;
    float rebound;
  };
  // The values come from the sample database. A material it does not name gets surface 0 with
  // friction and rebound 1, as the last two rows show.
  const Case cases[] = {
      {"Ground", 0x4, 0.8f, 0.1f},
      {"Crate", 0x100000, 0.6f, 0.3f},
      {"Ramp", 0x800, 0.4f, 0.2f},
      {"Water", 0x40000, 0.5f, 0.0f},
      {"Lava", 0x400, 0.5f, 0.0f},
      // Scene materials the database does not name.
      {"Dynamic", 0, 1.0f, 1.0f},
      {"CollSceneStrips", 0, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const plCollisionMaterial& m = SceneMaterial(c.name);
    EXPECT_EQ(m.surfaceType, c.surface);
    EXPECT_FLOAT_EQ(m.friction, c.friction);
    EXPECT_FLOAT_EQ(m.rebound, c.rebound);
  }
  // The used types are the surface bits of all the materials combined, which makes 0x140C04 here.
  EXPECT_EQ(gmCollisionSceneManager::m_usedSurfaceTypes, 0x4u | 0x800u | 0x100000u | 0x40000u | 0x400u);
  // The pool's water lies 1.0 over the ground and the lava 0.05 over it, where only the liquids' probes find them
  // (the water's looks through all but water, the lava's through all but lava); the ground's probe looks through
  // both to the ground. The lava's probe is tried where its four cells meet, off-centre in one and over the seam
  // of two.
  struct Probe {
    // The height in a result is the distance down from the starting point, not a z value. From z
    // 10 the ground at 0 gives 10.0, water 1.0 above it gives 9.0 and lava 0.05 above it gives
    // 9.95.
    mlVector3D at;
    unsigned int ignore;
    float height;
    int surface;
  };
  // A set bit in the mask makes a probe look through that surface. 0xC0440 contains 0x40000 and
  // 0x400, so water and lava are passed and the ground, 0x4, is hit. 0xFFF3FF3F lacks 0x40000 but
  // contains 0x4 and 0x400, so the water stops it.
  for (const Probe& p : {Probe{mlVector3D(3.0f, -2.5f, 10.0f), 0xFFF3FF3Fu, 9.0f, 0x40000},
                         Probe{mlVector3D(1.6f, -3.4f, 10.0f), 0xFFF3FF3Fu, 9.0f, 0x40000},
                         Probe{mlVector3D(3.0f, -2.5f, 10.0f), 0xC0440u, 10.0f, 0x4},
                         Probe{mlVector3D(6.5f, -6.5f, 10.0f), 0xFFFFFB3Fu, 9.95f, 0x400},
                         Probe{mlVector3D(5.7f, -7.3f, 10.0f), 0xFFFFFB3Fu, 9.95f, 0x400},
                         Probe{mlVector3D(6.5f, -5.9f, 10.0f), 0xFFFFFB3Fu, 9.95f, 0x400},
                         Probe{mlVector3D(6.5f, -6.5f, 10.0f), 0xC0440u, 10.0f, 0x4}}) {
    gmCollisionSceneHeightResult height;
    ASSERT_TRUE(manager.GetIgnoreMaskedHeightAtPoint(height, p.ignore, p.at, mlVector3D(0.0f, 0.0f, 1.0f), 0.0f));
    // The tolerance is far below 0.05, so a hit on the ground cannot pass for one on the lava.
    EXPECT_NEAR(height.height, p.height, 1e-3f) << p.at.x << "," << p.at.y;
    EXPECT_EQ(static_cast<int>(height.surfaceType), p.surface) << p.at.x << "," << p.at.y;
  }
  // Neither liquid's probe finds the other liquid, nor its own beside it.
  struct Miss {
    mlVector3D at;
    unsigned int ignore;
    const char* where;
  };
  // The two middle points are ones where a probe above did find a liquid, so the miss there is due
  // to the mask and not to the place.
  for (const Miss& m : {Miss{mlVector3D(-2.0f, 1.0f, 10.0f), 0xFFF3FF3Fu, "no water beside the pool"},
                        Miss{mlVector3D(6.5f, -6.5f, 10.0f), 0xFFF3FF3Fu, "the water's probe looks through lava"},
                        Miss{mlVector3D(3.0f, -2.5f, 10.0f), 0xFFFFFB3Fu, "the lava's probe looks through water"},
                        Miss{mlVector3D(7.6f, -6.5f, 10.0f), 0xFFFFFB3Fu, "no lava beside the patch"}}) {
    gmCollisionSceneHeightResult none;
    EXPECT_FALSE(manager.GetIgnoreMaskedHeightAtPoint(none, m.ignore, m.at, mlVector3D(0.0f, 0.0f, 1.0f), 0.0f))
        << m.where;
  }
  EXPECT_NE(manager.GetHeightGrid(), nullptr);
  EXPECT_NE(manager.GetCollisionSceneDynamic(), nullptr);
  EXPECT_EQ(manager.GetEcoCollisionSystem(), nullptr) << "the sample level has no ecosystem";
  // The moving objects' mask covers the strips' grid.
  const auto* strips =
      static_cast<plCollisionSceneStrips*>(plCollisionScene::FindDatabase(plCollisionSceneStrips::GetClassName()));
  // The lookup is by class name and its result is cast without a check, so the pointer is tested
  // before the grid is read.
  ASSERT_NE(strips, nullptr);
  const plCollisionSceneGrid& grid = strips->GetGrid();
  EXPECT_EQ(plCollisionSceneDynamic::s_maskMinX, grid.minCorner.x);
  EXPECT_EQ(plCollisionSceneDynamic::s_maskMinY, grid.minCorner.y);
  // The far edge is the near corner plus the cell size times the number of cells, worked out here
  // from the strips' grid for comparison.
  EXPECT_FLOAT_EQ(plCollisionSceneDynamic::s_maskMaxX, grid.minCorner.x + grid.gridSize.x * grid.cellCountX);
  EXPECT_FLOAT_EQ(plCollisionSceneDynamic::s_maskMaxY, grid.minCorner.y + grid.gridSize.y * grid.cellCountY);
  // The checks above compare two computed areas; this one holds the result against a known extent
  // of the sample.
  EXPECT_GE(plCollisionSceneDynamic::s_maskMaxX, 8.0f) << "the sample ground reaches x 8";
  EXPECT_EQ(pkDirectory::Instance().Get(), qorString("/")) << "the database's root folder was popped";
}

TEST_F(CollisionSceneManager, DatabaseEntriesByNameWithDefaults) {
  tl::CollisionWorld world;
  world.materials = {"Stone", "Mud", "Bridge", "Nowhere"};
  // Four strips, each 2 units wide, lie side by side, one for each material, so all four names are
  // in use in the scene.
  world.strips = {ts::FlatStrip(0, 0, 2, 2, 0, "Stone"), ts::FlatStrip(2, 0, 4, 2, 0, "Mud"),
                  ts::FlatStrip(4, 0, 6, 2, 0, "Bridge"), ts::FlatStrip(6, 0, 8, 2, 0, "Nowhere")};
  // Names match without regard to case and the first entry wins: "Stone" takes 0.25 and 0.75 from
  // "STONE", not the 0.9 of the later "stone".
  const std::string materials = SceneMaterials({
      {"STONE", "0.25", "0.75", {"Rock", "InvisToDecal"}},
      {"Mud", nullptr, nullptr, {"Dirt"}},
      {"stone", "0.9", "0.9", {"Snow"}},  // a second entry of a name is never read
      {"Bridge", "0", "0", {"Wood", "RepelGlide", "InvisToHeightMap"}},
  });
  Load(WorldFile(world), materials);
  struct Case {
    const char* name;
    int surface;
    float friction;
    float rebound;
  };
  // "Mud" leaves both numbers to the dictionary and gets 1.0, while "Bridge" gives zeros that must
  // be kept and not mistaken for missing values. Its surface is wood, 0x100000, with 0x200000 and
  // 0x40 added.
  const Case cases[] = {
      {"Stone", 0x8000 | 0x20, 0.25f, 0.75f},
      {"Mud", 0x1, 1.0f, 1.0f},
      {"Bridge", 0x100000 | 0x200000 | 0x40, 0.0f, 0.0f},
      {"Nowhere", 0, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const plCollisionMaterial& m = SceneMaterial(c.name);
    EXPECT_EQ(m.surfaceType, c.surface);
    EXPECT_FLOAT_EQ(m.friction, c.friction);
    EXPECT_FLOAT_EQ(m.rebound, c.rebound);
  }
  // The snow of the second "stone" entry, 0x20000, is absent, so an entry that is passed over adds
  // nothing to the used types.
  EXPECT_EQ(gmCollisionSceneManager::m_usedSurfaceTypes, 0x8020u | 0x1u | 0x300040u);
}

// A missing database is not an error, unlike a missing scene file. The same sample materials that
// had values of their own above now have surface 0 and 1.0 for both numbers.
TEST_F(CollisionSceneManager, WithoutTheDatabaseEveryMaterialTakesTheDefaults) {
  Load(ts::SampleCollisionSceneFile(), "");
  for (const char* name : {"Ground", "Crate", "Ramp"}) {
    SCOPED_TRACE(name);
    const plCollisionMaterial& m = SceneMaterial(name);
    EXPECT_EQ(m.surfaceType, 0);
    EXPECT_FLOAT_EQ(m.friction, 1.0f);
    EXPECT_FLOAT_EQ(m.rebound, 1.0f);
  }
  EXPECT_EQ(gmCollisionSceneManager::m_usedSurfaceTypes, 0u);
}

// Start-up and loading both run in the child process, so the collision is not running here and
// TearDown has only the dictionary manager to stop.
TEST_F(CollisionSceneManager, AMissingSceneFileStops) {
  EXPECT_EXIT(
      {
        gmCollisionManager::Startup();
        const utDirectoryContext directory(utDirectoryContext::Context_Episode, "Levels/None/Collision/");
        gmCollisionSceneManager::GetInstance()->LoadCollisionScene();
      },
      ::testing::ExitedWithCode(1), "collision scene \"CollisionScene.CollisionScene\" does not open");
}

TEST_F(CollisionSceneManager, WithAHeightGridTheGroundIsTheGridsAtAnyHeight) {
  tl::CollisionWorld world;
  // Three points each way with patches of 4 units make a square from 0 to 8, and the nine heights
  // below fill it.
  world.ground.pointCountX = 3;
  world.ground.pointCountY = 3;
  world.ground.patchSize[0] = 4.0f;
  world.ground.patchSize[1] = 4.0f;
  world.ground.heights = {0, 2, 4, 1, 3, 5, 2, 4, 6};
  world.materials = {"Ground"};
  // A roof over part of the grid: the ground query looks at the grid alone.
  world.strips = {ts::FlatStrip(0, 0, 8, 8, 50, "Ground")};
  gmCollisionSceneManager& manager = Load(WorldFile(world), "");
  const plCollisionSceneHeightGrid* grid = manager.GetHeightGrid();
  ASSERT_NE(grid, nullptr);
  for (const float x : {0.5f, 3.0f, 7.5f}) {
    for (const float y : {1.0f, 6.0f}) {
      mlVector3D normal;
      // The expected height is taken from the grid itself, so the test shows that the query agrees
      // with the grid, not how the grid interpolates.
      const float ground = grid->GetHeightAndNormal(normal, x, y);
      // The starting points lie far below the ground, between ground and roof, and far above the
      // roof; the answer must be the same for all of them.
      for (const float z : {-300.0f, 0.0f, 49.0f, 1999.0f, 5000.0f}) {
        SCOPED_TRACE(std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z));
        float height = -99.0f;
        ASSERT_TRUE(manager.GetGroundHeightAtPoint(height, mlVector3D(x, y, z)));
        EXPECT_NEAR(height, ground, 1e-3f);
      }
    }
  }
}

TEST_F(CollisionSceneManager, WithoutAHeightGridGroundIsFoundUpTo300UnitsBelow) {
  // This scene is made of strips alone, which sends the ground query down its other path; the
  // check below makes sure of that.
  gmCollisionSceneManager& manager =
      Load(ts::WriteStripSceneFile({ts::FlatStrip(-4, -4, 4, 4, 0, "Floor")}, {"Floor"}, true), "");
  ASSERT_EQ(manager.GetHeightGrid(), nullptr);
  struct Case {
    float z;
    bool found;
  };
  // The floor is at 0, so z is the distance to it: 299 is within reach and 301 is not. From -150
  // the floor lies above the point and is still found, so the search begins some way over it.
  const Case cases[] = {{-150.0f, true}, {0.0f, true},    {100.0f, true},
                        {299.0f, true},  {301.0f, false}, {1000.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z);
    float height = -99.0f;
    EXPECT_EQ(manager.GetGroundHeightAtPoint(height, mlVector3D(1.0f, -2.0f, c.z)), c.found);
    if (c.found) {
      EXPECT_NEAR(height, 0.0f, 1e-3f);
    }
  }
  float height = -99.0f;
  EXPECT_FALSE(manager.GetGroundHeightAtPoint(height, mlVector3D(40.0f, 0.0f, 1.0f))) << "beside the floor";
  // A query that fails leaves the caller's height as it was.
  EXPECT_EQ(height, -99.0f);
}

TEST_F(CollisionSceneManager, OnlyAMovingSurfaceFillsTheEntity) {
  gmCollisionSceneManager& manager =
      Load(ts::WriteStripSceneFile({ts::FlatStrip(-8, -8, 8, 8, 0, "Floor")}, {"Floor"}, true), "");
  plCollisionSceneDynamic* dynamic = manager.GetCollisionSceneDynamic();
  // The box reaches 0.5 up from its centre. Placed at z 2 its top is at 2.5, which is 7.5 below a
  // start at z 10.
  const plCollisionModelBox box(mlVector3D(-1, -1, -0.5f), mlVector3D(1, 1, 0.5f));
  // Lift and crate have the same shape and differ in material, so a difference in the entity that
  // comes back is due to the material.
  plCollisionSceneDynamic_Object* lift = dynamic->CreateObject(box, gmCollisionMaterial::s_cmMovingPlatform, true);
  plCollisionSceneDynamic_Object* crate = dynamic->CreateObject(box, gmCollisionMaterial::s_cmIncidentalBox, true);
  ASSERT_NE(lift, nullptr);
  ASSERT_NE(crate, nullptr);
  // The lift covers x from -5 to -3 and the crate from 3 to 5, which leaves the bare floor at x 0
  // for the last cases.
  lift->SetPosition(mlVector3D(-4, 0, 2));
  crate->SetPosition(mlVector3D(4, 0, 2));
  struct Case {
    float x;
    float radius;
    float height;  // below the start at z 10
    void* entity;
    unsigned int surface;
  };
  // Both the ray, with radius 0, and the sphere, with 0.3, are tried over the lift, the crate and
  // the floor. The crate gives its height of 7.5 but no entity.
  const Case cases[] = {
      {-4.0f, 0.0f, 7.5f, lift, 0x8000000}, {-4.0f, 0.3f, 7.5f, lift, 0x8000000}, {4.0f, 0.0f, 7.5f, nullptr, 0},
      {4.0f, 0.3f, 7.5f, nullptr, 0},       {0.0f, 0.0f, 10.0f, nullptr, 0},      {0.0f, 0.3f, 10.0f, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + " radius " + std::to_string(c.radius));
    gmCollisionSceneHeightResult result;
    // Starting from a pointer that is not null shows that the query clears the field when it has
    // no entity to report.
    result.entity = &result;  // left from an earlier query
    ASSERT_TRUE(manager.GetHeightAtPoint(result, mlVector3D(c.x, 0.5f, 10.0f), mlVector3D(0, 0, 1), c.radius));
    // The tolerance is a little over the sphere's radius of 0.3 and far below the 2.5 between a
    // box's top and the floor, so the two surfaces cannot be confused.
    EXPECT_NEAR(result.height, c.height, 0.35f);
    EXPECT_EQ(result.entity, c.entity);
    EXPECT_EQ(result.surfaceType, c.surface);
    EXPECT_GT(result.normal.z, 0.9f);
  }
}

// The canopy at z 3 hangs over a floor at 0. The plain height query passes through it because its
// surface carries 0x40, the bit for InvisToHeightMap.
TEST_F(CollisionSceneManager, TheHeightQueryLooksThroughSurfacesInvisibleToTheHeightMap) {
  const std::string file = ts::WriteStripSceneFile(
      {ts::FlatStrip(-4, -4, 4, 4, 0, "Floor"), ts::FlatStrip(-4, -4, 4, 4, 3, "Canopy")}, {"Floor", "Canopy"}, true);
  gmCollisionSceneManager& manager =
      Load(file, SceneMaterials({{"Canopy", nullptr, nullptr, {"InvisToHeightMap", "Grass"}},
                                 {"Floor", nullptr, nullptr, {"Rock"}}}));
  // The ray and the sphere must both honour the mask, so each radius is tried.
  for (const float radius : {0.0f, 0.5f}) {
    SCOPED_TRACE(radius);
    gmCollisionSceneHeightResult result;
    ASSERT_TRUE(manager.GetHeightAtPoint(result, mlVector3D(0, 0, 10), mlVector3D(0, 0, 1), radius));
    EXPECT_NEAR(result.height, 10.0f, 0.01f);
    EXPECT_EQ(result.surfaceType, 0x8000u);
    ASSERT_NE(result.material, nullptr);
    EXPECT_EQ(result.material->name, qorString("Floor"));
    // Asked to leave nothing out, the canopy is hit.
    ASSERT_TRUE(manager.GetIgnoreMaskedHeightAtPoint(result, 0, mlVector3D(0, 0, 10), mlVector3D(0, 0, 1), radius));
    // The canopy is 10 - 3 = 7 below the start. Its surface has both of its bits, 0x40 and 0x4 for
    // Grass.
    EXPECT_NEAR(result.height, 7.0f, 0.01f);
    EXPECT_EQ(result.surfaceType, 0x40u | 0x4u);
  }
  float ground = -1.0f;
  // This starts at z 5, above the canopy, and still gets the floor, so the ground query leaves the
  // canopy out as well.
  ASSERT_TRUE(manager.GetGroundHeightAtPoint(ground, mlVector3D(1, 1, 5)));
  EXPECT_NEAR(ground, 0.0f, 0.01f);
  EXPECT_EQ(plCollisionScene::s_geometryIgnoreMask, 0) << "the scene's own mask is put back";
}

TEST_F(CollisionSceneManager, TheSoundAsksLineOfSightAndTreesThroughIt) {
  // A wall across x = 0, facing -x (the side it blocks from).
  const std::string file =
      ts::WriteStripSceneFile({ts::Quad({0, -4, 0}, {0, 4, 0}, {0, -4, 4}, {0, 4, 4}, "Wall")}, {"Wall"}, true);
  // Loading comes first because the sound's hooks checked below are in place once the collision is
  // running with its scene.
  Load(file, "");
  const gmSoundSystemHooks& hooks = gmSoundSystem3::Hooks();
  ASSERT_NE(hooks.lineOfSight, nullptr);
  EXPECT_FALSE(hooks.lineOfSight(mlVector3D(-2, 0, 1), mlVector3D(2, 0, 1)));
  // This line is oblique: it crosses x = 0 after 2/5 of its way, at y 0.2 and z 1.4, which is
  // inside the wall.
  EXPECT_FALSE(hooks.lineOfSight(mlVector3D(-2, 1, 1), mlVector3D(3, -1, 2)));
  // The wall ends at z 4, so a line at z 6 passes above it.
  EXPECT_TRUE(hooks.lineOfSight(mlVector3D(-2, 0, 6), mlVector3D(2, 0, 6))) << "over the wall";
  EXPECT_TRUE(hooks.lineOfSight(mlVector3D(1, 0, 1), mlVector3D(3, 0, 1))) << "on one side";
  ASSERT_NE(hooks.getEcosystemTrees, nullptr);
  int trees = -1;
  float radius = -1.0f;
  EXPECT_FALSE(hooks.getEcosystemTrees(trees, radius)) << "no ecosystem";
  // The hooks ask the collision scene, so the shutdown has to take them away, or the sound would
  // call into a scene that is gone.
  gmCollisionManager::Shutdown();
  // The hooks are fetched again so that their state after the shutdown is what gets checked.
  EXPECT_EQ(gmSoundSystem3::Hooks().lineOfSight, nullptr);
  EXPECT_EQ(gmSoundSystem3::Hooks().getEcosystemTrees, nullptr);
}

}  // namespace
