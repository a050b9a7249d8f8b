// The spider tank's body on the tank model made in code: its start-up (clips, nodes, commands, and a model
// short of a clip or a leg node stopping the program), the animation rules, the shared walk tuning, the
// facing flip and the body's height and tilt from the ground contacts.
#include "game/enemies/spidertank/GM_ActorSpiderTank.h"

#include "animation/AN_AnimationActorNodeData.h"
#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/maths/ML_Scalar.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/commands/UT_SteeringPath.h"
#include "game/enemies/spidertank/GM_SpiderTankAttack.h"
#include "game/enemies/spidertank/GM_SpiderTankMove.h"
#include "game/weapons/dismember/GM_AnimationSourceDismember.h"
#include "game/weapons/dismember/GM_AnimationSourceDismember_Template.h"
#include "game/weapons/dismember/GM_DismemberSetup.h"
#include "game/weapons/dismember/UT_NodeNameList.h"
#include "tests/game/enemies/spidertank/TS_SpiderTank.h"

#include <gtest/gtest.h>

#include <cmath>

namespace spiderTankActorTest {

using T = gmActorSpiderTank;

class SpiderTank : public tsSpiderTank::Fixture {};

// The angle in radians between two vectors of any length, from their dot product over the product
// of their lengths. The clamp is needed because rounding can push the cosine slightly past 1,
// where acos gives no number. Neither vector may have zero length, as the result would then read
// as 0.
float Angle(const mlVector3D& a, const mlVector3D& b) {
  const float c = (a * b) / std::sqrt(a.MagnitudeSquared() * b.MagnitudeSquared());
  return std::acos(std::fmax(-1.0f, std::fmin(1.0f, c)));
}

TEST_F(SpiderTank, StartupFindsEveryClipAndNodeAndBuildsTheCommands) {
  T& tank = MakeTank();
  anAnimationActor* model = tank.GetAnimationActor();
  for (int id = 0; id < T::Anim_Count; ++id) {
    SCOPED_TRACE(T::c_animList[id].name);
    ASSERT_NE(tank.GetController(id), nullptr);
    // The index the tank gives for an id must be the one the model finds by the clip's name, so
    // the clip list and the ids have to stay in the same order.
    EXPECT_EQ(tank.GetAnim(id), model->GetControllerIndex(qorString(T::c_animList[id].name)));
    EXPECT_EQ(static_cast<int>(tank.GetController(id)->GetPlaybackType()), T::c_animList[id].playback);
  }
  // Ids just past either end of the list give -1, the same answer as for a clip that is missing.
  EXPECT_EQ(tank.GetAnim(T::Anim_Count), -1);
  EXPECT_EQ(tank.GetAnim(-1), -1);
  const gmActorSpiderTankStaticData& data = *T::GetSetupData();
  for (int leg = 0; leg < T::c_legCount; ++leg) {
    // In a leg's chain node 0 is the thigh and node 2 the foot. The thigh is looked up by its
    // stored index and the foot by its name, which checks both ways of reaching a node.
    EXPECT_EQ(tank.GetLeg(leg).GetNode(0), model->GetNodeData(data.m_thighNodes[leg]));
    EXPECT_EQ(tank.GetLeg(leg).GetNode(2), model->GetNodeData(qorString(gmActorSpiderTankStaticData::c_footNodeNames[leg])));
  }
  EXPECT_EQ(tank.GetTurretNode(), model->GetNodeData(qorString("Turret_Null")));
  EXPECT_EQ(data.m_centreNode, model->GetNodeIndex(qorString("Fulcrum")));
  EXPECT_EQ(data.m_fireNode, data.m_turretNode);
  // A node the model lacks has the index -1, so any value from 0 up means it was found.
  EXPECT_GE(data.m_leftGunNode, 0);
  EXPECT_GE(data.m_rightGunNode, 0);
  // Its commands; the kinds it has not are none.
  EXPECT_EQ(tank.GetAttackCommand(1), tank.GetAttackCommand(0));
  // The getter returns the base type, so the attack is cast to it and the two pointers compare as
  // the same object.
  EXPECT_EQ(tank.GetAttackCommand(0), static_cast<gmCommandBase*>(tank.GetSpiderTankAttack()));
  EXPECT_EQ(tank.GetMoveCommand(), static_cast<gmCommandBase*>(tank.GetSpiderTankMove()));
  EXPECT_NE(tank.GetDeathCommand(), nullptr);
  EXPECT_NE(tank.GetPunchCommand(), nullptr);
  EXPECT_NE(tank.GetDropFromSkyCommand(), nullptr);
  for (gmCommandBase* none : {tank.GetJumpCommand(), tank.GetTurnCommand(), tank.GetAlertCommand(),
                              tank.GetKnockDownCommand(), tank.GetSearchCommand(), tank.GetShieldCommand()})
    EXPECT_EQ(none, nullptr);
  // The heavy gun and the left laser share the left gun node; the right laser has its own.
  EXPECT_EQ(tank.GetHeavyGun()->GetSetup()->muzzleNodeIndex, data.m_leftGunNode);
  EXPECT_EQ(tank.GetRightLaser()->GetSetup()->muzzleNodeIndex, data.m_rightGunNode);
  EXPECT_FALSE(tank.CorrectPositionAboveGround());
}

class SpiderTankWithoutClip : public tsSpiderTank::Fixture {
 protected:
  // The argument names the clip that the fixture's tank model is built without.
  SpiderTankWithoutClip() : tsSpiderTank::Fixture(T::Anim_DropFinish) {}
};

TEST_F(SpiderTankWithoutClip, AModelShortOfAClipStopsTheProgramNamingItAndTheModel) {
  // The start-up runs in a child process, so its exit does not end the test run. The pattern is
  // matched against the error output, and its middle part lets the fatal message follow on a later
  // line.
  EXPECT_EXIT(MakeTank(), ::testing::ExitedWithCode(1),
              "the model \"AnimProto_SpiderTank\" has no clip \"DROPFINISH\"(.|\n)*Generic fatal error");
}

// The explosion's clip is the level's explosion set-up's, which the death takes on when the tank dies: a model
// without its own starts when the level has the set-up, and stops the program, naming the clip, when it has not.
class SpiderTankWithoutExplosionClip : public tsSpiderTank::Fixture {
 protected:
  SpiderTankWithoutExplosionClip() : tsSpiderTank::Fixture(T::Anim_Explode) {}
};

TEST_F(SpiderTankWithoutExplosionClip, ItStartsOnTheLevelsExplosionSetUpAndStopsTheProgramWithoutIt) {
  // This runs before the set-up is in place. The exit happens in a child process, so the same
  // MakeTank call can be made again below with the set-up present.
  EXPECT_EXIT(MakeTank(), ::testing::ExitedWithCode(1),
              "the model \"AnimProto_SpiderTank\" has no clip \"EXPLODE\"(.|\n)*Generic fatal error");
  gmActorSpiderTankStaticData& data = *T::GetSetupData();
  const utNodeNameList none;
  gmDismemberSetup setup(qorString("SPIDERTANK"),
                         new gmAnimationSourceDismember(
                             new gmAnimationSourceDismember_Template(m_tankPrototype.get(), none), nullptr, nullptr));
  // Has to be set before the tank is made, because its start-up is where the missing clip is
  // either accepted or fatal.
  data.m_explosionSetup = &setup;
  T& tank = MakeTank();
  EXPECT_EQ(tank.GetController(T::Anim_Explode), nullptr) << "none until the death takes it on";
  EXPECT_EQ(tank.GetAnim(T::Anim_Explode), -1);
  for (int id = 0; id < T::Anim_Explode; ++id) EXPECT_NE(tank.GetController(id), nullptr) << id;
  // Starting or stopping the missing clip does nothing.
  tank.StartAnim(T::Anim_Explode, 1.0f, false);
  tank.StopAnim(T::Anim_Explode);
  EXPECT_FALSE(tank.IsPlaying(T::Anim_Explode));
  // The shared data outlives this function while the set-up is a local, so the pointer is cleared
  // before the set-up goes.
  data.m_explosionSetup = nullptr;
  delete setup.source;
}

TEST_F(SpiderTank, AModelShortOfALegNodeStopsTheProgramNamingThePart) {
  gmActorSpiderTankStaticData& data = *T::GetSetupData();
  // Spoils the shared index and leaves the model whole: -1 stands for a node that was not found.
  // It must be done before MakeTank, whose start-up reads these indices.
  data.m_shinNodes[T::Leg_RightBack] = -1;
  EXPECT_EXIT(MakeTank(), ::testing::ExitedWithCode(1), "the leg's shin node \\(index -1\\)(.|\n)*Generic fatal error");
}

TEST_F(SpiderTank, ALevelWithoutTheModelMakesBareTanksThatDoNothing) {
  // The shared data is closed, the model dropped and the data started again, in that order, so
  // that the second start-up looks for the model and finds none.
  T::StaticShutdown();
  m_tankPrototype.reset();
  T::StaticStartup();
  ASSERT_NE(T::GetSetupData(), nullptr);
  EXPECT_EQ(T::GetSetupData()->m_turretNode, -1);
  EXPECT_EQ(T::GetSetupData()->m_animationActorTemplate, nullptr);
  EXPECT_EQ(T::GetSteeringData()->maxSpeed, 6.0f) << "the walk's tuning is there all the same";
  T& tank = MakeTank();
  EXPECT_TRUE(tank.IsBare());
  EXPECT_EQ(tank.GetController(T::Anim_Walk), nullptr);
  EXPECT_EQ(tank.GetMoveCommand(), nullptr);
  EXPECT_EQ(tank.GetAttackCommand(0), nullptr);
  // From here on come calls that would normally reach clips and commands; on a bare tank they have
  // to pass without touching the null ones, and the frames must leave its height at 0.
  tank.SetAlert(true);
  tank.StartAnim(T::Anim_Walk, 1.0f, false);
  for (int i = 0; i < 3; ++i) Frame(tank);
  EXPECT_EQ(tank.GetPosition().z, 0.0f);
}

TEST_F(SpiderTank, EveryStartFirstStopsTheFallSoStartingItAgainRestartsIt) {
  T& tank = MakeTank();
  anAnimationController& fall = *tank.GetController(T::Anim_DropStart);
  tank.StartAnim(T::Anim_DropStart, 1.0f, false);
  // Moves the fall on to 0.6, so that a restart can be told from a start that left the running
  // clip alone: the time has to be back at 0 below.
  fall.SetTime(0.6f);
  tank.StartAnim(T::Anim_DropStart, 1.0f, false);
  EXPECT_TRUE(fall.IsPlaying());
  EXPECT_EQ(fall.GetTime(), 0.0f);
  // Any other clip stops it too.
  fall.SetTime(0.3f);
  // Stopping also rewinds: the fall set to 0.3 ends up both not playing and at time 0.
  tank.StartAnim(T::Anim_Stomp, 1.0f, false);
  EXPECT_FALSE(fall.IsPlaying());
  EXPECT_EQ(fall.GetTime(), 0.0f);
  // The heavy gun's clip pauses the lasers' loop.
  tank.StartAnim(T::Anim_RapidShot, 1.0f, false);
  tank.StartAnim(T::Anim_Shoot, 1.0f, false);
  // Paused and not stopped. The loop has to be running before the shot starts, or there would be
  // nothing to pause.
  EXPECT_TRUE(tank.GetController(T::Anim_RapidShot)->IsPaused());
  // -1 is no clip.
  tank.StopAnim(-1);
  EXPECT_TRUE(tank.GetController(T::Anim_Shoot)->IsPlaying());
}

TEST_F(SpiderTank, OneTankAlertRaisesEveryTanksTopSpeedAndCalmingLowersIt) {
  T& a = MakeTank();
  T& b = MakeTank(mlVector3D(50, 0, 0));
  auto* moveB = b.GetSpiderTankMove();
  EXPECT_EQ(moveB->GetMaxSpeed(), 6.0f);
  a.SetAlert(true);
  // The top speed lives in tuning shared by the tanks, so 6.0 times 1.4 reaches this one as well.
  // The walk clip's factor of 1.4 stays with the tank that was alerted.
  EXPECT_EQ(moveB->GetMaxSpeed(), 8.4f) << "the other tank, which never was alerted";
  EXPECT_EQ(a.GetSpiderTankMove()->GetMaxSpeed(), 8.4f);
  EXPECT_FLOAT_EQ(a.GetController(T::Anim_Walk)->GetSpeed(), 1.4f);
  EXPECT_FLOAT_EQ(b.GetController(T::Anim_Walk)->GetSpeed(), 1.0f) << "the walk clip's speed is each tank's own";
  EXPECT_TRUE(a.GetController(T::Anim_RapidShot)->IsPlaying());
  EXPECT_TRUE(Creature(a).IsAlert());
  // The last call wins and alert tanks are not counted: calming b brings the top speed down for a
  // too, though a was not calmed itself.
  b.SetAlert(false);
  EXPECT_EQ(a.GetSpiderTankMove()->GetMaxSpeed(), 6.0f);
  a.SetAlert(false);
  EXPECT_FALSE(a.GetController(T::Anim_RapidShot)->IsPlaying());
  EXPECT_FLOAT_EQ(a.GetController(T::Anim_Walk)->GetSpeed(), 1.0f);
}

TEST_F(SpiderTank, TheFlipTurnsTheSideNearestTheTargetToTheFrontAndHandsEachLegItsNeighboursPose) {
  // The target is given in the body's frame, turn is the expected turn about Z, and from[leg] is
  // the old leg whose pose that leg takes over. Legs 0 to 3 are front left, front right, back left
  // and back right. For (1, -10) the body turns a quarter to the right, so its new front left
  // corner lies where the front right was: leg 0 takes the pose of leg 1, leg 1 that of 3, leg 2
  // that of 0 and leg 3 that of 2.
  const struct {
    float x, y;
    float turn;
    int from[4];
  } cases[] = {
      {10, 10, 0.0f, {0, 1, 2, 3}},      {10, -10, 0.0f, {0, 1, 2, 3}},     // on a diagonal, ahead: no turn
      {-10, 10, mlPi, {3, 2, 1, 0}},     {-10, -10, mlPi, {3, 2, 1, 0}},    // on a diagonal, behind: a half turn
      {1, -10, -mlHalfPi, {1, 3, 0, 2}}, {-1, 10, mlHalfPi, {2, 0, 3, 1}},  // to a side
      {-10, 1, mlPi, {3, 2, 1, 0}},      {10, 0.5f, 0.0f, {0, 1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    // Turned to the left (exactly square on the diagonals): the target is given in the body's frame.
    const bool diagonal = std::fabs(c.x) == std::fabs(c.y);
    // Off the diagonals the body starts turned by 0.5, which exposes a flip that compares the
    // target in world axes. On them it starts square, since rounding in the rotation could tip an
    // exact tie to either side.
    const mlQuaternion start = diagonal ? mlQuaternionIdentity : mlQuaternion(mlAxis::Z, 0.5f);
    T& tank = MakeTank(mlVector3D(5, 5, 0), start);
    // Mark each leg's thigh with a turn of its own about its Y axis.
    for (int leg = 0; leg < T::c_legCount; ++leg) {
      anAnimationActorNodeData* thigh = tank.GetLeg(leg).GetNode(0);
      // The marks are 0.1, 0.2, 0.3 and 0.4 on top of the bind rotation, so no two legs look alike
      // and none looks unmarked.
      thigh->transform.SetRotation(gmSpiderTankIKChain::BindRotation(thigh) * mlQuaternion(mlAxis::Y, 0.1f * (leg + 1)));
    }
    const mlVector3D target = mlVector3D(5, 5, 0) + start.TransformVector(mlVector3D(c.x, c.y, 0));
    tank.FlipFacingDirectionTowards(target);
    // The turn is multiplied on the right, which applies it about the body's own Z axis after the
    // starting orientation.
    const mlQuaternion expected = start * mlQuaternion(mlAxis::Z, c.turn);
    EXPECT_NEAR(Angle(tank.GetOrientation().TransformVectorX(), expected.TransformVectorX()), 0.0f, 1e-3f);
    for (int leg = 0; leg < T::c_legCount; ++leg) {
      const mlEulerAngles e = mlEulerAnglesFromQuaternion(tank.GetLeg(leg).GetJointRotation(0));
      // A leg that takes over from leg 1 must show 0.2. The tolerance of 0.02 is far below the 0.1
      // between marks, so a wrong neighbour cannot pass.
      EXPECT_NEAR(e.y, 0.1f * (c.from[leg] + 1), 0.02f) << "leg " << leg;
    }
    // After a flip the tank counts as not yet updated.
    EXPECT_FALSE(tank.IsUpdatedOnce());
  }
}

TEST_F(SpiderTank, AQuarterTurnLeavesTheFeetAndTheTurretWhereTheyAreInTheWorld) {
  // Targets straight to either side, so both quarter turns are tried.
  for (const float side : {-10.0f, 10.0f}) {
    SCOPED_TRACE(side);
    T& tank = MakeTank();
    // Bend each leg its own way and turn the turret.
    for (int leg = 0; leg < T::c_legCount; ++leg) {
      tank.GetLeg(leg).GetNode(0)->transform.SetRotation(gmSpiderTankIKChain::BindRotation(tank.GetLeg(leg).GetNode(0)) *
                                                         mlQuaternion(mlAxis::Y, -0.05f * (leg + 1)));
      tank.GetLeg(leg).GetNode(1)->transform.SetRotation(mlQuaternion(mlAxis::Y, 0.2f + 0.1f * leg));
    }
    tank.GetTurretNode()->transform.SetRotation(mlQuaternion(mlAxis::Z, 0.7f));
    mlVector3D before[4];
    // The foot tips and the turret's world orientation are recorded before the flip, as it changes
    // both the body's orientation and the legs' poses.
    for (int leg = 0; leg < T::c_legCount; ++leg) before[leg] = FootTip(tank, leg);
    const mlQuaternion turret = tank.GetAnimationActor()->GetWorldSpaceOrientation(tank.GetTurretNode());
    tank.FlipFacingDirectionTowards(mlVector3D(0, side, 0));
    // Every tip is where one of the old tips was.
    for (int leg = 0; leg < T::c_legCount; ++leg) {
      float nearest = 1e9f;
      // The legs trade places, so a tip is compared with all four old ones and the nearest is
      // taken. The distance is squared: the limit of 1e-4 means 0.01 units.
      for (const mlVector3D& b : before) nearest = std::fmin(nearest, (FootTip(tank, leg) - b).MagnitudeSquared());
      EXPECT_LT(nearest, 1e-4f) << "leg " << leg;
    }
    const mlQuaternion after = tank.GetAnimationActor()->GetWorldSpaceOrientation(tank.GetTurretNode());
    // The dot product of two unit quaternions is 1 or -1 when they stand for the same orientation,
    // hence the absolute value.
    EXPECT_NEAR(std::fabs(after.w * turret.w + after.x * turret.x + after.y * turret.y + after.z * turret.z), 1.0f, 1e-4f);
    EXPECT_NEAR(Angle(tank.GetOrientation().TransformVectorX(), mlVector3D(0, side, 0)), 0.0f, 1e-3f);
  }
}

TEST_F(SpiderTank, TheBodyHeightFollowsTheMeanOfTheContactsByAQuarterAFrameAndStaysWithoutAny) {
  const struct {
    int legs;  // the legs with ground under them: the first `legs` of the front left, front right, back right order
    float ground;
  } cases[] = {{0, -3.0f}, {1, -1.0f}, {2, -3.0f}, {3, 2.0f}, {4, -0.6f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.legs);
    // Ground under the chosen feet only, all the same height.
    const int legs = c.legs;
    const float ground = c.ground;
    // The callback says whether there is ground at a point and writes its height. It works out the
    // leg from the quadrant: positive x is the front, positive y the left.
    Ground([legs, ground](float x, float y, float& h) {
      const int leg = x > 0 ? (y > 0 ? 0 : 1) : (y > 0 ? 2 : 3);
      // Translates the order of the cases into leg numbers: with three legs, 0, 1 and 3 have
      // ground and the back left one has none.
      const int order[4] = {0, 1, 3, 2};
      for (int i = 0; i < legs; ++i)
        if (order[i] == leg) {
          h = ground;
          return true;
        }
      return false;
    });
    T& tank = MakeTank();
    float z = tank.GetPosition().z;
    for (int frame = 0; frame < 20; ++frame) {
      Frame(tank);
      const float now = tank.GetPosition().z;
      ASSERT_EQ(static_cast<int>(tank.GetGroundPoints().size()), legs) << frame;
      if (legs == 0) {
        EXPECT_EQ(now, 0.0f);
      } else {
        float mean = 0.0f;
        for (const mlVector3D& p : tank.GetGroundPoints()) mean += p.z;
        mean /= static_cast<float>(legs);
        // At most a quarter unit a frame, with a little room for rounding.
        EXPECT_LE(std::fabs(now - z), 0.25f + 1e-5f) << frame;
        // Towards the mean: never past it.
        EXPECT_LE(std::fabs(now - mean), std::fabs(z - mean) + 1e-5f) << frame;
      }
      z = now;
    }
    // Twenty frames allow up to 5 units of movement, enough for the largest height here, 3 units
    // down.
    if (legs > 0) EXPECT_NEAR(z, ground, 0.3f);
  }
}

TEST_F(SpiderTank, AContactCountsWithinTwelveUnitsOfTheProbedPoint) {
  const struct {
    float ground;
    // The values straddle both limits. Downwards -11.9 counts and exactly -12.0 does not, so that
    // limit is itself outside; upwards the change lies between 6.4 and 6.6.
    bool contact;
  } cases[] = {{-11.9f, true}, {-12.0f, false}, {-13.0f, false}, {0.0f, true}, {6.4f, true}, {6.6f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ground);
    FlatGround(c.ground);
    T& tank = MakeTank();
    tank.UpdateGroundPositions();
    for (int leg = 0; leg < T::c_legCount; ++leg) {
      EXPECT_EQ(tank.GetGroundContact(leg).onGround, c.contact) << leg;
      if (c.contact) EXPECT_NEAR(tank.GetGroundContact(leg).position.z, c.ground, 1e-4f);
    }
  }
}

TEST_F(SpiderTank, ThreeContactsTiltThroughThemInLegOrderAndFourThroughTheMidpointOfTheLastTwo) {
  // A slope rising along x, with no ground under one chosen leg.
  for (const int missing : {-1, 0, 1, 2, 3}) {
    SCOPED_TRACE(missing);
    Ground([missing](float x, float y, float& h) {
      const int leg = x > 0 ? (y > 0 ? 0 : 1) : (y > 0 ? 2 : 3);
      h = 0.25f * x;
      return leg != missing;
    });
    T& tank = MakeTank();
    tank.UpdateGroundPositions();
    std::vector<mlVector3D> contacts;
    for (int leg = 0; leg < T::c_legCount; ++leg)
      if (leg != missing) contacts.push_back(tank.GetGroundContact(leg).position);
    ASSERT_EQ(tank.GetGroundPoints().size(), contacts.size());
    // Taken before the tilt, as the lean is measured against the orientation the body had then.
    const mlVector3D zBefore = tank.GetOrientation().TransformVectorZ();
    tank.UpdateActorTilt();
    // A plane needs three points. With four contacts the first two are used as they are, and the
    // third point is halfway between those of legs 2 and 3.
    const mlVector3D third = contacts.size() == 4 ? mlInterpolate(0.5f, contacts[2], contacts[3]) : contacts[2];
    for (int i = 0; i < 3; ++i) {
      const mlVector3D want = i < 2 ? contacts[static_cast<std::size_t>(i)] : third;
      EXPECT_NEAR((tank.GetTiltPoint(i) - want).MagnitudeSquared(), 0.0f, 1e-8f) << i;
    }
    // The body leans 1 per cent of the way to the plane's normal (-0.25, 0, 1) in one frame.
    const mlVector3D n = mlVector3D(-0.25f, 0.0f, 1.0f) * (1.0f / std::sqrt(1.0625f));
    const float before = Angle(zBefore, n);
    const float after = Angle(tank.GetOrientation().TransformVectorZ(), n);
    // On this slope the body starts about 0.245 radians from the normal and one call should leave
    // about 0.2425. The tolerance is well below that step, so a body that did not move fails.
    EXPECT_NEAR(after, 0.99f * before, 1e-4f);
  }
}

TEST_F(SpiderTank, TwoContactsLeaveTheTiltAlone) {
  Ground([](float x, float, float& h) {
    h = 0.25f * x;
    // Ground under the front half alone gives two contacts. They fix a line, and many planes pass
    // through one line, so there is no tilt to take from them.
    return x > 0;
  });
  T& tank = MakeTank();
  tank.UpdateGroundPositions();
  ASSERT_EQ(tank.GetGroundPoints().size(), 2u);
  tank.UpdateActorTilt();
  const mlQuaternion q = tank.GetOrientation();
  // Compared exactly: the orientation must be left untouched, not merely come out close to level.
  EXPECT_EQ(q.w, 1.0f);
  EXPECT_EQ(q.y, 0.0f);
}

}  // namespace spiderTankActorTest
