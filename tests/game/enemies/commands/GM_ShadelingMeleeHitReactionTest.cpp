// The soldiers' melee hit reaction on a body with the command tests' mixer: the side a blow comes from picks
// the flinch, heavy blows knock the body back along a slide that the walkable area clips, a flinch longer
// than the owner allows is sped up, and the reaction ends with its animation.
#include "game/enemies/commands/GM_ShadelingMeleeHitReaction.h"

#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Scalar.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "animation/AN_AnimationSourceSet.h"
#include "tests/game/ai/commands/TS_CommandActor.h"
#include "tests/game/enemies/commands/TS_SlideMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

namespace shadelingMeleeHitReactionTest {

using R = gmShadelingMeleeHitReaction;
// A knock-back at 10 units a second moves 0.1 in one step, which is why the positions below are
// allowed to be 0.11 off.
constexpr float c_dt = 1.0f / 100.0f;

// Turns about +z: an angle of 0 faces +x and mlHalfPi faces +y, with +y on the left of a body that
// faces +x.
mlQuaternion Facing(float angle) {
  mlQuaternion q;
  q.SetRotationAxisAndAngle(mlVector3D(0.0f, 0.0f, 1.0f), angle);
  return q;
}

class HitReaction : public tsCommand::Fixture {
 protected:
  // Knock-back FIRE (1 s); behind IDLE, front ALERT, right RECOVER, left HIT (0.5 s).
  R& Body(bool withMixer = true, bool knockBack = true) {
    tsCommand::Actor& actor = Make(withMixer);
    auto* reaction = new R(&actor);
    R::HitReactionData& data = *reaction->GetData();
    data.knockBackAnim = knockBack ? tsCommand::Fire : -1;
    data.behindAnim = tsCommand::Idle;
    data.frontAnim = tsCommand::Alert;
    data.rightAnim = tsCommand::Recover;
    data.leftAnim = tsCommand::Hit;
    actor.AddCommand(reaction);
    actor.meleeHit = reaction;
    // The caller gets only the reaction, so the fixture keeps the soldier alive until the test is
    // over.
    m_soldiers.push_back(std::make_unique<tsCommand::Soldier>(actor));
    return *reaction;
  }
  // Frames as a soldier's run them: the mixer, then the body and its active command.
  static void Run(R& reaction, float seconds) {
    // The small margin keeps the rounding in the summed t from adding a frame: 0.28 s has to be 28
    // steps, since the slide is measured against exact times.
    for (float t = 0.0f; t < seconds - 1e-4f; t += c_dt) {
      if (gmAnimationMixer* mixer = reaction.GetActor()->GetMixer()) mixer->UpdateAnimation(c_dt);
      reaction.GetActor()->Update(c_dt);
    }
  }
  // The soldiers are built on bodies that the base fixture hands out, so they go before the base
  // is torn down.
  ~HitReaction() override { m_soldiers.clear(); }

  std::vector<std::unique_ptr<tsCommand::Soldier>> m_soldiers;
};

TEST_F(HitReaction, TheSideTheBlowComesFromPicksTheFlinch) {
  struct Case {
    const char* what;
    float facing;
    mlVector3D direction;
    int anim;
  };
  // 45 degrees as the command measures it: the fast cosine's.
  const float c = mlCosFast(mlPi / 4.0f);
  const float s = std::sqrt(1.0f - c * c);
  // 0.01 radians inside 45 degrees gives a forward part of about 0.714 against the threshold's
  // 0.707, enough to count as behind.
  const float in = std::cos(mlPi / 4.0f - 0.01f);
  const float out = std::sin(mlPi / 4.0f - 0.01f);
  // The direction is the way the body is pushed, so the blow comes from the opposite side. It is
  // judged relative to the body's facing: a push along +x is from behind for a body facing +x, but
  // from the left for one facing +y.
  for (const Case& k : {
           Case{"pushed forward: from behind", 0.0f, mlVector3D(1, 0, 0), tsCommand::Idle},
           Case{"pushed back: from the front", 0.0f, mlVector3D(-1, 0, 0), tsCommand::Alert},
           Case{"pushed to the left: from the right", 0.0f, mlVector3D(0, 1, 0), tsCommand::Recover},
           Case{"pushed to the right: from the left", 0.0f, mlVector3D(0, -1, 0), tsCommand::Hit},
           Case{"exactly 45 degrees off the forward: a side", 0.0f, mlVector3D(c, s, 0), tsCommand::Recover},
           Case{"exactly 45 degrees off the back: a side", 0.0f, mlVector3D(-c, -s, 0), tsCommand::Hit},
           Case{"just inside 45 degrees: behind", 0.0f, mlVector3D(in, out, 0), tsCommand::Idle},
           Case{"a body facing +y pushed along +y: from behind", mlHalfPi, mlVector3D(0, 1, 0), tsCommand::Idle},
           Case{"a body facing +y pushed along +x: from its left", mlHalfPi, mlVector3D(1, 0, 0), tsCommand::Hit},
       }) {
    SCOPED_TRACE(k.what);
    R& reaction = Body();
    reaction.GetActor()->SetOrientation(Facing(k.facing));
    EXPECT_EQ(reaction.ChooseHitAnimID(k.direction), k.anim);
    EXPECT_EQ(reaction.GetHitAnimID(), k.anim);
    EXPECT_FALSE(reaction.IsActive()) << "choosing plays nothing";
  }
}

TEST_F(HitReaction, InitialiseChoosesTheFrontAndConstructionNothing) {
  tsCommand::Actor& actor = Make();
  R reaction(&actor);
  EXPECT_EQ(reaction.GetHitAnimID(), -1);
  EXPECT_EQ(reaction.GetMode(), R::Mode_None);
  reaction.GetData()->frontAnim = 7;
  // Initialise reads the front animation from the data, so the id has to be set before it; until
  // then the chosen id stays -1.
  reaction.Initialise();
  EXPECT_EQ(reaction.GetHitAnimID(), 7);
}

TEST_F(HitReaction, DamageAbove32KnocksBackWhenThereIsAKnockBackAnimation) {
  struct Case {
    float damage;
    bool knockBack;
    int mode;
  };
  // The limit itself still flinches: 32 does, 32.01 knocks back. A damage of 100 flinches when the
  // body has no knock-back animation.
  for (const Case& k : {Case{32.0f, true, R::Mode_Flinch}, Case{32.01f, true, R::Mode_KnockBack},
                        Case{100.0f, false, R::Mode_Flinch}, Case{5.0f, true, R::Mode_Flinch}}) {
    SCOPED_TRACE(k.damage);
    R& reaction = Body(true, k.knockBack);
    EXPECT_TRUE(reaction.Start(mlVector3D(0.0f, -10.0f, 0.0f), k.damage));
    EXPECT_TRUE(reaction.IsActive());
    EXPECT_TRUE(reaction.IsMoving());
    EXPECT_EQ(reaction.GetMode(), k.mode);
    gmAnimationMixer* mixer = reaction.GetActor()->GetMixer();
    const bool knocked = k.mode == R::Mode_KnockBack;
    EXPECT_EQ(mixer->IsPlaying(tsCommand::Fire), knocked);
    EXPECT_EQ(mixer->IsPlaying(tsCommand::Hit), !knocked) << "a blow pushing to the right comes from the left";
    EXPECT_EQ(reaction.GetActor()->GetGroundMode(), knocked ? 0 : 1) << "a knock-back follows no ground";
    EXPECT_EQ(reaction.GetActor()->GetActiveCommand(), &reaction);
  }
}

TEST_F(HitReaction, AKnockBackSlidesAtFullSpeedTo028SecondsAndStopsAt07) {
  R& reaction = Body();
  tsCommand::Actor& actor = *static_cast<tsCommand::Actor*>(reaction.GetActor());
  reaction.Start(mlVector3D(10.0f, 0.0f, 0.0f), 40.0f);
  // The push's length, 10, is the speed. Full speed for 0.28 s covers 2.8, and slowing evenly to
  // rest over the next 0.42 s covers half of 4.2, so the slide is 10 * 0.49 = 4.9.
  EXPECT_FLOAT_EQ(reaction.GetSlideDistance(), 4.9f) << "no sector: no clip";
  EXPECT_FLOAT_EQ(reaction.GetSlideSpeed(), 10.0f);
  EXPECT_NEAR(reaction.GetDirection().x, 1.0f, 1e-6f);
  // It turns to face where the blow came from: -x.
  const mlVector3D faced = reaction.GetFacing().TransformVector(mlVector3D(1, 0, 0));
  EXPECT_NEAR(faced.x, -1.0f, 1e-5f);
  Run(reaction, 0.28f);
  EXPECT_NEAR(actor.GetPosition().x, 2.8f, 0.11f) << "10 units a second";
  Run(reaction, 0.42f);
  EXPECT_NEAR(actor.GetPosition().x, 4.9f, 0.11f);
  const float at07 = actor.GetPosition().x;
  // The body began facing +x, where this value is 1. Below 0.95 it has turned by more than about
  // 18 degrees.
  EXPECT_LT(actor.GetOrientation().TransformVector(mlVector3D(1, 0, 0)).x, 0.95f) << "turning towards -x";
  Run(reaction, 0.2f);
  EXPECT_FLOAT_EQ(actor.GetPosition().x, at07) << "still after 0.7 s";
  EXPECT_TRUE(reaction.IsActive());
  EXPECT_EQ(actor.GetGroundMode(), 0);
  // The four runs add up to 1.1 s, past the end of the 1 s animation. The slide was over at 0.7 s,
  // so it is the animation that ends the reaction and brings ground following back.
  Run(reaction, 0.2f);
  EXPECT_FALSE(reaction.IsActive()) << "the 1 s knock-back has ended";
  EXPECT_EQ(actor.GetGroundMode(), 1) << "back on the ground";
}

TEST_F(HitReaction, TheWalkableAreaClipsTheSlideAUnitShortOfItsEdge) {
  struct Case {
    std::optional<float> edge;
    float distance;
  };
  // The unit is taken off whenever there is a walkable area, even if the slide stays far from its
  // edge: with the edge at 50 the 4.9 becomes 3.9. With the edge at 3 it is 3 - 1 = 2, and at 0.8
  // the result is held at 0 instead of going negative.
  for (const Case& k : {Case{std::nullopt, 4.9f}, Case{50.0f, 3.9f}, Case{3.0f, 2.0f}, Case{0.8f, 0.0f}}) {
    SCOPED_TRACE(k.edge.value_or(-1.0f));
    std::unique_ptr<tsSlide::SlideMap> map;
    // The map has to exist before Start, which works out the clipped distance.
    if (k.edge) map = std::make_unique<tsSlide::SlideMap>(*k.edge);
    R& reaction = Body();
    reaction.Start(mlVector3D(10.0f, 0.0f, 0.0f), 40.0f);
    EXPECT_NEAR(reaction.GetSlideDistance(), k.distance, 1e-4f);
    // A clipped slide keeps its timing and loses speed: 2 units give 2 / 0.49, about 4.08 units a
    // second, and still stop at 0.7 s.
    EXPECT_NEAR(reaction.GetSlideSpeed(), k.distance / 0.49f, 1e-3f);
    Run(reaction, 0.8f);
    EXPECT_NEAR(reaction.GetActor()->GetPosition().x, k.distance, 0.11f);
    // After 0.8 s the 1 s knock-back is still running, so it is ended here while the case's map
    // still exists.
    reaction.Stop();
  }
}

TEST_F(HitReaction, AWeakPushKnocksBackAlongTheAttackersFacingOrBackwards) {
  R& lone = Body();
  // A push this weak gives neither direction nor speed. The body goes along -x, its own backwards,
  // although the push points to +x, and the strength becomes 25: 25 * 0.49 = 12.25.
  lone.Start(mlVector3D(0.5f, 0.0f, 0.0f), 40.0f);
  EXPECT_NEAR(lone.GetDirection().x, -1.0f, 1e-6f) << "no attacker: backwards";
  EXPECT_FLOAT_EQ(lone.GetSlideDistance(), 12.25f) << "strength 25";

  R& hurt = Body();
  tsCommand::Actor& attackerBody = Make();
  tsCommand::Soldier attacker(attackerBody);
  attackerBody.SetOrientation(Facing(mlHalfPi));
  auto* mind = dynamic_cast<gmCreatureAI*>(hurt.GetActor()->GetCreature());
  ASSERT_NE(mind, nullptr);
  // The reaction finds the attacker through the hurt creature's damage knowledge, so it has to be
  // set there before Start.
  mind->GetKnowledgeModel()->m_damageKnowledge.attacker = &attacker;
  // A zero push has no direction of its own, so the +y can only have come from the attacker.
  hurt.Start(mlVector3DZero, 40.0f);
  EXPECT_NEAR(hurt.GetDirection().y, 1.0f, 1e-5f) << "along the attacker's facing";
  // The attacker is a local of this test, while the hurt soldier lives on in the fixture; clearing
  // the pointer keeps it from dangling.
  mind->GetKnowledgeModel()->m_damageKnowledge.attacker = nullptr;
}

TEST_F(HitReaction, AFlinchLongerThanTheLongestIsSpedUpToLastExactlyThatLong) {
  struct Case {
    float longest;
    float speed;
  };
  // HIT lasts 0.5 s.
  for (const Case& k : {Case{0.25f, 2.0f}, Case{0.3f, 0.5f / 0.3f}, Case{0.6f, 1.0f}, Case{R::c_noLimit, 1.0f}}) {
    SCOPED_TRACE(k.longest);
    R& reaction = Body();
    reaction.GetData()->longestFlinch = k.longest;
    reaction.Start(mlVector3D(0.0f, -1.0f, 0.0f), 10.0f);
    gmAnimationMixer* mixer = reaction.GetActor()->GetMixer();
    // The speed is the clip's length over the longest time allowed: 0.5 / 0.25 = 2. A limit of 0.6
    // leaves it at 1, as a shorter flinch is not slowed down to fill the time.
    EXPECT_NEAR(mixer->GetPlaybackSpeed(tsCommand::Hit), k.speed, 1e-4f);
    // Checks on both sides of the expected end: at double speed the flinch lasts 0.25 s, so it is
    // active at 0.2 s and over by 0.3 s.
    Run(reaction, 0.5f / k.speed - 0.05f);
    EXPECT_TRUE(reaction.IsActive());
    Run(reaction, 0.1f);
    EXPECT_FALSE(reaction.IsActive()) << "the flinch ends with its animation";
  }
}

TEST_F(HitReaction, ALongestFlinchOf03PlaysA06SecondFlinchAtDoubleSpeed) {
  // The test set gains a 0.6 s flinch, the mixer's table a row for it after the usual six.
  auto* set = dynamic_cast<anAnimationSourceSet*>(m_scene->GetFirstChild());
  ASSERT_NE(set, nullptr);
  // The source is added before the mixer is set up with the row that names it; the length check
  // further down confirms that the row found it.
  set->AddAnimationSource(new an_test::TestSource("FLINCH", 0.6f));
  gmAnimData table[tsCommand::AnimCount + 1];
  for (int i = 0; i < tsCommand::AnimCount; ++i) table[i] = tsCommand::c_table[i];
  // The new row's index is AnimCount, and that index serves as its animation id in the calls
  // below.
  table[tsCommand::AnimCount] = {"FLINCH", anAnimationPlaybackType_Once, 2};
  // The body is made without the usual mixer so that one with the longer table can take its place.
  R& reaction = Body(false);
  auto* mixer = new gmAnimationMixer;
  mixer->Startup(reaction.GetActor()->GetAnimationActor(), "CommandTest", nullptr);
  mixer->SetupAnimations(table, tsCommand::AnimCount + 1, nullptr);
  static_cast<tsCommand::Actor*>(reaction.GetActor())->UseMixer(mixer);
  ASSERT_FLOAT_EQ(mixer->GetLength(tsCommand::AnimCount), 0.6f);
  // The blow below pushes towards -y, so it comes from the left and this is the animation it
  // plays.
  reaction.GetData()->leftAnim = tsCommand::AnimCount;
  reaction.GetData()->longestFlinch = 0.3f;
  reaction.Start(mlVector3D(0.0f, -1.0f, 0.0f), 10.0f);
  EXPECT_NEAR(mixer->GetPlaybackSpeed(tsCommand::AnimCount), 2.0f, 1e-4f);
  Run(reaction, 0.25f);
  EXPECT_TRUE(reaction.IsActive());
  Run(reaction, 0.1f);
  EXPECT_FALSE(reaction.IsActive()) << "over in 0.3 s";
}

TEST_F(HitReaction, ASecondHitDuringAFlinchChangesTheAnimationAwaitedWithoutStartingIt) {
  R& reaction = Body();
  reaction.Start(mlVector3D(0.0f, -1.0f, 0.0f), 10.0f);
  gmAnimationMixer* mixer = reaction.GetActor()->GetMixer();
  ASSERT_TRUE(mixer->IsPlaying(tsCommand::Hit));
  Run(reaction, 0.1f);
  gmDamageDetails second;
  second.amount = 1.0f;
  second.direction = mlVector3D(0.0f, 1.0f, 0.0f);
  reaction.GetActor()->SetHealth(100.0f);
  // This only overwrites the id the reaction waits for. HIT goes on playing in the mixer, and
  // nothing starts RECOVER.
  reaction.ChooseHitAnimID(second.direction);
  EXPECT_EQ(reaction.GetHitAnimID(), tsCommand::Recover);
  EXPECT_FALSE(mixer->IsPlaying(tsCommand::Recover)) << "chosen, not started";
  // Only about 0.1 s of the 0.5 s HIT has played, so the end after this one frame comes from the
  // changed id and not from the clip running out.
  Run(reaction, c_dt);
  EXPECT_FALSE(reaction.IsActive()) << "the awaited animation is not playing: it counts as finished";
}

TEST_F(HitReaction, StopPutsAKnockedBackBodyBackOnTheGround) {
  R& reaction = Body();
  reaction.Start(mlVector3D(10.0f, 0.0f, 0.0f), 40.0f);
  Run(reaction, 0.1f);
  ASSERT_EQ(reaction.GetActor()->GetGroundMode(), 0);
  reaction.Stop();
  EXPECT_FALSE(reaction.IsActive());
  EXPECT_EQ(reaction.GetActor()->GetGroundMode(), 1) << "a knock-back cut short does not float for good";
  // SnapStop the same; a flinch leaves the ground mode alone.
  reaction.Start(mlVector3D(10.0f, 0.0f, 0.0f), 40.0f);
  reaction.SnapStop();
  EXPECT_EQ(reaction.GetActor()->GetGroundMode(), 1);
  // Mode 2 is neither the 0 of a knock-back nor the 1 it restores, so a flinch that wrote either
  // of them would be noticed.
  reaction.GetActor()->SetGroundMode(2);
  reaction.Start(mlVector3D(0.0f, 1.0f, 0.0f), 10.0f);
  reaction.Stop();
  EXPECT_EQ(reaction.GetActor()->GetGroundMode(), 2);
}

TEST_F(HitReaction, WithoutAMixerTheBodyPlaysTheAnimationAndTheReactionWaitsForItsController) {
  R& reaction = Body(false);
  auto& actor = *static_cast<tsCommand::Actor*>(reaction.GetActor());
  reaction.Start(mlVector3D(0.0f, 1.0f, 0.0f), 10.0f);
  ASSERT_FALSE(actor.animCalls.empty());
  EXPECT_EQ(actor.animCalls.back(), "start " + std::to_string(tsCommand::Recover));
  // Started on top of the flinch without a Stop between them: the heavier blow takes over at once
  // and asks the body for the knock-back animation.
  reaction.Start(mlVector3D(1.0f, 0.0f, 0.0f), 40.0f);
  EXPECT_EQ(actor.animCalls.back(), "start " + std::to_string(tsCommand::Fire));
  // Cleared so that anything in the list afterwards can only come from Stop.
  actor.animCalls.clear();
  reaction.Stop();
  EXPECT_TRUE(actor.animCalls.empty()) << "without a mixer Stop stops nothing";
}

}  // namespace shadelingMeleeHitReactionTest
