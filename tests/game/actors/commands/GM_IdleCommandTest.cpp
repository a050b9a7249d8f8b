// The idle command over the command tests' body, with its mixer and without one (the actor's own animation
// calls and the idle's controller): what plays for each type, the hard and the soft stop, and the last cycle a
// soft stop lets a looping idle finish.
#include "game/actors/commands/GM_IdleCommand.h"

#include "animation/AN_AnimationController.h"
#include "animation/instruments/HI_State.h"
#include "tests/game/ai/commands/TS_CommandActor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The test set's two idles and a third animation no idle plays.
constexpr int kIdleAnim = tsCommand::Idle;
// The calls recorded further down, \"start 0\" and \"start 5\", show the numbers behind kIdleAnim
// and this one.
constexpr int kLoopAnim = tsCommand::Loop;
constexpr int kOtherAnim = tsCommand::Alert;

// Two kinds of body are used. Make() gives one with a mixer, where the tests look at the mixer's
// states. MakeWithControllers() gives one without, where animCalls records what the command asks
// of the actor and the tests set the controllers by hand.
class IdleCommand : public tsCommand::Fixture {
 protected:
  // The soldiers' way: type 0 left without an animation, types 1 and 2 on two idles.
  static void SetSoldierSlots(gmIdleCommand& idle) {
    // Slot 0 is left at -1, so a command still on its initial type 0 has nothing to play.
    idle.SetAnimID(1, kIdleAnim);
    idle.SetAnimID(2, kLoopAnim);
  }
  static bool AnyPlaying(const gmAnimationMixer& mixer) {
    for (int i = 0; i < tsCommand::AnimCount; ++i)
      if (mixer.IsPlaying(i)) return true;
    return false;
  }
  // Whether the mixer's animations have all been let go: a stopped animation keeps its pose until another
  // takes over, and no longer refuses one of lower priority.
  static bool AllFadeOut(gmAnimationMixer& mixer) {
    // Probes by trying to start Recover at priority 1 against everything else at 10: it gets in
    // only if no other animation still holds the body. The probe changes the priorities and may
    // leave Recover playing, so look at the mixer's other states before calling it.
    for (int i = 0; i < tsCommand::AnimCount; ++i) mixer.GetState(i)->SetPriority(10.0f);
    // Must follow the loop, which also raises Recover to 10.
    mixer.GetState(tsCommand::Recover)->SetPriority(1.0f);
    mixer.StartAnim(tsCommand::Recover, c_defaultStartAnimDesc);
    return mixer.IsPlaying(tsCommand::Recover);
  }
};

TEST_F(IdleCommand, IsMadeStoppedWithNoAnimationInAnySlot) {
  tsCommand::Actor& actor = Make();
  gmIdleCommand idle(&actor);
  EXPECT_FALSE(idle.IsActive());
  EXPECT_FALSE(idle.IsMoving());
  EXPECT_TRUE(idle.Interruptable());
  EXPECT_EQ(idle.GetIdleType(), 0);
  // The slots are 0 to 2; -1 and 3 are the nearest types outside and answer -1 like an empty slot.
  for (int type = -1; type <= 3; ++type) EXPECT_EQ(idle.GetAnimID(type), -1) << type;
  // Setting a slot that does not exist must change nothing, in particular none of the three real
  // ones, hence the second pass over all of them.
  idle.SetAnimID(3, kIdleAnim);
  idle.SetAnimID(-1, kIdleAnim);
  for (int type = -1; type <= 3; ++type) EXPECT_EQ(idle.GetAnimID(type), -1) << "no slot " << type;
}

TEST_F(IdleCommand, EachTypePlaysItsSlotAndATypeWithoutOneIsActiveWithNothingPlaying) {
  struct Case {
    int type;
    int plays;  // -1: nothing
  };
  for (const Case& c : {Case{0, -1}, Case{1, kIdleAnim}, Case{2, kLoopAnim}, Case{3, -1}, Case{-1, -1}}) {
    tsCommand::Actor& actor = Make();
    gmIdleCommand idle(&actor);
    SetSoldierSlots(idle);
    idle.SetIdleType(c.type);
    EXPECT_TRUE(idle.Start()) << c.type;
    EXPECT_TRUE(idle.IsActive()) << c.type << ": active until stopped, whatever plays";
    EXPECT_EQ(actor.GetActiveCommand(), &idle) << c.type;
    gmAnimationMixer& mixer = *actor.GetMixer();
    if (c.plays >= 0) {
      EXPECT_TRUE(mixer.IsPlaying(c.plays)) << c.type;
    } else {
      EXPECT_FALSE(AnyPlaying(mixer)) << c.type;
    }
    // Five seconds pass, longer than one cycle of either idle, so a command that counted time
    // while idling would have ended.
    for (int update = 0; update < 50; ++update) idle.Update(0.1f);
    EXPECT_TRUE(idle.IsActive()) << c.type << ": the time runs only once stopped";
    idle.Stop();
    EXPECT_FALSE(idle.IsActive()) << c.type;
    EXPECT_TRUE(AllFadeOut(mixer)) << c.type;
  }
}

TEST_F(IdleCommand, WithAMixerTheSoftAndTheHardStopBothEndItAtOnce) {
  // Idling is the control case: the command is not stopped, and AllFadeOut must answer false.
  // Without it, a probe that always succeeded would go unnoticed.
  enum How { Idling, Soft, Hard };
  for (const How how : {Idling, Soft, Hard}) {
    tsCommand::Actor& actor = Make();
    gmIdleCommand idle(&actor);
    SetSoldierSlots(idle);
    idle.SetIdleType(2);
    idle.Start();
    actor.GetMixer()->UpdateAnimation(0.25f);
    ASSERT_TRUE(actor.GetMixer()->IsPlaying(kLoopAnim));
    if (how == Soft) idle.Stop();
    if (how == Hard) idle.SnapStop();
    EXPECT_EQ(idle.IsActive(), how == Idling) << how;
    EXPECT_FLOAT_EQ(idle.GetRemainingTime(), 0.0f) << how;
    EXPECT_EQ(AllFadeOut(*actor.GetMixer()), how != Idling) << how << ": the idle lets go of the body";
    if (how == Idling) continue;
    EXPECT_TRUE(idle.Start()) << "starts again after either stop";
    EXPECT_TRUE(idle.IsActive());
  }
}

TEST_F(IdleCommand, WithoutAMixerItPlaysThroughTheActorAndASoftStopLetsTheCycleFinish) {
  tsCommand::Actor& actor = MakeWithControllers();
  // Without a mixer the animation number is used directly as the controller's index, so the actor
  // needs one controller for each animation.
  ASSERT_EQ(actor.GetAnimationActor()->GetControllerCount(), tsCommand::AnimCount);
  gmIdleCommand idle(&actor);
  SetSoldierSlots(idle);
  idle.SetIdleType(1);
  idle.Start();
  EXPECT_EQ(actor.animCalls, std::vector<std::string>{"start 0"}) << "at its own speed, forwards";
  // Half a second into the two-second loop, still playing.
  anAnimationController* controller = actor.GetAnimationActor()->GetController(kIdleAnim);
  // The actor only records the start here, so the test itself puts the controller into the state
  // of a loop in mid-cycle.
  controller->SetPlaybackType(anAnimationPlaybackType_Loop);
  controller->SetPlaying(true);
  controller->SetTime(0.5f);
  idle.Stop();
  EXPECT_EQ(controller->GetPlaybackType(), anAnimationPlaybackType_Once) << "the loop plays once more";
  // The rest of the cycle is the length less the current time: 2.0 - 0.5 = 1.5 s.
  EXPECT_FLOAT_EQ(idle.GetRemainingTime(), 1.5f);
  EXPECT_EQ(actor.animCalls, std::vector<std::string>{"start 0"}) << "a playing idle is not stopped";
  idle.Update(1.0f);
  EXPECT_TRUE(idle.IsActive()) << "half a second of the cycle left";
  // The first update left 1.5 - 1.0 = 0.5 s, and 0.6 s takes that below zero, which ends the
  // command.
  idle.Update(0.6f);
  EXPECT_FALSE(idle.IsActive());
}

TEST_F(IdleCommand, WithoutAMixerAStopOfAnIdleNoLongerPlayingStopsItThroughTheActor) {
  tsCommand::Actor& actor = MakeWithControllers();
  gmIdleCommand idle(&actor);
  SetSoldierSlots(idle);
  idle.SetIdleType(2);
  idle.Start();
  anAnimationController* controller = actor.GetAnimationActor()->GetController(kLoopAnim);
  // A controller that is not playing has no cycle to let run out, so the stop goes through to the
  // actor. The remaining time is still set, from 1.0 - 0.25 = 0.75 s.
  controller->SetPlaying(false);
  controller->SetTime(0.25f);
  idle.Stop();
  EXPECT_EQ(actor.animCalls, (std::vector<std::string>{"start 5", "stop 5"}));
  EXPECT_FLOAT_EQ(idle.GetRemainingTime(), 0.75f);
}

TEST_F(IdleCommand, ASecondStopFindsItStoppedAndEndsTheLastCycleAtOnce) {
  tsCommand::Actor& actor = MakeWithControllers();
  gmIdleCommand idle(&actor);
  SetSoldierSlots(idle);
  idle.SetIdleType(1);
  idle.Start();
  anAnimationController* controller = actor.GetAnimationActor()->GetController(kIdleAnim);
  controller->SetPlaying(true);
  idle.Stop();
  ASSERT_TRUE(idle.IsActive()) << "finishing its cycle";
  // The first stop left the command active, only waiting for the cycle to end. The second one cuts
  // that wait short and sends no stop to the actor.
  idle.Stop();
  EXPECT_FALSE(idle.IsActive());
  EXPECT_FLOAT_EQ(idle.GetRemainingTime(), 0.0f);
  EXPECT_EQ(actor.animCalls, std::vector<std::string>{"start 0"}) << "nothing stopped twice";
}

TEST_F(IdleCommand, WithoutAMixerTheHardStopStopsTheIdleAtOnce) {
  tsCommand::Actor& actor = MakeWithControllers();
  gmIdleCommand idle(&actor);
  SetSoldierSlots(idle);
  idle.SetIdleType(1);
  idle.Start();
  // The controller is playing, the very case in which Stop() would let the cycle finish.
  // SnapStop() does not wait and stops it through the actor.
  actor.GetAnimationActor()->GetController(kIdleAnim)->SetPlaying(true);
  idle.SnapStop();
  EXPECT_FALSE(idle.IsActive());
  EXPECT_EQ(actor.animCalls, (std::vector<std::string>{"start 0", "stop 0"}));
}

TEST_F(IdleCommand, ATypeOutOfRangeOrWithoutAnAnimationPlaysAndStopsNothing) {
  // Type 0 has a slot without an animation, while 3 and -2 have no slot. All three must behave
  // alike, with no cycle to wait for after Stop().
  for (const int type : {0, 3, -2}) {
    tsCommand::Actor& actor = MakeWithControllers();
    gmIdleCommand idle(&actor);
    SetSoldierSlots(idle);
    idle.SetIdleType(type);
    EXPECT_TRUE(idle.Start());
    EXPECT_TRUE(idle.IsActive()) << type;
    idle.Stop();
    EXPECT_FALSE(idle.IsActive()) << type;
    idle.Start();
    idle.SnapStop();
    // Covers both rounds, the soft stop and the hard one: neither the starts nor the stops reached
    // the actor.
    EXPECT_TRUE(actor.animCalls.empty()) << type;
  }
}

TEST_F(IdleCommand, TheStopUsesTheTypeCurrentAtTheStop) {
  // The wait step writes type 0 before its last stop: a soldier's idle of type 2 then keeps playing.
  tsCommand::Actor& actor = Make();
  gmIdleCommand idle(&actor);
  SetSoldierSlots(idle);
  idle.SetIdleType(2);
  idle.Start();
  // Stop() looks up the slot of the type set now, not the one that was started. Type 0 holds -1,
  // so no animation is stopped, and the loop plays on although the command has ended.
  idle.SetIdleType(0);
  idle.Stop();
  EXPECT_FALSE(idle.IsActive());
  EXPECT_TRUE(actor.GetMixer()->IsPlaying(kLoopAnim));
  EXPECT_FALSE(actor.GetMixer()->IsPlaying(kOtherAnim));
}

}  // namespace
