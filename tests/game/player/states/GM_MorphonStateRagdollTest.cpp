// The ragdoll states over a host of the test's own and a ragdoll the test puts in the manager's pool: when the
// robot gets up and how it stands, the impacts' damage, the pushes, the death sequence with and without a
// revive, the home world's fling and recovery, and the robot with no ragdoll to be had.
#include "animation/AN_AnimationManager.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/environment/weather/GM_FullScreenEffectsManager.h"
#include "game/player/abilities/GM_GizmiteAbility.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/states/GM_MorphonStateFerronisRagdoll.h"
#include "game/player/states/GM_MorphonStateFerronisRecover.h"
#include "game/player/states/GM_MorphonStateHost.h"
#include "game/player/states/GM_MorphonStateMachine.h"
#include "game/player/states/GM_MorphonStateRagdoll.h"
#include "game/player/sidekick/GM_SidekickActor.h"
#include "game/weapons/ragdoll/GM_AnimationControllerRagdoll.h"
#include "game/weapons/ragdoll/GM_RagDoll.h"
#include "game/weapons/ragdoll/GM_RagDollManager.h"
#include "tests/support/TS_RobotFigures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace ragdollTest {

constexpr float kPi = 3.14159265f;

// Answers the states' questions from plain fields a test can set, and keeps their requests in log,
// placements, damages and scales for checking afterwards. State changes go straight on to the
// machine, so a state that asks for another really gets it.
class Host : public gmMorphonStateHost {
 public:
  void SetState(int state) override { machine->SetState(state); }
  int GetCurrentState() const override { return machine->GetCurrentState(); }
  // A value of 0 or more hides the machine's own previous state, so a test can claim the robot
  // came from a form it never entered; -1 lets the real one through.
  int GetPreviousState() const override { return previous >= 0 ? previous : machine->GetPreviousState(); }
  mlVector3D GetPosition() const override { return position; }
  mlQuaternion GetOrientation() const override { return orientation; }
  void SetPlacement(const mlVector3D& p, const mlQuaternion& o) override {
    position = p;
    orientation = o;
    placements.push_back(p);
  }
  void FadeInAnimation(const char* name, float time) override {
    log.push_back(std::string("in ") + name + " " + std::to_string(time));
  }
  void SetAnimationPlayback(const char* name, float speed, bool) override {
    log.push_back(std::string("speed ") + name + " " + std::to_string(speed));
  }
  void EnableCollision(bool on, bool) override { log.push_back(on ? "collision on" : "collision off"); }
  void HookAt(const char* name, const mlVector3D&) override { log.push_back(name); }
  // The name is ignored: one flag and one percentage serve for both the front and the back get-up.
  bool AnimationInControl(const char*) const override { return getUpPlaying; }
  float GetAnimationPercent(const char*) const override { return getUpPercent; }
  float HeightAboveGround() const override { return height; }
  void TakeDamage(const gmDamageDetails& damage) override { damages.push_back(damage); }
  gmAnimationControllerRagdoll* RagdollController() const override { return controller.get(); }
  // At 0 the unscaled clock runs with the frame's own step; a positive value is returned for each
  // call whatever the step, which lets a test slow the world but not the clock.
  float UnscaledTimeStep(float dt) const override { return unscaled > 0.0f ? unscaled : dt; }
  void RequestTimeScale(int scale, float value) override { scales[scale] = value; }
  gmGizmiteAbility* FindGizmite(std::uint64_t id) const override { return id == (1ull << 45) ? revive : nullptr; }
  void SetRenderEffect(int effect) override { renderEffect = effect; }
  float MaxHealth() const override { return maxHealth; }
  gmSidekickActor* GetSidekick() const override { return sidekick; }

  gmMorphonStateMachine* machine = nullptr;
  std::unique_ptr<gmAnimationControllerRagdoll> controller = std::make_unique<gmAnimationControllerRagdoll>();
  mlVector3D position = mlVector3D(10.0f, 20.0f, 5.0f);
  mlQuaternion orientation = mlQuaternionIdentity;
  std::vector<mlVector3D> placements;
  std::vector<std::string> log;
  std::vector<gmDamageDetails> damages;
  bool getUpPlaying = false;
  float getUpPercent = 0.0f;
  float height = 0.0f;
  float unscaled = 0.0f;
  float scales[2] = {1.0f, 1.0f};
  gmGizmiteAbility* revive = nullptr;
  int renderEffect = -1;
  float maxHealth = 200.0f;
  int previous = -1;
  gmSidekickActor* sidekick = nullptr;
};

// A robot with the ragdoll states, a manager whose pool holds one ragdoll (or none).
class Ragdoll : public ::testing::Test {
 protected:
  void SetUp() override {
    data.host = &host;
    auto body = std::make_unique<gmRagDoll>();
    ragdoll = body.get();
    // The joints start as an upright column above the robot, 0.1 apart, so joint 5 is placed 0.5
    // above joint 0.
    for (int joint = 0; joint < ragdoll->GetJointCount(); ++joint)
      ragdoll->SetJointPosition(joint, host.position + mlVector3D(0.0f, 0.0f, 0.1f * static_cast<float>(joint)));
    manager.AddRagDoll(std::move(body));
    machine = std::make_unique<gmMorphonStateMachine>(data);
    // Must come before the first SetState, because the host passes state queries on through this
    // pointer.
    host.machine = machine.get();
    machine->SetState(0);
  }
  void TearDown() override {
    // The machine goes first, while the host, data and manager its states refer to are still
    // alive. The mission status and episode are held outside the fixture and would carry over into
    // the next test, so they are put back to 0.
    machine.reset();
    gmMetaGame::GetEpisodeData()->SetMissionStatus(0);
    gmMetaGame::GetEpisodeData()->SetEpisode(0);
  }
  // The cast is unchecked, so the index has to be that of a ragdoll state; the tests use 10 and
  // 11.
  gmMorphonStateRagdoll& State(int index = 10) {
    return *static_cast<gmMorphonStateRagdoll*>(machine->GetState(index));
  }
  // The drift is applied in the animation slot, between the state's update and its post-update, so
  // the robot moves within the frame as it would under the ragdoll.
  void Frame(float dt, const mlVector3D& drift = mlVector3DZero) {
    machine->Run(dt, [&] { host.position = host.position + drift; });
  }
  // Frames until the robot has got up (Idle, or where Idle's first frame took it), or −1 after `limit`.
  int FramesToGetUp(float dt, int limit) {
    for (int frame = 1; frame <= limit; ++frame) {
      Frame(dt);
      if (machine->GetCurrentState() != 10) return frame;
    }
    return -1;
  }

  Host host;
  gmMorphonData data;
  gmRagDollManager manager;
  gmRagDoll* ragdoll = nullptr;
  std::unique_ptr<gmMorphonStateMachine> machine;
};

TEST_F(Ragdoll, ItGetsUpAfterRestingMovingOrSlidingLongEnough) {
  struct Case {
    const char* name;
    bool rest;
    bool slide;
    bool planetary;
    int frames;  // at 1/8 s
  };
  // Each count is one frame beyond the time limit: 4 steps of 0.125 s make the 0.5 s at rest, 80
  // make 10 s moving, 160 make 20 s moving on the planet and 24 make 3 s sliding. An eighth of a
  // second is exact in binary, so the sums have no rounding to shift the frame.
  for (const Case& c : {Case{"at rest", true, false, false, 5}, Case{"moving", false, false, false, 81},
                        Case{"moving, planetary", false, false, true, 161}, Case{"sliding", false, true, false, 25}}) {
    data.planetaryGravity = c.planetary;
    host.position = mlVector3D(13000.0f, 0.0f, 0.0f);  // outside the planet's surface
    machine->SetState(10);
    ASSERT_EQ(host.controller->GetRagDoll(), ragdoll) << c.name;
    ragdoll->atRest = c.rest ? 1 : 0;
    // Sliding takes half the joints in contact together with a low speed. The other cases have one
    // contact fewer and a speed of 3, so the resting case can get up early only because of atRest.
    ragdoll->jointContacts = c.slide ? ragdoll->GetJointCount() / 2 : ragdoll->GetJointCount() / 2 - 1;
    for (int joint = 0; joint < ragdoll->GetJointCount(); ++joint)
      ragdoll->SetJointVelocity(joint, mlVector3D(c.slide ? 0.5f : 3.0f, 0.0f, 0.0f));
    EXPECT_EQ(FramesToGetUp(0.125f, 400), c.frames) << c.name << " in state " << machine->GetCurrentState();
    EXPECT_TRUE(State().IsRecovering()) << c.name;
    // The pool holds a single ragdoll, so the next case could not get one if this one were kept.
    EXPECT_TRUE(manager.IsRagDollAvailable(0)) << c.name << ": the ragdoll went back";
  }
}

TEST_F(Ragdoll, TheGetUpWaitsForItsAnimationAndTheRecoveryOutlivesTheState) {
  machine->SetState(10);
  ragdoll->atRest = 1;
  host.getUpPlaying = true;
  host.getUpPercent = 0.5f;
  // Six frames make 0.75 s, past the half second at rest, so only the playing animation still
  // holds the state.
  for (int frame = 0; frame < 6; ++frame) Frame(0.125f);
  EXPECT_TRUE(State().IsRecovering());
  EXPECT_EQ(machine->GetCurrentState(), 10) << "the get-up is still playing";
  // The wait ends before the animation does: 0.5 held the robot back, 0.74 lets it go.
  host.getUpPercent = 0.74f;
  Frame(0.125f);
  EXPECT_EQ(machine->GetCurrentState(), 0);
  // The recovering flag may stay set after the state is left, so only the two together are ruled
  // out.
  EXPECT_FALSE(State().IsRecovering() && State().IsActive());
}

TEST_F(Ragdoll, FaceDownItStandsAheadAndOnItsBackItTurnsRound) {
  struct Case {
    const char* name;
    mlQuaternion body;
    int choice;
    float yaw;
    float ahead;
  };
  const mlQuaternion turned(mlVector3D(0.0f, 0.0f, 1.0f), 0.5f);
  const mlQuaternion onBack = turned * mlQuaternion(mlVector3D(1.0f, 0.0f, 0.0f), kPi);
  // Half a turn about the body's own X axis puts it on its back, which adds kPi to the yaw of 0.5
  // and drops the step ahead; face down, the yaw stays 0.5 and the robot stands 1.5 ahead.
  for (const Case& c : {Case{"face down", turned, 0, 0.5f, 1.5f}, Case{"on its back", onBack, 1, 0.5f + kPi, 0.0f}}) {
    host.position = mlVector3D(10.0f, 20.0f, 5.0f);
    host.height = 0.7f;  // lying above a slope's foot
    host.log.clear();
    machine->SetState(10);
    ragdoll->BoneTransform(5).SetRotation(c.body);
    ragdoll->atRest = 1;
    machine->GetState(10)->Stop(data);
    machine->SetState(0);
    EXPECT_EQ(State().GetGetUpChoice(), c.choice) << c.name;
    EXPECT_NEAR(data.feetAngle, c.yaw, 1e-5f) << c.name;
    EXPECT_NEAR(data.aimAngles.z, c.yaw, 1e-5f) << c.name;
    // Face down with yaw 0.5 this gives x = 10 + 1.5 × 0.878 = 11.316 and y = 20 + 1.5 × 0.479 =
    // 20.719. In both cases z is 5 less the height of 0.7, so 4.3.
    const mlVector3D expected(10.0f + c.ahead * std::cos(c.yaw), 20.0f + c.ahead * std::sin(c.yaw), 4.3f);
    EXPECT_NEAR(host.position.x, expected.x, 1e-4f) << c.name;
    EXPECT_NEAR(host.position.y, expected.y, 1e-4f) << c.name;
    EXPECT_NEAR(host.position.z, expected.z, 1e-4f) << c.name << ": the ground below";
    const std::string getUp = c.choice == 0 ? "in GetUpFront 0.250000" : "in GetUpBack 0.250000";
    EXPECT_NE(std::find(host.log.begin(), host.log.end(), getUp), host.log.end()) << c.name;
    // The collision shape is put on the fallen body first, then swept to the standing place.
    ASSERT_GE(host.placements.size(), 2u);
    const auto on = std::find(host.log.begin(), host.log.end(), "collision on");
    EXPECT_NE(on, host.log.end());
  }
  // Far above the ground (a ragdoll in the air), the robot stands where it is.
  host.position = mlVector3D(0.0f, 0.0f, 50.0f);
  // A height of 0.7 was taken off the robot's z above, but 150 is too far to drop, so z stays 50
  // instead of becoming -100.
  host.height = 150.0f;
  machine->SetState(10);
  ragdoll->BoneTransform(5).SetRotation(onBack);
  machine->SetState(0);
  EXPECT_NEAR(host.position.z, 50.0f, 1e-4f);
}

TEST_F(Ragdoll, FromTheVehicleFormItLiesOnItsBackAhead) {
  host.previous = 8;
  // A quarter turn about Z points the robot's X axis along world +Y, so the whole shift lands in
  // y, 20 to 21.8, while x stays 10.
  host.orientation = mlQuaternion(mlVector3D(0.0f, 0.0f, 1.0f), kPi / 2.0f);
  machine->SetState(10);
  EXPECT_NEAR(host.position.x, 10.0f, 1e-3f);
  EXPECT_NEAR(host.position.y, 21.8f, 1e-3f) << "1.8 along its X axis";
  // At speed 0 the get-up animation is held as a lying pose, and the fade of 0.01 s brings it in
  // almost at once.
  EXPECT_NE(std::find(host.log.begin(), host.log.end(), "speed GetUpBack 0.000000"), host.log.end());
  EXPECT_NE(std::find(host.log.begin(), host.log.end(), "in GetUpBack 0.010000"), host.log.end());
  // From the ground it does not.
  machine->SetState(0);
  host.previous = 0;
  host.position = mlVector3D(10.0f, 20.0f, 5.0f);
  machine->SetState(10);
  EXPECT_NEAR(host.position.y, 20.0f, 1e-4f);
}

TEST_F(Ragdoll, HardImpactsHurtUpToATwentiethOfTheMaximumHealth) {
  struct Case {
    float impact;
    bool planetary;
    bool fixed;
    float damage;  // 0 for none
  };
  // Damage equals the impact once that is above 4 and is capped at 200 / 20 = 10: 4 does nothing,
  // 4.5 costs 4.5 and 50 costs 10. Planetary gravity or a fixed joint cancels it altogether.
  for (const Case& c : {Case{3.0f, false, false, 0.0f}, Case{4.0f, false, false, 0.0f}, Case{4.5f, false, false, 4.5f},
                        Case{50.0f, false, false, 10.0f}, Case{-20.0f, false, false, 0.0f},
                        Case{50.0f, true, false, 0.0f}, Case{50.0f, false, true, 0.0f}}) {
    host.damages.clear();
    data.planetaryGravity = c.planetary;
    host.position = mlVector3D(13000.0f, 0.0f, 0.0f);
    machine->SetState(10);
    ragdoll->SetAnyJointFixed(c.fixed);
    ragdoll->collisionNormal = mlVector3D(0.0f, 0.0f, 1.0f);
    // A positive impact pushes against the contact normal, into the surface. The -20 case turns
    // the impulse along the normal, away from the surface, and must not hurt however large it is.
    ragdoll->collisionImpulse = mlVector3D(0.0f, 0.0f, -c.impact);
    State().HandleCollisionDamage(data);
    if (c.damage == 0.0f) {
      EXPECT_TRUE(host.damages.empty()) << c.impact;
    } else {
      ASSERT_EQ(host.damages.size(), 1u) << c.impact;
      EXPECT_FLOAT_EQ(host.damages[0].amount, c.damage);
      EXPECT_EQ(host.damages[0].hitType, 0x4000) << "fall damage, which never pushes";
      EXPECT_EQ(host.damages[0].weaponType, 67);
      EXPECT_FLOAT_EQ(host.damages[0].direction.z, -1.0f);
      // The push strength keeps the raw impact, so at 50 the damage is 10 but the strength is
      // still 50.
      EXPECT_FLOAT_EQ(host.damages[0].pushStrength, c.impact);
    }
    // The next case gets the same ragdoll back from the pool, so a joint left fixed would suppress
    // its damage too.
    ragdoll->SetAnyJointFixed(false);
    machine->SetState(0);
  }
}

TEST_F(Ragdoll, PushesGoByHitLocationAndATeleportMovesTheWholeBody) {
  machine->SetState(10);
  State().ApplyRagdollForce(data, mlVector3D(2400.0f, 0.0f, 0.0f), 2, mlVector3D(1.0f, 2.0f, 3.0f));
  // Location 3 becomes a single impact, split into length and direction: (0, 300, 400) has length
  // 500 and direction (0, 0.6, 0.8).
  State().ApplyRagdollForce(data, mlVector3D(0.0f, 300.0f, 400.0f), 3, mlVector3DZero);
  State().ApplyRagdollForce(data, mlVector3D(0.0f, 0.0f, 2500.0f), 0, mlVector3DZero);
  const auto& pushes = ragdoll->GetPushes();
  ASSERT_EQ(pushes.size(), 6u);
  EXPECT_EQ(pushes[0].kind, "explosion");
  EXPECT_FLOAT_EQ(pushes[0].strength, 2400.0f);
  EXPECT_FLOAT_EQ(pushes[0].vector.y, 2.0f);
  EXPECT_EQ(pushes[1].kind, "impact");
  EXPECT_FLOAT_EQ(pushes[1].strength, 500.0f);
  EXPECT_FLOAT_EQ(pushes[1].vector.z, 0.8f);
  // Location 0 pushes four joints, in this order, and each receives the full 2500 rather than a
  // share of it.
  const int joints[] = {12, 9, 7, 6};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(pushes[static_cast<std::size_t>(2 + i)].joint, joints[i]);
    EXPECT_FLOAT_EQ(pushes[static_cast<std::size_t>(2 + i)].vector.z, 2500.0f);
  }
  // Taken before the teleport as the reference: moving joint 0 to the target must carry the others
  // along by the same offset.
  const mlVector3D shape = ragdoll->GetJointPosition(5) - ragdoll->GetJointPosition(0);
  State().Teleport(data, mlVector3D(100.0f, 0.0f, 0.0f), mlQuaternionIdentity);
  EXPECT_FLOAT_EQ(ragdoll->GetJointPosition(0).x, 100.0f);
  EXPECT_FLOAT_EQ((ragdoll->GetJointPosition(5) - ragdoll->GetJointPosition(0)).z, shape.z) << "shape kept";
}

TEST_F(Ragdoll, WithoutARagdollItGetsUpAtOnceAndTheJointsAreLeftAlone) {
  gmRagDollManager empty;  // becomes the manager: its pool is empty
  host.sidekick = nullptr;
  data.worldVelocity = mlVector3D(5.0f, 0.0f, 0.0f);
  machine->SetState(10);
  EXPECT_EQ(host.controller->GetRagDoll(), nullptr);
  // With no ragdoll both queries answer true, and the robot doesn't wait out the half second at
  // rest that it needs with one.
  EXPECT_TRUE(State().RagdollStationary());
  EXPECT_TRUE(State().RagdollSliding());
  // Nothing is checked here but that the call returns with no ragdoll to push.
  State().ApplyRagdollForce(data, mlVector3D(1.0f, 0.0f, 0.0f), 0, mlVector3DZero);
  Frame(1.0f / 30.0f);
  EXPECT_EQ(machine->GetCurrentState(), 0) << "up in the first update";
  EXPECT_EQ(machine->GetPreviousState(), 10);
}

TEST_F(Ragdoll, ALinkedSidekickIsLetGoAndTheJointsCarryTheRobotsMotion) {
  anAnimationManager::Startup(500, 50, 50);
  ts::RobotFigures figures;
  if (!figures.Load({"Tinderlet"})) {
    // Startup has already run at this point, so the skip has to shut the manager down itself.
    anAnimationManager::Shutdown();
    GTEST_SKIP() << "no source folder";
  }
  gmMetaGame::GetProgressData()->SetSidekickAvailable(true);
  auto sidekickActor = std::make_unique<gmSidekickActor>(0);
  gmSidekickActor& sidekick = *sidekickActor;
  sidekick.SetState(gmSidekickActor::c_stateFusebond);
  ASSERT_EQ(sidekick.GetCurrentState(), gmSidekickActor::c_stateFusebond);
  host.sidekick = &sidekick;
  // Has to be set before the state is entered: the joints have this velocity straight after
  // SetState, before any frame has run.
  data.worldVelocity = mlVector3D(5.0f, 0.0f, -2.0f);
  machine->SetState(10);
  EXPECT_EQ(sidekick.GetCurrentState(), gmSidekickActor::c_stateFollow);
  EXPECT_FLOAT_EQ(ragdoll->GetJointVelocity(7).x, 5.0f);
  EXPECT_FLOAT_EQ(ragdoll->GetJointVelocity(12).z, -2.0f);
  EXPECT_EQ(State().GetAllowedGizmites(), 0u) << "no companion while ragdolled";
  Frame(0.1f);
  EXPECT_FLOAT_EQ(ragdoll->gravityStrength, 19.6f);
  // The host must let go of the sidekick before the actor is destroyed below. The actor, the
  // figures and the animation manager then go in the reverse order of their creation.
  host.sidekick = nullptr;
  EXPECT_FALSE(gmMetaGame::GetEpisodeData()->GetHeliantData()->IsSidekickConnected()) << "the link ended";
  sidekickActor.reset();
  figures.Release();
  anAnimationManager::Shutdown();
  // TearDown doesn't reset this flag, which is held outside the fixture, so the test puts it back
  // itself.
  gmMetaGame::GetProgressData()->SetSidekickAvailable(false);
}

TEST_F(Ragdoll, TheDeathSequenceRunsOnTheUnscaledClockAndEndsInARevive) {
  gmGizmiteAbility revive(1ull << 45);
  host.revive = &revive;
  gmMetaGame::GetEpisodeData()->SetMissionStatus(1);
  machine->SetState(10);
  ragdoll->atRest = 1;
  host.unscaled = 0.1f;
  // The world runs at a tenth: each update passes 0.01 s, the sequence counts 0.1 s.
  for (int frame = 0; frame < 60; ++frame) Frame(0.01f);
  EXPECT_TRUE(State().IsDeathSequence());
  EXPECT_TRUE(State().PullbackStarted());
  EXPECT_FLOAT_EQ(host.scales[1], 0.1f) << "the world slowed";
  // Sixty steps of 0.01 s are 0.6 s at rest, more than the half second after which the robot
  // normally gets up, so it is the death sequence that keeps it down.
  EXPECT_EQ(machine->GetCurrentState(), 10);
  EXPECT_EQ(gmMetaGame::GetEpisodeData()->GetMissionStatus(), 1) << "5.9 s at rest is not yet 6";
  // Two more steps of 0.1 s on the unscaled clock take the count from 5.9 s past the 6 s limit,
  // though the world itself moves on by only 0.02 s.
  Frame(0.01f);
  Frame(0.01f);
  EXPECT_EQ(gmMetaGame::GetEpisodeData()->GetMissionStatus(), 0) << "the mission restarts";
  EXPECT_EQ(revive.GetCurrentChargeSegment(), 0);
  EXPECT_FLOAT_EQ(revive.GetChargePercentage(), 0.0f) << "the revive is spent";
  EXPECT_EQ(host.renderEffect, 16);
  EXPECT_FLOAT_EQ(host.scales[0], 1.0f);
  EXPECT_FLOAT_EQ(host.scales[1], 1.0f);
  Frame(0.01f);
  EXPECT_EQ(machine->GetCurrentState(), 0) << "and the robot gets up at once";
  // The ability is local to this test while the host lives on into TearDown, so the pointer is
  // cleared first.
  host.revive = nullptr;
}

TEST_F(Ragdoll, WithoutAReviveTheMissionFails) {
  gmGizmiteAbility spent(1ull << 45);
  // With no segment and no charge left the ability counts as no revive at all, so both passes of
  // the loop must end alike.
  spent.SetCurrentChargeSegment(0);
  spent.SetChargePercentage(0.0f);
  // The cast gives both entries one type; a bare nullptr beside &spent would leave the list's type
  // undeducible.
  for (gmGizmiteAbility* revive : {static_cast<gmGizmiteAbility*>(nullptr), &spent}) {
    host.revive = revive;
    gmMetaGame::GetEpisodeData()->SetMissionStatus(1);
    machine->SetState(10);
    // No rest, no contacts and a speed of 4 rule out both shorter waits, leaving the limit for a
    // moving body.
    ragdoll->atRest = 0;
    ragdoll->jointContacts = 0;
    for (int joint = 0; joint < ragdoll->GetJointCount(); ++joint)
      ragdoll->SetJointVelocity(joint, mlVector3D(4.0f, 0.0f, 0.0f));
    // Moving, the sequence lasts 15 s of the unscaled clock.
    for (int frame = 0; frame < 149; ++frame) Frame(0.1f);
    EXPECT_EQ(gmMetaGame::GetEpisodeData()->GetMissionStatus(), 1);
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_EQ(gmMetaGame::GetEpisodeData()->GetMissionStatus(), 2);
    EXPECT_FALSE(State().PullbackStarted());
    gmMetaGame::GetEpisodeData()->SetMissionStatus(0);
    machine->SetState(0);
  }
  host.revive = nullptr;
}

TEST_F(Ragdoll, OnThePlanetTheRagdollIsLiftedAndTheHomeWorldOneFlungAndCaught) {
  data.planetaryGravity = true;
  // The ordinary ragdoll inside the surface goes to the recovery at radius 12200.
  host.position = mlVector3D(0.0f, 0.0f, 12000.0f);
  machine->SetState(10);
  ragdoll->atRest = 0;
  Frame(0.1f);
  EXPECT_EQ(machine->GetCurrentState(), 25);
  // The lift goes along the line from the planet's centre, here the z axis, so 12000 becomes 12200
  // in z.
  EXPECT_NEAR(host.position.z, 12200.0f, 0.01f);
  // The recovery waits half a second, then rises, and beyond 12550 hands over to the powered glide.
  auto& recover = *static_cast<gmMorphonStateFerronisRecover*>(machine->GetState(25));
  EXPECT_FLOAT_EQ(recover.GetWaitTimer(), 0.5f);
  machine->SetState(0);
  // The home-world ragdoll falling inwards inside 12200 is flung along the side at 20000.
  host.position = mlVector3D(12100.0f, 0.0f, 0.0f);
  machine->SetState(11);
  EXPECT_FLOAT_EQ(State(11).GetRagdollGravity(), 5000.0f);
  EXPECT_EQ(State(11).GetCameraScriptType(), 19);
  // The drift takes the radius from 12100 to 12099 within the frame, which is the inward motion
  // that sets off the fling.
  Frame(0.1f, mlVector3D(-1.0f, 0.0f, 0.0f));
  EXPECT_TRUE(State(11).IsLaunched());
  const mlVector3D fling = ragdoll->GetJointVelocity(0);
  // The speed is nearly all sideways: its length is 20000, and the small positive x points away
  // from the centre.
  EXPECT_NEAR(fling.Magnitude(), 20000.0f, 1.0f);
  EXPECT_GT(fling.x, 0.0f) << "outwards a little";
  EXPECT_EQ(machine->GetCurrentState(), 11);
  // Coming back in inside 18000, it is caught at exactly 18000 in the powered glide.
  host.position = mlVector3D(17000.0f, 0.0f, 0.0f);
  // The frame moves the robot from 17000 in to 16990, and it is then set on the 18000 sphere
  // rather than left where it was caught.
  Frame(0.1f, mlVector3D(-10.0f, 0.0f, 0.0f));
  EXPECT_EQ(machine->GetCurrentState(), 19);
  EXPECT_NEAR(host.position.x, 18000.0f, 0.01f);
}

}  // namespace ragdollTest
