/*
 * Loading an actor takes two stages. Reading a text or binary scene leaves the actor with only the
 * names of its prototype, source set and source; BuildEmbeddedActors then turns those names into
 * nodes and controllers. The parameterised tests check the actor on both sides of that call and
 * compare the captured error messages. The later tests build actors mostly in code, to check what
 * copying, optimising and deleting in an awkward order leave behind.
 */
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationSourceSet.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "tests/animation/AN_AnimationFixture.h"
#include "tests/animation/TS_AnimationScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using an_test::CallLog;
using an_test::CapturedLoadErrors;
using Messages = std::vector<std::string>;

// The parameter picks the stream form, true for binary. Writer and reader get the same value,
// since bytes of one form have to be read back in that form.
class EmbeddedActor : public an_test::AnimationTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EmbeddedActor, WalkerSceneBuildsItsActorAfterLoading) {
  CapturedLoadErrors errors;
  auto scene = Load(ts::AnimationWalkerScene(GetParam()), GetParam());
  ASSERT_NE(scene, nullptr);
  auto* actor = Find<anAnimationActor>(scene.get(), "Walker1");
  ASSERT_NE(actor, nullptr);
  ASSERT_NE(actor->GetEmbedData(), nullptr);
  EXPECT_EQ(actor->GetEmbedData()->sourceName, "walk");
  EXPECT_FLOAT_EQ(actor->GetEmbedData()->startTime, 0.5f);
  // The names have been read but nothing is resolved yet, so the actor still has no nodes.
  EXPECT_EQ(actor->GetNodeCount(), 0);

  anAnimationManager::BuildEmbeddedActors();
  EXPECT_TRUE(errors.messages.empty());
  EXPECT_EQ(actor->GetEmbedData(), nullptr);
  // The build replaces the scene's name "Walker1", so a lookup made afterwards has to use
  // "Walker".
  EXPECT_STREQ(actor->GetName(), "Walker");
  ASSERT_EQ(actor->GetNodeCount(), 3);
  // The three nodes form a tree: only its root hangs directly under the actor, hence one child.
  EXPECT_EQ(actor->GetChildCount(), 1);
  EXPECT_STREQ(actor->GetNode(2)->GetName(), "Leg");
  ASSERT_EQ(actor->GetControllerCount(), 3);
  anAnimationController* walk = actor->GetController(qorString("walk"));
  // The set supplies all three controllers, but only the one named by the embed data is playing
  // and gets updated.
  EXPECT_EQ(actor->GetUpdateList(), (std::vector<anAnimationController*>{walk}));
  EXPECT_FLOAT_EQ(walk->GetTime(), 0.5f);
  anAnimationManager::Update(0.25f);
  // The start time carries over into the controller: 0.5 plus the step of 0.25 gives 0.75.
  EXPECT_FLOAT_EQ(walk->GetTime(), 0.75f);
  EXPECT_EQ(CallLog(), (Messages{"apply walk"}));
  // Built once: a second pass changes nothing.
  anAnimationManager::BuildEmbeddedActors();
  EXPECT_EQ(actor->GetControllerCount(), 3);
}

// An actor made in code has no names to write, so the stream gets the text "No embed Data" in
// place of the prototype name. Writing must not change the actor itself, which is why its embed
// data and child count are checked straight afterwards.
TEST_P(EmbeddedActor, ActorWrittenWithoutNamesReloadsWithTheSubstituteCube) {
  CapturedLoadErrors errors;
  auto prototype = MakeWalkerPrototype();
  auto actor = std::make_unique<anAnimationActor>(prototype.get(), false);
  const std::string bytes = Write(*actor, GetParam());
  EXPECT_NE(bytes.find("No embed Data"), std::string::npos);
  // Hips is a node of the skeleton. Its absence shows that the node copies are left out of the
  // stream; the build has to make them again.
  EXPECT_EQ(bytes.find("Hips"), std::string::npos);
  EXPECT_EQ(actor->GetEmbedData(), nullptr);
  EXPECT_EQ(actor->GetChildCount(), 1);

  auto node = Read(bytes, GetParam());
  auto* reloaded = dynamic_cast<anAnimationActor*>(node.get());
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(reloaded->GetFirstChild(), nullptr);
  anAnimationManager::BuildEmbeddedActors();
  // A failed lookup does not stop the next one, so all three report. The first message still uses
  // the name Walker; by the second the actor has taken the name of the substitute prototype. The
  // set and source names were written empty, so those messages end in a blank.
  EXPECT_EQ(errors.messages, (Messages{"Embedded actor Walker could not find prototype No embed Data\n",
                                       "Embedded actor No embed Data could not find source set \n",
                                       "Embedded actor No embed Data could not find source \n"}));
  // The actor built from the prototype is left as it was.
  EXPECT_EQ(actor->GetNodeCount(), 3);
  EXPECT_EQ(actor->GetChildCount(), 1);
  ASSERT_EQ(reloaded->GetNodeCount(), 1);
  EXPECT_STREQ(reloaded->GetNode(0)->GetName(), "cube");
  EXPECT_NE(dynamic_cast<gxMeshSurface*>(reloaded->GetNode(0)), nullptr);
  EXPECT_NE(anAnimationManager::FindPrototype("No embed Data"), nullptr);
  node.reset();
  // The reloaded actor was the only user of the substitute prototype, which disappears with it.
  EXPECT_EQ(anAnimationManager::FindPrototype("No embed Data"), nullptr);
}

// Covers two failures in one scene: a data block with a newer version than the code knows, and a
// source name that its set does not hold.
TEST_P(EmbeddedActor, NewerActorBlocksAndMissingNamesAreReported) {
  CapturedLoadErrors errors;
  ts::AnimationSceneWriter w(GetParam());
  w.BeginNode("SceneNode", "Root").NodeData();
  w.Child().BeginNode("anAnimationSourceSet", "Moves");
  w.SourceSetData(1, {{"anTestSource", "walk", 4, 0.0f, 2.0f}}).NodeData().EndNode();
  w.Child().BeginNode("anAnimationActor", "Newer").ActorData(2, "AnimProto_Walker", "Moves", "walk", 0.0f);
  w.NodeData().EndNode();
  w.Child().BeginNode("anAnimationActor", "Runner").ActorData(1, "AnimProto_Walker", "Moves", "run", 0.0f);
  w.NodeData().EndNode();
  w.EndNode();
  // The stream holds no prototype, so this one has to stay alive until the build looks it up by
  // name.
  auto walker = MakeWalkerPrototype();
  auto scene = Load(w.Bytes(), GetParam());
  ASSERT_NE(scene, nullptr);
  auto* newer = Find<anAnimationActor>(scene.get(), "Newer");
  ASSERT_NE(newer, nullptr);
  // The block of version 2 is rejected while loading. With no names kept, the build passes this
  // actor over and it stays without nodes.
  EXPECT_EQ(newer->GetEmbedData(), nullptr);
  anAnimationManager::BuildEmbeddedActors();
  EXPECT_EQ(newer->GetNodeCount(), 0);
  auto* runner = Find<anAnimationActor>(scene.get(), "Walker");
  ASSERT_NE(runner, nullptr);
  EXPECT_EQ(runner->GetControllerCount(), 1);
  // The prototype and the set were found, so the controller for "walk" exists; with "run" missing,
  // nothing is started.
  EXPECT_TRUE(runner->GetUpdateList().empty());
  EXPECT_EQ(errors.messages, (Messages{"Version mismatch in anAnimationActor: Newer (data == 2, code == 1)",
                                       "Embedded actor Walker could not find source run\n"}));
}

INSTANTIATE_TEST_SUITE_P(Forms, EmbeddedActor, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Binary" : "Text"; });

using EmbeddedActorCopies = an_test::AnimationTest;

// Cloning an actor already makes its nodes. If the tree copy also cloned the children, the
// skeleton would be there twice, so the child count has to stay 1 and that child has to be node 0.
TEST_F(EmbeddedActorCopies, TreeCopyOfAnActorHoldsOneSetOfNodes) {
  auto prototype = MakeWalkerPrototype();
  gxSceneNode root;
  auto* actor = new anAnimationActor(prototype.get(), true);
  actor->SetParent(&root, gxSceneNode::kLastChild);
  actor->SetUpdateSuspended(true);
  std::unique_ptr<gxSceneNode> copyTree(root.CloneTree());
  auto* copy = dynamic_cast<anAnimationActor*>(copyTree->GetFirstChild());
  ASSERT_NE(copy, nullptr);
  // The original is instanced, but its copy gets nodes of its own.
  EXPECT_FALSE(copy->IsInstanced());
  EXPECT_TRUE(copy->IsUpdateSuspended());
  ASSERT_EQ(copy->GetNodeCount(), 3);
  EXPECT_EQ(copy->GetChildCount(), 1);
  EXPECT_EQ(copy->GetFirstChild(), copy->GetNode(0));
  // One use is the original's and one the copy's.
  EXPECT_EQ(prototype->GetUseCount(), 2);

  // The first copy is no longer instanced, so copying it again takes the other route and must not
  // double the nodes either.
  std::unique_ptr<gxSceneNode> second(copy->CloneTree());
  auto* again = dynamic_cast<anAnimationActor*>(second.get());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetChildCount(), 1);
  EXPECT_EQ(again->GetNode(1)->GetParent(), again->GetNode(0));
}

TEST_F(EmbeddedActorCopies, CopiedNamesTakeTheSuffixAndOptimisingTakesThePrototypeBounds) {
  auto prototype = MakeWalkerPrototype();
  prototype->SetBoundingVolumeTree(gxBoundingVolume(mlVector3D(0.0f, 1.0f, 0.0f), 2.0f));
  anAnimationActor actor;
  actor.SetEmbedData(new anAnimationActor::EmbedData{"AnimProto_Walker", "Moves", "walk", 1.0f});
  const int saved = gxSceneNode::s_defaultCloneOptions;
  // The options are static and shared by every clone, so the old value is put back right after the
  // one call that needs the extra bit.
  gxSceneNode::s_defaultCloneOptions = saved | 4;
  std::unique_ptr<gxSceneNode> node(actor.Clone());
  gxSceneNode::s_defaultCloneOptions = saved;
  auto* copy = dynamic_cast<anAnimationActor*>(node.get());
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->GetEmbedData(), nullptr);
  EXPECT_EQ(copy->GetEmbedData()->prototypeName, "AnimProto_Walker_copy");
  EXPECT_EQ(copy->GetEmbedData()->sourceSetName, "Moves_copy");
  // Only the prototype and set names take the suffix; the source name stays as it was.
  EXPECT_EQ(copy->GetEmbedData()->sourceName, "walk");

  gxSceneOptimiserInfo info{gxOptimise_TreeBounds, {}};
  // This actor was never built and has only names, so the radius of 2 can only come from the
  // prototype that its embed data names.
  actor.Optimise(info);
  EXPECT_FLOAT_EQ(actor.GetBoundingVolume().GetSphereRadius(), 2.0f);
  EXPECT_FLOAT_EQ(actor.GetBoundingVolumeTree().GetSphereRadius(), 2.0f);
}

}  // namespace

namespace {

using SceneTeardown = an_test::AnimationTest;

TEST_F(SceneTeardown, ActorsOutliveThePrototypesAndSetsBeforeThemInTheScene) {
  auto prototype = MakeWalkerPrototype();
  auto set = std::make_unique<anAnimationSourceSet>();
  set->AddAnimationSource(new an_test::TestSource("walk", 2.0f));
  anAnimationActor actor(prototype.get(), false);
  actor.RegisterAnimation(set.get());
  actor.GetController(0)->SetPlaying(true);
  // Leaving the scope would destroy the actor first. The explicit resets force the opposite order,
  // with the controller still playing.
  set.reset();
  prototype.reset();
  EXPECT_EQ(actor.GetPrototype(), nullptr);
  EXPECT_EQ(actor.GetController(0)->GetSource(), nullptr);
  EXPECT_EQ(actor.GetController(0)->GetName(), "");
  EXPECT_EQ(actor.GetNodeData(qorString("Hips")), nullptr);
  // A playing controller without a source has to get through an update.
  actor.UpdateAnimation(0.5f);
  mlTransform rest;
  // With the prototype gone the lookup by name gives null, but the record is still reached by
  // index and its rest pose can still be computed.
  actor.BuildLocalToWorldTransformNeutral(rest, actor.GetNodeData(1));
  EXPECT_FLOAT_EQ(rest.GetTranslation().y, 1.5f);
}

// The prototype contains an actor that names that same prototype, so building it copies the actor
// as well. Without a stop the copying would never end.
TEST_F(SceneTeardown, ActorInsideItsOwnPrototypeIsBuiltOnce) {
  CapturedLoadErrors errors;
  ts::AnimationSceneWriter w(false);
  w.BeginNode("anAnimationPrototype", "AnimProto_Nest").PrototypeData(1, {0.0f, 0.0f, 0.0f, 0.0f}).NodeData();
  w.Skeleton();
  w.Child().BeginNode("anAnimationActor", "Inside").ActorData(1, "AnimProto_Nest", "", "", 0.0f);
  w.NodeData().EndNode();
  w.EndNode();
  auto node = Load(w.Bytes(), false);
  auto* prototype = dynamic_cast<anAnimationPrototype*>(node.get());
  ASSERT_NE(prototype, nullptr);
  auto* inside = Find<anAnimationActor>(prototype, "Inside");
  ASSERT_NE(inside, nullptr);
  anAnimationManager::BuildEmbeddedActors();
  // Three skeleton nodes and, at index 3, the copy of the actor itself.
  ASSERT_EQ(inside->GetNodeCount(), 4);
  // Its copy of itself among the node copies was made empty, with the names, and so was built in turn; the
  // copy inside that one holds nothing and no names: the copying ends there.
  auto* copyOfItself = dynamic_cast<anAnimationActor*>(inside->GetNode(3));
  ASSERT_NE(copyOfItself, nullptr);
  ASSERT_EQ(copyOfItself->GetNodeCount(), 4);
  auto* innermost = dynamic_cast<anAnimationActor*>(copyOfItself->GetNode(3));
  ASSERT_NE(innermost, nullptr);
  EXPECT_EQ(innermost->GetNodeCount(), 0);
  EXPECT_EQ(innermost->GetEmbedData(), nullptr);
  EXPECT_EQ(innermost->GetFirstChild(), nullptr);
}

}  // namespace
