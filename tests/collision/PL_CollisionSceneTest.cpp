/*
 * Checks the static collision scene: which databases each query reaches, how scene materials are
 * found and merged, and what survives a trip through a text or binary file. The scene's state is
 * global, so a ts::CollisionSceneRun object brackets each stretch of work and whatever must
 * outlive it is copied into plain strings, vectors and maps first. File content comes from the
 * tool's sample world, from a small hand-written file or from the running scene itself, and goes
 * back in through the same Serialise call that writes it. Fatal input is tried in death tests,
 * where the process is expected to exit.
 */
#include "collision/PL_CollisionScene.h"

#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionModelSphere.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionSceneFormat.h"
#include "collision/PL_CollisionSceneHeightGrid.h"
#include "collision/PL_CollisionSceneStrips.h"
#include "collision/PL_CollisionStrip.h"
#include "collision/PL_HeightMapResult.h"
#include "tests/support/TS_CollisionScene.h"
#include "tests/support/TS_SampleScene.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_StripScene.h"
#include "tests/support/TS_WritingSerialiser.h"
#include "tools/collision/TL_CollisionWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace plCollisionSceneTest {

namespace fmt = plCollisionSceneFormat;

// Serialise works in both directions and the serialiser passed decides which, so this needs the
// scene to be running and filled at the time of the call.
std::string WriteScene(bool binary) {
  tsWritingSerialiser w(binary);
  plCollisionScene::Serialise(w);
  return w.Bytes();
}

// The check on the reader comes after the whole scene has been read. It is a non-fatal
// expectation, so the calling test carries on after a failure.
void ReadScene(const std::string& bytes, bool binary) {
  ts::SerialiserReader reader(bytes, binary);
  plCollisionScene::Serialise(*reader);
  EXPECT_TRUE(reader->Good());
}

// The bytes come from the tool's writer and not from plCollisionScene, so a test can build them
// with no run in place, as the death test does.
std::string SampleWorldFile(bool binary) {
  tsWritingSerialiser w(binary);
  tl::WriteCollisionWorld(ts::SampleCollisionWorld(), w);
  return w.Bytes();
}

// A scene file by hand: the header with the version, the material table, then the named empty blocks.
std::string HandMadeFile(bool binary, int version, const std::vector<std::pair<const char*, int>>& materials,
                         const std::vector<const char*>& blocks) {
  // The fields below must follow the order in which plCollisionScene reads them, labels and line
  // breaks included, because the same sequence of calls makes both the text and the binary form.
  tsWritingSerialiser w(binary);
  w.TextFormatting(fmt::kHeaderText);
  w.Serialise(version);
  w.TextNewLine();
  w.TextNewLine();
  // This outer block encloses the material table and the database blocks, and is closed only after
  // the last of them.
  w.BeginBlock(pkSerialiser::c_emptyString, nullptr);
  int count = static_cast<int>(materials.size());
  w.TextLabel(fmt::kMaterialCountLabel);
  w.Serialise(count);
  w.TextNewLine();
  // The pair is copied, which makes surfaceType a modifiable int although the table itself is
  // const.
  for (auto [name, surfaceType] : materials) {
    qorString text(name);
    w.TextLabel(fmt::kMaterialNameLabel);
    w.StringData(text);
    w.TextNewLine();
    w.TextLabel(fmt::kMaterialSurfaceTypeLabel);
    w.Serialise(surfaceType);
    w.TextNewLine();
  }
  w.TextNewLine();
  for (const char* block : blocks) {
    // Nothing is written between begin and end, so only the block's name matters. That is enough
    // for the fatal cases, which fail on the name.
    w.BeginBlock(block, nullptr);
    w.EndBlock(block);
  }
  w.EndBlock(pkSerialiser::c_emptyString);
  return w.Bytes();
}

// Scene materials by name, with their surface types.
std::map<std::string, int> Materials() {
  // The scene's list runs from the newest material to the oldest, so its order depends on how the
  // scene was filled. Keying by name removes that. The keys are case sensitive, so "GRASS" and
  // "grass" would show up as two entries.
  std::map<std::string, int> m;
  for (plCollisionMaterial* p = plCollisionScene::GetFirstSceneMaterial(); p;
       p = plCollisionScene::GetNextSceneMaterial(p)) {
    m[p->name.c_str()] = p->surfaceType;
  }
  return m;
}

// What a strip scene holds, decoded: each strip's material name and vertices.
std::vector<std::pair<std::string, std::vector<float>>> Strips(const plCollisionSceneStrips& scene) {
  // Positions are flattened to x, y, z in strip order, so comparing two results with == demands
  // exactly equal floats and the same order of strips. A strip without a material is given an
  // empty name.
  std::vector<std::pair<std::string, std::vector<float>>> strips;
  for (int i = 0; i < scene.GetStripCount(); ++i) {
    const plCollisionStrip& strip = scene.GetStrip(i);
    std::vector<float> values;
    for (int v = 0; v < strip.GetStripLength(); ++v) {
      const mlVector3D p = strip.GetPosition(v);
      values.insert(values.end(), {p.x, p.y, p.z});
    }
    strips.emplace_back(strip.GetMaterial() ? strip.GetMaterial()->name.c_str() : "", values);
  }
  return strips;
}

// Flattens the grid row by row, x running fastest. Each cell's list ends at a 0, and that 0 is
// kept as a separator: cells holding {1, 2} and {} give 1 2 0 0, while {1} and {2} give 1 0 2 0,
// so an index moving to another cell is noticed.
std::vector<std::uint16_t> Cells(const plCollisionSceneGrid& grid) {
  std::vector<std::uint16_t> cells;
  for (int y = 0; y < grid.cellCountY; ++y) {
    for (int x = 0; x < grid.cellCountX; ++x) {
      for (const std::uint16_t* e = grid.GetIndexList(x, y); *e; ++e) cells.push_back(*e);
      cells.push_back(0);
    }
  }
  return cells;
}

TEST(CollisionScene, RegistrationSortsDatabasesByTheQueriesTheyAnswer) {
  ts::CollisionSceneRun run;
  // Neither database is held by a smart pointer: a registered one is left for the scene to delete
  // at shutdown.
  auto* grid = new plCollisionSceneHeightGrid;
  auto* plane = new ts::PlaneDatabase("Floor", fmt::kSceneTypeStrips);
  plCollisionScene::RegisterDatabase(grid);
  plCollisionScene::RegisterDatabase(plane);
  const plCollisionScene::InternalData& d = plCollisionScene::s_data;
  EXPECT_EQ(d.allDatabases, (std::vector<plCollisionSceneDatabase*>{grid, plane}));
  // The height grid was registered first, yet is missing from all four lists, so registration
  // sorts by what a database answers and not by its mere presence.
  for (const auto* list :
       {&d.rayTestDatabases, &d.cylinderTestDatabases, &d.collisionTestDatabases, &d.heightTestDatabases}) {
    EXPECT_EQ(*list, std::vector<plCollisionSceneDatabase*>{plane});
  }
  EXPECT_TRUE(d.intersectionTestDatabases.empty());
  EXPECT_EQ(plCollisionScene::FindDatabase("CollSceneHeightGrid"), grid);
  // Database names must match exactly, unlike material names, which are found in any case.
  EXPECT_EQ(plCollisionScene::FindDatabase("collsceneheightgrid"), nullptr);
  EXPECT_EQ(grid->material->typeAttributes, fmt::kSceneTypeHeightGrid);
  // The count covers the databases that take collision tests, not all that are registered, so the
  // grid does not add to it.
  EXPECT_EQ(plCollisionScene::GetCollisionDatabaseCount(), 1);
  EXPECT_EQ(plCollisionScene::GetCollisionDatabaseArray()[0], plane);
  // Once deregistered the plane is no longer the scene's to delete, hence the delete at the end of
  // the test. The grid stays registered and goes with the run.
  plCollisionScene::DeregisterDatabase(plane);
  EXPECT_TRUE(d.rayTestDatabases.empty());
  EXPECT_EQ(d.allDatabases.size(), 1u);
  delete plane;
}

TEST(CollisionScene, QueriesAskOnlyTheirListAndTheSceneTypesGiven) {
  ts::CollisionSceneRun run;
  auto* plane = new ts::PlaneDatabase("Floor", fmt::kSceneTypeStrips);
  plCollisionScene::RegisterDatabase(plane);
  plCollisionScene::RegisterDatabase(new plCollisionSceneHeightGrid);
  plCollisionResult r;
  const mlVector3D above(0, 0, 5), below(0, 0, -5);
  // The plane has another scene type and the height grid is in no ray list, so nothing is asked.
  // The query counter staying at 0 shows that the type filter acts before a database is called.
  EXPECT_FALSE(plCollisionScene::GetIntersection(r, above, below, fmt::kSceneTypeHeightGrid));
  EXPECT_EQ(plane->Queries(), 0);
  EXPECT_TRUE(plCollisionScene::GetIntersection(r, above, below, fmt::kSceneTypeAll));
  // The line falls from z = 5 to z = -5 and meets the plane at z = 0 after 5 of its 10 units,
  // giving 0.5.
  EXPECT_FLOAT_EQ(r.time, 0.5f);
  EXPECT_EQ(r.material, plane->material);
  // Radius 0 is the line query.
  EXPECT_TRUE(plCollisionScene::GetIntersection(r, above, below, 0.0f, fmt::kSceneTypeAll));
  // Two ray queries: the one without a radius and the one with radius 0. The call refused by its
  // scene type is not counted.
  EXPECT_EQ(plane->rayQueries, 2);
  EXPECT_EQ(plane->cylinderQueries, 0);
  EXPECT_TRUE(plCollisionScene::GetIntersection(r, above, below, 1.0f, fmt::kSceneTypeAll));
  // With radius 1 contact comes when the centre is at z = 1, after 4 of the 10 units.
  EXPECT_FLOAT_EQ(r.time, 0.4f);
  // No database answers model intersections: the result stays reset.
  r.depth = 3.0f;
  // The depth of 3 set above must be gone afterwards, which shows that the result is reset even
  // when no database is asked.
  EXPECT_FALSE(plCollisionScene::GetIntersection(r, plCollisionModelSphere(mlVector3DZero, 1.0f), fmt::kSceneTypeAll));
  EXPECT_EQ(r.depth, 0.0f);
  EXPECT_EQ(plane->intersectionQueries, 0);
  // The high byte 0x7F must not reach the height result; only the 5 in the low bits does.
  plane->material->surfaceType = 0x7F000005;
  plHeightMapResult h;
  EXPECT_TRUE(plCollisionScene::GetHeightMapData(h, mlVector3D(0, 0, 3), nullptr));
  EXPECT_FLOAT_EQ(h.height, 3.0f);
  EXPECT_EQ(h.surfaceType, 5);
}

TEST(CollisionScene, SceneMaterialsAreFoundIgnoringCase) {
  ts::CollisionSceneRun run;
  plCollisionMaterial* grass = plCollisionScene::CreateSceneMaterial("Grass");
  plCollisionMaterial* rock = plCollisionScene::CreateSceneMaterial("Rock");
  EXPECT_EQ(grass->friction, 1.0f);
  EXPECT_EQ(grass->rebound, 1.0f);
  EXPECT_EQ(grass->typeAttributes, 0);
  // New materials go to the head of the list, so Rock comes first and leads on to Grass.
  EXPECT_EQ(plCollisionScene::GetFirstSceneMaterial(), rock);
  EXPECT_EQ(plCollisionScene::GetNextSceneMaterial(rock), grass);
  EXPECT_EQ(plCollisionScene::FindSceneMaterial("gRASS"), grass);
  // A lookup compares whole names: the first four letters of "Grass" are not enough.
  EXPECT_EQ(plCollisionScene::FindSceneMaterial("Gras"), nullptr);
}

// A database made before the scene starts makes its material then: the start keeps it, the shutdown frees it.
TEST(CollisionScene, MaterialsMadeBeforeTheStartStayUntilTheShutdown) {
  plCollisionMaterial* early = plCollisionScene::CreateSceneMaterial("Early");
  {
    // The inner scope ends the run, and with it the scene, before the final check that the
    // material list is empty.
    ts::CollisionSceneRun run;
    EXPECT_EQ(plCollisionScene::FindSceneMaterial("early"), early);
    plCollisionMaterial* later = plCollisionScene::CreateSceneMaterial("Later");
    EXPECT_EQ(plCollisionScene::GetFirstSceneMaterial(), later);
    EXPECT_EQ(plCollisionScene::GetNextSceneMaterial(later), early);
  }
  EXPECT_EQ(plCollisionScene::GetFirstSceneMaterial(), nullptr);
}

TEST(CollisionScene, BeforeVersion111MaterialsAreKeyedBySurfaceType) {
  ts::CollisionSceneRun run;
  plCollisionMaterial* mud = plCollisionScene::CreateSceneMaterial("Mud");
  mud->surfaceType = 7;
  EXPECT_EQ(plCollisionScene::GetSerialisedMaterial(7), mud);
  // No material has surface type 0x2A yet, so one is made and named "type" plus the number as
  // eight lower-case hex digits. Asking again returns the same object instead of adding a second.
  plCollisionMaterial* made = plCollisionScene::GetSerialisedMaterial(0x2A);
  EXPECT_EQ(made->name, "type0000002a");
  EXPECT_EQ(made->typeAttributes, fmt::kSceneTypeAll);
  EXPECT_EQ(made->surfaceType, 0x2A);
  EXPECT_EQ(plCollisionScene::GetSerialisedMaterial(0x2A), made);
  EXPECT_EQ(plCollisionScene::GetSerialisedMaterialIndex(mud), 0);
}

TEST(CollisionScene, SampleWorldReadWrittenAndReadAgainKeepsItsContent) {
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    std::string again;
    std::map<std::string, int> materials;
    std::vector<std::pair<std::string, std::vector<float>>> strips;
    std::vector<std::uint16_t> cells;
    // Round 0 reads the tool's file, records the content and writes it out; round 1 reads that
    // output into a fresh run and compares. Content is compared instead of bytes because the
    // material table may come back in another order.
    for (int round = 0; round < 2; ++round) {
      ts::CollisionSceneRun run;
      ReadScene(round == 0 ? SampleWorldFile(binary) : again, binary);
      EXPECT_EQ(g_plCollisionSceneVersion, fmt::kVersion);
      EXPECT_EQ(plCollisionScene::s_data.serialisedMaterialCount, -1);
      auto* scene = static_cast<plCollisionSceneStrips*>(plCollisionScene::FindDatabase(fmt::kStripsBlock));
      ASSERT_NE(scene, nullptr);
      ASSERT_NE(plCollisionScene::FindDatabase(fmt::kHeightGridBlock), nullptr);
      EXPECT_EQ(plCollisionScene::GetDatabaseCount(), 2);
      if (round == 0) {
        materials = Materials();
        strips = Strips(*scene);
        cells = Cells(scene->GetGrid());
        // Must be written while this round's run is alive, since the scene is emptied when the run
        // ends.
        again = WriteScene(binary);
        continue;
      }
      EXPECT_EQ(Materials(), materials);
      EXPECT_EQ(Strips(*scene), strips);
      EXPECT_EQ(Cells(scene->GetGrid()), cells);
    }
    EXPECT_EQ(materials.at("Ground"), 1);
    EXPECT_EQ(materials.at("Crate"), 2);
    EXPECT_EQ(materials.at("Ramp"), 3);
    // The ground's rows, three boxes' faces, the ramp's, then the pool's two rows, the lava's two, the crystal
    // pillar's faces and those of the two fog posts and of the post behind the occlusion wall; last the
    // crate's two stacked boxes.
    EXPECT_EQ(strips.size(), 8u + 3 * 6 + 4 + 2 + 2 + 6 + 3 * 6 + 2 * 6);
  }
}

TEST(CollisionScene, SampleWorldHasTheSameContentInBothForms) {
  std::vector<std::pair<std::string, std::vector<float>>> strips[2];
  std::vector<std::uint16_t> cells[2];
  for (const bool binary : {false, true}) {
    ts::CollisionSceneRun run;
    ReadScene(SampleWorldFile(binary), binary);
    const auto* scene = static_cast<plCollisionSceneStrips*>(plCollisionScene::FindDatabase(fmt::kStripsBlock));
    // The bool serves as index: 0 holds the text form, 1 the binary one. The comparison after the
    // loop is exact, so the text form must not lose any precision.
    strips[binary] = Strips(*scene);
    cells[binary] = Cells(scene->GetGrid());
    EXPECT_EQ(scene->GetGrid().subGridSize, tl::kCollisionWorldSubGridSize);
  }
  EXPECT_EQ(strips[0], strips[1]);
  EXPECT_EQ(cells[0], cells[1]);
}

TEST(CollisionScene, TheHeightGridIsFoundByNameButNoQueryReachesIt) {
  ts::CollisionSceneRun run;
  ReadScene(SampleWorldFile(true), true);
  auto* ground = static_cast<plCollisionSceneHeightGrid*>(plCollisionScene::FindDatabase("CollSceneHeightGrid"));
  ASSERT_NE(ground, nullptr);
  const plCollisionScene::InternalData& d = plCollisionScene::s_data;
  for (const auto* list : {&d.rayTestDatabases, &d.cylinderTestDatabases, &d.collisionTestDatabases,
                           &d.intersectionTestDatabases, &d.heightTestDatabases}) {
    EXPECT_EQ(std::count(list->begin(), list->end(), ground), 0);
  }
  EXPECT_EQ(ground->m_pointCountX, 9);
  plHeightMapResult h;
  // Asked directly, the grid does answer: a point 4 above the flat ground gives 4. It is only the
  // scene's lists that leave it out.
  EXPECT_TRUE(ground->GetHeightAboveGround(h, mlVector3D(1.5f, -2.5f, 4.0f), nullptr));
  EXPECT_FLOAT_EQ(h.height, 4.0f);
  // The height query goes to the strips, which find the ground's material under a point beside the boxes.
  EXPECT_TRUE(plCollisionScene::GetHeightMapData(h, mlVector3D(-6.5f, -6.5f, 3.0f), nullptr));
  EXPECT_EQ(h.material, plCollisionScene::FindSceneMaterial("Ground"));
  EXPECT_EQ(h.surfaceType, 1);
}

// The sample ground is rows of strips of quads of 2 from (-8, -8), each quad split along its diagonal from
// (x, y + 2) to (x + 2, y): a point straight over a seam, a diagonal or a corner lies on the edge of every
// triangle around it, and the stored corners of two strips meeting there may stand a hair apart.
TEST(CollisionScene, TheHeightQueryFindsTheGroundOverEverySeamAndCorner) {
  ts::CollisionSceneRun run;
  ReadScene(SampleWorldFile(true), true);
  struct Case {
    const char* name;
    float x, y;
  };
  // For the quad from (-6, -6) to (-4, -4) the diagonal runs from (-6, -4) to (-4, -6), so (-5,
  // -5) lies on it. Strips meet at even y, such as -4 and -6, and quads within a strip meet at
  // even x.
  const Case cases[] = {
      {"inside a triangle", -6.5f, -6.5f},      {"on the seam between strips", -5.0f, -4.0f},
      {"on the seam between strips", -7.3f, -6.0f}, {"on a seam inside a strip", -4.0f, -5.0f},
      {"on a diagonal", -5.0f, -5.0f},          {"on a corner of strips", -4.0f, -6.0f},
      {"on the world's edge", -8.0f, -7.0f},    {"just beside a seam", -5.0f, -4.0001f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.name << " (" << c.x << ", " << c.y << ")");
    for (const float z : {0.5f, 3.0f}) {
      // A fresh result for each query, so that an answer left from the previous point cannot
      // satisfy the checks.
      plHeightMapResult h;
      ASSERT_TRUE(plCollisionScene::GetHeightMapData(h, mlVector3D(c.x, c.y, z), nullptr));
      EXPECT_NEAR(h.height, z, 1e-3f);
      EXPECT_NEAR(h.normal.z, 1.0f, 1e-5f);
      EXPECT_EQ(h.material, plCollisionScene::FindSceneMaterial("Ground"));
    }
  }
  // Beyond the ground there is still none.
  plHeightMapResult h;
  // Only 0.01 outside the edge at x = -8: whatever tolerance lets a point on a seam find the
  // ground must stay smaller than this. The second point is far away from the ground altogether.
  EXPECT_FALSE(plCollisionScene::GetHeightMapData(h, mlVector3D(-8.01f, -7.0f, 1.0f), nullptr));
  EXPECT_FALSE(plCollisionScene::GetHeightMapData(h, mlVector3D(-200.0f, -7.0f, 1.0f), nullptr));
}

TEST(CollisionScene, ReadingMergesNamesDifferingInCaseAndTakesTheFilesSurfaceTypes) {
  for (const bool binary : {false, true}) {
    ts::CollisionSceneRun run;
    plCollisionMaterial* grass = plCollisionScene::CreateSceneMaterial("GRASS");
    grass->surfaceType = 1;
    // The file's "grass" is matched to the existing GRASS, which keeps its object, its spelling
    // and its type attributes of 0 but has its surface type changed from 1 to 9. Sand is new to
    // the scene and gets all scene types.
    ReadScene(HandMadeFile(binary, fmt::kOldestVersion, {{"grass", 9}, {"Sand", 4}}, {}), binary);
    EXPECT_EQ(plCollisionScene::FindSceneMaterial("grass"), grass);
    EXPECT_EQ(grass->name, "GRASS");
    EXPECT_EQ(grass->surfaceType, 9);
    EXPECT_EQ(grass->typeAttributes, 0);
    EXPECT_EQ(plCollisionScene::FindSceneMaterial("sand")->typeAttributes, fmt::kSceneTypeAll);
    EXPECT_EQ(Materials(), (std::map<std::string, int>{{"GRASS", 9}, {"Sand", 4}}));
    EXPECT_EQ(g_plCollisionSceneVersion, fmt::kOldestVersion);
  }
}

TEST(CollisionScene, DatabasesWithoutAFileFormAreLeftOutOfFiles) {
  std::string bytes;
  {
    ts::CollisionSceneRun run;
    plCollisionScene::RegisterDatabase(new ts::PlaneDatabase(fmt::kDynamicBlock, fmt::kSceneTypeDynamic));
    plCollisionScene::RegisterDatabase(new plCollisionSceneHeightGrid);
    auto* ground = static_cast<plCollisionSceneHeightGrid*>(plCollisionScene::FindDatabase(fmt::kHeightGridBlock));
    // The point counts give the size of the height array, here 2 x 2 = 4 floats, and must agree
    // with it.
    ground->m_pointCountX = ground->m_pointCountY = 2;
    ground->m_heights = new float[4]{1, 2, 3, 4};
    bytes = WriteScene(false);
  }
  EXPECT_EQ(bytes.find("~Dynamic"), std::string::npos);
  ts::CollisionSceneRun run;
  ReadScene(bytes, false);
  // This run started empty, so the one database is the height grid that came from the file.
  EXPECT_EQ(plCollisionScene::GetDatabaseCount(), 1);
  // The database left out still has its material in the file, because the material table is
  // written separately from the database blocks.
  EXPECT_NE(plCollisionScene::FindSceneMaterial(fmt::kDynamicBlock), nullptr);
}

TEST(CollisionScene, StartupTwiceKeepsTheStateAndShutdownDeletesEveryDatabase) {
  ts::CollisionSceneRun run;
  plCollisionMaterial* kept = plCollisionScene::CreateSceneMaterial("Kept");
  // A second start while the scene is running must leave the material list as it is.
  plCollisionScene::Startup();
  EXPECT_EQ(plCollisionScene::GetFirstSceneMaterial(), kept);
  plCollisionScene::RegisterDatabase(new plCollisionSceneHeightGrid);
  plCollisionScene::Shutdown();
  EXPECT_FALSE(plCollsionSceneIsRunning);
  EXPECT_EQ(plCollisionScene::GetDatabaseCount(), 0);
  EXPECT_EQ(plCollisionScene::GetFirstSceneMaterial(), nullptr);
  // Started again so that the scene is running when run goes out of scope, as in the other tests.
  plCollisionScene::Startup();
}

TEST(CollisionSceneDeathTest, OldFilesUnknownBlocksAndMaterialsOutsideTheTableAreFatal) {
  // The sample world with its first strip naming material 9 of a table of 5.
  std::string outside = SampleWorldFile(false);
  // In the text form the first strip's material index follows directly after this prefix.
  // Overwriting one character there changes the index and leaves the rest of the layout alone; the
  // assertion below stops the test if the prefix no longer occurs.
  const std::string firstStrip = "strip count:    70\n\t\t{\n\t\t\t";
  const std::size_t at = outside.find(firstStrip);
  ASSERT_NE(at, std::string::npos);
  outside[at + firstStrip.size()] = '9';
  const struct {
    std::string bytes;
    bool binary;
    const char* check;
  } cases[] = {
      {HandMadeFile(true, 110, {}, {}), true, "scene file version below 111"},
      {HandMadeFile(true, 112, {}, {"CollSceneEdges"}), true, "unknown database block"},
      {HandMadeFile(false, 112, {{"Grass", 1}}, {"CollSceneHeightMap"}), false, "unknown database block"},
      {outside, false, "material index outside the material table"},
  };
  for (const auto& c : cases) {
    // The statement runs in a child process, so the run is created inside it and the parent never
    // holds a scene. An exit code of 1 together with the message on stderr tells the intended
    // check from a crash or another failure.
    EXPECT_EXIT(
        {
          ts::CollisionSceneRun run;
          ReadScene(c.bytes, c.binary);
        },
        ::testing::ExitedWithCode(1), c.check);
  }
}

}  // namespace plCollisionSceneTest
