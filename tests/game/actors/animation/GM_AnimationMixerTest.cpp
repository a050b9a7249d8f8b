/*
 * Checks how a gmAnimationMixer maps the indexes of an animation table to states of an actor, and
 * how those states start, stop, fade and swap. The fixture builds one source set and one walker
 * prototype. Make() then puts an actor and a mixer over them, calling Startup before
 * SetupAnimations. Time moves only when a test calls UpdateAnimation, so the expected times and
 * weights follow from the steps given. Bad indexes must be answered quietly, while bad tables must
 * end the process, which the tests check in a child process.
 */
#include "game/actors/animation/GM_AnimationMixer.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationSourceSet.h"
#include "animation/instruments/HI_Actor.h"
#include "animation/instruments/HI_State.h"
#include "game/actors/animation/GM_AnimationMixer_Template.h"
#include "game/ai/commands/GM_AnimationTimeTrigger.h"
#include "tests/animation/AN_AnimationFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The values index c_table, so both must keep the same order. AnimCount is the row count and also
// the first index without a state.
enum : int { Idle, Walk, Die, ArmedIdle, AnimCount };

const gmAnimData c_table[AnimCount] = {
    {"IDLE", anAnimationPlaybackType_Loop, 2},
    {"WALK", anAnimationPlaybackType_Hold, 2},
    {"DIE", anAnimationPlaybackType_Once, 2},
    {"ARMED_IDLE", anAnimationPlaybackType_Loop, 2},
};

// A source set "AnimSourceSet_Test" of timed sources (IDLE and ARMED_IDLE 2 s, the others 1 s, "LOOK" for the
// procedural slots) and mixers over actors of the walker.
class AnimationMixer : public an_test::AnimationTest {
 protected:
  // The set hangs under m_scene and is held here as a plain pointer that nothing in the fixture
  // deletes. The names given to the sources are the ones the tables look up.
  AnimationMixer() {
    m_scene = std::make_unique<gxSceneNode>();
    m_set = new anAnimationSourceSet;
    m_set->SetName("AnimSourceSet_Test");
    m_set->SetParent(m_scene.get(), gxSceneNode::kLastChild);
    m_set->AddAnimationSource(new an_test::TestSource("IDLE", 2.0f));
    m_set->AddAnimationSource(new an_test::TestSource("WALK", 1.0f));
    m_set->AddAnimationSource(new an_test::TestSource("DIE", 1.0f));
    m_set->AddAnimationSource(new an_test::TestSource("ARMED_IDLE", 2.0f));
    m_set->AddAnimationSource(new an_test::TestSource("LOOK", 1.0f));
    m_prototype = MakeWalkerPrototype("AnimProto_MixerTest");
  }
  // Mixers go first because each was started on a pointer to an actor, and the actors go before
  // the scene with the set they registered. Left to the members' own order, m_prototype would be
  // destroyed before m_scene; here the scene goes first.
  ~AnimationMixer() override {
    m_mixers.clear();
    m_actors.clear();
    m_scene.reset();
  }
  // A mixer over a new actor; from a template the actor holds the set's controllers first, as the
  // template's actor did.
  gmAnimationMixer& Make(const gmAnimationMixer_Template* t = nullptr, const gmAnimData* table = c_table,
                         int count = AnimCount) {
    // The vectors hold unique_ptrs, so growing them moves only the pointers. References returned
    // by earlier calls to Make() stay valid, which the tests with two mixers need.
    m_actors.push_back(std::make_unique<anAnimationActor>(m_prototype.get(), false));
    if (t != nullptr) m_actors.back()->RegisterAnimation(m_set);
    m_mixers.push_back(std::make_unique<gmAnimationMixer>());
    gmAnimationMixer& mixer = *m_mixers.back();
    mixer.Startup(m_actors.back().get(), "Test", t);
    mixer.SetupAnimations(table, count, t);
    return mixer;
  }

  std::unique_ptr<gxSceneNode> m_scene;
  anAnimationSourceSet* m_set = nullptr;
  std::unique_ptr<anAnimationPrototype> m_prototype;
  // Entry n is the actor under entry n of m_mixers, until a test removes a mixer.
  std::vector<std::unique_ptr<anAnimationActor>> m_actors;
  std::vector<std::unique_ptr<gmAnimationMixer>> m_mixers;
};

TEST_F(AnimationMixer, IndexesWithoutAStateAnswerTheDefaults) {
  gmAnimationMixer& mixer = Make();
  // AnimCount is 4, one past the last row, so the three values cover below the range, its edge and
  // far beyond.
  for (int bad : {-1, static_cast<int>(AnimCount), 99}) {
    EXPECT_EQ(mixer.GetState(bad), nullptr) << bad;
    EXPECT_FALSE(mixer.AnimExists(bad));
    EXPECT_EQ(mixer.GetPlaybackType(bad), 4);
    // A missing animation counts as finished, so code that waits for its end is not held up.
    EXPECT_TRUE(mixer.FinishesWithinTime(bad, 1.0f));
    EXPECT_EQ(mixer.GetPlaybackSpeed(bad), 1.0f);
    EXPECT_FALSE(mixer.GetPlayReverse(bad));
    EXPECT_EQ(mixer.GetPercent(bad), 0.0f);
    EXPECT_EQ(mixer.GetLength(bad), 0.0f);
    EXPECT_EQ(mixer.GetWeight(bad), 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(bad));
    EXPECT_EQ(mixer.CreateAnimationTimeTrigger(bad, 0.5f), nullptr);
    // These three calls have no result to check; the test is that they come back without touching
    // a state.
    mixer.StartAnim(bad, c_defaultStartAnimDesc);
    mixer.StopAnim(bad);
    mixer.SetWeight(bad, 0.5f);
  }
  // Procedural slots run from 0 to 15, so 16 is the first one outside.
  EXPECT_EQ(mixer.GetProceduralAnimationController(16), nullptr);
  EXPECT_EQ(mixer.GetProceduralAnimationController(-1), nullptr);
}

TEST_F(AnimationMixer, StatesWaitAtSpeedZeroUntilStartedWithTheirTypes) {
  gmAnimationMixer& mixer = Make();
  for (int i = 0; i < AnimCount; ++i) {
    ASSERT_NE(mixer.GetState(i), nullptr);
    EXPECT_EQ(mixer.GetState(i)->GetName(), c_table[i].name);
    // Setup alone leaves the speed at 0. StartAnim is what sets it, to 1 with the default
    // description.
    EXPECT_EQ(mixer.GetPlaybackSpeed(i), 0.0f);
    EXPECT_EQ(mixer.GetPlaybackType(i), c_table[i].playbackType);
    EXPECT_FALSE(mixer.IsPlaying(i));
  }
  EXPECT_EQ(mixer.GetLength(Idle), 2.0f);
}

TEST_F(AnimationMixer, TheDefaultStartFadesInOverAThirdOfASecondAtSpeedOne) {
  gmAnimationMixer& mixer = Make();
  mixer.StartAnim(Idle, c_defaultStartAnimDesc);
  EXPECT_TRUE(mixer.IsPlaying(Idle));
  EXPECT_EQ(mixer.GetPlaybackSpeed(Idle), 1.0f);
  // The fade is still running at 0.15 s and complete at 0.15 + 0.16 = 0.31 s. The two steps thus
  // bracket its length without fixing the exact curve.
  mixer.UpdateAnimation(0.15f);
  const float halfway = mixer.GetState(Idle)->GetTweenWeight();
  EXPECT_GT(halfway, 0.0f);
  EXPECT_LT(halfway, 1.0f);
  mixer.UpdateAnimation(0.16f);
  EXPECT_EQ(mixer.GetState(Idle)->GetTweenWeight(), 1.0f);
  EXPECT_NEAR(mixer.GetTime(Idle), 0.31f, 1e-4f);
}

TEST_F(AnimationMixer, TheDurationScaleSetsTheSpeedAndANonPositiveOneKeepsIt) {
  gmAnimationMixer& mixer = Make();
  gmStartAnimDesc slow = c_defaultStartAnimDesc;
  // The speed is the reciprocal of the scale: 1 / 2 = 0.5, so the 1 s walk takes 2 s.
  slow.durationScale = 2.0f;
  mixer.StartAnim(Walk, slow);
  EXPECT_EQ(mixer.GetPlaybackSpeed(Walk), 0.5f);
  // The expected 0.5 is left from the slow start above. A scale of 0 or below has no usable
  // reciprocal, so the speed is neither recomputed nor put back to 1.
  for (float scale : {0.0f, -1.0f}) {
    gmStartAnimDesc broken = c_defaultStartAnimDesc;
    broken.durationScale = scale;
    mixer.StartAnim(Walk, broken);
    EXPECT_EQ(mixer.GetPlaybackSpeed(Walk), 0.5f) << scale;
  }
  gmStartAnimDesc reverse = c_defaultStartAnimDesc;
  reverse.reverse = true;
  mixer.StartAnim(Idle, reverse);
  EXPECT_TRUE(mixer.GetPlayReverse(Idle));
}

TEST_F(AnimationMixer, AHoldingStateRestartsFromTheBeginningALoopingOneContinues) {
  gmAnimationMixer& mixer = Make();
  mixer.StartAnim(Walk, c_defaultStartAnimDesc);
  mixer.StartAnim(Idle, c_defaultStartAnimDesc);
  // Both animations are moved to their middle after the first start, so the second start is the
  // only thing that can send one back to 0.
  mixer.SetPercent(Walk, 0.5f);
  mixer.SetPercent(Idle, 0.5f);
  mixer.StartAnim(Walk, c_defaultStartAnimDesc);
  mixer.StartAnim(Idle, c_defaultStartAnimDesc);
  EXPECT_EQ(mixer.GetPercent(Walk), 0.0f) << "type 1";
  EXPECT_EQ(mixer.GetPercent(Idle), 0.5f) << "type 2";
}

TEST_F(AnimationMixer, TimeTriggersFireOnceTheAnimationPassesTheirTime) {
  gmAnimationMixer& mixer = Make();
  // The mixer hands over a new trigger that the caller must delete. The 0.5 is in seconds: as a
  // fraction of the 2 s idle it would mean 1 s, and the trigger could not have fired at 0.6 s.
  std::unique_ptr<gmAnimationTimeTrigger> trigger(mixer.CreateAnimationTimeTrigger(Idle, 0.5f));
  ASSERT_NE(trigger, nullptr);
  trigger->Update();
  EXPECT_FALSE(trigger->IsTriggered()) << "not started";
  mixer.StartAnim(Idle, c_defaultStartAnimDesc);
  trigger->Prepare();
  mixer.UpdateAnimation(0.4f);
  trigger->Update();
  EXPECT_FALSE(trigger->IsTriggered());
  mixer.UpdateAnimation(0.2f);
  trigger->Update();
  EXPECT_TRUE(trigger->IsTriggered());
  // The recorded time is that of the update which noticed the crossing, 0.4 + 0.2 = 0.6, and not
  // the requested 0.5.
  EXPECT_NEAR(trigger->GetTriggeredAt(), 0.6f, 1e-5f);
}

TEST_F(AnimationMixer, ProceduralSlotsResolveOnceAndAPlayingSlotKeepsItsWeight) {
  // The table is not const because the setup writes the controller index it finds back into each
  // row. A name without a controller leaves its row unresolved and its slot empty.
  gmProceduralAnimData table[] = {{"LOOK", 3, gmProceduralAnimData::c_unresolved},
                                  {"NONE", 4, gmProceduralAnimData::c_unresolved}};
  gmAnimationMixer& mixer = Make();
  mixer.SetupProceduralAnimations(table, 2);
  anAnimationController* look = mixer.GetProceduralAnimationController(3);
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->GetName(), "LOOK");
  EXPECT_NE(table[0].controllerIndex, gmProceduralAnimData::c_unresolved);
  EXPECT_EQ(table[1].controllerIndex, gmProceduralAnimData::c_unresolved);
  EXPECT_EQ(mixer.GetProceduralAnimationController(4), nullptr);

  mixer.StartProceduralAnim(3);
  EXPECT_TRUE(look->IsPlaying());
  EXPECT_EQ(look->GetWeight(), 1.0f);
  // A weight other than 1 shows whether the second start resets it. It must not, since the slot is
  // already playing.
  look->SetWeight(0.4f);
  mixer.StartProceduralAnim(3);
  EXPECT_EQ(look->GetWeight(), 0.4f);
  mixer.StopProceduralAnim(3);
  EXPECT_FALSE(look->IsPlaying());

  // A second mixer of the type takes the stored index.
  gmAnimationMixer& second = Make();
  // Row 0 now carries an index found on the first actor. It fits the second one because both
  // actors were made from the same prototype and set.
  second.SetupProceduralAnimations(table, 2);
  ASSERT_NE(second.GetProceduralAnimationController(3), nullptr);
  EXPECT_EQ(second.GetProceduralAnimationController(3)->GetName(), "LOOK");
  second.StartProceduralAnim(3);
  second.StopAllProceduralAnims();
  EXPECT_FALSE(second.GetProceduralAnimationController(3)->IsPlaying());
}

TEST_F(AnimationMixer, BadTablesAreFatal) {
  gmProceduralAnimData slot16[] = {{"LOOK", 16, gmProceduralAnimData::c_unresolved}};
  // The statement runs in a child process, so the mixer made inside it never reaches this
  // fixture's vectors. The pattern is matched against what the child writes to stderr.
  EXPECT_EXIT(Make().SetupProceduralAnimations(slot16, 1), ::testing::ExitedWithCode(1), "slot 16, outside 0 to 15");
  // The first row is valid, so the failure must come from looking up the second.
  const gmAnimData missing[] = {{"IDLE", anAnimationPlaybackType_Loop, 2}, {"NOPE", anAnimationPlaybackType_Loop, 2}};
  EXPECT_EXIT(Make(nullptr, missing, 2), ::testing::ExitedWithCode(1), "no controller \"NOPE\"");
}

TEST_F(AnimationMixer, AnimationSetsSwapTheStateBehindAGroupsFirstIndex) {
  gmAnimationMixer& mixer = Make();
  mixer.SetAnimationSetCount(2);
  // Entry n is the table index that set n uses, here 0 for set 0 and 3 for set 1. Callers go on
  // using the first entry, whichever set is active.
  const int group[] = {Idle, ArmedIdle};
  mixer.AddEquivalentAnimData(group);
  // The pointers are taken before any swap, because afterwards GetState(Idle) answers with another
  // state.
  hiState* idle = mixer.GetState(Idle);
  hiState* armed = mixer.GetState(ArmedIdle);
  hiState* walk = mixer.GetState(Walk);
  mixer.StartAnim(Idle, c_defaultStartAnimDesc);
  mixer.UpdateAnimation(0.5f);
  mixer.SetActiveAnimSet(1);
  EXPECT_EQ(mixer.GetActiveAnimSet(), 1);
  EXPECT_EQ(mixer.GetState(Idle), armed);
  EXPECT_EQ(mixer.GetState(Walk), walk) << "outside every group";
  EXPECT_TRUE(armed->IsActive()) << "the old one was in control, so the new one fades in";
  EXPECT_TRUE(idle->IsFadingOut());
  mixer.SetActiveAnimSet(0);
  EXPECT_EQ(mixer.GetState(Idle), idle);
  EXPECT_EXIT(mixer.SetActiveAnimSet(2), ::testing::ExitedWithCode(1), "animation set 2 is outside the 2 sets");
}

TEST_F(AnimationMixer, MixersBuiltFromATemplateHaveTheFirstOnesStates) {
  gmAnimationMixer& first = Make();
  std::unique_ptr<gmAnimationMixer_Template> t(first.CreateTemplate());
  gmAnimationMixer& second = Make(t.get());
  for (int i = 0; i < AnimCount; ++i) {
    ASSERT_NE(second.GetState(i), nullptr) << i;
    // Equal positions but different objects: the template carries over the layout of the states,
    // while each actor has states of its own.
    EXPECT_EQ(second.GetInstrumentActor()->GetStateIndex(second.GetState(i)),
              first.GetInstrumentActor()->GetStateIndex(first.GetState(i)));
    EXPECT_NE(second.GetState(i), first.GetState(i));
    EXPECT_EQ(second.GetPlaybackType(i), c_table[i].playbackType);
  }
  second.StartAnim(Idle, c_defaultStartAnimDesc);
  // The actor's own updating is suspended from here on, yet the mixer's UpdateAnimation must still
  // advance the idle by the full 0.5 s.
  second.DoInitialise();
  EXPECT_TRUE(second.GetAnimationActor()->IsUpdateSuspended());
  second.UpdateAnimation(0.5f);
  EXPECT_NEAR(second.GetTime(Idle), 0.5f, 1e-4f);
  EXPECT_FALSE(first.IsPlaying(Idle));
  // The template t is a local and ends with the test body, whereas the fixture clears its mixers
  // only later. Removing the second mixer here keeps it from outliving t; the reference `second`
  // must not be used afterwards.
  m_mixers.pop_back();  // before the template's source
}

}  // namespace
