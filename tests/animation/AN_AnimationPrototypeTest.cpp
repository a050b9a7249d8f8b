/*
 * Checks the neutral table of an animation prototype: one entry per skeleton node with its name,
 * parent, rest transform and render threshold. The table is built from the scene tree, written and
 * read with the prototype, and rebuilt when the tree changes. Tests compare whole tables through
 * Entries, and the stream tests run in text and binary form. Malformed blocks are assembled by
 * hand with PrototypeBlock, because writing a real prototype could not produce them.
 */
#include "animation/AN_AnimationPrototype.h"

#include "foundation/maths/ML_Transform.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "tests/animation/AN_AnimationFixture.h"
#include "tests/animation/TS_AnimationScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ts::AnimationSceneWriter;

// What a neutral entry says, for comparing tables.
struct Entry {
  std::string name;
  // Index of the parent's entry in the same table, -1 for a root. Unlike the pointer in the
  // neutral data, it can be compared between two prototypes.
  int parent;
  float y;
  float threshold;
  // Floats are compared exactly. The values used here, such as 0.5 and 0.75, have exact binary
  // forms, so a tolerance isn't needed.
  bool operator==(const Entry&) const = default;
};

std::vector<Entry> Entries(const anAnimationPrototype& prototype) {
  std::vector<Entry> entries;
  // A prototype without neutral data reports a count of -1, which gives an empty list here.
  for (int i = 0; i < prototype.GetNodeCount(); ++i) {
    const anAnimationPrototype::NeutralData* entry = prototype.GetNeutralData(i);
    entries.push_back({entry->name.GetString().c_str(),
                       entry->parent ? static_cast<int>(entry->parent - prototype.GetNeutralData(0)) : -1,
                       entry->transform.GetTranslation().y, entry->renderThreshold});
  }
  return entries;
}

const std::vector<Entry> kWalkerEntries = {
    {"Hips", -1, 1.0f, 0.0f}, {"Spine", 0, 0.5f, 0.5f}, {"Leg", 0, -0.5f, 0.75f}};

// Builds a walker's stream by hand. The count is passed separately from the three thresholds
// written, so a test can claim more entries than the block holds, or a negative number.
std::string PrototypeBlock(bool binary, int version, int count = AnimationSceneWriter::kEntryCount,
                           std::vector<bool> switchMeshes = {}) {
  AnimationSceneWriter w(binary);
  w.BeginNode("anAnimationPrototype", "AnimProto_Walker");
  w.PrototypeData(version, {0.0f, 0.5f, 0.75f}, switchMeshes, count).NodeData().Skeleton().EndNode();
  return w.Bytes();
}

// The parameter chooses the stream form: true for binary, false for text.
class AnimationPrototype : public an_test::AnimationTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AnimationPrototype, SkeletonRoundTrips) {
  auto prototype = MakeWalkerPrototype();
  prototype->GetNeutralData(1)->renderThreshold = 0.5f;
  prototype->GetNeutralData(2)->renderThreshold = 0.75f;
  EXPECT_EQ(Entries(*prototype), kWalkerEntries);
  EXPECT_FALSE(prototype->GetFlags() & 2);
  EXPECT_TRUE(prototype->GetFlags() & gxSceneNode::kNodeKeepName);
  auto node = Read(Write(*prototype, GetParam()), GetParam());
  auto* copy = dynamic_cast<anAnimationPrototype*>(node.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy->GetName(), "AnimProto_Walker");
  EXPECT_EQ(Entries(*copy), kWalkerEntries);
  // The copy's entries must point at nodes of its own tree, linked as in the skeleton, not just
  // carry the right names.
  EXPECT_EQ(copy->GetNeutralData(2)->sceneNode->GetParent(), copy->GetNeutralData(0)->sceneNode);
  EXPECT_FALSE(copy->GetFlags() & 2);
}

TEST_P(AnimationPrototype, SwitchMeshesOfVersionZeroAreReadAndDropped) {
  auto current = Load(PrototypeBlock(GetParam(), 1), GetParam());
  // Version 0 stores one more flag per entry. If the reader did not consume these flags, what
  // follows would be read out of place and the tables would differ.
  auto old = Load(PrototypeBlock(GetParam(), 0, AnimationSceneWriter::kEntryCount, {false, true, false}), GetParam());
  auto* a = dynamic_cast<anAnimationPrototype*>(current.get());
  auto* b = dynamic_cast<anAnimationPrototype*>(old.get());
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Entries(*a), kWalkerEntries);
  EXPECT_EQ(Entries(*b), Entries(*a));
  EXPECT_EQ(Find<gxSceneNode>(b, "Switch"), nullptr);
}

TEST_P(AnimationPrototype, BlockFromBeforeVersionsHoldsTheNodeOnly) {
  AnimationSceneWriter w(GetParam());
  w.BeginNode("anAnimationPrototype", "AnimProto_Old").NodeData().Skeleton().EndNode();
  auto node = Load(w.Bytes(), GetParam());
  auto* prototype = dynamic_cast<anAnimationPrototype*>(node.get());
  ASSERT_NE(prototype, nullptr);
  ASSERT_EQ(prototype->GetNodeCount(), 3);
  // With no table in the stream, the entries come from the skeleton alone. The transform is there,
  // but the threshold is 0 instead of the 0.75 that a stored table would give.
  EXPECT_EQ(Entries(*prototype)[2], (Entry{"Leg", 0, -0.5f, 0.0f}));
}

INSTANTIATE_TEST_SUITE_P(Forms, AnimationPrototype, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Binary" : "Text"; });

using AnimationPrototypeData = an_test::AnimationTest;

TEST_F(AnimationPrototypeData, NewerVersionsAndCountsTheBlockCannotHoldAreFatal) {
  // Each of these reads ends the process with code 1, so EXPECT_EXIT runs it in a child process
  // and matches the message.
  EXPECT_EXIT(Read(PrototypeBlock(true, 2), true), ::testing::ExitedWithCode(1), "version 2 where at most 1 is read");
  EXPECT_EXIT(Read(PrototypeBlock(true, 1, -3), true), ::testing::ExitedWithCode(1), "m_neutralDataCount is negative");
  // Claims 0x40000000 entries where three are written. The count has to be checked against the
  // block's contents rather than trusted for the size of the table.
  EXPECT_EXIT(Read(PrototypeBlock(false, 1, 0x40000000), false), ::testing::ExitedWithCode(1),
              "NeutralData holds fewer entries than m_neutralDataCount");
}

TEST_F(AnimationPrototypeData, RebuildKeepingLayoutStartsAnewWhenTheTreeChanged) {
  auto prototype = MakeWalkerPrototype();
  prototype->GetNeutralData(2)->renderThreshold = 0.75f;
  gxSceneNode* leg = prototype->GetNeutralData(2)->sceneNode;
  AddNode(leg, "Foot", mlVector3D(0.0f, -0.5f, 0.0f));
  // The tree now has a fourth node, so the old table no longer fits. Foot gets an entry with
  // threshold 0 and parent 2, while Leg keeps the threshold set above.
  prototype->RebuildNeutralData(true);
  ASSERT_EQ(prototype->GetNodeCount(), 4);
  EXPECT_EQ(Entries(*prototype)[3], (Entry{"Foot", 2, -0.5f, 0.0f}));
  EXPECT_FLOAT_EQ(prototype->GetNeutralData(2)->renderThreshold, 0.75f);
  leg->SetPosition(mlVector3D(0.0f, -0.75f, 0.0f));
  // Now the nodes are the same and one has moved: the rest transform is taken afresh, and the
  // threshold, which the tree doesn't hold, stays.
  prototype->RebuildNeutralData(true);
  EXPECT_FLOAT_EQ(prototype->GetNeutralData(2)->transform.GetTranslation().y, -0.75f);
  EXPECT_FLOAT_EQ(prototype->GetNeutralData(2)->renderThreshold, 0.75f);
}

TEST_F(AnimationPrototypeData, RepeatedNamesKeepTheirOwnParents) {
  auto prototype = std::make_unique<anAnimationPrototype>();
  gxSceneNode* left = AddNode(prototype.get(), "Arm", mlVector3D(1.0f, 0.0f, 0.0f));
  AddNode(left, "Hand", mlVector3D(0.0f, 1.0f, 0.0f));
  gxSceneNode* right = AddNode(prototype.get(), "Arm", mlVector3D(-1.0f, 0.0f, 0.0f));
  AddNode(right, "Hand", mlVector3D(0.0f, 2.0f, 0.0f));
  prototype->RebuildNeutralData(false);
  ASSERT_EQ(prototype->GetNodeCount(), 4);
  // The entries run Arm, Hand, Arm, Hand. The second Hand must belong to entry 2; finding parents
  // by name would give the first Arm, entry 0.
  EXPECT_EQ(prototype->GetNeutralData(3)->parent, prototype->GetNeutralData(2));
  EXPECT_EQ(prototype->GetNeutralData(2)->name, prototype->GetNeutralData(0)->name);
}

TEST_F(AnimationPrototypeData, CopiesHaveNoNeutralDataAndKeepTheirStructureWhenOptimised) {
  auto prototype = MakeWalkerPrototype();
  prototype->SetPosition(mlVector3D(0.0f, 0.0f, 5.0f));
  const int saved = gxSceneNode::s_defaultCloneOptions;
  // The clone options are a static that all scene nodes share, so the old value is put back right
  // after the clone.
  gxSceneNode::s_defaultCloneOptions = saved | 4;
  std::unique_ptr<gxSceneNode> copy(prototype->CloneTree());
  gxSceneNode::s_defaultCloneOptions = saved;
  auto* clone = dynamic_cast<anAnimationPrototype*>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_STREQ(clone->GetName(), "AnimProto_Walker_copy");
  // The copy has no table, shown by -1 rather than 0, though it is already listed with the manager
  // under its new name.
  EXPECT_EQ(clone->GetNodeCount(), -1);
  EXPECT_EQ(anAnimationManager::FindPrototype("AnimProto_Walker_copy"), clone);

  gxSceneOptimiserInfo info{gxOptimise_FlattenTransform | gxOptimise_FlattenRotation, {}};
  prototype->Optimise(info);
  ASSERT_NE(prototype->GetLocalToParentTransform(), nullptr);
  // Flattening would normally fold a node's transform into what lies below it. The prototype has
  // to keep its own, here the move of 5 along z, or the entries would no longer match the tree.
  EXPECT_FLOAT_EQ(prototype->GetLocalToParentTransform()->GetTranslation().z, 5.0f);
}

}  // namespace
