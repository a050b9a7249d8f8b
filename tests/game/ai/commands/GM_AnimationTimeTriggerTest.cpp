/*
 * Checks a trigger that watches an animation controller and reports the update in which the
 * playing time passes a chosen moment. Each test writes the controller's raw time directly and
 * then updates the trigger, so a step can be a pass, a pause, a wrap or a restart without real
 * playback. The trigger judges the move from the time it last saw to the present one, so the
 * starting time must be set before the trigger is built or prepared.
 */
#include "game/ai/commands/GM_AnimationTimeTrigger.h"

#include "animation/AN_AnimationController.h"
#include "tests/animation/AN_TestSource.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class TimedController : public an_test::TestController {
 public:
  using an_test::TestController::TestController;
  using anAnimationController::SetRawTime;
};

// A controller over a 1 s source whose time each step sets directly.
struct Watched {
  explicit Watched(anAnimationPlaybackType type, bool reverse = false, float start = 0.0f)
      : source("anim", 1.0f), controller(&source, nullptr) {
    controller.SetPlaybackType(type);
    controller.SetBackwards(reverse);
    controller.SetRawTime(start);
  }
  // Declared before the controller because members are built in this order and the controller is
  // given a pointer to the source.
  an_test::TestSource source;
  TimedController controller;
};

struct Case {
  const char* name;
  anAnimationPlaybackType type;
  bool reverse;
  float triggerTime;
  float start;
  std::vector<float> times;
  // IsTriggered after each of the times.
  std::vector<bool> triggered;
};

TEST(AnimationTimeTrigger, FiresAsTheAnimationPassesItsTime) {
  const auto once = anAnimationPlaybackType_Once;
  const auto loop = anAnimationPlaybackType_Loop;
  // The end clamp is 1 - 1/30 = 0.9667, so 0.96 is still short of it and 0.967 is past. A wrap
  // from 0.9 to 0.1 covers 0.9 to 1 and 0 to 0.1; the looping cases pin which part of that fires.
  const Case cases[] = {
      {"forward pass", once, false, 0.5f, 0.0f, {0.4f, 0.6f, 0.7f}, {false, true, false}},
      {"beyond the end fires at length - 1/30", once, false, 5.0f, 0.0f, {0.96f, 0.967f, 1.0f}, {false, true, false}},
      {"time 0 fires on the first update moving off 0", once, false, 0.0f, 0.0f, {0.0f, 0.1f, 0.2f}, {false, true, false}},
      {"looping wrap 0.9 -> 0.1 fires a trigger at 0.05", loop, false, 0.05f, 0.9f, {0.1f, 0.2f}, {true, false}},
      {"looping wrap 0.9 -> 0.1 leaves a trigger at 0.95", loop, false, 0.95f, 0.9f, {0.1f, 0.2f}, {false, false}},
      {"paused on the time: non-looping stays triggered", once, false, 0.5f, 0.4f, {0.5f, 0.5f, 0.5f}, {true, true, true}},
      {"paused on the time: looping for one update", loop, false, 0.5f, 0.4f, {0.5f, 0.5f, 0.5f}, {true, false, false}},
      {"reverse pass", once, true, 0.5f, 0.8f, {0.6f, 0.45f}, {false, true}},
      {"a backward move is no pass when playing forwards", once, false, 0.5f, 0.8f, {0.45f}, {false}},
      {"reverse wrap 0.1 -> 0.9 on a looping reverse play", loop, true, 0.95f, 0.1f, {0.9f}, {true}},
  };
  for (const Case& k : cases) {
    Watched w(k.type, k.reverse, k.start);
    gmAnimationTimeTrigger trigger(&w.controller, k.triggerTime);
    for (size_t i = 0; i < k.times.size(); ++i) {
      w.controller.SetRawTime(k.times[i]);
      trigger.Update();
      EXPECT_EQ(trigger.IsTriggered(), k.triggered[i]) << k.name << ", step " << i;
      // Only the step that newly fires is checked: it records the controller's time, such as 0.6
      // for a trigger at 0.5, not the trigger's own time.
      if (k.triggered[i] && (i == 0 || !k.triggered[i - 1])) {
        EXPECT_FLOAT_EQ(trigger.GetTriggeredAt(), k.times[i]) << k.name;
      }
    }
  }
}

TEST(AnimationTimeTrigger, ATimeBeyondTheEndIsClampedAndANegativeTimeIsAlwaysTriggered) {
  Watched w(anAnimationPlaybackType_Once);
  gmAnimationTimeTrigger late(&w.controller, 3.0f);
  EXPECT_FLOAT_EQ(late.GetTriggerTime(), 1.0f - 0.033333335f);
  gmAnimationTimeTrigger always(&w.controller, -0.5f);
  EXPECT_TRUE(always.IsTriggered()) << "without any update";
  EXPECT_FLOAT_EQ(always.GetTriggeredAt(), -0.5f);
  w.controller.SetRawTime(0.7f);
  always.Update();
  EXPECT_TRUE(always.IsTriggered());
}

TEST(AnimationTimeTrigger, PrepareRearmsAgainstTheRestartedAnimation) {
  Watched w(anAnimationPlaybackType_Once, false, 0.0f);
  gmAnimationTimeTrigger trigger(&w.controller, 0.5f);
  w.controller.SetRawTime(0.9f);
  trigger.Update();
  ASSERT_TRUE(trigger.IsTriggered());
  // The time goes back first, so that Prepare arms the trigger from 0. The step to 0.3 then passes
  // nothing and the one to 0.6 passes 0.5.
  w.controller.SetRawTime(0.0f);
  trigger.Prepare();
  EXPECT_FALSE(trigger.IsTriggered());
  EXPECT_FLOAT_EQ(trigger.GetTriggeredAt(), 0.0f);
  w.controller.SetRawTime(0.3f);
  trigger.Update();
  EXPECT_FALSE(trigger.IsTriggered());
  w.controller.SetRawTime(0.6f);
  trigger.Update();
  EXPECT_TRUE(trigger.IsTriggered());
}

}  // namespace
