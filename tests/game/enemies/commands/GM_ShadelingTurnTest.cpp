// The soldiers' turn over the command tests' body, with its mixer and without one: the turn's size and side,
// the small turn that plays nothing, the animation's time scale, the melee turn, the turn along a translation
// and the body's heading and place read back as the turn runs.
#include "game/enemies/commands/GM_ShadelingTurn.h"

#include "animation/AN_AnimationController.h"
#include "foundation/util/UT_Localisation.h"
#include "animation/instruments/HI_State.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "tests/game/ai/commands/TS_CommandActor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float c_pi = 3.14159265f;
constexpr float c_degree = c_pi / 180.0f;
// The arc cosine the turn measures with is good to about 0.008 radians.
constexpr float c_angleTolerance = 0.01f;

// The test set's turn animations: left ALERT (1 s), right HIT (0.5 s), melee FIRE (1 s).
constexpr int kLeft = tsCommand::Alert;
constexpr int kRight = tsCommand::Hit;
constexpr int kMelee = tsCommand::Fire;

class ShadelingTurn : public tsCommand::Fixture {
 protected:
  // Replaces the record's own animation numbers with clips of the test set. It has to run before
  // Start, which chooses the clip and works out the time scale from its length.
  static void UseTestTurns(gmShadelingTurn& turn) {
    turn.Data().leftTurnAnim = kLeft;
    turn.Data().rightTurnAnim = kRight;
    turn.Data().meleeTurnAnim = kMelee;
  }
  static float Heading(const tsCommand::Actor& actor) {
    const mlMatrix3x4& m = actor.GetAnimationActor()->GetLocalToParentTransform()->GetMatrix();
    // The first row is where the body's own x axis points. The result lies between -pi and pi, so
    // a half turn may be read as either; the tests of half turns therefore compare the absolute
    // value.
    return std::atan2(m.row0.y, m.row0.x);
  }
  static mlVector3D Place(const tsCommand::Actor& actor) {
    return actor.GetAnimationActor()->GetLocalToParentTransform()->GetTranslation();
  }
  // A point 10 away at `degrees` from +x (the body's facing).
  static mlVector3D At(float degrees) {
    // The sine of the float value of pi is not exactly 0, and a tiny y of either sign could decide
    // the side of the turn. The exact point behind the body leaves y at 0.
    if (degrees == 180.0f) return mlVector3D(-10.0f, 0.0f, 0.0f);
    return mlVector3D(10.0f * std::cos(degrees * c_degree), 10.0f * std::sin(degrees * c_degree), 0.0f);
  }
  // Whether the mixer's animation `anim` has been let go: a stopped animation keeps its pose until another
  // takes over, and no longer refuses one of lower priority.
  static bool FadesOut(gmAnimationMixer& mixer, int anim) {
    // The probe must be a different animation from the one in question, so Recover gives way to
    // Loop when it is Recover that is asked about.
    const int other = anim == tsCommand::Recover ? tsCommand::Loop : tsCommand::Recover;
    // The questioned animation gets the higher priority, 10 against 1. If it is still held, the
    // mixer refuses the probe and the result is false. The probe changes priorities and may start
    // an animation, so it belongs at the end of a test.
    mixer.GetState(anim)->SetPriority(10.0f);
    mixer.GetState(other)->SetPriority(1.0f);
    mixer.StartAnim(other, c_defaultStartAnimDesc);
    return mixer.IsPlaying(other);
  }
  // Updates the turn `dt` at a time until it ends (or 200 updates); the updates run.
  static int RunOut(gmShadelingTurn& turn, tsCommand::Actor& actor, float dt) {
    int updates = 0;
    // The limit of 200 updates stops the loop on a turn that does not end by itself, and the count
    // returned then gives it away. The mixer is advanced before the turn in each step.
    while (turn.IsActive() && updates < 200) {
      if (actor.GetMixer() != nullptr) actor.GetMixer()->UpdateAnimation(dt);
      turn.Update(dt);
      ++updates;
    }
    return updates;
  }
};

TEST_F(ShadelingTurn, TheRecordTurnsAtHalfATurnASecondOnTheSoldiersAnimations) {
  tsCommand::Actor& actor = Make();
  gmShadelingTurn turn(&actor);
  // The speed is in radians a second, so pi means half a turn each second, and a turn's time in
  // seconds is its angle in degrees over 180.
  EXPECT_FLOAT_EQ(turn.Data().turnSpeed, c_pi);
  EXPECT_EQ(turn.Data().leftTurnAnim, 8);
  EXPECT_EQ(turn.Data().rightTurnAnim, 7);
  EXPECT_EQ(turn.Data().meleeTurnAnim, 29);
  EXPECT_FALSE(turn.IsActive());
  EXPECT_FALSE(turn.IsMoving());
  EXPECT_TRUE(turn.Interruptable());
  gmCommandTurn base(&actor);
  EXPECT_EQ(base.Data().leftTurnAnim, -1) << "the base's record is the soldiers' only once the turn is made";
}

TEST_F(ShadelingTurn, TheTurnsSizeChoosesItsKindItsAnimationAndItsTimeScale) {
  struct Case {
    const char* name;
    float degrees;
    gmShadelingTurn::TurnKind kind;
    int anim;        // -1: nothing plays
    float timeScale;  // of the started animation
  };
  // The cases at 59 and 61 degrees stand on either side of the limit between the two kinds. The
  // time scale is the turn's time over the clip's length: 150 / 180 = 0.833 s on 0.5 s gives
  // 1.667. For 61 degrees it would be 0.339 on the one-second clip, which is raised to the
  // smallest allowed, 0.75.
  const Case cases[] = {
      {"30 degrees left: procedural", 30.0f, gmShadelingTurn::Kind_Procedural, -1, 0.0f},
      {"59 degrees right: procedural", -59.0f, gmShadelingTurn::Kind_Procedural, -1, 0.0f},
      {"61 degrees left: a third of a second on a 1 s clip, held at 0.75", 61.0f, gmShadelingTurn::Kind_Animated, kLeft,
       0.75f},
      {"90 degrees right: half a second on the 0.5 s clip", -90.0f, gmShadelingTurn::Kind_Animated, kRight, 1.0f},
      {"180 degrees: a second on the 1 s clip, turning left", 180.0f, gmShadelingTurn::Kind_Animated, kLeft, 1.0f},
      {"150 degrees right: 0.833 s on the 0.5 s clip", -150.0f, gmShadelingTurn::Kind_Animated, kRight, 1.6666666f},
  };
  for (const Case& c : cases) {
    tsCommand::Actor& actor = Make();
    gmShadelingTurn turn(&actor);
    UseTestTurns(turn);
    EXPECT_TRUE(turn.Start(At(c.degrees), true, mlVector3D(1, 2, 0))) << c.name;
    EXPECT_TRUE(turn.IsActive()) << c.name;
    EXPECT_EQ(actor.GetActiveCommand(), &turn) << c.name;
    EXPECT_EQ(turn.GetTurnKind(), c.kind) << c.name;
    // The angle is signed, positive to the left. The half turn has no nearer side and comes out
    // positive, which is why it takes the left clip.
    EXPECT_NEAR(turn.GetAngle(), c.degrees * c_degree, c_angleTolerance) << c.name;
    gmAnimationMixer& mixer = *actor.GetMixer();
    for (const int anim : {kLeft, kRight, kMelee})
      EXPECT_EQ(mixer.IsPlaying(anim), anim == c.anim) << c.name << " animation " << anim;
    if (c.anim < 0) {
      // The translation is dropped although the call asked to keep it: a procedural turn does not
      // carry the body.
      EXPECT_FLOAT_EQ(turn.GetTranslation().MagnitudeSquared(), 0.0f) << c.name << ": the translation is zeroed";
      continue;
    }
    EXPECT_GE(turn.GetTimeScale(), gmShadelingTurn::c_minTimeScale) << c.name;
    EXPECT_NEAR(turn.GetTimeScale(), c.timeScale, 5e-3f) << c.name;
    // The playback speed is the inverse of the time scale: a turn that takes 1.667 times the
    // clip's length plays the clip at 0.6.
    EXPECT_NEAR(mixer.GetPlaybackSpeed(c.anim), 1.0f / c.timeScale, 5e-3f) << c.name;
    EXPECT_FLOAT_EQ(turn.GetTranslation().x, 1.0f) << c.name << ": the given translation is kept";
  }
}

TEST_F(ShadelingTurn, AHalfTurnTakesASecondAndLeavesTheBodyFacingItsTarget) {
  tsCommand::Actor& actor = Make();
  // Placed away from the origin with the target 10 behind on the same y, so the angle has to be
  // measured from the body and not from the origin.
  actor.GetAnimationActor()->SetPosition(mlVector3D(2, 3, 0));
  gmShadelingTurn turn(&actor);
  UseTestTurns(turn);
  ASSERT_TRUE(turn.Start(mlVector3D(-8, 3, 0), true, mlVector3DZero));
  EXPECT_FLOAT_EQ(turn.GetTurnTime(), 1.0f);
  // An eighth is exact in binary, so eight steps add up to exactly one second and the number of
  // updates below is not blurred by rounding.
  const float dt = 0.125f;
  for (int i = 0; i < 5; ++i) {
    actor.GetMixer()->UpdateAnimation(dt);
    turn.Update(dt);
  }
  // The fifth update turns by half the half turn.
  EXPECT_NEAR(Heading(actor), 0.5f * c_pi, 1e-3f);
  EXPECT_TRUE(turn.IsActive());
  const int more = RunOut(turn, actor, dt);
  // By the same rule the ninth update is the first to see the whole second, and it both sets the
  // final heading and ends the turn. Ending one update sooner would leave the body an eighth of
  // the turn short.
  EXPECT_EQ(5 + more, 9) << "eight eighths of turning, then the update that ends it";
  EXPECT_NEAR(std::fabs(Heading(actor)), c_pi, 1e-3f) << "facing the target, not a frame short of it";
  EXPECT_NEAR(Place(actor).x, 2.0f, 1e-4f);
  EXPECT_NEAR(Place(actor).y, 3.0f, 1e-4f);
  EXPECT_TRUE(FadesOut(*actor.GetMixer(), kLeft)) << "the clip stops with the turn";
}

TEST_F(ShadelingTurn, AnAnimatedTurnSlidesTheBodyTowardsItsTargetUnlessItKeepsItsTranslation) {
  struct Case {
    const char* name;
    bool keep;
    mlVector3D given;
    mlVector3D expected;
  };
  // 90 degrees left: half a second of turning, 0.54 along (target + forward), normalised.
  mlVector3D towards(1.0f, 10.0f, 0.0f);
  // The target's offset (0, 10) plus the forward (1, 0) gives (1, 10), of length 10.05. Scaled to
  // 0.54 that is about (0.054, 0.537): nearly all towards the target and a little ahead.
  towards.Normalise();
  const Case cases[] = {
      {"made from the turn", false, mlVector3D(5, 5, 0), towards * 0.54f},
      {"kept", true, mlVector3D(0.5f, -0.25f, 0), mlVector3D(0.5f, -0.25f, 0)},
  };
  for (const Case& c : cases) {
    tsCommand::Actor& actor = Make();
    gmShadelingTurn turn(&actor);
    UseTestTurns(turn);
    ASSERT_TRUE(turn.Start(mlVector3D(0, 10, 0), c.keep, c.given)) << c.name;
    EXPECT_NEAR(turn.GetTranslation().x, c.expected.x, 2e-3f) << c.name;
    EXPECT_NEAR(turn.GetTranslation().y, c.expected.y, 2e-3f) << c.name;
    // A quarter second in, the body is half way along; at the end all the way.
    for (int i = 0; i < 6; ++i) turn.Update(0.05f);
    // Six updates and not five, because the sixth is the first to work with 5 × 0.05 = 0.25 s
    // passed, half of the half-second turn. The mixer has not been advanced, so the turn's
    // progress comes from its own time.
    EXPECT_NEAR(Place(actor).x, 0.5f * c.expected.x, 3e-3f) << c.name;
    EXPECT_NEAR(Place(actor).y, 0.5f * c.expected.y, 3e-3f) << c.name;
    RunOut(turn, actor, 0.05f);
    EXPECT_NEAR(Place(actor).x, c.expected.x, 3e-3f) << c.name;
    EXPECT_NEAR(Place(actor).y, c.expected.y, 3e-3f) << c.name;
    EXPECT_NEAR(Heading(actor), 0.5f * c_pi, c_angleTolerance) << c.name;
  }
}

TEST_F(ShadelingTurn, ASmallTurnTurnsProcedurallyAndMovesNothing) {
  tsCommand::Actor& actor = Make();
  actor.GetAnimationActor()->SetPosition(mlVector3D(1, 1, 0));
  gmShadelingTurn turn(&actor);
  UseTestTurns(turn);
  // The target is given in world space, so the body's place is added to the offset. A translation
  // of (3, 3) is passed in as well, to show that a small turn ignores it.
  ASSERT_TRUE(turn.Start(mlVector3D(1, 1, 0) + At(-40.0f), false, mlVector3D(3, 3, 0)));
  RunOut(turn, actor, 0.05f);
  EXPECT_NEAR(Heading(actor), -40.0f * c_degree, c_angleTolerance);
  EXPECT_FLOAT_EQ(Place(actor).x, 1.0f);
  EXPECT_FLOAT_EQ(Place(actor).y, 1.0f);
}

TEST_F(ShadelingTurn, ATurnShorterThanTwoFramesStartsNothingYetStaysActive) {
  tsCommand::Actor& actor = Make();
  gmShadelingTurn turn(&actor);
  UseTestTurns(turn);
  // 90 degrees in a little under two frames.
  turn.Data().turnSpeed = 0.5f * c_pi / (1.9f * utLocalisation::GetTimeStep());
  // The speed was chosen so that the 90 degrees take 1.9 time steps, under the two that a start
  // needs. Start then returns false before it reaches the clip or the actor's active command.
  EXPECT_FALSE(turn.Start(At(90.0f), true, mlVector3DZero));
  EXPECT_TRUE(turn.IsActive()) << "its active flag stays set";
  EXPECT_EQ(actor.GetActiveCommand(), nullptr) << "not made the actor's active command";
  EXPECT_FALSE(actor.GetMixer()->IsPlaying(kLeft));
  // Clears the active flag that the refused start left set; nothing else has ended the turn, so a
  // caller that goes by IsActive would still see one running.
  turn.SnapStop();
  EXPECT_FALSE(turn.IsActive());
  // Just over two frames does start.
  turn.Data().turnSpeed = 0.5f * c_pi / (2.1f * utLocalisation::GetTimeStep());
  EXPECT_TRUE(turn.Start(At(90.0f), true, mlVector3DZero));
  EXPECT_TRUE(actor.GetMixer()->IsPlaying(kLeft));
}

TEST_F(ShadelingTurn, ACreatureInMeleeTurnsWithTheMeleeTurnWhenItsBodyHasOne) {
  struct Case {
    const char* name;
    bool melee;
    // -1 is a body that has no melee turn in its record.
    int meleeAnim;
    int plays;
  };
  const Case cases[] = {
      {"in melee", true, kMelee, kMelee},
      {"in melee without a melee turn", true, -1, kLeft},
      {"not in melee", false, kMelee, kLeft},
  };
  for (const Case& c : cases) {
    tsCommand::Actor& actor = Make();
    tsCommand::Soldier soldier(actor);
    // Whether the turn is a melee turn is read from the creature that drives the body, so the
    // soldier has to exist and carry the flag before Start.
    if (c.melee) soldier.SetStateFlag(gmCreatureAI::AISTATE_MELEE);
    gmShadelingTurn turn(&actor);
    UseTestTurns(turn);
    // Comes after UseTestTurns, which would otherwise write the melee clip over the case's own
    // value.
    turn.Data().meleeTurnAnim = c.meleeAnim;
    // 120 degrees is large enough to play a clip and lies to the left, so the ordinary choice to
    // compare with is the left turn.
    ASSERT_TRUE(turn.Start(At(120.0f), true, mlVector3DZero)) << c.name;
    EXPECT_EQ(turn.GetTurnAnim(), c.plays) << c.name;
    EXPECT_TRUE(actor.GetMixer()->IsPlaying(c.plays)) << c.name;
  }
}

TEST_F(ShadelingTurn, TheStopsEndTheTurnAndLetItsAnimationsGoOnAMixerBody) {
  enum How { Running, Stopped, Snapped };
  for (const How how : {Running, Stopped, Snapped}) {
    tsCommand::Actor& actor = Make();
    gmShadelingTurn turn(&actor);
    UseTestTurns(turn);
    ASSERT_TRUE(turn.Start(At(-120.0f), true, mlVector3DZero));
    ASSERT_TRUE(actor.GetMixer()->IsPlaying(kRight));
    if (how == Stopped) turn.Stop();
    if (how == Snapped) turn.SnapStop();
    EXPECT_EQ(turn.IsActive(), how == Running) << how;
    // The running turn is the control case: its clip is still held and refuses the probe. Both
    // stops must release the clip as well as clear the active flag, or it would go on refusing
    // animations of lower priority.
    EXPECT_EQ(FadesOut(*actor.GetMixer(), kRight), how != Running) << how;
  }
}

TEST_F(ShadelingTurn, ATurnAlongATranslationWaitsForTheTurnClipsToFadeAndTurnsToTheSideItEndsOn) {
  tsCommand::Actor& actor = Make();
  gmShadelingTurn turn(&actor);
  UseTestTurns(turn);
  ASSERT_TRUE(turn.Start(At(120.0f), true, mlVector3DZero));
  // A clip that has just been started carries no weight until the mixer has moved, and it is the
  // weight that the refusal below depends on.
  actor.GetMixer()->UpdateAnimation(0.1f);
  ASSERT_GT(actor.GetMixer()->GetWeight(kLeft), 0.0f);
  turn.Stop();
  // Stopped, the clip is still fading out: it weighs.
  if (actor.GetMixer()->IsPlaying(kLeft)) {
    EXPECT_FALSE(turn.StartBasedOnTranslation(At(90.0f), mlVector3D(0, 2, 0), false));
    EXPECT_TRUE(turn.IsActive()) << "set even when refused";
    turn.SnapStop();
  }
  // While a turn clip weighs the translation turn is refused.
  actor.GetMixer()->StartAnim(kRight, c_defaultStartAnimDesc);
  actor.GetMixer()->UpdateAnimation(0.1f);
  ASSERT_GT(actor.GetMixer()->GetWeight(kRight), 0.0f);
  // The refusal looks at the weight of the turn clips and not at who started them: this one was
  // started on the mixer directly.
  EXPECT_FALSE(turn.StartBasedOnTranslation(At(90.0f), mlVector3D(0, 2, 0), false));
  EXPECT_TRUE(turn.IsActive());
  actor.GetMixer()->StopAnim(kRight);
  actor.GetMixer()->StopAnim(kLeft);
  for (int i = 0; i < 20; ++i) actor.GetMixer()->UpdateAnimation(0.1f);

  struct Case {
    const char* name;
    mlVector3D translation;
    bool reverse;
    int anim;
    // The sign expected of the angle, positive being left. It follows the side that the
    // translation ends on and is turned round when the clip plays in reverse.
    float sign;
  };
  const Case cases[] = {
      {"ending on the left", mlVector3D(0, 2, 0), false, kLeft, 1.0f},
      {"ending on the right", mlVector3D(0, -2, 0), false, kRight, -1.0f},
      {"ending on the right, reversed", mlVector3D(0, -2, 0), true, kRight, 1.0f},
  };
  for (const Case& c : cases) {
    tsCommand::Actor& body = Make();
    gmShadelingTurn side(&body);
    UseTestTurns(side);
    // The target is 90 degrees to the left in each case, so it supplies only the size of the
    // angle. With a translation to the right and no reverse the body ends at -90 degrees, facing
    // away from that target.
    ASSERT_TRUE(side.StartBasedOnTranslation(At(90.0f), c.translation, c.reverse)) << c.name;
    EXPECT_EQ(side.GetTurnKind(), gmShadelingTurn::Kind_Translation) << c.name;
    EXPECT_EQ(side.GetTurnAnim(), c.anim) << c.name;
    EXPECT_NEAR(side.GetAngle(), c.sign * 0.5f * c_pi, c_angleTolerance) << c.name;
    // 90 / 180 = 0.5, which is below the 0.75 that a plain animated turn is held to: that lower
    // limit does not apply to a turn along a translation.
    EXPECT_NEAR(side.GetTimeScale(), 0.5f, 3e-3f) << c.name << ": the angle over half a turn";
    EXPECT_TRUE(body.GetMixer()->IsPlaying(c.anim)) << c.name;
    EXPECT_EQ(body.GetMixer()->GetPlayReverse(c.anim), c.reverse) << c.name;
    RunOut(side, body, 0.05f);
    EXPECT_NEAR(Heading(body), c.sign * 0.5f * c_pi, c_angleTolerance) << c.name;
    // The translation is carried out in full whichever way the body turns: a y of 2 or -2 is where
    // it ends.
    EXPECT_NEAR(Place(body).y, c.translation.y, 1e-3f) << c.name << ": carried along the translation";
  }
}

TEST_F(ShadelingTurn, WithoutAMixerItTurnsOnTheClipsControllerAndEndsWhenTheClipDoes) {
  tsCommand::Actor& actor = MakeWithControllers();
  gmShadelingTurn turn(&actor);
  UseTestTurns(turn);
  // 180 degrees on the 1 s clip.
  ASSERT_TRUE(turn.Start(At(180.0f), true, mlVector3DZero));
  EXPECT_EQ(actor.animCalls, std::vector<std::string>{"start 1"});
  EXPECT_NEAR(turn.GetTimeScale(), 1.0f, 2e-3f);
  anAnimationController* clip = actor.GetAnimationActor()->GetController(kLeft);
  clip->SetPlaybackType(anAnimationPlaybackType_Hold);
  // The controller is set going by hand; the turn's call on the actor is what the list of calls
  // above records.
  clip->SetPlaying(true);
  for (int i = 0; i < 25; ++i) turn.Update(0.05f);
  // Twenty-five updates of 0.05 are 1.25 s, past the one second of turning. On this body the end
  // waits for both the time and the clip, so a clip that keeps playing keeps the command active.
  EXPECT_TRUE(turn.IsActive()) << "turned, but its clip plays on";
  EXPECT_NEAR(std::fabs(Heading(actor)), c_pi, 1e-3f);
  clip->SetPlaying(false);
  turn.Update(0.05f);
  EXPECT_FALSE(turn.IsActive()) << "its clip has finished";
  // The list still holds only the start: ending the turn asks the actor for no stop.
  EXPECT_EQ(actor.animCalls, std::vector<std::string>{"start 1"}) << "the clip is left to the actor";

  // A clip the body lacks: no controller, so the turn ends with its time, on a length of 1.
  tsCommand::Actor& bare = MakeWithControllers();
  gmShadelingTurn missing(&bare);
  UseTestTurns(missing);
  // An index for which the body has no controller, so there is neither a length to scale by nor a
  // clip to wait for.
  missing.Data().leftTurnAnim = 40;
  ASSERT_TRUE(missing.Start(At(180.0f), true, mlVector3DZero));
  EXPECT_FLOAT_EQ(missing.GetTimeScale(), 1.0f) << "a second on a length of 1";
  // Nine updates, as with a mixer: eight eighths of a second and the one that sees them complete.
  EXPECT_EQ(RunOut(missing, bare, 0.125f), 9);

  // In melee without a melee clip on the body, the ordinary turn plays.
  tsCommand::Actor& fighter = MakeWithControllers();
  tsCommand::Soldier soldier(fighter);
  soldier.SetStateFlag(gmCreatureAI::AISTATE_MELEE);
  gmShadelingTurn melee(&fighter);
  UseTestTurns(melee);
  // The record does name a melee clip, but the body has no controller for it. The choice therefore
  // depends on the body as well as on the record, and falls back to the side's own clip.
  melee.Data().meleeTurnAnim = 40;
  ASSERT_TRUE(melee.Start(At(100.0f), true, mlVector3DZero));
  EXPECT_EQ(melee.GetTurnAnim(), kLeft);
  melee.Data().meleeTurnAnim = kMelee;
  // Started again while the previous turn is still active: Start accepts it and chooses the clip
  // afresh, this time one that the body has.
  ASSERT_TRUE(melee.Start(At(100.0f), true, mlVector3DZero));
  EXPECT_EQ(melee.GetTurnAnim(), kMelee);
}

}  // namespace
