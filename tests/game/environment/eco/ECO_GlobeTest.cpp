// The planet globe: its settings database (a building count rounded to threes, texture widths turned into
// scales, objects it refuses), the globe file in both forms with its load checks, the building types a
// triangle draws by distance and torn-off mask, the triangles within a sphere, and the vortex tearing buildings
// off from a random bit upwards.
#include "game/environment/eco/ECO_Globe.h"

#include "files/PK_BinaryFileInputStream.h"
#include "files/PK_Serialiser.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_DictionaryManager.h"
#include "game/environment/eco/ECO_GlobePatch.h"
#include "game/environment/eco/ECO_Vortex.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "graphics/scene/GX_System.h"
#include "tests/support/TS_RecordingMeshDevice.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_WritingSerialiser.h"
#include "tools/eco/TL_EcoGlobeFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The level of detail is how many of the eight building types a triangle draws, and it never falls
// to zero. At 3750 the formula gives int(0.5 + 8 x 0.7071) = int(6.157) = 6, and at 4900 int(0.5 +
// 8 x 0.2) = 2.
TEST(EcoGlobe, FarTrianglesDrawFewerBuildingTypes) {
  struct Case {
    float distance;
    int types;
  };
  // Near 2500, far 5000: k = int(0.5 + 8 sqrt((5000 - d) / 2500)) between them.
  const Case cases[] = {{0.0f, 8},    {2500.0f, 8}, {2600.0f, 8}, {3750.0f, 6},
                        {4900.0f, 2}, {5000.0f, 1}, {5000.5f, 1}, {1e9f, 1}};
  // At exactly 5000 the formula alone gives int(0.5) = 0, yet 1 is expected, so one type is the
  // least drawn however far the triangle is. From 0 to 2500 the answer is held at 8 instead of
  // growing past it.
  for (const Case& c : cases) EXPECT_EQ(ecoGlobe::LevelOfDetail(c.distance, 2500.0f, 5000.0f), c.types) << c.distance;
}

// The drawn types are the low k bits with the mask's bits taken out. For k = 3 and mask 0x02 that
// is 0x07 without 0x02, so 0x05: types 0 and 2. A mask bit at or above k makes no difference, as
// 0xFE with k = 1 still draws type 0.
TEST(EcoGlobe, ATriangleDrawsTheTypesItsMaskLeavesUpToItsLevelOfDetail) {
  struct Case {
    int k, mask, drawn;
  };
  const Case cases[] = {{8, 0x00, 0xFF}, {8, 0x01, 0xFE}, {8, 0xFF, 0x00},
                        {3, 0x02, 0x05}, {1, 0x01, 0x00}, {1, 0xFE, 0x01}};
  for (const Case& c : cases)
    EXPECT_EQ(ecoGlobePatch::DrawnTypes(c.k, c.mask), c.drawn) << c.k << " types, mask " << c.mask;
}

// A set bit means the building is already gone. The search starts at the drawn bit, goes up, and
// carries on from bit 0 after bit 7: with 0xC0 and a draw of 6, bits 6 and 7 are taken, so bit 0
// is chosen and the mask becomes 0xC1. A full mask gives -1 and stays as it was.
TEST(EcoGlobe, TheVortexTakesTheFirstClearBitFromItsDrawUpwardsWrapping) {
  struct Case {
    int mask, b, bit, after;
  };
  const Case cases[] = {
      {0x7F, 3, 7, 0xFF}, {0x00, 5, 5, 0x20}, {0xC0, 6, 0, 0xC1}, {0x08, 3, 4, 0x18}, {0xFF, 2, -1, 0xFF}};
  for (const Case& c : cases) {
    // TakeBit marks the chosen bit in the mask it is given, so each case hands it a copy and
    // checks both the result and the changed mask.
    int mask = c.mask;
    EXPECT_EQ(ecoVortex::TakeBit(mask, c.b), c.bit) << "mask " << c.mask << " from " << c.b;
    EXPECT_EQ(mask, c.after);
  }
}

// The count goes to the nearest multiple of three, not always down: 4 becomes 3 but 5 becomes 6. A
// count of 1 becomes 0, so a type can be left with no buildings.
TEST(EcoGlobe, ABuildingCountIsStoredAsAMultipleOfThree) {
  const std::pair<int, int> cases[] = {{4, 3}, {5, 6}, {1, 0}, {0, 0}, {3, 3}, {8, 9}};
  for (const auto& [count, stored] : cases) EXPECT_EQ(ecoGlobe::RoundBuildingCount(count), stored) << count;
}

// The triangle's frame: X along p2 - p0, Z out of the planet for the reader's winding, Y = Z x X.
TEST(EcoGlobe, ATrianglesFrameStandsOnItsFirstCorner) {
  // Here p2 - p0 is (1, 0, 0) and p1 - p0 is (0, 1, 0). Their cross product in that order is (0,
  // 0, 1), which points away from a planet centred on the origin; swapping p1 and p2 would turn Z
  // inwards.
  const mlVector3D p0(0.0f, 0.0f, 10.0f), p1(0.0f, 1.0f, 10.0f), p2(1.0f, 0.0f, 10.0f);
  const mlMatrix3x4 f = ecoGlobe::TriangleFrame(p0, p1, p2);
  const float expected[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 10}};
  // The first three rows are the axes and the last is the position, which is p0 itself and not the
  // triangle's middle.
  const mlVector3D* rows[4] = {&f.row0, &f.row1, &f.row2, &f.row3};
  for (int r = 0; r < 4; ++r) {
    EXPECT_NEAR(rows[r]->x, expected[r][0], 1e-6f) << r;
    EXPECT_NEAR(rows[r]->y, expected[r][1], 1e-6f) << r;
    EXPECT_NEAR(rows[r]->z, expected[r][2], 1e-6f) << r;
  }
  // Scaled in its own axes: the tile by the patch scale, the buildings' height by the building scale.
  g_ecoGlobe_PatchScale = 2.0f;
  g_ecoGlobe_BuildingScale = 3.0f;
  const mlMatrix3x4 scaled = ecoGlobe::TriangleFrame(p0, p1, p2);
  // Both scales are globals that outlive this test, so they return to 1 as soon as the scaled
  // frame has been built.
  g_ecoGlobe_PatchScale = 1.0f;
  g_ecoGlobe_BuildingScale = 1.0f;
  EXPECT_FLOAT_EQ(scaled.row0.x, 2.0f);
  EXPECT_FLOAT_EQ(scaled.row1.y, 2.0f);
  EXPECT_FLOAT_EQ(scaled.row2.z, 3.0f);
}

// Each test gets a fresh temporary data root holding a good settings database, and the dictionary
// also in the Bad folder, whose database a test writes for itself. A globe loads its settings when
// constructed, so the files must be in place by the end of SetUp.
class EcoGlobeFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Remembers whether the factory was already running. Only a factory started here is shut down
    // in TearDown, so one that another owner started is left alone.
    m_factory = gxSceneNodeFactory::IsStarted();
    if (!m_factory) {
      gxSceneNodeFactory::Startup();
      RegisterSceneNodeTypes();
    }
    dbDictionaryManager::Startup(true);
    // The dictionary beside each database that names it.
    for (const char* folder : {"Levels/Globe/EcoSystem/", "Levels/Globe/Bad/"})
      root.Write(std::string(folder) + "ecoGlobeConfig.tmd", tl::EcoGlobeConfigDictionary());
    root.Write("Levels/Globe/EcoSystem/ecoGlobeConfig.tdb", tl::EcoGlobeConfig());
  }
  void TearDown() override {
    dbDictionaryManager::Shutdown();
    if (!m_factory) gxSceneNodeFactory::Shutdown();
  }
  // Reads a whole globe from bytes in memory and checks that the stream is still good afterwards.
  // SerialiseData serves for both reading and writing; the serialiser it is given decides which.
  static void Read(ecoGlobe& globe, const std::string& bytes, bool binary) {
    ts::SerialiserReader s(bytes, binary);
    globe.SerialiseData(*s);
    EXPECT_TRUE(s->Good());
  }
  // The text form with the value after the label replaced.
  static std::string Edited(const std::string& label, const std::string& value) {
    // Only the first value after the first match of the label changes; everything after it stays.
    // Setting IndexCount to 59 therefore leaves all 60 indices in the text, so the count and the
    // data disagree on purpose.
    std::string text = tl::WriteEcoGlobe(tl::TestGlobe(), false);
    const std::size_t at = text.find(label);
    EXPECT_NE(at, std::string::npos) << label;
    // EXPECT_NE records a failure but does not stop, and the fatal ASSERT forms cannot be used in
    // a function that returns a value. Without this return, the search below would start from a
    // meaningless offset.
    if (at == std::string::npos) return text;
    const std::size_t start = text.find_first_not_of(" \t", at + label.size());
    text.replace(start, text.find_first_of(" \t\n", start) - start, value);
    return text;
  }

  tsRecordingMeshDevice device;
  tsTempDataRoot root;

 private:
  bool m_factory = false;
};

TEST_F(EcoGlobeFile, TheSettingsGiveEachBuildingTypeItsScalesCountAndTextures) {
  ecoGlobe globe("Levels/Globe/EcoSystem");
  EXPECT_EQ(g_lastBrindleErrorType, 0);
  EXPECT_EQ(globe.GetFarLODDistance(), 6000.0f);
  EXPECT_EQ(globe.GetNearLODDistance(), 3000.0f);
  EXPECT_EQ(globe.GetPlanetRadius(), 3000.0f);
  struct Case {
    int type;
    bool enabled;
    int count;
    float left, height;
  };
  // Counts 4, 5 and 1 as stored; widths 2, 1 and 0.5 as scales, heights 4, 1, 2.
  const Case cases[] = {
      {0, true, 3, 0.5f, 0.25f}, {1, true, 6, 1.0f, 1.0f}, {2, true, 0, 2.0f, 0.5f}, {3, false, 0, 1.0f, 1.0f}};
  // A texture scale is the reciprocal of the size in the database: width 2 gives 0.5 and height 4
  // gives 0.25. Type 2 shows that enabled does not depend on the count, since its single building
  // rounds to 0 and it stays enabled. Type 3 is disabled and has neutral scales of 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const ecoGlobe_BuildingTypeSettings& t = globe.GetBuildingType(c.type);
    EXPECT_EQ(t.enabled, c.enabled);
    EXPECT_EQ(t.buildingCount, c.count);
    EXPECT_FLOAT_EQ(t.leftSideTextureScale, c.left);
    EXPECT_FLOAT_EQ(t.rightSideTextureScale, 1.0f);
    EXPECT_FLOAT_EQ(t.heightTextureScale, c.height);
  }
  EXPECT_EQ(globe.GetBuildingType(2).nightTextureNames[2], "NightTop2");
  EXPECT_EQ(globe.GetBuildingType(5).dayTextureNames[0], "UnspecifiedTexture");
}

TEST_F(EcoGlobeFile, AnObjectOfAnotherTypeOrABadTypeIdEndsTheLoadKeepingWhatWasRead) {
  // The good database cut off just before its second object, so each case can put its own objects
  // there. The cut also loses the closing brace, which is added back when the file is written.
  const std::string head =
      tl::EcoGlobeConfig().substr(0, tl::EcoGlobeConfig().find("\t~BuildingTypeSettings\n\t{\n\t\tObjectId: 2"));
  struct Case {
    std::string objects;
    bool loaded;
    bool typeOneEnabled;
  };
  const Case cases[] = {
      {tl::EcoGlobeBuildingType(2, 1, 3, 1.0f, 1.0f), true, true},
      {tl::EcoGlobeBuildingType(2, 8, 3, 1.0f, 1.0f) + tl::EcoGlobeBuildingType(3, 1, 3, 1.0f, 1.0f), false, false},
      {tl::EcoGlobeBuildingType(2, 1, 3, 1.0f, 1.0f) + tl::EcoGlobeBuildingType(3, -1, 3, 1.0f, 1.0f), false, true},
  };
  // Valid type ids run from 0 to 7. In the second case id 8 ends the load before the type 1 object
  // after it is reached, so type 1 stays disabled. In the third, type 1 is read before the id of
  // -1 ends the load, and it stays enabled although the load reports failure.
  for (const Case& c : cases) {
    root.Write("Levels/Globe/Bad/ecoGlobeConfig.tdb", head + c.objects + "}\n");
    // A new globe for each case, from a folder with no database, so that a type enabled by one
    // case cannot be mistaken for the result of the next.
    ecoGlobe globe("Levels/Globe/Missing");
    EXPECT_FALSE(globe.GetBuildingType(1).enabled) << "no database: every type disabled";
    EXPECT_FALSE(globe.LoadSettings("Levels/Globe/Missing/ecoGlobeConfig.tdb"));
    EXPECT_EQ(globe.LoadSettings("Levels/Globe/Bad/ecoGlobeConfig.tdb"), c.loaded);
    EXPECT_EQ(globe.GetBuildingType(1).enabled, c.typeOneEnabled);
  }
}

// The globe is read, written as binary, read again and written again. The two written outputs are
// compared with each other, not with the input, so the text form can go through the same check as
// the binary one.
TEST_F(EcoGlobeFile, TheTestGlobeReadsInBothFormsAndWritesBackTheSameBytes) {
  for (const bool binary : {true, false}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    ecoGlobe globe("Levels/Globe/EcoSystem");
    Read(globe, tl::WriteEcoGlobe(tl::TestGlobe(), binary), binary);
    EXPECT_EQ(globe.GetTriangleCount(), 20);
    EXPECT_EQ(globe.GetTriangleSet().positions.size(), 12u);
    EXPECT_EQ(globe.GetTriangleSet().removedMasks, std::vector<int>(20, 0));
    // A triangle's type follows from its position in the list: the first ten are type 0 and the
    // next ten type 1, so 9 and 10 are the two sides of the boundary.
    EXPECT_EQ(globe.GetTriangleType(9), 0);
    EXPECT_EQ(globe.GetTriangleType(10), 1);
    ASSERT_EQ(globe.GetPatchArray().size(), 2u);
    std::vector<int> meshes;
    for (const ecoGlobePatch* patch : globe.GetPatchArray())
      for (int type = 0; type < 8; ++type) meshes.push_back(patch->GetMesh(type) != nullptr);
    // Eight flags for each patch, one after the other: the first patch has meshes for building
    // types 0, 1 and 2, the second for 0 and 2 only. A gap in the types is therefore allowed.
    EXPECT_EQ(meshes, (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0}));
    tsWritingSerialiser out(true);
    globe.SerialiseData(out);
    ecoGlobe again("Levels/Globe/EcoSystem");
    Read(again, out.Bytes(), true);
    tsWritingSerialiser twice(true);
    again.SerialiseData(twice);
    EXPECT_EQ(twice.Bytes(), out.Bytes());
  }
}

TEST_F(EcoGlobeFile, AGlobeFileItCannotBeDrawnFromIsFatal) {
  struct Case {
    std::string text;
    const char* report;
  };
  const std::string text = tl::WriteEcoGlobe(tl::TestGlobe(), false);
  tl::EcoGlobeFile noTypeZero = tl::TestGlobe();
  noTypeZero.patches[0][0].clear();
  tl::EcoGlobeFile onePatch = tl::TestGlobe();
  onePatch.patches.resize(1);
  tl::EcoGlobeFile threePatches = tl::TestGlobe();
  threePatches.patches.push_back(threePatches.patches[1]);
  tl::EcoGlobeFile badIndex = tl::TestGlobe();
  // With 12 positions the last valid index is 11, so 12 is the smallest one that must be refused.
  badIndex.indices[7] = 12;
  tl::EcoGlobeFile badTypes = tl::TestGlobe();
  // 10 + 9 triangles need 57 indices, but the file still holds 60.
  badTypes.trianglesPerType = {10, 9};
  const Case cases[] = {
      {tl::WriteEcoGlobe(badIndex, false), "index 12 at or past the position count 12"},
      {tl::WriteEcoGlobe(badTypes, false), "19 triangles by type for 60 indices"},
      {tl::WriteEcoGlobe(onePatch, false), "1 patches for 2 triangle types"},
      {tl::WriteEcoGlobe(threePatches, false), "more patches than the 2 triangle types"},
      {tl::WriteEcoGlobe(noTypeZero, false), "no building type 0 mesh in the first patch"},
      {Edited("PositionCount:", "40000"), "positions: the stream ends after"},
      {Edited("IndexCount:", "-3"), "index count -3 outside"},
      {Edited("IndexCount:", "59"), "not three per triangle"},
  };
  // The two bad index counts reach different checks: -3 is a multiple of three but out of range,
  // while 59 is not a multiple of three. The 40000 positions are refused only when the data runs
  // out, not for the count itself.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    ecoGlobe globe("Levels/Globe/EcoSystem");
    // EXPECT_EXIT runs the read in a child process, so the exit does not end the test run. The
    // report is matched as a regular expression against what the child writes to its error stream.
    EXPECT_EXIT(Read(globe, c.text, false), ::testing::ExitedWithCode(1), c.report);
  }
  // The report names the file the globe came from.
  root.Write("Levels/Globe/EcoSystem/EcoGlobe.gbin", tl::WriteEcoGlobe(badIndex, true));
  ecoGlobe globe("Levels/Globe/EcoSystem");
  EXPECT_EXIT(
      {
        pkBinaryFileInputStream stream("Levels/Globe/EcoSystem/EcoGlobe.gbin");
        pkSerialiser s(stream);
        globe.SerialiseData(s);
      },
      ::testing::ExitedWithCode(1), "EcoGlobe.gbin.*position count");
}

TEST_F(EcoGlobeFile, TheTrianglesWithinASphereAreThoseWithACornerInItAndBuildingsLeft) {
  ecoGlobe globe("Levels/Globe/EcoSystem");
  Read(globe, tl::WriteEcoGlobe(tl::TestGlobe(), true), true);
  // Around corner 0 on the surface: the five triangles that share it (0 to 4, all of type 0).
  const mlVector3D corner = globe.GetTriangleSet().positions[0] * globe.GetPlanetRadius();
  std::vector<std::pair<int, ecoGlobePatch*>> found;
  globe.GetPatches(found, corner, 10.0f);
  std::vector<int> triangles;
  for (const auto& [triangle, patch] : found) {
    triangles.push_back(triangle);
    EXPECT_EQ(patch, globe.GetPatchArray()[0]);
  }
  EXPECT_EQ(triangles, (std::vector<int>{0, 1, 2, 3, 4}));
  // A triangle with nothing left is passed over; one with one type left is not.
  globe.GetTriangleSet().removedMasks[2] = 0xFF;
  globe.GetTriangleSet().removedMasks[3] = 0x7F;
  found.clear();
  globe.GetPatches(found, corner, 10.0f);
  EXPECT_EQ(found.size(), 4u);
  // The whole planet, of the other type's patch too; nothing while the globe is off.
  found.clear();
  globe.GetPatches(found, mlVector3D(0.0f, 0.0f, 0.0f), globe.GetPlanetRadius());
  // Of the 20 triangles only number 2, whose mask is 0xFF, is missing. Triangle 3 still counts
  // because bit 7 of 0x7F is clear.
  EXPECT_EQ(found.size(), 19u);
  EXPECT_EQ(found.back().second, globe.GetPatchArray()[1]);
  g_ecoGlobe_Enable = false;
  found.clear();
  globe.GetPatches(found, corner, 10.0f);
  // The switch is a global, so it is turned back on before the check to keep the tests that follow
  // unaffected.
  g_ecoGlobe_Enable = true;
  EXPECT_TRUE(found.empty());
}

// The vortex collects its candidate triangles when it is made. Each TearOff takes a position in
// that list and a bit to start from, marks the building in the globe's own masks and adds it to
// the flying buildings.
TEST_F(EcoGlobeFile, TheVortexTearsBuildingsOffItsCandidatesUntilNoneAreLeft) {
  ecoGlobe globe("Levels/Globe/EcoSystem");
  Read(globe, tl::WriteEcoGlobe(tl::TestGlobe(), true), true);
  const mlVector3D corner = globe.GetTriangleSet().positions[0] * globe.GetPlanetRadius();
  globe.GetTriangleSet().removedMasks[1] = 0x7F;
  {
    // The vortex lives in an inner block so that the end of its life can be tested as well: the
    // instance pointer must be null afterwards, while the masks it changed belong to the globe and
    // remain.
    ecoVortex vortex(corner, mlVector3D(0.0f, 0.0f, -5.0f), 80.0f, 10.0f, globe);
    EXPECT_EQ(ecoVortex::s_instance, &vortex);
    EXPECT_FLOAT_EQ(vortex.GetAxis().z, -1.0f);
    ASSERT_EQ(vortex.GetCandidates().size(), 5u);
    // Candidate 1 is triangle 1 with only bit 7 left: from bit 3 it takes 7 and the triangle leaves the list.
    EXPECT_TRUE(vortex.TearOff(1, 3));
    EXPECT_EQ(globe.GetTriangleSet().removedMasks[1], 0xFF);
    ASSERT_EQ(vortex.GetCandidates().size(), 4u);
    // The list closes up in order when a triangle is used up, so triangle 2 moves into position 1.
    EXPECT_EQ(vortex.GetCandidates()[1].first, 2);
    ASSERT_EQ(vortex.GetFlyingBuildings().size(), 1u);
    const ecoVortexPatch& flying = vortex.GetFlyingBuildings()[0];
    EXPECT_EQ(flying.buildingType, 7);
    EXPECT_EQ(flying.patch, globe.GetPatchArray()[0]);
    // Its frame stands on the triangle's first corner at the surface.
    const mlVector3D p0 = globe.GetCorner(1, 0);
    // The tolerance is wide because coordinates reach 3000, where neighbouring floats are already
    // about 0.0002 apart.
    EXPECT_NEAR(flying.frame.row3.x, p0.x, 1e-3f);
    EXPECT_NEAR(flying.frame.row3.z, p0.z, 1e-3f);
    // Every building of the other four: 32 more, then nothing is left to tear.
    int torn = 0;
    while (vortex.TearOff(0, 0)) ++torn;
    // Four untouched triangles with eight buildings each make 32. The loop can keep asking for
    // candidate 0 because the next triangle moves up when one is emptied, and TearOff returns
    // false once the list is empty.
    EXPECT_EQ(torn, 32);
    EXPECT_TRUE(vortex.GetCandidates().empty());
  }
  EXPECT_EQ(ecoVortex::s_instance, nullptr);
  EXPECT_EQ(globe.GetTriangleSet().removedMasks[0], 0xFF) << "torn-off buildings stay gone";
}

}  // namespace
