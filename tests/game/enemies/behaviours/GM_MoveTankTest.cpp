// The tank's drive over the command tests' body: forwards or in reverse by where its goal lies, the squad's
// pace in formation, the path too short to drive, the drive to arrival with the move animation's speed
// following the steering, and a body without a mixer.
#include "game/enemies/behaviours/GM_MoveTank.h"

#include "animation/AN_AnimationController.h"
#include "game/ai/pathfinding/GM_PathfindPositionManager.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "game/ai/squads/GM_Squad.h"
#include "sound/game/GM_EventSystem.h"
#include "tests/game/ai/movement/TS_MoveActor.h"
#include "tests/support/TS_ProcessState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace tankTest {

constexpr float c_pi = 3.14159265f;
// A tenth of a second per update, so 30 frames are three seconds of driving and at most 24 units
// at the steering's top speed of 8.
constexpr float c_dt = 0.1f;

// A soldier that joins squads.
class Member : public tsCommand::Soldier {
 public:
  using tsCommand::Soldier::Soldier;
  // AddMember's result goes straight into JoinedSquad, so the squad and the member know of each
  // other after one call. Whoever joins must leave again before the squad is destroyed.
  void Join(gmSquad& squad) { JoinedSquad(&squad, squad.AddMember(this)); }
};

// The fixture keeps bodies, members and paths behind unique_ptrs, so the references its helpers
// hand out stay valid while the vectors grow. A test makes a soldier, puts a tank command on its
// body, then starts the command with a path. Loops make a fresh soldier for each case, and the
// earlier ones live on until the test ends.
class Tank : public tsCommand::Fixture {
 protected:
  Tank() {
    tsResetProcessState();
    gmEventSystem::Startup();
    m_steering.maxSpeed = 8.0f;
  }
  ~Tank() override {
    // Members leave their squads and are destroyed while the managers are still up. Their bodies
    // go later, with the fixture's fields, so no member outlives the body it refers to.
    for (auto& member : m_members)
      if (member->GetSquad() != nullptr) member->LeaveSquad();
    m_members.clear();
    gmPathfindPositionManager::Shutdown();
    gmEventSystem::Shutdown();
    tsResetProcessState();
  }
  // The body is started before its mixer, because the mixer's Startup takes the body's animation
  // actor. Passing false leaves the body without a mixer.
  Member& Soldier(const mlVector3D& at, bool withMixer = true) {
    m_bodies.push_back(std::make_unique<tsMove::Actor>(m_prototype.get()));
    tsMove::Actor& body = *m_bodies.back();
    body.Startup();
    if (withMixer) {
      auto* mixer = new gmAnimationMixer;
      mixer->Startup(body.GetAnimationActor(), "CommandTest", nullptr);
      mixer->SetupAnimations(tsCommand::c_table, tsCommand::AnimCount, nullptr);
      body.UseMixer(mixer);
    }
    m_members.push_back(std::make_unique<Member>(body));
    body.SetPosition(at);
    m_members.back()->SetStatus(gmCreatureBase::Status_Active);
    return *m_members.back();
  }
  // The cast is unchecked: it holds only for soldiers whose body is a tsMove::Actor, as those from
  // Soldier() are.
  static tsMove::Actor& BodyOf(const tsCommand::Soldier& soldier) {
    return static_cast<tsMove::Actor&>(*soldier.GetActor());
  }
  // The record is filled in before the command is added, and the command is then set as the body's
  // move as well. With a scale of 2 the animation plays at 2 when the tank drives at its full 8
  // units a second, and at 1 when it drives at 4.
  gmMoveTank& TankOn(Member& soldier) {
    auto* tank = new gmMoveTank(&BodyOf(soldier), &m_steering);
    tank->Data().moveAnim = tsCommand::Loop;
    tank->Data().animSpeedScale = 2.0f;
    BodyOf(soldier).AddCommand(tank);
    BodyOf(soldier).move = tank;
    return *tank;
  }
  // Only the creature and the two ends are filled in. The start is read from the creature now, so
  // its position must be set before this call.
  utPathResult& Path(gmCreatureAI& creature, const mlVector3D& end) {
    m_paths.push_back(std::make_unique<utPathResult>());
    utPathResult& path = *m_paths.back();
    path.m_creature = &creature;
    path.m_startPosition = creature.GetPosition();
    path.m_endPosition = end;
    return path;
  }
  // The heading lies between -pi and pi, so two headings can only be compared after wrapping their
  // difference.
  static float Facing(const gmActorSimple& actor) {
    const mlVector3D x = actor.GetOrientation().TransformVectorX();
    return std::atan2(x.y, x.x);
  }

  utSteeringPath_StaticData m_steering;
  std::vector<std::unique_ptr<tsMove::Actor>> m_bodies;
  std::vector<std::unique_ptr<Member>> m_members;
  std::vector<std::unique_ptr<utPathResult>> m_paths;
};

TEST_F(Tank, ItsRecordAndItsSpeedsComeFromTheSteeringData) {
  gmMoveTank::MoveData data;
  EXPECT_EQ(data.moveAnim, -1);
  EXPECT_FLOAT_EQ(data.animSpeedScale, 1.0f);
  EXPECT_FLOAT_EQ(data.angle, 2.0f * c_pi);
  Member& soldier = Soldier(mlVector3DZero);
  gmMoveTank& tank = TankOn(soldier);
  EXPECT_FLOAT_EQ(tank.GetMaxSpeed(), 8.0f);
  EXPECT_FLOAT_EQ(tank.GetAverageSpeed(), 8.0f);
  tank.SetSpeedMultiplier(0.25f);
  EXPECT_FLOAT_EQ(tank.GetSpeedMultiplier(), 0.25f);
  EXPECT_FLOAT_EQ(tank.GetMaxSpeed(), 8.0f) << "the multiplier does not drive the motion";
  EXPECT_FALSE(tank.IsActive());
  EXPECT_EQ(tank.GetTimeLimit(), 0.0f);
  EXPECT_EQ(tank.GetCurrentAnim(), tsCommand::Loop) << "copied by the actor's Initialise";
}

TEST_F(Tank, AGoalMoreThanAHundredAndTwentyDegreesOffIsDrivenToInReverseFacingAway) {
  struct Case {
    float degrees;  // of the goal from the tank's heading
    bool reverse;
  };
  // The limit is closed in from both sides: 119.5 and exactly 120 degrees are still driven
  // forwards, 121 in reverse. The negative angles show that the side makes no difference.
  const Case cases[] = {{0.0f, false},    {90.0f, false},   {-90.0f, false}, {119.5f, false}, {120.0f, false},
                        {-119.5f, false}, {121.0f, true},   {-121.0f, true}, {180.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    Member& soldier = Soldier(mlVector3DZero);
    gmMoveTank& tank = TankOn(soldier);
    const float a = c.degrees * c_pi / 180.0f;
    // At 60 units the goal is out of reach of the 30 frames below, so the tank is still driving
    // when its facing is checked.
    const mlVector3D goal(60.0f * std::cos(a), 60.0f * std::sin(a), 0.0f);
    tank.Start(&Path(soldier, goal));
    ASSERT_TRUE(tank.IsActive());
    EXPECT_EQ(tank.IsReversing(), c.reverse);
    EXPECT_EQ(tank.GetTimeLimit(), 3.4e37f);
    const mlVector3D before = BodyOf(soldier).GetPosition();
    for (int frame = 0; frame < 30; ++frame) tank.Update(c_dt);
    const mlVector3D moved = BodyOf(soldier).GetPosition() - before;
    EXPECT_GT(moved.x * goal.x + moved.y * goal.y, 0.0f) << "it gets nearer its goal";
    // The steering's heading is the direction of travel, and in reverse the body faces half a turn
    // from it. For a goal at 180 degrees the heading is about pi and the expected facing 2 pi,
    // which the remainder below treats as equal to 0.
    const float expected = tank.GetSteering().heading + (c.reverse ? c_pi : 0.0f);
    EXPECT_NEAR(std::remainder(Facing(BodyOf(soldier)) - expected, 2.0f * c_pi), 0.0f, 2e-3f);
    const mlVector3D facing = BodyOf(soldier).GetOrientation().TransformVectorX();
    if (c.reverse) EXPECT_LT(facing.x * moved.x + facing.y * moved.y, 0.0f) << "its back to its travel";
    tank.SnapStop();
  }
}

TEST_F(Tank, InASquadInFormationItKeepsToTheSlowestPaceButNeverBelowHalfItsOwn) {
  struct Case {
    const char* what;
    bool formation;
    float otherSpeed;  // the other member's patrol speed
    float scale;
  };
  // The scale is the other's speed over the tank's 8, kept between 0.5 and 1: 2 / 8 = 0.25 rises
  // to 0.5, 6 / 8 stays 0.75, and 12 / 8 = 1.5 drops to 1. Out of formation the slow companion
  // does not count.
  const Case cases[] = {{"a quarter of its speed, clamped", true, 2.0f, 0.5f},
                        {"three quarters", true, 6.0f, 0.75f},
                        {"faster company", true, 12.0f, 1.0f},
                        {"out of formation", false, 2.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Member& soldier = Soldier(mlVector3DZero);
    gmMoveTank& tank = TankOn(soldier);
    Member& other = Soldier(mlVector3D(0, 20, 0));
    auto* walk = new tsMove::RecordingMove(&BodyOf(other));
    BodyOf(other).AddCommand(walk);
    BodyOf(other).move = walk;
    other.SetStatus(gmCreatureBase::Status_Suspended);
    other.SetMovementSpeed(c.otherSpeed);
    gmSquad squad(0, 2);
    soldier.Join(squad);
    other.Join(squad);
    // The formation is set before Start, since the scale is checked as soon as the drive has
    // begun.
    squad.SetInFormation(c.formation);
    tank.Start(&Path(soldier, mlVector3D(300, 0, 0)));
    EXPECT_FLOAT_EQ(tank.GetSteering().speedScale, c.scale);
    // Four seconds cover at most 32 of the 300 units, so the speed has settled and no braking has
    // begun.
    for (int frame = 0; frame < 40; ++frame) tank.Update(c_dt);
    EXPECT_NEAR(tank.GetSteering().speed, 8.0f * c.scale, 1e-3f);
    tank.SnapStop();
    // The squad is local to this pass of the loop, so both must leave before it goes. Otherwise
    // the fixture's destructor would find members still pointing at a dead squad.
    soldier.LeaveSquad();
    other.LeaveSquad();
  }
}

TEST_F(Tank, APathUnderOneUnitIsNoMove) {
  for (const float length : {0.0f, 0.5f, 0.99f}) {
    SCOPED_TRACE(length);
    Member& soldier = Soldier(mlVector3DZero);
    gmMoveTank& tank = TankOn(soldier);
    tank.Start(&Path(soldier, mlVector3D(length, 0, 0)));
    EXPECT_FALSE(tank.IsActive());
    EXPECT_EQ(BodyOf(soldier).GetActiveCommand(), nullptr) << "never the active command";
    EXPECT_FALSE(tsCommand::Wanted(*BodyOf(soldier).GetMixer(), tsCommand::Loop));
  }
  // Just over the limit the same set-up does drive, so the refusals above come from the length
  // alone.
  Member& soldier = Soldier(mlVector3DZero);
  gmMoveTank& tank = TankOn(soldier);
  tank.Start(&Path(soldier, mlVector3D(1.01f, 0, 0)));
  EXPECT_TRUE(tank.IsActive());
  EXPECT_EQ(BodyOf(soldier).GetActiveCommand(), &tank);
}

TEST_F(Tank, ItDrivesToArrivalWithItsAnimationAtTheSteeringsPace) {
  Member& soldier = Soldier(mlVector3DZero);
  BodyOf(soldier).SetPosition(mlVector3D(0, 0, 3));
  gmMoveTank& tank = TankOn(soldier);
  gmAnimationMixer& mixer = *BodyOf(soldier).GetMixer();
  tank.Start(&Path(soldier, mlVector3D(30, 0, 3)));
  EXPECT_TRUE(tsCommand::Wanted(mixer, tsCommand::Loop));
  EXPECT_EQ(mixer.GetPlaybackSpeed(tsCommand::Loop), 0.0f) << "standing at its start until the drive sets it";
  EXPECT_EQ(mixer.GetPercent(tsCommand::Loop), 0.0f);
  bool stopping = false;
  int frames = 0;
  // The cap of 300 frames, thirty seconds, keeps a tank that never arrives from hanging the test.
  while (tank.IsActive() && frames < 300) {
    tank.Update(c_dt);
    ++frames;
    // Remembered across frames, because braking is a passing state that need not show once the
    // drive is over.
    stopping = stopping || tank.Stopping();
    // The update that arrives also ends the animation and puts its speed back to 1, so the pace is
    // compared only while the drive lasts.
    if (tank.IsActive()) {
      EXPECT_NEAR(mixer.GetPlaybackSpeed(tsCommand::Loop), tank.GetSteering().speed / 8.0f * 2.0f, 1e-5f);
      EXPECT_EQ(BodyOf(soldier).GetPosition().z, 3.0f) << "its height is kept";
    }
  }
  EXPECT_FALSE(tank.IsActive()) << "arrived";
  EXPECT_TRUE(stopping) << "it braked within its stopping distance";
  EXPECT_NEAR(BodyOf(soldier).GetPosition().x, 30.0f, 1.5f);
  EXPECT_FALSE(tsCommand::Wanted(mixer, tsCommand::Loop));
  EXPECT_EQ(mixer.GetPlaybackSpeed(tsCommand::Loop), 1.0f);
}

TEST_F(Tank, WithoutAMixerTheAnimationsControllerTakesThePace) {
  Member& soldier = Soldier(mlVector3DZero, false);
  // There is no mixer to set up the table's animations, so they are registered directly on the
  // animation actor, in the table's order.
  for (const gmAnimData& row : tsCommand::c_table)
    BodyOf(soldier).GetAnimationActor()->RegisterAnimation(m_set->FindAnimationSource(qorString(row.name)));
  gmMoveTank& tank = TankOn(soldier);
  tank.Start(&Path(soldier, mlVector3D(40, 0, 0)));
  anAnimationController* clip = BodyOf(soldier).GetAnimationActor()->GetController(tsCommand::Loop);
  for (int frame = 0; frame < 10; ++frame) tank.Update(c_dt);
  EXPECT_GT(clip->GetSpeed(), 0.0f);
  EXPECT_NEAR(clip->GetSpeed(), tank.GetSteering().speed / 8.0f * 2.0f, 1e-5f);
  EXPECT_TRUE(BodyOf(soldier).animCalls.empty()) << "nothing started through the actor";
  tank.SnapStop();
  // A snap stop puts the clip back to normal speed, as arrival does with a mixer, so the driving
  // pace does not linger on it.
  EXPECT_EQ(clip->GetSpeed(), 1.0f);
  EXPECT_FALSE(tank.IsActive());
}

}  // namespace tankTest
