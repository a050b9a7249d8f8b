// The flying bosses' move: the destination handed to the helicopter boss's or the jet boss's flight, its state
// read back as the command's own, and any other actor's move that starts but never reports itself active.
#include "game/enemies/behaviours/GM_MoveHelicopter.h"

#include "game/actors/actors/GM_ActorBossGaleth.h"
#include "game/actors/actors/GM_ActorBossSkyrend.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "game/flow/executor/GM_CallRecord.h"
#include "tests/game/ai/TS_AICreature.h"
#include "tests/game/ai/commands/TS_CommandActor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace helicopterTest {

// A thinking creature of a chosen type on a body.
class Flyer : public tsAI::Thinker {
 public:
  // The base is built with the type first, and the body then receives this creature before the
  // creature is pointed at the body, so each ends up knowing the other.
  Flyer(gmActorBase& actor, std::uint64_t type) : tsAI::Thinker(type), m_actor(actor) {
    actor.Initialise(mlVector3DZero, mlQuaternionIdentity, this);
    SetActor(&actor);
  }
  // Uninitialises the body through the stored reference, so the body must still be alive when its
  // creature is destroyed.
  ~Flyer() override {
    m_actor.Uninitialise();
    SetActor(nullptr);
  }

 private:
  gmActorBase& m_actor;
};

class Helicopter : public tsCommand::Fixture {
 protected:
  // The recorder keeps the address of this fixture's vector, so the destructor has to detach it
  // before the vector goes away.
  Helicopter() { gmCallRecord::SetRecord(&m_calls); }
  ~Helicopter() override {
    // Creatures go first, while their bodies and the attached call record still exist.
    m_flyers.clear();
    gmCallRecord::SetRecord(nullptr);
  }
  // Matches the whole recorded string; neither the order nor the number of calls matters.
  bool Called(const std::string& call) const {
    return std::find(m_calls.begin(), m_calls.end(), call) != m_calls.end();
  }
  std::vector<std::string> m_calls;
  template <class Body>
  Body& Boss(std::uint64_t type) {
    auto body = std::make_unique<Body>();
    // Taken before the move, which leaves `body` null; the object itself stays put, so the
    // reference holds even when the vector grows.
    Body& ref = *body;
    m_bosses.push_back(std::move(body));
    m_flyers.push_back(std::make_unique<Flyer>(ref, type));
    return ref;
  }
  // The body comes from the base fixture's Make(), so only its creature is stored here.
  gmActorSimple& Other(std::uint64_t type) {
    tsCommand::Actor& body = Make();
    m_flyers.push_back(std::make_unique<Flyer>(body, type));
    return body;
  }

  std::vector<std::unique_ptr<gmActorSimple>> m_bosses;
  std::vector<std::unique_ptr<Flyer>> m_flyers;
};

TEST_F(Helicopter, TheDestinationGoesToTheBossesFlightAndItsStateIsTheCommands) {
  utPathResult path;
  path.m_startPosition = mlVector3D(1, 2, 3);
  // The three components differ, so a swapped axis would show in the checks below.
  path.m_endPosition = mlVector3D(40, 50, 60);
  {
    gmActorBossGaleth& galeth = Boss<gmActorBossGaleth>(0x4000000);
    gmMoveHelicopter move(&galeth);
    EXPECT_FALSE(move.IsActive()) << "no flight yet";
    move.Start(&path);
    EXPECT_TRUE(Called("gmActorBossGaleth::FlyToPosition"));
    EXPECT_EQ(galeth.GetFlightDestination().x, 40.0f);
    EXPECT_EQ(galeth.GetFlightDestination().z, 60.0f);
    EXPECT_TRUE(galeth.GetHoverOnArrival());
    EXPECT_TRUE(galeth.GetAvoidTerrain());
    EXPECT_TRUE(move.IsActive()) << "its flying flag";
    EXPECT_TRUE(move.IsMoving());
    EXPECT_EQ(galeth.GetActiveCommand(), &move);
  }
  // Without this the first boss's recorded call would still be there and the check that Galeth's
  // flight was not called would fail.
  m_calls.clear();
  {
    gmActorBossSkyrend& skyrend = Boss<gmActorBossSkyrend>(0x8000000);
    gmMoveHelicopter move(&skyrend);
    EXPECT_FALSE(move.IsActive());
    move.Start(&path);
    EXPECT_TRUE(Called("gmActorBossSkyrend::FlyToPosition"));
    EXPECT_FALSE(Called("gmActorBossGaleth::FlyToPosition"));
    EXPECT_EQ(skyrend.GetFlightDestination().y, 50.0f);
    EXPECT_TRUE(skyrend.GetStopAtEnd());
    EXPECT_TRUE(move.IsActive()) << "its path-active flag";
  }
}

TEST_F(Helicopter, AnyOtherActorsMoveStartsButNeverReportsItselfActive) {
  for (const std::uint64_t type : {0x400ull, 0x10000000ull, 0x1000000ull}) {
    SCOPED_TRACE(type);
    gmActorSimple& body = Other(type);
    gmMoveHelicopter move(&body);
    utPathResult path;
    path.m_endPosition = mlVector3D(40, 0, 0);
    move.Start(&path);
    EXPECT_EQ(body.GetActiveCommand(), &move) << "it became the active command";
    EXPECT_FALSE(move.IsActive());
    // Read after Start, so the comparison covers Update alone; the destination lies along x, the
    // axis compared.
    const mlVector3D before = body.GetPosition();
    move.Update(1.0f);
    EXPECT_EQ(body.GetPosition().x, before.x) << "it moves nothing";
    // No recorded call of any kind may appear, and the list is never cleared between the three
    // types.
    EXPECT_TRUE(m_calls.empty());
  }
}

TEST_F(Helicopter, ItsSpeedsAndStops) {
  gmActorSimple& body = Other(0x400);
  gmMoveHelicopter move(&body);
  EXPECT_FLOAT_EQ(move.Data().maxSpeed, 3.4e37f);
  // A small limit makes the multiplier visible: 5 x 2 gives 10 for both the maximum and the
  // average speed.
  move.Data().maxSpeed = 5.0f;
  move.SetSpeedMultiplier(2.0f);
  EXPECT_FLOAT_EQ(move.GetSpeedMultiplier(), 2.0f);
  EXPECT_FLOAT_EQ(move.GetMaxSpeed(), 10.0f);
  EXPECT_FLOAT_EQ(move.GetAverageSpeed(), 10.0f);
  // A unit direction along y becomes a velocity at the multiplied speed, 1 x 10 = 10.
  move.SetData(mlVector3D(0, 1, 0));
  EXPECT_FLOAT_EQ(move.CurrentVelocity().y, 10.0f);
  move.Stop();
  EXPECT_TRUE(move.Stopping());
  // Stop leaves the command in its stopping state; SnapStop ends that state and zeroes the
  // velocity.
  move.SnapStop();
  EXPECT_FALSE(move.Stopping());
  EXPECT_EQ(move.CurrentVelocity().y, 0.0f);
}

}  // namespace helicopterTest
