/*
 * Checks how animation states drive the components they hold: percentages, the lead and its
 * followers, priorities, sharing and neutral links. Each test builds its own actor, adds states to
 * it and reads the effect back from the states, their components or the instrument. Where time
 * matters, fades are started first and UpdateAnimation is stepped by hand, so the expected values
 * follow from the step lengths.
 */
#include "animation/instruments/HI_State.h"

#include "tests/animation/instruments/HI_InstrumentFixture.h"

#include <gtest/gtest.h>

namespace an_test {
namespace {

class States : public InstrumentTest {};

TEST_F(States, PercentTypesMapThePercentageBothWays) {
  struct Case {
    hiState::PercentType type;
    float set;
    float componentPercent;
    float answer;
  };
  // There-and-back runs the component up over the first half and down over the second: 0.25 and
  // 0.75 both put it at 0.5. The state must still answer with the half it was set to. Inverted
  // answers with the component's 0.75, not the 0.25 that was set.
  const Case cases[] = {
      {hiState::kPercentDirect, 0.25f, 0.25f, 0.25f},      {hiState::kPercentInverted, 0.25f, 0.75f, 0.75f},
      {hiState::kPercentThereAndBack, 0.75f, 0.5f, 0.75f}, {hiState::kPercentThereAndBack, 0.25f, 0.5f, 0.25f},
      {hiState::kPercentThereAndBack, 0.5f, 1.0f, 0.5f},   {hiState::kPercentThereAndBack, 1.0f, 0.0f, 1.0f},
  };
  hiActor& actor = MakeInstrumentActor("UpperBody");
  hiState* state = actor.AddState("s");
  state->AddComponent("GOD", "a");
  state->AddComponent("UpperBody", "walk");
  for (const Case& c : cases) {
    state->SetPercentType(c.type);
    state->SetPercent(c.set);
    for (int i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(state->GetComponent(i)->GetPercent(), c.componentPercent) << c.set;
    EXPECT_FLOAT_EQ(state->GetPercent(), c.answer) << c.type << " " << c.set;
  }
}

TEST_F(States, OthersFollowTheLeadsPercentageAndSynchronisedStatesTakeAnothers) {
  hiActor& actor = MakeInstrumentActor("UpperBody");
  hiState* state = actor.AddState("s");
  state->AddComponent("GOD", "a");
  state->AddComponent("UpperBody", "walk");
  hiState* follower = actor.AddState("f");
  follower->AddComponent("GOD", "b");
  follower->SetMixType(1);
  follower->SynchronisePercentTo(state);
  follower->SetPercentType(hiState::kPercentInverted);
  state->SetPlaybackSpeed(0.5f);
  // Speed goes to the lead alone; the walk stands at 0 because it is placed by percentage and must
  // not also advance by itself.
  EXPECT_FLOAT_EQ(state->GetComponent(1)->GetPlaybackSpeed(), 0.0f);
  state->FadeIn(0.0f);
  follower->FadeIn(0.0f);
  // Two steps, each moving the lead 0.5 * 0.5 = 0.25, make the one-update lag visible.
  actor.UpdateAnimation(0.5f);
  actor.UpdateAnimation(0.5f);
  // The lead is at 0.5 of its second and the walk follows at its next update; the follower took the lead's
  // 0.25 before that and, inverted, stands at 0.75.
  EXPECT_FLOAT_EQ(state->GetTime(), 0.5f);
  EXPECT_FLOAT_EQ(state->GetComponent(1)->GetPercent(), 0.25f);
  EXPECT_FLOAT_EQ(follower->GetPercent(), 0.75f);
  // A step of no time leaves the lead at 0.5 and only lets the walk catch up.
  actor.UpdateAnimation(0.0f);
  EXPECT_FLOAT_EQ(state->GetComponent(1)->GetPercent(), 0.5f);
}

TEST_F(States, MixTypeZeroSetsEveryPriorityToZeroAndSortsTheInstrument) {
  hiActor& actor = MakeInstrumentActor();
  hiState* first = State(actor, "first", "a", 2, 0.7f);
  hiState* second = State(actor, "second", "b", 2, 0.9f);
  hiInstrument* god = actor.GetInstrument("GOD");
  EXPECT_EQ(god->GetComponent(0), second->GetComponent(0));
  second->SetMixType(0);
  EXPECT_FLOAT_EQ(second->GetComponent(0)->GetPriority(), 0.0f);
  EXPECT_EQ(god->GetComponent(0), first->GetComponent(0));
  // A non-zero mix type leaves the priority at its 0.7.
  first->SetMixType(1);
  EXPECT_FLOAT_EQ(first->GetComponent(0)->GetPriority(), 0.7f);
}

TEST_F(States, StatesOfOneAnimationShareItsComponent) {
  hiActor& actor = MakeInstrumentActor();
  hiState* first = State(actor, "first", "a", 2);
  hiState* second = State(actor, "second", "a", 1);
  ASSERT_EQ(first->GetComponent(0), second->GetComponent(0));
  // The shared component keeps the first state's name but takes the mix type of the state added
  // last, 1 over 2.
  EXPECT_EQ(first->GetComponent(0)->GetName(), "first");
  EXPECT_EQ(first->GetComponent(0)->GetMixType(), 1);
  // Updated once per state that holds it: a fade of 1 s is half way after 0.25 s.
  first->FadeIn(1.0f);
  actor.UpdateAnimation(0.25f);
  EXPECT_FLOAT_EQ(first->GetTweenWeight(), 0.5f);
}

TEST_F(States, NeutralStatesFadeWithTheirStatesAndALoopOfLinksIsFatal) {
  hiActor& actor = MakeInstrumentActor();
  hiState* run = State(actor, "run", "a", 1);
  hiState* pose = State(actor, "pose", "b", 0);
  run->SetNeutral(pose);
  EXPECT_EQ(run->GetComponent(0)->GetNeutral(), pose->GetComponent(0));
  run->FadeIn(0.0f);
  EXPECT_TRUE(pose->IsActive());
  actor.UpdateAnimation(0.1f);
  run->FadeOut(0.0f);
  EXPECT_TRUE(pose->IsFadingOut());
  // The link would close run to pose to run. The exit happens in a child process, so the test
  // program carries on.
  EXPECT_EXIT(pose->SetNeutral(run), ::testing::ExitedWithCode(1), "a neutral link of \"pose\" leads back to itself");
}

}  // namespace
}  // namespace an_test
