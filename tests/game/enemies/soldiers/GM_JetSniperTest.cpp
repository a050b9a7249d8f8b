// The jet sniper's body and mind: its chest's aim cone, the smoke as it weakens, the thruster that fires
// against the way it flies, the strafe for a point in its own space, the getters' ranges; its mind's goals for
// each behaviour (any other is fatal, naming the object), the shared snipe-node list and its users, the
// carrier-launched laser's wait, and a squad leader's calls.
#include "game/enemies/soldiers/GM_ActorJetSniper.h"
#include "game/enemies/soldiers/GM_CreatureJetSniper.h"

#include "animation/AN_AnimationManager.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_DictionaryManager.h"
#include "files/data/DB_Util.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/commands/GM_CommandNode.h"
#include "game/actors/commands/GM_CommandNodeSystem.h"
#include "game/ai/actions/GM_Action_FlyAircraft.h"
#include "game/ai/actions/GM_Action_FlyFormation.h"
#include "game/ai/actions/GM_Action_FlyToLocation.h"
#include "game/ai/actions/GM_Action_Land.h"
#include "game/ai/actions/GM_Action_Launch.h"
#include "game/ai/commands/GM_FlightSounds.h"
#include "game/ai/commands/GM_FlyFormation.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "game/ai/commands/GM_FlyCircleStrafeAttack.h"
#include "game/ai/commands/GM_FlyAircraft.h"
#include "game/ai/commands/GM_FlyToPosition.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "foundation/maths/ML_Scalar.h"
#include "game/ai/creature/GM_AIGoal.h"
#include "game/ai/creature/GM_CreatureMessage.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_AIGoal_JetLaserCombat.h"
#include "game/ai/goals/GM_AIGoal_JetLaserHulloxDeployment.h"
#include "game/ai/goals/GM_AIGoal_JetLaserPatrol.h"
#include "game/ai/goals/GM_AIGoal_JetLaserSearch.h"
#include "game/ai/goals/GM_AIGoal_JetSniperScanning.h"
#include "game/ai/goals/GM_AIGoal_JetSniperSniping.h"
#include "game/ai/goals/GM_ChooseBestFreeNodeWithinRange.h"
#include "game/ai/goals/GM_ChooseRandomFreeNode.h"
#include "game/ai/actions/GM_Action_Attack.h"
#include "game/ai/actions/GM_Action_Wait.h"
#include "game/ai/creature/GM_AIGoalParameters.h"
#include "sound/game/GM_SoundRandom.h"
#include "game/ai/goals/GM_FabricateScanPath.h"
#include "game/ai/actions/GM_Action_SimpleAnim.h"
#include "game/ai/actions/GM_AIAction_Scan.h"
#include "game/ai/squads/GM_Squad.h"
#include "game/ai/squads/GM_SquadFormation.h"
#include "game/enemies/soldiers/GM_ShadelingAI.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/pools/GM_ActorPoolManager.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_SoundNode.h"
#include "tests/game/actors/TS_CreatureLife.h"
#include "tests/game/ai/TS_AICreature.h"
#include "tests/support/TS_UISoundsHeard.h"
#include "tests/support/TS_TempDataRoot.h"

#include "tests/support/TS_Maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace jetSniperTest {

using J = gmActorJetSniper;

// A body without its figure, at the origin facing +x, its chest there too.
class JetBody : public ::testing::Test {
 protected:
  // The animation manager has to be running before the body is built and started, and TearDown
  // undoes the two in reverse. No figure is loaded, so nothing would place the chest;
  // SetChestForTest pins it to the origin with the identity facing, which lets the tests below
  // read world coordinates directly as directions from the chest, with x ahead, y to the left and
  // z up.
  void SetUp() override {
    anAnimationManager::Startup(500, 50, 50);
    body = std::make_unique<J>();
    body->Startup();
    body->SetChestForTest(mlVector3DZero, mlQuaternionIdentity);
  }
  // The body goes first, while the animation manager is still there; shutting the manager down
  // before the reset would leave the body's destructor running without it.
  void TearDown() override {
    body.reset();
    anAnimationManager::Shutdown();
  }
  std::unique_ptr<J> body;
};

// The two slanted points lie one degree either side of the limit, so rounding in the sine and
// cosine cannot decide the answer. The point straight up is 90 degrees off the facing and fails
// like one to the side, which shows that the limit holds for height as well as for heading. The
// chest's own place gives no direction at all, so the answer there has to be a plain no and not
// the outcome of a division by zero length.
TEST_F(JetBody, APointIsAimableOnlyWithinEightyDegreesOfTheFacingAndNeverAtTheChestItself) {
  struct Case {
    const char* what;
    mlVector3D point;
    bool aimable;
  };
  const float c79 = std::cos(79.0f * 3.14159265f / 180.0f), s79 = std::sin(79.0f * 3.14159265f / 180.0f);
  const float c81 = std::cos(81.0f * 3.14159265f / 180.0f), s81 = std::sin(81.0f * 3.14159265f / 180.0f);
  for (const Case& c : {Case{"ahead", {10, 0, 0}, true}, Case{"79 degrees left", {10 * c79, 10 * s79, 0}, true},
                        Case{"81 degrees left", {10 * c81, 10 * s81, 0}, false}, Case{"straight up", {0, 0, 10}, false},
                        Case{"behind", {-10, 0, 0}, false}, Case{"the chest itself", {0, 0, 0}, false}}) {
    EXPECT_EQ(body->CanAimTowardsPoint(c.point), c.aimable) << c.what;
  }
}

TEST_F(JetBody, AnAimBehindIsStoredAndStartedButLeavesTheBeamWhereItWas) {
  // The result tells only whether the point lies inside the cone. False does not mean that the
  // call did nothing: the target is stored, the aim is running, and since it was not running
  // before, the current point jumps to the target and leaves no distance to cover.
  EXPECT_FALSE(body->AimProcedural(mlVector3D(-20, 0, 0), 1.0f));
  EXPECT_TRUE(body->IsAiming()) << "the aim starts even out of the cone";
  EXPECT_EQ(body->GetTargetAimPoint().x, -20.0f);
  EXPECT_EQ(body->GetCurrentAimPoint().x, -20.0f) << "a fresh aim starts at its target";
  EXPECT_EQ(body->GetAimRemaining(), 0.0f);
  // A second point moves the aim towards it at the rate times the robot's run speed.
  EXPECT_TRUE(body->AimProcedural(mlVector3D(20, 0, 0), 0.5f));
  // The distance left is 40 because the aim now starts from (-20, 0, 0), the point that was out of
  // the cone, and has to reach (20, 0, 0). It would be another number if the refused point had not
  // been kept as the current one.
  EXPECT_FLOAT_EQ(body->GetAimRemaining(), 40.0f);
  EXPECT_FLOAT_EQ(body->GetAimSpeed(), 0.5f * J::GetAimMaxSpeed());
  body->StopAimProcedural();
  EXPECT_FALSE(body->IsAiming());
}

// The expected counts fit 20 + 40 x the health fraction, cut to a whole number: 49.9 of 100 gives
// 20 + 19.96 = 39.96, so 39; 25 gives 30; 0 gives 20. At exactly half the sum would be 40, but the
// smoke has not started there, so the count is 0. The cases run downwards in health on one body,
// and the check after the loop relies on the last of them being zero health.
TEST_F(JetBody, SmokeStartsJustBelowHalfHealthWithJustUnderFortyParticlesFallingToTwenty) {
  struct Case {
    float health;
    bool smoking;
    int particles;
  };
  body->SetMaxHealth(100.0f);
  for (const Case& c : {Case{100.0f, false, 0}, Case{50.0f, false, 0}, Case{49.9f, true, 39}, Case{25.0f, true, 30},
                        Case{0.0f, true, 20}}) {
    body->SetHealth(c.health);
    // Setting the health alone is not what the test reads: the flags and the particle count are
    // looked at after an update, with the new health in place.
    body->Update(0.02f);
    // Bit 1 of the effect flags stands for the smoke and bit 2, tested after the loop, for the
    // death explosion. They are masked separately because both can be set at the same time.
    EXPECT_EQ((body->GetEffectFlags() & 1u) != 0, c.smoking) << c.health;
    EXPECT_EQ(body->GetSmokeBlock().activeParticleCount.Get(), c.particles) << c.health;
  }
  EXPECT_NE(body->GetEffectFlags() & 2u, 0u) << "at no health the death explosion has started";
}

// The thruster chosen is the one whose exhaust points most nearly against the wanted direction,
// and the block's radius is the length of the vector as given, not of a unit vector: (0, 1, -1)
// gives the square root of 2 and (2, 0, 0) gives 2. The long backward vector ends at index 0, the
// same answer as for no thrust, because its length pushes each product below -1 and none is picked
// over the first.
TEST_F(JetBody, TheThrusterAgainstTheFlightFiresTheLowerOfEqualOnesAndNoThrustFiresTheFirst) {
  struct Case {
    const char* what;
    mlVector3D direction;
    int thruster;
    float radius;
  };
  for (const Case& c : {Case{"no thrust", {0, 0, 0}, 0, 0.0f}, Case{"forwards", {2, 0, 0}, 0, 2.0f},
                        Case{"to the right (exhaust left): 3 before 4", {0, -1, 0}, 3, 1.0f},
                        Case{"down and left (exhaust up and right)", {0, 1, -1}, 2, std::sqrt(2.0f)},
                        Case{"backwards, long: every product below -1", {-5, 0, 0}, 0, 5.0f}}) {
    body->ActivateThrusters(c.direction);
    EXPECT_EQ(body->GetThrusterIndex(), c.thruster) << c.what;
    EXPECT_FLOAT_EQ(body->GetThrusterBlock().radius.Get(), c.radius) << c.what;
    // Thrust counts as on even for the zero vector, whose radius is 0; only DeactivateThrusters
    // brings it back to 0.
    EXPECT_EQ(body->GetThrustOn(), 1.0f);
  }
  body->DeactivateThrusters();
  EXPECT_EQ(body->GetThrustOn(), 0.0f);
}

// Up or down needs z to be strictly the largest in size, left or right needs y to be, and whatever
// is left goes by the sign of x. So (1, 3, 3) gives forwards although x is its smallest axis: y
// and z tie at 3, neither wins, and x is positive. (-3, 3, 1) ties x with y and gives back.
// Changing a strict comparison to "or equal" would alter these rows.
TEST_F(JetBody, TheStrafeFollowsTheLargestAxisOfThePointWithTiesToTheLaterTestAndAllTiesToX) {
  struct Case {
    mlVector3D point;
    int flight;
  };
  for (const Case& c : {Case{{0, 0, 5}, J::Flight_Up}, Case{{1, 1, -5}, J::Flight_Down}, Case{{1, 5, 2}, J::Flight_Left},
                        Case{{1, -5, 2}, J::Flight_Right}, Case{{-5, 1, 1}, J::Flight_Back}, Case{{5, 1, 1}, J::Flight_Forward},
                        Case{{3, 3, 1}, J::Flight_Forward}, Case{{-3, 3, 1}, J::Flight_Back}, Case{{1, 3, 3}, J::Flight_Forward},
                        Case{{2, 2, 2}, J::Flight_Forward}}) {
    // The commands themselves are compared, so the strafe must hand out the very entry of the
    // flying table and not an equal one.
    EXPECT_EQ(body->GetFlyingCommandStrafeTo(c.point), body->GetFlyingCommand(c.flight))
        << c.point.x << " " << c.point.y << " " << c.point.z;
  }
}

// Both ends of each table are tried: the index equal to the count and -1 give null instead of
// reading outside the array. The launch, land and move getters own nothing of their own; they are
// other names for entries of the flying and aircraft tables, so starting or stopping one of them
// acts on the shared command.
TEST_F(JetBody, ItsGettersAnswerOnlyInsideTheirTables) {
  for (int i = 0; i < J::c_attackCommandCount; ++i) EXPECT_NE(body->GetAttackCommand(i), nullptr) << i;
  EXPECT_EQ(body->GetAttackCommand(4), nullptr);
  EXPECT_EQ(body->GetAttackCommand(-1), nullptr);
  EXPECT_NE(body->GetFlyAircraftCommand(1), nullptr);
  EXPECT_EQ(body->GetFlyAircraftCommand(2), nullptr);
  EXPECT_EQ(body->GetFlyAircraftCommand(-1), nullptr);
  EXPECT_EQ(body->GetLaunchCommand(), body->GetFlyingCommand(J::Flight_Launch));
  EXPECT_EQ(body->GetLandCommand(), body->GetFlyingCommand(J::Flight_Land));
  EXPECT_EQ(body->GetMoveCommand(), body->GetFlyAircraftCommand(0));
  // The shooting animation's index is also published through a global. The two must stay equal, so
  // a change in the order of the animation list has to reach both.
  EXPECT_EQ(g_gmActorJetSniper_ShootAnimID, J::Anim_Shoot);
}

// ----- its flights -----

// A straight path from where the body is to `end` (a path result of the test's own, not pooled).
struct StraightPath {
  // Only the two ends are set, with no points between them. The path lives inside this object on
  // the test's stack, and the flights are handed its address, so the object is declared before
  // Start and outlasts the flight.
  StraightPath(const mlVector3D& start, const mlVector3D& end) {
    path.m_startPosition = start;
    path.m_endPosition = end;
  }
  utPathResult path;
};

// Opens the flying helper's steps to the tests.
class ProbeFlight : public gmFlyToPosition {
 public:
  using gmFlyToPosition::gmFlyToPosition;
  using gmFlyingHelper::AccelerateStep;
  using gmFlyingHelper::ArrivalTest;
};

// The heading is taken from where the body's x axis points over the ground, in radians from -pi to
// pi, growing to the left. A roll about that axis does not change it, and the height of the axis
// is ignored.
float Heading(const gmActorSimple& body) {
  const mlVector3D x = body.GetOrientation().TransformVectorX();
  return std::atan2(x.y, x.x);
}

// At pi radians a second, a frame of 0.1 s turns at most 0.314 radians, or 18 degrees. The target
// at (10, 10) is 45 degrees off and gets one full step; the one at (10, 0.5) is only 0.05 radians
// off and is met exactly, without overshoot. The target almost overhead is 0.042 away over the
// ground, too little to give a dependable heading, so the body keeps its own.
TEST_F(JetBody, ATurnWithoutBankTurnsAFrameAtTheRateSnapsWithinOneFrameAndIgnoresNearTargets) {
  gmFlyingCommandStaticData record;
  record.maxSpeed = 10.0f;
  record.turnRate = mlPi;
  gmFlyToPosition flight(body.get(), &record);
  StraightPath way(mlVector3DZero, mlVector3D(100, 0, 0));
  flight.Start(&way.path);
  // The threshold is the cosine of what the record's rate turns in 0.0333 s, about 0.105 radians
  // here, so it is near 0.9945. It does not depend on the frame time that the test passes to the
  // turn below.
  ASSERT_NEAR(flight.GetTurnThreshold(), std::cos(0.0333f * mlPi), 1e-3f);
  struct Case {
    const char* what;
    mlVector3D target;
    float heading;
  };
  const float dt = 0.1f, step = mlPi * dt;
  for (const Case& c : {Case{"dead behind turns left", {-10, 0, 0}, step},
                        Case{"behind and to the right turns right", {-10, -1, 0}, -step},
                        Case{"ahead and to the left, beyond a frame", {10, 10, 0}, step},
                        Case{"within one frame's turn: exactly onto it", {10, 0.5f, 0}, std::atan2(0.5f, 10.0f)},
                        Case{"straight above, 0.04 aside: no turn", {0.03f, 0.03f, 50}, 0.0f}}) {
    // The turn changes the body itself, so the facing goes back to +x before each case; otherwise
    // the expected headings would add up from case to case.
    body->SetOrientation(mlQuaternionIdentity);
    flight.TurnNoBank(c.target, dt);
    EXPECT_NEAR(Heading(*body), c.heading, 1e-4f) << c.what;
  }
  // A copy of the record with its rate at zero, flown by a command of its own: the same target
  // dead behind that gave a full step above must now leave the heading exactly at 0.
  gmFlyingCommandStaticData still = record;
  still.turnRate = 0.0f;
  gmFlyToPosition fixed(body.get(), &still);
  fixed.Start(&way.path);
  body->SetOrientation(mlQuaternionIdentity);
  fixed.TurnNoBank(mlVector3D(-10, 0, 0), dt);
  EXPECT_EQ(Heading(*body), 0.0f) << "no turn rate, no turn";
}

// The braking point lies at the largest of three distances: 0.2, one frame's travel, and speed
// squared over twice the deceleration when there is one. At 30 with 50 of braking that is 900 /
// 100 = 9; without braking it is 30 x 0.1 = 3; at speed 1 the frame's travel is 0.1, so 0.2 holds.
// A deceleration of 0 has to skip the division.
TEST_F(JetBody, TheBrakingPointIsOneFrameOrAtLeastAFifthAwayRaisedToTheBrakingDistance) {
  struct Case {
    const char* what;
    float speed;
    float deceleration;
    float distance;
    bool arrived;
  };
  const float dt = 0.1f;
  for (const Case& c : {Case{"at rest: within 0.2", 0.0f, 50, 0.199f, true}, Case{"at rest: beyond 0.2", 0.0f, 50, 0.21f, false},
                        Case{"30 braking at 50: 9 away", 30.0f, 50, 9.0f, true},
                        Case{"30 braking at 50: beyond 9", 30.0f, 50, 9.05f, false},
                        Case{"no braking: one frame's travel, 3", 30.0f, 0, 3.0f, true},
                        Case{"no braking: beyond one frame", 30.0f, 0, 3.05f, false},
                        Case{"no braking, slow: still 0.2", 1.0f, 0, 0.199f, true}}) {
    gmFlyingCommandStaticData record;
    record.maxSpeed = 50.0f;
    record.deceleration = c.deceleration;
    ProbeFlight flight(body.get(), &record);
    // The speed is set by hand because no flight has been started. The body still sits at the
    // origin, so the x given to the arrival test is the distance itself.
    flight.SetSpeed(c.speed);
    EXPECT_EQ(flight.ArrivalTest(dt, mlVector3D(c.distance, 0, 0)), c.arrived) << c.what;
  }
}

// The step returns true once the top speed is reached. Healthy, half a second at 10 gives 5. At 29
// of 100, below the 0.3 fraction, both numbers double: 5 + 20 x 0.5 = 15, then 15 + 20 = 35, still
// under the doubled top of 40, then 55, which is cut to 40 and reported as reached.
TEST_F(JetBody, BelowTheBoostFractionTheNextAccelerateStepDoublesAccelerationAndTopSpeedButCoastingKeepsItsSpeed) {
  gmFlyingCommandStaticData record;
  record.acceleration = 10.0f;
  record.maxSpeed = 20.0f;
  record.boostHealthFraction = 0.3f;
  body->SetMaxHealth(100.0f);
  body->SetHealth(100.0f);
  ProbeFlight flight(body.get(), &record);
  EXPECT_FALSE(flight.AccelerateStep(0.5f));
  EXPECT_FLOAT_EQ(flight.GetSpeed(), 5.0f);
  body->SetHealth(29.0f);
  EXPECT_FALSE(flight.AccelerateStep(0.5f));
  EXPECT_FLOAT_EQ(flight.GetSpeed(), 15.0f) << "twice the acceleration";
  EXPECT_FALSE(flight.AccelerateStep(1.0f)) << "35 is below twice the top speed";
  EXPECT_TRUE(flight.AccelerateStep(1.0f));
  EXPECT_FLOAT_EQ(flight.GetSpeed(), 40.0f);
  // A flyer already coasting keeps its speed when it is hurt: only the accelerating mode boosts.
  body->SetHealth(100.0f);
  body->SetPosition(mlVector3DZero);
  // The commands hold a pointer to this record, so changing it here also changes what the earlier
  // probe would read. With an acceleration of 0 the cruising flight is at its top speed of 20 on
  // its first accelerating frame, which is why two updates are enough: one passes the start gate
  // and one reaches coasting.
  record.acceleration = 0.0f;
  gmFlyToPosition cruise(body.get(), &record);
  StraightPath way(mlVector3DZero, mlVector3D(1000, 0, 0));
  cruise.Start(&way.path);
  cruise.Update(0.1f);
  cruise.Update(0.1f);
  ASSERT_EQ(cruise.GetMode(), gmFlyToPosition::c_coastingMode);
  body->SetHealth(10.0f);
  // Five more frames at 20 cover 10 units of a path of 1000, so the braking point stays far off
  // and the only thing that could change the speed is the health.
  for (int i = 0; i < 5; ++i) cruise.Update(0.1f);
  EXPECT_FLOAT_EQ(cruise.GetSpeed(), 20.0f);
  EXPECT_EQ(cruise.GetMode(), gmFlyToPosition::c_coastingMode);
}

// The ratio is clamped at both ends: 200 / 45 is about 4.44 and is cut to 4, while standing still
// would give 0, a pitch of no use, and is raised to 0.25. Between the limits it is the plain
// ratio, 90 giving 2.
TEST_F(JetBody, TheEnginePitchIsTheSpeedOverFortyFiveWithinAQuarterAndFour) {
  for (const auto& [speed, pitch] : {std::pair{45.0f, 1.0f}, std::pair{0.0f, 0.25f}, std::pair{200.0f, 4.0f},
                                     std::pair{90.0f, 2.0f}})
    EXPECT_FLOAT_EQ(gmFlightSounds::EnginePitch(speed), pitch) << speed;
}

// The first update only passes the start gate. On the second the speed becomes 300 / 30 = 10,
// whose braking distance is 100 / (2 x 50) = 1, already more than the 0.9 to fly, so the flight
// goes from accelerating straight to braking and never coasts. Slowing from 10 at 50 takes 0.2 s,
// about six frames, so the limit of 30 in the loop is just a guard against a flight that does not
// end.
TEST_F(JetBody, ACarrotPathShorterThanTheBrakingDistanceBrakesOnTheFirstAcceleratingFrame) {
  auto* flight = dynamic_cast<gmFlyToPosition*>(body->GetFlyingCommand(J::Flight_Default));
  ASSERT_NE(flight, nullptr);
  StraightPath way(mlVector3DZero, mlVector3D(0.9f, 0, 0));
  flight->Start(&way.path);
  EXPECT_EQ(flight->GetMode(), gmFlyToPosition::c_startingMode);
  const float dt = 1.0f / 30.0f;
  flight->Update(dt);
  EXPECT_EQ(flight->GetMode(), gmFlyToPosition::c_acceleratingMode) << "no figure: the start gate passes at once";
  EXPECT_EQ(body->GetThrustOn(), 1.0f);
  flight->Update(dt);
  EXPECT_EQ(flight->GetMode(), gmFlyToPosition::c_deceleratingMode) << "braking 1 at speed 10 reaches 0.9";
  EXPECT_EQ(body->GetThrustOn(), 0.0f) << "the thrusters go off as it brakes";
  for (int i = 0; i < 30 && flight->IsActive(); ++i) flight->Update(dt);
  EXPECT_FALSE(flight->IsActive());
  EXPECT_NEAR(body->GetPosition().x, 0.9f, 0.25f) << "it comes to rest at the end";
  // Without a path nothing starts: the carrot runs along one.
  flight->Start(nullptr);
  EXPECT_FALSE(flight->IsActive());
}

// At 30 with a deceleration of 30 the braking distance is 15, so about 45 of the 60 units are
// flown at top speed in 1.5 s and the rest takes another second. With the start that is a little
// over 50 frames of 0.05 s, inside the 60 allowed. The path runs straight up, and this record has
// no turn rate, so no turning slows the flight.
TEST_F(JetBody, ACarrotFlightAcceleratesCoastsAtTopSpeedAndComesToRestAtTheEnd) {
  auto* flight = dynamic_cast<gmFlyToPosition*>(body->GetFlyingCommand(J::Flight_Back));
  ASSERT_NE(flight, nullptr);
  StraightPath way(mlVector3DZero, mlVector3D(0, 0, 60));
  flight->Start(&way.path);
  const float dt = 0.05f;
  bool coasted = false;
  int frames = 0;
  for (; frames < 200 && flight->IsActive(); ++frames) {
    flight->Update(dt);
    coasted = coasted || flight->GetMode() == gmFlyToPosition::c_coastingMode;
    // The top speed is a hard limit on each frame: an acceleration of 300 adds 15 a frame here,
    // and a step past 30 must be cut back at once, not on the frame after.
    EXPECT_LE(flight->GetSpeed(), 30.0f);
  }
  EXPECT_TRUE(coasted) << "top speed 30";
  EXPECT_FALSE(flight->IsActive());
  EXPECT_NEAR(body->GetPosition().z, 60.0f, 1.0f);
  EXPECT_LT(frames, 60) << "60 at 30 a second, with its start and its braking";
}

// The bank runs from -1, full left, to 1, full right, and is itself driven by a rate that grows by
// 2 x the frame time each frame: -0.2, -0.4, -0.6 over the first three. The turning methods are
// called directly, without Update, so the body stays where it is and only its attitude changes.
TEST_F(JetBody, AnAircraftBehindItBanksAtTwoPerSecondEachSecondThenTurnsAtFullRateRolledByItsBank) {
  auto* aircraft = dynamic_cast<gmFlyAircraft*>(body->GetFlyAircraftCommand(0));
  ASSERT_NE(aircraft, nullptr);
  const gmFlyingCommandStaticData& record = J::c_flyAircraftData[0];
  StraightPath way(mlVector3DZero, mlVector3D(200, 0, 0));
  aircraft->Start(&way.path);
  const float dt = 0.1f;
  // Dead behind (no side): it banks towards -1, its rate growing by 2 a second each second.
  for (int frame = 1; frame <= 3; ++frame) {
    // The target is set anew each frame from the present facing, so it stays dead behind however
    // far the body has turned. Left in one place it would drift to one side and no longer test the
    // case without a side.
    aircraft->SetLookAheadTargetForTest(body->GetPosition() - body->GetOrientation().TransformVectorX() * 100.0f);
    aircraft->TurnWithBank(dt);
    EXPECT_NEAR(aircraft->GetBankRate(), -2.0f * dt * frame, 1e-5f) << frame;
  }
  // Behind and a little to its left, it banks on to -1.
  float before = aircraft->GetHeading();
  // From here the directions come from the heading and not from the body's axes: the body is
  // rolled by now, and its own left axis points partly up or down. The flat back and left vectors
  // keep the target behind and a tenth to the left on the level.
  for (int frame = 0; frame < 100; ++frame) {
    const float h = aircraft->GetHeading();
    const mlVector3D back(-std::cos(h), -std::sin(h), 0.0f), left(-std::sin(h), std::cos(h), 0.0f);
    aircraft->SetLookAheadTargetForTest(body->GetPosition() + back * 100.0f + left * 10.0f);
    // The heading is taken just before each turn, so after the loop it belongs to the last frame
    // alone. One frame at full bank turns by pi / 2 x 0.1 = 0.157 radians.
    before = aircraft->GetHeading();
    aircraft->TurnWithBank(dt);
    EXPECT_GE(aircraft->GetBank(), -1.0f);
  }
  EXPECT_NEAR(aircraft->GetBank(), -1.0f, 0.05f);
  // A hundred frames carry the heading round more than once, and a wrap between the two readings
  // would show as a jump of a whole turn; normalising the difference removes it.
  const float turned = mlAngleNormalise(aircraft->GetHeading() - before);
  EXPECT_NEAR(turned, -aircraft->GetBank() * record.turnRate * dt, 1e-4f) << "the heading turns at the bank's share of the rate";
  const mlVector3D left = body->GetOrientation().TransformVectorY();
  // At a full left bank the angle is -0.4 pi, so the left axis points down with a z of about
  // -0.95. The sign matters: the body leans into its turn.
  EXPECT_NEAR(left.z, std::sin(aircraft->GetBank() * record.bankAngle), 1e-3f) << "rolled by the bank angle";
  // A target to the right banks the other way.
  aircraft->Start(&way.path);
  aircraft->SetLookAheadTargetForTest(body->GetPosition() - body->GetOrientation().TransformVectorY() * 100.0f);
  aircraft->TurnWithBank(dt);
  EXPECT_NEAR(aircraft->GetBankRate(), 2.0f * dt, 1e-5f);
}

// One update passes the start gate, and the next three add 10 each at 100 a second squared, so the
// aircraft is at its top speed of 30 well within the six frames. SetNewPath then swaps the curve
// under a flying aircraft: speed and mode stay, while a stop asked for earlier belonged to the old
// path and is dropped. A caller who wants to stop at the new end has to call StopAtEnd again after
// the new path.
TEST_F(JetBody, ANewPathWhileCoastingKeepsTheSpeedPutsTheLookAheadTwentyAlongAndClearsStopAtEnd) {
  auto* aircraft = dynamic_cast<gmFlyAircraft*>(body->GetFlyAircraftCommand(0));
  ASSERT_NE(aircraft, nullptr);
  StraightPath way(mlVector3DZero, mlVector3D(500, 0, 0));
  aircraft->Start(&way.path);
  const float dt = 0.1f;
  for (int i = 0; i < 6; ++i) aircraft->Update(dt);
  ASSERT_EQ(aircraft->GetMode(), gmFlyAircraft::c_coastingMode) << "100 a second squared to 30";
  ASSERT_FLOAT_EQ(aircraft->GetSpeed(), 30.0f);
  aircraft->StopAtEnd();
  // The new path starts at the body's present place and runs square to its flight, so the aircraft
  // has to turn by a right angle but never has to jump.
  StraightPath turn(body->GetPosition(), body->GetPosition() + mlVector3D(0, 300, 0));
  aircraft->SetNewPath(&turn.path);
  EXPECT_FALSE(aircraft->GetStopAtEnd());
  EXPECT_FLOAT_EQ(aircraft->GetSpeed(), 30.0f);
  EXPECT_EQ(aircraft->GetMode(), gmFlyAircraft::c_coastingMode);
  // The product of a vector with itself is its dot product, so the next line gives the length from
  // the body to the look-ahead point.
  const mlVector3D ahead = aircraft->GetLookAheadTarget() - body->GetPosition();
  const float reach = std::sqrt(ahead * ahead);
  EXPECT_GE(reach, 20.0f);
  EXPECT_LE(reach, 30.0f) << "the look-ahead moves in half-steps of its reach";
  for (int i = 0; i < 20; ++i) aircraft->Update(dt);
  EXPECT_FLOAT_EQ(aircraft->GetSpeed(), 30.0f) << "without stop-at-end it flies on";
  EXPECT_GT(body->GetPosition().y, 5.0f) << "turning onto the new curve";
  // Stop: level again at its heading, thrusters off.
  aircraft->Stop();
  EXPECT_FALSE(aircraft->IsActive());
  EXPECT_TRUE(aircraft->Stopping());
  EXPECT_NEAR(body->GetOrientation().TransformVectorY().z, 0.0f, 1e-5f);
  EXPECT_EQ(body->GetThrustOn(), 0.0f);
}

// A bank that turns nothing, or a turn with no bank to roll by, is refused when the command is
// built and not later in flight. Each constructor runs in a child process that has to leave with
// code 1, so a crash on the null body would fail the test and not pass as the expected exit.
TEST(JetFlightRecords, AnAircraftRecordWithoutTurnRateOrBankAngleIsFatal) {
  gmFlyingCommandStaticData noTurn = J::c_flyAircraftData[0];
  noTurn.turnRate = 0.0f;
  gmFlyingCommandStaticData noBank = J::c_flyAircraftData[0];
  noBank.bankAngle = 0.0f;
  EXPECT_EXIT(gmFlyAircraft(nullptr, &noTurn), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(gmFlyAircraft(nullptr, &noBank), ::testing::ExitedWithCode(1), "");
}

// The first ten rows are the flying records in the order of the flight indices, the last two the
// aircraft records. Only the aircraft rows have a bank angle, rows 1 to 6 alone carry the boost
// fraction, and row 8, the landing, is the one with an arrive sound and without start and loop
// sounds. A record moved within its table shows here as several wrong fields at one index.
TEST(JetFlightRecords, TheTwelveFlightRecordsHoldTheTable) {
  struct Row {
    int anim;
    float startPercent, freezePercent, acceleration, deceleration, maxSpeed, turnRate, bankAngle;
    int startSound, arriveSound, loopSound;
    float boost;
  };
  const float pi = mlPi;
  const Row rows[12] = {
      {1, 0.125f, 0.375f, 300, 50, 50, 2 * pi, 0, 132, 0, 133, 0},   {1, 0.125f, 0.375f, 300, 50, 50, 0, 0, 132, 0, 133, 0.3f},
      {2, 0.125f, 0.375f, 300, 30, 30, 0, 0, 132, 0, 133, 0.3f},     {3, 0.125f, 0.375f, 300, 30, 30, 0, 0, 132, 0, 133, 0.3f},
      {4, 0.125f, 0.375f, 300, 30, 30, 0, 0, 132, 0, 133, 0.3f},     {5, 0.125f, 0.375f, 300, 30, 30, 0, 0, 132, 0, 133, 0.3f},
      {6, 0.125f, 0.375f, 300, 30, 30, 0, 0, 132, 0, 133, 0.3f},     {14, 0.25f, 0.75f, 200, 30, 30, 0, 0, 132, 0, 133, 0},
      {13, 0, 1.0f / 6.0f, 100, 40, 40, 0, 0, 0, 131, 0, 0},         {16, 0.125f, 0.375f, 500, 100, 100, 2 * pi, 0, 132, 0, 133, 0},
      {1, 0.125f, 0.375f, 100, 50, 30, pi / 2, 0.4f * pi, 132, 0, 133, 0}, {16, 0.125f, 0.375f, 100, 50, 60, 0.75f * pi, 0.6f * pi, 132, 0, 133, 0},
  };
  for (int i = 0; i < 12; ++i) {
    // Rows 10 and 11 are entries 0 and 1 of the aircraft table, hence the shift by ten.
    const gmFlyingCommandStaticData& r = i < 10 ? J::c_flyingData[i] : J::c_flyAircraftData[i - 10];
    const Row& w = rows[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(r.anim, w.anim);
    EXPECT_FLOAT_EQ(r.startPercent, w.startPercent);
    // Fields worked out from fractions or from pi get a small tolerance; the plain decimals are
    // compared to within float rounding.
    EXPECT_NEAR(r.freezePercent, w.freezePercent, 1e-6f);
    EXPECT_FLOAT_EQ(r.acceleration, w.acceleration);
    EXPECT_FLOAT_EQ(r.deceleration, w.deceleration);
    EXPECT_FLOAT_EQ(r.maxSpeed, w.maxSpeed);
    EXPECT_NEAR(r.turnRate, w.turnRate, 1e-5f);
    EXPECT_NEAR(r.bankAngle, w.bankAngle, 1e-5f);
    EXPECT_EQ(r.startSound, w.startSound);
    EXPECT_EQ(r.arriveSound, w.arriveSound);
    EXPECT_EQ(r.loopSound, w.loopSound);
    EXPECT_FLOAT_EQ(r.boostHealthFraction, w.boost);
  }
  // Side 0 is the left strafe and side 1 the right one; the two differ only in that flag and in
  // the flight record they fly by.
  for (int side = 0; side < 2; ++side) {
    const gmFlyCircleStrafeAttackStaticData& strafe = J::c_circleStrafeData[side];
    EXPECT_EQ(strafe.shootAnim, J::Anim_ShootAir);
    EXPECT_FLOAT_EQ(strafe.shotCycle, 0.5f);
    EXPECT_EQ(strafe.fireTime, 0.0f);
    EXPECT_EQ(strafe.strafeLeft, side == 0);
    EXPECT_FLOAT_EQ(strafe.minStrafeTime, 2.0f);
    EXPECT_FLOAT_EQ(strafe.maxStrafeTime, 4.0f);
    // The strafe points at the flight table's own record and keeps no copy, so a new speed or
    // boost fraction for the left or right flight also changes the strafing attack.
    EXPECT_EQ(strafe.flyData, &J::c_flyingData[side == 0 ? J::Flight_Left : J::Flight_Right]);
  }
  EXPECT_EQ(J::c_formationData.anim, J::Anim_ForwardAir);
  EXPECT_FLOAT_EQ(J::c_formationData.freezePercent, 0.375f);
  EXPECT_FLOAT_EQ(J::c_formationData.springFactor, 0.2f);
  EXPECT_EQ(J::c_formationData.offsetExtents.y, 1.0f);
}

// ----- a body in use by a creature -----

class JetLife : public tsCreatureLife::CreatureLife {
 protected:
  // The pool's capacity and the dictionary are set before the level starts, because the creatures
  // made from the objects need both. Three updates then pass before creature 1 and its body are
  // looked up, and the asserts stop a test here if either is not there, since the tests use the
  // pointers without asking again.
  void SetUp() override {
    CreatureLife::SetUp();
    gmActorPoolManager::SetPoolCapacity("gmActorJetSniper", 2);
    Dictionary(tsActors::Dictionary(tsActors::Type(
        "CreatureJetSniper", "\t\tInteger \"False\" \"Health\" 100 \"\"\n"
                             "\t\tFloat \"False\" \"SuspensionRange\" 5000 \"\"\n"
                             "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
                             "\t\tBool \"False\" \"Generate\" true \"\"\n"
                             "\t\tEnum \"False\" \"BehaviourType\" \"Sniper\" \"[Sniper,JetLaser,JetLaserFromBoss]\"\n") +
        tsActors::Type("GlobalCreatureData", "\t\tInteger \"False\" \"BadBotFleeAggressionValue\" 20 \"\"\n")));
    Start(Objects());
    for (int i = 0; i < 3; ++i) gmCreatureSystem::Update(0.1f);
    jet = gmCreatureSystem::FindCreature(1);
    ASSERT_NE(jet, nullptr);
    body = dynamic_cast<J*>(jet->GetActor());
    ASSERT_NE(body, nullptr);
  }
  // Virtual so that a derived fixture can fill the level with other creatures while SetUp stays as
  // it is. By the dictionary's list, behaviour 1 is the jet laser.
  virtual std::vector<tsCreatureLife::Object> Objects() const {
    return {{"CreatureJetSniper", 1, {{"Position", "0 0 20"}, {"BehaviourType", "1"}}}};
  }
  // A fresh use of the body, as the pool gives it.
  void Reuse() {
    // The body already belongs to the creature, so its present use is ended before the next
    // begins. What depends on the state of the game, such as the starting health, is worked out
    // again in Initialise; a test that changes that state has to do so before calling this.
    body->Uninitialise();
    body->Initialise(mlVector3D(0.0f, 0.0f, 20.0f), mlQuaternionIdentity, jet);
  }

  // Both pointers are borrowed: the fixture never deletes them, and they are good only while the
  // level started in SetUp runs.
  gmCreatureBase* jet = nullptr;
  J* body = nullptr;
};

// Only in episode 3, played from its alternative directory and not yet completed, does a body start with a
// fifth of its health (its maximum too); anywhere else it keeps what the creature gives it.
TEST_F(JetLife, ItHasAFifthOfItsHealthOnlyInTheAlternativeThirdEpisodeBeforeItIsCompleted) {
  Reuse();
  // The full health is measured before any case touches the progress data, so it is the unweakened
  // value that the later results are compared with.
  const float full = body->GetMaxHealth();
  ASSERT_GT(full, 0.0f);
  struct Case {
    int episode;
    bool alternative;
    bool completed;
    bool weakened;
  } const cases[] = {
      {3, true, false, true}, {3, true, true, false}, {3, false, false, false}, {2, true, false, false},
      {4, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "episode " << c.episode << (c.alternative ? " alternative" : "")
                                    << (c.completed ? " completed" : ""));
    // The progress data is put back to its defaults before each case. The second case completes an
    // episode, and without the reset that mark would still be there for the cases after it. The
    // flags have to be set after the reset and before Reuse, which is where the health is decided.
    gmMetaGameProgressData* progress = gmMetaGame::GetProgressData();
    *progress = gmMetaGameProgressData();
    progress->SetUseAlternativeEpisodeDirectory(c.episode, c.alternative);
    if (c.completed) progress->SetEpisodeCompleted(c.episode);
    gmMetaGame::GetEpisodeData()->SetEpisode(c.episode);
    Reuse();
    // The maximum falls along with the health, so a weakened body still counts as unhurt: its
    // health fraction is 1, and nothing that waits for a low fraction, such as the smoke, is
    // brought on by the cut.
    EXPECT_FLOAT_EQ(body->GetMaxHealth(), c.weakened ? full / 5.0f : full);
    EXPECT_FLOAT_EQ(body->GetHealth(), body->GetMaxHealth());
  }
}

// A flight plays its record's start sound as its start gate passes, starts its engine's loop at the body when
// it reaches its top speed (the pitch of its speed) and keeps it with the body, plays its arrive sound at its
// braking point and stops the loop as it comes to rest; the landing's record has no start or loop sound and
// plays its brake as it arrives.
TEST_F(JetLife, AFlightSoundsItsStartItsEngineWhileItFliesAndItsArrival) {
  // The listener is made before the first flight and kept to the end, so its counts run on across
  // both flights; the checks after the landing depend on that.
  tsUISoundsHeard heard;
  gmLoopingSoundPlayer::Startup();
  // Finds the looping sound's slot from the voice number that the flight holds. A slot counts only
  // if it is in use and has a node, because the number is read through the node. Null therefore
  // means that no loop with that voice is playing.
  auto engineSlot = [](unsigned int voice) -> const gmLoopingSoundPlayer::loopingSoundParams* {
    for (int i = 0; i < gmLoopingSoundPlayer::kSlotCount; ++i) {
      const gmLoopingSoundPlayer::loopingSoundParams& slot = gmLoopingSoundPlayer::GetSlot(i);
      if ((slot.flags & gmLoopingSoundPlayer::Flag_InUse) != 0 && slot.node != nullptr &&
          slot.node->GetUniqueID() == voice)
        return &slot;
    }
    return nullptr;
  };
  Reuse();
  body->SetPosition(mlVector3D(0.0f, 0.0f, 20.0f));
  auto* flight = dynamic_cast<gmFlyToPosition*>(body->GetFlyingCommand(J::Flight_Default));
  ASSERT_NE(flight, nullptr);
  utPathResult way;
  way.m_endPosition = mlVector3D(60.0f, 0.0f, 20.0f);
  flight->Start(&way);
  ASSERT_TRUE(flight->IsActive());
  EXPECT_EQ(heard.Positional(static_cast<gmSoundID>(132)), 0) << "not before its start gate";
  // At 300 a second squared and 0.1 s a frame, the first update passes the gate, the second brings
  // the speed to 30 and the third would bring 60 and is cut to 50. The engine's loop starts on
  // that third update, as the top speed is reached, and its pitch is then 50 / 45, about 1.11.
  flight->Update(0.1f);
  EXPECT_EQ(heard.Positional(static_cast<gmSoundID>(132)), 1) << "JetSniper_Launch";
  flight->Update(0.1f);
  EXPECT_EQ(flight->GetEngineVoice(), 0u) << "30 is below its top speed";
  flight->Update(0.1f);
  const unsigned int engine = flight->GetEngineVoice();
  ASSERT_NE(engine, 0u) << "top speed 50";
  const gmLoopingSoundPlayer::loopingSoundParams* slot = engineSlot(engine);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->node->GetSoundID(), static_cast<gmSoundID>(133)) << "JetSniper_Move";
  EXPECT_FLOAT_EQ(slot->node->GetPitchBend(), 50.0f / 45.0f) << "its speed over 45";
  flight->Update(0.1f);
  EXPECT_NEAR(slot->node->GetPosition().x, body->GetPosition().x, 1e-3f) << "the loop follows the body";
  for (int i = 0; i < 60 && flight->IsActive(); ++i) flight->Update(0.1f);
  EXPECT_FALSE(flight->IsActive());
  EXPECT_EQ(flight->GetEngineVoice(), 0u) << "the loop stops as it comes to rest";
  // The slot is looked up again by the old voice number: the flight forgetting its voice would not
  // be enough if the loop itself went on playing.
  EXPECT_EQ(engineSlot(engine), nullptr);
  EXPECT_EQ(heard.Positional(static_cast<gmSoundID>(131)), 0) << "this record has no arrive sound";
  // The landing: no start sound, no loop, the brake at its braking point.
  auto* land = dynamic_cast<gmFlyToPosition*>(body->GetLandCommand());
  ASSERT_NE(land, nullptr);
  utPathResult down;
  down.m_endPosition = body->GetPosition() - mlVector3D(0.0f, 0.0f, 20.0f);
  land->Start(&down);
  // The landing is flown with the same listener. It has no loop at any frame, its arrive sound
  // raises that count from 0 to 1, and the launch count stays at the 1 left by the first flight.
  for (int i = 0; i < 100 && land->IsActive(); ++i) {
    land->Update(0.1f);
    EXPECT_EQ(land->GetEngineVoice(), 0u);
  }
  EXPECT_FALSE(land->IsActive());
  EXPECT_EQ(heard.Positional(static_cast<gmSoundID>(132)), 1) << "no second launch sound";
  EXPECT_EQ(heard.Positional(static_cast<gmSoundID>(131)), 1) << "JetSniper_Brake";
  gmLoopingSoundPlayer::Shutdown();
}

// ----- flights driven by the mind's actions -----

// Two jet lasers (1 at (0, 0, 20), 2 at (30, 0, 20)), their bodies at rest and out of any plan; the robot may
// stand where a test puts it.
class JetFlyers : public JetLife {
 protected:
  // The base sets up the level and the first jet. The two minds have been running since the level
  // started, so both are put back to their start behaviour and marked as not flying before the
  // first body is given its fresh use; otherwise a plan of their own could steer the bodies during
  // a test.
  void SetUp() override {
    JetLife::SetUp();
    second = dynamic_cast<gmCreatureAI*>(gmCreatureSystem::FindCreature(2));
    ASSERT_NE(second, nullptr);
    secondBody = dynamic_cast<J*>(second->GetActor());
    ASSERT_NE(secondBody, nullptr);
    mind = dynamic_cast<gmCreatureAI*>(jet);
    ASSERT_NE(mind, nullptr);
    for (gmCreatureAI* c : {mind, second}) {
      c->ResetBehaviour(true);
      c->ClearStateFlag(gmCreatureAI::AISTATE_FLYING);
    }
    Reuse();
  }
  std::vector<tsCreatureLife::Object> Objects() const override {
    return {{"CreatureJetSniper", 1, {{"Position", "0 0 20"}, {"BehaviourType", "1"}}},
            {"CreatureJetSniper", 2, {{"Position", "30 0 20"}, {"BehaviourType", "1"}}}};
  }
  // The level's robot, the minds' enemy, moved to `at`.
  void AddRobot(const mlVector3D& at) {
    // The robot is the level's own player creature, moved and not created. The two asserts make
    // sure that the move took effect, because the distances expected in the tests rest on where it
    // stands.
    gmMorphonCreature* robot = gmPlayerManager::GetPlayerCreature(0);
    ASSERT_NE(robot, nullptr);
    robot->Teleport(at);
    ASSERT_NEAR(robot->GetPosition().x, at.x, 1e-3f);
    ASSERT_NEAR(robot->GetPosition().z, at.z, 1e-3f);
  }
  // A pooled straight path for the first jet.
  utPathResult* PathTo(const mlVector3D& end) {
    // The path comes from the pool and passes to the action it is given to: as the clone test
    // below shows, releasing the original action puts the path back. The tests therefore do not
    // free it themselves.
    utPathResult* path = utPathResult::GetPath(mind);
    path->m_startPosition = body->GetPosition();
    path->m_endPosition = end;
    return path;
  }
  // Runs the plan's front action and the body's active command a frame; false once the plan is empty.
  bool Frame(float dt) {
    // The action goes first and the active command is asked for afterwards, so a command that the
    // action starts in this frame also gets its first update in this frame. The other way round,
    // each flight would begin a frame late. Either may be null: an empty plan leaves a command
    // flying on, and an action may have no command running.
    if (gmAIAction* action = mind->GetCurrentAction()) action->Update(dt);
    if (gmCommandBase* command = body->GetActiveCommand()) command->Update(dt);
    return mind->GetPlanSize() > 0;
  }
  gmKnowledgeModel* Knows() { return mind->GetKnowledgeModel(); }

  gmCreatureAI* mind = nullptr;
  gmCreatureAI* second = nullptr;
  J* secondBody = nullptr;
};

// The radius of the circle is the distance to the robot at the start, 50 here. A frame of 1/16 s
// is exact in binary, so the shots can be counted by frame: after the shot on frame 1 the cycle
// stands at 8/16 = 0.5 eight frames on, which is not yet past the half second, and the ninth step
// passes it, giving frames 10 and 19.
TEST_F(JetFlyers, AStrafeFiresOnItsFirstStrafingFrameAndAgainEachTimeItsCyclePassesHalfASecond) {
  AddRobot(mlVector3D(50.0f, 0.0f, 20.0f));
  auto* strafe = dynamic_cast<gmFlyCircleStrafeAttack*>(body->GetAttackCommand(J::Attack_StrafeLeft));
  ASSERT_NE(strafe, nullptr);
  Knows()->SetFlag(gmKnowledgeModel::KNOW_CAN_SHOOT, true);
  ASSERT_TRUE(strafe->Start());
  EXPECT_FLOAT_EQ(strafe->GetRadius(), 50.0f);
  EXPECT_GE(strafe->GetStrafeTimeLeft(), 2.0f);
  EXPECT_LE(strafe->GetStrafeTimeLeft(), 4.0f);
  const float dt = 1.0f / 16.0f;
  // The command's shot counter is read as a starting value and compared by difference, so shots
  // from an earlier run would not matter.
  const int shots = strafe->GetShots();
  strafe->Update(dt);
  EXPECT_EQ(strafe->GetMode(), &gmFlyCircleStrafeAttack::StrafingMode) << "no figure: the start gate passes";
  EXPECT_EQ(strafe->GetShots(), shots);
  std::vector<int> fired;
  // Nineteen frames are under 1.2 s, less than the shortest strafe of 2 s, so the run cannot end
  // by its time while the shots are counted.
  for (int frame = 1; frame <= 19; ++frame) {
    const int before = strafe->GetShots();
    strafe->Update(dt);
    if (strafe->GetShots() > before) fired.push_back(frame);
  }
  EXPECT_EQ(fired, (std::vector<int>{1, 10, 19})) << "the cycle restarts once it has passed 0.5";
  EXPECT_EQ(strafe->GetMode(), &gmFlyCircleStrafeAttack::StrafingMode);
  const mlVector3D to = mlVector3D(50.0f, 0.0f, 20.0f) - body->GetPosition();
  // It does not turn (its record has no turn rate): it slides along its left, pulled back towards its circle,
  // nearer than the straight slide's sqrt(50^2 + 37.5^2).
  EXPECT_LT(std::sqrt(to * to), 60.0f);
  EXPECT_GT(std::sqrt(to * to), 50.0f);
  EXPECT_FLOAT_EQ(body->GetPosition().z, 20.0f) << "level";
  EXPECT_GT(body->GetPosition().y, 10.0f) << "to its left";
}

TEST_F(JetFlyers, AStrafeWithoutAClearShotCirclesOnPastItsTimeUntilTheFirstShootFlag) {
  AddRobot(mlVector3D(50.0f, 0.0f, 20.0f));
  auto* strafe = dynamic_cast<gmFlyCircleStrafeAttack*>(body->GetAttackCommand(J::Attack_StrafeRight));
  Knows()->SetFlag(gmKnowledgeModel::KNOW_CAN_SHOOT, false);
  ASSERT_TRUE(strafe->Start());
  const float dt = 1.0f / 16.0f;
  // A hundred frames are 6.25 s, past the longest strafe of 4 s, so the time left has gone below
  // zero whatever length was drawn. Time alone does not stop the run; it waits for the moment the
  // shot is clear.
  for (int i = 0; i < 100; ++i) strafe->Update(dt);
  EXPECT_LT(strafe->GetStrafeTimeLeft(), 0.0f);
  EXPECT_EQ(strafe->GetMode(), &gmFlyCircleStrafeAttack::StrafingMode);
  Knows()->SetFlag(gmKnowledgeModel::KNOW_CAN_SHOOT, true);
  strafe->Update(dt);
  EXPECT_EQ(strafe->GetMode(), &gmFlyCircleStrafeAttack::StoppingMode);
  // From 30 at a braking of 30 the stop takes one second, or 16 frames, so 40 leave room to spare.
  for (int i = 0; i < 40 && strafe->IsActive(); ++i) strafe->Update(dt);
  EXPECT_FALSE(strafe->IsActive()) << "braking at 30 from 30";
  EXPECT_EQ(strafe->GetSpeed(), 0.0f);
}

TEST_F(JetFlyers, ALostShotEndsAStrafeEarlyAndBelowThirtyPercentItStrafesTwiceAsFastAndEndsAtOnce) {
  AddRobot(mlVector3D(50.0f, 0.0f, 20.0f));
  auto* strafe = dynamic_cast<gmFlyCircleStrafeAttack*>(body->GetAttackCommand(J::Attack_StrafeLeft));
  Knows()->SetFlag(gmKnowledgeModel::KNOW_CAN_SHOOT, true);
  ASSERT_TRUE(strafe->Start());
  const float dt = 1.0f / 16.0f;
  for (int i = 0; i < 4; ++i) strafe->Update(dt);
  ASSERT_EQ(strafe->GetMode(), &gmFlyCircleStrafeAttack::StrafingMode);
  Knows()->SetFlag(gmKnowledgeModel::KNOW_CAN_SHOOT, false);
  strafe->Update(dt);
  // The shortest time drawn is 2 s, and five frames use less than a third of a second, so more
  // than one second is left. The stop is therefore due to the lost shot and not to the clock. What
  // counts is the change: in the test above, a shot that was not clear from the beginning did not
  // stop the strafe.
  EXPECT_GT(strafe->GetStrafeTimeLeft(), 1.0f);
  EXPECT_EQ(strafe->GetMode(), &gmFlyCircleStrafeAttack::StoppingMode) << "the clear shot has just been lost";
  // Ended by hand while still braking, so that the next Start begins a new run with nothing left
  // over from this one.
  strafe->Stop();
  // Hurt below 0.3 of its health: the first strafing frame reaches twice the top speed and ends the run.
  body->SetHealth(0.2f * body->GetMaxHealth());
  Knows()->SetFlag(gmKnowledgeModel::KNOW_CAN_SHOOT, true);
  ASSERT_TRUE(strafe->Start());
  strafe->Update(dt);
  strafe->Update(dt);
  // One frame at the doubled acceleration gives 600 / 16 = 37.5. That is above the record's plain
  // top speed of 30, so the speed was not held to the ordinary limit.
  EXPECT_FLOAT_EQ(strafe->GetSpeed(), dt * 2.0f * 300.0f) << "twice the acceleration";
  EXPECT_EQ(strafe->GetMode(), &gmFlyCircleStrafeAttack::StoppingMode);
}

TEST_F(JetFlyers, AFollowerStopsFollowingOnItsNextUpdateOnceItsLeaderIsDead) {
  auto* formation = dynamic_cast<gmFlyFormation*>(body->GetFlyFormationCommand());
  ASSERT_NE(formation, nullptr);
  formation->Start(second);
  EXPECT_TRUE(formation->IsActive());
  EXPECT_EQ(body->GetThrustOn(), 1.0f);
  const mlVector3D& wobble = formation->GetSpring().m_position;
  EXPECT_EQ(wobble.x, 0.0f) << "no extent along x";
  EXPECT_LE(std::fabs(wobble.y), 1.0f);
  EXPECT_LE(std::fabs(wobble.z), 1.0f);
  // The leader is turned by one radian before it dies. A follower that did one more step of
  // formation flying would take on that facing, so the heading of 0 at the end proves that the
  // death is noticed first.
  secondBody->SetOrientation(mlQuaternion(mlAxis::Z, 1.0f));
  second->SetStatus(gmCreatureBase::Status_Dead);
  formation->Update(0.1f);
  EXPECT_FALSE(formation->IsActive());
  EXPECT_EQ(body->GetThrustOn(), 0.0f) << "its thrusters go off";
  EXPECT_NEAR(Heading(*body), 0.0f, 1e-6f) << "it no longer takes its leader's facing";
}

// Joins a creature to a squad as the squad's own bookkeeping does.
struct SquadJoin : gmCreatureAI {
  // JoinedSquad cannot be called from outside the class. Naming it through the derived struct
  // gives a pointer to the member in gmCreatureAI, which may then be used on a creature that is
  // not a SquadJoin at all. AddMember runs first, as the argument, and its result is the place in
  // the squad that the creature is told.
  static void Join(gmCreatureAI& creature, gmSquad& squad) {
    (creature.*&SquadJoin::JoinedSquad)(&squad, squad.AddMember(&creature));
  }
};

// Suspended, a follower is carried where its formation flight holds it (but for the wobble), turned with its
// leader, so that, resumed, it flies on from about there instead of jumping to its slot.
TEST_F(JetFlyers, ASuspendedFollowerIsCarriedWhereItsFormationFlightHoldsItTurnedWithItsLeader) {
  // The first to join leads, so the second jet joins before the one under test. The assert on the
  // slot's length matters too: with a slot at the leader's own place, being carried to it would
  // prove nothing.
  gmSquad squad(1, 4);
  squad.SetFormationType(static_cast<gmSquadFormation::Type>(4));
  SquadJoin::Join(*second, squad);
  SquadJoin::Join(*mind, squad);
  ASSERT_EQ(squad.GetLeader(), second);
  ASSERT_TRUE(mind->IsSubordinateInASquad());
  mlVector3D slot = mlVector3DZero;
  squad.FindFormationOffset(mind->GetSquadIndex(), slot);
  ASSERT_GT(slot.Magnitude(), 1.0f) << "a slot away from the leader";
  const mlQuaternion facing(mlAxis::Z, 1.0f);
  secondBody->SetOrientation(facing);
  mind->AddToPlan(gmAction_FlyFormation::GetAction(mind, second));
  Frame(0.1f);
  const auto* formation = dynamic_cast<const gmFlyFormation*>(body->GetFlyFormationCommand());
  ASSERT_NE(formation, nullptr);
  ASSERT_TRUE(body->GetFlyFormationCommand()->IsActive());
  const mlVector3D flying = body->GetPosition();
  const float wobble = formation->GetSpring().m_position.Magnitude();
  // The slot half as far again as the squad's offset, turned with the leader, its height cut to 0.3.
  mlVector3D offset = facing.TransformVector(slot * 1.5f);
  // The height is cut after the turn. The turn is about the vertical axis and leaves the height
  // alone, so here the order makes no difference to the result.
  offset.z *= 0.3f;
  mind->SetStatus(gmCreatureBase::Status_Suspended);
  // The body is put far from its slot with another facing, so the checks can only pass if the
  // action itself brings it back.
  body->SetPosition(mlVector3D(-40.0f, 7.0f, 3.0f));
  body->SetOrientation(mlQuaternionIdentity);
  // Suspended, only its plan goes on (no command flies it).
  gmAIAction* action = mind->GetCurrentAction();
  ASSERT_NE(action, nullptr);
  action->Update(0.1f);
  const mlVector3D carried = body->GetPosition();
  EXPECT_TRUE(ts::VectorNear(carried, secondBody->GetPosition() + offset, 1e-4f));
  EXPECT_NEAR(Heading(*body), 1.0f, 1e-4f) << "turned with its leader";
  // The flown place is the carried place plus the spring's wobble, which was read on the same
  // frame, so the two can differ by no more than the wobble's length.
  EXPECT_LE((carried - flying).Magnitude(), wobble + 1e-4f) << "no farther from its flight than the wobble";
  // The leader moves on: the suspended follower goes with it.
  secondBody->SetPosition(secondBody->GetPosition() + mlVector3D(10.0f, -4.0f, 2.0f));
  action->Update(0.1f);
  EXPECT_TRUE(ts::VectorNear(body->GetPosition(), secondBody->GetPosition() + offset, 1e-4f));
  // The squad is a local of this test, while both creatures live on with the level. They have to
  // leave it before it goes out of scope, or they would be left with a squad that no longer
  // exists; the plan, which follows the leader, is cleared first.
  mind->SetStatus(gmCreatureBase::Status_Active);
  mind->ClearPlan(true);
  mind->LeaveSquad();
  second->LeaveSquad();
}

TEST_F(JetFlyers, TwoFlyAircraftActionsInARowRePathTheAircraftWithoutLosingSpeed) {
  auto* aircraft = dynamic_cast<gmFlyAircraft*>(body->GetFlyAircraftCommand(0));
  mind->AddToPlan(gmAction_FlyAircraft::GetAction(mind, PathTo(mlVector3D(300, 0, 20)), 0, false));
  const float dt = 0.1f;
  for (int i = 0; i < 8; ++i) Frame(dt);
  ASSERT_EQ(aircraft->GetMode(), gmFlyAircraft::c_coastingMode);
  EXPECT_EQ(body->GetGroundMode(), 2);
  // Clearing the plan releases the action but leaves the aircraft flying, because it was not asked
  // to stop at its end. The next action finds it under way and hands it a new path, so its speed
  // stays at 30 where a new start would begin from rest.
  mind->ClearPlan(true);
  EXPECT_TRUE(aircraft->IsActive()) << "without stop-at-end the aircraft flies on after its action";
  mind->AddToPlan(gmAction_FlyAircraft::GetAction(mind, PathTo(body->GetPosition() + mlVector3D(0, 200, 0)), 0, false));
  Frame(dt);
  EXPECT_FLOAT_EQ(aircraft->GetSpeed(), 30.0f);
  EXPECT_EQ(aircraft->GetMode(), gmFlyAircraft::c_coastingMode);
  const mlVector3D end = aircraft->GetSmoothedPath().FinalTarget();
  EXPECT_NEAR(end.y, body->GetPosition().y + 200.0f, 5.0f) << "the new curve";
  // At 3 units a frame the action counts as done some 6 units before the curve's end, so the
  // creature's next action can follow without a gap. The aircraft is still active then, and the
  // test stops it by hand.
  int frames = 0;
  while (Frame(dt) && frames < 400) ++frames;
  EXPECT_EQ(mind->GetPlanSize(), 0) << "done within two frames' travel of the curve's end";
  EXPECT_TRUE(mind->IsStateFlagSet(gmCreatureAI::AISTATE_FLYING));
  EXPECT_TRUE(aircraft->IsActive());
  aircraft->Stop();
}

TEST_F(JetFlyers, AFlyAircraftActionWithStopAtEndFinishesAsBrakingStartsAndItsReleaseSnapStops) {
  auto* aircraft = dynamic_cast<gmFlyAircraft*>(body->GetFlyAircraftCommand(0));
  mind->AddToPlan(gmAction_FlyAircraft::GetAction(mind, PathTo(mlVector3D(120, 0, 20)), 0, true));
  const float dt = 0.1f;
  bool braking = false;
  for (int i = 0; i < 200 && mind->GetPlanSize() > 0; ++i) {
    // The mode is read before the frame runs, so after the loop it tells how the aircraft stood
    // going into the last frame. Read afterwards, it would show the state after the action's
    // release has already stopped the flight.
    braking = aircraft->GetMode() == gmFlyAircraft::c_deceleratingMode;
    Frame(dt);
  }
  EXPECT_EQ(mind->GetPlanSize(), 0);
  EXPECT_TRUE(braking) << "it was braking as the action ended";
  EXPECT_FALSE(aircraft->IsActive()) << "snapped to a stop";
  EXPECT_EQ(aircraft->GetSpeed(), 0.0f);
  EXPECT_TRUE(mind->IsStateFlagSet(gmCreatureAI::AISTATE_FLYING));
}

// From (0, 0, 20) the target lies at (5, 3, 40) in the body's own space. Its height is by far the
// largest part, so the strafe picks the upward flight. The body does not turn towards the point,
// since these strafing records have no turn rate.
TEST_F(JetFlyers, AStrafingFlightToAPointMostlyAboveTakesTheUpwardStrafe) {
  mind->AddToPlan(gmAction_FlyToLocation::GetAction(mind, PathTo(mlVector3D(5, 3, 60)), true));
  Frame(0.1f);
  auto* action = dynamic_cast<gmAction_FlyToLocation*>(mind->GetCurrentAction());
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->GetCommand(), body->GetFlyingCommand(J::Flight_Up));
  EXPECT_TRUE(action->GetCommand()->IsActive());
  for (int i = 0; i < 200 && Frame(0.1f); ++i) {}
  EXPECT_EQ(mind->GetPlanSize(), 0);
  EXPECT_TRUE(mind->IsStateFlagSet(gmCreatureAI::AISTATE_FLYING));
  EXPECT_NEAR(body->GetPosition().z, 60.0f, 3.0f) << "at rest within a frame's travel";
}

TEST_F(JetFlyers, ALandingClearsTheAirborneFlagAndKeepsToTheGroundOnlyOnceTheLandCommandHasStopped) {
  // The creature starts out marked as flying with its ground mode at 2, the airborne setting, as a
  // flight would have left it. Both have to stay as they are on each frame of the descent:
  // clearing them early would have the body held to the ground while still in the air.
  mind->SetStateFlag(gmCreatureAI::AISTATE_FLYING);
  body->SetGroundMode(2);
  mind->AddToPlan(gmAction_Land::GetAction(mind, PathTo(mlVector3D(0, 0, 5))));
  int frames = 0;
  while (Frame(0.1f) && frames < 200) {
    ++frames;
    if (mind->GetPlanSize() == 0) break;
    EXPECT_TRUE(body->GetLandCommand()->IsActive() || mind->GetPlanSize() > 0);
    EXPECT_TRUE(mind->IsStateFlagSet(gmCreatureAI::AISTATE_FLYING)) << frames;
    EXPECT_EQ(body->GetGroundMode(), 2) << frames;
  }
  EXPECT_EQ(mind->GetPlanSize(), 0);
  EXPECT_FALSE(body->GetLandCommand()->IsActive());
  EXPECT_FALSE(mind->IsStateFlagSet(gmCreatureAI::AISTATE_FLYING));
  EXPECT_EQ(body->GetGroundMode(), 1);
}

// A clone is made for another creature, so it cannot use the original's command. It takes that
// creature's own aircraft command, and it is command 0 although the original flew with 1.
TEST_F(JetFlyers, ACloneDrivesFlyAircraftCommandZeroAndKeepsStopAtEndAndItsOriginalsPath) {
  utPathResult* path = PathTo(mlVector3D(100, 0, 20));
  gmAction_FlyAircraft* original = gmAction_FlyAircraft::GetAction(mind, path, 1, true);
  EXPECT_EQ(original->GetCommand(), dynamic_cast<gmMoveCommand*>(body->GetFlyAircraftCommand(1)));
  EXPECT_EQ(original->GetType(), AIACTION_FLY);
  auto* copy = dynamic_cast<gmAction_FlyAircraft*>(original->Clone(second));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetCommand(), dynamic_cast<gmMoveCommand*>(secondBody->GetFlyAircraftCommand(0)));
  EXPECT_TRUE(copy->GetStopAtEnd());
  EXPECT_EQ(copy->GetPath(), path);
  EXPECT_NE(copy->GetFlags() & gmAIAction::c_flagClone, 0u);
  // The count of free paths tells who owns the path. Releasing the clone leaves it as it was and
  // releasing the original raises it by one, so the clone's path is good only as long as the
  // original has not been released.
  const int free = utPathResult::GetPool().GetFreeCount();
  copy->Release();
  EXPECT_EQ(utPathResult::GetPool().GetFreeCount(), free) << "a clone's path stays its original's";
  original->Release();
  EXPECT_EQ(utPathResult::GetPool().GetFreeCount(), free + 1);
  // The other flying actions' types; a fly-to-location clone never strafes.
  gmAction_FlyToLocation* strafing = gmAction_FlyToLocation::GetAction(mind, nullptr, true);
  auto* plain = dynamic_cast<gmAction_FlyToLocation*>(strafing->Clone(second));
  EXPECT_FALSE(plain->GetStrafe());
  gmAction_Launch* launch = gmAction_Launch::GetAction(mind, nullptr);
  gmAction_Land* land = gmAction_Land::GetAction(mind, nullptr);
  gmAction_FlyFormation* formation = gmAction_FlyFormation::GetAction(mind, second);
  EXPECT_EQ(launch->GetType(), AIACTION_LAUNCH);
  EXPECT_EQ(land->GetType(), AIACTION_LAND);
  EXPECT_EQ(formation->GetType(), AIACTION_FLY);
  EXPECT_EQ(strafing->GetType(), AIACTION_FLY);
  for (gmAIAction* a : std::initializer_list<gmAIAction*>{strafing, plain, launch, land, formation}) a->Release();
}

// The first frame starts the flight and sets the airborne ground mode. Without a squad there is no
// slot to hold, so the second frame ends the action, yet the creature is still marked as flying
// and the next action will not treat it as standing on the ground.
TEST_F(JetFlyers, AFormationFlightForACreatureOutsideASquadEndsAtOnceAirborne) {
  mind->AddToPlan(gmAction_FlyFormation::GetAction(mind, second));
  Frame(0.1f);
  EXPECT_EQ(body->GetGroundMode(), 2);
  EXPECT_EQ(mind->GetPlanSize(), 1);
  Frame(0.1f);
  EXPECT_EQ(mind->GetPlanSize(), 0);
  EXPECT_TRUE(mind->IsStateFlagSet(gmCreatureAI::AISTATE_FLYING));
  EXPECT_FALSE(body->GetFlyFormationCommand()->IsActive()) << "its release stops the formation";
}

TEST_F(JetFlyers, ALaunchTakesOffAndLeavesTheCreatureAirborne) {
  mind->AddToPlan(gmAction_Launch::GetAction(mind, PathTo(mlVector3D(0, 0, 40))));
  int frames = 0;
  while (Frame(0.1f) && frames < 200) {
    ++frames;
    EXPECT_EQ(body->GetGroundMode(), 2);
  }
  EXPECT_EQ(mind->GetPlanSize(), 0);
  EXPECT_TRUE(mind->IsStateFlagSet(gmCreatureAI::AISTATE_FLYING));
  EXPECT_NEAR(body->GetPosition().z, 40.0f, 1.0f);
}

// ----- the mind -----

const char* const kDictionary =
    "3523\n~IncludedFiles\n{\n}\n~Dictionary\n{\n\t~CreatureJetSniper\n\t{\n"
    "\t\tEnum \"False\" \"BehaviourType\" \"Sniper\" \"[Sniper,JetLaser,JetLaserFromBoss,Three]\"\n"
    "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n\t}\n\t~CommandNode\n\t{\n"
    "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n\t\tQuaternion \"False\" \"Orientation\" 1 0 0 0 \"\"\n"
    "\t\tEnum \"False\" \"Hint\" \"Patrol\" \"[Patrol,Guard,Cover,Ambush,VehiclePath,BossPath,DropShip,Hint7,Hint8,Sentry,Hint10,Search,Transform,PatrolSearch,Hint14,Respawn,TowardsPlayer,Snipe]\"\n"
    "\t\tLinkArray \"False\" \"Links\" 0 \"\"\n\t}\n}\n";

// Loads a small level of jet snipers and command nodes from text, without running the creature
// system; the creatures are built by hand on its objects. Node is public and static because the
// perch list below is made outside the fixture.
class JetMind : public ::testing::Test {
 public:
  // A command node's record: its id, position, hint and links ("<count> <id> ...").
  static std::string Node(int id, const char* at, int hint, const std::string& links) {
    // The values carry no names, so they must come in the order in which the level's file
    // dictionary lists the fields: position, hint, links. A hint is given as its bit number, so 11
    // means 0x800.
    return "\t~CommandNode\n\t{\n\t\tObjectId:       " + std::to_string(id) + "\n\t\tNotDefault " + at +
           "\n\t\tNotDefault " + std::to_string(hint) + "\n\t\tNotDefault " + links + "\n\t}\n";
  }

 protected:
  // The dictionary manager comes up first, since the creature data and the dictionary loaded here
  // depend on it, and the destructor goes the other way. The dictionary gives the behaviour a
  // fourth value, so that a level can hold a 3 for the test of an unknown behaviour.
  JetMind() {
    dbDictionaryManager::Startup(true);
    gmCreatureDataManager::Startup();
    m_root.Write("creature.tmd", kDictionary);
    EXPECT_NE(dbDictionaryManager::LoadDictionary("creature.tmd"), nullptr);
  }
  // The node system was started on the database, so it is shut down before the database is
  // dropped. Creatures have to be gone by then: those on a test's stack are, and the fixtures that
  // hold one destroy it in TearDown, which runs before this destructor.
  ~JetMind() override {
    gmCommandNodeSystem::Shutdown();
    m_database.reset();
    gmCreatureDataManager::Shutdown();
    dbDictionaryManager::Shutdown();
  }
  // Creatures 1 to 5 with the given behaviours at (0, 0, 10); command nodes: a patrol chain 10 -> 11 -> 12 (hint
  // 10) beside them, with 12 linking back to 10 when `loop`, and two snipe nodes (hint 17); then `more`.
  // A non-empty `chain` stands in for the patrol chain.
  void Load(const std::vector<int>& behaviours, bool loop = true, const std::string& more = "",
            const std::string& chain = "") {
    std::string text = "3507\n~IncludedFiles\n{\n\t\"creature.tmd\"\n}\n~FileDictionary\n{\n"
                       "\t~CreatureJetSniper\n\t{\n\t\t\"BehaviourType\"\n\t\t\"Position\"\n\t}\n"
                       "\t~CommandNode\n\t{\n\t\t\"Position\"\n\t\t\"Hint\"\n\t\t\"Links\"\n\t}\n}\n~Instances\n{\n";
    // Ids count from 1 in the order of the list, so Object(1) has the first behaviour. The node
    // ids begin at 10, which leaves room below them for the creatures.
    for (std::size_t i = 0; i < behaviours.size(); ++i)
      text += "\t~CreatureJetSniper\n\t{\n\t\tObjectId:       " + std::to_string(i + 1) + "\n\t\tNotDefault " +
              std::to_string(behaviours[i]) + "\n\t\tNotDefault 0 0 10\n\t}\n";
    text += chain.empty() ? Node(10, "5 0 10", 10, "1 11") + Node(11, "10 0 10", 10, "1 12") +
                                Node(12, "15 0 10", 10, loop ? "1 10" : "0")
                          : chain;
    text += Node(20, "0 0 30", 17, "0") + Node(21, "0 9 30", 17, "0");
    text += more + "}\n";
    m_root.Write("Levels/Test/creature.tdb", text);
    // A second Load replaces the database, so a test that loads twice first destroys its creatures
    // and shuts the node system down.
    m_database = std::make_unique<dbDatabase>();
    ASSERT_TRUE(dbUtil::LoadDatabase(m_database.get(), "Levels/Test/creature", true, false));
    gmCommandNodeSystem::Startup(*m_database);
  }
  const dbObject* Object(int id) { return m_database->GetObject(id); }

  tsTempDataRoot m_root;
  std::unique_ptr<dbDatabase> m_database;
};

// Opens the goal slots to the tests and lets a creature join a squad, with the index from
// AddMember passed on to JoinedSquad.
class Sniper : public gmCreatureJetSniper {
 public:
  using gmCreatureJetSniper::gmCreatureJetSniper;
  using gmCreatureAI::GetGoal;
  using gmCreatureAI::SetGoal;
  void Join(gmSquad& squad) { JoinedSquad(&squad, squad.AddMember(this)); }
};

template <class T>
bool Is(const gmAIGoal* goal) {
  // The exact class is asked for, so a goal of a derived class does not match. The null test comes
  // first because typeid on a null pointer's target throws.
  return goal != nullptr && typeid(*goal) == typeid(T);
}

// A shared slot holds the same pointer, not a goal of the same kind, so the destructor has to
// notice repeats and delete each goal once. The unused slots matter as well: a sniper has no goal
// for following nodes, and of the lasers only behaviour 2 has one, its deployment, together with
// the flag that its launch is still pending.
TEST_F(JetMind, EachBehaviourFillsItsSlotsOneGoalSharingTheUnattendedOnes) {
  Load({0, 1, 2});
  for (int behaviour = 0; behaviour <= 2; ++behaviour) {
    SCOPED_TRACE(behaviour);
    Sniper jet(Object(behaviour + 1));
    const bool sniper = behaviour == 0;
    EXPECT_EQ(jet.IsSniper(), sniper);
    if (sniper) {
      EXPECT_TRUE(Is<gmAIGoal_JetSniperScanning>(jet.GetGoal(AIGOAL_FIND_PLAYER)));
      EXPECT_TRUE(Is<gmAIGoal_JetSniperSniping>(jet.GetGoal(AIGOAL_ATTACK_OPPONENT)));
      for (gmAiGoalType slot : {AIGOAL_PATROL, AIGOAL_SUSPENDED_PATROL, AIGOAL_SQUAD_PATROL})
        EXPECT_EQ(jet.GetGoal(slot), jet.GetGoal(AIGOAL_FIND_PLAYER)) << slot;
      EXPECT_EQ(jet.GetGoal(AIGOAL_FOLLOW_NODES), nullptr);
    } else {
      EXPECT_TRUE(Is<gmAIGoal_JetLaserPatrol>(jet.GetGoal(AIGOAL_PATROL)));
      EXPECT_TRUE(Is<gmAIGoal_JetLaserCombat>(jet.GetGoal(AIGOAL_ATTACK_OPPONENT)));
      EXPECT_TRUE(Is<gmAIGoal_JetLaserSearch>(jet.GetGoal(AIGOAL_FIND_PLAYER)));
      for (gmAiGoalType slot : {AIGOAL_SUSPENDED_PATROL, AIGOAL_SQUAD_PATROL})
        EXPECT_EQ(jet.GetGoal(slot), jet.GetGoal(AIGOAL_PATROL)) << slot;
      EXPECT_EQ(Is<gmAIGoal_JetLaserHulloxDeployment>(jet.GetGoal(AIGOAL_FOLLOW_NODES)), behaviour == 2);
      EXPECT_EQ((jet.GetBehaviourFlags() & gmCreatureJetSniper::c_launchPending) != 0, behaviour == 2);
    }
    // Only the carrier's laser, waiting for its launch and flying out on its deployment, is never suspended by
    // range; none of them is made invulnerable.
    EXPECT_EQ(jet.IsCreatureState(gmCreatureBase::State_SuspendableByRange), behaviour != 2);
    EXPECT_FALSE(jet.IsCreatureState(gmCreatureBase::State_Invulnerable));
    // Destroyed at the end of the scope, each shared goal once (a sanitizer run would see a second delete).
  }
}

TEST_F(JetMind, ABehaviourOutsideZeroToTwoIsFatalNamingTheObjectAndTheValue) {
  Load({3});
  EXPECT_DEATH(Sniper jet(Object(1)), "behaviour type 3 is none of 0, 1 and 2");
}

// The list is shared and counted by its users: the first sniper builds it, a second one gets the
// same pointer and raises the count to 2, and the last to be destroyed takes the list away. A
// pointer kept past that moment dangles, which is why the test asks for the list again each time.
TEST_F(JetMind, TheSnipeNodeListHoldsEverySnipeNodeAndLivesWhileASniperDoes) {
  Load({0, 0, 1});
  auto first = std::make_unique<Sniper>(Object(1));
  ASSERT_NE(gmCreatureJetSniper::GetSnipeNodes(), nullptr);
  EXPECT_EQ(gmCreatureJetSniper::GetSnipeNodes()->size(), 2u);
  const std::vector<gmCommandNode*>* list = gmCreatureJetSniper::GetSnipeNodes();
  auto second = std::make_unique<Sniper>(Object(2));
  EXPECT_EQ(gmCreatureJetSniper::GetSnipeNodes(), list) << "the second sniper shares it";
  EXPECT_EQ(gmCreatureJetSniper::GetSnipeNodeUsers(), 2);
  { Sniper laser(Object(3)); }
  EXPECT_EQ(gmCreatureJetSniper::GetSnipeNodeUsers(), 2) << "a jet laser is no user";
  first.reset();
  ASSERT_NE(gmCreatureJetSniper::GetSnipeNodes(), nullptr) << "the other sniper still uses it";
  EXPECT_EQ(gmCreatureJetSniper::GetSnipeNodes()->size(), 2u);
  second.reset();
  EXPECT_EQ(gmCreatureJetSniper::GetSnipeNodes(), nullptr);
}

TEST_F(JetMind, ThePatrolNetworkIsGatheredFromTheNearestNodeWhichJoinsOnlyByALinkBack) {
  for (bool loop : {true, false}) {
    SCOPED_TRACE(loop ? "a loop" : "a chain");
    Load({1}, loop);
    Sniper jet(Object(1));
    // The creature stands at (0, 0, 10), so node 10 is the nearest. The walk starts from its links
    // and lists what they lead to: 11, then 12, then 10 if 12 links back. In the open chain the
    // starting node is reached by nobody and stays out.
    std::vector<int> ids;
    for (const gmCommandNode* node : jet.GetPatrolNodes()) ids.push_back(node->GetID());
    EXPECT_EQ(ids, loop ? std::vector<int>({11, 12, 10}) : std::vector<int>({11, 12}));
    gmCommandNodeSystem::Shutdown();
  }
}

TEST_F(JetMind, ALaserLaunchedFromTheCarrierWaitsUntilItsOpponentIsNearerThanFifty) {
  Load({2});
  // The real goals are replaced by simple ones that only write to a log, so changing the mode
  // needs neither a body nor a path. The creature owns the goals it is given, so the test does not
  // delete them.
  std::vector<std::string> logs[2];  // outlive the goals that write to them
  Sniper jet(Object(1));
  int next = 0;
  for (gmAiGoalType slot : {AIGOAL_ATTACK_OPPONENT, AIGOAL_FOLLOW_NODES})
    jet.SetGoal(slot, new tsAI::Goal(&jet, "goal", logs[next++]));
  jet.SetupInitialState();
  ASSERT_EQ(jet.GetMode(), gmCreatureJetSniper::Mode_SpawningFromHullox);
  // The distance is kept squared: 10000 is 100 away and 2500 exactly 50. The limit itself still
  // waits, and 2499 is the first value tried that lets it go. The change of mode also clears the
  // pending launch, so the wait happens once.
  for (float squared : {10000.0f, 2500.0f}) {
    jet.GetKnowledgeModel()->m_distanceToEnemySq = squared;
    jet.SpawningFromHulloxMode(0.1f);
    EXPECT_EQ(jet.GetMode(), gmCreatureJetSniper::Mode_SpawningFromHullox) << squared;
  }
  jet.GetKnowledgeModel()->m_distanceToEnemySq = 2499.0f;
  jet.SpawningFromHulloxMode(0.1f);
  EXPECT_EQ(jet.GetMode(), gmCreatureJetSniper::Mode_Combat);
  EXPECT_EQ(jet.GetCurrentGoalType(), AIGOAL_ATTACK_OPPONENT);
  EXPECT_EQ(jet.GetBehaviourFlags() & gmCreatureJetSniper::c_launchPending, 0u);
}

// The number called is the squad's size less three for these two sizes: one of four, two of five.
// The members join in order, so the first is the leader and the count starts from the second.
TEST_F(JetMind, AnUnhurtLeaderOfFourCallsOneSubordinateAndOfFiveTwo) {
  for (int members : {4, 5}) {
    SCOPED_TRACE(members);
    Load(std::vector<int>(static_cast<std::size_t>(members), 1));
    std::vector<std::unique_ptr<Sniper>> jets;
    gmSquad squad(1, 8);
    for (int i = 1; i <= members; ++i) {
      jets.push_back(std::make_unique<Sniper>(Object(i)));
      jets.back()->SetStatus(gmCreatureBase::Status_Active);
      jets.back()->Join(squad);
    }
    Sniper& leader = *jets[0];
    ASSERT_TRUE(leader.LeadsASquad());
    // Some member sees the opponent: the leader acts.
    jets[1]->GetKnowledgeModel()->SetFlag(gmKnowledgeModel::KNOW_CAN_SEE, true);
    // The squad is updated after a member has been given sight of the opponent and before the
    // leader's own step, so that the leader acts on what its squad knows now.
    squad.Update(0.0f);
    leader.PatrollingMode(0.1f);
    int called = 0;
    for (int i = 1; i < members; ++i)
      if (jets[static_cast<std::size_t>(i)]->GetKnowledgeModel()->ReceivedMessage(gmCreatureMessage::MSG_ACTIVATE, false))
        ++called;
    EXPECT_EQ(called, members - 3);
    EXPECT_EQ(leader.GetMode(), gmCreatureJetSniper::Mode_None) << "it stays patrolling";
    // The members leave before the squad goes out of scope, and the creatures are destroyed before
    // the node system goes down, since the next round loads a new level.
    for (auto& jet : jets) jet->LeaveSquad();
    jets.clear();
    gmCommandNodeSystem::Shutdown();
  }
}

// Perches for the node choice, beside the plain snipe nodes 20 and 21: 30 and 31 aim at the same point (60, 0,
// 0); 32 stands at (50, 0, 0) but aims 2000 away; 33's aim node (500 away) aims on at (55, 0, 0); 34 has no
// aim node. Aim nodes have hint 11 (0x800).
std::string Perches() {
  return JetMind::Node(30, "0 0 30", 17, "1 40") + JetMind::Node(40, "60 0 0", 11, "0") +
         JetMind::Node(31, "0 9 30", 17, "1 41") + JetMind::Node(41, "60 0 0", 11, "0") +
         JetMind::Node(32, "50 0 0", 17, "1 42") + JetMind::Node(42, "2050 0 0", 11, "0") +
         JetMind::Node(33, "-10 0 0", 17, "1 43") + JetMind::Node(43, "550 0 0", 11, "1 44") +
         JetMind::Node(44, "55 0 0", 11, "0") + JetMind::Node(34, "50 1 0", 17, "0");
}

// An id of -1 stands for no node, which lets a table of cases expect nothing with a plain number.
int IdOf(const gmCommandNode* node) { return node != nullptr ? node->GetID() : -1; }

// An action that is not a flight, or a flight without a path, gives a point so far away that a
// comparison fails with a message instead of the test crashing on a null.
mlVector3D PathEndOf(const gmAIAction& action) {
  const auto* flight = dynamic_cast<const gmFlyingAction*>(&action);
  return flight != nullptr && flight->GetPath() != nullptr ? flight->GetPath()->m_endPosition : mlVector3D(-1e6f, -1e6f, -1e6f);
}

// The score is the squared distance from the enemy to the nearer of the perch's first and second
// aim nodes. Perch 33 scores 25, as its second aim node is 5 away, and 30 and 31 both score 100,
// the earlier in the list winning. Perch 32 stands right at the enemy but aims 2000 away, beyond
// the range of 900, and 34 has no aim node. With 3500 the perch's own distance decides: 33 is 60
// away, 3600, and drops out, while 30 is at 2500 + 900 = 3400 and stays.
TEST_F(JetMind, TheBestPerchIsTheFreeOneWhoseNearerAimNodeLiesNearestThePositionWithinTheRange) {
  Load({0}, true, Perches());
  Sniper jet(Object(1));
  tsAI::Thinker other;
  const std::vector<gmCommandNode*>& nodes = *gmCreatureJetSniper::GetSnipeNodes();
  struct Case {
    const char* what;
    std::vector<int> taken;
    int excluded;
    float rangeSquared;
    int best;
  };
  const mlVector3D enemy(50, 0, 0);
  const Case cases[] = {
      {"the second aim node counts", {}, -1, 810000.0f, 33},
      {"of equal aim nodes the first", {}, 33, 810000.0f, 30},
      {"a taken node is skipped", {33}, -1, 810000.0f, 30},
      {"the other of a pair", {33, 30}, -1, 810000.0f, 31},
      {"near, but its aim node beyond the range", {33, 30, 31}, -1, 810000.0f, -1},
      {"a node beyond the range", {}, -1, 3500.0f, 30},
      {"an aim node scoring exactly the range", {}, -1, 100.0f, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Another thinker takes the nodes and gives them back at the end of the case, so the next case
    // starts with all perches free again.
    for (int id : c.taken) gmCommandNodeSystem::FindNode(id)->Allocate(&other, nullptr);
    const gmCommandNode* excluded = c.excluded >= 0 ? gmCommandNodeSystem::FindNode(c.excluded) : nullptr;
    EXPECT_EQ(IdOf(ChooseBestFreeNodeWithinRange(nodes, excluded, enemy, c.rangeSquared)), c.best);
    for (int id : c.taken) gmCommandNodeSystem::FindNode(id)->Release(&other);
  }
  mlVector3D a, b;
  // The two ends lie 2 to either side of the first point, level with it and square to the
  // direction given. The direction (10, 0, 5) runs along x over the ground, so only y changes: 2 -
  // 2 = 0 and 2 + 2 = 4, and the height stays at 3.
  FabricateScanPath({1, 2, 3}, {10, 0, 5}, a, b);
  EXPECT_TRUE(ts::VectorNear(a, mlVector3D(1, 0, 3), 1e-5f));
  EXPECT_TRUE(ts::VectorNear(b, mlVector3D(1, 4, 3), 1e-5f));
}

// A sniper (creature 1, at (0, 0, 10)) among the perches, its enemy last known at (50, 0, 0).
class SniperGoals : public JetMind {
 protected:
  // The distance to the enemy is set to 1000, squared, apart from the position, so nothing is near
  // enough to drive the sniper off its perch until a test lowers it. The two goals are taken from
  // the creature's slots and are gone once the creature is destroyed.
  void SetUp() override {
    Load({0}, true, Perches());
    jet = std::make_unique<Sniper>(Object(1));
    knows = jet->GetKnowledgeModel();
    knows->SetOpponentPosition({50, 0, 0});
    knows->m_distanceToEnemySq = 1.0e6f;
    knows->SetAttentionLevel(3);
    sniping = dynamic_cast<gmAIGoal_JetSniperSniping*>(jet->GetGoal(AIGOAL_ATTACK_OPPONENT));
    scanning = dynamic_cast<gmAIGoal_JetSniperScanning*>(jet->GetGoal(AIGOAL_FIND_PLAYER));
    ASSERT_NE(sniping, nullptr);
    ASSERT_NE(scanning, nullptr);
  }
  // The plan is cleared while the creature and its goals are still there, and the creature goes
  // before the base destructor shuts down the nodes it may still hold.
  void TearDown() override {
    jet->ClearPlan(true);
    jet.reset();
  }
  std::vector<gmAIActionType> Plan() const {
    std::vector<gmAIActionType> plan;
    for (int i = 0; i < jet->GetPlanSize(); ++i) plan.push_back(jet->GetActionInPlanAt(static_cast<unsigned>(i))->GetType());
    return plan;
  }
  // Runs the plan's front actions for up to `seconds`; the time they took.
  float RunPlan(float seconds) {
    // Only the actions are updated and not the goal, so nothing new is planned and the time is
    // that of the present plan, to within one step of 0.1 s. An action that never ends is cut off
    // at the limit given.
    float t = 0.0f;
    while (jet->GetPlanSize() > 0 && t < seconds) {
      jet->GetCurrentAction()->Update(0.1f);
      t += 0.1f;
    }
    return t;
  }

  std::unique_ptr<Sniper> jet;
  gmKnowledgeModel* knows = nullptr;
  gmAIGoal_JetSniperSniping* sniping = nullptr;
  gmAIGoal_JetSniperScanning* scanning = nullptr;
};

TEST_F(SniperGoals, TheEnemyWithinNinetyLaunchesTheSniperToTheBestPerchFifteenAboveItThenDownOntoIt) {
  // The limit is 90, or 8100 squared, and the limit itself counts as near. The far case comes
  // first, and the near one last leaves the goal relocating, which the steps after the loop go on
  // from.
  for (float squared : {8101.0f, 8100.0f}) {
    SCOPED_TRACE(squared);
    jet->ClearPlan(true);
    jet->ClearStateFlag(gmCreatureAI::AISTATE_FLYING);
    sniping->Initialise(nullptr);
    knows->m_distanceToEnemySq = squared;
    sniping->Update(0.1f);
    const bool launches = squared <= 8100.0f;
    EXPECT_EQ(jet->IsStateFlagSet(gmCreatureAI::AISTATE_FLYING), launches);
    EXPECT_EQ(sniping->state, launches ? gmAIGoal_JetSniperSniping::State_Relocating : gmAIGoal_JetSniperSniping::State_Sniping);
    if (!launches) continue;
    ASSERT_EQ(Plan(), std::vector<gmAIActionType>({AIACTION_SIMPLE_ANIM}));
    EXPECT_EQ(static_cast<const gmAction_SimpleAnim*>(jet->GetCurrentAction())->GetAnimIndex(), 15) << "LAUNCHSNIPE";
  }
  // FindNextPosition is called by hand to step through the states: relocating picks a perch and
  // gives the point above it, above the node gives the perch itself. Each call returns a place and
  // moves the state on, so calling it once too often skips a leg.
  mlVector3D to;
  ASSERT_TRUE(sniping->FindNextPosition(to));
  EXPECT_EQ(IdOf(sniping->GetNode()), 33) << "its second aim node lies 5 from the enemy";
  EXPECT_EQ(sniping->GetNode()->CurrentlyAllocatedTo(), jet.get());
  EXPECT_TRUE(ts::VectorNear(to, mlVector3D(-10, 0, 15), 1e-5f)) << "15 above it (no ground here)";
  EXPECT_EQ(sniping->state, gmAIGoal_JetSniperSniping::State_AboveNode);
  ASSERT_TRUE(sniping->FindNextPosition(to));
  EXPECT_TRUE(ts::VectorNear(to, mlVector3D(-10, 0, 0), 1e-5f));
  EXPECT_EQ(sniping->state, gmAIGoal_JetSniperSniping::State_Descending);
  // Relocating again gives up the held perch and never takes it back.
  sniping->state = gmAIGoal_JetSniperSniping::State_Relocating;
  ASSERT_TRUE(sniping->FindNextPosition(to));
  EXPECT_EQ(IdOf(sniping->GetNode()), 30);
  EXPECT_EQ(gmCommandNodeSystem::FindNode(33)->CurrentlyAllocatedTo(), nullptr);
  sniping->Exit();
  EXPECT_EQ(gmCommandNodeSystem::FindNode(30)->CurrentlyAllocatedTo(), nullptr) << "released on leaving";
  EXPECT_FALSE(jet->IsStateFlagSet(gmCreatureAI::AISTATE_FLYING));
}

// Its flights are the flying actions: to 15 above its new perch an aircraft flight of command 0 that stops at its
// end, then down onto the perch a landing (which, done, clears the airborne flag: a sniper resumed or sent back to
// its goal on its perch snipes from there instead of taking off again for it).
TEST_F(SniperGoals, ItFliesAboveItsPerchWithAStoppingAircraftFlightAndComesDownOnItWithALanding) {
  sniping->Initialise(nullptr);
  knows->m_distanceToEnemySq = 8100.0f;
  sniping->Update(0.1f);
  ASSERT_EQ(sniping->state, gmAIGoal_JetSniperSniping::State_Relocating);
  // Clearing the plan stands in for the actions having run to their end; the goal then finds
  // nothing planned and goes on to its next leg.
  jet->ClearPlan(true);
  sniping->Update(0.1f);
  ASSERT_EQ(Plan(), std::vector<gmAIActionType>({AIACTION_FLY}));
  EXPECT_EQ(sniping->state, gmAIGoal_JetSniperSniping::State_AboveNode);
  const auto* above = dynamic_cast<const gmAction_FlyAircraft*>(jet->GetCurrentAction());
  ASSERT_NE(above, nullptr);
  EXPECT_TRUE(above->GetStopAtEnd()) << "it stops above the perch";
  EXPECT_TRUE(ts::VectorNear(above->GetPath()->m_endPosition, mlVector3D(-10, 0, 15), 1e-5f));
  jet->ClearPlan(true);
  sniping->Update(0.1f);
  // One update plans the whole arrival, so the state passes through descending and is already
  // sniping while the landing is still to be flown.
  EXPECT_EQ(Plan(), std::vector<gmAIActionType>({AIACTION_LAND, AIACTION_SEARCH, AIACTION_SIMPLE_ANIM}))
      << "the landing, then the turn towards its enemy and \"SURPRISED\"";
  EXPECT_TRUE(ts::VectorNear(PathEndOf(*jet->GetCurrentAction()), mlVector3D(-10, 0, 0), 1e-5f));
  EXPECT_EQ(sniping->state, gmAIGoal_JetSniperSniping::State_Sniping);
  // Landed, the flag clear: back to its goal on the perch, it snipes.
  jet->ClearPlan(true);
  jet->ClearStateFlag(gmCreatureAI::AISTATE_FLYING);
  // Reset decides from the airborne flag: clear, the sniper is taken to be on its perch and goes
  // on sniping. Were the flag left set after a landing, it would set out for a perch again.
  sniping->Reset();
  EXPECT_EQ(sniping->state, gmAIGoal_JetSniperSniping::State_Sniping);
}

TEST_F(SniperGoals, OutOfSightItAimsAtTheLastPositionForFourSecondsThenGivesUpUnlessFullyAttentive) {
  struct Case {
    float unseen;
    int attention;
    bool finished;
  };
  for (const Case& c : {Case{0.3f, 3, false}, Case{3.9f, 3, false}, Case{4.1f, 3, true}, Case{4.1f, 4, false}, Case{0.3f, 1, true}}) {
    SCOPED_TRACE(testing::Message() << c.unseen << " s, attention " << c.attention);
    jet->ClearPlan(true);
    sniping->Initialise(nullptr);
    knows->SetAttentionLevel(c.attention);
    // The time last seen is set back from the present game time, so the case fixes how long the
    // enemy has been out of sight. At attention 3 the limit lies between 3.9 and 4.1 s; at 4 it
    // does not apply, and at 1 the goal is finished after 0.3 s already.
    knows->m_lastSeenTime = gmCreatureSystem::GetCreatureGameTime() - c.unseen;
    sniping->Update(0.1f);
    EXPECT_EQ(sniping->Finished(), c.finished);
    EXPECT_EQ(jet->GetPlanSize(), 0) << "it plans nothing";
  }
}

TEST_F(SniperGoals, AnImpactWhileScanningSendsItOnThreeOneSecondSweepsTenTwentyAndThirtyOutThenHome) {
  jet->ClearStateFlag(gmCreatureAI::AISTATE_FLYING);
  scanning->Reset();
  ASSERT_EQ(scanning->state, gmAIGoal_JetSniperScanning::State_Scanning) << "on the ground";
  gmCreatureMessage impact;
  impact.type = gmCreatureMessage::MSG_IMPACT;
  scanning->HandleMessage(impact);
  ASSERT_EQ(scanning->state, gmAIGoal_JetSniperScanning::State_Searching);
  // The centre is the enemy's last known position raised by 4.
  EXPECT_TRUE(ts::VectorNear(scanning->GetSearchCentre(), mlVector3D(50, 0, 4), 1e-5f));
  for (int sweep = 1; sweep <= 3; ++sweep) {
    SCOPED_TRACE(sweep);
    scanning->Update(0.1f);
    ASSERT_EQ(jet->GetPlanSize(), 1);
    const gmAIAction_Scan& scan = scanning->GetScanAction();
    // Both ends of the scan are the same point, so each sweep holds the beam on one spot. The
    // spot's direction is left open and only its distance over the ground is checked: 10, 20 and
    // 30.
    EXPECT_TRUE(ts::VectorNear(scan.points[0], scan.points[1], 1e-5f));
    const mlVector3D off = scan.points[0] - scanning->GetSearchCentre();
    EXPECT_NEAR(std::sqrt(off.x * off.x + off.y * off.y), 10.0f * static_cast<float>(sweep), 1e-3f);
    EXPECT_NEAR(RunPlan(5.0f), 1.0f, 0.11f) << "a second each";
  }
  EXPECT_EQ(scanning->GetSearchCount(), 3);
  // The nearest free perch within 20, 33 (14.1 away), is taken, but not reached, so it flies home.
  EXPECT_EQ(IdOf(scanning->GetNode()), 33);
  EXPECT_EQ(scanning->state, gmAIGoal_JetSniperScanning::State_GoHome);
  // The perch is held before the sniper gets there, so the state is going home and not scanning.
  // This update plans the flight and the landing together and marks the creature as flying.
  scanning->Update(0.1f);
  EXPECT_EQ(jet->GetPlanSize(), 2) << "the flight to 5 above it and the landing";
  EXPECT_TRUE(jet->IsStateFlagSet(gmCreatureAI::AISTATE_FLYING));
  EXPECT_EQ(scanning->state, gmAIGoal_JetSniperScanning::State_Landing);
}

TEST_F(SniperGoals, TheHeldPerchPassesFromTheScanningGoalToTheSnipingGoalAndBack) {
  jet->SetCurrentGoal(AIGOAL_FIND_PLAYER, nullptr, false);
  knows->SetAttentionLevel(0);
  scanning->FindANodeIfNecessary();
  const gmCommandNode* held = scanning->GetNode();
  ASSERT_NE(held, nullptr);
  // The change of goal hands the perch over in one step. The node stays allocated to the creature
  // the whole time; releasing it and taking it again would give another sniper the chance to get
  // it in between. After the handover only one goal holds the node, so it is not released twice.
  jet->SetCurrentGoal(AIGOAL_ATTACK_OPPONENT, nullptr, false);
  EXPECT_EQ(sniping->GetNode(), held);
  EXPECT_EQ(scanning->GetNode(), nullptr);
  EXPECT_EQ(held->CurrentlyAllocatedTo(), jet.get()) << "still held";
  jet->SetCurrentGoal(AIGOAL_FIND_PLAYER, nullptr, false);
  EXPECT_EQ(scanning->GetNode(), held);
  EXPECT_EQ(sniping->GetNode(), nullptr);
  EXPECT_EQ(held->CurrentlyAllocatedTo(), jet.get());
}


// ----- the jet laser's goals -----

gmCommandNode* NodeOf(int id) { return gmCommandNodeSystem::FindNode(id); }

// The types are listed from the front of the plan, the action running now, to the last one queued.
std::vector<gmAIActionType> PlanOf(const gmCreatureAI& creature) {
  std::vector<gmAIActionType> plan;
  for (int i = 0; i < creature.GetPlanSize(); ++i)
    plan.push_back(creature.GetActionInPlanAt(static_cast<unsigned>(i))->GetType());
  return plan;
}

mlVector3D PathEnd(const gmCreatureAI& creature, int i) {
  return PathEndOf(*creature.GetActionInPlanAt(static_cast<unsigned>(i)));
}

// The choice starts at a random index and walks on round the list, passing over the excluded and
// the taken nodes, until it finds one or is back where it began. A list of one node is a case of
// its own: it is given when nothing is held, even if someone else has taken it, and refused when
// any node is held.
TEST_F(JetMind, ARandomFreeNodeStartsAtARandomPlaceAndIsNeverTheExcludedOrATakenOne) {
  Load({1});
  gmCommandNode* a = NodeOf(10);
  gmCommandNode* b = NodeOf(11);
  gmCommandNode* c = NodeOf(12);
  const std::vector<gmCommandNode*> all = {a, b, c};
  tsAI::Thinker other;
  EXPECT_EQ(ChooseRandomFreeNode({}, nullptr), nullptr);
  // One node: given only while none is held, and then without asking whether it is taken.
  b->Allocate(&other, nullptr);
  EXPECT_EQ(ChooseRandomFreeNode({b}, nullptr), b);
  EXPECT_EQ(ChooseRandomFreeNode({a}, a), nullptr);
  EXPECT_EQ(ChooseRandomFreeNode({a}, c), nullptr) << "any node held";
  for (int i = 0; i < 40; ++i) EXPECT_EQ(ChooseRandomFreeNode(all, a), c) << "a held, b taken";
  b->Release(&other);
  // Nothing excluded or taken: the node at the draw's index.
  for (std::uint32_t seed : {1u, 77u, 4242u, 90001u}) {
    // The draw is made once to learn its value, and then the seed is put back so that the choice
    // draws the same number. Multiplying by 3 and dividing by 65536 turns it into an index from 0
    // to 2: a draw of 30000 gives 90000 / 65536, so index 1.
    gmSoundRandom::OwnSeed() = seed;
    const unsigned int draw = gmSoundRandom::Draw();
    gmSoundRandom::OwnSeed() = seed;
    EXPECT_EQ(ChooseRandomFreeNode(all, nullptr), all[draw * 3u / 65536u]) << seed;
  }
  // Sixty tries make it all but impossible to miss one of the two nodes by chance, and the fixed
  // seed left by the loop above keeps the run the same each time.
  std::set<int> seen;
  for (int i = 0; i < 60; ++i) {
    const gmCommandNode* node = ChooseRandomFreeNode(all, a);
    ASSERT_NE(node, nullptr);
    EXPECT_NE(node, a);
    seen.insert(node->GetID());
  }
  EXPECT_EQ(seen, (std::set<int>{11, 12})) << "either of the others";
  b->Allocate(&other, nullptr);
  c->Allocate(&other, nullptr);
  EXPECT_EQ(ChooseRandomFreeNode(all, a), nullptr) << "the walk comes back round";
  b->Release(&other);
  c->Release(&other);
}

// An airborne jet laser (creature 1, at (0, 0, 10)) on its patrol goal.
class LaserPatrol : public JetMind {
 protected:
  // Called by the test and not as SetUp, because the node chain differs between tests. The flag
  // has to be set before Initialise, which picks the goal's first state from it: patrolling when
  // airborne, on the ground otherwise.
  void Start(const std::string& chain = "") {
    Load({1}, true, "", chain);
    jet = std::make_unique<Sniper>(Object(1));
    patrol = dynamic_cast<gmAIGoal_JetLaserPatrol*>(jet->GetGoal(AIGOAL_PATROL));
    ASSERT_NE(patrol, nullptr);
    jet->SetStateFlag(gmCreatureAI::AISTATE_FLYING);
    patrol->Initialise(nullptr);
  }
  // Also called in the middle of a test to make room for a second Start, so it has to bear being
  // run again with the creature already gone.
  void TearDown() override {
    if (jet != nullptr) jet->ClearPlan(true);
    jet.reset();
  }
  // The next node chosen and where it flies for it.
  int Next(mlVector3D* to = nullptr) {
    mlVector3D out(-1, -1, -1);
    if (!patrol->FindNextPosition(out)) return -2;
    if (to != nullptr) *to = out;
    return IdOf(patrol->GetNode());
  }

  std::unique_ptr<Sniper> jet;
  gmAIGoal_JetLaserPatrol* patrol = nullptr;
};

TEST_F(LaserPatrol, ItFollowsTheNodesLinksAtItsOwnHeightAndTellsTheKnowledgeModelWhereItIsHeaded) {
  Start();
  ASSERT_EQ(patrol->state, gmAIGoal_JetLaserPatrol::State_Patrolling) << "airborne";
  mlVector3D to;
  // The first node is a random one of the list, so the loop follows from whichever it is. The
  // nodes stand at height 10, as the creature does, and for that reason the points can be compared
  // with the nodes' own positions.
  int id = Next(&to);
  ASSERT_GE(id, 10);
  for (int leg = 0; leg < 5; ++leg) {
    SCOPED_TRACE(leg);
    EXPECT_TRUE(ts::VectorNear(to, NodeOf(id)->GetPosition(), 1e-5f)) << "no ground: at its own height";
    EXPECT_EQ(jet->GetKnowledgeModel()->m_patrolNode, NodeOf(id));
    const int next = Next(&to);
    EXPECT_EQ(next, id == 12 ? 10 : id + 1) << "the chain's one link";
    id = next;
  }
}

TEST_F(LaserPatrol, AHintedNodeGivesAnotherRandomFreeNodeOfTheListAndOneNodeOnlyWhileNoneIsHeld) {
  {
    SCOPED_TRACE("hint 0x2000 on linked nodes");
    // Hint 13 is the bit 0x2000. With it the links are ignored in favour of a random free node, so
    // over 60 legs node 10 must be followed by both 11 and 12, though its one link leads to 11.
    Start(Node(10, "5 0 10", 13, "1 11") + Node(11, "10 0 10", 13, "1 12") + Node(12, "15 0 10", 13, "1 10"));
    std::set<int> after10;
    int id = Next();
    for (int leg = 0; leg < 60; ++leg) {
      const int next = Next();
      ASSERT_GE(next, 10);
      EXPECT_NE(next, id) << "never the node itself";
      if (id == 10) after10.insert(next);
      id = next;
    }
    EXPECT_EQ(after10, (std::set<int>{11, 12})) << "not only its link";
    // The first creature and its nodes are cleared away by hand before the second Start loads
    // another level over them.
    TearDown();
    gmCommandNodeSystem::Shutdown();
  }
  SCOPED_TRACE("a list of one node");
  Start(Node(10, "5 0 10", 13, "1 10"));
  ASSERT_EQ(jet->GetPatrolNodes().size(), 1u);
  EXPECT_EQ(Next(), 10) << "held none";
  mlVector3D to;
  // With one node in the list the choice alternates: held, it is refused, and the goal falls back
  // on a random point at least 50 away and holds nothing; holding nothing, it gets the node again
  // on the next call.
  EXPECT_EQ(Next(&to), -1) << "held it: the random fallback";
  const mlVector3D from = patrol->GetNextPosition();
  EXPECT_GE((to - from).MagnitudeSquared(), 2500.0f) << "50 or more from where its moves end";
  EXPECT_FLOAT_EQ(to.z, from.z);
  EXPECT_EQ(Next(), 10) << "holding none again";
}

TEST_F(LaserPatrol, OnTheGroundItLaunchesToFiftyAboveFirstAndAFollowerKeepsFormationInstead) {
  Start();
  jet->ClearStateFlag(gmCreatureAI::AISTATE_FLYING);
  patrol->Initialise(nullptr);
  ASSERT_EQ(patrol->state, gmAIGoal_JetLaserPatrol::State_OnGround);
  patrol->Update(0.1f);
  ASSERT_EQ(PlanOf(*jet), std::vector<gmAIActionType>({AIACTION_LAUNCH}));
  EXPECT_TRUE(ts::VectorNear(PathEnd(*jet, 0), mlVector3D(0, 0, 50), 1e-5f)) << "no ground: height 50";
  EXPECT_EQ(patrol->state, gmAIGoal_JetLaserPatrol::State_Patrolling);
  // The goal plans on while the launch is still in the plan, and begins the next leg where the
  // launch will end, so the height of 50 carries over. A third update adds nothing, as two moves
  // are the most it keeps ahead.
  patrol->Update(0.1f);
  ASSERT_EQ(PlanOf(*jet), std::vector<gmAIActionType>({AIACTION_LAUNCH, AIACTION_FLY}));
  const auto* flight = dynamic_cast<const gmAction_FlyAircraft*>(jet->GetActionInPlanAt(1));
  ASSERT_NE(flight, nullptr);
  EXPECT_FALSE(flight->GetStopAtEnd());
  EXPECT_FLOAT_EQ(PathEnd(*jet, 1).z, 50.0f) << "on at the height it took off to";
  patrol->Update(0.1f);
  EXPECT_EQ(jet->GetPlanSize(), 2) << "two moves ahead at most";
  // Suspended, its moves are suspended moves (the launch's state passes all the same).
  jet->ClearPlan(true);
  jet->ClearStateFlag(gmCreatureAI::AISTATE_FLYING);
  patrol->Initialise(nullptr);
  jet->SetStatus(gmCreatureBase::Status_Suspended);
  patrol->Update(0.1f);
  EXPECT_EQ(PlanOf(*jet), std::vector<gmAIActionType>({AIACTION_SUSPENDED_MOVE}));
  EXPECT_EQ(patrol->state, gmAIGoal_JetLaserPatrol::State_Patrolling);
  jet->ClearPlan(true);
  jet->SetStatus(gmCreatureBase::Status_Active);
  // A follower in a squad, not yet called by its leader, flies in formation behind it.
  auto leader = std::make_unique<Sniper>(Object(1));
  gmSquad squad(1, 4);
  leader->Join(squad);
  jet->Join(squad);
  ASSERT_TRUE(jet->IsSubordinateInASquad());
  patrol->Update(0.1f);
  ASSERT_EQ(PlanOf(*jet), std::vector<gmAIActionType>({AIACTION_FLY}));
  const auto* formation = dynamic_cast<const gmAction_FlyFormation*>(jet->GetCurrentAction());
  ASSERT_NE(formation, nullptr);
  EXPECT_EQ(formation->GetLeader(), leader.get());
  patrol->Update(0.1f);
  EXPECT_EQ(jet->GetPlanSize(), 1) << "nothing more while it flies in formation";
  jet->ClearPlan(true);
  jet->LeaveSquad();
  leader->LeaveSquad();
}

// A jet laser (creature 1 at (0, 0, 10), no body) searching for its opponent, last known at (50, 0, 0).
TEST_F(JetMind, ASearchFliesThreeLegsFiftyBeyondTheLastKnownPositionWithinFiveSecondsAndNoneWhenInattentive) {
  Load({1});
  Sniper jet(Object(1));
  auto* search = dynamic_cast<gmAIGoal_JetLaserSearch*>(jet.GetGoal(AIGOAL_FIND_PLAYER));
  ASSERT_NE(search, nullptr);
  gmKnowledgeModel* knows = jet.GetKnowledgeModel();
  knows->SetOpponentPosition({50, 0, 0});
  knows->SetAttentionLevel(1);
  search->Initialise(nullptr);
  search->Update(0.1f);
  // The attention is checked before anything is planned, so an inattentive creature ends its
  // search without a single flight.
  EXPECT_EQ(jet.GetPlanSize(), 0) << "attention below 2: it does not move";
  EXPECT_TRUE(search->Finished());
  knows->SetAttentionLevel(2);
  search->Initialise(nullptr);
  EXPECT_FALSE(search->Finished());
  // Clearing the plan stands in for a leg having been flown. The creature has no body and stays at
  // (0, 0, 10), so all three legs end at the same point: along x, 50 past the last known position,
  // and 15 above it.
  for (int leg = 1; leg <= 3; ++leg) {
    SCOPED_TRACE(leg);
    search->Update(0.1f);
    ASSERT_EQ(PlanOf(jet), std::vector<gmAIActionType>({AIACTION_FLY}));
    const auto* flight = dynamic_cast<const gmAction_FlyToLocation*>(jet.GetCurrentAction());
    ASSERT_NE(flight, nullptr);
    EXPECT_FALSE(flight->GetStrafe());
    EXPECT_TRUE(ts::VectorNear(PathEnd(jet, 0), mlVector3D(100, 0, 15), 1e-4f)) << "50 beyond, 15 above it";
    search->Update(0.1f);
    EXPECT_EQ(jet.GetPlanSize(), 1) << "one leg at a time";
    jet.ClearPlan(true);
    EXPECT_EQ(search->Finished(), false);
  }
  search->Update(0.1f);
  EXPECT_EQ(jet.GetPlanSize(), 0);
  EXPECT_TRUE(search->Finished()) << "after three legs";
  // The time is passed in one large step. Past the limit of 5 s the goal is finished and plans
  // nothing in that same update, although it has no legs behind it; just under the limit it still
  // plans its first.
  for (float spent : {4.9f, 5.1f}) {
    SCOPED_TRACE(spent);
    search->Initialise(nullptr);
    search->Update(spent);
    EXPECT_EQ(search->Finished(), spent > 5.0f);
    EXPECT_EQ(jet.GetPlanSize(), spent > 5.0f ? 0 : 1);
    jet.ClearPlan(true);
  }
}

// The carrier's jet laser (creature 1's body at (0, 0, 20), facing +x) with the robot about.
TEST_F(JetFlyers, ADeploymentFliesHalfWayAheadAtMostTwoHundredThenEndsEachLegFiftyFromTheRobot) {
  // State 0 flies straight ahead for half the distance to the robot, at most 200, whatever the
  // robot's direction: 300 away gives 150 and 400 gives 200. State 1 aims at a point 50 from the
  // robot on the line to him and 10 above his height: 120 away gives 70, and a robot at 30, nearer
  // than 50, is overflown to 80. At exactly 50 the short point is the body's own place, hence x =
  // 0.
  gmAIGoal_JetLaserHulloxDeployment deployment(mind);
  struct Case {
    const char* what;
    mlVector3D robot;
    int state;
    mlVector3D to;
  } const cases[] = {
      {"300 away: 150 straight ahead", {0, 300, 20}, 0, {150, 0, 20}},
      {"400 away: 200 ahead", {0, 400, 20}, 0, {200, 0, 20}},
      {"farther still: 200 ahead", {-300, 500, 20}, 0, {200, 0, 20}},
      {"within 50: 50 beyond him", {30, 0, 20}, 1, {80, 0, 30}},
      {"at 50: 50 short of him", {50, 0, 20}, 1, {0, 0, 30}},
      {"far: 50 short of him, 10 above", {0, 120, 20}, 1, {0, 70, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AddRobot(c.robot);
    deployment.Initialise(nullptr);
    EXPECT_EQ(deployment.state, 0);
    // Initialise puts the state back to 0, so the state under test is set after it.
    deployment.state = c.state;
    mlVector3D to;
    ASSERT_TRUE(deployment.FindNextPosition(to));
    EXPECT_TRUE(ts::VectorNear(to, c.to, 1e-3f)) << to.x << " " << to.y << " " << to.z;
  }
  // The first leg planned moves it on to the later ones, flown without stopping with command 1.
  deployment.Initialise(nullptr);
  deployment.Update(0.1f);
  deployment.Update(0.1f);
  ASSERT_EQ(PlanOf(*mind), std::vector<gmAIActionType>({AIACTION_FLY, AIACTION_FLY}));
  EXPECT_EQ(deployment.state, 1);
  for (int i = 0; i < 2; ++i) {
    const auto* flight = dynamic_cast<const gmAction_FlyAircraft*>(mind->GetActionInPlanAt(static_cast<unsigned>(i)));
    ASSERT_NE(flight, nullptr);
    EXPECT_FALSE(flight->GetStopAtEnd());
    EXPECT_EQ(flight->GetCommand(), body->GetFlyAircraftCommand(1));
  }
  mind->ClearPlan(true);
}

class LaserCombat : public JetFlyers {
 protected:
  void SetUp() override {
    JetFlyers::SetUp();
    combat = dynamic_cast<gmAIGoal_JetLaserCombat*>(mind->GetGoal(AIGOAL_ATTACK_OPPONENT));
    ASSERT_NE(combat, nullptr);
    // The goal works from the opponent's position in the knowledge model, so this alone places the
    // target, 100 ahead of the body and at its height; the robot itself is not moved.
    Knows()->SetOpponentPosition({100, 0, 20});
  }
  void TearDown() override {
    mind->ClearPlan(true);
    JetFlyers::TearDown();
  }
  // The attack index of the plan's attack action, -1 without one.
  int PlannedAttack() const {
    // The first attack in the plan counts. It usually stands behind a flight, so looking at the
    // current action would not be enough.
    for (int i = 0; i < mind->GetPlanSize(); ++i)
      if (const auto* attack = dynamic_cast<const gmAction_Attack*>(mind->GetActionInPlanAt(static_cast<unsigned>(i))))
        return attack->GetAttackIndex();
    return -1;
  }
  gmAIGoal_JetLaserCombat* combat = nullptr;
};

TEST_F(LaserCombat, AnAirborneOpeningFliesToFiftyShortStoppingWaitsHalfASecondThenStrafesFromThere) {
  mind->SetStateFlag(gmCreatureAI::AISTATE_FLYING);
  // The opening needs both the flag in the parameters and a creature already in the air. From (0,
  // 0, 20) towards (100, 0, 20), 50 short is x = 50, and the 7 added to the target's height make z
  // = 27. The flight stops at its end, unlike the patrol's, so that the half second's wait is
  // spent at rest.
  gmAIGoalParameters opening;
  opening.flag = true;
  combat->Initialise(&opening);
  ASSERT_EQ(combat->state, gmAIGoal_JetLaserCombat::State_Opening);
  combat->Update(0.1f);
  ASSERT_EQ(PlanOf(*mind), std::vector<gmAIActionType>({AIACTION_FLY, AIACTION_WAIT}));
  const auto* flight = dynamic_cast<const gmAction_FlyAircraft*>(mind->GetActionInPlanAt(0));
  ASSERT_NE(flight, nullptr);
  EXPECT_TRUE(flight->GetStopAtEnd());
  EXPECT_TRUE(ts::VectorNear(PathEnd(*mind, 0), mlVector3D(50, 0, 27), 1e-3f)) << "50 short, 7 above it";
  EXPECT_FLOAT_EQ(static_cast<const gmAction_Wait*>(mind->GetActionInPlanAt(1))->GetTimeLeft(), 0.5f);
  EXPECT_EQ(combat->state, gmAIGoal_JetLaserCombat::State_Attacking);
  mind->ClearPlan(true);
  combat->Update(0.1f);
  ASSERT_EQ(PlanOf(*mind), std::vector<gmAIActionType>({AIACTION_FLY, AIACTION_ATTACK}));
  const auto* strafe = dynamic_cast<const gmAction_FlyToLocation*>(mind->GetActionInPlanAt(0));
  ASSERT_NE(strafe, nullptr);
  EXPECT_TRUE(strafe->GetStrafe());
  EXPECT_TRUE(ts::VectorNear(PathEnd(*mind, 0), mlVector3D(50, 0, 27), 1e-3f));
  // Without the flag, or on the ground, it strafes first to a random point 50 about the target.
  for (bool airborne : {true, false}) {
    SCOPED_TRACE(airborne ? "airborne, no flag" : "on the ground with the flag");
    mind->ClearPlan(true);
    if (!airborne) mind->ClearStateFlag(gmCreatureAI::AISTATE_FLYING);
    combat->Initialise(airborne ? nullptr : &opening);
    EXPECT_EQ(combat->state, gmAIGoal_JetLaserCombat::State_FirstAttack);
    combat->Update(0.1f);
    ASSERT_EQ(PlanOf(*mind), std::vector<gmAIActionType>({AIACTION_FLY, AIACTION_ATTACK}));
    const mlVector3D to = PathEnd(*mind, 0);
    // The random point is checked by its distance from the target over the ground, which is 50 in
    // whatever direction it was drawn.
    EXPECT_NEAR(std::hypot(to.x - 100.0f, to.y), 50.0f, 1e-2f);
    EXPECT_FLOAT_EQ(to.z, 27.0f);
    EXPECT_EQ(combat->state, gmAIGoal_JetLaserCombat::State_Attacking);
  }
}

TEST_F(LaserCombat, ItsStrafesAlternateRightAndLeftAcrossResetAndInitialise) {
  // A goal of its own, new: its first strafe is the right one.
  gmAIGoal_JetLaserCombat fresh(mind);
  gmAIGoal_JetLaserCombat* combat = &fresh;
  std::vector<int> strafes;
  // Which side comes next is remembered in the goal and is touched by neither Reset nor
  // Initialise, so the sequence goes on as 3, 2, 3 across both. Clearing that memory on a restart
  // would make a flyer that is often interrupted strafe to the same side time after time.
  for (const char* start : {"initialise", "reset", "reset", "initialise", "reset"}) {
    mind->ClearPlan(true);
    if (std::string(start) == "reset")
      combat->Reset();
    else
      combat->Initialise(nullptr);
    combat->Update(0.1f);
    strafes.push_back(PlannedAttack());
  }
  EXPECT_EQ(strafes, (std::vector<int>{3, 2, 3, 2, 3}));
}

TEST_F(LaserCombat, BelowThirtyPercentFromAttackingItSideStepsTenAndFiresTheGunAndAnImpactMakesItPlanAfresh) {
  struct Case {
    const char* what;
    bool reset;
    float health;
    int state;
  } const cases[] = {
      {"attacking at 30 %", true, 0.30f, gmAIGoal_JetLaserCombat::State_Attacking},
      {"attacking below 30 %", true, 0.29f, gmAIGoal_JetLaserCombat::State_Dodging},
      {"its first attack below 30 %", false, 0.1f, gmAIGoal_JetLaserCombat::State_Attacking},
  };
  const float full = body->GetMaxHealth();
  // The limit is strict: at 0.30 it still attacks and at 0.29 it dodges. Health is only looked at
  // from the attacking state, which Reset gives; after Initialise the first attack is a strafe
  // even at a tenth of its health.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mind->ClearPlan(true);
    body->SetHealth(c.health * full);
    if (c.reset)
      combat->Reset();
    else
      combat->Initialise(nullptr);
    combat->Update(0.1f);
    EXPECT_EQ(combat->state, c.state);
    EXPECT_EQ(PlannedAttack() == gmAIGoal_JetLaserCombat::c_gunBurst, c.state == gmAIGoal_JetLaserCombat::State_Dodging);
  }
  // Dodging: 10 to one side of the point 50 short, then the gun.
  ASSERT_EQ(PlanOf(*mind), std::vector<gmAIActionType>({AIACTION_FLY, AIACTION_ATTACK}));
  mind->ClearPlan(true);
  // The last case above left the goal attacking, so the state is set by hand. Each round then
  // plans a side step to (50, 10) or (50, -10) and the gun, and the impact clears the plan so that
  // the next round draws its side again.
  combat->state = gmAIGoal_JetLaserCombat::State_Dodging;
  std::set<float> sides;
  for (int i = 0; i < 20; ++i) {
    combat->Update(0.1f);
    ASSERT_EQ(PlanOf(*mind), std::vector<gmAIActionType>({AIACTION_FLY, AIACTION_ATTACK}));
    const mlVector3D to = PathEnd(*mind, 0);
    EXPECT_NEAR(to.x, 50.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(to.y), 10.0f, 1e-3f);
    sides.insert(to.y > 0.0f ? 1.0f : -1.0f);
    EXPECT_EQ(PlannedAttack(), 1);
    // An impact nearby clears the plan; the goal plans afresh on its next update.
    gmCreatureMessage impact;
    impact.type = gmCreatureMessage::MSG_IMPACT;
    combat->HandleMessage(impact);
    EXPECT_EQ(mind->GetPlanSize(), 0);
  }
  EXPECT_EQ(sides.size(), 2u) << "either side";
  gmCreatureMessage impact;
  impact.type = gmCreatureMessage::MSG_IMPACT;
  // Back in the attacking state at full health, the same message has to leave the two planned
  // actions alone. Otherwise each hit nearby would break off a strafe that had just begun.
  combat->Reset();
  body->SetHealth(full);
  combat->Update(0.1f);
  combat->HandleMessage(impact);
  EXPECT_EQ(mind->GetPlanSize(), 2) << "only a dodging flyer re-plans";
  // It is finished once the player has been out of sight for more than 2 s.
  for (float unseen : {1.9f, 2.1f}) {
    Knows()->m_lastSeenTime = gmCreatureSystem::GetCreatureGameTime() - unseen;
    EXPECT_EQ(combat->Finished(), unseen > 2.0f) << unseen;
  }
}

}  // namespace jetSniperTest
