// The soldiers' evasive leap over the command tests' body with a mixer over two mirrored sets of leap
// animations: the set the target's side picks, the flight's time by the curve's length or by the arc time,
// the body on the curve, the landing that goes on falling at the body's fall speed and eases back to its own
// speed, the shots on the way (their delay, the facing cone, the re-fire interval a denied shot still costs),
// the turn of each orientation modifier, the ground mode at the stop, the landing sound and the fatal leap of
// a body without a mixer.
#include "game/ai/commands/GM_EvadeCommand.h"

#include "game/actors/GM_CreatureSystem.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "tests/game/ai/commands/TS_CommandActor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace evadeCommandTest {

using E = gmEvadeCommand;
// A phase can end only on a frame, which is why the measured times below are compared with a slack
// of 1.5 frames or more.
constexpr float c_dt = 0.01f;

// Per set: take-off 0.2 s, flight 0.6 s, landing 1.0 s; a long flight of 2 s for the arc time.
enum Anim : int { TakeOffL, FlightL, LandL, TakeOffR, FlightR, LandR, LongFlight, AnimCount };
// Rows stand in the order of the enum, since an animation is addressed by its row. The names must
// match the sources the fixture adds, which give the lengths.
const gmAnimData c_table[AnimCount] = {
    {"TAKEOFF_L", anAnimationPlaybackType_Hold, 2}, {"FLIGHT_L", anAnimationPlaybackType_Hold, 2},
    {"LAND_L", anAnimationPlaybackType_Hold, 2},    {"TAKEOFF_R", anAnimationPlaybackType_Hold, 2},
    {"FLIGHT_R", anAnimationPlaybackType_Hold, 2},  {"LAND_R", anAnimationPlaybackType_Hold, 2},
    {"LONGFLIGHT", anAnimationPlaybackType_Hold, 2},
};

// An actor weapon that is always ready and counts its shots.
class CountingWeapon : public gmActorWeapon {
 public:
  using gmActorWeapon::gmActorWeapon;
  // Readiness is not what holds a shot back here, so a missing shot comes from the leap's own
  // conditions.
  bool IsReadyToFire() override { return true; }
  void CalculateTarget() override {}
  void Aim() override {}
  bool Fire(const mlVector3D&) override {
    ++shots;
    return true;
  }
  int shots = 0;
};

class Evade : public tsCommand::Fixture {
 protected:
  Evade() {
    const std::pair<const char*, float> sources[] = {{"TAKEOFF_L", 0.2f}, {"FLIGHT_L", 0.6f}, {"LAND_L", 1.0f},
                                                     {"TAKEOFF_R", 0.2f}, {"FLIGHT_R", 0.6f}, {"LAND_R", 1.0f},
                                                     {"LONGFLIGHT", 2.0f}};
    for (const auto& [name, length] : sources) m_set->AddAnimationSource(new an_test::TestSource(name, length));
  }

  // Asks for a body without the usual mixer and gives it one over the leap table. Startup ties the
  // mixer to the animation actor before the table is set up.
  tsCommand::Actor& MakeLeaper() {
    tsCommand::Actor& actor = Make(false);
    auto* mixer = new gmAnimationMixer;
    mixer->Startup(actor.GetAnimationActor(), "CommandTest", nullptr);
    mixer->SetupAnimations(c_table, AnimCount, nullptr);
    actor.UseMixer(mixer);
    return actor;
  }
  // The right ids are the left ones plus 3: TakeOffL + 3 is TakeOffR, so set 0 gets 0, 1, 2 and
  // set 1 gets 3, 4, 5. A take-off or landing of -1 leaves that phase out of the leap.
  static void UseSets(E& evade, bool takeOff = true, bool landing = true) {
    for (int set = 0; set < 2; ++set) {
      evade.GetData()->animations[set][E::Slot_TakeOff] = takeOff ? TakeOffL + 3 * set : -1;
      evade.GetData()->animations[set][E::Slot_Flight] = FlightL + 3 * set;
      evade.GetData()->animations[set][E::Slot_Landing] = landing ? LandL + 3 * set : -1;
    }
  }
  // A straight curve from the origin `length` units along X.
  static utCubicBezierData Line(float length) {
    // Inner points at one and two thirds make the curve even in its parameter:
    // Line(30).GetPoint(0.5) lies at x = 15. So a position can be checked as length times
    // progress.
    const mlVector3D end(length, 0.0f, 0.0f);
    return utCubicBezierData(mlVector3DZero, end * (1.0f / 3.0f), end * (2.0f / 3.0f), end);
  }
  static bool Start(E& evade, const utCubicBezierData& path, E::OrientationModifier modifier = E::Modifier_None,
                    const mlQuaternion& orientation = mlQuaternionIdentity, bool keepOnGround = false) {
    // The target is the curve's end; for a Line that is dead ahead of a body facing +X, so the
    // right set is used.
    return evade.Start(path, path.GetPoint(1.0f), modifier, orientation, keepOnGround);
  }
  // One frame as the body runs it: its animations, then the command.
  static void Frame(E& evade, tsCommand::Actor& actor, float dt = c_dt) {
    actor.GetMixer()->UpdateAnimation(dt);
    evade.Update(dt);
  }
  // Frames until the phase leaves `phase` (at most `limit` seconds); the seconds it took.
  static float RunPhase(E& evade, tsCommand::Actor& actor, int phase, float limit = 5.0f) {
    // The result is 0 if the phase is not the current one, and about the limit if it does not end,
    // so a stuck leap fails the time check rather than hanging the test.
    float t = 0.0f;
    while (evade.GetPhase() == phase && t < limit) {
      Frame(evade, actor);
      t += c_dt;
    }
    return t;
  }
  static mlVector3D Forward(const tsCommand::Actor& actor) { return actor.GetOrientation().TransformVector(mlVector3D(1, 0, 0)); }
};

// The command is not registered, so these values come from its construction and not from
// Initialise. Other tests build on them where they leave a field alone, as with the flight times.
TEST_F(Evade, TheDefaultRecordHasNoAnimationsNoSoundAndTheCoverGoalsDistances) {
  tsCommand::Actor& actor = MakeLeaper();
  E evade(&actor);
  const E::EvadeData& d = *evade.GetData();
  for (const auto& set : d.animations)
    for (const int anim : set) EXPECT_EQ(anim, -1);
  EXPECT_FLOAT_EQ(d.minFlightTime, 0.3f);
  EXPECT_FLOAT_EQ(d.maxFlightTime, 0.6f);
  EXPECT_FLOAT_EQ(d.nearestLeap, 4.0f);
  EXPECT_FLOAT_EQ(d.fullTimeDistance, 20.0f);
  EXPECT_FLOAT_EQ(d.arcTime, -1.0f);
  EXPECT_EQ(d.sound, 0);
  EXPECT_FLOAT_EQ(d.landingDrop, 0.0f);
  for (const E::Weapon& w : d.weapons) EXPECT_EQ(w.weapon, nullptr);
  EXPECT_FALSE(evade.IsActive());
  EXPECT_FALSE(evade.IsMoving());
  EXPECT_EQ(evade.GetPhase(), E::Phase_Stopped);
}

TEST_F(Evade, TheFlightLastsLongerTheFartherTheCurvesEndsLieApart) {
  struct Case {
    float distance;
    float flight;
  };
  // The flight time is 0.3 + (0.6 - 0.3) * distance / 20: 10 units give 0.45 s and 40 units 0.9 s.
  // So maxFlightTime is the value at fullTimeDistance and not a cap.
  for (const Case c : {Case{0.0f, 0.3f}, Case{10.0f, 0.45f}, Case{20.0f, 0.6f}, Case{40.0f, 0.9f}}) {
    SCOPED_TRACE(std::to_string(c.distance));
    tsCommand::Actor& actor = MakeLeaper();
    tsCommand::Soldier soldier(actor);
    E evade(&actor);
    UseSets(evade);
    ASSERT_TRUE(Start(evade, Line(c.distance)));
    EXPECT_EQ(evade.GetPhase(), E::Phase_TakeOff);
    EXPECT_EQ(actor.GetActiveCommand(), &evade);
    EXPECT_NEAR(RunPhase(evade, actor, E::Phase_TakeOff), 0.2f, 1.5f * c_dt) << "the take-off plays at its own speed";
    ASSERT_EQ(evade.GetPhase(), E::Phase_Flight);
    EXPECT_NEAR(evade.FlightTime(c.distance), c.flight, 1e-5f);
    // The body goes along the curve as the flight plays, and lands once it has played for the flight time.
    Frame(evade, actor);
    Frame(evade, actor);
    EXPECT_GT(evade.GetProgress(), 0.0f);
    EXPECT_NEAR(actor.GetPosition().x, c.distance * evade.GetProgress(), 1e-3f);
    EXPECT_NEAR(RunPhase(evade, actor, E::Phase_Flight) + 2 * c_dt, c.flight, 2.5f * c_dt);
    EXPECT_EQ(evade.GetPhase(), E::Phase_Landing);
    EXPECT_NEAR(actor.GetPosition().x, c.distance, 1e-4f) << "at the curve's end";
    EXPECT_NEAR(RunPhase(evade, actor, E::Phase_Landing), 1.0f, 1.5f * c_dt);
    EXPECT_FALSE(evade.IsActive());
    EXPECT_EQ(actor.GetGroundMode(), 1) << "back on the ground";
  }
}

TEST_F(Evade, TheTargetsSideOfTheBodyPicksTheSetAndDeadAheadIsRight) {
  struct Case {
    mlVector3D facing;
    mlVector3D target;
    int set;
  };
  const Case cases[] = {
      {{1, 0, 0}, {0, 5, 0}, E::Set_Left},   {{1, 0, 0}, {0, -5, 0}, E::Set_Right},
      {{1, 0, 0}, {10, 0, 0}, E::Set_Right}, {{0, 1, 0}, {-5, 0, 0}, E::Set_Left},
      {{0, 1, 0}, {5, 1, 0}, E::Set_Right},  {{1, 0, 0}, {-10, 0, 0}, E::Set_Right},
  };
  // With the body at the origin, the sign of facing.x * target.y - facing.y * target.x matches the
  // set in each row: facing {0, 1, 0} with target {5, 1, 0} gives -5, right, and with {-5, 0, 0}
  // gives 5, left. Zero, dead ahead or straight behind, goes to the right.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.target.x) + " " + std::to_string(c.target.y) + " facing y " +
                 std::to_string(c.facing.y));
    tsCommand::Actor& actor = MakeLeaper();
    tsCommand::Soldier soldier(actor);
    actor.SetOrientation(mlQuaternionFromDirection(c.facing, 0.0f));
    E evade(&actor);
    UseSets(evade);
    evade.Start(Line(5.0f), c.target, E::Modifier_None, mlQuaternionIdentity, false);
    EXPECT_EQ(evade.GetActiveIDSet(), c.set);
    const int other = 1 - c.set;
    EXPECT_TRUE(actor.GetMixer()->IsPlaying(evade.GetData()->animations[c.set][E::Slot_TakeOff]));
    EXPECT_FALSE(actor.GetMixer()->IsPlaying(evade.GetData()->animations[other][E::Slot_TakeOff]));
  }
}

TEST_F(Evade, AnArcTimeEndsTheFlightAfterThatMuchOfItsClipWhateverTheClipsLength) {
  for (const int flight : {FlightL, LongFlight}) {
    SCOPED_TRACE(flight);
    tsCommand::Actor& actor = MakeLeaper();
    tsCommand::Soldier soldier(actor);
    E evade(&actor);
    UseSets(evade, false);
    // Both sets get the clip, so the side picked does not matter; the 0.6 s and the 2 s clip must
    // both fly for 0.33 s.
    evade.GetData()->animations[0][E::Slot_Flight] = evade.GetData()->animations[1][E::Slot_Flight] = flight;
    evade.GetData()->arcTime = 0.33f;
    Start(evade, Line(30.0f));
    EXPECT_EQ(evade.GetPhase(), E::Phase_Flight) << "no take-off: the flight at once, at the clip's own speed";
    float t = 0.0f;
    // Stops about half way through the arc: 0.16 s of 0.33 s is a progress of 0.48, within the
    // 0.02 allowed.
    while (t < 0.165f - c_dt / 2) {
      Frame(evade, actor);
      t += c_dt;
    }
    EXPECT_NEAR(evade.GetProgress(), 0.5f, 0.02f);
    EXPECT_NEAR(actor.GetPosition().x, Line(30.0f).GetPoint(evade.GetProgress()).x, 1e-3f);
    EXPECT_NEAR(t + RunPhase(evade, actor, E::Phase_Flight), 0.33f, 1.5f * c_dt);
    EXPECT_EQ(evade.GetPhase(), E::Phase_Landing);
  }
}

TEST_F(Evade, WithoutATakeOffTheFlightPlaysItsClipAndWithoutALandingTheLeapEndsWithTheFlight) {
  tsCommand::Actor& actor = MakeLeaper();
  tsCommand::Soldier soldier(actor);
  E evade(&actor);
  // The flight time worked out from the distance applies after a take-off; a leap that begins with
  // the flight covers its 40 units in the clip's own time.
  UseSets(evade, false, false);
  Start(evade, Line(40.0f));
  ASSERT_EQ(evade.GetPhase(), E::Phase_Flight);
  EXPECT_NEAR(RunPhase(evade, actor, E::Phase_Flight), 0.6f, 1.5f * c_dt) << "not the 0.9 s of 40 units";
  EXPECT_EQ(evade.GetPhase(), E::Phase_Stopped);
  EXPECT_FALSE(evade.IsActive());
  EXPECT_NEAR(actor.GetPosition().x, 40.0f, 1e-4f);
}

TEST_F(Evade, ALandingBelowTheCurveFallsAtTheBodysSpeedAndEasesBackToItsOwn) {
  tsCommand::Actor& actor = MakeLeaper();
  tsCommand::Soldier soldier(actor);
  E evade(&actor);
  UseSets(evade, false);
  evade.GetData()->landingDrop = 5.0f;
  evade.GetData()->landingBlendTime = 0.4f;
  // The curve ends at z = 5, as high as landingDrop is deep, so the bottom of the landing is z =
  // 0.
  const utCubicBezierData path(mlVector3DZero, mlVector3D(2, 0, 4), mlVector3D(4, 0, 4), mlVector3D(6, 0, 5));
  tsCommand::GiveVelocity(soldier, actor, mlVector3D(0.0f, 0.0f, -10.0f));
  Start(evade, path);
  RunPhase(evade, actor, E::Phase_Flight);
  ASSERT_EQ(evade.GetPhase(), E::Phase_Landing);
  EXPECT_NEAR(evade.GetLandingSpeed(), 2.0f, 1e-4f) << "1 s of clip over the 0.5 s the 5-unit drop takes";
  ASSERT_EQ(evade.GetActiveIDSet(), E::Set_Right) << "the target dead ahead";
  gmAnimationMixer& mixer = *actor.GetMixer();
  // The speed eases from 2 to 1 over the clip's first 0.4 s, the body falling from the curve's end.
  float lastSpeed = 2.0f;
  float t = 0.0f;
  while (mixer.GetTime(LandR) < 0.4f && t < 1.0f) {
    Frame(evade, actor);
    t += c_dt;
    const float clip = mixer.GetTime(LandR);
    // The frame that passes 0.4 s has left the ramp and is not held to its formula. On the ramp
    // the speed is 2 - clip / 0.4, so 1.5 at 0.2 s of clip.
    if (clip <= 0.4f) {
      EXPECT_NEAR(mixer.GetPlaybackSpeed(LandR), 2.0f - clip / 0.4f, 1e-4f) << clip;
    }
    EXPECT_LE(mixer.GetPlaybackSpeed(LandR), lastSpeed);
    lastSpeed = mixer.GetPlaybackSpeed(LandR);
    // The height follows the share of the clip played and not the time elapsed: at 40 percent the
    // body has dropped 2 of the 5 units, to z = 3. A faster clip thus means a faster fall.
    EXPECT_NEAR(actor.GetPosition().z, 5.0f - mixer.GetPercent(LandR) * 5.0f, 1e-4f);
  }
  EXPECT_LT(t, 0.4f) << "faster than the clip's own speed";
  Frame(evade, actor);
  EXPECT_FLOAT_EQ(mixer.GetPlaybackSpeed(LandR), 1.0f);
  RunPhase(evade, actor, E::Phase_Landing);
  EXPECT_FALSE(evade.IsActive());
  // A frame at speed 1 is 0.01 of the clip, or 0.05 units of the drop, so a body last placed one
  // frame before the end still passes.
  EXPECT_NEAR(actor.GetPosition().z, 0.0f, 0.06f) << "the drop's bottom";
}

TEST_F(Evade, ABodyThatHardlyFallsLandsAtTheClipsOwnSpeed) {
  tsCommand::Actor& actor = MakeLeaper();
  tsCommand::Soldier soldier(actor);
  E evade(&actor);
  UseSets(evade, false);
  evade.GetData()->landingDrop = 5.0f;
  evade.GetData()->landingBlendTime = 0.4f;
  // No velocity is given to this body, so the 5-unit drop does not speed up the landing and the
  // blend has nothing to ease.
  Start(evade, Line(6.0f));
  RunPhase(evade, actor, E::Phase_Flight);
  ASSERT_EQ(evade.GetPhase(), E::Phase_Landing);
  EXPECT_FLOAT_EQ(evade.GetLandingSpeed(), 1.0f);
  EXPECT_NEAR(RunPhase(evade, actor, E::Phase_Landing), 1.0f, 1.5f * c_dt);
}

TEST_F(Evade, ShotsWaitForTheirDelayAndTheFacingConeAndADeniedShotCostsAnInterval) {
  tsCommand::Actor& actor = MakeLeaper();
  tsCommand::Soldier soldier(actor);
  gmKnowledgeModel& knows = *soldier.GetKnowledgeModel();
  // A shot needs three things from the knowledge model: leave to shoot, a recent sighting and an
  // opponent inside the facing cone. The rows below spoil at most one of them at a time.
  knows.SetFlag(gmKnowledgeModel::KNOW_CAN_SHOOT, true);
  knows.m_lastSeenTime = gmCreatureSystem::GetCreatureGameTime();
  CountingWeapon gun(&actor);
  gun.GetSetup()->fireInterval = 0.25f;
  E evade(&actor);
  UseSets(evade);
  evade.GetData()->weapons[1] = {&gun, 0.0f, 0.2f};

  struct Case {
    const char* what;
    mlVector3D opponent;  // the body faces +X from the origin
    bool recently = true;
    bool canShoot = true;
    int shots;            // over 0.6 s
    float firstShot;      // seconds after the start, -1 for none
  };
  // With the 0.2 s delay, shots fall at 0.2 s and 0.2 + 0.25 = 0.45 s; the next, at 0.7 s, is past
  // the 0.6 s run, hence two. The cone's edge lies between the 14 degrees of the second row and
  // the 18 degrees of the third.
  const Case cases[] = {
      {"dead ahead", {20, 0, 0}, true, true, 2, 0.2f},
      {"within the cone", {20, 5, 0}, true, true, 2, 0.2f},   // cos 0.970
      {"outside the cone", {20, 6.5f, 0}, true, true, 0, -1},  // cos 0.951
      {"behind", {-20, 0, 0}, true, true, 0, -1},
      {"seen long ago", {20, 0, 0}, false, true, 0, -1},
      {"no shot", {20, 0, 0}, true, false, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    actor.SetPosition(mlVector3DZero);
    knows.SetOpponentPosition(c.opponent);
    knows.m_lastSeenTime = gmCreatureSystem::GetCreatureGameTime() - (c.recently ? 0.0f : 1.0f);
    knows.SetFlag(gmKnowledgeModel::KNOW_CAN_SHOOT, c.canShoot);
    gun.shots = 0;
    // A curve of no length keeps the body at the origin, so the angle to the opponent stays as the
    // row sets it.
    Start(evade, Line(0.0f));
    float first = -1.0f;
    for (float t = 0.0f; t < 0.6f - c_dt / 2; t += c_dt) {
      Frame(evade, actor);
      if (first < 0.0f && gun.shots > 0) first = t;
    }
    EXPECT_EQ(gun.shots, c.shots);
    if (c.firstShot >= 0.0f) {
      EXPECT_GE(first, c.firstShot - c_dt / 2) << "never before the delay";
      EXPECT_NEAR(first, c.firstShot, 1.5f * c_dt);
    }
    // One command serves all the rows, so it is stopped here; the next Start arms the delay anew.
    evade.SnapStop();
  }

  // Denied for facing at its first chance, it waits a whole interval though it turns at once.
  actor.SetPosition(mlVector3DZero);
  // Square to the left of a body facing +X, so outside the cone in the first frame, when the delay
  // of 0 gives the first chance.
  knows.SetOpponentPosition(mlVector3D(0, 20, 0));
  knows.SetFlag(gmKnowledgeModel::KNOW_CAN_SHOOT, true);
  knows.m_lastSeenTime = gmCreatureSystem::GetCreatureGameTime();
  evade.GetData()->weapons[1].initialDelay = 0.0f;
  gun.GetSetup()->fireInterval = 0.5f;
  gun.shots = 0;
  Start(evade, Line(0.0f));
  Frame(evade, actor);
  EXPECT_EQ(gun.shots, 0);
  actor.SetOrientation(mlQuaternionFromDirection(mlVector3D(0, 1, 0), 0.0f));
  float t = c_dt;
  while (gun.shots == 0 && t < 2.0f) {
    Frame(evade, actor);
    t += c_dt;
  }
  // The sum in t includes the firing frame; less that frame, it is the time since the first
  // chance.
  EXPECT_NEAR(t - c_dt, 0.5f, 1.5f * c_dt) << "the next chance is one interval after the denied one";
}

TEST_F(Evade, AnEntryWithoutAWeaponIsSkippedAndABodyWithoutAMindFiresNothing) {
  tsCommand::Actor& actor = MakeLeaper();
  CountingWeapon gun(&actor);
  E evade(&actor);
  UseSets(evade);
  evade.GetData()->weapons[0] = {nullptr, 0.0f, 0.0f};
  evade.GetData()->weapons[1] = {&gun, 0.0f, 0.0f};
  Start(evade, Line(2.0f));
  for (int i = 0; i < 30; ++i) Frame(evade, actor);
  EXPECT_EQ(gun.shots, 0) << "no creature, no knowledge of the opponent";
  // An empty entry is passed over before its timer is touched, while the gun's timer runs below
  // zero though nothing may fire.
  EXPECT_FLOAT_EQ(evade.GetData()->weapons[0].timer, 0.0f) << "its timer does not run";
  EXPECT_LT(evade.GetData()->weapons[1].timer, 0.0f);
}

TEST_F(Evade, EachModifierTurnsTheBodyInItsOwnPhase) {
  const mlQuaternion turned = mlQuaternionFromDirection(mlVector3D(0, 1, 0), 0.0f);  // a quarter turn left
  struct Case {
    E::OrientationModifier modifier;
    float halfTakeOffAngle;  // heading half way through the take-off
    float halfFlightAngle;   // heading half way through the flight
    float landingAngle;
  };
  constexpr float q = 1.5707964f;
  // Facing turns over the take-off: half of the quarter turn is done half way through, and the
  // whole of it before the flight. Orientation holds still until the flight and turns over that.
  // None ignores the orientation it is given.
  const Case cases[] = {{E::Modifier_None, 0.0f, 0.0f, 0.0f},
                        {E::Modifier_Facing, q / 2, q, q},
                        {E::Modifier_Orientation, 0.0f, q / 2, q}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.modifier));
    tsCommand::Actor& actor = MakeLeaper();
    tsCommand::Soldier soldier(actor);
    E evade(&actor);
    UseSets(evade);
    // A curve of no length flies for 0.3 s, the time at distance 0, so 15 frames are half of the
    // flight.
    Start(evade, Line(0.0f), c.modifier, turned);
    auto heading = [&] {
      const mlVector3D f = Forward(actor);
      return std::atan2(f.y, f.x);
    };
    for (int i = 0; i < 10; ++i) Frame(evade, actor);  // 0.1 s of the 0.2 s take-off
    EXPECT_NEAR(heading(), c.halfTakeOffAngle, 0.1f);
    RunPhase(evade, actor, E::Phase_TakeOff);
    for (int i = 0; i < 15; ++i) Frame(evade, actor);  // 0.15 s of the 0.3 s flight
    EXPECT_NEAR(heading(), c.halfFlightAngle, 0.12f);
    RunPhase(evade, actor, E::Phase_Flight);
    Frame(evade, actor);
    EXPECT_NEAR(heading(), c.landingAngle, 0.06f);
  }
}

TEST_F(Evade, TheGroundModeFollowsKeepOnGroundInFlightAndARiderStaysFreeAfterTheStop) {
  struct Case {
    bool keepOnGround;
    std::uint64_t states;
    int inFlight;
    int afterStop;
  };
  // The states are 64 bits wide because the last one, bit 32, would not fit in 32. With either bit
  // set the ground mode stays 0 after the stop instead of going back to 1.
  for (const Case c : {Case{false, 0, 0, 1}, Case{true, 0, 1, 1}, Case{false, 0x80000000ull, 0, 0},
                       Case{false, 0x100000000ull, 0, 0}}) {
    SCOPED_TRACE(std::to_string(c.keepOnGround) + " " + std::to_string(c.states));
    tsCommand::Actor& actor = MakeLeaper();
    tsCommand::Soldier soldier(actor);
    soldier.SetStateFlag(c.states);
    E evade(&actor);
    UseSets(evade, false);
    Start(evade, Line(4.0f), E::Modifier_None, mlQuaternionIdentity, c.keepOnGround);
    Frame(evade, actor);
    EXPECT_EQ(actor.GetGroundMode(), c.inFlight);
    evade.Stop();
    EXPECT_FALSE(evade.IsMoving());
    EXPECT_EQ(actor.GetGroundMode(), c.afterStop);
    // A stop of a stopped leap changes nothing.
    actor.SetGroundMode(2);
    // The 2 just set is a mode that neither the flight nor the stop gives in these rows, so a
    // write by the idle command would show.
    evade.SnapStop();
    EXPECT_EQ(actor.GetGroundMode(), 2);
    Frame(evade, actor);
    EXPECT_EQ(actor.GetGroundMode(), 2) << "a stopped leap does nothing when updated";
  }
}

TEST_F(Evade, ALandingSoundPlaysOnceAtItsTimeAndATriggerTimeAloneMakesNoTrigger) {
  tsCommand::Actor& actor = MakeLeaper();
  tsCommand::Soldier soldier(actor);
  auto& silent = *new E(&actor);
  UseSets(silent);
  silent.GetData()->triggerTime = 0.1f;
  actor.AddCommand(&silent);  // registration initialises it; the actor owns it
  EXPECT_EQ(silent.GetTrigger(), nullptr);

  auto& loud = *new E(&actor);
  UseSets(loud, false);
  // Time and sound are both set before AddCommand, because the trigger is made at registration and
  // needs a sound as well as a time.
  loud.GetData()->triggerTime = 0.3f;
  loud.GetData()->sound = 12;
  actor.AddCommand(&loud);
  ASSERT_NE(loud.GetTrigger(), nullptr);
  for (int leap = 1; leap <= 2; ++leap) {
    SCOPED_TRACE(leap);
    // The trigger watches the left set's landing, the set active at registration: the target is on the left.
    loud.Start(Line(0.0f), mlVector3D(0.0f, 5.0f, 0.0f), E::Modifier_None, mlQuaternionIdentity, false);
    ASSERT_EQ(loud.GetActiveIDSet(), E::Set_Left);
    RunPhase(loud, actor, E::Phase_Flight);
    ASSERT_EQ(loud.GetPhase(), E::Phase_Landing);
    // Stops at about 0.25 s of the clip, short of the trigger at 0.3 s; t merely bounds the loop.
    for (float t = 0.0f; t < 1.0f && actor.GetMixer()->GetTime(LandL) < 0.25f; t += c_dt) Frame(loud, actor);
    EXPECT_EQ(loud.GetSoundCount(), leap - 1) << "not before its time";
    RunPhase(loud, actor, E::Phase_Landing);
    // One more after each leap: the trigger fires once in a landing and is ready again for the
    // next.
    EXPECT_EQ(loud.GetSoundCount(), leap);
  }
}

TEST_F(Evade, TheDivesFlatLeapFacesTheWayItLeapsOnTheGround) {
  tsCommand::Actor& actor = MakeLeaper();
  tsCommand::Soldier soldier(actor);
  E evade(&actor);
  UseSets(evade, false);
  evade.StartFlatLeap(mlVector3DZero, mlVector3D(0.0f, -6.0f, 2.0f), E::Modifier_Facing);
  EXPECT_TRUE(evade.GetKeepOnGround());
  const mlVector3D middle = evade.GetPath().GetPoint(0.5f);
  EXPECT_NEAR(middle.y, -3.0f, 1e-5f);
  EXPECT_NEAR(middle.z, 1.0f, 1e-5f) << "not raised";
  // With the climb of 2 units included, the y part would be -6 / 6.32 = -0.95; a value of -1 shows
  // that the facing is kept level.
  EXPECT_NEAR(evade.GetTargetOrientation().TransformVector(mlVector3D(1, 0, 0)).y, -1.0f, 1e-4f);
  EXPECT_EQ(evade.GetActiveIDSet(), E::Set_Right);
  Frame(evade, actor);
  EXPECT_EQ(actor.GetGroundMode(), 1);
}

TEST_F(Evade, ALeapOfABodyWithoutAMixerIsFatal) {
  tsCommand::Actor& actor = Make(false);
  E evade(&actor);
  EXPECT_EXIT(Start(evade, Line(3.0f)), ::testing::ExitedWithCode(1), "Generic fatal error");
}

}  // namespace evadeCommandTest
