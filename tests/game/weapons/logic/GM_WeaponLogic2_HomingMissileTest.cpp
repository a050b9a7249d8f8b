// The homing missile's motion: its straight launch and the turn it is allowed while launching, homing under
// the turn limit, the three manoeuvres drawn when the target falls behind and their lengths, braking while
// turning and the speed's floor, a target that dies or is cleared in flight, and the flight's end.
#include "game/weapons/logic/GM_WeaponLogic2_HomingMissile.h"

#include "collision/PL_CollisionHelper.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/flow/UT_RandomSeed.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_HomingMissile.h"
#include "game/weapons/logic/GM_PathEstimator_Straight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace homingMissileLogicTest {

using HM = gmWeaponLogic2_HomingMissile;
// Radians in one degree: multiply by it to get radians, divide by it to get degrees.
constexpr float kDegree = std::numbers::pi_v<float> / 180.0f;

// A creature standing where it is put, alive while its body has health.
class Target : public gmCreatureBase {
 public:
  // The base is built before body exists, so it gets a null actor first, and body is attached once
  // it has been constructed and given health.
  explicit Target(const mlVector3D& place) : gmCreatureBase(nullptr, 0x400), at(place) {
    body.SetHealth(100.0f);
    SetActor(&body);
  }
  // Members are destroyed before the base class, so the actor is detached here, while body still
  // exists, and the base is not left pointing at a dead object.
  ~Target() override { SetActor(nullptr); }
  mlVector3D GetPosition() const override { return at; }
  void Kill() { body.SetHealth(0.0f); }

  gmActorBase body;
  mlVector3D at;
};

float AngleBetween(const mlVector3D& a, const mlVector3D& b) {
  // The product of two vectors is their dot product. Rounding can push the cosine of parallel
  // vectors just past 1, where acos gives NaN, hence the clamp. The angle is in radians from 0 to
  // pi, without a sign, and neither vector may be zero because their lengths divide.
  return std::acos(std::clamp(a * b / std::sqrt(a.MagnitudeSquared() * b.MagnitudeSquared()), -1.0f, 1.0f));
}

class HomingMissile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The generator is pointed at the fixture's own word, so a test can choose the next draw and
    // can see whether one was made.
    SetRandomSeedWord([] { return &s_word; });
    logic.SetCollisionHelper(&helper);
    // The range is far beyond what these flights cover, so that running out of it does not end
    // them; the test of the flight's end shortens it itself.
    tuning.maxTravelDistance = 100000.0f;
    logic.SetLogicAttribute(&tuning);
  }
  void TearDown() override { SetRandomSeedWord(nullptr); }
  void Fire() {
    logic.Init();
    logic.SetPositionAndOrientation(mlVector3DZero, mlQuaternionIdentity);
    logic.SetActive(true);
  }
  // Through the launch in five frames of an eighth of a second, no target set.
  void Launch() {
    Fire();
    // Five frames make 0.625 s, past the launch timer of 0.5 s, and at 80 units a second they
    // leave the missile 50 units along +x.
    for (int i = 0; i < 5; ++i) logic.Update(0.125f);
    // A failed ASSERT returns from this helper alone; the calling test carries on.
    ASSERT_EQ(logic.GetState(), HM::State_Homing);
  }
  // The next draw of the shared generator gives the choice.
  static void NextChoice(int choice) {
    // Tries seed words from 0 until the generator's next step, scaled from its upper 16 bits to 0,
    // 1 or 2, gives the choice. Word 0 steps to 1013904223, whose upper half is 15470; 3 x 15470 /
    // 65536 is 0, so choice 0 is found at once. A choice outside 0 to 2 would search forever.
    for (std::uint32_t word = 0;; ++word) {
      const std::uint32_t next = word * 1664525u + 1013904223u;
      if (static_cast<int>((3u * (next >> 16)) / 65536u) == choice) {
        s_word = word;
        return;
      }
    }
  }
  mlVector3D Forward() const { return logic.GetMatrix().row0; }
  // Puts the target behind the missile, at the cosine given between the nose and the way to it.
  void TargetAtCosine(Target& target, float cosine) {
    // The sine completes a unit vector, so the target is 50 units away whatever the cosine. The
    // offset is in world axes, so the angle is right only while the nose points along +x, as it
    // does after an unsteered launch.
    const float sine = std::sqrt(1.0f - cosine * cosine);
    target.at = logic.GetPosition() + mlVector3D(cosine, sine, 0.0f) * 50.0f;
  }

  // Static, so that the captureless lambda in SetUp and NextChoice can reach it. Its value carries
  // over between tests, so a test that needs a certain draw calls NextChoice first.
  static inline std::uint32_t s_word = 0;
  plCollisionHelper helper;
  gmWeaponLogicAttribute_HomingMissile tuning;
  HM logic;
};

TEST_F(HomingMissile, WithoutATargetItFliesStraightHalfASecondAtItsStartingSpeedThenAcceleratesToItsMaximum) {
  Fire();
  EXPECT_EQ(logic.GetState(), HM::State_Launch);
  EXPECT_EQ(logic.GetTimer(), 0.5f);
  EXPECT_EQ(logic.GetPathEstimator(), &c_straightPathEstimator);
  float x = 0.0f;
  for (int frame = 1; frame <= 5; ++frame) {
    logic.Update(0.125f);
    x += 80.0f * 0.125f;
    EXPECT_EQ(logic.GetSpeed(), 80.0f) << frame;
    EXPECT_NEAR(logic.GetPosition().x, x, 1e-3f) << frame;
  }
  EXPECT_EQ(logic.GetState(), HM::State_Homing) << "past the half second";
  logic.Update(0.125f);
  EXPECT_EQ(logic.GetSpeed(), 92.5f) << "accelerating at 100";
  // From 92.5 the speed gains 12.5 a frame and meets the maximum of 400 on the 25th frame; the
  // remaining frames show that it stays there.
  for (int frame = 0; frame < 40; ++frame) logic.Update(0.125f);
  EXPECT_EQ(logic.GetSpeed(), 400.0f);
  EXPECT_EQ(logic.GetPosition().y, 0.0f);
  EXPECT_EQ(logic.GetPosition().z, 0.0f);
  EXPECT_EQ(logic.GetVelocity().x, 400.0f);
  EXPECT_TRUE(logic.IsActive());

  // At 10 units a frame, three launch frames cover 30 exactly and the fourth goes past, so the
  // flight ends when the range is exceeded, not when it is met.
  tuning.maxTravelDistance = 30.0f;
  Fire();
  for (int frame = 1; frame <= 3; ++frame) logic.Update(0.125f);
  EXPECT_TRUE(logic.IsActive()) << "exactly its range";
  logic.Update(0.125f);
  EXPECT_FALSE(logic.IsActive());
}

TEST_F(HomingMissile, TheTurnAllowedWhileLaunchingGrowsFromNoneAtThreeEighthsToTheFullTurnAtTheEnd) {
  tuning.turnDegree = 30.0f * kDegree;
  // So far away that the missile's own movement hardly changes the bearing, which stays 90 degrees
  // off the launch heading. At 60 degrees there is still turning left to do, so the flat last step
  // is not an arrival.
  Target target({0.0f, 100000.0f, 0.0f});
  Fire();
  logic.SetTarget(&target);
  // Running totals in degrees. The turn allowed is 30 x (1 - time left / 0.375): with 0.25 s left
  // it is 10, with 0.125 s left 20 and at zero 30, which add up to 10, 30 and 60.
  const float expected[] = {0.0f, 10.0f, 30.0f, 60.0f, 60.0f};
  for (int frame = 0; frame < 5; ++frame) {
    logic.Update(0.125f);
    EXPECT_NEAR(AngleBetween(Forward(), mlVectorX) / kDegree, expected[frame], 0.5f) << "frame " << frame + 1;
  }
  EXPECT_EQ(logic.GetSpeed(), 80.0f) << "the launch keeps its speed while it turns";
}

TEST_F(HomingMissile, ATargetBehindDrawsAManoeuvreWhileOneJustAheadOfThatIsSteeredTowards) {
  const struct {
    int choice;
    HM::State state;
    float timer;
  } draws[] = {
      {0, HM::State_Manoeuvre, 0.7f},
      {1, HM::State_Manoeuvre, 0.7f},
      {2, HM::State_StraightRun, 0.3f},
  };
  for (const auto& draw : draws) {
    Launch();
    Target target(mlVector3DZero);
    TargetAtCosine(target, -1.0f);
    logic.SetTarget(&target);
    // Set right before the update that draws, because any draw in between would move the word on.
    // The flight is some 50 units long here, short of 80, so the straight run gets the longer 0.3
    // s.
    NextChoice(draw.choice);
    logic.Update(0.125f);
    EXPECT_EQ(logic.GetState(), draw.state) << draw.choice;
    EXPECT_EQ(logic.GetTimer(), draw.timer) << draw.choice;
    EXPECT_EQ(Forward().x, 1.0f) << "not turned in the frame it chose";
    EXPECT_EQ(logic.GetSpeed(), 92.5f) << "still accelerating";
  }
  // Each of these lies further off the nose than one frame's turn, so the turn made equals the
  // limit. The tightest is 0.9, about 25.8 degrees away.
  for (float cosine : {-0.49f, 0.0f, 0.9f}) {
    Launch();
    Target target(mlVector3DZero);
    TargetAtCosine(target, cosine);
    logic.SetTarget(&target);
    const std::uint32_t word = s_word;
    logic.Update(0.125f);
    EXPECT_EQ(logic.GetState(), HM::State_Homing) << cosine;
    EXPECT_EQ(s_word, word) << "no draw";
    EXPECT_NEAR(AngleBetween(Forward(), mlVectorX), tuning.turnDegree, 1e-3f) << cosine;
  }
  Launch();
  Target target(mlVector3DZero);
  // Together with -0.49 above, this brackets the limit for a target behind between about 119.3 and
  // 120.7 degrees off the nose.
  TargetAtCosine(target, -0.51f);
  logic.SetTarget(&target);
  NextChoice(0);
  logic.Update(0.125f);
  EXPECT_EQ(logic.GetState(), HM::State_Manoeuvre);
}

TEST_F(HomingMissile, AStraightRunChosenBeforeEightyUnitsLastsThreeTenthsAndFromEightyTwoTenths) {
  const struct {
    float startingSpeed;
    float timer;
  } cases[] = {{79.9f, 0.3f}, {80.0f, 0.2f}};
  for (const auto& c : cases) {
    tuning.startingSpeed = c.startingSpeed;
    Fire();
    // Two half-second frames of launch at the starting speed: the distance is that speed.
    logic.Update(0.5f);
    logic.Update(0.5f);
    ASSERT_EQ(logic.GetDistance(), c.startingSpeed);
    Target target(mlVector3DZero);
    TargetAtCosine(target, -1.0f);
    logic.SetTarget(&target);
    NextChoice(2);
    // Even this short frame flies about 0.8 units, which would carry the 79.9 case past 80. It
    // still gets 0.3 s, so the distance is judged as it was before the frame's move.
    logic.Update(0.01f);
    EXPECT_EQ(logic.GetState(), HM::State_StraightRun);
    EXPECT_EQ(logic.GetTimer(), c.timer) << c.startingSpeed;
  }
}

TEST_F(HomingMissile, AManoeuvreFromTopSpeedBrakesToAboutTwoHundredAndNinetyFiveAndReacquiresForASecond) {
  Launch();
  for (int frame = 0; frame < 30; ++frame) logic.Update(0.125f);
  ASSERT_EQ(logic.GetSpeed(), 400.0f);
  Target target(mlVector3DZero);
  TargetAtCosine(target, -1.0f);
  // A target exactly behind leaves the plane of the turn undefined; one unit to the side settles
  // it.
  target.at.y += 1.0f;
  logic.SetTarget(&target);
  NextChoice(0);
  // A frame of no length makes the choice without using up any time, so the manoeuvre starts with
  // its full timer and at top speed.
  logic.Update(0.0f);
  ASSERT_EQ(logic.GetState(), HM::State_Manoeuvre);
  // A 64th of a second is exact in binary, so elapsed gathers no rounding error. The 0.7 s last
  // 44.8 frames: 44 are counted, 0.6875 s, and the 45th ends the manoeuvre.
  const float dt = 1.0f / 64.0f;
  float elapsed = 0.0f;
  mlVector3D heading = Forward();
  while (logic.GetState() == HM::State_Manoeuvre) {
    logic.Update(dt);
    // The update that times out has already changed state, so it is left out of the braking and
    // turning checks.
    if (logic.GetState() != HM::State_Manoeuvre) break;
    elapsed += dt;
    EXPECT_NEAR(logic.GetSpeed(), 400.0f - 150.0f * elapsed, 1e-2f);
    EXPECT_NEAR(AngleBetween(Forward(), heading), tuning.loTurnDegree, 1e-3f) << "the stored turn every frame";
    heading = Forward();
  }
  EXPECT_NEAR(elapsed, 0.7f, dt);
  EXPECT_NEAR(logic.GetSpeed(), 295.0f, 250.0f * dt) << "within a frame of 0.7 s of braking";
  EXPECT_EQ(logic.GetState(), HM::State_Reacquire);
  EXPECT_EQ(logic.GetTimer(), 1.0f);
  const float before = logic.GetSpeed();
  logic.Update(dt);
  EXPECT_NEAR(logic.GetSpeed(), before - 150.0f * dt, 1e-3f) << "re-acquiring brakes";
}

TEST_F(HomingMissile, CirclingATargetBehindItNeverFliesSlowerThanSixtyNorFasterThanItsMaximum) {
  // At one degree a frame, a manoeuvre of about 42 frames turns the nose some 42 degrees, far from
  // enough to bring it round to the target.
  tuning.loTurnDegree = 1.0f * kDegree;
  Launch();
  Target target(mlVector3DZero);
  TargetAtCosine(target, -1.0f);
  target.at.z += 2.0f;
  logic.SetTarget(&target);
  // Both extremes start outside the speeds expected, so the first frame replaces them.
  float lowest = 1000.0f;
  float highest = 0.0f;
  int manoeuvres = 0;
  HM::State last = logic.GetState();
  for (int frame = 0; frame < 2000; ++frame) {
    logic.Update(1.0f / 60.0f);
    lowest = std::min(lowest, logic.GetSpeed());
    highest = std::max(highest, logic.GetSpeed());
    // Counts entries into the state, not the frames spent in it.
    if (logic.GetState() == HM::State_Manoeuvre && last != HM::State_Manoeuvre) ++manoeuvres;
    last = logic.GetState();
    // Keep it behind: the target follows the missile's tail.
    if (logic.GetState() == HM::State_Homing) target.at = logic.GetPosition() - Forward() * 50.0f;
  }
  EXPECT_GT(manoeuvres, 3);
  // Equality, not a bound: braking must actually reach the floor of 60 and be held there.
  EXPECT_EQ(lowest, 60.0f);
  EXPECT_LE(highest, 400.0f);
}

TEST_F(HomingMissile, ATargetDyingMidManoeuvreLetsTheTurnsAndTimeOutsRunButNoMoreSteering) {
  Launch();
  Target target(mlVector3DZero);
  TargetAtCosine(target, -1.0f);
  target.at.y += 1.0f;
  logic.SetTarget(&target);
  NextChoice(1);
  logic.Update(0.0f);
  ASSERT_EQ(logic.GetState(), HM::State_Manoeuvre);
  // Killed after the turn has been chosen and stored, and left set as the target, so the logic has
  // to notice the death by itself.
  target.Kill();
  mlVector3D heading = Forward();
  int frames = 0;
  while (logic.GetState() == HM::State_Manoeuvre && frames < 100) {
    logic.Update(0.1f);
    if (logic.GetState() == HM::State_Manoeuvre)
      EXPECT_NEAR(AngleBetween(Forward(), heading), tuning.loTurnDegree, 1e-3f) << "still turning";
    heading = Forward();
    ++frames;
  }
  EXPECT_EQ(frames, 7) << "the manoeuvre times out";
  // Twelve frames make 1.2 s: they outlast the 1.0 s of re-acquiring and run on into homing, so
  // both states are checked for steering.
  for (int frame = 0; frame < 12; ++frame) {
    const mlVector3D before = Forward();
    logic.Update(0.1f);
    EXPECT_EQ(Forward().x, before.x) << "no steering in state " << logic.GetState();
    EXPECT_EQ(Forward().y, before.y);
  }
  EXPECT_EQ(logic.GetState(), HM::State_Homing) << "re-acquiring timed out too";
}

TEST_F(HomingMissile, AStraightRunWhoseTargetWasClearedTakesTheThirdChoiceAndKeepsThePreviousTurn) {
  Launch();
  Target target(mlVector3DZero);
  TargetAtCosine(target, -1.0f);
  logic.SetTarget(&target);
  NextChoice(2);
  logic.Update(0.0f);
  ASSERT_EQ(logic.GetState(), HM::State_StraightRun);
  logic.SetTarget(nullptr);
  const std::uint32_t word = s_word;
  // Longer than the 0.3 s of the straight run, so this single update times it out with no target
  // to build a new turn from.
  logic.Update(0.5f);
  EXPECT_EQ(logic.GetState(), HM::State_Manoeuvre);
  EXPECT_EQ(logic.GetTimer(), 0.7f);
  EXPECT_EQ(s_word, word) << "nothing drawn";
  EXPECT_EQ(logic.GetTurnRotation().w, 1.0f) << "the identity Init gave";
  logic.Update(0.1f);
  EXPECT_EQ(Forward().x, 1.0f) << "an identity turn does not turn";
  EXPECT_LT(logic.GetSpeed(), 400.0f);
}

TEST_F(HomingMissile, ResetLeavesItHomingWithNoSpeedOrTargetUntilTheNextFiring) {
  Target target({10, 0, 0});
  Fire();
  logic.SetTarget(&target);
  // One update gives the missile a speed, a distance and a partly spent timer, so the zeros below
  // are Reset's work.
  logic.Update(0.1f);
  logic.Reset();
  EXPECT_FALSE(logic.IsActive());
  // Reset leaves Homing, not Launch; it is Init, through Fire, that starts a launch and fills its
  // timer again.
  EXPECT_EQ(logic.GetState(), HM::State_Homing);
  EXPECT_EQ(logic.GetSpeed(), 0.0f);
  EXPECT_EQ(logic.GetDistance(), 0.0f);
  EXPECT_EQ(logic.GetTarget(), nullptr);
  EXPECT_EQ(logic.GetTimer(), 0.0f);
}

}  // namespace homingMissileLogicTest
