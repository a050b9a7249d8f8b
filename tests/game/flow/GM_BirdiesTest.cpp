// The level's flocks: read from D + "/Fauna" (with or without D's last "/"), a flock's count held to 0..64, and
// its birds shared out over the four way points in a ring around each; the birds are actors of their creature's
// file below "animation/miscellaneous/birds/", loaded once for all its flocks and let go at shutdown.
#include "game/flow/GM_Birdies.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationManager.h"
#include "files/data/DB_DictionaryManager.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "graphics/scene/GX_Scene.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_SampleFigure.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_ZipWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The defaults a record falls back on: a value line reading "Default" takes the one given here, so
// such a flock has 8 birds. The order of the entries is the order of the value lines that Flock()
// writes.
const char kFaunaDictionary[] = R"dict(3523
~IncludedFiles
{
}
~Dictionary
{
	~BirdiesFlock
	{
		String "False" "Creature" "Bird" ""
		Integer "False" "Count" 8 "Range(0.000000,64.000000)"
		Point "False" "WayPoint1" 0 0 5 ""
		Point "False" "WayPoint2" 0 0 5 ""
		Point "False" "WayPoint3" 0 0 5 ""
		Point "False" "WayPoint4" 0 0 5 ""
	}
}
)dict";

// The count is passed as its whole value line, "Default" or "NotDefault 12", so a test can also
// leave it to the dictionary. Values carry no names in a record: their order has to match the list
// in Fauna().
std::string Flock(int id, const std::string& count, const std::string& creature = "Bird") {
  return "\t~BirdiesFlock\n\t{\n\t\tObjectId:       " + std::to_string(id) + "\n\t\tNotDefault \"" + creature +
         "\"\n\t\t" + count +
         "\n\t\tNotDefault 3 0 5\n\t\tNotDefault -3 2 5.5\n\t\tNotDefault 0 -4 6\n\t\tNotDefault 5 4 5\n\t}\n";
}

// The included name must be the one under which the tests write kFaunaDictionary, "fauna.tmd".
std::string Fauna(const std::string& flocks) {
  return "3507\n~IncludedFiles\n{\n\t\"fauna.tmd\"\n}\n~FileDictionary\n{\n\t~BirdiesFlock\n\t{\n\t\t\"Creature\"\n"
         "\t\t\"Count\"\n\t\t\"WayPoint1\"\n\t\t\"WayPoint2\"\n\t\t\"WayPoint3\"\n\t\t\"WayPoint4\"\n\t}\n}\n"
         "~Instances\n{\n" +
         flocks + "}\n";
}

TEST(Birdies, AFlocksBirdsRingItsWayPoints) {
  struct Case {
    int count;
    int atFirst;  // birds at way point 1
  };
  // Birds are dealt out in turn, so the first way point gets the count divided by four, rounded
  // up: 5 birds fall 2, 1, 1, 1 and 64 fall 16 to each.
  const Case cases[] = {{0, 0}, {1, 1}, {4, 1}, {5, 2}, {12, 3}, {64, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    gmBirdiesFlock flock;
    flock.count = c.count;
    // Way points ten apart keep one ring's birds clear of the next, which the check on every pair
    // below relies on.
    for (int i = 0; i < gmBirdiesFlock::c_wayPoints; ++i) flock.wayPoints[i] = mlVector3D(10.0f * i, 0.0f, 5.0f);
    const std::vector<mlVector3D> places = flock.Places();
    ASSERT_EQ(static_cast<int>(places.size()), c.count);
    int atFirst = 0;
    for (int i = 0; i < c.count; ++i) {
      const mlVector3D& centre = flock.wayPoints[i % 4];
      const float dx = places[i].x - centre.x;
      const float dy = places[i].y - centre.y;
      atFirst += i % 4 == 0;
      EXPECT_EQ(places[i].z, centre.z);
      const int point = i % 4;
      // The sum is the number of birds at this way point. A single bird sits on the point itself,
      // two or more stand on the ring: with 5 birds point 0 has 1 + 1 and uses the ring, while
      // points 1 to 3 have 1 + 0 and use the centre.
      const bool alone = c.count / 4 + (point < c.count % 4 ? 1 : 0) == 1;
      EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), alone ? 0.0f : gmBirdiesFlock::c_ringRadius, 1e-4f);
      for (int j = 0; j < i; ++j) {
        const float sx = places[i].x - places[j].x;
        const float sy = places[i].y - places[j].y;
        // Squared distance: each pair must be more than 0.1 apart.
        EXPECT_GT(sx * sx + sy * sy, 0.01f) << "birds " << i << " and " << j << " apart";
      }
    }
    EXPECT_EQ(atFirst, c.atFirst);
  }
}

TEST(Birdies, TheEpisodesFaunaGivesItsFlocks) {
  struct Case {
    const char* directory;
    std::string fauna;
    int flocks;
  };
  const Case cases[] = {
      {"Levels/Sample/", Fauna(Flock(1, "NotDefault 12")), 1},
      {"Levels/Sample", Fauna(Flock(1, "Default") + Flock(2, "NotDefault 300")), 2},
      {"Levels/Sample/", "", 0},  // no fauna: no birds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directory);
    tsTempDataRoot root;
    root.Write("fauna.tmd", kFaunaDictionary);
    // For the empty case the file is left out altogether, not written empty.
    if (!c.fauna.empty()) root.Write("Levels/Sample/Fauna.tdb", c.fauna);
    dbDictionaryManager::Startup(true);
    {
      // The tree holds a pointer to the scene, so it is declared after it and destroyed first; the
      // block ends both before the dictionary manager shuts down.
      gxScene scene;
      gmSceneTreeManager tree(&scene, true, false);
      gmBirdies_Startup(c.directory);
      // Flocks count even when their creature's file is not there to give them birds.
      EXPECT_EQ(gmBirdies_GetFlockCount(), c.flocks);
      EXPECT_EQ(gmBirdies_GetBirdCount(), 0) << "no bird on this disc";
      gmBirdies_Shutdown();
      EXPECT_EQ(gmBirdies_GetFlockCount(), 0);
    }
    dbDictionaryManager::Shutdown();
  }
}

TEST(Birdies, EachFlocksBirdsAreActorsOfItsCreaturesFileLoadedOnce) {
  const ts::SampleFigure bird("Bird");
  if (!bird.Found()) GTEST_SKIP() << "ROBOTS_SOURCE_DIR is not set";
  tsTempDataRoot root;
  root.Write("fauna.tmd", kFaunaDictionary);
  // Two flocks share one creature, with 12 and the default 8 birds; the third names a creature
  // whose file is never written.
  root.Write("Levels/Sample/Fauna.tdb",
             Fauna(Flock(1, "NotDefault 12") + Flock(2, "Default") + Flock(3, "NotDefault 5", "Owl")));
  // Plain nodes for the bird's meshes: there is no render device to prepare them.
  root.Write("animation/miscellaneous/birds/Bird.zip",
             ts::ZipWriter().Add("Bird.gbin", bird.WriteWithoutMeshes(true)).Build());
  ts::GraphicsLibrary library;
  anAnimationManager::Startup(500, 50, 50);
  dbDictionaryManager::Startup(true);
  {
    // Startup is passed neither the archive nor the tree, yet its birds show up in both, so they
    // are set up before the call.
    gmModelArchive archive;
    gxScene scene;
    gmSceneTreeManager tree(&scene, true, false);
    gmBirdies_Startup("Levels/Sample/");
    EXPECT_EQ(gmBirdies_GetFlockCount(), 3);
    EXPECT_EQ(gmBirdies_GetBirdCount(), 12 + 8) << "no owl on this disc";
    ASSERT_EQ(archive.GetCache().size(), 1u) << "the bird's file, once for both its flocks";
    EXPECT_EQ(archive.GetCache()[0].description.directory, "animation/miscellaneous/birds/");
    // The birds flap under the static scene, each of a flock from a start of its own.
    gxSceneNode* parent = tree.GetPartition(gmSceneTreeManager::c_staticScene);
    std::vector<float> starts;
    for (gxSceneNode* child = parent->GetFirstChild(); child != nullptr; child = parent->GetNextChild(child)) {
      auto* actor = dynamic_cast<anAnimationActor*>(child);
      // Children that are not actors are passed over, so only birds enter the list.
      if (actor == nullptr) continue;
      const anAnimationController* flap = actor->GetController(qorString("flap"));
      ASSERT_NE(flap, nullptr);
      EXPECT_TRUE(flap->IsPlaying());
      starts.push_back(flap->GetTime());
    }
    // The loops below index up to 19, and take the children to come in flock order.
    ASSERT_EQ(starts.size(), 20u);
    // Starts step by 0.137 and wrap at 1: bird 8 would be at 1.096 and starts at 0.096.
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(starts[i], std::fmod(0.137f * i, 1.0f), 1e-4f) << "bird " << i;
    // The steps begin again at 0 for each flock; its last bird, at 0.959, does not reach the wrap.
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(starts[12 + i], 0.137f * i, 1e-4f) << "second flock's bird " << i;
    // Called while archive and tree still exist, so the emptied cache and scene can be checked.
    gmBirdies_Shutdown();
    EXPECT_EQ(gmBirdies_GetBirdCount(), 0);
    EXPECT_TRUE(archive.GetCache().empty());
    EXPECT_EQ(parent->GetFirstChild(), nullptr);
  }
  dbDictionaryManager::Shutdown();
  anAnimationManager::Shutdown();
}

}  // namespace
