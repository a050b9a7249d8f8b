// Switches the player robot works with the context button: which events a use fires, the groups of switches
// that take turns, when the prompt is offered (radius, reuse time, animation, cut scenes), and toggle
// switches that flip, follow each other and fire their synchronising event.
#include "animation/AN_AnimationController.h"
#include "game/cutscenes/GM_CutSceneSystem_Testing.h"
#include "game/world/GM_IncidentalObjectSwitch.h"
#include "game/world/GM_IncidentalObjectToggleSwitch.h"
#include "tests/support/TS_WorldObjectScene.h"

#include <gtest/gtest.h>

namespace {

// A lever ("LeverSwitch") that its clip "Pull" moves in one second; and a post with no switch node.
const char* const c_leverFigure =
    "SceneNode Lever - 0 0 0 0 1\n"
    "anAnimationPrototype AnimProto_Lever Lever 0 0 0 0 1\n"
    "SceneNode LeverSwitch AnimProto_Lever 0 0 1 0 1\n"
    "anAnimationSourceSet LeverMoves Lever 0 0 0 0 1\n"
    "Clip Pull LeverMoves 0 0 0 0 1 lift 1 0 0 1 0.5 joint LeverSwitch\n";
const char* const c_plainFigure = "SceneNode Plain - 0 0 0 0 1\n";


// Fixture for the switch tests: it keeps one scene with two prototypes, the lever with its clip
// and the bare post, and builds switches or toggles in it from database objects. Tests take one of
// two routes. Offered and Press go through the prompt, so radius, timers and cut scenes count; a
// direct ContextCallback skips the prompt and tests only what a use does.
class Switches : public ::testing::Test {
 protected:
  // The player stands 1 from the origin, well inside the switches' radius of 5, so a test that
  // says nothing about position can expect a prompt.
  void SetUp() override {
    world.AddPrototype("Lever", c_leverFigure, false);
    world.AddPrototype("Plain", c_plainFigure, false);
    world.PlayerAt(mlVector3D(1.0f, 0.0f, 0.0f));
  }
  // The cut scene system is static and would carry its state into the next test. TearDown runs
  // before the fixture's members are destroyed, so the scene still exists at this point.
  void TearDown() override { gmCutSceneSystem::Shutdown(); }
  // A null event or group leaves the property out of the object altogether, which differs from
  // adding an empty string.
  gmIncidentalObjectSwitch& Switch(const char* event, const char* group = nullptr, const char* prototype = "Plain") {
    dbObject& o = world.Object("IncidentalObjectSwitch", prototype);
    if (event != nullptr) ts::AddString(o, "EventName", event);
    if (group != nullptr) ts::AddString(o, "EnableOnEvent", group);
    return world.Make<gmIncidentalObjectSwitch>(o);
  }
  // Takes an object whose properties are already filled in: add them all before this call, since
  // the toggle is made from them here.
  gmIncidentalObjectToggleSwitch& Toggle(dbObject& o) { return world.Make<gmIncidentalObjectToggleSwitch>(o); }
  // One frame of the object; the prompt it offered player 0, if any.
  static gmMorphonContextMessageBase* Offered(gmIncidentalObjectStreamlined& object) {
    // Discards a prompt left by an earlier frame or another switch, so that the one returned can
    // only come from this object's frame.
    ts::WorldObjectScene::TakePrompt();
    ts::WorldObjectScene::Frames(object, 1);
    return ts::WorldObjectScene::TakePrompt();
  }
  // Presses the prompt's button, as the player's context input does.
  static void Press(gmMorphonContextMessageBase& prompt) { prompt.ContextButtonPressed(ts::WorldObjectScene::Player()); }

  ts::WorldObjectScene world;
};

TEST_F(Switches, ASwitchOffersItsPromptWithinItsRadiusAndItsUseFiresItsEvent) {
  ts::EventCounter fired("Bell");
  auto& bell = Switch("Bell");
  EXPECT_FLOAT_EQ(bell.radiusSquared, 25.0f);
  gmMorphonContextMessageBase* prompt = Offered(bell);
  ASSERT_EQ(prompt, &bell.contextMessage);
  EXPECT_EQ(prompt->GetContextButton(0), 61);
  EXPECT_EQ(prompt->GetContextButton(1), -1);
  EXPECT_EQ(prompt->GetMessagePriority(), 1);
  Press(*prompt);
  Press(*prompt);
  EXPECT_EQ(fired.count, 2) << "a switch outside a group may be used again";
  // The distance squared is now 25, equal to radiusSquared, and the comparison is strict.
  world.PlayerAt(mlVector3D(5.0f, 0.0f, 0.0f));
  EXPECT_EQ(Offered(bell), nullptr) << "exactly on the radius is outside";
}

// With a count of 2, uses one and two fire "First" and the third fires "Plain", giving 1, 2, 2
// against 0, 0, 1. A count of 0 goes straight to the plain event although a first event is named.
TEST_F(Switches, TheFirstEventReplacesTheEventForItsCountOfUses) {
  const struct {
    int times;
    std::vector<int> firstAfterEach;
    std::vector<int> plainAfterEach;
  } kCases[] = {{1, {1, 1, 1}, {0, 1, 2}}, {2, {1, 2, 2}, {0, 0, 1}}, {0, {0, 0, 0}, {1, 2, 3}}};
  for (const auto& c : kCases) {
    // Fresh counters for each case, so the totals expected after each use start from zero.
    ts::EventCounter first("First");
    ts::EventCounter plain("Plain");
    dbObject& o = world.Object("IncidentalObjectSwitch", "Plain");
    ts::AddString(o, "EventName", "Plain");
    ts::AddString(o, "FirstEventName", "First");
    ts::AddLong(o, "TimesToTriggerFirstEvent", c.times);
    auto& s = world.Make<gmIncidentalObjectSwitch>(o);
    for (std::size_t use = 0; use < c.firstAfterEach.size(); ++use) {
      s.ContextCallback(nullptr);
      EXPECT_EQ(first.count, c.firstAfterEach[use]) << c.times << " use " << use;
      EXPECT_EQ(plain.count, c.plainAfterEach[use]) << c.times << " use " << use;
    }
  }
}

// Both switches start enabled. Using one disables it and enables the other, so the second use of
// the left switch in a row leaves its count at 1 until the right one has been used.
TEST_F(Switches, TwoSwitchesOfOneGroupMustBeUsedInTurn) {
  ts::EventCounter left("Left");
  ts::EventCounter right("Right");
  auto& a = Switch("Left", "Pair");
  auto& b = Switch("Right", "Pair");
  ASSERT_TRUE(a.inGroup);
  a.ContextCallback(nullptr);
  EXPECT_FALSE(a.enabled);
  EXPECT_TRUE(b.enabled);
  a.ContextCallback(nullptr);
  EXPECT_EQ(left.count, 1) << "used, it waits for the other";
  b.ContextCallback(nullptr);
  EXPECT_EQ(right.count, 1);
  EXPECT_TRUE(a.enabled);
  EXPECT_FALSE(b.enabled);
  a.ContextCallback(nullptr);
  EXPECT_EQ(left.count, 2);
}

TEST_F(Switches, DisablingAGroupedSwitchEnablesTheRestOfItsGroup) {
  dbObject& o = world.Object("IncidentalObjectSwitch", "Plain");
  ts::AddString(o, "EnableOnEvent", "Trio");
  ts::AddString(o, "DisableOnEvent", "Jam");
  auto& jammed = world.Make<gmIncidentalObjectSwitch>(o);
  auto& other = Switch(nullptr, "Trio");
  // Switched off by hand because it starts enabled; otherwise the last check would pass even if
  // the jam event did nothing for the group.
  other.enabled = false;
  ts::Trigger("Jam");
  EXPECT_FALSE(jammed.enabled);
  EXPECT_TRUE(other.enabled);
}

// The prompt depends on place and time, not on the enabled flag, which is tested only when the
// button is pressed. The lever figure and a reuse time of 2 are there so that a use wrongly let
// through would show in the countdown and the controller.
TEST_F(Switches, ADisabledSwitchStillPromptsButItsUseDoesNothing) {
  ts::EventCounter fired("Dead");
  dbObject& o = world.Object("IncidentalObjectSwitch", "Lever");
  ts::AddString(o, "EventName", "Dead");
  ts::AddBool(o, "StartEnabled", false);
  ts::AddFloat(o, "ReuseTimer", 2.0f);
  auto& s = world.Make<gmIncidentalObjectSwitch>(o);
  gmMorphonContextMessageBase* prompt = Offered(s);
  ASSERT_NE(prompt, nullptr);
  Press(*prompt);
  EXPECT_EQ(fired.count, 0);
  EXPECT_LT(s.reuseCountdown, 0.0f) << "the reuse time did not start";
  EXPECT_FALSE(s.controller->IsPlaying()) << "nor the animation";
}

TEST_F(Switches, DuringACutSceneASwitchOffersNoPromptButAToggleDoes) {
  auto& s = Switch("Bell");
  dbObject& o = world.Object("IncidentalObjectToggleSwitch", "Plain");
  auto& t = Toggle(o);
  gmCutSceneSystemTesting::SetMoviePending(true);
  ASSERT_TRUE(gmCutSceneSystem::IsCutSceneActive());
  EXPECT_EQ(Offered(s), nullptr);
  EXPECT_EQ(Offered(t), &t.contextMessage);
  // Clearing the flag brings the prompt back with nothing else changed, which shows that the cut
  // scene alone held it back.
  gmCutSceneSystemTesting::SetMoviePending(false);
  EXPECT_EQ(Offered(s), &s.contextMessage);
}

TEST_F(Switches, AfterAUseThePromptWaitsForTheReuseTimeAndTheAnimation) {
  const struct {
    float reuse;  // < 0: no "ReuseTimer"
    const char* prototype;
    int wantFrames;  // frames after the use before the prompt returns
  } kCases[] = {
      {2.0f, "Plain", 61},  // more than 2 s: the 61st frame's countdown is the first below 0
      {-1.0f, "Plain", 1},
      {-1.0f, "Lever", 30},  // the lever's one-second pull runs to its end first
  };
  for (const auto& c : kCases) {
    dbObject& o = world.Object("IncidentalObjectSwitch", c.prototype);
    if (c.reuse >= 0.0f) ts::AddFloat(o, "ReuseTimer", c.reuse);
    auto& s = world.Make<gmIncidentalObjectSwitch>(o);
    // Confirms that the prompt is on offer before the use, so that its absence afterwards is due
    // to the use.
    ASSERT_NE(Offered(s), nullptr) << c.prototype;
    s.ContextCallback(nullptr);
    // Counts the frames without a prompt; the frame that offers it is not counted, hence the + 1
    // below. Two seconds give 60 empty frames and a prompt on the 61st. The cap of 200 ends the
    // loop if the prompt never returns, and the check then fails with 201.
    int frames = 0;
    while (frames < 200 && Offered(s) == nullptr) ++frames;
    EXPECT_NEAR(frames + 1, c.wantFrames, 1) << c.reuse << " " << c.prototype;
  }
}

// The send event follows a use that fired something, be it the plain or the first event. With
// neither named, the toggle still flips but its followers hear nothing.
TEST_F(Switches, AToggleWithoutAnEventFiresNeitherItNorItsSendEvent) {
  const struct {
    const char* event;
    const char* first;
    int events;
    int firsts;
    int sends;
  } kCases[] = {{nullptr, nullptr, 0, 0, 0}, {"Lamp", nullptr, 1, 0, 1}, {nullptr, "Spark", 0, 1, 1}};
  for (const auto& c : kCases) {
    ts::EventCounter lamp("Lamp");
    ts::EventCounter spark("Spark");
    ts::EventCounter send("Sync");
    dbObject& o = world.Object("IncidentalObjectToggleSwitch", "Plain");
    if (c.event != nullptr) ts::AddString(o, "EventName", c.event);
    if (c.first != nullptr) {
      ts::AddString(o, "FirstEventName", c.first);
      ts::AddLong(o, "TimesToTriggerFirstEvent", 1);
    }
    ts::AddString(o, "SynchroniseSendEvent", "Sync");
    auto& t = Toggle(o);
    t.ContextCallback(nullptr);
    EXPECT_TRUE(t.on) << "it flips whatever it fires";
    EXPECT_EQ(lamp.count, c.events);
    EXPECT_EQ(spark.count, c.firsts);
    EXPECT_EQ(send.count, c.sends);
  }
}

// Each toggle listens for the event the other sends, so one use must flip both exactly once. If
// following sent an event back, the toggle that was used would be flipped again and the pair would
// not both read on. Only the first has the lever, so the clip's direction is checked there.
TEST_F(Switches, TwoTogglesListeningToEachOtherStayInStep) {
  dbObject& a = world.Object("IncidentalObjectToggleSwitch", "Lever");
  ts::AddString(a, "EventName", "LampA");
  ts::AddString(a, "SynchroniseSendEvent", "FromA");
  ts::AddString(a, "SynchroniseListenEvent", "FromB");
  dbObject& b = world.Object("IncidentalObjectToggleSwitch", "Plain");
  ts::AddString(b, "EventName", "LampB");
  ts::AddString(b, "SynchroniseSendEvent", "FromB");
  ts::AddString(b, "SynchroniseListenEvent", "FromA");
  auto& first = Toggle(a);
  auto& second = Toggle(b);
  first.ContextCallback(nullptr);
  EXPECT_TRUE(first.on);
  EXPECT_TRUE(second.on);
  EXPECT_FALSE(first.controller->IsBackwards()) << "switched on: forwards";
  second.ContextCallback(nullptr);
  EXPECT_FALSE(first.on);
  EXPECT_FALSE(second.on);
  first.ContextCallback(nullptr);
  EXPECT_TRUE(first.controller->IsBackwards() == false && first.on && second.on);
  // Two uses of the same toggle in a row, on and then off, show that turns are not taken here as
  // they are in a switch group.
  first.ContextCallback(nullptr);
  EXPECT_TRUE(first.controller->IsBackwards()) << "switched off: backwards";
  EXPECT_FALSE(second.on);
}

TEST_F(Switches, ASwitchWithoutASwitchNodeDrivesNoMesh) {
  auto& lever = Switch("Bell", nullptr, "Lever");
  auto& plain = Switch("Bell");
  EXPECT_TRUE(lever.mesh.HasNode());
  EXPECT_STREQ(lever.GetMeshData(nullptr)->node->GetName(), "LeverSwitch");
  EXPECT_FALSE(plain.mesh.HasNode());
  // No result to compare: the calls only have to return, both with and without a node to drive.
  plain.PreCull();
  lever.PreCull();
}

}  // namespace
