#include "animation/AN_AnimationShape.h"

#include "animation/AN_AnimationShape2.h"
#include "graphics/scene/GX_MeshVertexBlend.h"
#include "graphics/scene/GX_MeshVertexTween.h"
#include "tests/support/TS_ChannelNode.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_Maths.h"
#include "tests/support/TS_RecordingMeshDevice.h"
#include "tests/support/TS_SmallMesh.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using an_test::ChannelNode;
using an_test::ConstantSpline;

const std::vector<mlVector3D> kTriangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

// A blended triangle and three morph targets, target k moving every vertex one unit along axis k, so that
// vertex 0's blended position reads back the weight given to each target.
class ShapeTest : public ::testing::Test {
 protected:
  ShapeTest() {
    ts::BuildMesh(mesh, device, kTriangle, {{0, 1, 2}});
    const mlVector3D axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const mlVector3D& axis : axes) {
      tsVertexSet* set = tsMakeVertexSet(3, gxVertexSet::kPosition, device);
      gxVertexIteratorGroup g(*set, gxVertexSet::kAccessWrite);
      for (int i = 0; i < 3; ++i) g.position[i] = axis;
      set->Unlock();
      set->lockCount = 0;
      // The fixture's own reference beside the device's: the channels take and give back theirs.
      set->AddReference();
      targets.push_back(set);
    }
  }
  ~ShapeTest() override {
    channels.clear();
    for (gxVertexSet* set : targets) set->Release();
  }

  // A channel on "Face" whose spline holds `value`, with the three targets and `mapping`.
  anAnimationShape& Channel(float value, const std::vector<int>& mapping = {0, 1, 2}) {
    auto channel = std::make_unique<anAnimationShape>();
    channel->SetName(qorString("Face"));
    channel->SetShapes(3, targets, mapping);
    channel->SetSpline(ConstantSpline(value));
    channels.push_back(std::move(channel));
    return *channels.back();
  }
  // The weight each target has in the drawn mesh.
  mlVector3D Weights() {
    mesh.Render();
    gxVertexIteratorGroup g(*mesh.GetVertexSet(), gxVertexSet::kAccessRead);
    const mlVector3D p = g.position[0];
    mesh.GetVertexSet()->Unlock();
    return p;
  }

  ts::GraphicsLibrary library;
  tsRecordingMeshDevice device;
  gxMeshVertexBlend mesh;
  std::vector<gxVertexSet*> targets;
  std::vector<std::unique_ptr<anAnimationShape>> channels;
};

// A channel holds a reference to each of its sets while it lives: when it goes, sets that others still hold
// stay, and the device is asked to delete each only when the last holder lets go.
TEST_F(ShapeTest, AChannelGivesBackOnlyTheReferencesItTook) {
  Channel(1.0f);
  Channel(2.0f, {2, -1, 0});
  for (gxVertexSet* set : targets) EXPECT_EQ(set->GetReferenceCount(), 4) << "device, fixture, two channels";
  channels.clear();
  EXPECT_TRUE(device.CallsNamed("DeleteVertexSet").empty());
  for (gxVertexSet* set : targets) EXPECT_EQ(set->GetReferenceCount(), 2);
  targets.back()->Release();
  EXPECT_EQ(device.CallsNamed("DeleteVertexSet").size(), 1u);
  targets.pop_back();
}

TEST_F(ShapeTest, ThePositionPicksAndWeighsTheTargetsEitherSide) {
  struct Case {
    float value;
    std::vector<int> mapping;
    mlVector3D weights;  // at controller weight 0.8
  } const cases[] = {
      {1.25f, {0, 1, 2}, {0, 0.6f, 0.2f}},
      {2.5f, {0, 1, 2}, {0, 0, 0.8f}},   // beyond the last entry: the last set alone
      {-1.0f, {0, 1, 2}, {0.8f, 0, 0}},  // below the first: the first alone
      {0.5f, {0, -1, 2}, {0.4f, 0, 0}},  // no set for the upper entry
      {0.5f, {1, 1, 2}, {0, 0.8f, 0}},   // the same set either side: full weight once
      {1.0f, {-1, -1, -1}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ChannelNode node("Face", &mesh, &mesh);
    anAnimationShape& channel = Channel(c.value, c.mapping);
    ASSERT_TRUE(node.Bind(channel));
    channel.ResetNode(&node.instance);
    channel.ApplyToNode(&node.instance, 0.5f, 0.8f);
    EXPECT_TRUE(ts::VectorNear(Weights(), c.weights, 1e-5f));
    channel.ResetNode(&node.instance);
    EXPECT_EQ(mesh.GetVertexBlendCount(), 0);
  }
}

TEST_F(ShapeTest, EachFramesBlendsAreThoseOfTheChannelsAppliedInIt) {
  ChannelNode node("Face", &mesh, &mesh);
  anAnimationShape& first = Channel(0.0f);
  anAnimationShape& second = Channel(1.0f);
  anStreamChannelInstance secondInstance;
  ASSERT_TRUE(node.Bind(first));
  ASSERT_TRUE(second.TestAndBuildInstance(secondInstance, &node.data, nullptr));
  // A frame resets every channel, then applies those that play.
  const auto frame = [&](bool applyFirst, bool applySecond) {
    first.ResetNode(&node.instance);
    second.ResetNode(&secondInstance);
    if (applyFirst) first.ApplyToNode(&node.instance, 0.0f, 1.0f);
    if (applySecond) second.ApplyToNode(&secondInstance, 0.0f, 1.0f);
    return Weights();
  };
  EXPECT_TRUE(ts::VectorNear(frame(true, true), {1, 1, 0}, 1e-6f));
  EXPECT_TRUE(ts::VectorNear(frame(false, true), {0, 1, 0}, 1e-6f));
  EXPECT_TRUE(ts::VectorNear(frame(true, false), {1, 0, 0}, 1e-6f));
  EXPECT_TRUE(ts::VectorNear(frame(false, false), {0, 0, 0}, 1e-6f));
  EXPECT_TRUE(ts::VectorNear(frame(true, false), {1, 0, 0}, 1e-6f));
}

TEST_F(ShapeTest, BindsOnlyToABlendedMeshOfItsVertexCountOfItsOwn) {
  gxMeshVertexBlend square;
  ts::BuildMesh(square, device, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2}});
  gxMeshSurface plain;
  ts::BuildMesh(plain, device, kTriangle, {{0, 1, 2}});
  struct Case {
    const char* name;
    gxSceneNode* own;
    bool binds;
  } const cases[] = {
      {"Face", &mesh, true},    {"Face", &square, false},  // four vertices, the channel fits three
      {"Face", &plain, false},                             // no blends on a plain mesh
      {"Face", nullptr, false},                            // an instanced actor's node has no scene node of its own
      {"Hand", &mesh, false},
  };
  anAnimationShape& channel = Channel(0.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChannelNode node(c.name, &mesh, c.own);
    EXPECT_EQ(node.Bind(channel), c.binds);
    EXPECT_EQ((node.data.flags & anAnimationActorNodeData::kFlagShapeAnimated) != 0, c.binds);
  }
}

TEST_F(ShapeTest, ReadsBackWhatItWrites) {
  anAnimationShape& channel = Channel(1.5f, {2, -1, 0, 1});
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary);
    const std::unique_ptr<anAnimationChannel> read = an_test::RoundTrip(channel, binary);
    const auto& copy = static_cast<const anAnimationShape&>(*read);
    EXPECT_EQ(copy.GetName().GetString(), "Face");
    EXPECT_EQ(copy.GetVertexCount(), 3);
    ASSERT_EQ(copy.GetVertexSetCount(), 3);
    ASSERT_EQ(copy.GetShapeCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(copy.GetShapeMapping(i), channel.GetShapeMapping(i));
    for (int k = 0; k < 3; ++k) {
      ASSERT_NE(copy.GetVertexSet(k), nullptr);
      EXPECT_EQ(copy.GetVertexSet(k)->GetVertexCount(), 3);
    }
    ASSERT_NE(copy.GetSpline(), nullptr);
    EXPECT_FLOAT_EQ(copy.GetSpline()->GetDataSlow(0.5f), 1.5f);
  }
}

TEST_F(ShapeTest, TheSecondBlockVersionMapsEachKeyToItsOwnSet) {
  for (const bool binary : {false, true}) {
    ts::SerialiserWriter w(binary);
    ts::AnimationStreamWriter block(w);
    block.BeginChannel("anAnimationShape", "Face", 2).Spline<float>("Linear", {0, 1, 2}, {0, 1, 2});
    block.LabelledInt("shapeVertexCount\t", 3).EndChannel();
    ts::SerialiserReader r(w.Bytes(), binary);
    anAnimationShape channel;
    channel.Serialise(*r);
    EXPECT_EQ(channel.GetVertexCount(), 3);
    ASSERT_EQ(channel.GetShapeCount(), 3);
    EXPECT_EQ(channel.GetVertexSetCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(channel.GetShapeMapping(i), i);
    EXPECT_EQ(channel.GetVertexSet(0), nullptr);  // no set blocks followed
  }
}

// A current-version shape block with the given counts and mapping, no vertex sets.
std::string ShapeBlock(int vertexCount, int vertexSetCount, const std::vector<int>& mapping) {
  ts::SerialiserWriter w(true);
  ts::AnimationStreamWriter block(w);
  block.BeginChannel("anAnimationShape", "Face")
      .LabelledInt("vertexCount\t", vertexCount)
      .LabelledInt("vertexSetCount\t", vertexSetCount)
      .LabelledInt("shapeCount\t", static_cast<int>(mapping.size()))
      .LabelledInts("shapeMappingArray\t", mapping);
  block.Spline<float>("Linear", {0, 1}, {0, 1}).EndChannel();
  return w.Bytes();
}

void ReadShape(const std::string& bytes) {
  ts::SerialiserReader r(bytes, true);
  anAnimationShape channel;
  channel.Serialise(*r);
}

TEST(ShapeBlock, BadCountsAndEntriesAreBadData) {
  ReadShape(ShapeBlock(3, 0, {-1, -1}));  // negative entries mean no set
  EXPECT_EXIT(ReadShape(ShapeBlock(-3, 0, {})), ::testing::ExitedWithCode(1), "vertexCount is negative");
  EXPECT_EXIT(ReadShape(ShapeBlock(3, -1, {})), ::testing::ExitedWithCode(1), "vertexSetCount out of range");
  EXPECT_EXIT(ReadShape(ShapeBlock(3, 2, {0, 2})), ::testing::ExitedWithCode(1),
              "shapeMappingArray entry beyond vertexSetCount");
}

// A tween of three keys over the triangle.
class Shape2Test : public ShapeTest {
 protected:
  Shape2Test() {
    ts::BuildMesh(tween, device, kTriangle, {{0, 1, 2}});
    tween.SetKeyCount(3);
    channel.SetName(qorString("Face"));
    channel.SetSpline(ConstantSpline(1.25f));
  }
  gxMeshVertexTween tween;
  anAnimationShape2 channel;
};

TEST_F(Shape2Test, SetsTheShapeValueAndZeroAtRest) {
  ChannelNode node("Face", &tween, &tween);
  ASSERT_TRUE(node.Bind(channel));
  EXPECT_NE(node.data.flags & anAnimationActorNodeData::kFlagShapeAnimated, 0);
  channel.ApplyToNode(&node.instance, 0.0f, 0.3f);  // the weight is not used
  EXPECT_EQ(tween.GetCurrentKey(), 1);
  EXPECT_FLOAT_EQ(tween.GetBlendFraction(), 0.25f);
  channel.ResetNode(&node.instance);
  EXPECT_EQ(tween.GetCurrentKey(), 0);
  EXPECT_FLOAT_EQ(tween.GetBlendFraction(), 0.0f);
}

TEST_F(Shape2Test, BindsOnlyWhereThePrototypesMeshTweensAndTheNodeHasItsOwn) {
  ChannelNode instanced("Face", &tween, nullptr);
  EXPECT_FALSE(instanced.Bind(channel));
  ChannelNode blended("Face", &mesh, &mesh);
  EXPECT_FALSE(blended.Bind(channel));
  for (const bool binary : {false, true}) {
    const std::unique_ptr<anAnimationChannel> read = an_test::RoundTrip(channel, binary);
    EXPECT_FLOAT_EQ(static_cast<anAnimationShape2&>(*read).GetSpline()->GetDataSlow(0.0f), 1.25f);
  }
}

}  // namespace
