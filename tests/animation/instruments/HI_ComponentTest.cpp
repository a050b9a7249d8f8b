/*
 * Checks how components compete, fade and end when states are faded in and out on a shared
 * instrument. Each test builds states over the 1 s test sources, asks for fades, and moves time on
 * with UpdateAnimation, whose steps decide how far a fade has come. Requests to fade in or out
 * settle at once who is active, while the weights change only with the steps. The mix type and
 * priority of a state decide whether it is let in and whether those already playing must leave.
 */
#include "animation/instruments/HI_Component.h"

#include "tests/animation/instruments/HI_InstrumentFixture.h"

#include <gtest/gtest.h>

namespace an_test {
namespace {

class Components : public InstrumentTest {};

TEST_F(Components, MixTypesDecideWhoRefusesAndWhoGivesWay) {
  // Type 2 competes with type 2 and type 3 with type 3, where an equal or higher priority wins.
  // Across types the priority does not count: 3 pushes out 1 even at 0.1 against 0.9, and refuses
  // 2 even at 0.1 against 0.9.
  struct Case {
    const char* what;
    int activeType;
    float activePriority;
    int newType;
    float newPriority;
    bool newcomerActive;
    bool activeFadesOut;
  };
  const Case cases[] = {
      {"an exclusive newcomer of equal priority replaces", 2, 0.5f, 2, 0.5f, true, true},
      {"a lower exclusive newcomer waits", 2, 0.5f, 2, 0.4f, false, false},
      {"a higher exclusive newcomer replaces", 2, 0.5f, 2, 0.6f, true, true},
      {"an overlay plays over an exclusive one", 2, 0.5f, 1, 0.1f, true, false},
      {"an exclusive newcomer does not push out an overlay", 1, 0.5f, 2, 0.1f, true, false},
      {"a pushing newcomer pushes out an overlay", 1, 0.9f, 3, 0.1f, true, true},
      {"type 0 never refuses or yields", 0, 0.0f, 3, 0.1f, true, false},
      {"type 0 joins under anything", 3, 0.5f, 0, 0.0f, true, false},
      {"a pusher refuses an exclusive newcomer of any priority", 3, 0.1f, 2, 0.9f, false, false},
      {"a pusher refuses a lower pusher", 3, 0.5f, 3, 0.4f, false, false},
      {"a pusher gives way to an equal pusher", 3, 0.5f, 3, 0.5f, true, true},
  };
  for (const Case& c : cases) {
    // A new actor for each case keeps the states of earlier cases from competing.
    hiActor& actor = MakeInstrumentActor();
    hiState* first = State(actor, "first", "a", c.activeType, c.activePriority);
    hiState* second = State(actor, "second", "b", c.newType, c.newPriority);
    first->FadeIn(0.5f);
    // A step of 0.6 s outlasts the 0.5 s fade, so the first state is fully in when the newcomer
    // asks.
    actor.UpdateAnimation(0.6f);
    second->FadeIn(0.5f);
    EXPECT_EQ(second->IsActive(), c.newcomerActive) << c.what;
    EXPECT_EQ(first->IsFadingOut(), c.activeFadesOut) << c.what;
    // Even a state that gives way is still active here, as no step has yet run its fade-out.
    EXPECT_TRUE(first->IsActive()) << c.what;
  }
}

TEST_F(Components, AWaitingNewcomerTakesOverWhenTheActiveOneFadesOut) {
  hiActor& actor = MakeInstrumentActor();
  hiState* high = State(actor, "high", "a", 2, 0.6f);
  hiState* low = State(actor, "low", "b", 2, 0.4f);
  high->FadeIn(0.2f);
  actor.UpdateAnimation(0.2f);
  low->FadeIn(0.2f);
  EXPECT_FALSE(low->IsActive());
  EXPECT_TRUE(low->GetComponent(0)->WantsToBeActive());
  high->FadeOut(0.3f);
  // The refused wish was kept, so the fade-out lets the waiting state in at once, without another
  // FadeIn.
  EXPECT_TRUE(low->IsActive());
  EXPECT_TRUE(high->IsFadingOut());
  actor.UpdateAnimation(0.15f);
  // The newcomer fades over the 0.3 s of the fade-out, not the 0.2 s it asked for: 0.15 s is
  // halfway, while 0.2 s would give 0.84375 by now. The two weights thus add up to 1.
  EXPECT_NEAR(low->GetTweenWeight(), 0.5f, 1e-6f);
  EXPECT_NEAR(high->GetTweenWeight(), 0.5f, 1e-6f);
  actor.UpdateAnimation(0.2f);
  EXPECT_FALSE(high->IsActive());
  EXPECT_FLOAT_EQ(low->GetTweenWeight(), 1.0f);
  // Clearing every wish first keeps the fade-out of all from bringing a waiting one in.
  high->FadeIn(0.1f);
  actor.FadeOutAll(0.1f);
  actor.UpdateAnimation(0.2f);
  EXPECT_FALSE(high->IsActive());
  EXPECT_FALSE(low->IsActive());
}

TEST_F(Components, FadesFollowTheSmoothCurveAndAZeroFadeEndsAtTheNextStep) {
  hiActor& actor = MakeInstrumentActor();
  hiState* state = State(actor, "s", "a");
  state->FadeIn(1.0f);
  EXPECT_FLOAT_EQ(state->GetTweenWeight(), 0.0f);
  actor.UpdateAnimation(0.5f);
  EXPECT_FLOAT_EQ(state->GetTweenWeight(), 0.5f);
  actor.UpdateAnimation(0.25f);
  // The curve is 3t² - 2t³: at t = 0.75 that is 1.6875 - 0.84375 = 0.84375.
  EXPECT_FLOAT_EQ(state->GetTweenWeight(), 0.84375f);
  // The controller gets the weight cut to three decimals, not rounded, which would give 0.844.
  EXPECT_FLOAT_EQ(state->GetComponent(0)->GetController()->GetWeight(), 0.843f);
  hiState* other = State(actor, "t", "b", 1);
  other->FadeIn(0.0f);
  // A step of no time leaves a fade-in where it began, still active.
  actor.UpdateAnimation(0.0f);
  EXPECT_TRUE(other->IsActive());
  EXPECT_FLOAT_EQ(other->GetTweenWeight(), 0.0f);
  actor.UpdateAnimation(0.01f);
  EXPECT_FLOAT_EQ(other->GetTweenWeight(), 1.0f);
}

TEST_F(Components, AnimationsThatEndFadeOutUnlessTheyHold) {
  hiActor& actor = MakeInstrumentActor();
  // Type 1 lets both states play side by side; with the default type 2 the second would push out
  // the first.
  hiState* once = State(actor, "once", "a", 1);
  hiState* held = State(actor, "held", "b", 1);
  once->SetPlaybackType(anAnimationPlaybackType_Once);
  for (hiState* state : {once, held}) {
    state->SetPlaybackSpeed(1.0f);
    state->FadeIn(0.0f);
  }
  actor.UpdateAnimation(0.5f);
  actor.UpdateAnimation(0.6f);  // "a" ends, rewinds and stops
  EXPECT_FALSE(once->IsFadingOut());
  actor.UpdateAnimation(0.1f);  // its component starts a fade of 0.2 s
  EXPECT_TRUE(once->IsFadingOut());
  EXPECT_TRUE(held->IsInControl());
  actor.UpdateAnimation(0.1f);
  EXPECT_TRUE(once->IsActive());
  // The fade has now run for 0.1 + 0.11 = 0.21 s, just past its 0.2 s.
  actor.UpdateAnimation(0.11f);
  EXPECT_FALSE(once->IsActive());
  EXPECT_FLOAT_EQ(once->GetTime(), 0.0f);
  EXPECT_TRUE(held->IsInControl());
  EXPECT_FLOAT_EQ(held->GetTime(), 1.0f);
}

TEST_F(Components, AnAutomaticTweenOutUnderAStillLeadFadesOverTheWindow) {
  hiActor& actor = MakeInstrumentActor();
  hiState* state = State(actor, "s", "a");
  state->SetAutoTweenOut(true, 0.3f);
  state->FadeIn(0.0f);
  actor.UpdateAnimation(0.1f);
  // Speed 0 at the last frame: the end lies within the window, and the fade takes the window's 0.3 s.
  state->SetPercent(1.0f);
  actor.UpdateAnimation(0.1f);
  EXPECT_TRUE(state->IsFadingOut());
  actor.UpdateAnimation(0.15f);
  EXPECT_NEAR(state->GetTweenWeight(), 0.5f, 1e-6f);
  // In total 0.31 s, just beyond the window, so the fade-out has ended.
  actor.UpdateAnimation(0.16f);
  EXPECT_FALSE(state->IsActive());
}

TEST_F(Components, SuspendedInstrumentsApplyNoWeightWhileFadesRunOn) {
  hiActor& actor = MakeInstrumentActor();
  hiState* state = State(actor, "s", "a");
  state->SetWeight(0.5f);
  state->FadeIn(1.0f);
  actor.UpdateAnimation(0.5f);
  actor.Suspend(true);
  actor.UpdateAnimation(0.25f);
  EXPECT_FLOAT_EQ(state->GetQuillonWeight(), 0.0f);
  EXPECT_FLOAT_EQ(state->GetTweenWeight(), 0.84375f);
  actor.Suspend(false);
  // A step of no time applies the weight again without moving the fade: 0.5 × 0.84375 = 0.421875,
  // cut to 0.421.
  actor.UpdateAnimation(0.0f);
  EXPECT_FLOAT_EQ(state->GetQuillonWeight(), 0.421f);
}

TEST_F(Components, WithoutAControllerNothingHappensAndTheDefaultsAnswer) {
  hiActor& actor = MakeInstrumentActor();
  hiState* state = State(actor, "s", "no such animation");
  state->FadeIn(0.0f);
  actor.UpdateAnimation(0.1f);
  const hiComponent* component = state->GetComponent(0);
  // An unknown animation name is accepted when the component is added; the missing controller only
  // makes the fade-in do nothing.
  EXPECT_FALSE(component->IsActive());
  EXPECT_FLOAT_EQ(component->GetPlaybackSpeed(), 1.0f);
  EXPECT_EQ(component->GetPlaybackType(), 4);
  EXPECT_TRUE(component->FinishesWithinTime(0.0f));
  EXPECT_FLOAT_EQ(component->GetQuillonWeight(), 666.0f);
}

TEST_F(Components, AnInstrumentTheActorLacksIsFatal) {
  hiActor& actor = MakeInstrumentActor();
  hiState* state = actor.AddState("s");
  // The statement runs in a child process, so its exit does not end the test run; both the exit
  // code and the error output have to match.
  EXPECT_EXIT(state->AddComponent("LeftArm", "a"), ::testing::ExitedWithCode(1),
              "the actor has no instrument \"LeftArm\"");
}

}  // namespace
}  // namespace an_test
