/*
 * Checks how a script steers other controllers of the same actor through timed events. The fixture
 * registers a clip and a script, whose controller binds events to controllers by name. Step sets
 * the script's time, moves it and applies the events, after which the tests read the clip's time,
 * weight and playback state. Further tests read, clone and corrupt scripts themselves.
 */
#include "animation/AN_AnimationScript.h"

#include "animation/AN_AnimationControllerScript.h"
#include "tests/animation/AN_RuleSourceFixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace an_test {
namespace {

const std::vector<Joint> kOneJoint = {{"Root", -1, mlVector3D(0.0f, 0.0f, 0.0f)}};

// The meaning of the two values depends on the type: for 1 they are the entry and exit points as
// fractions of the target's length, for 2 the weights at the start and the end, and for 3 the
// first alone gives the playback type.
anAnimationScriptEvent Event(int type, const char* target, float start, float end, float first, float second = 0.0f) {
  anAnimationScriptEvent event;
  event.type = type;
  event.controllerName = target;
  event.startTime = start;
  event.endTime = end;
  event.firstValue = first;
  event.secondValue = second;
  return event;
}

// An actor playing "clip" (2 s) under a script of 3 s.
class ScriptSource : public RuleSourceTest {
 protected:
  ScriptSource() {
    MakeActor(kOneJoint);
    m_script.SetName("timeline");
    m_script.SetLength(3.0f);
    m_clip = m_actor->RegisterAnimation(&m_target);
    m_controller = static_cast<anAnimationControllerScript*>(m_actor->RegisterAnimation(&m_script));
    m_controller->SetPlaying(true);
  }
  // The actor belongs to the base class and would outlive m_target and m_script, which are
  // registered with it. Resetting it here lets its controllers go while both sources are still
  // there.
  ~ScriptSource() override { m_actor.reset(); }

  // The script's time goes from `from` by dt, and the events apply.
  void Step(float from, float dt) {
    // SetTime comes first, so the stretch that Update runs over, and with it the event ends it
    // passes, starts at `from`.
    m_controller->SetTime(from);
    m_controller->Update(dt);
    m_controller->Apply();
  }

  TestSource m_target{"clip", 2.0f};
  anAnimationScript m_script;
  anAnimationController* m_clip = nullptr;
  anAnimationControllerScript* m_controller = nullptr;
};

TEST_F(ScriptSource, PlayRangeScrubsInsideAndTakesTheRuleOfTheEndItPassed) {
  struct Case {
    const char* what;
    anAnimationPlaybackType scriptType;
    anAnimationPlaybackType targetType;
    float from, dt;
    bool playing, paused;
    float time;
  };
  // Script time 1.5 is half way through the event, so the clip goes to 0.25 + 0.5 * 0.5 = 0.5 of
  // its 2 s, or 1.0 s, and is paused there. With the end passed, a Hold target stays at 0.75 * 2 =
  // 1.5 s and a Once target stops at 0. Arriving exactly at the start does nothing yet.
  const Case cases[] = {
      {"inside: half way between entry and exit", anAnimationPlaybackType_Once, anAnimationPlaybackType_Once, 1.4f,
       0.1f, true, true, 1.0f},
      {"passed the end, held", anAnimationPlaybackType_Once, anAnimationPlaybackType_Hold, 1.9f, 0.2f, true, false,
       1.5f},
      {"passed the end, stopped", anAnimationPlaybackType_Once, anAnimationPlaybackType_Once, 1.9f, 0.2f, false, false,
       0.0f},
      {"jumped over the whole event", anAnimationPlaybackType_Once, anAnimationPlaybackType_Hold, 0.5f, 2.0f, true,
       false, 1.5f},
      {"exactly at the start", anAnimationPlaybackType_Once, anAnimationPlaybackType_Hold, 0.5f, 0.5f, true, false,
       0.0f},
      // 2.9 + 0.2 wraps to 0.1: backwards, so the start was passed.
      {"a loop's wrap passes the start", anAnimationPlaybackType_Loop, anAnimationPlaybackType_Hold, 2.9f, 0.2f, true,
       false, 0.5f},
  };
  m_script.AddEvent(Event(1, "clip", 1.0f, 2.0f, 0.25f, 0.75f));
  for (const Case& c : cases) {
    m_clip->SetPlaying(true);
    m_clip->SetTime(0.0f);
    m_clip->SetPlaybackType(c.targetType);
    m_controller->SetPlaybackType(c.scriptType);
    Step(c.from, c.dt);
    EXPECT_EQ(m_clip->IsPlaying(), c.playing) << c.what;
    EXPECT_EQ(m_clip->IsPaused(), c.paused) << c.what;
    EXPECT_FLOAT_EQ(m_clip->GetTime(), c.time) << c.what;
  }
}

TEST_F(ScriptSource, InsideABackwardsRunTheTargetRunsBackwardsToo) {
  m_script.AddEvent(Event(1, "clip", 1.0f, 2.0f, 0.0f, 1.0f));
  Step(1.5f, 0.1f);
  EXPECT_FALSE(m_clip->IsBackwards());
  m_controller->SetBackwards(true);
  // Running backwards takes the script from 1.5 to 1.4, which is 0.4 of the event and so 0.8 s in
  // the clip of 2 s.
  Step(1.5f, 0.1f);
  EXPECT_TRUE(m_clip->IsBackwards());
  EXPECT_FLOAT_EQ(m_clip->GetTime(), 0.8f);
}

TEST_F(ScriptSource, WeightRampFollowsTheTimeAndLeavesTheWeightOfTheEndPassed) {
  m_script.AddEvent(Event(2, "clip", 1.0f, 2.0f, 0.2f, 0.8f));
  // The three steps end at 1.5, 2.5 and 0.5. Half way the weight is 0.2 + 0.5 * 0.6 = 0.5; past
  // the end it stays at 0.8, and backwards past the start at 0.2.
  Step(1.0f, 0.5f);
  EXPECT_NEAR(m_clip->GetWeight(), 0.5f, 0.001f);
  Step(1.5f, 1.0f);
  EXPECT_NEAR(m_clip->GetWeight(), 0.8f, 0.001f);
  m_controller->SetBackwards(true);
  Step(1.5f, 1.0f);
  EXPECT_NEAR(m_clip->GetWeight(), 0.2f, 0.001f);
}

TEST_F(ScriptSource, PlaybackTypeEventsTakeTheNumberOrItsBitPattern) {
  const float loop = 2.0f;
  // As a number this pattern is a tiny value next to 0, so it gives PingPong only if its bits are
  // read as the integer 3.
  const float pattern = std::bit_cast<float>(std::uint32_t{3});
  for (const float value : {loop, pattern}) {
    m_script.RemoveAllEvents();
    m_script.AddEvent(Event(3, "clip", 1.0f, 2.0f, value));
    m_clip->SetPlaybackType(anAnimationPlaybackType_Once);
    Step(1.4f, 0.1f);
    EXPECT_EQ(m_clip->GetPlaybackType(),
              value == loop ? anAnimationPlaybackType_Loop : anAnimationPlaybackType_PingPong);
  }
}

TEST_F(ScriptSource, LaterEventsHaveTheLastWordAndUnknownNamesBindNothing) {
  m_script.AddEvent(Event(2, "clip", 1.0f, 2.0f, 0.1f, 0.1f));
  m_script.AddEvent(Event(2, "missing", 1.0f, 2.0f, 0.3f, 0.3f));
  m_script.AddEvent(Event(2, "clip", 1.0f, 2.0f, 0.6f, 0.6f));
  ASSERT_EQ(m_controller->GetBindings().size(), 3u);
  // An event whose name matches no controller keeps an entry with a null target, so bindings and
  // events share their indices.
  EXPECT_EQ(m_controller->GetBindings()[1].target, nullptr);
  Step(1.2f, 0.1f);
  EXPECT_NEAR(m_clip->GetWeight(), 0.6f, 0.001f);
}

TEST_F(ScriptSource, ReadingAnewReplacesTheEventsAndRebindsTheControllers) {
  anAnimationScript written;
  written.SetName("timeline");
  written.SetLength(4.0f);
  written.AddEvent(Event(1, "clip", 1.0f, 2.0f, 0.25f, 0.75f));
  written.AddEvent(Event(2, "clip", 0.5f, 1.5f, 0.0f, 1.0f));
  written.AddEvent(Event(3, "clip", 2.0f, 3.0f, 2.0f));
  written.AddEvent(Event(0, "other", 0.0f, 1.0f, 0.0f));
  // This event has to be gone after reading: four events are expected, not five, and again four
  // after the second pass.
  m_script.AddEvent(Event(2, "stale", 0.0f, 1.0f, 0.0f, 1.0f));
  for (const bool binary : {false, true}) {
    ts::SerialiserReader s(Write(written, binary), binary);
    m_script.Serialise(*s);
    EXPECT_FLOAT_EQ(m_script.GetLength(), 4.0f);
    ASSERT_EQ(m_script.GetEventCount(), 4) << binary;
    for (int i = 0; i < 4; ++i) {
      const anAnimationScriptEvent& a = *m_script.GetEvent(i);
      const anAnimationScriptEvent& b = *written.GetEvent(i);
      EXPECT_EQ(a.type, b.type);
      EXPECT_EQ(a.controllerName, b.controllerName);
      EXPECT_FLOAT_EQ(a.startTime, b.startTime);
      EXPECT_FLOAT_EQ(a.endTime, b.endTime);
      EXPECT_FLOAT_EQ(a.firstValue, b.firstValue);
      EXPECT_FLOAT_EQ(a.secondValue, b.secondValue);
    }
    // The existing controller is bound to the new events by their names.
    ASSERT_EQ(m_controller->GetBindings().size(), 4u);
    EXPECT_EQ(m_controller->GetBindings()[0].target, m_clip);
    EXPECT_EQ(m_controller->GetBindings()[3].target, nullptr);
  }
}

TEST_F(ScriptSource, CopiesTakeTheEventsButNoControllers) {
  m_script.AddEvent(Event(1, "clip", 1.0f, 2.0f, 0.25f, 0.75f));
  EXPECT_EQ(m_script.GetAnimatedNodeNameCount(), 1);
  EXPECT_EQ(m_script.GetAnimatedNodeName(0), "timeline");
  std::unique_ptr<anAnimationSource> clone(m_script.Clone());
  auto* copy = static_cast<anAnimationScript*>(clone.get());
  EXPECT_EQ(copy->GetAnimatedNodeNameCount(), 0);
  ASSERT_EQ(copy->GetEventCount(), 1);
  EXPECT_NE(copy->GetEvent(0), m_script.GetEvent(0));
  EXPECT_FLOAT_EQ(copy->GetEvent(0)->secondValue, 0.75f);
  EXPECT_FLOAT_EQ(copy->GetLength(), 3.0f);
  // A controller that goes leaves the script's list.
  m_actor.reset();
  // m_clip and m_controller came from the actor just released, so only the script may be used from
  // here on.
  EXPECT_EQ(m_script.GetAnimatedNodeNameCount(), 0);
}

TEST_F(ScriptSource, BadEventCountsStopBeforeAnythingIsMade) {
  anAnimationScript written;
  written.AddEvent(Event(1, "clip", 1.0f, 2.0f, 0.25f, 0.75f));
  std::string text = Write(written, false);
  const std::string count = "scriptEventCount:\t1";
  const std::size_t at = text.find(count);
  ASSERT_NE(at, std::string::npos);
  struct Case {
    const char* count;
    const char* debugLine;
  };
  const Case cases[] = {{"-1", "scriptEventCount is negative"},
                        {"1000000", "script holds fewer events than scriptEventCount"}};
  for (const Case& c : cases) {
    std::string bad = text;
    bad.replace(at, count.size(), std::string("scriptEventCount:\t") + c.count);
    // EXPECT_EXIT runs the read in a child process, so its exit with code 1 does not end the test
    // run. A million events are refused because the data could not hold them.
    EXPECT_EXIT(ReadSource(bad, false), ::testing::ExitedWithCode(1), c.debugLine);
  }
}

}  // namespace
}  // namespace an_test
