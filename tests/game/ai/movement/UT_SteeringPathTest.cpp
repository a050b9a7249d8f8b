// The steering path over small navigation maps: straight arrival, the destination offset, the gate of a
// narrow portal, the five force slots, giving way between creatures, the mask that switches pushing off,
// sliding along walls, the turning-circle speed limit, the bounded turn-rate doubling and tiny time steps.
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Scalar.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/ai/commands/UT_SteeringPath.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindMap.h"
#include "game/ai/pathfinding/GM_PathfindPortalBase.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "tests/game/actors/TS_CreatureLife.h"
#include "tests/game/ai/GM_PathfindTestMaps.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <cmath>
#include <memory>
#include <string>

namespace steeringTest {}
using namespace steeringTest;

namespace steeringTest {

// A bodiless creature standing where the test puts it.
class Walker : public gmCreatureAI {
 public:
  // The base gets a null actor, so the two overrides below supply the pose that MakePath reads.
  // The fields hold the starting pose for the whole test: the tests follow the moving body in
  // `steering.position`, not here.
  explicit Walker(const mlVector3D& p, float yaw = 0.0f)
      : gmCreatureAI(nullptr, 0x400, "gmActorLightGrunt"), position(p), orientation(mlQuaternion(mlAxis::Z, yaw)) {}
  mlVector3D GetPosition() const override { return position; }
  mlQuaternion GetOrientation() const override { return orientation; }
  mlVector3D position;
  mlQuaternion orientation;
};

// The pathfinder manager over a map written to a temporary data root.
class MapFixture {
 public:
  // The file has to be written before Startup is pointed at its directory. The map passed in
  // serves as the source of that file, while Map() and Sector() answer from the manager's own map.
  // Compare sector pointers with those from here, not with pointers taken from the argument.
  explicit MapFixture(gmPathfinderMap& map) {
    m_root.Write("Levels/Test/pathfinder.gbin", tsPathfind::Write(map, true));
    gmPathfinderManager::Startup("Levels/Test/");
  }
  gmPathfinderMap& Map() { return *gmPathfinderManager::GetInstance()->GetMap(); }
  gmPathfindSector* Sector(const mlVector3D& p) { return Map().GetSector3D(p, nullptr, 0); }

 private:
  // Kept as a member so that the data root lasts as long as the fixture. No destructor here shuts
  // the manager down, so a test that builds several fixtures in a loop calls Shutdown itself
  // between them.
  tsTempDataRoot m_root;
};

// A path of the creature from its position to `end` through the portals joining the sectors under the
// points given (start end first).
void MakePath(utPathResult& path, gmPathfinderMap& map, const gmCreatureAI& creature, const mlVector3D& end,
              std::initializer_list<mlVector3D> sectorsAlong = {}) {
  // The path keeps a bare pointer to the creature, so the creature has to outlive the path's use.
  // Position, end and both sectors are taken now; moving the walker later would not update them.
  path.m_creature = &creature;
  path.m_startPosition = creature.GetPosition();
  path.m_endPosition = end;
  path.m_startSector = map.GetSector3D(path.m_startPosition, nullptr, 0);
  path.m_endSector = map.GetSector3D(end, nullptr, 0);
  path.m_portals.clear();
  // The start sector is implied and must not be listed: each point names the next sector, which
  // has to share a portal with the one before. From (2, 2, 1), the single point (15, 5, 1) yields
  // the one portal at x = 10.
  gmPathfindSector* previous = path.m_startSector;
  std::vector<gmPathfindPortalBase*> forward;
  for (const mlVector3D& p : sectorsAlong) {
    gmPathfindSector* next = map.GetSector3D(p, nullptr, 0);
    forward.push_back(map.GetPortalConnecting(previous, next));
    previous = next;
  }
  // Portals are stored destination end first. For sectors A, B, C the forward list is AB, BC and
  // the path gets BC, AB, so the portal the body meets first is the last element.
  for (auto it = forward.rbegin(); it != forward.rend(); ++it) path.m_portals.push_back(*it);
}

// Height is left out, because the arrival test compares this with the length of a step taken in
// the plane.
float DistanceXY(const mlVector3D& a, const mlVector3D& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace steeringTest

// Arrival is decided by the distance left before a step against the length of that step. Three
// starting yaws cover facing the destination, a slight turn and facing mostly away. At top speed 4
// a 0.1 frame covers 0.4, so the 7 units take at least 18 frames; the cap of 200 leaves time to
// speed up and turn.
TEST_F(PathfindTest, WithoutPortalsTheBodyGoesStraightAndArrivesOnTheFrameItsStepReachesTheDestination) {
  auto map = tsPathfind::Corridor(3);
  MapFixture fixture(*map);
  utSteeringPath_StaticData tuning;
  tuning.maxSpeed = 4.0f;
  const mlVector3D end(8.0f, 5.0f, 1.0f);
  for (const float yaw : {0.0f, 0.5f, -2.0f}) {
    Walker walker(mlVector3D(1.0f, 5.0f, 1.0f), yaw);
    utPathResult path;
    MakePath(path, fixture.Map(), walker, end);
    utSteeringPath steering(&tuning);
    steering.Initialise(&path, mlVector3DZero, 1.0f, false);
    EXPECT_EQ(steering.nextPortal, nullptr);
    EXPECT_EQ(steering.CurrentWaypoint().x, end.x);
    int frame = 0;
    for (; frame < 200 && !steering.arrived; ++frame) {
      // Taken before Update, because an arriving body is snapped onto the destination and its
      // distance afterwards would be 0.
      const mlVector3D old = steering.position;
      steering.Update(0.1f);
      // Read after Update, since the speed changes within the frame and the step uses the new one.
      const float step = steering.speed * 0.1f;
      if (steering.arrived) {
        EXPECT_LT(DistanceXY(old, end), step) << yaw;
        EXPECT_EQ(steering.position.x, end.x);
        EXPECT_EQ(steering.position.y, end.y);
        EXPECT_EQ(steering.position.z, end.z) << "snapped onto the destination";
      } else {
        EXPECT_GE(DistanceXY(old, end), step) << yaw << " frame " << frame;
      }
      EXPECT_TRUE(fixture.Sector(steering.position) != nullptr) << "on the map";
    }
    EXPECT_TRUE(steering.arrived) << yaw;
    // Just this yaw points straight at the destination, so neither the heading nor y may drift;
    // the other two curve in.
    if (yaw == 0.0f) {
      EXPECT_NEAR(steering.position.y, 5.0f, 1e-5f);
      EXPECT_NEAR(steering.heading, 0.0f, 1e-5f) << "already facing it: straight";
    }
  }
}

// Initialise writes the shifted destination back into the path, and that is what the test reads.
// The destination's sector ends at x = 10 and y = 10: an offset of 6 would reach x = 14 but is cut
// to 10, although the corridor goes on, and an offset of 20 in y is cut from 25 to 10.
TEST_F(PathfindTest, ATinyDestinationOffsetChangesNothingAndALargeOneStopsAtTheDestinationsSector) {
  auto map = tsPathfind::Corridor(3);
  MapFixture fixture(*map);
  utSteeringPath_StaticData tuning;
  struct Case {
    mlVector3D offset;
    mlVector3D expected;
  };
  const Case cases[] = {
      {{0.001f, -0.001f, 0.001f}, {8.0f, 5.0f, 1.0f}},
      {{0.0f, 0.0f, 0.0f}, {8.0f, 5.0f, 1.0f}},
      {{0.5f, 0.0f, 0.0f}, {8.5f, 5.0f, 1.0f}},
      {{0.0f, 20.0f, 0.0f}, {8.0f, 10.0f, 1.0f}},
      {{6.0f, 0.0f, 0.0f}, {10.0f, 5.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    // Walker and path are rebuilt for every case, since the previous Initialise has already moved
    // that path's end and offsets would add up.
    Walker walker(mlVector3D(1.0f, 5.0f, 1.0f));
    utPathResult path;
    MakePath(path, fixture.Map(), walker, mlVector3D(8.0f, 5.0f, 1.0f));
    utSteeringPath steering(&tuning);
    steering.Initialise(&path, c.offset, 1.0f, false);
    // The tolerance of 1e-4 is ten times finer than the tiny offset of 0.001, so applying that
    // offset would fail here.
    EXPECT_NEAR(path.m_endPosition.x, c.expected.x, 1e-4f) << c.offset.x << "," << c.offset.y;
    EXPECT_NEAR(path.m_endPosition.y, c.expected.y, 1e-4f) << c.offset.x << "," << c.offset.y;
    EXPECT_EQ(path.m_endPosition.z, c.expected.z);
  }
}

// The portal is centred on y = 5. A width of 2.5 spans 3.75 to 6.25 and shrinks to 4.75 to 5.25; a
// width of 2 shrinks exactly to the middle; at 1.9 the shrunk ends would cross over, so the middle
// is used instead.
TEST_F(PathfindTest, APortalNarrowerThanTwoRadiiGivesAOnePointGateAtItsMiddle) {
  struct Case {
    float width;
    float gateLow;
    float gateHigh;
  };
  // Radius 1 (no creature data): a gate shrunk by 1 at each end, or one point.
  const Case cases[] = {{10.0f, 1.0f, 9.0f}, {2.5f, 4.75f, 5.25f}, {1.9f, 5.0f, 5.0f}, {2.0f, 5.0f, 5.0f}};
  for (const Case& c : cases) {
    auto map = tsPathfind::Corridor(2, c.width);
    MapFixture fixture(*map);
    Walker walker(mlVector3D(2.0f, 2.0f, 1.0f));
    utPathResult path;
    // For the narrow widths the start at y = 2 and the destination at y = 8 lie beyond opposite
    // ends of the opening, so the body has to veer to the gate and back rather than pass it on a
    // straight line.
    MakePath(path, fixture.Map(), walker, mlVector3D(18.0f, 8.0f, 1.0f), {mlVector3D(15, 5, 1)});
    utSteeringPath_StaticData tuning;
    utSteeringPath steering(&tuning);
    steering.Initialise(&path, mlVector3DZero, 1.0f, false);
    ASSERT_NE(steering.nextPortal, nullptr);
    // Sorted here because nothing fixes which end of the portal is gateStart.
    const float low = std::min(steering.gateStart.y, steering.gateEnd.y);
    const float high = std::max(steering.gateStart.y, steering.gateEnd.y);
    EXPECT_NEAR(low, c.gateLow, 1e-4f) << c.width;
    EXPECT_NEAR(high, c.gateHigh, 1e-4f) << c.width;
    EXPECT_EQ(steering.gateStart.x, 10.0f);
    // The target lies on the gate, a one-point gate included (not the destination).
    EXPECT_EQ(steering.target.x, 10.0f) << c.width;
    EXPECT_GE(steering.target.y, c.gateLow - 1e-4f);
    EXPECT_LE(steering.target.y, c.gateHigh + 1e-4f);
    // It walks through and arrives in the far sector.
    for (int frame = 0; frame < 400 && !steering.arrived; ++frame) steering.Update(0.1f);
    EXPECT_TRUE(steering.arrived) << c.width;
    EXPECT_EQ(steering.currentSector, fixture.Sector(mlVector3D(18, 8, 1)));
    EXPECT_TRUE(path.m_portals.empty()) << "each portal passed is taken off the path";
    // The next round starts the manager again on a new map. Sector pointers from this round must
    // not be used after this call.
    gmPathfinderManager::Shutdown();
  }
}

// AddForce returns a strength and also stores the force if a slot is free; the return value must
// not depend on the storing. It works on a steering path that was never initialised. Range is
// judged by the distance between centres: an obstacle 6 away with radius 1 has a clearance of 5,
// which would still give 1/36, yet the answer is 0.
TEST_F(PathfindTest, ASixthObstacleAddsNoForceButItsStrengthStillCounts) {
  utSteeringPath_StaticData tuning;
  utSteeringPath steering(&tuning);
  const mlVector3D probe(0.0f, 0.0f, 0.0f);
  float strengths[6];
  for (int i = 0; i < 6; ++i) {
    const float angle = 0.3f * static_cast<float>(i);
    strengths[i] = steering.AddForce(probe, mlVector3D(3.0f * std::cos(angle), 3.0f * std::sin(angle), 7.0f), 1.0f, 1.0f);
    // d = 3, clearance 2: (6 - 2)^2 / 36.
    EXPECT_NEAR(strengths[i], 16.0f / 36.0f, 1e-6f) << i;
  }
  for (int i = 0; i < utSteeringPath::c_forceSlots; ++i) {
    EXPECT_TRUE(steering.forces[i].used);
    EXPECT_EQ(steering.forces[i].force.z, 0.0f) << "height ignored";
  }
  // Out of range, on the probe, and with a clearance under 0.01.
  EXPECT_EQ(steering.AddForce(probe, mlVector3D(6.0f, 0.0f, 0.0f), 1.0f, 1.0f), 0.0f);
  // An obstacle exactly on the probe gives no direction to push in, so it has to yield 0 rather
  // than a division by a zero length.
  EXPECT_EQ(steering.AddForce(probe, probe, 1.0f, 1.0f), 0.0f);
  // Here 0.5 - 2 is negative, so the clearance is held at 0.01: 5.99 squared over 36 is about
  // 0.9967, and the last argument, a plain factor, halves it to about 0.498.
  EXPECT_NEAR(steering.AddForce(probe, mlVector3D(0.5f, 0.0f, 0.0f), 2.0f, 0.5f), (6.0f - 0.01f) * (6.0f - 0.01f) / 36.0f * 0.5f,
              1e-6f);
}

TEST_F(PathfindTest, ATinyTimeStepChangesNeitherHeadingNorSpeedAndAZeroTurnRateNeverLoops) {
  auto map = tsPathfind::Corridor(1);
  MapFixture fixture(*map);
  utSteeringPath_StaticData tuning;
  tuning.maxSpeed = 3.0f;
  // Yaw 1.0 is about 0.57 short of the +y direction to the destination, so a frame of normal
  // length has to turn the body. Without that gap the unchanged heading below would prove nothing.
  Walker walker(mlVector3D(5.0f, 2.0f, 1.0f), 1.0f);
  utPathResult path;
  MakePath(path, fixture.Map(), walker, mlVector3D(5.0f, 8.0f, 1.0f));
  utSteeringPath steering(&tuning);
  steering.Initialise(&path, mlVector3DZero, 1.0f, false);
  const float heading = steering.heading;
  // The limit itself, 0.0001, still counts as too short. A zero step must also leave heading and
  // speed as finite, unchanged numbers.
  for (const float dt : {0.0001f, 0.00005f, 0.0f}) {
    steering.Update(dt);
    EXPECT_EQ(steering.heading, heading) << dt;
    EXPECT_EQ(steering.speed, 0.0f) << dt;
  }
  // The same object then takes a normal frame, which shows that the earlier frames were skipped
  // and not that the steering was stuck.
  steering.Update(0.1f);
  EXPECT_NE(steering.heading, heading);
  EXPECT_GT(steering.speed, 0.0f);

  // A zero turn rate with the destination inside the turning circle: the doubling gives up.
  tuning.maxTurnRate = 0.0f;
  // Facing +x with the destination half a unit to the left. Doubling a rate of 0 gives 0 again, so
  // no number of doublings brings the destination within reach and the search needs a bound of its
  // own to return at all.
  Walker beside(mlVector3D(5.0f, 5.0f, 1.0f), 0.0f);
  utPathResult near;
  MakePath(near, fixture.Map(), beside, mlVector3D(5.0f, 5.5f, 1.0f));
  utSteeringPath stuck(&tuning);
  stuck.Initialise(&near, mlVector3DZero, 1.0f, false);
  stuck.Update(0.1f);
  EXPECT_EQ(stuck.heading, 0.0f) << "no turn at all";
  EXPECT_EQ(stuck.turnRateLimit, 0.0f);
}

// The circle's radius is top speed over turn rate, and its centre lies one radius to the left, on
// +y. Rate 1 puts the centre at y = 8 with radius 4, rate 2 at y = 6 with radius 2, and rate 4 at
// y = 5, right on the destination. At rate 8 the centre is y = 4.5 with radius 0.5, and the edge
// counts as reachable.
TEST_F(PathfindTest, ADestinationInsideTheTurningCircleDoublesTheTurnRateUntilItIsOutside) {
  auto map = tsPathfind::Corridor(1);
  MapFixture fixture(*map);
  utSteeringPath_StaticData tuning;
  tuning.maxSpeed = 4.0f;
  tuning.maxTurnRate = 1.0f;
  // Radius 4 at rate 1: a destination 1 to the left lies inside the left circle.
  Walker walker(mlVector3D(5.0f, 4.0f, 1.0f), 0.0f);
  utPathResult path;
  MakePath(path, fixture.Map(), walker, mlVector3D(5.0f, 5.0f, 1.0f));
  utSteeringPath steering(&tuning);
  steering.Initialise(&path, mlVector3DZero, 1.0f, false);
  EXPECT_FALSE(steering.DestinationReachable(1.0f));
  EXPECT_FALSE(steering.DestinationReachable(4.0f));
  EXPECT_TRUE(steering.DestinationReachable(8.0f)) << "radius 0.5: the destination on the circle's far edge";
  // The search goes 1, 2, 4, 8 and stops at the first rate that reaches. The raised rate comes
  // with the acceleration limit lifted, as the last check shows.
  steering.UpdateOrientation(0.1f);
  EXPECT_EQ(steering.turnRateLimit, 8.0f);
  EXPECT_EQ(steering.turnAccelerationLimit, utSteeringPath::c_unlimited);
}

// The cut-off is on the cosine of the angle between heading and target. At 1.40 off, the cosine is
// about 0.170 and the body stops; at 1.35 it is about 0.219 and it moves. The tiny turn rate makes
// the turning circle huge, 2 / 0.0001 = 20000, so a target 8 away counts as inside it unless the
// body faces it.
TEST_F(PathfindTest, LimitingSpeedByTheTurningCircleStopsTheBodyForATargetFarOffItsHeading) {
  auto map = tsPathfind::Corridor(1);
  MapFixture fixture(*map);
  struct Case {
    float yaw;  // the target lies along +y
    bool moves;
  };
  // cos(pi/2 - yaw): 0.18 is about 79.6 degrees off.
  const Case cases[] = {{0.0f, false}, {mlHalfPi - 1.40f, false}, {mlHalfPi - 1.35f, true}, {mlHalfPi, true}};
  for (const Case& c : cases) {
    utSteeringPath_StaticData tuning;
    tuning.maxSpeed = 2.0f;
    tuning.maxTurnRate = 0.0001f;
    tuning.limitSpeedByTurningCircle = true;
    Walker walker(mlVector3D(5.0f, 1.0f, 1.0f), c.yaw);
    utPathResult path;
    MakePath(path, fixture.Map(), walker, mlVector3D(5.0f, 9.0f, 1.0f));
    utSteeringPath steering(&tuning);
    steering.Initialise(&path, mlVector3DZero, 1.0f, false);
    // UpdateSpeed is called alone so that no turn comes first and the angle is exactly the one in
    // the table.
    steering.UpdateSpeed(0.1f);
    if (c.moves)
      EXPECT_GT(steering.speed, 0.0f) << c.yaw;
    else
      EXPECT_EQ(steering.speed, 0.0f) << c.yaw;
  }
}

// The body starts 0.05 from the wall and steps 0.1 into it. The test calls UpdateForces and
// UpdatePosition by hand instead of Update, so that it can look between the two and the heading
// stays put.
TEST_F(PathfindTest, AfterNinetyFramesOfScrapingAWallAvoidanceIsOffUntilAFrameWithoutScraping) {
  auto map = tsPathfind::Corridor(1);
  MapFixture fixture(*map);
  utSteeringPath_StaticData tuning;
  tuning.maxSpeed = 1.0f;
  tuning.maxTurnRate = 0.0f;
  Walker walker(mlVector3D(5.0f, 9.95f, 1.0f), mlHalfPi);
  utPathResult path;
  MakePath(path, fixture.Map(), walker, mlVector3D(9.0f, 9.5f, 1.0f));
  utSteeringPath steering(&tuning);
  steering.Initialise(&path, mlVector3DZero, 1.0f, false);
  // Set by hand: a new steering path starts at speed 0 and UpdateSpeed does not run in this test,
  // so without this the body would not reach the wall.
  steering.speed = 1.0f;
  // Facing the wall at y = 10 with no turn: every step scrapes.
  for (int frame = 1; frame <= 95; ++frame) {
    // Avoidance that runs writes its direction (zero here, nothing pushes); switched off, it leaves it.
    steering.forceDirection = mlVector3D(7.0f, 7.0f, 7.0f);
    // In round `frame` this sees the count left by the round before, frame - 1. Avoidance is
    // therefore still on in the round whose number equals the limit and is first skipped in the
    // next one.
    steering.UpdateForces();
    EXPECT_EQ(steering.forceWeight, 0.0f);
    EXPECT_EQ(steering.forceDirection.x, frame > utSteeringPath::c_boundaryFramesLimit ? 7.0f : 0.0f) << frame;
    // Cleared by hand so that the check below proves this very step set the flag.
    steering.hitBoundary = false;
    steering.UpdatePosition(0.1f);
    EXPECT_TRUE(steering.hitBoundary) << frame;
    EXPECT_EQ(steering.boundaryFrames, frame);
    EXPECT_LE(steering.position.y, 10.0f) << "slid back inside";
  }
  EXPECT_GE(steering.boundaryFrames, utSteeringPath::c_boundaryFramesLimit);
  // Turned along +x, the body now runs beside the wall. The flag is still set from the last round,
  // so its being false afterwards shows that UpdatePosition clears it as well as the count.
  steering.heading = 0.0f;
  steering.UpdatePosition(0.1f);
  EXPECT_FALSE(steering.hitBoundary);
  EXPECT_EQ(steering.boundaryFrames, 0) << "one clean frame switches avoidance back on";
}

// --- creatures pushing each other ---

namespace steeringTest {

using tsCreatureLife::Object;

// Fields are text, as in a level's object; Level() parses the same "Position" string again to put
// the grunt back.
Object SteeringGrunt(int id, float x, float y) {
  return {"CreatureLightGrunt",
          id,
          {{"Position", std::to_string(x) + " " + std::to_string(y) + " 0"}, {"Generate", "true"}}};
}

class SteeringLife : public tsCreatureLife::CreatureLife {
 protected:
  void SetUp() override {
    CreatureLife::SetUp();
    Dictionary();
  }
  void Level(const std::vector<Object>& objects) {
    Start(objects);
    // One simulated second, which gives the generated grunts time to become active; the pushing
    // test asserts that before it relies on it.
    for (int i = 0; i < 10; ++i) gmCreatureSystem::Update(0.1f);
    // The soldiers see the player at the origin and set off to fight him: the tests steer them themselves, from
    // where they were placed.
    for (const Object& o : objects) {
      if (o.type != "CreatureLightGrunt" || AI(o.id) == nullptr || AI(o.id)->GetActor() == nullptr) continue;
      AI(o.id)->ResetBehaviour(true);
      float x = 0.0f, y = 0.0f, z = 0.0f;
      for (const auto& f : o.fields)
        if (f.first == "Position") std::sscanf(f.second.c_str(), "%f %f %f", &x, &y, &z);
      AI(o.id)->GetActor()->SetPosition(mlVector3D(x, y, z));
    }
  }
  // The cast keeps a null result null, which Level() tests for. It is unchecked otherwise, so ask
  // only for ids of thinking creatures.
  gmCreatureAI* AI(int id) { return static_cast<gmCreatureAI*>(gmCreatureSystem::FindCreature(id)); }
  // One frame of forces and speed for the creature walking along +x towards (20, y).
  utSteeringPath& Steer(int id, const utSteeringPath_StaticData& tuning, utPathResult& path) {
    // Computes the forces alone; a test that wants a speed calls UpdateSpeed itself. The path has
    // no portals, so the steering aims straight at the end point. `tuning` and `path` are held by
    // pointer and have to outlive the calls made on the returned object.
    gmCreatureAI* creature = AI(id);
    path.m_creature = creature;
    path.m_startPosition = creature->GetPosition();
    path.m_endPosition = creature->GetPosition() + mlVector3D(20.0f, 0.0f, 0.0f);
    m_steering.push_back(std::make_unique<utSteeringPath>(&tuning));
    utSteeringPath& steering = *m_steering.back();
    steering.Initialise(&path, mlVector3DZero, 1.0f, false);
    // Replaces the heading taken from the creature, whatever way it was left facing, so that the
    // forces are computed for a body walking along +x.
    steering.heading = 0.0f;
    steering.UpdateForces();
    return steering;
  }
  // Held by pointer so that the references Steer returns stay valid as the vector grows; tests
  // keep two or more at once.
  std::vector<std::unique_ptr<utSteeringPath>> m_steering;
};

}  // namespace steeringTest

TEST_F(SteeringLife, OfTwoCreaturesPushingEachOtherTheHigherIdYieldsAndTheMaskOneSwitchesPushingOff) {
  Level({SteeringGrunt(1, 5, 0), SteeringGrunt(2, 7, 1)});
  ASSERT_TRUE(AI(1)->IsStatus(gmCreatureBase::Status_Active));
  ASSERT_TRUE(AI(2)->IsStatus(gmCreatureBase::Status_Active));
  utSteeringPath_StaticData tuning;
  // Leaves creatures as the source of the pushes, so a force of 0 further down can be put down to
  // the mask.
  tuning.avoidTrees = false;
  utPathResult one, two;
  utSteeringPath& low = Steer(1, tuning, one);
  utSteeringPath& high = Steer(2, tuning, two);
  EXPECT_GT(low.forceWeight, 0.0f);
  EXPECT_GT(high.forceWeight, 0.0f);
  EXPECT_FALSE(low.yielding) << "the lower id keeps its way";
  EXPECT_TRUE(high.yielding) << "the higher id gives way";
  // Giving way slows the body: (0.5 + 0.5 a) (1 - 0.2 w) of the top speed.
  low.speed = high.speed = 0.0f;
  // The full-second step lets the speed reach its limit. The target is dead ahead, so a is 1 and
  // the first factor is 1, which leaves 1 - 0.2 w for the body that yields.
  low.UpdateSpeed(1.0f);
  high.UpdateSpeed(1.0f);
  EXPECT_GT(low.speed, high.speed);
  EXPECT_NEAR(high.speed, tuning.maxSpeed * (1.0f - 0.2f * high.forceWeight), 1e-5f);

  utSteeringPath_StaticData nobody = tuning;
  nobody.avoidCreatureTypes = utSteeringPath_StaticData::c_avoidNobody;
  utPathResult three;
  // The same grunt in the same place as `high`, which was pushed and gave way, so the mask is the
  // one thing that differs.
  utSteeringPath& free = Steer(2, nobody, three);
  EXPECT_EQ(free.forceWeight, 0.0f);
  EXPECT_FALSE(free.yielding);
  for (const utSteeringPath::Force& f : free.forces) EXPECT_FALSE(f.used);
  // Only the player's bit: the other grunt no longer pushes.
  utSteeringPath_StaticData playerOnly = tuning;
  playerOnly.avoidCreatureTypes = utSteeringPath_StaticData::c_playerType;
  utPathResult four;
  EXPECT_EQ(Steer(2, playerOnly, four).forceWeight, 0.0f);
}

TEST_F(SteeringLife, ASixthPusherStillCountsForGivingWay) {
  // Grunt 9 walks; five with higher ids push it weakly from the side, grunt 1 (lower id) strongly.
  Level({SteeringGrunt(9, 4, 0), SteeringGrunt(10, 7.5f, 4.8f), SteeringGrunt(11, 8.0f, 4.8f), SteeringGrunt(12, 8.5f, 4.8f), SteeringGrunt(13, 9.0f, 4.8f),
         SteeringGrunt(14, 9.5f, 4.8f), SteeringGrunt(1, 8, 0.5f)});
  utSteeringPath_StaticData tuning;
  tuning.avoidTrees = false;
  utPathResult path;
  utSteeringPath& steering = Steer(9, tuning, path);
  int used = 0;
  for (const utSteeringPath::Force& f : steering.forces) used += f.used ? 1 : 0;
  EXPECT_EQ(used, utSteeringPath::c_forceSlots) << "six pushers, five slots";
  EXPECT_TRUE(steering.yielding) << "the strong lower-id push decides, stored or not";
}
