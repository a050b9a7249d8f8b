/*
 * Checks an animation controller's clock, its weight tweens and its place in the actor's update
 * and apply lists. The fixture hands out a playing controller on an actor without nodes; a test
 * changes its state, steps it by hand and reads it back. The playback type decides what happens to
 * a time beyond either end, both when stepping and when setting it. Playing and disabling together
 * decide which of the two lists hold the controller.
 */
#include "animation/AN_AnimationController.h"

#include "animation/AN_AnimationActor.h"
#include "tests/animation/AN_AnimationFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using an_test::TestSource;

class AnimationController : public an_test::AnimationTest {
 protected:
  // A controller on an empty actor playing a source of the length.
  anAnimationController* Play(float length, anAnimationPlaybackType type, float time = 0.0f) {
    // The vector may grow, but each source has its own allocation, so the addresses the actor was
    // given stay valid.
    m_sources.push_back(std::make_unique<TestSource>("clip", length));
    anAnimationController* c = m_actor.RegisterAnimation(m_sources.back().get());
    c->SetPlaybackType(type);
    // The type has to be set first, because setting the time wraps, folds or clamps by it.
    c->SetTime(time);
    c->SetPlaying(true);
    return c;
  }

  // Before the actor: its controllers hold the sources until it goes.
  std::vector<std::unique_ptr<TestSource>> m_sources;
  anAnimationActor m_actor;
};

TEST(AnimationThousandths, TruncateTowardZeroAndSaturate) {
  struct Case {
    float value;
    std::int16_t stored;
  };
  // Values are scaled by 1000 and cut toward zero, so 1.9999 gives 1999, while 40 would be 40000
  // and stops at 32767. C++ leaves the conversion of an out-of-range float or a NaN to an integer
  // undefined, so those cases need an answer of their own.
  const Case cases[] = {
      {0.5f, 500},
      {-0.0019f, -1},
      {1.9999f, 1999},
      {32.7671f, 32767},
      {40.0f, 32767},
      {-40.0f, -32768},
      {1e30f, 32767},
      {-1e30f, -32768},
      {std::numeric_limits<float>::infinity(), 32767},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(anToThousandths(c.value), c.stored) << c.value;
}

TEST_F(AnimationController, EndsOfPlaybackByType) {
  struct Case {
    anAnimationPlaybackType type;
    float start;
    float speed;
    float dt;
    float time;
    bool playing;
    bool backwards;
  };
  // The clips last 2. Once rewinds to 0 and stops, while hold stays at the end it reached and goes
  // on playing. The loop takes 1.5 + 5 = 6.5 down to 0.5, and ping-pong folds 2.3 back to 1.7. A
  // type outside the enumeration has no ends, so its time runs on to 2.5.
  const Case cases[] = {
      {anAnimationPlaybackType_Once, 1.5f, 1.0f, 1.0f, 0.0f, false, false},
      {anAnimationPlaybackType_Hold, 1.5f, 1.0f, 1.0f, 2.0f, true, false},
      {anAnimationPlaybackType_Loop, 1.5f, 1.0f, 5.0f, 0.5f, true, false},   // wraps more than twice at once
      {anAnimationPlaybackType_Loop, 0.5f, -1.0f, 1.0f, 1.5f, true, false},  // backwards adds the length once
      {anAnimationPlaybackType_PingPong, 1.8f, 1.0f, 0.5f, 1.7f, true, true},
      {anAnimationPlaybackType_Once, 0.5f, -1.0f, 1.0f, 0.0f, false, false},
      {anAnimationPlaybackType_Hold, 0.5f, -1.0f, 1.0f, 0.0f, true, false},
      {static_cast<anAnimationPlaybackType>(7), 1.5f, 1.0f, 1.0f, 2.5f, true, false},
  };
  for (const Case& c : cases) {
    anAnimationController* controller = Play(2.0f, c.type, c.start);
    controller->SetSpeed(c.speed);
    controller->Update(c.dt);
    EXPECT_FLOAT_EQ(controller->GetTime(), c.time) << int(c.type) << " from " << c.start;
    EXPECT_EQ(controller->IsPlaying(), c.playing) << int(c.type) << " from " << c.start;
    // This is ping-pong's direction and not the sign of the speed: a loop at speed -1 doesn't
    // count as backwards.
    EXPECT_EQ(controller->IsBackwards(), c.backwards) << int(c.type) << " from " << c.start;
  }
}

TEST_F(AnimationController, OnceAndHoldAreFinishedAtTheEnd) {
  anAnimationController* once = Play(2.0f, anAnimationPlaybackType_Once, 1.5f);
  once->Update(1.0f);
  // Once has gone back to time 0 by now, so being finished can't be read off the time alone.
  EXPECT_TRUE(once->IsFinished());
  anAnimationController* hold = Play(2.0f, anAnimationPlaybackType_Hold, 1.5f);
  EXPECT_FALSE(hold->IsFinished());
  // 1.5 + 0.5 reaches the end exactly, and that is enough.
  EXPECT_TRUE(hold->FinishesWithinTime(0.5f));
  EXPECT_FALSE(hold->FinishesWithinTime(0.25f));
  hold->Update(1.0f);
  EXPECT_TRUE(hold->IsFinished());
  EXPECT_TRUE(hold->IsPlaying());
  anAnimationController* loop = Play(2.0f, anAnimationPlaybackType_Loop, 1.5f);
  // A loop has no end to reach, however long the span.
  EXPECT_FALSE(loop->FinishesWithinTime(10.0f));
}

TEST_F(AnimationController, PingPongRunsBackToZeroAndForwardAgain) {
  anAnimationController* c = Play(2.0f, anAnimationPlaybackType_PingPong, 1.8f);
  c->Update(0.5f);
  EXPECT_FLOAT_EQ(c->GetTime(), 1.7f);
  c->Update(1.5f);
  // 1.7 - 1.5 leaves 0.2; the next step would reach -0.3, which folds at zero into 0.3 and turns
  // the direction forward.
  EXPECT_FLOAT_EQ(c->GetTime(), 0.2f);
  c->Update(0.5f);
  EXPECT_FLOAT_EQ(c->GetTime(), 0.3f);
  EXPECT_FALSE(c->IsBackwards());
}

TEST_F(AnimationController, SetTimeByType) {
  struct Case {
    anAnimationPlaybackType type;
    float length;
    float set;
    float time;
  };
  // A loop keeps a time equal to its length but takes 5 down to 1, and ping-pong mirrors at both
  // ends, so 3 and -1 both give 1. A length of zero leaves no range to wrap or fold into, so the
  // time is kept as given.
  const Case cases[] = {
      {anAnimationPlaybackType_Loop, 2.0f, -0.5f, 1.5f},
      {anAnimationPlaybackType_Loop, 2.0f, 2.0f, 2.0f},
      {anAnimationPlaybackType_Loop, 2.0f, 5.0f, 1.0f},
      {anAnimationPlaybackType_PingPong, 2.0f, 3.0f, 1.0f},
      {anAnimationPlaybackType_PingPong, 2.0f, -1.0f, 1.0f},
      {anAnimationPlaybackType_Once, 2.0f, 3.0f, 2.0f},
      {anAnimationPlaybackType_Hold, 2.0f, -1.0f, 0.0f},
      {anAnimationPlaybackType_Loop, 0.0f, 3.0f, 3.0f},
      {anAnimationPlaybackType_PingPong, 0.0f, -3.0f, -3.0f},
      {static_cast<anAnimationPlaybackType>(9), 2.0f, 7.0f, 7.0f},
      // A time so far out that subtracting the length no longer changes it still ends inside the loop.
      {anAnimationPlaybackType_Loop, 1.0f, 1e30f, 0.0f},
  };
  for (const Case& c : cases) {
    anAnimationController* controller = Play(c.length, c.type);
    controller->SetTime(c.set);
    EXPECT_FLOAT_EQ(controller->GetTime(), c.time) << int(c.type) << " set " << c.set;
  }
}

TEST_F(AnimationController, SmoothFadeOutStopsAtZero) {
  anAnimationController* c = Play(2.0f, anAnimationPlaybackType_Loop);
  // The fade starts from full weight, and the smooth curve passes one half at mid-time. Reaching
  // zero ends the tween and stops playback as well.
  c->StartTween(anAnimationTweenType_Smooth, 0.0f, 0.5f);
  c->Update(0.25f);
  EXPECT_FLOAT_EQ(c->GetWeight(), 0.5f);
  EXPECT_TRUE(c->IsPlaying());
  c->Update(0.25f);
  EXPECT_FLOAT_EQ(c->GetWeight(), 0.0f);
  EXPECT_EQ(c->GetTweenType(), anAnimationTweenType_None);
  EXPECT_FALSE(c->IsPlaying());
}

TEST_F(AnimationController, TweensTooShortToHoldEndAtTheNextStep) {
  for (float duration : {0.0f, 0.01f, 0.03f}) {
    anAnimationController* c = Play(2.0f, anAnimationPlaybackType_Loop);
    c->SetWeight(0.0f);
    c->StartTween(anAnimationTweenType_Linear, 1.0f, duration);
    EXPECT_TRUE(c->IsPlaying());
    // The step is far shorter than 0.01 or 0.03, yet the weight has to be at its target after it.
    c->Update(0.001f);
    EXPECT_FLOAT_EQ(c->GetWeight(), 1.0f) << duration;
    EXPECT_EQ(c->GetTweenType(), anAnimationTweenType_None) << duration;
  }
}

TEST_F(AnimationController, TweenStartsAndKeepsPauseButNotFromZeroToZero) {
  m_sources.push_back(std::make_unique<TestSource>("clip", 2.0f));
  anAnimationController* c = m_actor.RegisterAnimation(m_sources.back().get());
  c->SetWeight(0.0f);
  // From zero to zero there is nothing to hear or see, so this tween doesn't start the controller.
  c->StartTween(anAnimationTweenType_Linear, 0.0f, 1.0f);
  EXPECT_FALSE(c->IsPlaying());
  c->SetPlaying(true);
  c->SetPaused(true);
  c->StartTween(anAnimationTweenType_Linear, 1.0f, 1.0f);
  EXPECT_TRUE(c->IsPaused());
  // A pause holds the clip's time but not the tween: half of one second brings the weight to 0.5
  // while the time stays 0.
  c->Update(0.5f);
  EXPECT_FLOAT_EQ(c->GetWeight(), 0.5f);
  EXPECT_FLOAT_EQ(c->GetTime(), 0.0f);
  // Setting the weight directly cancels the tween that is still running.
  c->SetWeight(0.25f);
  EXPECT_EQ(c->GetTweenType(), anAnimationTweenType_None);
}

TEST_F(AnimationController, DisabledControllerThatStartsStaysOutOfTheApplyList) {
  anAnimationController* c = Play(2.0f, anAnimationPlaybackType_Loop);
  c->SetPlaying(false);
  c->SetDisable(true);
  c->SetPlaying(true);
  // A disabled controller is still updated; it is only kept from being applied.
  EXPECT_EQ(m_actor.GetUpdateList().size(), 1u);
  EXPECT_TRUE(m_actor.GetApplyList().empty());
  c->SetDisable(false);
  ASSERT_EQ(m_actor.GetApplyList().size(), 1u);
  // Disabling can also be tied to a type; int merely serves as one here.
  c->Disable(typeid(int), true);
  EXPECT_TRUE(m_actor.GetApplyList().empty());
  c->SetPlaying(false);
  EXPECT_TRUE(m_actor.GetUpdateList().empty());
}

TEST_F(AnimationController, PriorityChangeSortsTheApplyListAndUseCountFollowsControllers) {
  // Declared outside the block so that they outlive the actor and their counts can be read once it
  // has gone.
  TestSource a("a"), b("b");
  {
    anAnimationActor actor;
    anAnimationController* first = actor.RegisterAnimation(&a);
    anAnimationController* second = actor.RegisterAnimation(&b);
    EXPECT_EQ(a.GetUseCount(), 1);
    EXPECT_FLOAT_EQ(first->GetPriority(), 0.5f);
    first->SetPlaying(true);
    second->SetPlaying(true);
    first->SetPriority(0.75f);
    // The apply list runs from low to high priority: 0.75 puts the first controller behind the
    // other's default, 0.25 puts it in front.
    EXPECT_EQ(actor.GetApplyList()[0], second);
    first->SetPriority(0.25f);
    EXPECT_EQ(actor.GetApplyList()[0], first);
  }
  EXPECT_EQ(a.GetUseCount(), 0);
  EXPECT_EQ(b.GetUseCount(), 0);
}

}  // namespace
