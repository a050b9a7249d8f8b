/*
 * Checks a mesh whose Render adds weighted morph targets to an unblended base copy and leaves the
 * sum in its vertex set. The fixture builds a one-triangle mesh on a recording device; Target
 * makes sets of offsets and keeps them for release at the end, while Position and Coords read back
 * what the last Render left. Tests therefore set blends or texture values, call Render, then read.
 * The later ones cover a replaced vertex set, cloning, optimising and loading from text and
 * binary.
 */
#include "graphics/scene/GX_MeshVertexBlend.h"

#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_Maths.h"
#include "tests/support/TS_RecordingMeshDevice.h"
#include "tests/support/TS_SceneNodeIO.h"
#include "tests/support/TS_SmallMesh.h"
#include "tools/TL_SceneDescription.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::vector<mlVector3D> kTriangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

class BlendTest : public ::testing::Test {
 protected:
  BlendTest() { ts::BuildMesh(blend, device, kTriangle, {{0, 1, 2}}); }
  ~BlendTest() override {
    // This body runs before the members are destroyed, so the device the sets were made on still
    // exists when they are released.
    for (gxVertexSet* set : targets) set->Release();
  }
  // A morph target: every vertex moved by `offset`.
  tsVertexSet* Target(const mlVector3D& offset, int count = 3) {
    tsVertexSet* set = tsMakeVertexSet(count, gxVertexSet::kPosition, device);
    gxVertexIteratorGroup g(*set, gxVertexSet::kAccessWrite);
    // The set stores the offset itself, not a moved position: blending adds weight times this
    // value to the base vertex.
    for (int i = 0; i < count; ++i) g.position[i] = offset;
    set->Unlock();
    // Filling the set above took a lock; zeroing the count leaves only the mesh's own locks to be
    // counted.
    set->lockCount = 0;
    targets.push_back(set);
    return set;
  }
  mlVector3D Position(int vertex) {
    gxVertexIteratorGroup g(*blend.GetVertexSet(), gxVertexSet::kAccessRead);
    const mlVector3D p = g.position[vertex];
    blend.GetVertexSet()->Unlock();
    return p;
  }
  mlVector2D Coords(int vertex) {
    gxVertexIteratorGroup g(*blend.GetVertexSet(), gxVertexSet::kAccessRead);
    const mlVector2D uv = g.textureCoords[vertex][0];
    blend.GetVertexSet()->Unlock();
    return uv;
  }

  ts::GraphicsLibrary library;
  tsRecordingMeshDevice device;
  gxMeshVertexBlend blend;
  std::vector<gxVertexSet*> targets;
};

TEST_F(BlendTest, PositionsAreTheBaseShapePlusEachWeightedTarget) {
  blend.AddVertexBlend(Target({0, 0, 1}), 0.5f);
  blend.AddVertexBlend(Target({2, 0, 0}), -1.0f);
  blend.Render();
  for (int i = 0; i < 3; ++i) {
    // 0.5 * (0, 0, 1) plus -1 * (2, 0, 0) gives (-2, 0, 0.5): targets add up, and a negative
    // weight moves vertices the other way.
    EXPECT_TRUE(ts::VectorNear(Position(i), kTriangle[static_cast<std::size_t>(i)] + mlVector3D(-2, 0, 0.5f), 1e-6f));
  }
  // The base copy keeps the unblended shape: clearing the blends brings it back.
  blend.ClearVertexBlends();
  blend.Render();
  EXPECT_TRUE(ts::VectorNear(Position(1), kTriangle[1], 0));
}

TEST_F(BlendTest, FifthBlendAndZeroWeightChangeNothing) {
  // Four blends fill the mesh and Render clears the changed flag, so a fifth that was accepted
  // would show in both the count and the flag.
  for (int i = 0; i < 4; ++i) blend.AddVertexBlend(Target({1, 0, 0}), 1.0f);
  blend.Render();
  EXPECT_FALSE(blend.HasChanged());
  blend.AddVertexBlend(Target({9, 9, 9}), 1.0f);
  EXPECT_EQ(blend.GetVertexBlendCount(), 4);
  EXPECT_FALSE(blend.HasChanged());
  blend.ClearVertexBlends();
  // Renders the cleared state so that HasChanged starts from false again before the zero-weight
  // call.
  blend.Render();
  blend.AddVertexBlend(Target({9, 9, 9}), 0.0f);
  EXPECT_EQ(blend.GetVertexBlendCount(), 0);
  EXPECT_FALSE(blend.HasChanged());
}

TEST_F(BlendTest, RenderingTwiceRecomputesOnce) {
  tsVertexSet* target = Target({0, 1, 0});
  blend.AddVertexBlend(target, 1.0f);
  blend.Render();
  // Computing the blend locks the target once; the second Render, with nothing changed, must leave
  // the count at 1.
  EXPECT_EQ(target->lockCount, 1);
  blend.Render();
  EXPECT_EQ(target->lockCount, 1);
  EXPECT_TRUE(ts::VectorNear(Position(2), mlVector3D(0, 2, 0), 0));
}

// A target shorter than the mesh moves only the vertices it has.
TEST_F(BlendTest, ShorterTargetMovesOnlyItsVertices) {
  blend.AddVertexBlend(Target({0, 0, 3}, 2), 1.0f);
  blend.Render();
  EXPECT_TRUE(ts::VectorNear(Position(1), mlVector3D(1, 0, 3), 0));
  EXPECT_TRUE(ts::VectorNear(Position(2), kTriangle[2], 0));
}

TEST_F(BlendTest, TextureOffsetAndScaleApplyToTheUnshiftedCoordinates) {
  blend.SetTextureOffset(mlVector2D(0.5f, 0.25f));
  blend.SetTextureScale(mlVector2D(2.0f, 4.0f));
  blend.Render();
  // The second Render catches a shift applied to already shifted coordinates: v is (0 - 0.25) * 4
  // = -1, and starting from -1 it would become -5. u cannot show this, as (1 - 0.5) * 2 gives 1
  // again.
  blend.Render();
  const mlVector2D uv = Coords(1);  // loaded as (1, 0)
  EXPECT_FLOAT_EQ(uv.x, 1.0f);
  EXPECT_FLOAT_EQ(uv.y, -1.0f);
  blend.SetTextureOffset(mlVector2D(0.0f, 0.0f));
  blend.SetTextureScale(mlVector2D(1.0f, 1.0f));
  blend.Render();
  EXPECT_FLOAT_EQ(Coords(1).x, 1.0f);
  EXPECT_FLOAT_EQ(Coords(1).y, 0.0f);
}

TEST_F(BlendTest, NewVertexCountGetsANewBaseCopy) {
  blend.Render();
  ASSERT_NE(blend.GetBaseCopy(), nullptr);
  gxMeshVertexBlend other;
  // The fourth vertex belongs to no triangle; it only makes the count differ from the old base
  // copy's three.
  ts::BuildMesh(other, device, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}}, {{0, 1, 2}});
  blend.SetVertexSet(other.GetVertexSet());
  blend.Render();
  EXPECT_EQ(blend.GetBaseCopy()->GetVertexCount(), 4);
}

TEST_F(BlendTest, CloneHasItsOwnVertexSetAndNoBlends) {
  blend.AddVertexBlend(Target({0, 0, 1}), 1.0f);
  blend.Render();
  std::unique_ptr<gxSceneNode> clone(blend.Clone());
  auto* copy = dynamic_cast<gxMeshVertexBlend*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->GetVertexSet(), blend.GetVertexSet());
  EXPECT_EQ(copy->GetVertexBlendCount(), 0);
  ASSERT_NE(copy->GetBaseCopy(), nullptr);
  EXPECT_NE(copy->GetBaseCopy(), blend.GetBaseCopy());
  EXPECT_EQ(copy->GetVertexSet()->GetVertexCount(), 3);
  EXPECT_EQ(copy->GetMeshAttributes(), blend.GetMeshAttributes());
}

TEST_F(BlendTest, OptimisationKeepsWhatTheSlowDrawingNeeds) {
  gxSceneOptimiser::Optimise(&blend, 0x2 | 0x100 | 0x80, nullptr);
  EXPECT_TRUE(blend.GetMeshAttributes() & gxMeshSurface::kMeshKeepVertexSet);
  EXPECT_NE(blend.GetVertexSet(), nullptr);
  const gxMeshElement& element = blend.GetElement(0);
  // Both bits must be set, hence the comparison with the mask; a plain truth test would pass with
  // one of them.
  EXPECT_EQ(element.GetAttributes() & 0xCu, 0xCu);
  EXPECT_NE(element.GetFaceSet(), nullptr);
  EXPECT_EQ(element.GetSurfaceProperties()->GetAttributes() & 0x1u, 0x1u);
}

TEST(MeshVertexBlendFile, ReadingMakesTheBaseCopy) {
  ts::GraphicsLibrary library;
  tsRecordingMeshDevice device;
  std::string error;
  const auto nodes = tl::ParseSceneDescription("MeshVertexBlend Face - 0 0 0 0 1 box 0.5\n", error);
  for (const bool binary : {false, true}) {
    std::unique_ptr<gxSceneNode> node = ts::ReadNode(tl::SceneWriter(nodes, binary).Write(), binary);
    auto* blend = dynamic_cast<gxMeshVertexBlend*>(node.get());
    ASSERT_NE(blend, nullptr);
    ASSERT_NE(blend->GetBaseCopy(), nullptr);
    // Nothing has been rendered yet, so the copy must come from the reading itself.
    EXPECT_EQ(blend->GetBaseCopy()->GetVertexCount(), 24);
    EXPECT_NE(blend->GetBaseCopy(), blend->GetVertexSet());
  }
}

}  // namespace
