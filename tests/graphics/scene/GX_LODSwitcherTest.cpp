// The level-of-detail switcher: which children the distance selects, the matrix stack on every path, and
// what its block keeps or refuses.
#include "graphics/scene/GX_LODSwitcher.h"

#include "graphics/scene/GX_SceneNodeFactory.h"
#include "tests/support/TS_CullWalk.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_RecordingDevice.h"
#include "tests/support/TS_SceneNodeIO.h"
#include "tools/TL_SceneDescription.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

namespace {

// View distances 400, 200, 100, 50, 25, 10 for levels 0 to 5; a switcher in front of the camera (depth is
// +z) with a tree sphere of radius 5 and renderable children.
class LODSwitcher : public ::testing::Test {
 protected:
  LODSwitcher() {
    const float distances[] = {400, 200, 100, 50, 25, 10};
    for (int l = 0; l < 6; ++l) {
      saved[l] = gxSceneNode::GetDetailLevelViewDistance(l);
      gxSceneNode::SetDetailLevelViewDistance(l, distances[l]);
    }
    switcher.SetBoundingVolumeTree(gxBoundingVolume(mlVector3D(0, 0, 0), 5.0f));
  }
  ~LODSwitcher() override {
    for (int l = 0; l < 6; ++l) gxSceneNode::SetDetailLevelViewDistance(l, saved[l]);
  }
  gxSceneNode* Child() {
    auto* child = new gxSceneNode;
    child->SetFlags(child->GetFlags() | gxSceneNode::kNodeRenderable);
    child->SetParent(&switcher, gxSceneNode::kLastChild);
    return child;
  }
  // The children queued with the switcher's sphere centre at `depth`.
  std::size_t CulledAt(float depth) {
    walk.list0.Clear();
    switcher.SetPosition(0, 0, depth);
    switcher.Cull();
    EXPECT_EQ(walk.walk->GetMatrixDepth(), 1) << depth;
    return walk.Queued().size();
  }

  tsRecordingDevice device;
  ts::CullWalk walk{device};
  gxLODSwitcher switcher;
  float saved[6];
};

TEST_F(LODSwitcher, TheDistanceChoosesTheLevel) {
  Child();
  const std::uint8_t level2 = 1 << 2;
  switcher.SetLevelMasks(&level2, 1);
  const struct {
    float distance;
    std::size_t culled;
  } cases[] = {
      {75, 1},   // level 2
      {150, 0},  // level 1
      {500, 0},  // none
      {100, 0},  // exactly level 2's distance: level 1
      {99, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(CulledAt(c.distance + 5.0f), c.culled) << c.distance;
  // Centre behind the camera, sphere reaching in front: distance 0, the highest level (5).
  const std::uint8_t level5 = 1 << 5;
  switcher.SetLevelMasks(&level5, 1);
  EXPECT_EQ(CulledAt(-2.0f), 1u);
}

TEST_F(LODSwitcher, EveryPathLeavesTheStackAsItWas) {
  Child();
  Child();
  const std::uint8_t masks[] = {0x3F, 0x01};
  switcher.SetLevelMasks(masks, 2);
  EXPECT_EQ(CulledAt(30.0f), 1u);     // level 3: the first child only
  EXPECT_EQ(CulledAt(350.0f), 2u);    // level 0: both
  EXPECT_EQ(CulledAt(-500.0f), 0u);   // outside the frustum
  EXPECT_EQ(CulledAt(20000.0f), 0u);  // no level
  switcher.SetFlags(switcher.GetFlags() & ~0x2u);
  EXPECT_EQ(CulledAt(30.0f), 0u);  // not taking part
}

TEST_F(LODSwitcher, ChildrenPastTheMasksAreNotCulled) {
  Child();
  Child();
  Child();
  const std::uint8_t all = 0x3F;
  switcher.SetLevelMasks(&all, 1);
  EXPECT_EQ(CulledAt(30.0f), 1u);
  EXPECT_EQ(switcher.GetLevelMask(2), 0u);
}

class LODSwitcherBlocks : public ::testing::TestWithParam<bool> {
 protected:
  ts::GraphicsLibrary library;
};

TEST_P(LODSwitcherBlocks, MasksReadBackForEachChild) {
  std::string error;
  const auto nodes = tl::ParseSceneDescription(
      "gxLODSwitcher Lod - 0 0 0 0 1 lod 1 6 260\nSceneNode Near Lod 0 0 0 0 1\nSceneNode Far Lod 0 0 0 0 1\n"
      "SceneNode Spare Lod 0 0 0 0 1\n",
      error);
  std::unique_ptr<gxSceneNode> node = ts::ReadNode(tl::SceneWriter(nodes, GetParam()).Write(), GetParam());
  auto* read = dynamic_cast<gxLODSwitcher*>(node.get());
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->GetLevelMaskCount(), 3);
  EXPECT_EQ(read->GetLevelMask(0), 1u);
  EXPECT_EQ(read->GetLevelMask(1), 6u);
  EXPECT_EQ(read->GetLevelMask(2), 4u);  // low 8 bits kept
  EXPECT_EQ(read->GetChildCount(), 3);
  // Written and read again.
  std::unique_ptr<gxSceneNode> again = ts::ReadNode(ts::WriteNode(*read, GetParam()), GetParam());
  auto* second = dynamic_cast<gxLODSwitcher*>(again.get());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetLevelMask(1), 6u);
  EXPECT_EQ(second->GetLevelMaskCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(Forms, LODSwitcherBlocks, ::testing::Values(false, true));

TEST(LODSwitcherDeathTest, ANegativeOrOversizedChildCountIsRefused) {
  std::string error;
  const auto nodes = tl::ParseSceneDescription("gxLODSwitcher Lod - 0 0 0 0 1 lod\n", error);
  const std::string bytes = tl::SceneWriter(nodes, false).Write();
  const std::size_t at = bytes.find("childCount");
  ASSERT_NE(at, std::string::npos);
  for (const char* count : {"-3", "2000000000"}) {
    std::string bad = bytes;
    bad.replace(bad.find('0', at), 1, count);
    EXPECT_EXIT(
        {
          ts::GraphicsLibrary library;
          ts::ReadNode(bad, false);
        },
        ::testing::ExitedWithCode(1), "childCount is negative or too large");
  }
}

TEST(LODSwitcherClass, RegisteredUnderItsClassName) {
  ts::GraphicsLibrary library;
  std::unique_ptr<gxSceneNode> node(gxSceneNodeFactory::CreateInstance("gxLODSwitcher"));
  EXPECT_NE(dynamic_cast<gxLODSwitcher*>(node.get()), nullptr);
}

}  // namespace
