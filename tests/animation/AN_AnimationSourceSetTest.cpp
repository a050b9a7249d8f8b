/*
 * Checks how an animation source set is read, sorted, searched, written and cloned. SetBlock
 * writes a set node as text or binary bytes, the fixture's Read turns the bytes into a node, and
 * the tests cast that node to the set and compare names, lengths and thresholds.
 * CapturedLoadErrors has to exist before Read runs, because it gathers the messages the load
 * reports. Counts that cannot fit the data end the process, so they are checked with death tests.
 */
#include "animation/AN_AnimationSourceSet.h"

#include "animation/AN_AnimationSource.h"
#include "animation/AN_AnimationSourceFactory.h"
#include "tests/animation/AN_AnimationFixture.h"
#include "tests/animation/TS_AnimationScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using an_test::CapturedLoadErrors;
using an_test::TestSource;
using ts::AnimationSourceBlock;

class AnimationSourceSet : public an_test::AnimationTest, public ::testing::WithParamInterface<bool> {
 public:
  // The count is passed apart from the list, so a test can announce -2 or 0x7FFFFFFF sources over
  // a list that holds none or one.
  static std::string SetBlock(bool binary, int version, const std::vector<AnimationSourceBlock>& sources,
                              int count = ts::AnimationSceneWriter::kEntryCount) {
    ts::AnimationSceneWriter w(binary);
    w.BeginNode("anAnimationSourceSet", "Moves").SourceSetData(version, sources, count).NodeData().EndNode();
    return w.Bytes();
  }
  static std::vector<std::string> Names(const anAnimationSourceSet& set) {
    std::vector<std::string> names;
    for (int i = 0; i < set.GetAnimationSourceCount(); ++i)
      names.push_back(set.GetAnimationSource(i)->GetName().c_str());
    return names;
  }
  // Listed out of order, and with attack at source version 3 beside two at version 4, so that one
  // read covers both sorting and the older layout.
  static const std::vector<AnimationSourceBlock>& ThreeMoves() {
    static const std::vector<AnimationSourceBlock> moves = {{"anTestSource", "walk", 4, 0.25f, 2.0f},
                                                            {"anTestSource", "Idle", 4, 0.0f, 1.0f},
                                                            {"anTestSource", "attack", 3, 0.0f, 0.5f}};
    return moves;
  }
};

TEST_P(AnimationSourceSet, ReadsSortedCaseInsensitivelyAndFindsCaseSensitively) {
  auto node = Read(SetBlock(GetParam(), 1, ThreeMoves()), GetParam());
  auto* set = dynamic_cast<anAnimationSourceSet*>(node.get());
  ASSERT_NE(set, nullptr);
  // Sorting ignores case. By character code the capital I (73) would come before the small a (97),
  // and Idle would lead.
  EXPECT_EQ(Names(*set), (std::vector<std::string>{"attack", "Idle", "walk"}));
  // Lookup does not follow the sort rule: it has to match the case exactly, and a name that is not
  // found gives null.
  EXPECT_EQ(set->FindAnimationSource("idle"), nullptr);
  ASSERT_NE(set->FindAnimationSource("Idle"), nullptr);
  anAnimationSource* walk = set->FindAnimationSource("walk");
  EXPECT_FLOAT_EQ(walk->GetLength(), 2.0f);
  EXPECT_FLOAT_EQ(walk->GetLevelOfDetailThreshold(), 0.25f);
  // Version 3 has no "minimumLOD": the length follows the version.
  anAnimationSource* attack = set->FindAnimationSource("attack");
  EXPECT_FLOAT_EQ(attack->GetLength(), 0.5f);
  EXPECT_FLOAT_EQ(attack->GetLevelOfDetailThreshold(), 0.0f);
  EXPECT_EQ(anAnimationManager::FindSourceSet("Moves"), set);
  EXPECT_TRUE(set->GetFlags() & gxSceneNode::kNodeKeepName);
}

TEST_P(AnimationSourceSet, NewerSourceIsReportedAndSkippedAndUnknownTypesAreDropped) {
  CapturedLoadErrors errors;
  // walk stands last on purpose: it comes back with its own length only if reading got past the
  // two refused entries before it.
  auto node = Read(SetBlock(GetParam(), 1,
                            {{"anTestSource", "jump", 5, 0.5f, 9.0f},
                             {"anMystery", "fly", 4, 0.0f, 1.0f},
                             {"anTestSource", "walk", 4, 0.0f, 2.0f}}),
                   GetParam());
  auto* set = dynamic_cast<anAnimationSourceSet*>(node.get());
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(errors.messages, (std::vector<std::string>{
                                 "Version mismatch in anAnimationSource: jump (data == 5, code == 4)",
                                 "Unrecognised sourceType: anMystery in sourceSet: Moves",
                             }));
  EXPECT_EQ(Names(*set), (std::vector<std::string>{"jump", "walk"}));
  // The 9.0 in the data is not taken over. The newer source stays in the set under its name with a
  // length of 1.0, while the unknown type leaves no entry.
  EXPECT_FLOAT_EQ(set->FindAnimationSource("jump")->GetLength(), 1.0f);
  EXPECT_FLOAT_EQ(set->FindAnimationSource("walk")->GetLength(), 2.0f);
}

TEST_P(AnimationSourceSet, OnlyVersionOneIsAccepted) {
  for (int version : {0, 2}) {
    CapturedLoadErrors errors;
    auto node = Read(SetBlock(GetParam(), version, ThreeMoves()), GetParam());
    auto* set = dynamic_cast<anAnimationSourceSet*>(node.get());
    // A refused set version still gives a node of the right type, but without sources, and the
    // error is reported once for the set rather than once for each of its three sources.
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetAnimationSourceCount(), 0);
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_EQ(errors.messages[0],
              "Version mismatch in anAnimationSourceSet Moves (data == " + std::to_string(version) + ", code == 1)");
  }
}

TEST_P(AnimationSourceSet, WrittenSetReadsBackSorted) {
  anAnimationSourceSet set;
  set.SetName("Moves");
  auto* walk = new TestSource("walk", 2.0f);
  walk->SetLevelOfDetailThreshold(0.5f);
  set.AddAnimationSource(walk);
  set.AddAnimationSource(new TestSource("Idle", 1.0f));
  set.AddAnimationSource(new TestSource("attack", 0.5f));
  EXPECT_EQ(Names(set), (std::vector<std::string>{"attack", "Idle", "walk"}));
  auto node = Read(Write(set, GetParam()), GetParam());
  auto* copy = dynamic_cast<anAnimationSourceSet*>(node.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy->GetName(), "Moves");
  EXPECT_EQ(Names(*copy), Names(set));
  EXPECT_FLOAT_EQ(copy->FindAnimationSource("walk")->GetLevelOfDetailThreshold(), 0.5f);
  EXPECT_FLOAT_EQ(copy->FindAnimationSource("attack")->GetLength(), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Forms, AnimationSourceSet, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Binary" : "Text"; });

using AnimationSourceSetData = an_test::AnimationTest;

TEST_F(AnimationSourceSetData, CountsTheBlockCannotHoldAreFatal) {
  // EXPECT_EXIT runs the read in a child process, so the fatal exit does not end the test run.
  EXPECT_EXIT(Read(AnimationSourceSet::SetBlock(true, 1, {}, -2), true), ::testing::ExitedWithCode(1),
              "sourceCount is negative");
  EXPECT_EXIT(Read(AnimationSourceSet::SetBlock(true, 1, {{"anTestSource", "walk"}}, 0x7FFFFFFF), true),
              ::testing::ExitedWithCode(1), "StreamArray holds fewer sources than sourceCount");
}

TEST_F(AnimationSourceSetData, FactoryMadeLastWinsAndCopiesAreRenamed) {
  EXPECT_EQ(anAnimationSourceFactory::Find("anTestSource")->GetSourceName(), "anTestSource");
  {
    // Later answers to the same type name as TestSource, so two factories share anTestSource
    // inside this scope. The newer one heads the list and is found first. After the closing brace
    // destroys it, Find must still return a factory for the name.
    struct Later : TestSource {
      Later() : TestSource("later", 7.0f) {}
      static const qorString& TypeName() { return TestSource::TypeName(); }
    };
    anAnimationSourceFactoryTemplate<Later> later;
    EXPECT_EQ(anAnimationSourceFactory::Find("anTestSource"), &later);
    EXPECT_EQ(anAnimationSourceFactory::GetFirst(), &later);
  }
  EXPECT_NE(anAnimationSourceFactory::Find("anTestSource"), nullptr);
  EXPECT_EQ(anAnimationSourceFactory::Find("anMystery"), nullptr);

  anAnimationSourceSet set;
  set.SetName("Moves");
  set.AddAnimationSource(new TestSource("walk", 2.0f));
  // The clone options are a static that outlives this test, so the old value is put back right
  // after Clone; otherwise bit 4 would stay set for tests that run later.
  const int saved = gxSceneNode::s_defaultCloneOptions;
  gxSceneNode::s_defaultCloneOptions = saved | 4;
  std::unique_ptr<gxSceneNode> node(set.Clone());
  gxSceneNode::s_defaultCloneOptions = saved;
  auto* copy = dynamic_cast<anAnimationSourceSet*>(node.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy->GetName(), "Moves_copy");
  EXPECT_TRUE(copy->GetFlags() & gxSceneNode::kNodeKeepName);
  ASSERT_EQ(copy->GetAnimationSourceCount(), 1);
  // The clone holds its own source object, not a shared pointer to the first one, and that object
  // starts with a use count of zero.
  EXPECT_NE(copy->GetAnimationSource(0), set.GetAnimationSource(0));
  EXPECT_FLOAT_EQ(copy->GetAnimationSource(0)->GetLength(), 2.0f);
  EXPECT_EQ(copy->GetAnimationSource(0)->GetUseCount(), 0);
}

}  // namespace
