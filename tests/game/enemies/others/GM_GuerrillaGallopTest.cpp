// The guerrilla's gallop and its leaps, on a body of its figure ("animation/Guerrilla.zip") in a small world
// of their own: flat ground with walls of boxes (a collision database here), a navigation map of one box
// sector, and for the leaps from tree to tree an ecosystem sector whose trees stand in a fixture collection.
// The grab points' orientation on a trunk or wall; the windows of distance for walls and trees; the side
// chosen; a tree without ground under it; the order of the leaps; the leaping move's flight along each leap;
// and the gallop itself: its tries only on every tenth frame and only in combat, its return to running as the
// last leap passes 0.65, its next try half a second later, its run on when the leaping move runs out of
// points, and its stop within melee distance of the enemy.
#include "game/ai/commands/GM_GuerrillaGallop.h"

#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_CollisionSceneDatabase.h"
#include "foundation/maths/ML_Quaternion.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/ai/commands/GM_GuerrillaGrabPoint.h"
#include "game/ai/commands/GM_GuerrillaLeapingMove.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/GM_EcoPathfindSectorManager.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "game/enemies/others/GM_ActorGuerrilla.h"
#include "game/enemies/others/GM_CreatureGuerrilla.h"
#include "game/environment/GM_EcosystemManager.h"
#include "game/environment/eco/ECO_Collection.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "game/weapons/ragdoll/GM_RagDollManager.h"
#include "graphics/device/GX_SimulationFrameCounter.h"
#include "tests/game/ai/GM_PathfindTestMaps.h"
#include "tests/game/enemies/TS_SoldierFigure.h"
#include "tests/support/TS_CollisionScene.h"
#include "tests/support/TS_EcoForest.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace guerrillaGallopTest {

using G = gmActorGuerrilla;
using P = gmGuerrillaGrabPoint;

// Axis-aligned boxes of the static scene, met by rays: the ground (its top at z 0) and the walls.
class BoxWorld : public plCollisionSceneDatabase {
 public:
  struct Box {
    mlVector3D min;
    mlVector3D max;
  };
  BoxWorld() {
    material = plCollisionScene::CreateSceneMaterial("GallopBoxes");
    material->SetTypeAttributes(0x01000000);
  }
  bool HasRayTest() override { return true; }
  void TestRay(plCollisionResult& result, const mlVector3D& p0, const mlVector3D& p1) override {
    for (const Box& box : boxes) {
      float enter = 0.0f;
      float leave = 1.0f;
      mlVector3D normal = mlVector3DZero;
      bool missed = false;
      for (int axis = 0; axis < 3 && !missed; ++axis) {
        const float from = (&p0.x)[axis];
        const float d = (&p1.x)[axis] - from;
        const float lo = (&box.min.x)[axis];
        const float hi = (&box.max.x)[axis];
        if (std::fabs(d) < 1e-9f) {
          missed = from < lo || from > hi;
          continue;
        }
        float t0 = (lo - from) / d;
        float t1 = (hi - from) / d;
        float sign = -1.0f;
        if (t0 > t1) {
          std::swap(t0, t1);
          sign = 1.0f;
        }
        if (t0 > enter) {
          enter = t0;
          normal = mlVector3DZero;
          (&normal.x)[axis] = sign;
        }
        leave = std::min(leave, t1);
        missed = enter > leave;
      }
      if (missed || enter >= result.time || (normal * normal) == 0.0f) continue;
      result.SetContact(enter, 0.0f, p0 + (p1 - p0) * enter, normal);
      result.material = material;
    }
  }
  std::vector<Box> boxes;
};

// The world: ground boxes (flat, top at 0), walls, a navigation map of one sector from (-60, -30) to (40, 30)
// (an ecosystem sector with `trees`), and, for trees, the fixture collection planted with them.
class World {
 public:
  World(const std::vector<BoxWorld::Box>& ground, const std::vector<BoxWorld::Box>& walls, bool trees,
        const std::vector<mlVector3D>& treePositions = {}) {
    gmCollisionSceneManager::Startup();
    boxes = new BoxWorld;
    boxes->boxes = ground;
    boxes->boxes.insert(boxes->boxes.end(), walls.begin(), walls.end());
    plCollisionScene::RegisterDatabase(boxes);
    if (trees) {
      ecoCollection::s_instance = &collection;
      tsEcoQueriedType(collection, 0);
      std::vector<tl::EcoTree> planted;
      for (const mlVector3D& p : treePositions) planted.push_back(tsEcoTree(p, 0, 1.0f));
      tl::EcoForestLayout layout;
      layout.radius = 1024.0f;
      tsPlantForest(*collection.GetQuadtree(), planted, layout);
      gmEcosystemManager::s_instance = &ecosystem;
    }
    gmPathfinderMap map;
    sector = tsPathfind::AddBox(map, 0, mlVector3D(-60, -30, -1), mlVector3D(40, 30, 4),
                                trees ? gmPathfindSector::SECTOR_FLAG_ECO : 0u);
    map.Finish();
    root.Write("Levels/Gallop/pathfinder.gbin", tsPathfind::Write(map, true));
    gmPathfinderManager::Startup("Levels/Gallop/");
    sector = gmPathfinderManager::GetInstance()->GetMap()->GetSector(0u);
    if (trees) {
      // The sector's tree grid is built the frame after its first query.
      gmEcoPathfindSectorManager::s_instance->StartQuery(sector, mlVector3DZero, 1.0f);
      gmPathfinderManager::GetInstance()->Update();
    }
  }
  ~World() {
    gmPathfinderManager::Shutdown();
    gmEcoPathfindSectorManager::Shutdown();
    gmEcosystemManager::s_instance = nullptr;
    ecoCollection::s_instance = nullptr;
    gmCollisionSceneManager::Shutdown();
  }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static std::vector<BoxWorld::Box> Ground() { return {{mlVector3D(-100, -100, -5), mlVector3D(100, 100, 0)}}; }

  ts::CollisionSceneRun scene;
  tsTempDataRoot root;
  BoxWorld* boxes = nullptr;
  ecoCollection collection;
  gmEcosystemManager ecosystem;
  gmPathfindSector* sector = nullptr;
};

// A wall 10 high along the travel: y from `y` to y + 2 (or y - 2 below it), x from -40 to 40.
BoxWorld::Box WallAt(float y) {
  return y > 0.0f ? BoxWorld::Box{mlVector3D(-40, y, 0), mlVector3D(40, y + 2.0f, 10)}
                  : BoxWorld::Box{mlVector3D(-40, y - 2.0f, 0), mlVector3D(40, y, 10)};
}

// `from` moved `by` towards `to`.
mlVector3D Towards(const mlVector3D& from, const mlVector3D& to, float by) {
  mlVector3D d = to - from;
  d.NormaliseSafe();
  return from + d * by;
}

// A guerrilla mind made without level data that knows its body (as the creature system makes it know it).
class Mind : public gmCreatureGuerrilla {
 public:
  Mind() : gmCreatureGuerrilla(nullptr) {}
  using gmCreatureGuerrilla::SetActor;
};

class GuerrillaLeaps : public tsSoldierFigure::SoldierFigure {
 protected:
  GuerrillaLeaps()
      : SoldierFigure({"Guerrilla", G::c_prototypeName, G::c_mixerSourceSet, G::c_animTable, G::Anim_Count}) {}
  void SetUp() override {
    SoldierFigure::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    g_gmHackSimulationFrameCounter = 0;
    G::StaticStartup();
    body = std::make_unique<G>();
    body->Startup();
    mind = std::make_unique<Mind>();
  }
  void TearDown() override {
    if (path != nullptr) path->Release();
    if (body != nullptr && placed) {
      mind->SetActor(nullptr);
      body->Uninitialise();
    }
    body.reset();
    mind.reset();
    G::StaticShutdown();
    g_gmHackSimulationFrameCounter = 0;
  }
  void Place(const mlVector3D& position) {
    body->Initialise(position, mlQuaternionIdentity, mind.get());
    mind->SetActor(body.get());
    placed = true;
  }
  gmGuerrillaGallop& Gallop() { return *body->GetGallopMove(); }
  gmGuerrillaLeapingMove& Leaps() { return *body->GetLeapingMove(); }
  const std::vector<P>& Points() { return Leaps().GrabPoints(); }
  // The gallop started on a straight path from where the body stands to `end` in the world's sector.
  void Run(const World& world, const mlVector3D& end) {
    path = utPathResult::GetPath(mind.get());
    path->m_startPosition = body->GetPosition();
    path->m_endPosition = end;
    path->m_startSector = world.sector;
    Gallop().Start(path);
  }
  // One frame of the game: the frame counter moves on, the body updates.
  void Frame(float dt) {
    ++g_gmHackSimulationFrameCounter;
    body->Update(dt);
  }

  gmModelArchive archive;
  gmRagDollManager ragdolls;
  std::unique_ptr<G> body;
  std::unique_ptr<Mind> mind;
  utPathResult* path = nullptr;
  bool placed = false;
};

float Heading(const mlQuaternion& q) {
  const mlVector3D x = q.TransformVectorX();
  return std::atan2(x.y, x.x);
}

TEST(GuerrillaGrabPoint, ABodyOnASurfaceFacesAlongItInTheWayOfTravelItsUpAlongTheNormal) {
  struct Case {
    const char* what;
    mlVector3D b;
    mlVector3D normal;
    float heading;
    int leapType;
  };
  const float pi = 3.14159265f;
  const Case cases[] = {
      {"a wall on the left, travel +x", mlVector3D(10, 5, 6), mlVector3D(0, -1, 0), 0.0f, P::Leap_OntoLeft},
      {"a wall on the right, travel +x", mlVector3D(10, -5, 6), mlVector3D(0, 1, 0), 0.0f, P::Leap_OntoRight},
      {"a wall on the left, travel -x", mlVector3D(-10, -5, 6), mlVector3D(0, 1, 0), pi, P::Leap_OntoLeft},
      {"a sloping face on the right, travel +y", mlVector3D(5, 10, 6), mlVector3D(-0.8f, 0, 0.6f), pi / 2,
       P::Leap_OntoRight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const mlVector3D a(0, 0, 0);
    const mlQuaternion q = HeadingFromAB_CollisionNormal(a, c.b, c.normal);
    const mlVector3D x = q.TransformVectorX();
    // (Rotations about an axis come from the fast sine and cosine.)
    EXPECT_NEAR(std::remainder(std::atan2(x.y, x.x) - c.heading, 2 * pi), 0.0f, 1e-3f);
    EXPECT_NEAR(x.z, 0.0f, 1e-3f) << "along the surface";
    const mlVector3D up = q.TransformVectorZ();
    EXPECT_NEAR((up - c.normal).Magnitude(), 0.0f, 1e-3f) << "feet on the surface";
    plCollisionResult hit;
    hit.point = c.b;
    hit.normal = c.normal;
    const P point(a, hit);
    EXPECT_EQ(point.m_leapType, c.leapType);
    EXPECT_NEAR((point.m_position - c.b).Magnitude(), 0.0f, 1e-6f);
  }
  // The leap that leaves a surface follows from the one that reached it.
  const int after[][2] = {{1, 3}, {2, 4}, {3, 1}, {4, 2}, {0, 0}, {7, 0}};
  for (const auto& [previous, landing] : after) EXPECT_EQ(P::LandingLeapType(previous), landing) << previous;
}

TEST_F(GuerrillaLeaps, AWallLeapNeedsAWaypointMoreThanNineAndLessThanThirtyAwayAndAWallWithinReachOfASide) {
  World world(World::Ground(), {WallAt(7.0f), WallAt(-9.0f)}, false);
  Place(mlVector3D(-30, 0, 0));
  const mlVector3D a(-30, 0, 0);
  struct Case {
    float distance;
    bool leaps;
  };
  for (const Case& c :
       {Case{9.0f, false}, Case{9.05f, true}, Case{29.9f, true}, Case{30.0f, false}, Case{40.0f, false}}) {
    SCOPED_TRACE(c.distance);
    // The height of the waypoint does not count.
    EXPECT_EQ(Gallop().SimpleSideLeapOnWall(a, a + mlVector3D(c.distance, 0, 3)), c.leaps);
    if (c.leaps) {
      EXPECT_EQ(Points().size(), 2u);
      Leaps().GrabPoints().clear();
    }
  }
  // Both walls within 11 of the path: the left one (y 7). The wall point is met 8 along the way, 6 up; the
  // landing 7 further on towards the waypoint, on the ground; the first leap is last in the list.
  ASSERT_TRUE(Gallop().SimpleSideLeapOnWall(a, mlVector3D(-10, 0, 0)));
  ASSERT_EQ(Points().size(), 2u);
  const P& onto = Points().back();
  EXPECT_EQ(onto.m_leapType, P::Leap_OntoLeft);
  EXPECT_NEAR((onto.m_position - mlVector3D(-22, 7, 6)).Magnitude(), 0.0f, 1e-4f);
  EXPECT_NEAR(onto.m_orientation.TransformVectorZ().y, -1.0f, 1e-4f) << "lying on the wall's face";
  const P& landing = Points().front();
  EXPECT_EQ(landing.m_leapType, P::Leap_OffLeft);
  mlVector3D landed = Towards(mlVector3D(-22, 0, 6), mlVector3D(-10, 0, 0), 7.0f);
  landed.z = 0.0f;
  EXPECT_NEAR((landing.m_position - landed).Magnitude(), 0.0f, 1e-4f);
  EXPECT_NEAR(Heading(landing.m_orientation), 0.0f, 1e-4f) << "facing the way on";
  Leaps().GrabPoints().clear();
  // Only the right wall, 9 off: onto it on the right, off it to the right.
  world.boxes->boxes.erase(world.boxes->boxes.begin() + 1);
  ASSERT_TRUE(Gallop().SimpleSideLeapOnWall(a, mlVector3D(-10, 0, 0)));
  EXPECT_EQ(Points().back().m_leapType, P::Leap_OntoRight);
  EXPECT_NEAR(Points().back().m_position.y, -9.0f, 1e-4f);
  EXPECT_EQ(Points().front().m_leapType, P::Leap_OffRight);
  Leaps().GrabPoints().clear();
  // A wall 12 off, or one lower than the probe's 6, is out of reach.
  world.boxes->boxes = World::Ground();
  world.boxes->boxes.push_back({mlVector3D(-40, 12, 0), mlVector3D(10, 14, 10)});
  world.boxes->boxes.push_back({mlVector3D(-40, -6, 0), mlVector3D(10, -4, 4)});
  EXPECT_FALSE(Gallop().SimpleSideLeapOnWall(a, mlVector3D(-10, 0, 0)));
  EXPECT_TRUE(Points().empty());
}

TEST_F(GuerrillaLeaps, ATreeLeapTakesTheLeftTreeFirstFailsOnALeftTreeWithoutGroundAndReachesTo120) {
  // Trees 8.5 to either side of the take-off point (8 along the way from (-30, 0) towards +x).
  const mlVector3D left(-22, 8.5f, 0);
  const mlVector3D right(-22, -8.5f, 0);
  {
    World world(World::Ground(), {}, true, {left, right});
    Place(mlVector3D(-30, 0, 0));
    const mlVector3D a(-30, 0, 0);
    for (const auto& [distance, leaps] :
         {std::pair{9.0f, false}, std::pair{9.1f, true}, std::pair{119.0f, true}, std::pair{120.0f, false}}) {
      SCOPED_TRACE(distance);
      EXPECT_EQ(Gallop().LeapOnTrees(a, a + mlVector3D(distance, 0, 0), world.sector), leaps);
      Leaps().GrabPoints().clear();
    }
    // Both sides: the left tree, the body 6 up its trunk facing along the way, its feet on the trunk's side
    // that faces the path; then off it to the left, landing 12 further on.
    ASSERT_TRUE(Gallop().LeapOnTrees(a, mlVector3D(0, 0, 0), world.sector));
    ASSERT_EQ(Points().size(), 2u);
    EXPECT_EQ(Points().back().m_leapType, P::Leap_OntoLeft);
    EXPECT_NEAR((Points().back().m_position - (left + mlVector3D(0, 0, 6))).Magnitude(), 0.0f, 0.05f);
    EXPECT_NEAR(Points().back().m_orientation.TransformVectorZ().y, -1.0f, 1e-4f);
    EXPECT_NEAR(Heading(Points().back().m_orientation), 0.0f, 1e-4f);
    EXPECT_EQ(Points().front().m_leapType, P::Leap_OffLeft);
    mlVector3D landed = Towards(mlVector3D(-22, 0, 6), mlVector3D(0, 0, 0), 12.0f);
    landed.z = 0.0f;
    EXPECT_NEAR((Points().front().m_position - landed).Magnitude(), 0.0f, 1e-4f);
    Leaps().GrabPoints().clear();
    mind->SetActor(nullptr);
    body->Uninitialise();
    placed = false;
  }
  {
    // Only the right tree: onto it on the right.
    World world(World::Ground(), {}, true, {right});
    Place(mlVector3D(-30, 0, 0));
    ASSERT_TRUE(Gallop().LeapOnTrees(mlVector3D(-30, 0, 0), mlVector3D(0, 0, 0), world.sector));
    EXPECT_EQ(Points().back().m_leapType, P::Leap_OntoRight);
    EXPECT_EQ(Points().front().m_leapType, P::Leap_OffRight);
    Leaps().GrabPoints().clear();
    mind->SetActor(nullptr);
    body->Uninitialise();
    placed = false;
  }
  {
    // The left tree over a hole in the ground: the try ends there, the right tree is not tried.
    World world(
        {{mlVector3D(-100, -100, -5), mlVector3D(100, 5, 0)}, {mlVector3D(-100, 12, -5), mlVector3D(100, 100, 0)}}, {},
        true, {left, right});
    Place(mlVector3D(-30, 0, 0));
    EXPECT_FALSE(Gallop().LeapOnTrees(mlVector3D(-30, 0, 0), mlVector3D(0, 0, 0), world.sector));
    EXPECT_TRUE(Points().empty());
  }
}

TEST_F(GuerrillaLeaps, EachLeapFliesOverItsStretchOfTheAnimationAndEndsExactlyOnItsPoint) {
  World world(World::Ground(), {WallAt(7.0f)}, false);
  Place(mlVector3D(-30, 0, 0));
  ASSERT_TRUE(Gallop().SimpleSideLeapOnWall(mlVector3D(-30, 0, 0), mlVector3D(-10, 0, 0)));
  const P onto = Points().back();
  const P landing = Points().front();
  gmAnimationMixer& bodyMixer = *body->GetMixer();
  ASSERT_TRUE(Leaps().Start(false));
  EXPECT_TRUE(Leaps().IsActive());
  EXPECT_EQ(body->GetGroundMode(), 0) << "free of the ground";
  EXPECT_EQ(Leaps().GetCurrentAnim(), G::Anim_LeftLeapWall);
  const float length = bodyMixer.GetLength(G::Anim_LeftLeapWall);
  ASSERT_GT(length, 0.3f);
  // Still before 4/15 of the leap onto the wall, on the line between 4/15 and 7/15, there after it.
  const float dt = 0.01f;
  float t = 0.0f;
  bool sawMiddle = false;
  while (Leaps().GetCurrentAnim() == G::Anim_LeftLeapWall && t < 3.0f * length) {
    body->Update(dt);
    t += dt;
    if (Leaps().GetCurrentAnim() != G::Anim_LeftLeapWall) break;
    const float p = bodyMixer.GetPercent(G::Anim_LeftLeapWall);
    const float along = std::clamp((p - 4.0f / 15.0f) / 0.2f, 0.0f, 1.0f);
    const mlVector3D expected = mlInterpolate(along, mlVector3D(-30, 0, 0), onto.m_position);
    EXPECT_NEAR((body->GetPosition() - expected).Magnitude(), 0.0f, 1e-3f) << p;
    sawMiddle = sawMiddle || (along > 0.2f && along < 0.8f);
  }
  EXPECT_TRUE(sawMiddle);
  EXPECT_NEAR(t, length, 2 * dt) << "the leap lasts its animation";
  // Its end: exactly on the wall point, and the leap off to the left has begun from there.
  EXPECT_EQ(Leaps().GetCurrentAnim(), G::Anim_LeftLeapOffWall);
  EXPECT_EQ(Points().size(), 1u);
  EXPECT_NEAR((body->GetPosition() - onto.m_position).Magnitude(), 0.0f, 1e-4f);
  EXPECT_NEAR(body->GetOrientation().TransformVectorZ().y, -1.0f, 1e-3f);
  while (Leaps().IsActive() && t < 10.0f) {
    body->Update(dt);
    t += dt;
  }
  EXPECT_FALSE(Leaps().IsActive()) << "out of points";
  EXPECT_TRUE(Points().empty());
  EXPECT_EQ(body->GetGroundMode(), 1) << "back on the ground";
  EXPECT_NEAR((body->GetPosition() - landing.m_position).Magnitude(), 0.0f, 1e-3f);
  EXPECT_NEAR(Heading(body->GetOrientation()), 0.0f, 1e-3f);
  // The plain leap: along from the start, turned by the root of the fraction.
  float position = 0.0f;
  float rotation = 0.0f;
  gmGuerrillaLeapingMove::LeapFactors(P::Leap_Plain, 0.25f, position, rotation);
  EXPECT_FLOAT_EQ(position, 0.25f);
  EXPECT_FLOAT_EQ(rotation, 0.5f);
  gmGuerrillaLeapingMove::LeapFactors(P::Leap_OffRight, 0.24f, position, rotation);
  EXPECT_FLOAT_EQ(position, 0.5f);
  EXPECT_FLOAT_EQ(rotation, 0.5f);
}

TEST_F(GuerrillaLeaps, InCombatTheGallopLeapsOnATenthFrameRunsOnAsTheLastLeapPasses065AndTriesAgainHalfASecondLater) {
  World world(World::Ground(), {WallAt(7.0f)}, false);
  Place(mlVector3D(-22, 0, 0));
  mind->SetStateFlag(gmCreatureGuerrilla::c_combatFlags);
  g_gmHackSimulationFrameCounter = 10;
  Run(world, mlVector3D(0, 0, 0));
  // Not yet a tenth frame: it runs.
  const float dt = 1.0f / 30.0f;
  for (int i = 0; i < 9; ++i) {
    Frame(dt);
    ASSERT_FALSE(Gallop().IsLeaping()) << i;
  }
  EXPECT_GT(body->GetPosition().x, -22.0f);
  Frame(dt);
  ASSERT_TRUE(Gallop().IsLeaping()) << "frame 20";
  EXPECT_TRUE(Gallop().IsActive()) << "the gallop stays the active command";
  EXPECT_TRUE(Leaps().IsActive());
  EXPECT_EQ(Leaps().GetCurrentAnim(), G::Anim_LeftLeapWall);
  // It leaves the leaps in the update after its last leap (the one off the wall) passes 0.65.
  float lastPercent = 0.0f;
  int frames = 0;
  while (Gallop().IsLeaping() && frames < 300) {
    if (Points().size() == 1) lastPercent = body->GetMixer()->GetPercent(G::Anim_LeftLeapOffWall);
    Frame(dt);
    ++frames;
  }
  ASSERT_FALSE(Gallop().IsLeaping());
  EXPECT_GT(lastPercent, 0.65f - 0.1f);
  EXPECT_LE(lastPercent, 0.65f) << "seen past 0.65 in the update that ended the leaps";
  EXPECT_FALSE(Leaps().IsActive()) << "snap-stopped before its last leap ended";
  EXPECT_TRUE(Gallop().IsActive());
  EXPECT_FLOAT_EQ(Gallop().GetErraticTimer(), 0.0f);
  EXPECT_EQ(body->GetGroundMode(), 1);
  EXPECT_TRUE(body->GetMixer()->IsPlaying(G::Anim_Gallop)) << "galloping again";
  // Its way now runs on to (20, 0) (as a re-plan would make it). For half a second it tries nothing, though
  // every frame is a tenth frame and the wall is beside it; then it leaps again.
  path->m_endPosition = mlVector3D(20, 0, 0);
  Gallop().GetSteeringPath()->Initialise(path, mlVector3DZero, 1.0f, false);
  float waited = 0.0f;
  while (Gallop().IsActive() && !Gallop().IsLeaping() && waited < 2.0f) {
    g_gmHackSimulationFrameCounter = 30;
    body->Update(dt);
    waited += dt;
  }
  EXPECT_TRUE(Gallop().IsLeaping());
  EXPECT_GE(waited, 0.5f);
  EXPECT_LE(waited, 0.5f + 2.5f * dt);
}

TEST_F(GuerrillaLeaps, OutOfCombatOrOffATenthFrameItNeverLeaps) {
  World world(World::Ground(), {WallAt(7.0f)}, false);
  for (const bool combat : {false, true}) {
    SCOPED_TRACE(combat);
    Place(mlVector3D(-25, 0, 0));
    if (combat) mind->SetStateFlag(gmCreatureGuerrilla::c_combatFlags);
    Run(world, mlVector3D(0, 0, 0));
    for (int i = 0; i < 40 && Gallop().IsActive(); ++i) {
      g_gmHackSimulationFrameCounter = combat ? 10 * i + 3 : 10 * i;
      body->Update(1.0f / 30.0f);
      ASSERT_FALSE(Gallop().IsLeaping()) << i;
    }
    Gallop().SnapStop();
    path->Release();
    path = nullptr;
    mind->SetActor(nullptr);
    body->Uninitialise();
    placed = false;
    mind->ClearStateFlag(gmCreatureGuerrilla::c_combatFlags);
  }
}

TEST_F(GuerrillaLeaps, WhenTheLeapingMoveRunsOutOfPointsTheGallopRunsOn) {
  World world(World::Ground(), {WallAt(7.0f)}, false);
  Place(mlVector3D(-20, 0, 0));
  mind->SetStateFlag(gmCreatureGuerrilla::c_combatFlags);
  Run(world, mlVector3D(0, 0, 0));
  body->Update(1.0f / 30.0f);
  ASSERT_TRUE(Gallop().IsLeaping());
  // A long update ends the first leap; then one that takes the last leap to half way, and would take it past its
  // end: it ends there, before the gallop sees it pass 0.65, and the leaping move is out of points.
  body->Update(5.0f);
  ASSERT_EQ(Points().size(), 1u);
  body->Update(0.5f * body->GetMixer()->GetLength(Leaps().GetCurrentAnim()));
  EXPECT_FALSE(Leaps().IsActive());
  EXPECT_TRUE(Points().empty());
  EXPECT_TRUE(Gallop().IsLeaping()) << "not seen yet";
  body->Update(1.0f / 30.0f);
  EXPECT_FALSE(Gallop().IsLeaping());
  EXPECT_TRUE(Gallop().IsActive()) << "it runs on from the landing";
  const float x = body->GetPosition().x;
  body->Update(1.0f / 30.0f);
  EXPECT_GT(body->GetPosition().x, x);
  EXPECT_TRUE(body->GetMixer()->IsPlaying(G::Anim_Gallop));
}

TEST_F(GuerrillaLeaps, WithinMeleeDistanceOfItsEnemyAheadItStopsAtOnceInTheMeleeIdle) {
  World world(World::Ground(), {}, false);
  tsPathfind::Creature enemy;  // at the origin
  Place(mlVector3D(-30, 0, 0));
  ASSERT_NE(mind->GetKnowledgeModel(), nullptr);
  mind->GetKnowledgeModel()->m_enemyInterest = &enemy;
  // The path runs on past the enemy to (20, 0).
  Run(world, mlVector3D(20, 0, 0));
  EXPECT_EQ(body->GetGroundMode(), 1);
  float previous = -30.0f;
  int frames = 0;
  while (Gallop().IsActive() && frames < 300) {
    previous = body->GetPosition().x;
    body->Update(1.0f / 30.0f);
    ++frames;
  }
  ASSERT_FALSE(Gallop().IsActive());
  EXPECT_LT(body->GetPosition().x, -6.5f + 1.0f) << "stopped at the melee distance, not at the path's end";
  EXPECT_GT(body->GetPosition().x, -6.5f);
  EXPECT_LT(previous, -6.5f);
  EXPECT_TRUE(body->GetMixer()->IsPlaying(G::Anim_MeleeIdle));
  EXPECT_EQ(body->GetGroundMode(), 1);
  path->Release();
  path = nullptr;
  // Inside that distance, on a way that leads away from the enemy (a flanker going out to its ring), it runs on.
  mind->SetActor(nullptr);
  body->Uninitialise();
  Place(mlVector3D(-2, 0, 0));
  body->SetOrientation(mlQuaternion(mlAxis::Z, 3.14159265f));
  Run(world, mlVector3D(-30, 0, 0));
  for (int i = 0; i < 5; ++i) body->Update(1.0f / 30.0f);
  EXPECT_TRUE(Gallop().IsActive());
  EXPECT_LT(body->GetPosition().x, -2.0f);
}

TEST_F(GuerrillaLeaps, HoldingTheMeleeSlotItReplansToTheEnemysLastKnownPlaceOnEveryFifthFrame) {
  World world(World::Ground(), {}, false);
  Place(mlVector3D(-30, 0, 0));
  gmKnowledgeModel* knows = mind->GetKnowledgeModel();
  ASSERT_NE(knows, nullptr);
  knows->SetOpponentPosition(mlVector3D(10, 20, 0));
  struct Case {
    bool slot;
    int frame;
    bool replans;
  };
  for (const Case& c : {Case{true, 4, false}, Case{false, 5, false}, Case{true, 5, true}, Case{true, 20, true}}) {
    SCOPED_TRACE(c.frame);
    if (c.slot) mind->SetStateFlag(gmCreatureGuerrilla::c_meleeSlotFlag);
    Run(world, mlVector3D(0, 0, 0));
    g_gmHackSimulationFrameCounter = c.frame;
    body->Update(1.0f / 30.0f);
    EXPECT_TRUE(Gallop().IsActive());
    const mlVector3D end = Gallop().GetSteeringPath()->GetPathResult()->m_endPosition;
    EXPECT_NEAR(end.x, c.replans ? 10.0f : 0.0f, 1e-4f);
    EXPECT_NEAR(end.y, c.replans ? 20.0f : 0.0f, 1e-4f);
    Gallop().SnapStop();
    path->Release();
    path = nullptr;
    mind->ClearStateFlag(gmCreatureGuerrilla::c_meleeSlotFlag);
  }
}

TEST_F(GuerrillaLeaps, ALeapingMoveOnABodyWithoutAMixerIsFatal) {
  EXPECT_EXIT(
      {
        G bare;
        gmGuerrillaLeapingMove alone(&bare, G::GetLeapingMoveData());
        alone.Initialise();
      },
      ::testing::ExitedWithCode(1), "Generic fatal error");
  gmGuerrillaLeapingMove move(body.get(), G::GetLeapingMoveData());
  move.Initialise();
  EXPECT_FALSE(move.IsActive());
}

}  // namespace guerrillaGallopTest
