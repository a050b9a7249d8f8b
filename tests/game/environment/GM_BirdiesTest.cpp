// The birds: a flock moves on to its next way point when its centre comes within 10 units (wrapping after the
// last); each bird sees the flockmates within 125 degrees of its heading and steers to their centre, from or to
// the nearest, to the way point, to the cruising speed and between the floor and the ceiling; a steer longer
// than 1 is cut to 1; the fauna database builds the flocks from its chains of way points.
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationManager.h"
#include "files/data/DB_DictionaryManager.h"
#include "foundation/maths/ML_RandomGeneratorRange.h"
#include "game/environment/GM_Birdie.h"
#include "game/environment/GM_BirdieManager.h"
#include "game/environment/GM_BirdieParameters.h"
#include "game/environment/GM_BirdiesFlock.h"
#include "game/flow/executor/GM_GameTime.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "graphics/scene/GX_Scene.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_SampleFigure.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_ZipWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The flight model's terms, each alone.
enum Term { kFlocking, kWayPoint, kSpeed, kHeight };

class Birdies : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = g_birdieParameters;
    gmBirdie::GetRandom() = mlRandomGeneratorRange();
  }
  void TearDown() override { g_birdieParameters = saved; }

  // Only the one steering term on.
  static void Only(Term term) {
    g_birdieParameters.flocking = term == kFlocking;
    g_birdieParameters.wayPointSteering = term == kWayPoint;
    g_birdieParameters.speedControl = term == kSpeed;
    g_birdieParameters.heightControl = term == kHeight;
  }

  // A flock of model-less birds (no prototype is loaded), all but the first moved far apart and behind it.
  static std::unique_ptr<gmBirdiesFlock> Flock() {
    auto flock = std::make_unique<gmBirdiesFlock>("NoSuchBird");
    for (int i = 0; i < gmBirdiesFlock::c_birdCount; ++i) Bird(*flock, i).SetPosition(0.0f, 0.0f, 0.0f);
    return flock;
  }
  static gmBirdie& Bird(gmBirdiesFlock& flock, int index) { return *static_cast<gmBirdie*>(flock.GetChild(index)); }
  // Every bird at the point.
  static void PlaceAll(gmBirdiesFlock& flock, float x, float y) {
    for (int i = 0; i < gmBirdiesFlock::c_birdCount; ++i) Bird(flock, i).SetPosition(x, y, 25.0f);
  }

  gmBirdieParameters saved{};
};

void ExpectVector(const mlVector3D& got, const mlVector3D& want, float tolerance = 1e-5f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST_F(Birdies, AFlockMovesOnWithinTenUnitsOfItsWayPointAndWrapsAfterTheLast) {
  auto flock = Flock();
  flock->AddWayPoint(mlVector2D(0.0f, 0.0f));
  flock->AddWayPoint(mlVector2D(100.0f, 0.0f));
  flock->AddWayPoint(mlVector2D(100.0f, 100.0f));
  struct Case {
    float x, y;
    int from, to;
  };
  // (6, 8) is exactly 10 from (0, 0); (100, 90) exactly 10 from (100, 100).
  const Case cases[] = {
      {6.0f, 8.0f, 0, 1},  {6.0f, 8.01f, 0, 0},   {50.0f, 0.0f, 1, 1},
      {91.0f, 0.0f, 1, 2}, {100.0f, 90.0f, 2, 0}, {100.0f, 89.9f, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " from " << c.from);
    while (flock->GetCurrentWayPoint() != c.from) {
      PlaceAll(*flock, flock->GetWayPoint().x, flock->GetWayPoint().y);
      flock->UpdateWayPoint();
    }
    PlaceAll(*flock, c.x, c.y);
    flock->UpdateWayPoint();
    EXPECT_EQ(flock->GetCurrentWayPoint(), c.to);
  }
}

TEST_F(Birdies, TheCentreIsTheMeanOfAllTheBirds) {
  auto flock = Flock();
  flock->AddWayPoint(mlVector2D(0.0f, 0.0f));
  flock->AddWayPoint(mlVector2D(20.0f, 0.0f));
  // Fourteen birds on the way point and one 150 out: the centre (10, 0) reaches it, though most birds are there.
  PlaceAll(*flock, 0.0f, 0.0f);
  Bird(*flock, 7).SetPosition(150.0f, 0.0f, 25.0f);
  flock->UpdateWayPoint();
  EXPECT_EQ(flock->GetCurrentWayPoint(), 1);
  Bird(*flock, 7).SetPosition(151.0f, 0.0f, 25.0f);
  PlaceAll(*flock, 20.0f, 0.0f);
  Bird(*flock, 7).SetPosition(171.0f, 0.0f, 25.0f);
  flock->UpdateWayPoint();
  EXPECT_EQ(flock->GetCurrentWayPoint(), 1) << "centre (30.07, 0) is beyond reach of (20, 0)";
}

TEST_F(Birdies, TheFirstWayPointPlacesTheBirdsByTheirOwnGeneratorsDraws) {
  auto flock = std::make_unique<gmBirdiesFlock>("NoSuchBird");
  flock->AddWayPoint(mlVector2D(5.0f, -3.0f));
  flock->AddWayPoint(mlVector2D(500.0f, 500.0f));  // a later way point moves nobody
  std::uint32_t seed = 1234;
  for (int i = 0; i < gmBirdiesFlock::c_birdCount; ++i) {
    SCOPED_TRACE(i);
    const float r1 = mlRandomGeneratorRange::StepUnit(seed);
    const float r2 = mlRandomGeneratorRange::StepUnit(seed);
    const float r3 = mlRandomGeneratorRange::StepUnit(seed);
    ExpectVector(Bird(*flock, i).GetPosition(),
                 mlVector3D(5.0f - 8.0f + 16.0f * r3, -3.0f - 8.0f + 16.0f * r2, 15.0f - 8.0f + 16.0f * r1));
  }
}

TEST_F(Birdies, ABirdSeesTheFlockmatesWithin125DegreesOfItsHeading) {
  Only(kFlocking);
  struct Case {
    float degrees;
    bool seen;
  };
  const Case cases[] = {{0.0f, true}, {120.0f, true}, {-120.0f, true}, {130.0f, false}, {180.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    auto flock = Flock();
    // The others far off straight behind; one flockmate 40 away at the angle from the heading (+x).
    for (int i = 2; i < gmBirdiesFlock::c_birdCount; ++i) Bird(*flock, i).SetPosition(-1000.0f, 0.0f, 0.0f);
    const float a = c.degrees * 3.14159265f / 180.0f;
    Bird(*flock, 1).SetPosition(40.0f * std::cos(a), 40.0f * std::sin(a), 0.0f);
    Bird(*flock, 0).SetVelocity(mlVector3D(10.0f, 0.0f, 0.0f));
    const mlVector3D steer = Bird(*flock, 0).Navigate();
    if (c.seen) {
      // Towards the centre (the flockmate itself) 0.1, and towards the nearest, beyond 25, 0.05.
      const mlVector3D towards(std::cos(a), std::sin(a), 0.0f);
      ExpectVector(steer, towards * 0.15f);
    } else {
      ExpectVector(steer, mlVector3D(0.0f, 0.0f, 0.0f));
    }
  }
}

TEST_F(Birdies, TheNearestFlockmateIsAvoidedWithinTheSeparationDistance) {
  Only(kFlocking);
  auto flock = Flock();
  for (int i = 3; i < gmBirdiesFlock::c_birdCount; ++i) Bird(*flock, i).SetPosition(-1000.0f, 0.0f, 0.0f);
  // Two seen ahead: the nearer at 10 (within 25), the other at 50; their centre at 30.
  Bird(*flock, 1).SetPosition(10.0f, 0.0f, 0.0f);
  Bird(*flock, 2).SetPosition(50.0f, 0.0f, 0.0f);
  ExpectVector(Bird(*flock, 0).Navigate(), mlVector3D(0.1f - 0.15f, 0.0f, 0.0f));
  // A flockmate at the bird's own place and the bird at rest: no term divides by nothing.
  Bird(*flock, 1).SetPosition(0.0f, 0.0f, 0.0f);
  Bird(*flock, 0).SetVelocity(mlVector3D(0.0f, 0.0f, 0.0f));
  g_birdieParameters.speedControl = true;
  const mlVector3D steer = Bird(*flock, 0).Navigate();
  EXPECT_TRUE(std::isfinite(steer.x) && std::isfinite(steer.y) && std::isfinite(steer.z));
}

TEST_F(Birdies, TheHeightSteerKeepsABirdBetweenFloorAndCeiling) {
  Only(kHeight);
  struct Case {
    float height, steer;
  };
  // The ground is at 0 without a collision scene: floor 20, ceiling 35.
  const Case cases[] = {{30.0f, 0.0f}, {10.0f, 1.0f}, {40.0f, -0.06f}, {20.0f, 0.0f}, {35.0f, 0.0f}, {-5.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    auto flock = Flock();
    Bird(*flock, 0).SetPosition(0.0f, 0.0f, c.height);
    ExpectVector(Bird(*flock, 0).Navigate(), mlVector3D(0.0f, 0.0f, c.steer));
  }
}

TEST_F(Birdies, TheSpeedSteerPullsTowardsTheCruisingSpeedCappedAt015) {
  Only(kSpeed);
  struct Case {
    mlVector3D velocity;
    mlVector3D steer;
  };
  const Case cases[] = {
      {mlVector3D(25.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f)},
      {mlVector3D(0.0f, 50.0f, 0.0f), mlVector3D(0.0f, -0.15f, 0.0f)},   // e = 0.5, capped
      {mlVector3D(0.0f, 0.0f, 30.0f), mlVector3D(0.0f, 0.0f, -0.1f)},    // e = 0.1
      {mlVector3D(-10.0f, 0.0f, 0.0f), mlVector3D(-0.15f, 0.0f, 0.0f)},  // e = -0.3: slower, capped
      {mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f)},      // at rest: no heading
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.velocity.x << "," << c.velocity.y << "," << c.velocity.z);
    auto flock = Flock();
    Bird(*flock, 0).SetVelocity(c.velocity);
    ExpectVector(Bird(*flock, 0).Navigate(), c.steer);
  }
}

TEST_F(Birdies, TheWayPointSteerHeadsOverTheGroundForTheCurrentWayPoint) {
  Only(kWayPoint);
  auto flock = Flock();
  // No way point: towards (0, 0).
  Bird(*flock, 0).SetPosition(30.0f, 40.0f, 100.0f);
  ExpectVector(Bird(*flock, 0).Navigate(), mlVector3D(-0.066f, -0.088f, 0.0f));
  flock->AddWayPoint(mlVector2D(30.0f, 100.0f));
  Bird(*flock, 0).SetPosition(30.0f, 40.0f, 100.0f);
  ExpectVector(Bird(*flock, 0).Navigate(), mlVector3D(0.0f, 0.11f, 0.0f));
  // Standing on it: nothing to scale.
  Bird(*flock, 0).SetPosition(30.0f, 100.0f, 5.0f);
  ExpectVector(Bird(*flock, 0).Navigate(), mlVector3D(0.0f, 0.0f, 0.0f));
}

// Two renders of the flock a tick apart, then each bird's: the first only starts the clock.
TEST_F(Birdies, ASteerLongerThanOneIsCutToOneBeforeItAccelerates) {
  Only(kHeight);
  struct Case {
    float climb;
    float accelerationZ;  // steer x 50 x 4
  };
  const Case cases[] = {{2.0f, 200.0f}, {0.5f, 100.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.climb);
    g_birdieParameters.climbStrength = c.climb;
    gmGameTime clock;
    clock.SetTickDuration(0.05f);
    clock.Tick();  // at 0
    auto flock = Flock();
    gmBirdie& bird = Bird(*flock, 0);
    bird.SetPosition(0.0f, 0.0f, 0.0f);
    flock->Render();
    bird.Render();
    ExpectVector(bird.GetVelocity(), mlVector3D(10.0f, 0.0f, 0.0f));  // no step yet
    clock.Tick();
    flock->Render();
    ASSERT_NEAR(flock->GetStep(), 0.05f, 1e-6f);
    bird.Render();
    const mlVector3D v(10.0f, 0.0f, c.accelerationZ * 0.05f);
    ExpectVector(bird.GetVelocity(), v, 1e-4f);
    ExpectVector(bird.GetPosition(), v * 0.05f, 1e-4f);
  }
}

TEST_F(Birdies, AFlightStepsCapsTheSpeedTurnsTheBirdAlongItAndSetsTheWingBeat) {
  Only(kHeight);
  g_birdieParameters.climbStrength = 1.0f;
  gmGameTime clock;
  clock.SetTickDuration(0.1f);
  clock.Tick();  // at 0
  auto flock = Flock();
  gmBirdie& bird = Bird(*flock, 0);
  bird.SetVelocity(mlVector3D(49.0f, 0.0f, 0.0f));
  flock->Render();
  // A long frame (0.2 s): the step is capped at 2/15 s.
  clock.Tick();
  clock.Tick();
  flock->Render();
  ASSERT_NEAR(flock->GetStep(), 0.13333334f, 1e-6f);
  bird.Render();
  EXPECT_NEAR(bird.GetVelocity().Magnitude(), 50.0f, 1e-3f) << "held to the maximum speed";
  EXPECT_GT(bird.GetVelocity().z, 0.0f) << "climbing";
  // The bird's X axis lies along the velocity it had when it turned.
  const mlVector3D x = bird.GetLocalToParentTransform()->GetRotation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
  ExpectVector(x, mlVector3D(1.0f, 0.0f, 0.0f), 1e-4f);
}

TEST_F(Birdies, ABirdAtRestKeepsItsOrientation) {
  Only(kWayPoint);
  gmGameTime clock;
  clock.SetTickDuration(0.05f);
  clock.Tick();  // at 0
  auto flock = Flock();
  gmBirdie& bird = Bird(*flock, 0);
  bird.SetVelocity(mlVector3D(0.0f, 0.0f, 0.0f));
  bird.SetPosition(50.0f, 0.0f, 0.0f);
  flock->Render();
  clock.Tick();
  flock->Render();
  bird.Render();
  const mlQuaternion q = bird.GetLocalToParentTransform()->GetRotation();
  EXPECT_FLOAT_EQ(q.w, 1.0f);
  EXPECT_TRUE(std::isfinite(bird.GetPosition().x));
  EXPECT_LT(bird.GetVelocity().x, 0.0f) << "it sets off for (0, 0)";
}

// The fauna database's flocks over the disc's bird.
const char kFaunaDictionary[] = R"(3523
~IncludedFiles
{
}
~Dictionary
{
	~BirdiesFlock
	{
		String "False" "ModelName" "" ""
		Link "False" "FirstWayPoint" ""
	}
	~WayPoint
	{
		Point "False" "Position" 0 0 0 ""
		Link "False" "NextWayPoint" ""
	}
}
)";

struct WayPoint {
  int id;
  float x, y;
  int next;  // 0: the end of the chain
};

std::string Fauna(const std::vector<std::pair<std::string, int>>& flocks, const std::vector<WayPoint>& points) {
  std::string text =
      "3507\n~IncludedFiles\n{\n\t\"fauna.tmd\"\n}\n~FileDictionary\n{\n\t~BirdiesFlock\n\t{\n\t\t\"ModelName\"\n"
      "\t\t\"FirstWayPoint\"\n\t}\n\t~WayPoint\n\t{\n\t\t\"Position\"\n\t\t\"NextWayPoint\"\n\t}\n}\n~Instances\n{\n";
  int id = 100;
  for (const auto& [model, first] : flocks) {
    text += "\t~BirdiesFlock\n\t{\n\t\tObjectId: " + std::to_string(id++) + "\n\t\tNotDefault \"" + model + "\"\n\t\t" +
            (first != 0 ? "NotDefault " + std::to_string(first) : std::string("Default")) + "\n\t}\n";
  }
  for (const WayPoint& p : points) {
    text += "\t~WayPoint\n\t{\n\t\tObjectId: " + std::to_string(p.id) + "\n\t\tNotDefault " + std::to_string(p.x) +
            " " + std::to_string(p.y) + " 7\n\t\t" +
            (p.next != 0 ? "NotDefault " + std::to_string(p.next) : std::string("Default")) + "\n\t}\n";
  }
  return text + "}\n";
}

class BirdiesStartup : public Birdies {
 protected:
  void SetUp() override {
    Birdies::SetUp();
    const ts::SampleFigure bird("Bird");
    if (!bird.Found()) GTEST_SKIP() << "ROBOTS_SOURCE_DIR is not set";
    root.Write("fauna.tmd", kFaunaDictionary);
    // Plain nodes for the bird's meshes: there is no render device to prepare them.
    root.Write("animation/miscellaneous/birds/Bird.zip",
               ts::ZipWriter().Add("Bird.gbin", bird.WriteWithoutMeshes(true)).Build());
    library = std::make_unique<ts::GraphicsLibrary>();
    anAnimationManager::Startup(500, 50, 50);
    dbDictionaryManager::Startup(true);
    archive = std::make_unique<gmModelArchive>();
    tree = std::make_unique<gmSceneTreeManager>(&scene, true, false);
  }
  void TearDown() override {
    gmBirdies_Shutdown();
    tree.reset();
    archive.reset();
    if (library) {
      dbDictionaryManager::Shutdown();
      anAnimationManager::Shutdown();
    }
    library.reset();
    Birdies::TearDown();
  }

  // The manager's flocks.
  std::vector<gmBirdiesFlock*> Flocks() const {
    std::vector<gmBirdiesFlock*> flocks;
    gmBirdieManager* manager = gmBirdieManager::GetInstance();
    if (manager == nullptr) return flocks;
    for (gxSceneNode* child = manager->GetFirstChild(); child != nullptr; child = manager->GetNextChild(child))
      flocks.push_back(static_cast<gmBirdiesFlock*>(child));
    return flocks;
  }

  tsTempDataRoot root;
  std::unique_ptr<ts::GraphicsLibrary> library;
  std::unique_ptr<gmModelArchive> archive;
  gxScene scene;
  std::unique_ptr<gmSceneTreeManager> tree;
};

TEST_F(BirdiesStartup, EachFlockFollowsItsChainOfWayPointsOnceRound) {
  // A closed ring of three, an open chain of two, a chain that runs into its own middle, a flock without a first
  // way point, and one of a model the disc lacks.
  root.Write("Levels/Sample/Fauna.tdb",
             Fauna({{"Bird", 1}, {"Bird", 4}, {"Bird", 6}, {"Bird", 0}, {"Owl", 1}}, {{1, 10, 0, 2},
                                                                                      {2, 20, 0, 3},
                                                                                      {3, 30, 0, 1},
                                                                                      {4, -5, 5, 5},
                                                                                      {5, -6, 6, 0},
                                                                                      {6, 1, 1, 7},
                                                                                      {7, 2, 2, 8},
                                                                                      {8, 3, 3, 7}}));
  gmBirdies_Startup("Levels/Sample/");
  ASSERT_NE(gmBirdieManager::GetInstance(), nullptr);
  EXPECT_EQ(gmBirdieManager::GetInstance()->GetParent(), tree->GetPartition(gmManagedNodeType_Creature));
  const std::vector<gmBirdiesFlock*> flocks = Flocks();
  ASSERT_EQ(flocks.size(), 3u);
  const std::vector<std::vector<float>> xs = {{10, 20, 30}, {-5, -6}, {1, 2, 3}};
  for (std::size_t f = 0; f < flocks.size(); ++f) {
    SCOPED_TRACE(f);
    std::vector<float> got;
    for (const mlVector2D& p : flocks[f]->GetWayPoints()) got.push_back(p.x);
    EXPECT_EQ(got, xs[f]);
    ASSERT_EQ(flocks[f]->GetChildCount(), gmBirdiesFlock::c_birdCount);
  }
  // Each bird an actor of the bird's prototype with its flap looping from a phase of its own.
  gmBirdie& bird = *static_cast<gmBirdie*>(flocks[0]->GetChild(0));
  ASSERT_NE(bird.GetActor(), nullptr);
  EXPECT_EQ(bird.GetActor()->GetParent(), &bird);
  ASSERT_NE(bird.GetController(), nullptr);
  EXPECT_EQ(bird.GetController()->GetPlaybackType(), anAnimationPlaybackType_Loop);
  EXPECT_NE(bird.GetController()->GetTime(),
            static_cast<gmBirdie*>(flocks[0]->GetChild(1))->GetController()->GetTime());
  gmBirdies_Shutdown();
  EXPECT_EQ(gmBirdieManager::GetInstance(), nullptr);
  EXPECT_EQ(tree->GetPartition(gmManagedNodeType_Creature)->GetFirstChild(), nullptr);
}

TEST_F(BirdiesStartup, ALevelWithoutKeptFlocksHasNoManager) {
  const std::string cases[] = {
      "",                                                // no database
      Fauna({}, {{1, 0, 0, 0}}),                         // no flock
      Fauna({{"Bird", 0}, {"Owl", 1}}, {{1, 0, 0, 0}}),  // none kept
  };
  for (const std::string& fauna : cases) {
    SCOPED_TRACE(fauna.size());
    if (!fauna.empty()) root.Write("Levels/Sample/Fauna.tdb", fauna);
    gmBirdies_Startup("Levels/Sample");
    EXPECT_EQ(gmBirdieManager::GetInstance(), nullptr);
    EXPECT_EQ(tree->GetPartition(gmManagedNodeType_Creature)->GetFirstChild(), nullptr);
  }
}

}  // namespace
