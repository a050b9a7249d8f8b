// The spider tank's legs on the tank model made in code: the chain's solve (tolerance, hinges, the thigh's
// limit about X), the lift windows of the walk and shot clips, and each foot's goal from its contact.
#include "game/enemies/spidertank/GM_SpiderTankIKChain.h"
#include "game/enemies/spidertank/GM_SpiderTankStep_EventHandler.h"

#include "animation/AN_AnimationActorNodeData.h"
#include "foundation/maths/ML_EulerAngles.h"
#include "sound/game/GM_SoundID.h"
#include "tests/game/enemies/spidertank/TS_SpiderTank.h"

#include <gtest/gtest.h>

#include <cmath>

namespace spiderTankLegsTest {

using T = gmActorSpiderTank;
using Chain = gmSpiderTankIKChain;

class SpiderTankLegs : public tsSpiderTank::Fixture {
 protected:
  static bool SameRotation(const mlQuaternion& a, const mlQuaternion& b) {
    return a.w == b.w && a.x == b.x && a.y == b.y && a.z == b.z;
  }
  // The clip playing at `time` (the other one stopped).
  static void Play(T& tank, int id, float time) {
    for (const int other : {T::Anim_Walk, T::Anim_Shoot}) tank.StopAnim(other);
    if (id < 0) return;
    tank.GetController(id)->SetPlaying(true);
    tank.GetController(id)->SetTime(time);
  }
};

TEST_F(SpiderTankLegs, AGoalWithinAQuarterUnitOfTheTipLeavesThighAndShinInTheirBindPose) {
  T& tank = MakeTank();
  for (int leg = 0; leg < T::c_legCount; ++leg) {
    SCOPED_TRACE(leg);
    Chain& chain = tank.GetLeg(leg);
    // The foot keeps whatever pose the clip gave it; the thigh and shin start from bind even when bent before.
    chain.GetNode(Chain::Joint_Foot)->transform.SetRotation(Chain::BindRotation(chain.GetNode(2)) * mlQuaternion(mlAxis::Y, 0.05f));
    const mlQuaternion foot = chain.GetNode(Chain::Joint_Foot)->transform.GetRotation();
    chain.GetNode(Chain::Joint_Shin)->transform.SetRotation(mlQuaternion(mlAxis::Y, 0.3f));
    chain.GetNode(Chain::Joint_Shin)->transform.SetRotation(Chain::BindRotation(chain.GetNode(1)));
    const mlVector3D tip = FootTip(tank, leg);
    chain.Solve(tip + mlVector3D(0.2f, 0.1f, 0.0f));
    for (int j = Chain::Joint_Thigh; j <= Chain::Joint_Shin; ++j)
      EXPECT_TRUE(SameRotation(chain.GetNode(j)->transform.GetRotation(), Chain::BindRotation(chain.GetNode(j)))) << j;
    EXPECT_TRUE(SameRotation(chain.GetNode(Chain::Joint_Foot)->transform.GetRotation(), foot));
  }
}

TEST_F(SpiderTankLegs, AReachableGoalIsReachedAndTheShinAndFootOnlyHinge) {
  T& tank = MakeTank();
  // Goals below, above, inwards and outwards of the front left tip, in the leg's vertical plane and off it.
  const mlVector3D offsets[] = {{0, 0, -1.0f}, {0, 0, 1.5f}, {-0.8f, -0.8f, 0}, {0.6f, 0.6f, -0.5f}, {0.5f, -0.5f, -0.5f}};
  for (const mlVector3D& o : offsets) {
    SCOPED_TRACE(testing::Message() << o.x << " " << o.y << " " << o.z);
    Chain& chain = tank.GetLeg(T::Leg_LeftFront);
    for (int j = 0; j < 2; ++j) chain.GetNode(j)->transform.SetRotation(Chain::BindRotation(chain.GetNode(j)));
    const mlVector3D goal = FootTip(tank, T::Leg_LeftFront) + o;
    const float before = (FootTip(tank, T::Leg_LeftFront) - goal).MagnitudeSquared();
    chain.Solve(goal);
    const float after = (FootTip(tank, T::Leg_LeftFront) - goal).MagnitudeSquared();
    EXPECT_LT(after, 0.25f * before) << "the tip came at least halfway";
    for (int j = Chain::Joint_Shin; j <= Chain::Joint_Foot; ++j) {
      const mlEulerAngles e = mlEulerAnglesFromQuaternion(chain.GetJointRotation(j));
      EXPECT_NEAR(e.x, 0.0f, 1e-5f) << j;
      EXPECT_NEAR(e.z, 0.0f, 1e-5f) << j;
    }
    // The stored world positions are those of the model's nodes.
    EXPECT_NEAR((chain.GetWorldPosition(2) - tank.GetAnimationActor()->GetWorldSpacePosition(chain.GetNode(2))).MagnitudeSquared(),
                0.0f, 1e-8f);
  }
}

TEST_F(SpiderTankLegs, TheThighNeverTurnsAboutItsXAxisBeyondTheLimitWhateverTheGoal) {
  T& tank = MakeTank();
  float largest = 0.0f;
  for (int i = 0; i < 24; ++i) {
    const float a = 0.2618f * static_cast<float>(i);
    for (const int leg : {0, 3}) {
      Chain& chain = tank.GetLeg(leg);
      // Goals all round the tip, some out of reach, pulling the chain sideways.
      const mlVector3D goal = FootTip(tank, leg) + mlVector3D(4.0f * std::cos(a), 4.0f * std::sin(a), 2.0f * std::sin(3 * a));
      chain.Solve(goal);
      const mlEulerAngles e = mlEulerAnglesFromQuaternion(chain.GetJointRotation(Chain::Joint_Thigh));
      // (The angles go through the maths library's fast sine: a few millionths of a radian either way.)
      EXPECT_LE(std::fabs(e.x), Chain::c_thighXLimit + 1e-4f) << a;
      largest = std::fmax(largest, std::fabs(e.x));
    }
  }
  EXPECT_GT(largest, 0.5f * Chain::c_thighXLimit) << "the goals pulled the thigh against its limit";
}

TEST_F(SpiderTankLegs, AFootIsLiftedOnlyStrictlyInsideItsLegsWindowsOfTheWalkAndShotClips) {
  const struct {
    int clip;  // -1: neither plays
    float time;
    int leg;
    bool planted;
  } cases[] = {
      {T::Anim_Walk, 0.05f, 0, true},   {T::Anim_Walk, 0.051f, 0, false}, {T::Anim_Walk, 0.80f, 0, true},
      {T::Anim_Walk, 0.79f, 0, false},  {T::Anim_Walk, 1.5f, 1, false},   {T::Anim_Walk, 2.01f, 1, true},
      // Leg 2's window wraps the clip's end.
      {T::Anim_Walk, 0.1f, 2, false},   {T::Anim_Walk, 2.3f, 2, false},   {T::Anim_Walk, 1.0f, 2, true},
      {T::Anim_Walk, 0.32f, 2, true},   {T::Anim_Walk, 1.60f, 2, true},   {T::Anim_Walk, 0.0f, 2, false},
      {T::Anim_Walk, 1.0f, 3, false},   {T::Anim_Walk, 0.36f, 3, true},   {T::Anim_Walk, 0.4f, 0, false},
      {T::Anim_Shoot, 1.5f, 0, false},  {T::Anim_Shoot, 5.0f, 0, false},  {T::Anim_Shoot, 1.36f, 0, true},
      {T::Anim_Shoot, 0.9f, 1, false},  {T::Anim_Shoot, 4.83f, 1, true},  {T::Anim_Shoot, 6.0f, 2, false},
      {T::Anim_Shoot, 0.2f, 3, false},  {T::Anim_Shoot, 0.40f, 3, true},  {T::Anim_Shoot, 5.5f, 3, false},
      {T::Anim_Shoot, 3.0f, 3, true},   {-1, 0.5f, 0, true},              {-1, 0.1f, 2, true},
  };
  T& tank = MakeTank();
  for (const auto& c : cases) {
    Play(tank, c.clip, c.time);
    EXPECT_EQ(tank.FootShouldBeOnGround(c.leg), c.planted) << "clip " << c.clip << " at " << c.time << ", leg " << c.leg;
  }
}

TEST_F(SpiderTankLegs, EachFootsGoalComesFromItsContactItsWindowAndWhereTheClipHoldsIt) {
  const struct {
    float ground;   // under every foot; the tips stand at z 0
    float time;     // of the walk: 0.4 lifts leg 0, 1.0 plants it
    float goalZ;    // leg 0's goal height
    bool solved;
  } cases[] = {
      {-1.0f, 0.4f, 0.0f, true},    // lifted above the ground: the clip's point
      {1.0f, 0.4f, 0.95f, true},    // lifted but under the ground: 0.05 under the contact
      {-1.0f, 1.0f, -1.05f, true},  // planted, within reach: 0.05 under the contact
      {-3.0f, 1.0f, -1.5f, true},   // planted, held high: at most 1.5 towards the ground
      {-20.0f, 1.0f, 0.0f, false},  // no contact: the clip's point, not solved
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ground << " at " << c.time);
    FlatGround(c.ground);
    T& tank = MakeTank();
    Play(tank, T::Anim_Walk, c.time);
    const mlVector3D tip = FootTip(tank, T::Leg_LeftFront);
    tank.UpdateGroundPositions();
    tank.UpdateEffectorGoalPositions();
    EXPECT_EQ(tank.GetLegSolveFlag(T::Leg_LeftFront), c.solved);
    const mlVector3D goal = tank.GetFootGoal(T::Leg_LeftFront);
    EXPECT_NEAR(goal.z, c.goalZ, 1e-4f);
    EXPECT_NEAR(goal.x, tip.x, 1e-4f);
    EXPECT_NEAR(goal.y, tip.y, 1e-4f);
  }
}

TEST_F(SpiderTankLegs, AStandingTankProbesHalfwayToItsRestPoseAndPlantsItsFeetOnASlope) {
  // A slope rising 1 in 4 along y: standing, the tank's feet go onto it and the body leans into it.
  Ground([](float, float y, float& h) {
    h = 0.25f * y;
    return true;
  });
  T& tank = MakeTank();
  // A thigh the clip holds bent: the probe point lies halfway back to the rest tip while neither clip plays.
  Chain& chain = tank.GetLeg(T::Leg_RightBack);
  const mlVector3D animated = chain.AnimatedTip();
  EXPECT_NEAR((tank.ProbePoint(T::Leg_RightBack) - mlInterpolate(0.5f, animated, tank.RestTipInWorld(T::Leg_RightBack)))
                  .MagnitudeSquared(),
              0.0f, 1e-8f);
  for (int frame = 0; frame < 120; ++frame) Frame(tank);
  for (int leg = 0; leg < T::c_legCount; ++leg) {
    SCOPED_TRACE(leg);
    const mlVector3D tip = FootTip(tank, leg);
    EXPECT_TRUE(tank.GetGroundContact(leg).onGround);
    // On the slope: within the solve's tolerance of 0.05 under the ground.
    EXPECT_NEAR(tip.z, 0.25f * tip.y - 0.05f, 0.3f);
  }
  // The slope's normal leans back along -y by 0.2425 of its length.
  EXPECT_LT(tank.GetOrientation().TransformVectorZ().y, -0.02f) << "no lean";
  EXPECT_GT(tank.GetOrientation().TransformVectorZ().y, -0.2426f) << "leaned past the slope";
}

}  // namespace spiderTankLegsTest

namespace spiderTankLegsTest {

TEST_F(SpiderTankLegs, AStepOrLiftEventPlaysItsSoundOnceAndShakesTheCameraFullyNearAndNotAtAll70Away) {
  const struct {
    int sound;
    float distance;  // of the event's node from view 0's camera at the origin
    float strength;
  } cases[] = {{gmSoundID_SpiderTank_Footstep, 0.0f, 1.0f}, {gmSoundID_SpiderTank_LegLift, 0.0f, 1.0f},
               {gmSoundID_SpiderTank_Footstep, 70.0f, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sound << " at " << c.distance);
    T& tank = MakeTank(mlVector3D(c.distance, 0.0f, -c_fulcrumHeight));
    gmSpiderTankStep_EventHandler handler(tank.GetAnimationActor()->GetNodeData(qorString("Fulcrum")),
                                          tank.GetAnimationActor(), c.sound);
    const gmShakeScript* shake = gmShakeScript::GetViewShakeScript(0);
    const mlVector3D before =
        shake != nullptr && shake->GetRecordCount() > 0 ? shake->GetRecord(0).amplitude : mlVector3DZero;
    const unsigned int voices = Voices();
    handler.HandleEvent(nullptr);
    EXPECT_EQ(Voices() - voices, 1u) << "one voice";
    shake = gmShakeScript::GetViewShakeScript(0);
    const mlVector3D after =
        shake != nullptr && shake->GetRecordCount() > 0 ? shake->GetRecord(0).amplitude : mlVector3DZero;
    const mlVector3D added = after - before;
    EXPECT_NEAR(added.x, -0.1f * c.strength, 1e-4f);
    EXPECT_NEAR(added.y, -0.3f * c.strength, 1e-4f);
    EXPECT_NEAR(added.z, 0.3f * c.strength, 1e-4f);
  }
}

}  // namespace spiderTankLegsTest
