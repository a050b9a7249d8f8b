/*
 * Drives a data-driven effect instance on a scene node through starting, stepping, ending, drawing
 * and rebuilding, and checks what its components were told. The fixture components write lines
 * such as "a: Update 1.00" to a shared log, so a test reads the calls, their order and the local
 * time as text. Make builds the effect and its instance, StartEffect links the instance into the
 * node's running list, Step moves the node's clock and Drawn takes a drawing pass. The log runs on
 * until it is cleared, so the place of a clear decides what a later count covers.
 */
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/datadriven/GM_DataDrivenEffect.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponentInstance.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/effects/GM_EffectSceneNode.h"
#include "tests/game/effects/TS_EffectFixture.h"
#include "tests/support/TS_RecordingDevice.h"
#include "tests/support/TS_SerialiserReader.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace effectSceneNodeTest {

using tsEffects::ComponentSpec;
using tsEffects::Count;
using tsEffects::FixtureComponent;
using tsEffects::Log;
using EI = gmDataDrivenEffectInstance;
using CI = gmDataDrivenEffectComponentInstance;

const gmParameterDescription c_actual[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Float, "Power", nullptr},
    {ParameterType_None, nullptr, nullptr},
};

// An effect read from a file of fixture components, an instance of it on a node of its own, and the
// instance's position.
class EffectNode : public ::testing::Test {
 protected:
  // May be called again within a test. The new effect then replaces the old one while the old
  // instance still exists, which works because a deleted effect leaves its instances inert. The
  // log is cleared last, so no lines from loading or construction remain.
  void Make(const std::vector<ComponentSpec>& components) {
    effect = std::make_unique<gmDataDrivenEffect>("Fixture Effect", c_actual, false);
    ts::SerialiserReader reader(tsEffects::EffectFile(5, true, components), true);
    effect->SerialiseCurrentConfig(*reader);
    instance = std::make_unique<EI>(effect.get(), block, &node);
    position = mlVector3D(0.0f, 0.0f, 20.0f);
    block[0] = gmPointerSlot(&position);
    Log().clear();
  }
  void Step(float dt, int times = 1) {
    for (int i = 0; i < times; ++i) node.UpdateEffects(dt);
  }
  bool Linked() const {
    for (EI* i = node.GetRunningHead(); i != nullptr; i = i->m_next)
      if (i == instance.get()) return true;
    return false;
  }
  // Wipes the log first, so the result holds the lines of this one pass. Counts of earlier steps
  // must be read before calling it.
  std::vector<std::string> Drawn() {
    Log().clear();
    static const mlMatrix3x4 camera = mlMatrix3x4Identity;
    node.RenderWith(&camera, nullptr, mlVector3D(0.0f, 0.0f, 0.0f));
    return Log();
  }
  // The instance goes while the effect and position are still there. Left to member order,
  // position, declared last, would be destroyed before the instance whose slot points at it.
  ~EffectNode() override {
    instance.reset();
    effect.reset();
  }

  tsEffects::System system;
  gmEffectSceneNode node{14};
  std::unique_ptr<gmDataDrivenEffect> effect;
  gmParameterSlot block[2];
  std::unique_ptr<EI> instance;
  mlVector3D position;
};

TEST_F(EffectNode, AComponentIsBegunAtItsStartUpdatedThroughItsSpanAndEnded) {
  Make({{.name = "a", .start = 0.5f, .end = 2.0f}});
  node.SetClock(10.0f);
  instance->StartEffect();
  EXPECT_TRUE(Linked());
  Step(0.25f);
  EXPECT_TRUE(Log().empty()) << "waiting for 10.5";
  Step(0.25f);
  EXPECT_EQ(Log(), (std::vector<std::string>{"a: Begin", "a: Update 0.00"}));
  Step(0.5f, 2);
  EXPECT_EQ(Log().back(), "a: Update 1.00");
  Step(0.5f);
  EXPECT_EQ(Log().back(), "a: End") << "12.0 ends it";
  EXPECT_EQ(Count("a: Begin"), 1);
  EXPECT_EQ(instance->GetState(), EI::State_Stopped);
  EXPECT_FALSE(Linked());
  // A component that fades when its span runs out is killed instead, and ends when the fade is over.
  FixtureComponent::s_killFade = 0.5f;
  static_cast<FixtureComponent*>(effect->GetCurrentComponentList()->front())->SetFadesOnKill(true);
  // The second run starts at clock 12.0, so its span is 12.5 to 14.0 and one step of 2.0 reaches
  // the end. At 14.25 local time is 1.75; at 14.5 the half-second fade is over.
  instance->StartEffect();
  Step(2.0f);
  EXPECT_EQ(Log().back(), "a: Kill");
  EXPECT_EQ(instance->GetComponentInstance(0)->m_state, CI::State_Killing);
  Step(0.25f);
  EXPECT_EQ(Log().back(), "a: Update 1.75") << "the fade runs on the component's own clock";
  Step(0.25f);
  EXPECT_EQ(Log().back(), "a: End");
  EXPECT_FALSE(Linked());
}

// Local time wraps without a new Begin or End. The twenty quarter-second steps cover five more
// spans of one second, and the counts still show one Begin and no End.
TEST_F(EffectNode, ALoopingComponentRestartsAtLocalTimeZeroInTheFrameItsSpanEnds) {
  Make({{.name = "loop", .start = 0.0f, .end = 1.0f, .looping = true}});
  instance->StartEffect();
  Step(0.5f);
  Step(0.5f);
  EXPECT_EQ(Log().back(), "loop: Update 0.00");
  Step(0.25f, 20);
  EXPECT_EQ(Count("loop: End"), 0);
  EXPECT_EQ(Count("loop: Begin"), 1);
  EXPECT_EQ(instance->GetState(), EI::State_Running) << "it never stops by itself";
}

// Without a fade, EndEffect kills and ends both components within the call. With a fade of 0.5 the
// instance stays linked in State_Ending, since it needs further updates to finish, and one step of
// 0.5 is just enough.
TEST_F(EffectNode, EndingWithoutFadesUnlinksAtOnceAndASecondEndWhileFadingDoesNothing) {
  Make({{.name = "a", .end = 5.0f}, {.name = "b", .end = 5.0f}});
  instance->StartEffect();
  Step(0.5f);
  instance->EndEffect();
  EXPECT_EQ(Count("a: Kill") + Count("b: Kill"), 2);
  EXPECT_EQ(Count("a: End") + Count("b: End"), 2);
  EXPECT_EQ(instance->GetState(), EI::State_Stopped);
  EXPECT_FALSE(Linked());

  FixtureComponent::s_killFade = 0.5f;
  instance->StartEffect();
  Step(0.5f);
  Log().clear();
  instance->EndEffect();
  EXPECT_EQ(instance->GetState(), EI::State_Ending);
  instance->EndEffect();
  EXPECT_EQ(Count("a: Kill"), 1) << "the second end asks nothing";
  EXPECT_TRUE(Linked());
  Step(0.5f);
  EXPECT_EQ(Count("a: End") + Count("b: End"), 2);
  EXPECT_EQ(instance->GetState(), EI::State_Stopped);
  EXPECT_FALSE(Linked());
}

// The step of 1.5 takes both components past their starts, and the long fade keeps them alive when
// the end is asked for. The restart then ends them itself instead of waiting out the 2 seconds.
TEST_F(EffectNode, RestartingAnEndingInstanceRunsEveryEnabledComponentFromItsStart) {
  Make({{.name = "a", .start = 0.0f, .end = 5.0f}, {.name = "b", .start = 1.0f, .end = 5.0f}});
  FixtureComponent::s_killFade = 2.0f;
  instance->StartEffect();
  Step(1.5f);
  instance->EndEffect();
  ASSERT_EQ(instance->GetState(), EI::State_Ending);
  Log().clear();
  instance->StartEffect();
  EXPECT_EQ(instance->GetState(), EI::State_Running);
  EXPECT_EQ(Count("a: End") + Count("b: End"), 2) << "running components end before the restart";
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(instance->GetComponentInstance(i)->m_state, CI::State_Active);
    EXPECT_FALSE(instance->GetComponentInstance(i)->m_begun);
  }
  Log().clear();
  // One step of 1.0 begins both: a was due at 0 and so gets local time 1.00 in its first update,
  // while b, due at 1.0, gets 0.00.
  Step(1.0f);
  EXPECT_EQ(Log(), (std::vector<std::string>{"a: Begin", "a: Update 1.00", "b: Begin", "b: Update 0.00"}));
}

TEST_F(EffectNode, PastAThousandSecondsEveryTimeDropsByAThousand) {
  Make({{.name = "a", .start = 0.0f, .end = 2.0f}});
  node.SetClock(999.5f);
  instance->StartEffect();
  Step(1.0f);
  EXPECT_FLOAT_EQ(node.GetClock(), 0.5f);
  EXPECT_FLOAT_EQ(instance->GetComponentInstance(0)->m_startTime, -0.5f);
  EXPECT_FLOAT_EQ(instance->GetComponentInstance(0)->m_endTime, 1.5f);
  Step(0.5f);
  EXPECT_EQ(Log().back(), "a: Update 1.50");
  Step(0.5f);
  EXPECT_EQ(Log().back(), "a: End");
}

// The camera is the identity at the origin, so z serves as the depth. A depth of -5 is below a
// near clip of 0 but above one of -10, which is why a negative near clip lets an effect behind the
// camera be drawn.
TEST_F(EffectNode, LevelOfDetailClipsByDistanceAndBehindTheCameraAnyNearClip) {
  struct Case {
    const char* what;
    float nearClip, farClip;
    float z;
    bool fadesOnKill;
    std::vector<std::string> drawn;
  } cases[] = {
      {"nearer than 10", 10.0f, 1000.0f, 5.0f, false, {"a: Clip"}},
      {"beyond 10", 10.0f, 1000.0f, 20.0f, false, {"a: Render 0.00"}},
      {"beyond the far clip", 0.0f, 15.0f, 20.0f, false, {"a: Clip"}},
      {"negative far clip", 0.0f, -1.0f, 20.0f, false, {"a: Clip"}},
      {"behind, near 0", 0.0f, 1000.0f, -5.0f, false, {"a: Clip"}},
      {"behind, negative near", -10.0f, 1000.0f, -5.0f, false, {"a: Render 0.00"}},
      {"fades on kill: drawn after the clip", 10.0f, 1000.0f, 5.0f, true, {"a: Clip", "a: Render 0.00"}},
  };
  for (const Case& c : cases) {
    FixtureComponent::s_fadesOnKill = c.fadesOnKill;
    Make({{.name = "a", .end = 5.0f, .nearClip = c.nearClip, .farClip = c.farClip}});
    // Set after Make, which puts position back to z = 20.
    position = mlVector3D(0.0f, 0.0f, c.z);
    instance->StartEffect();
    EXPECT_EQ(Drawn(), c.drawn) << c.what;
  }
}

TEST_F(EffectNode, AHiddenInstanceKeepsRunningButIsNotDrawn) {
  Make({{.name = "a", .start = 0.5f, .end = 1.0f}});
  instance->StartEffect();
  instance->SetVisible(false);
  EXPECT_TRUE(Drawn().empty());
  Step(0.5f);
  EXPECT_EQ(Count("a: Begin"), 1);
  EXPECT_TRUE(Drawn().empty());
  Step(0.5f);
  EXPECT_EQ(Count("a: End"), 1);
  EXPECT_TRUE(instance->WasVisible());
  instance->SetVisible(true);
  EXPECT_TRUE(instance->WasVisible()) << "showing leaves the previous visibility alone";
}

TEST_F(EffectNode, DrawingSetsFilterBlendAndClampThenPutsThemBack) {
  tsRecordingDevice device;
  // The device answers a render state query with 5, so the closing states set to 5 are the saved
  // values going back, in reverse order: 7, 4, 6 are set and 6, 4, 7 restored.
  device.renderStateAnswer = 5;
  Make({{.name = "a", .end = 5.0f}});
  instance->StartEffect();
  device.ClearCalls();
  Drawn();
  std::vector<std::string> states;
  for (const std::string& call : device.Calls())
    if (call.rfind("SetRender", 0) == 0) states.push_back(call);
  EXPECT_EQ(states, (std::vector<std::string>{"SetRenderState(7, 1)", "SetRenderState(4, 2)", "SetRenderState(6, 3)",
                                              "SetRenderOption(6, 1)", "SetRenderOption(7, 0)",
                                              "SetRenderOption(7, 1)", "SetRenderState(6, 5)",
                                              "SetRenderState(4, 5)", "SetRenderState(7, 5)"}));
}

// Deleting the effect unlinks the running instance, clears its effect pointer and drops its
// component instances, so the instance can still be started, stepped, drawn and deleted
// afterwards.
TEST_F(EffectNode, AnEffectWithoutComponentsNeverRunsAndADeletedEffectLeavesItsInstancesInert) {
  Make({});
  instance->StartEffect();
  EXPECT_EQ(instance->GetState(), EI::State_Stopped);
  EXPECT_FALSE(Linked());

  Make({{.name = "a", .end = 5.0f}});
  instance->StartEffect();
  ASSERT_TRUE(Linked());
  effect.reset();
  EXPECT_FALSE(Linked());
  EXPECT_EQ(instance->GetEffect(), nullptr);
  EXPECT_EQ(instance->GetComponentInstanceCount(), 0);
  instance->StartEffect();
  Step(1.0f);
  EXPECT_TRUE(Drawn().empty());
  instance.reset();
}

// The running instance gets new component instances and is started again, so its component is
// active but not yet begun. The stopped one is rebuilt too, but its component stays finished.
TEST_F(EffectNode, ChangedComponentsRebuildTheInstancesAndRestartOnlyRunningOnes) {
  Make({{.name = "a", .end = 5.0f}});
  EI stopped(effect.get(), nullptr, &node);
  instance->StartEffect();
  Step(0.5f);
  ASSERT_TRUE(instance->GetComponentInstance(0)->m_begun);
  instance->ClearInstancesRebuilt();
  Log().clear();
  effect->ConfigComponentsChanged(effect->GetCurrentConfig());
  EXPECT_TRUE(instance->GetInstancesRebuilt());
  EXPECT_TRUE(Log().empty()) << "cleared without telling the old components";
  EXPECT_FALSE(instance->GetComponentInstance(0)->m_begun) << "fresh and started again";
  EXPECT_EQ(instance->GetComponentInstance(0)->m_state, CI::State_Active);
  EXPECT_EQ(instance->GetState(), EI::State_Running);
  EXPECT_EQ(stopped.GetState(), EI::State_Stopped);
  EXPECT_EQ(stopped.GetComponentInstanceCount(), 1);
  EXPECT_EQ(stopped.GetComponentInstance(0)->m_state, CI::State_Finished);
}


// The effect's instances, first made first, read through the effect's own links.
std::vector<EI*> Instances(const gmDataDrivenEffect& effect) {
  std::vector<EI*> out;
  for (EI* i = effect.GetFirstInstance(); i != nullptr; i = i->GetNextInstanceOfEffect()) out.push_back(i);
  return out;
}

TEST_F(EffectNode, TheEffectKeepsItsLiveInstancesInTheOrderMadeAndUnlinksADeletedOneWhereverItStands) {
  Make({{.name = "a", .end = 5.0f}});
  auto a = std::make_unique<EI>(effect.get(), nullptr, &node);
  auto b = std::make_unique<EI>(effect.get(), nullptr, &node);
  auto c = std::make_unique<EI>(effect.get(), nullptr, &node);
  EXPECT_EQ(Instances(*effect), (std::vector<EI*>{instance.get(), a.get(), b.get(), c.get()}));
  EXPECT_EQ(effect->GetInstanceCount(), 4);
  b.reset();  // the middle
  EXPECT_EQ(Instances(*effect), (std::vector<EI*>{instance.get(), a.get(), c.get()}));
  instance.reset();  // the first
  EXPECT_EQ(Instances(*effect), (std::vector<EI*>{a.get(), c.get()}));
  c.reset();  // the last
  EXPECT_EQ(Instances(*effect), (std::vector<EI*>{a.get()}));
  // c was the last in the list, so removing it must have made a the last again; otherwise d would
  // hang on a deleted instance and be missing from the walk.
  auto d = std::make_unique<EI>(effect.get(), nullptr, &node);
  EXPECT_EQ(Instances(*effect), (std::vector<EI*>{a.get(), d.get()})) << "a new one goes after the last left";
  EXPECT_EQ(effect->GetInstanceCount(), 2);
  // Every linked instance is rebuilt when the components change, and the effect's end leaves them inert and
  // free to go in any order.
  a->ClearInstancesRebuilt();
  d->ClearInstancesRebuilt();
  effect->ConfigComponentsChanged(effect->GetCurrentConfig());
  EXPECT_TRUE(a->GetInstancesRebuilt());
  EXPECT_TRUE(d->GetInstancesRebuilt());
  effect.reset();
  EXPECT_EQ(a->GetEffect(), nullptr);
  EXPECT_EQ(d->GetEffect(), nullptr);
  d.reset();
  a.reset();
}

}  // namespace effectSceneNodeTest
