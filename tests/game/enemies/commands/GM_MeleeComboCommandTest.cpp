// The soldiers' melee combo on the command tests' bodies, with the level's collision, the weapon tuning and the
// area damage's melee handlers: each combo of the table plays its strikes in order, one move starting in the
// frame the last one finishes; the strike sphere is on exactly while the move is inside its window and on a
// striking node, each strike borrowing a handler of its own with melee type 3's blow of its index; the trail
// follows and fades; and a second start, a cut short combo and a body without a mixer behave.
#include "game/enemies/commands/GM_MeleeComboCommand.h"

#include "game/weapons/damage/GM_MeleeAreaDamageCollisionHandler.h"
#include "tests/game/enemies/commands/TS_MeleeStrike.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace meleeComboCommandTest {

using C = gmMeleeComboCommand;

class Combo : public tsMeleeStrike::Fixture {
 protected:
  // Strikes ALERT (1 s), FIRE (1 s) and HIT (0.5 s), striking with the spine; the command added to the body.
  C& Make(bool withMixer = true) {
    tsCommand::Actor& actor = Body(withMixer);
    auto* combo = new C(&actor);
    C::ComboData& data = *combo->GetData();
    const int anims[3] = {tsCommand::Alert, tsCommand::Fire, tsCommand::Hit};
    std::copy(std::begin(anims), std::end(anims), data.strikeAnims);
    for (gmMeleeHitData& hit : data.hits) hit.strikingNode = static_cast<std::int16_t>(Node(actor, "Spine"));
    actor.AddCommand(combo);
    actor.meleeCombo = combo;
    return *combo;
  }
  // One frame of the body: its animations, then the combo.
  static void Frame(C& combo, float dt) {
    combo.GetActor()->GetMixer()->UpdateAnimation(dt);
    combo.Update(dt);
  }
  // The strikes of the moves as the combo goes through them, and the time it ran.
  struct Played {
    std::vector<int> strikes;
    float seconds = 0.0f;
  };
  static Played Play(C& combo, int id, float dt) {
    Played played;
    EXPECT_TRUE(combo.Start(id));
    int move = -1;
    while (combo.IsActive() && played.seconds < 20.0f) {
      if (combo.GetMoveIndex() != move) {
        move = combo.GetMoveIndex();
        played.strikes.push_back(combo.GetCurrentStrike());
      }
      Frame(combo, dt);
      played.seconds += dt;
    }
    return played;
  }
  static float Fraction(C& combo) {
    return combo.GetActor()->GetMixer()->GetPercent(combo.StrikeAnim(combo.GetCurrentStrike()));
  }
};

TEST_F(Combo, EachComboOfTheTablePlaysItsStrikesInOrderOneAnimationAfterTheOther) {
  const std::vector<int> table[] = {{0}, {1}, {0, 1}, {0, 0, 1}, {1, 0, 2}, {0, 0, 2}, {1, 0, 1, 0, 2}};
  const float lengths[3] = {1.0f, 1.0f, 0.5f};
  C& combo = Make();
  for (int id = 0; id < MeleeCombo_Count; ++id) {
    SCOPED_TRACE(id);
    const Played played = Play(combo, id, 0.05f);
    EXPECT_EQ(played.strikes, table[id]);
    float total = 0.0f;
    for (const int strike : table[id]) total += lengths[strike];
    // No frame passes between two moves: the combo lasts its animations, each move ending in the frame that
    // its animation would finish within.
    const float moves = static_cast<float>(table[id].size());
    EXPECT_LE(played.seconds, total + 1e-3f);
    EXPECT_GE(played.seconds, total - moves * 0.05f - 1e-3f);
    EXPECT_EQ(combo.GetCurrentCombo(), nullptr);
  }
}

TEST_F(Combo, TheLastMoveEndsTheComboInTheFrameTheMixerSaysItsAnimationFinishes) {
  for (const float dt : {0.03f, 0.1f, 0.125f}) {
    SCOPED_TRACE(dt);
    C& combo = Make();
    gmAnimationMixer* mixer = combo.GetActor()->GetMixer();
    ASSERT_TRUE(combo.Start(MeleeCombo_6));
    int frames = 0;
    while (combo.IsActive() && frames < 400) {
      const bool last = combo.GetMoveIndex() == 4;
      mixer->UpdateAnimation(dt);
      const bool finishes = last && mixer->FinishesWithinTime(tsCommand::Hit, dt);
      combo.Update(dt);
      ++frames;
      EXPECT_EQ(combo.IsActive(), !finishes) << "frame " << frames;
    }
    EXPECT_FALSE(combo.IsActive());
  }
}

TEST_F(Combo, TheSphereIsOnExactlyWhileTheMoveIsInsideItsWindow) {
  C& combo = Make();
  ASSERT_TRUE(combo.Start(MeleeCombo_2));
  int onFrames = 0;
  while (combo.IsActive()) {
    Frame(combo, 0.04f);
    if (!combo.IsActive()) break;
    const gmMeleeHitData& hit = combo.GetData()->hits[combo.GetCurrentStrike()];
    const float f = Fraction(combo);
    EXPECT_EQ(combo.GetSphere().IsOn(), hit.InWindow(f)) << "strike " << combo.GetCurrentStrike() << " at " << f;
    EXPECT_EQ(HandlersInUse(), combo.GetSphere().IsOn() ? 1 : 0);
    onFrames += combo.GetSphere().IsOn() ? 1 : 0;
  }
  EXPECT_GT(onFrames, 10);
  EXPECT_FALSE(combo.GetSphere().IsOn());
  EXPECT_EQ(HandlersInUse(), 0);
}

TEST_F(Combo, EachStrikeBorrowsAHandlerOfItsOwnWithTypeThreesBlowOfItsIndexAndTheConfiguredType) {
  C& combo = Make();
  combo.GetData()->meleeType = 9;
  ASSERT_TRUE(combo.Start(MeleeCombo_4));  // strikes 1, 0, 2
  const float blows[3] = {8.0f, 10.0f, 12.0f};
  std::vector<int> struck;
  bool wasOn = false;
  while (combo.IsActive()) {
    Frame(combo, 0.04f);
    const bool on = combo.GetSphere().IsOn();
    if (on && !wasOn) {
      const int strike = combo.GetCurrentStrike();
      struck.push_back(strike);
      gmMeleeAreaDamageCollisionHandler* handler = combo.GetSphere().GetHandler();
      ASSERT_NE(handler, nullptr);
      EXPECT_TRUE(handler->IsInUse());
      EXPECT_EQ(handler->GetDamage(), blows[strike]);
      EXPECT_EQ(handler->GetMeleeType(), 9);
      EXPECT_EQ(handler->GetAttacker(), combo.GetActor()->GetCreature());
    }
    if (!on) EXPECT_EQ(HandlersInUse(), 0) << "given back between the windows";
    wasOn = on;
  }
  EXPECT_EQ(struck, (std::vector<int>{1, 0, 2}));
}

TEST_F(Combo, AWindowThatNoFrameFallsInNeverTurnsTheSphereOn) {
  C& combo = Make();
  combo.GetData()->hits[0].windowStart = 0.425f;
  combo.GetData()->hits[0].windowEnd = 0.435f;
  ASSERT_TRUE(combo.Start(MeleeCombo_0));
  bool everOn = false;
  while (combo.IsActive()) {
    Frame(combo, 0.05f);
    everOn = everOn || combo.GetSphere().IsOn();
  }
  EXPECT_FALSE(everOn);
}

TEST_F(Combo, WithoutAStrikingNodeOrAFreeHandlerAStrikeDealsNothing) {
  // Node -1: no point to place the sphere at.
  C& bare = Make();
  bare.GetData()->hits[0].strikingNode = -1;
  bare.GetActor()->StopAllCommands();
  // (the node is looked up as the command is added: look it up again)
  bare.GetData()->hits[0].LookUpNode(bare.GetAnimActor());
  ASSERT_TRUE(bare.Start(MeleeCombo_0));
  while (bare.IsActive()) {
    Frame(bare, 0.05f);
    EXPECT_FALSE(bare.GetSphere().IsOn());
    EXPECT_EQ(HandlersInUse(), 0);
  }
  // Every handler lent: off until one comes free, then on within the same window.
  C& combo = Make();
  std::vector<gmMeleeAreaDamageCollisionHandler*> lent;
  while (gmMeleeAreaDamageCollisionHandler* handler = Areas().ReserveMeleeCollisionHandler(nullptr, 1.0f))
    lent.push_back(handler);
  ASSERT_EQ(static_cast<int>(lent.size()), Areas().GetMeleeHandlerCount());
  ASSERT_TRUE(combo.Start(MeleeCombo_0));
  while (Fraction(combo) < 0.4f) {
    Frame(combo, 0.05f);
    EXPECT_FALSE(combo.GetSphere().IsOn()) << Fraction(combo);
  }
  Areas().ReleaseMeleeCollisionHandler(lent.back());
  Frame(combo, 0.05f);
  EXPECT_TRUE(combo.GetSphere().IsOn());
  EXPECT_EQ(combo.GetSphere().GetHandler(), lent.back());
}

TEST_F(Combo, TheTrailFollowsTheStrikingNodeFadesOverTheSecondHalfAndGoesBackToItsPool) {
  C::TrailPool pool(1, nullptr);
  C& combo = Make();
  C::ComboData& data = *combo.GetData();
  data.motionTrail = true;
  data.trailPool = &pool;
  data.hits[0].trailStart = mlVector3D(0.5f, 0.0f, 0.0f);
  data.hits[0].trailEnd = mlVector3D(0.0f, 0.0f, 2.0f);
  ASSERT_TRUE(combo.Start(MeleeCombo_0));
  C::TrailNode* node = combo.GetTrailNode();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(pool.GetFreeCount(), 0);
  EXPECT_TRUE(node->GetInstance()->IsStarted());
  const struct {
    float fraction;
    float intensity;
  } cases[] = {{0.0f, 1.0f}, {0.5f, 1.0f}, {0.75f, 0.5f}, {0.9f, 0.2f}, {1.0f, 0.0f}, {1.3f, 0.0f}};
  for (const auto& c : cases) {
    combo.UpdateMotionBlurFX(c.fraction);
    EXPECT_NEAR(node->GetEffectParameters()->alphaMultiplier.f, c.intensity, 1e-5f) << c.fraction;
  }
  // Both ends on the spine, turned with the body but not scaled.
  const mlVector3D spine = combo.GetAnimActor()->GetWorldSpacePosition(data.hits[0].strikingNodeData);
  const gmMotionTrailParameters& trail = *node->GetEffectParameters();
  EXPECT_NEAR((*trail.position - spine).Magnitude(), 0.5f, 1e-4f);
  EXPECT_NEAR((*trail.centerPosition - spine).Magnitude(), 2.0f, 1e-4f);
  combo.SnapStop();
  EXPECT_EQ(combo.GetTrailNode(), nullptr);
  EXPECT_EQ(pool.GetFreeCount(), 1);
  EXPECT_FALSE(node->GetInstance()->IsStarted());
  // With the pool empty the combo runs without a trail.
  C::TrailNode* taken = pool.GetNewEffectInstance();
  ASSERT_TRUE(combo.Start(MeleeCombo_1));
  EXPECT_EQ(combo.GetTrailNode(), nullptr);
  while (combo.IsActive()) Frame(combo, 0.1f);
  pool.SetFreeInstance(taken);
}

TEST_F(Combo, AStartWhileRunningOrOfNoComboChangesNothing) {
  C& combo = Make();
  EXPECT_FALSE(combo.Start(-1));
  EXPECT_FALSE(combo.Start(MeleeCombo_Count));
  EXPECT_FALSE(combo.IsActive());
  ASSERT_TRUE(combo.Start(MeleeCombo_3));
  for (int i = 0; i < 25; ++i) Frame(combo, 0.05f);
  ASSERT_EQ(combo.GetMoveIndex(), 1);
  const float moveTime = combo.GetMoveTime();
  EXPECT_FALSE(combo.Start(MeleeCombo_6));
  EXPECT_EQ(combo.GetCurrentCombo(), c_comboData.GetCombo(MeleeCombo_3));
  EXPECT_EQ(combo.GetMoveIndex(), 1);
  EXPECT_EQ(combo.GetMoveTime(), moveTime);
  EXPECT_FALSE(combo.Interruptable()) << "a one-second strike is under way";
  combo.SnapStop();
  EXPECT_FALSE(combo.IsActive());
  EXPECT_TRUE(combo.Start(MeleeCombo_6)) << "free again once cut short";
}

TEST_F(Combo, CutShortOnABodyWithoutAMixerItStopsTheRunningMovesClip) {
  C& combo = Make(false);
  auto& actor = static_cast<tsCommand::Actor&>(*combo.GetActor());
  EXPECT_TRUE(combo.Interruptable());
  ASSERT_TRUE(combo.Start(MeleeCombo_4));  // opens with strike 1, FIRE
  combo.SnapStop();
  EXPECT_EQ(actor.animCalls, (std::vector<std::string>{"start 2", "stop 2"}));
  combo.SnapStop();
  EXPECT_EQ(actor.animCalls.size(), 2u) << "nothing more once idle";
}

TEST(ComboTable, MovesPastSixAreDroppedAndTheTableFillsOnce) {
  gmMeleeComboCommandStaticData::Combo combo;
  for (int i = 0; i < 8; ++i) combo.AddMove(i % 3, 0.0f);
  EXPECT_EQ(combo.moveCount, 6);
  EXPECT_EQ(combo.moves[5].strike, 2);
  gmMeleeComboCommandStaticData table;
  EXPECT_EQ(table.GetCombo(0)->moveCount, 0);
  EXPECT_EQ(table.GetCombo(0)->moves[0].strike, gmMeleeComboCommandStaticData::c_emptyStrike);
  table.Initialise();
  table.Initialise();
  EXPECT_EQ(table.GetCombo(6)->moveCount, 5) << "not doubled by a second fill";
  EXPECT_EQ(table.GetCombo(7), nullptr);
}

}  // namespace meleeComboCommandTest
