// The shield-arm soldier's ball and laser commands on the command tests' body, with a mixer and the ball's
// roll slot (a procedural controller on "RotateGod"): the drop from the sky (a drop ship's momentum passed on
// or not, the straight flight, the bounces on a floor, the four-second end, the spin), the hop along an arc
// (paced by its ends' distance, an arc whose ends meet), the roll along a path (its top speed, the landing
// gravity, the lean, the pitch of its rolling sound) and the lasers (the rows' times into each pass, the
// firing speed climbing to 1.3, the turn towards the opponent).
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationControllerProcedural.h"
#include "animation/AN_AnimationProcedural.h"
#include "foundation/maths/ML_Transform.h"
#include "game/actors/GM_SceneNodeHeightMapHelper.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_ProceduralAnimData.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/commands/GM_AttackShieldArmLasers.h"
#include "game/ai/commands/GM_ShieldArmBallJump.h"
#include "game/ai/commands/GM_ShieldArmBallMove.h"
#include "game/ai/commands/GM_ShieldArmDropFromSky.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "tests/game/actors/TS_LevelCollision.h"
#include "tests/game/ai/movement/TS_MoveActor.h"
#include "tests/game/enemies/commands/TS_JumpBody.h"
#include "tests/game/enemies/commands/TS_MovingShip.h"
#include "tests/game/enemies/commands/TS_SlideMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace shieldArmCommandsTest {

using tsJumpBody::Anim;
constexpr float c_dt = 1.0f / 60.0f;
constexpr int c_rollSlot = 3;
constexpr float c_radius = 2.65f;
constexpr float c_pi = 3.14159265f;

using tsMovingShip::Ship;

// The roll's procedural source, a base of its own so that it outlives the fixture's bodies, whose mixers' roll
// controllers let go of it as they go.
struct RollSource {
  RollSource() : m_roll(qorString("RotateGod")) {}
  anAnimationProcedural m_roll;
};

class Ball : protected RollSource, public tsJumpBody::Fixture {
 protected:

  // A body with a mixer over the jump table and the roll slot, at `at` facing `heading`, with its soldier.
  struct Body {
    Body(Ball& test, const mlVector3D& at, float heading = 0.0f) : actor(test.Make()) {
      actor.GetAnimationActor()->RegisterAnimation(&test.m_roll);
      gmProceduralAnimData table[] = {{"RotateGod", c_rollSlot, gmProceduralAnimData::c_unresolved}};
      actor.GetMixer()->SetupProceduralAnimations(table, 1);
      soldier = std::make_unique<tsCommand::Soldier>(actor);
      actor.GetAnimationActor()->SetPosition(at);
      actor.GetAnimationActor()->SetOrientation(mlQuaternion(mlAxis::Z, heading));
    }
    ~Body() {
      soldier.reset();
      actor.SetActiveCommand(nullptr);
    }
    gmAnimationMixer& Mixer() const { return *actor.GetMixer(); }
    anAnimationController* RollSlot() const { return Mixer().GetProceduralAnimationController(c_rollSlot); }
    mlQuaternion Roll() const {
      auto* controller = dynamic_cast<anAnimationControllerProcedural*>(RollSlot());
      return controller != nullptr ? controller->GetRotation() : mlQuaternion(0, 0, 0, 0);
    }
    mlVector3D Place() const { return tsJumpBody::Fixture::Place(actor); }
    tsCommand::Actor& actor;
    std::unique_ptr<tsCommand::Soldier> soldier;
  };

  static void ExpectRotation(const mlQuaternion& got, const mlQuaternion& want, const char* what) {
    // q and -q turn alike.
    const float dot = got.w * want.w + got.x * want.x + got.y * want.y + got.z * want.z;
    EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-4f) << what;
  }
};

// --- The drop from the sky.

class Drop : public Ball {
 protected:
  gmShieldArmDropFromSkyStaticData m_data{0, Anim::Arc, c_rollSlot, c_radius};
};

TEST_F(Drop, AShipThatPassesOnItsMomentumAddsItsVelocityToTheFifteenForwardAndTheBallFallsOnlyAfterThreeQuarters) {
  struct Case {
    const char* name;
    bool fromShip, inherits;
    mlVector3D expected;  // facing +y: 15 along y, plus the ship's (6, 0, 2) when passed on
  };
  const Case cases[] = {
      {"no carrier", false, true, mlVector3D(0, 15, 0)},
      {"a ship passing on its momentum", true, true, mlVector3D(6, 15, 2)},
      {"a ship that does not", true, false, mlVector3D(0, 15, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ship ship;
    ship.SetInheritMomentum(c.inherits);
    ship.Fly(mlVector3D(6, 0, 2));
    Body body(*this, mlVector3D(0, 0, 500), 0.5f * c_pi);
    if (c.fromShip) body.soldier->SetParent(&ship, 0);
    gmShieldArmDropFromSky drop(&body.actor, &m_data);
    ASSERT_TRUE(drop.Start());
    EXPECT_TRUE(drop.IsActive());
    EXPECT_EQ(body.actor.GetActiveCommand(), &drop);
    EXPECT_EQ(body.actor.GetGroundMode(), 0);
    EXPECT_NEAR(drop.GetVelocity().x, c.expected.x, 0.01f);
    EXPECT_NEAR(drop.GetVelocity().y, c.expected.y, 0.01f);
    EXPECT_NEAR(drop.GetVelocity().z, c.expected.z, 0.01f);
    EXPECT_TRUE(body.Mixer().IsPlaying(Anim::Arc)) << "curled up";
    EXPECT_FLOAT_EQ(body.Mixer().GetPercent(Anim::Arc), 1.0f) << "fully";
    ASSERT_NE(body.RollSlot(), nullptr);
    EXPECT_TRUE(body.RollSlot()->IsPlaying());
    // 45 frames of straight flight, then gravity.
    for (int i = 0; i < 45; ++i) drop.Update(c_dt);
    EXPECT_NEAR(drop.GetVelocity().z, c.expected.z, 1e-3f) << "no fall yet at 0.75 s";
    EXPECT_NEAR(body.Place().z, 500.0f + 0.75f * c.expected.z, 0.02f);
    EXPECT_NEAR(body.Place().y, 0.75f * 15.0f, 0.05f);
    drop.Update(c_dt);
    EXPECT_NEAR(drop.GetVelocity().z, c.expected.z - 29.4f * c_dt, 0.01f) << "falling past 0.75 s";
    body.soldier->SetParent(nullptr, 0);
  }
}

TEST_F(Drop, WithoutGroundItEndsAfterFourSecondsAndSpinsByItsSpeedOverTheGround) {
  Body body(*this, mlVector3D(0, 0, 500));
  gmShieldArmDropFromSky drop(&body.actor, &m_data);
  drop.Start();
  for (int i = 0; i < 30; ++i) drop.Update(c_dt);
  // Half a second at 15 over the ground: 15 / 2.65 × 0.5 radians about Y.
  const float angle = std::fmod(15.0f / c_radius * 0.5f, 2.0f * c_pi);
  EXPECT_NEAR(drop.GetRollAngle(), angle, 1e-3f);
  ExpectRotation(body.Roll(), mlQuaternion(mlAxis::Y, drop.GetRollAngle()), "the roll slot turns by the angle");
  int frames = 30;
  while (drop.IsActive() && frames < 600) {
    drop.Update(c_dt);
    ++frames;
    EXPECT_GE(drop.GetRollAngle(), 0.0f);
    EXPECT_LT(drop.GetRollAngle(), 2.0f * c_pi);
  }
  EXPECT_FALSE(drop.IsActive());
  EXPECT_EQ(drop.GetBounceCount(), 0);
  EXPECT_NEAR(drop.GetFlightTime(), 4.0f, 2.0f * c_dt);
  EXPECT_EQ(body.actor.GetGroundMode(), 1);
  EXPECT_FALSE(body.RollSlot()->IsPlaying());
  EXPECT_FALSE(tsCommand::Wanted(body.Mixer(), Anim::Arc)) << "uncurled";
}

TEST_F(Drop, OnTheFloorAQuarterOfTheSpeedComesBackAndTheThirdBounceEndsIt) {
  tsSlide::SlideMap map(50.0f);
  tsLevelCollision::LevelCollision floor{tsLevelCollision::Floor(), {"Floor"}};
  struct Case {
    const char* name;
    float height;
    int bounces;  // when it ends
  };
  // From 40 up the ball still comes back up after its third bounce; from a hand's breadth the second bounce
  // leaves almost no upward speed.
  const Case cases[] = {{"from high up", 40.0f, 3}, {"from just above", 0.02f, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Body body(*this, mlVector3D(-40, 0, c.height));
    ASSERT_NE(body.actor.GetHeightMapHelper(), nullptr);
    gmShieldArmDropFromSky drop(&body.actor, &m_data);
    drop.Start();
    float before = 0.0f;
    int bounces = 0;
    int frames = 0;
    while (drop.IsActive() && frames++ < 600) {
      before = drop.GetVelocity().z - (drop.GetFlightTime() + c_dt > 0.75f ? 29.4f * c_dt : 0.0f);
      drop.Update(c_dt);
      if (drop.GetBounceCount() != bounces) {
        bounces = drop.GetBounceCount();
        EXPECT_NEAR(drop.GetVelocity().z, -0.25f * before, 1e-3f) << "bounce " << bounces;
        EXPECT_NEAR(drop.GetVelocity().x, 15.0f, 1e-3f) << "the way along flat ground kept";
        EXPECT_NEAR(body.Place().z, 0.0f, 0.05f) << "lifted onto the floor";
      }
    }
    EXPECT_FALSE(drop.IsActive());
    EXPECT_EQ(drop.GetBounceCount(), c.bounces);
    if (c.bounces == 3)
      EXPECT_GT(drop.GetVelocity().z, 0.1f) << "still bouncing when it ends";
    else
      EXPECT_LE(std::fabs(drop.GetVelocity().z), 0.1f) << "at rest";
    EXPECT_LT(drop.GetFlightTime(), 4.0f);
    EXPECT_FALSE(std::isnan(drop.GetFinalPosition().x));
    EXPECT_NEAR(drop.GetFinalPosition().z, 0.0f, 0.05f) << "the ground below it";
    // Upright facing +x, travelling along +x: the half turn towards its way leaves it as it was.
    ExpectRotation(drop.GetBallOrientation(), mlQuaternionIdentity, "heading kept");
  }
}

TEST_F(Drop, ABounceHalfTurnsTheBallTowardsItsWayAlongTheGround) {
  tsSlide::SlideMap map(50.0f);
  tsLevelCollision::LevelCollision floor{tsLevelCollision::Floor(), {"Floor"}};
  Ship ship;
  ship.Fly(mlVector3D(0, 15, 0));
  // Facing +x, let go by a ship moving along +y: its way is (15, 15), 45° to its left.
  Body body(*this, mlVector3D(-20, -20, 1));
  body.soldier->SetParent(&ship, 0);
  gmShieldArmDropFromSky drop(&body.actor, &m_data);
  drop.Start();
  int frames = 0;
  while (drop.GetBounceCount() == 0 && frames++ < 600) drop.Update(c_dt);
  ASSERT_EQ(drop.GetBounceCount(), 1);
  const mlVector3D forward = drop.GetBallOrientation().TransformVectorX();
  EXPECT_NEAR(std::atan2(forward.y, forward.x), 0.25f * c_pi * 0.5f, 1e-3f) << "half of the 45°";
  body.soldier->SetParent(nullptr, 0);
}

// --- The hop.

class Hop : public Ball {
 protected:
  gmShieldArmJumpStaticData m_data{Anim::Arc, c_rollSlot, c_radius};
  static utCubicBezierData Arc(float length, float height) {
    return utCubicBezierData(mlVector3D(0, 0, 0), mlVector3D(0.25f * length, 0, height),
                             mlVector3D(0.75f * length, 0, height), mlVector3D(length, 0, 0));
  }
};

TEST_F(Hop, AnArcTakesTheTimeOfItsEndsDistanceAtFortyWhateverItsHeight) {
  struct Case {
    float length, height, seconds;
  };
  const Case cases[] = {{40.0f, 0.0f, 1.0f}, {40.0f, 12.0f, 1.0f}, {40.0f, 60.0f, 1.0f}, {10.0f, 30.0f, 0.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << " long, " << c.height << " high");
    Body body(*this, mlVector3DZero);
    gmShieldArmBallJump hop(&body.actor, &m_data);
    ASSERT_TRUE(hop.Start(Arc(c.length, c.height)));
    EXPECT_EQ(hop.GetState(), gmShieldArmBallJump::State_Starting);
    EXPECT_TRUE(body.Mixer().IsPlaying(Anim::Arc));
    EXPECT_TRUE(body.RollSlot()->IsPlaying());
    hop.Update(c_dt);
    EXPECT_EQ(hop.GetState(), gmShieldArmBallJump::State_Flying) << "it leaves on the next update";
    EXPECT_FLOAT_EQ(hop.GetArcParameter(), 0.0f);
    int frames = 0;
    float highest = 0.0f;
    while (hop.GetState() == gmShieldArmBallJump::State_Flying && frames++ < 600) {
      hop.Update(c_dt);
      EXPECT_EQ(body.actor.GetGroundMode(), 0);
      highest = std::max(highest, body.Place().z);
    }
    EXPECT_NEAR(frames * c_dt, c.seconds, 1.01f * c_dt);
    EXPECT_EQ(hop.GetState(), gmShieldArmBallJump::State_Landed);
    EXPECT_NEAR(body.Place().x, c.length, 0.05f * c.length) << "at the arc's end";
    EXPECT_NEAR(highest, 0.75f * c.height, 0.05f * c.height + 0.01f) << "along the arc";
    EXPECT_NEAR(hop.GetRollAngle(), std::fmod(40.0f / c_radius * frames * c_dt, 2.0f * c_pi), 1e-2f);
    EXPECT_TRUE(hop.IsActive());
    hop.Update(c_dt);
    EXPECT_FALSE(hop.IsActive()) << "it stands on the update after landing";
    EXPECT_EQ(hop.GetState(), gmShieldArmBallJump::State_Idle);
    EXPECT_EQ(body.actor.GetGroundMode(), 1);
    EXPECT_FALSE(body.RollSlot()->IsPlaying());
  }
}

TEST_F(Hop, ALastStepPastTheArcsEndLandsTheBallOnTheEndNotBelowIt) {
  // A hop off a ledge 4 high, half a unit up and down to the ground 0.7 beyond (some 4 long: a tenth of a
  // second), at steps whose last carries the parameter well past 1, where the curve runs on under the ground.
  const mlVector3D from(10, 2, 3.97f), apex(10.35f, 2, 4.5f), to(10.7f, 2, 0);
  for (const float dt : {1.0f / 60.0f, 1.0f / 30.0f, 0.07f}) {
    SCOPED_TRACE(dt);
    Body body(*this, from);
    gmShieldArmBallJump hop(&body.actor, &m_data);
    hop.Start(utCubicBezierData(from, apex, apex, to));
    hop.Update(dt);
    float highest = from.z, lowest = from.z;
    int frames = 0;
    while (hop.GetState() == gmShieldArmBallJump::State_Flying && frames++ < 60) {
      hop.Update(dt);
      highest = std::max(highest, body.Place().z);
      lowest = std::min(lowest, body.Place().z);
    }
    ASSERT_EQ(hop.GetState(), gmShieldArmBallJump::State_Landed);
    EXPECT_GT(hop.GetArcParameter(), 1.0f) << "the case overshoots";
    EXPECT_NEAR((body.Place() - to).Magnitude(), 0.0f, 1e-4f) << "on the arc's end";
    EXPECT_GE(lowest, -1e-4f) << "never below the landing";
    if (dt < 0.05f) EXPECT_GT(highest, from.z) << "it rises before it falls";
  }
}

TEST_F(Hop, AnArcWhoseEndsMeetLandsAtOnceWhereItIs) {
  for (const float height : {0.0f, 8.0f}) {
    SCOPED_TRACE(height);
    Body body(*this, mlVector3D(3, 4, 0));
    gmShieldArmBallJump hop(&body.actor, &m_data);
    const mlVector3D at(3, 4, 0);
    hop.Start(utCubicBezierData(at, at + mlVector3D(0, 0, height), at + mlVector3D(0, 0, height), at));
    hop.Update(c_dt);
    hop.Update(c_dt);
    EXPECT_EQ(hop.GetState(), gmShieldArmBallJump::State_Landed);
    const mlVector3D place = body.Place();
    EXPECT_FALSE(std::isnan(place.x) || std::isnan(place.y) || std::isnan(place.z));
    EXPECT_NEAR((place - at).Magnitude(), 0.0f, 1e-4f);
    hop.Update(c_dt);
    EXPECT_FALSE(hop.IsActive());
  }
}

// --- The roll along a path.

class Roll : public Ball {
 protected:
  Roll() {
    m_normal.maxSpeed = 30.0f;
    m_normal.maxTurnRate = 1.5707964f;
    m_chase.maxSpeed = 80.0f;
    m_chase.maxTurnRate = 1.5707964f;
  }
  utPathResult& Path(gmCreatureAI& creature, const mlVector3D& end) { return tsMove::NewPath(m_paths, creature, end); }
  gmShieldArmBallMove_StaticData m_data{Anim::Arc, Anim::Land, c_rollSlot, Anim::Zero, c_radius};
  utSteeringPath_StaticData m_normal;
  utSteeringPath_StaticData m_chase;
  std::vector<std::unique_ptr<utPathResult>> m_paths;
};

TEST_F(Roll, TheChaseRollsUpToEightyTheNormalUpToThirtyOnLevelGroundAtTheBasePitch) {
  tsLevelCollision::LevelCollision floor{tsLevelCollision::Floor(), {"Floor"}};
  struct Case {
    const char* name;
    utSteeringPath_StaticData* steering;
    float top;
  };
  for (const Case& c : {Case{"normal", &m_normal, 30.0f}, Case{"chase", &m_chase, 80.0f}}) {
    SCOPED_TRACE(c.name);
    Body body(*this, mlVector3D(-45, 0, 0));
    gmShieldArmBallMove roll(&body.actor, &m_data, c.steering);
    EXPECT_FALSE(roll.IsActive());
    EXPECT_FLOAT_EQ(roll.GetMaxSpeed(), c.top);
    roll.Start(&Path(*body.soldier, mlVector3D(45, 0, 0)));
    ASSERT_TRUE(roll.IsActive());
    EXPECT_EQ(body.actor.GetActiveCommand(), &roll);
    EXPECT_EQ(body.actor.GetGroundMode(), 0);
    EXPECT_TRUE(body.Mixer().IsPlaying(Anim::Arc));
    EXPECT_TRUE(body.RollSlot()->IsPlaying());
    float fastest = 0.0f;
    float last = body.Place().x;
    int frames = 0;
    while (roll.IsActive() && frames++ < 1200) {
      roll.Update(c_dt);
      fastest = std::max(fastest, (body.Place().x - last) / c_dt);
      last = body.Place().x;
      EXPECT_NEAR(body.Place().z, 0.0f, 0.05f) << "on the floor";
      EXPECT_NEAR(roll.GetLean(), 0.0f, 1e-3f) << "straight on";
      EXPECT_NEAR(roll.GetPitch(), 0.8f, 0.01f) << "level ground: the base pitch";
    }
    EXPECT_FALSE(roll.IsActive()) << "arrived";
    EXPECT_LE(fastest, c.top + 0.01f);
    EXPECT_GT(fastest, 0.5f * c.top);
    EXPECT_NEAR(body.Place().x, 45.0f, 1.0f);
    EXPECT_EQ(body.actor.GetGroundMode(), 1);
    EXPECT_FALSE(body.RollSlot()->IsPlaying());
    EXPECT_FALSE(tsCommand::Wanted(body.Mixer(), Anim::Arc));
  }
}

TEST_F(Roll, NearTheEndABallHighAboveItLandsUnderAStrongerGravityCappedAtEightyEightPointTwo) {
  struct Case {
    const char* name;
    float height;
    float low, high;  // the gravity chosen
  };
  // (No floor: the ball keeps falling.)
  const Case cases[] = {{"level with the end (and falling below it)", 0.0f, 29.4f, 29.4f},
                        {"far above it", 500.0f, 88.2f, 88.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Body body(*this, mlVector3D(0, 0, c.height));
    gmShieldArmBallMove roll(&body.actor, &m_data, &m_normal);
    roll.Start(&Path(*body.soldier, mlVector3D(40, 0, 0)));
    int frames = 0;
    while (roll.IsActive() && roll.GetState() == gmShieldArmBallMove::State_Rolling && frames++ < 600) {
      EXPECT_FLOAT_EQ(roll.GetGravity(), 29.4f);
      roll.Update(c_dt);
    }
    ASSERT_EQ(roll.GetState(), gmShieldArmBallMove::State_Landing);
    EXPECT_GE(roll.GetGravity(), c.low);
    EXPECT_LE(roll.GetGravity(), c.high);
    // Falling, the rolling sound's pitch drops with the vertical speed, to no less than 0.25.
    EXPECT_NEAR(roll.GetPitch(), std::max(0.25f, 0.8f + roll.GetVerticalSpeed() / 30.0f), 1e-3f);
    EXPECT_LT(roll.GetPitch(), 0.8f);
    roll.SnapStop();
    EXPECT_FALSE(roll.IsActive());
  }
}

TEST_F(Roll, ItLeansIntoATurnByEightTenthsOfItWithinFiftyDegrees) {
  tsLevelCollision::LevelCollision floor{tsLevelCollision::Floor(), {"Floor"}};
  struct Case {
    const char* name;
    mlVector3D end;
    float sign;  // of the lean: negative to the left
  };
  for (const Case& c : {Case{"to the left", mlVector3D(0, 30, 0), -1.0f}, Case{"to the right", mlVector3D(0, -30, 0), 1.0f}}) {
    SCOPED_TRACE(c.name);
    // Facing +x, sent to a point beside it.
    Body body(*this, mlVector3D(0, 0, 0));
    gmShieldArmBallMove roll(&body.actor, &m_data, &m_chase);
    roll.Start(&Path(*body.soldier, c.end));
    float most = 0.0f;
    for (int i = 0; i < 90 && roll.IsActive(); ++i) {
      roll.Update(c_dt);
      EXPECT_LE(std::fabs(roll.GetLean()), 0.872665f + 1e-5f);
      if (std::fabs(roll.GetLean()) > std::fabs(most)) most = roll.GetLean();
    }
    EXPECT_GT(most * c.sign, 0.0f) << most;
  }
}

// --- The lasers.

// An actor weapon that is always ready and logs the frames it fires in.
class LoggingWeapon : public gmActorWeapon {
 public:
  LoggingWeapon(gmActorSimple* actor, std::vector<std::pair<int, int>>& log, int row)
      : gmActorWeapon(actor), m_log(log), m_row(row) {}
  bool IsReadyToFire() override { return ready; }
  void CalculateTarget() override {}
  void Aim() override {}
  bool Fire(const mlVector3D&) override {
    m_log.emplace_back(frame, m_row);
    return true;
  }
  bool ready = true;
  int frame = 0;

 private:
  std::vector<std::pair<int, int>>& m_log;
  int m_row;
};

class Lasers : public tsCommand::Fixture {
 protected:
  // A body with a mixer over the command set, its lasers firing on LOOP (1 s) at 0.0 and 0.1 s.
  Lasers() : actor(Make()), soldier(actor), right(&actor, log, 0), left(&actor, log, 1) {
    lasers = new gmAttackShieldArmLasers(&actor, true);
    gmAttackShieldArmLasers::LaserData& d = *lasers->GetData();
    d.fireAnim = tsCommand::Loop;
    d.stopAnim = tsCommand::Idle;
    d.weapons[0].weapon = &right;
    d.weapons[0].releaseTime = 0.0f;
    d.weapons[1].weapon = &left;
    d.weapons[1].releaseTime = 0.1f;
    actor.AddCommand(lasers);
    soldier.GetKnowledgeModel()->SetFlag(gmKnowledgeModel::KNOW_CAN_SHOOT, true);
  }
  ~Lasers() override { actor.SetActiveCommand(nullptr); }
  // An update of the mixer and the lasers, the weapons told the frame.
  void Frame(int frame, float dt = c_dt) {
    right.frame = left.frame = frame;
    actor.GetMixer()->UpdateAnimation(dt);
    lasers->Update(dt);
  }
  tsCommand::Actor& actor;
  tsCommand::Soldier soldier;
  std::vector<std::pair<int, int>> log;
  LoggingWeapon right;
  LoggingWeapon left;
  gmAttackShieldArmLasers* lasers = nullptr;
};

TEST_F(Lasers, TheRightFiresAtEachPasssStartTheLeftATenthLaterAndThePassesComeEverFaster) {
  EXPECT_FALSE(lasers->IsActive()) << "idle once added";
  ASSERT_TRUE(lasers->Start());
  EXPECT_TRUE(lasers->Stopping()) << "its caller may stop it at any time";
  EXPECT_EQ(actor.GetActiveCommand(), lasers);
  EXPECT_TRUE(actor.GetMixer()->IsPlaying(tsCommand::Loop));
  EXPECT_FALSE(lasers->IsMoving()) << "waiting for the weapon for a frame";
  Frame(0);
  EXPECT_TRUE(lasers->IsMoving());
  EXPECT_FLOAT_EQ(lasers->GetFiringSpeed(), 1.0f);
  for (int frame = 1; frame <= 600; ++frame) {
    Frame(frame);
    EXPECT_LE(lasers->GetFiringSpeed(), 1.3f);
  }
  EXPECT_FLOAT_EQ(lasers->GetFiringSpeed(), 1.3f) << "0.2 a second, capped";
  EXPECT_FLOAT_EQ(actor.GetMixer()->GetPlaybackSpeed(tsCommand::Loop), 1.3f);
  EXPECT_TRUE(lasers->IsActive()) << "it never ends by itself";
  // Alternating right then left, the left some 0.1 s of animation after each right. (The first pass's right
  // laser is armed at its own time, 0, and so first fires at the second pass's start.)
  ASSERT_GE(log.size(), 10u);
  ASSERT_EQ(log[0].second, 1);
  log.erase(log.begin());
  std::vector<int> rights;
  for (std::size_t i = 0; i < log.size(); ++i) {
    EXPECT_EQ(log[i].second, static_cast<int>(i % 2)) << i;
    if (log[i].second == 0) rights.push_back(log[i].first);
    if (log[i].second == 1 && i > 0) {
      const int gap = log[i].first - log[i - 1].first;
      EXPECT_GE(gap, 4) << i;
      EXPECT_LE(gap, 7) << i;
    }
  }
  // The passes shorten from a second towards 1 / 1.3 of one.
  ASSERT_GE(rights.size(), 6u);
  const int first = rights[0];  // the first pass, from the start
  const int late = rights.back() - rights[rights.size() - 2];
  EXPECT_GT(first, late);
  EXPECT_NEAR(late * c_dt, 1.0f / 1.3f, 2.0f * c_dt);
  lasers->SnapStop();
  EXPECT_FALSE(lasers->IsActive());
  EXPECT_FLOAT_EQ(actor.GetMixer()->GetPlaybackSpeed(tsCommand::Loop), 1.0f) << "back to its speed";
}

TEST_F(Lasers, ARowThatMayNotFireSkipsItsTriggerAndFiresOnALaterPass) {
  struct Case {
    const char* name;
    bool canShoot, rightReady;
  };
  for (const Case& c : {Case{"the creature may not shoot", false, true}, Case{"the right laser not ready", true, false}}) {
    SCOPED_TRACE(c.name);
    log.clear();
    soldier.GetKnowledgeModel()->SetFlag(gmKnowledgeModel::KNOW_CAN_SHOOT, c.canShoot);
    right.ready = c.rightReady;
    lasers->Start();
    for (int frame = 0; frame < 30; ++frame) Frame(frame);
    for (const auto& [frame, row] : log) EXPECT_TRUE(c.canShoot && row == 1) << frame << " " << row;
    soldier.GetKnowledgeModel()->SetFlag(gmKnowledgeModel::KNOW_CAN_SHOOT, true);
    right.ready = true;
    const std::size_t before = log.size();
    for (int frame = 30; frame < 150; ++frame) Frame(frame);
    bool rightFired = false;
    for (std::size_t i = before; i < log.size(); ++i) rightFired = rightFired || log[i].second == 0;
    EXPECT_TRUE(rightFired) << "on the next pass";
    lasers->SnapStop();
  }
}

TEST_F(Lasers, TheBodyTurnsTowardsItsOpponentAtMostAQuarterTurnASecond) {
  struct Case {
    const char* name;
    mlVector3D opponent;
    float sign;
  };
  for (const Case& c : {Case{"on its left", mlVector3D(0, 10, 0), 1.0f}, Case{"on its right", mlVector3D(0, -10, 0), -1.0f},
                        Case{"behind it", mlVector3D(-10, 0.01f, 0), 1.0f}}) {
    SCOPED_TRACE(c.name);
    actor.GetAnimationActor()->SetOrientation(mlQuaternionIdentity);
    soldier.GetKnowledgeModel()->SetOpponentPosition(c.opponent);
    lasers->Start();
    Frame(0);
    for (int frame = 1; frame <= 30; ++frame) Frame(frame);
    const mlVector3D forward = actor.GetOrientation().TransformVectorX();
    const float heading = std::atan2(forward.y, forward.x);
    EXPECT_NEAR(heading, c.sign * 0.5f * c_pi * 30.0f * c_dt, 0.01f) << "half a second at π/2";
    lasers->SnapStop();
  }
  // Facing it, no turn.
  actor.GetAnimationActor()->SetOrientation(mlQuaternionIdentity);
  soldier.GetKnowledgeModel()->SetOpponentPosition(mlVector3D(10, 0, 0));
  lasers->Start();
  for (int frame = 0; frame < 30; ++frame) Frame(frame);
  EXPECT_NEAR(actor.GetOrientation().TransformVectorX().x, 1.0f, 1e-5f);
}

}  // namespace shieldArmCommandsTest
