/*
 * Checks how an actor turns a prototype into node records and how it runs its controllers: an
 * update advances the playing ones, resets those applied last time, then applies the current ones
 * from low to high priority. The order is observed through CallLog, a log shared by the test
 * controllers, so a test clears it before an update it wants to see alone. Sources are declared
 * before the actors that use them and so are destroyed after them. The later tests cover the
 * manager's update over all actors, and building an actor from a template.
 */
#include "animation/AN_AnimationActor.h"

#include "animation/AN_AnimationActor_Template2.h"
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationSourceSet.h"
#include "foundation/maths/ML_Transform.h"
#include "tests/animation/AN_AnimationFixture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

namespace {

using an_test::CallLog;
using an_test::TestController;
using an_test::TestSource;
using Log = std::vector<std::string>;

// A controller that stops another one (or itself) when it advances.
class StoppingController : public TestController {
 public:
  StoppingController(anAnimationSource* source, anAnimationActor* actor) : TestController(source, actor) {}
  // Advances through the base controller and then logs, so "update" entries come only from this
  // class. The stop happens while the actor is still going through its playing controllers, which
  // is the situation under test.
  void Update(float dt) override {
    anAnimationController::Update(dt);
    CallLog().push_back("update " + std::string(GetName().c_str()));
    if (stops) stops->SetPlaying(false);
  }
  // Not owned; null means that nothing is stopped, and pointing it at the controller itself is
  // allowed.
  anAnimationController* stops = nullptr;
};

// The using declaration keeps the inherited GetController overloads visible, which the override
// would otherwise hide. Controllers registered from this source are StoppingControllers, so the
// test can downcast them with static_cast.
class StoppingSource : public TestSource {
 public:
  using TestSource::GetController;
  using TestSource::TestSource;
  anAnimationController* GetController(anAnimationActor* actor) override { return new StoppingController(this, actor); }
};

class AnimationActor : public an_test::AnimationTest {};

TEST_F(AnimationActor, CopiedModeDrivesCopiesOfThePrototypeByReference) {
  auto prototype = MakeWalkerPrototype();
  anAnimationActor actor(prototype.get(), false);
  // The count covers the actor's reference only; the unique_ptr held by the test is not counted.
  EXPECT_EQ(prototype->GetUseCount(), 1);
  ASSERT_EQ(actor.GetNodeCount(), 3);
  EXPECT_STREQ(actor.GetName(), "Walker");
  const char* names[] = {"Hips", "Spine", "Leg"};
  const int parents[] = {-1, 0, 0};
  for (int i = 0; i < 3; ++i) {
    anAnimationActorNodeData* record = actor.GetNodeData(i);
    EXPECT_EQ(record->GetName().GetString(), names[i]);
    // The root has a null parent, which GetNodeIndex maps to -1, so one comparison serves roots
    // and children alike.
    EXPECT_EQ(actor.GetNodeIndex(record->parent), parents[i]);
    EXPECT_EQ(record->depth, i == 0 ? 0 : 1);
    ASSERT_NE(record->sceneNode, nullptr);
    EXPECT_STREQ(record->sceneNode->GetName(), names[i]);
    EXPECT_NE(record->sceneNode, prototype->GetNeutralData(i)->sceneNode);
    // The scene node uses the record's transform in place. Writing to the record therefore moves
    // the node with no copying step, as the translation of Spine shows further down.
    EXPECT_EQ(record->sceneNode->GetLocalToParentTransform(), &record->transform);
    // Plain nodes are not drawn themselves (flag 1 clear) but their subtrees are (flag 2).
    EXPECT_FALSE(record->flags & anAnimationActorNodeData::kFlagVisible);
    EXPECT_TRUE(record->flags & anAnimationActorNodeData::kFlagVisibleTree);
  }
  EXPECT_EQ(actor.GetNodeData(qorString("Leg")), actor.GetNodeData(2));
  EXPECT_EQ(actor.GetNodeIndex(qorString("Spine")), 1);
  EXPECT_EQ(actor.GetNodeIndex(qorString("Tail")), -1);
  EXPECT_EQ(actor.GetNodeIndex(static_cast<const anAnimationActorNodeData*>(nullptr)), -1);
  EXPECT_EQ(actor.GetNodeData(-1), nullptr);
  EXPECT_EQ(actor.GetNode(-1), nullptr);
  EXPECT_EQ(actor.GetNodeData(prototype->GetNeutralData(1)->name), actor.GetNodeData(1));

  actor.GetNodeData(1)->transform.SetTranslation(mlVector3D(0.0f, 2.0f, 0.0f));
  EXPECT_FLOAT_EQ(actor.GetNode(1)->GetLocalToParentTransform()->GetTranslation().y, 2.0f);
  // The visibility setters write through to the scene node: bit 1 for the node itself, bit 2 for
  // its whole subtree.
  actor.GetNodeData(2)->SetVisible(true);
  EXPECT_TRUE(actor.GetNode(2)->GetFlags() & 1);
  actor.GetNodeData(2)->SetVisibleTree(false);
  EXPECT_FALSE(actor.GetNode(2)->GetFlags() & 2);
}

// An instanced actor still has its own records, starting from the neutral pose, but no scene nodes
// below it, so GetNode gives null even for a valid index.
TEST_F(AnimationActor, InstancedModeCopiesNothing) {
  auto prototype = MakeWalkerPrototype();
  anAnimationActor actor(prototype.get(), true);
  EXPECT_TRUE(actor.IsInstanced());
  EXPECT_EQ(actor.GetFirstChild(), nullptr);
  ASSERT_EQ(actor.GetNodeCount(), 3);
  EXPECT_EQ(actor.GetNode(0), nullptr);
  EXPECT_FLOAT_EQ(actor.GetNodeData(0)->transform.GetTranslation().y, 1.0f);
}

// The prefix goes only when an underscore follows it directly, and later underscores stay:
// "AnimProto_Foo_Bar" becomes "Foo_Bar", while "AnimProtoX_Y" is left whole.
TEST_F(AnimationActor, NamesFromPrototypeNames) {
  const std::pair<const char*, const char*> cases[] = {{"AnimProto", "AnimProto"},
                                                       {"AnimProto_Foo_Bar", "Foo_Bar"},
                                                       {"Foo_Bar", "Foo_Bar"},
                                                       {"AnimProtoX_Y", "AnimProtoX_Y"}};
  for (const auto& [prototypeName, actorName] : cases) {
    auto prototype = MakeWalkerPrototype(prototypeName);
    anAnimationActor actor(prototype.get(), true);
    EXPECT_STREQ(actor.GetName(), actorName);
  }
}

TEST_F(AnimationActor, PrototypeWithoutNeutralDataBuildsItFirst) {
  auto prototype = std::make_unique<anAnimationPrototype>();
  AddNode(prototype.get(), "Only", mlVector3D(1.0f, 0.0f, 0.0f));
  // A count of -1 means that neutral data has not been built yet, which differs from a prototype
  // with no nodes.
  EXPECT_EQ(prototype->GetNodeCount(), -1);
  anAnimationActor actor(prototype.get(), false);
  EXPECT_EQ(prototype->GetNodeCount(), 1);
  ASSERT_EQ(actor.GetNodeCount(), 1);
  EXPECT_FLOAT_EQ(actor.GetNodeData(0)->transform.GetTranslation().x, 1.0f);
}

TEST_F(AnimationActor, UpdateAdvancesResetsLastAppliedAndAppliesByPriority) {
  TestSource low("low", 10.0f), high("high", 10.0f), same("same", 10.0f);
  anAnimationActor actor;
  anAnimationController* h = actor.RegisterAnimation(&high);
  anAnimationController* s = actor.RegisterAnimation(&same);
  anAnimationController* l = actor.RegisterAnimation(&low);
  // Registration and start order both put high first, so only priority can bring low to the front.
  // The third controller keeps its default priority, which must lie between 0.25 and 1.
  h->SetPriority(1.0f);
  l->SetPriority(0.25f);
  h->SetPlaying(true);
  s->SetPlaying(true);
  l->SetPlaying(true);
  actor.UpdateAnimation(0.5f);
  // No resets appear in the first update, because nothing had been applied before it.
  EXPECT_EQ(CallLog(), (Log{"apply low", "apply same", "apply high"}));
  EXPECT_FLOAT_EQ(s->GetTime(), 0.5f);
  CallLog().clear();
  // Pausing stops only the clock: the controller is still reset and applied, but its time stays at
  // 0.5 while high moves on to 1.0.
  s->SetPaused(true);
  actor.UpdateAnimation(0.5f);
  EXPECT_EQ(CallLog(), (Log{"reset low", "reset same", "reset high", "apply low", "apply same", "apply high"}));
  EXPECT_FLOAT_EQ(s->GetTime(), 0.5f);
  EXPECT_FLOAT_EQ(h->GetTime(), 1.0f);
  EXPECT_EQ(g_currentUpdatingActor, nullptr);
}

TEST_F(AnimationActor, EqualPrioritiesApplyInTheOrderTheyEntered) {
  TestSource a("a"), b("b"), c("c");
  anAnimationActor actor;
  anAnimationController* ca = actor.RegisterAnimation(&a);
  anAnimationController* cb = actor.RegisterAnimation(&b);
  anAnimationController* cc = actor.RegisterAnimation(&c);
  // Ties are settled by when playing starts, not by registration, so the order here differs from
  // the one above. A step of zero still applies everything.
  cc->SetPlaying(true);
  ca->SetPlaying(true);
  cb->SetPlaying(true);
  actor.UpdateAnimation(0.0f);
  EXPECT_EQ(CallLog(), (Log{"apply c", "apply a", "apply b"}));
}

TEST_F(AnimationActor, ControllerStoppedDuringTheAdvanceIsResetNotAppliedAndTheNextStillAdvances) {
  StoppingSource first("first", 10.0f), second("second", 10.0f);
  anAnimationActor actor;
  auto* a = static_cast<StoppingController*>(actor.RegisterAnimation(&first));
  auto* b = static_cast<StoppingController*>(actor.RegisterAnimation(&second));
  a->SetPlaying(true);
  b->SetPlaying(true);
  actor.UpdateAnimation(0.1f);
  CallLog().clear();
  // Set only after one full update, so that the first controller has been applied and there is
  // something to reset. It then stops itself in mid-advance, and the second must still go from 0.1
  // to 0.2.
  a->stops = a;
  actor.UpdateAnimation(0.1f);
  EXPECT_EQ(CallLog(), (Log{"update first", "update second", "reset first", "reset second", "apply second"}));
  EXPECT_FLOAT_EQ(b->GetTime(), 0.2f);
  EXPECT_FALSE(a->IsPlaying());
}

TEST_F(AnimationActor, ControllerLookupsByNameAndPointer) {
  TestSource walk("walk"), run("run");
  anAnimationActor actor;
  anAnimationController* w = actor.RegisterAnimation(&walk);
  anAnimationController* r = actor.RegisterAnimation(&run);
  EXPECT_EQ(actor.GetControllerCount(), 2);
  EXPECT_EQ(actor.GetController(qorString("run")), r);
  EXPECT_EQ(actor.GetController(qorString("fly")), nullptr);
  EXPECT_EQ(actor.GetControllerIndex(qorString("walk")), 0);
  EXPECT_EQ(actor.GetControllerIndex(r), 1);
  EXPECT_EQ(actor.GetControllerIndex(static_cast<const anAnimationController*>(nullptr)), -1);
  EXPECT_EQ(actor.GetController(0), w);
  // The cast picks an overload, since a bare nullptr would fit both a source and a source set.
  EXPECT_EQ(actor.RegisterAnimation(static_cast<anAnimationSource*>(nullptr)), nullptr);
}

TEST_F(AnimationActor, ManagerUpdateSkipsSuspendedActors) {
  TestSource clip("clip", 10.0f);
  anAnimationActor awake, asleep;
  anAnimationController* a = awake.RegisterAnimation(&clip);
  anAnimationController* b = asleep.RegisterAnimation(&clip);
  a->SetPlaying(true);
  b->SetPlaying(true);
  asleep.SetUpdateSuspended(true);
  // The actors are not passed in: the manager already knows them. Both share one source, but each
  // has its own controller and clock, so suspending one leaves the other running.
  anAnimationManager::Update(0.5f);
  EXPECT_FLOAT_EQ(a->GetTime(), 0.5f);
  EXPECT_FLOAT_EQ(b->GetTime(), 0.0f);
  EXPECT_EQ(CallLog(), (Log{"apply clip"}));
}

TEST_F(AnimationActor, ManagerResetsItsProfilerOnThe62ndUpdate) {
  // A minimum of FLT_MAX means that no sample has been recorded since the last reset.
  const auto minimum = [] {
    return anAnimationManager::actorProfiler.GetTaskProfile(0, qorProfiler::ProfileType_Minimum);
  };
  // Relies on the manager's update count starting afresh in this test. The reset comes at the end
  // of update 62 and again at 124, so the period is 62 and not a single event.
  for (int update = 1; update <= 61; ++update) {
    anAnimationManager::Update(0.0f);
    ASSERT_NE(minimum(), FLT_MAX) << update;
  }
  anAnimationManager::Update(0.0f);
  EXPECT_EQ(minimum(), FLT_MAX);
  for (int update = 63; update <= 123; ++update) {
    anAnimationManager::Update(0.0f);
    ASSERT_NE(minimum(), FLT_MAX) << update;
  }
  anAnimationManager::Update(0.0f);
  EXPECT_EQ(minimum(), FLT_MAX);
}

TEST_F(AnimationActor, TemplateBuiltActorHasTheControllersInOrderInItsStateBlock) {
  auto prototype = MakeWalkerPrototype();
  TestSource walk("walk"), idle("Idle"), attack("attack");
  anAnimationActor original(prototype.get(), false);
  original.RegisterAnimation(&walk);
  original.RegisterAnimation(&idle)->SetPriority(0.25f);
  original.RegisterAnimation(&attack)->SetPlaying(true);
  std::unique_ptr<anAnimationActor_Template2> layout(original.CreateTemplate());
  EXPECT_EQ(layout->controllerCount, 3);
  EXPECT_EQ(layout->parentIndex, (std::vector<int>{-1, 0, 0}));
  EXPECT_EQ(layout->totalStateSize % anAnimationActor_Template2::kStateAlignment, 0);
  {
    anAnimationActor copy(layout.get());
    EXPECT_STREQ(copy.GetName(), "Walker");
    ASSERT_EQ(copy.GetControllerCount(), 3);
    EXPECT_EQ(walk.GetUseCount(), 2);
    for (int i = 0; i < 3; ++i) {
      auto* controller = static_cast<TestController*>(copy.GetController(i));
      EXPECT_EQ(controller->GetSource(), original.GetController(i)->GetSource());
      // The template carries the set of controllers but not their state: attack was playing on the
      // original, yet nothing plays here.
      EXPECT_FALSE(controller->IsPlaying());
      EXPECT_EQ(controller->GetMarker(), 1);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(controller) % anAnimationActor_Template2::kStateAlignment, 0u);
    }
    EXPECT_EQ(copy.GetNodeIndex(copy.GetNodeData(2)->parent), 0);
    ASSERT_NE(copy.GetNode(1), nullptr);
    copy.GetController(0)->SetPlaying(true);
    copy.GetController(1)->SetPlaying(true);
    // Idle had priority 0.25 on the original. Had that been carried over, it would come first
    // here; instead the two tie and walk leads because it started first.
    EXPECT_EQ(copy.GetApplyList()[0], copy.GetController(0));
    copy.GetController(1)->SetPriority(0.25f);
    // Changing the priority of a playing controller reorders the apply list at once, without
    // waiting for an update.
    EXPECT_EQ(copy.GetApplyList()[0], copy.GetController(1));
  }
  // The copy has released its references by now. The template is still alive, so these counts also
  // show that it holds none of its own.
  EXPECT_EQ(walk.GetUseCount(), 1);
  EXPECT_EQ(prototype->GetUseCount(), 1);
}

TEST_F(AnimationActor, RegisteringASetRegistersEverySourceInOrder) {
  anAnimationSourceSet set;
  set.AddAnimationSource(new TestSource("walk"));
  set.AddAnimationSource(new TestSource("Idle"));
  anAnimationActor actor;
  actor.RegisterAnimation(&set);
  // A null set is accepted and adds nothing, so the count below stays at 2.
  actor.RegisterAnimation(static_cast<anAnimationSourceSet*>(nullptr));
  ASSERT_EQ(actor.GetControllerCount(), 2);
  // The order meant is the set's own, not that of adding: Idle comes first although walk was added
  // before it.
  EXPECT_EQ(actor.GetController(0)->GetName(), "Idle");
  EXPECT_EQ(actor.GetController(1)->GetName(), "walk");
}

}  // namespace
