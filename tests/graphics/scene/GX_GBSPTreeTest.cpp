// The GBSP tree: the order and culling of its walk, the stretched far clip, the polygon list's limit, loops
// in its references, how rendering groups strips by surface, and its data in both forms.
#include "graphics/scene/GX_GBSPTree.h"

#include "graphics/device/GX_Material.h"
#include "graphics/scene/GX_CameraSpaceFrustum.h"
#include "graphics/scene/GX_GBSPDisplayList.h"
#include "graphics/scene/GX_GBSPRenderPassBehaviour.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "tests/support/TS_CullWalk.h"
#include "tests/support/TS_GBSPTree.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_RecordingDevice.h"
#include "tests/support/TS_RecordingPrimitiveRenderer.h"
#include "tests/support/TS_SceneNodeIO.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using ts::Elements;
using ts::LeafRef;
using ts::NodeRef;
using ts::Polygon;
using ts::SampleTree;
using ts::Splitter;

class GBSPTree : public ::testing::Test {
 protected:
  GBSPTree() {
    device.primitiveRendererAnswer = &primitives;
    walk.walk->GetFrustum().SetFarClip(100.0f);
    tree.SetFarClipScale(1.0f);
  }

  // The depths of the listed polygons, in list order.
  std::vector<float> Listed() {
    std::vector<float> depths;
    const gxxGBSPDisplayList& list = tree.GetDisplayList();
    for (int i = 0; i < list.GetCount(); ++i) depths.push_back(list.GetLeaf(i)->vertices[0].z);
    return depths;
  }
  float FarClip() {
    float nearDistance = 0, farDistance = 0;
    walk.walk->GetFrustum().GetClipRange(nearDistance, farDistance);
    return farDistance;
  }

  tsRecordingDevice device;
  tsRecordingPrimitiveRenderer primitives;
  ts::CullWalk walk{device};
  gxxGBSPTree tree;
};

TEST_F(GBSPTree, ARootNamingNothingCullsAndDrawsNothing) {
  tree.SetFarClipScale(2.5f);
  for (const int root : {0, NodeRef(0), LeafRef(0)}) {
    tree.SetGeometry({}, {}, Elements(1), root);
    tree.Cull();
    EXPECT_EQ(tree.GetDisplayList().GetCount(), 0) << root;
    EXPECT_TRUE(walk.Queued().empty()) << root;
    EXPECT_EQ(FarClip(), 100.0f) << root;
    tree.Render();
    EXPECT_TRUE(primitives.Calls().empty()) << root;
  }
}

TEST_F(GBSPTree, TheFarClipIsStretchedForTheWalkOnly) {
  // Spheres reaching from 195 to 205, 255 to 265 and 1.4 to 1.6.
  std::vector<gxxGBSPLeaf> leaves = {Polygon(200, 0, LeafRef(1)), Polygon(260, 0, LeafRef(2)), Polygon(1.5f)};
  leaves[2].boundingVolume.SetSphereRadius(0.1f);
  tree.SetGeometry({}, leaves, Elements(1), LeafRef(0));
  const struct {
    float scale;
    std::vector<float> listed;
  } cases[] = {
      {2.5f, {200, 1.5f}},  // far clip 250
      {1.0f, {1.5f}},       // 100
      {0.0f, {}},           // near + 0.001
  };
  for (const auto& c : cases) {
    tree.SetFarClipScale(c.scale);
    tree.Cull();
    EXPECT_EQ(Listed(), c.listed) << c.scale;
    EXPECT_EQ(FarClip(), 100.0f) << c.scale;
    EXPECT_EQ(walk.Queued().size(), 1u) << c.scale;
    walk.list0.Clear();
  }
}

TEST_F(GBSPTree, TheEyesSideOfEachPlaneComesFirst) {
  const struct {
    float d;
    std::vector<float> listed;
  } cases[] = {
      {0.0f, {10, 20, 30}},   // the eye on the plane: Inside first
      {-1.0f, {30, 20, 10}},  // on the positive side: Outside first
      {1.0f, {10, 20, 30}},
  };
  for (const auto& c : cases) {
    // Inside: leaf 0 at 10; the node's own polygon at 20; Outside: leaf 1 at 30.
    tree.SetGeometry({Splitter(c.d, LeafRef(0), LeafRef(1), Polygon(20))}, {Polygon(10), Polygon(30)}, Elements(1),
                     NodeRef(0));
    tree.Cull();
    EXPECT_EQ(Listed(), c.listed) << c.d;
  }
}

TEST_F(GBSPTree, ChainsFollowEveryPolygonAndCulledOnesDoNotEndThem) {
  // The node's own polygon chains to leaf 0 (behind the camera, culled), which chains to leaf 1; the node's
  // Inside is a node whose only content is its own polygon.
  std::vector<gxxGBSPNode> nodes = {Splitter(0, NodeRef(1), 0, Polygon(20, 0, LeafRef(0))),
                                    Splitter(0, 0, 0, Polygon(5))};
  tree.SetGeometry(nodes, {Polygon(-50, 0, LeafRef(1)), Polygon(40)}, Elements(1), NodeRef(0));
  tree.Cull();
  EXPECT_EQ(Listed(), (std::vector<float>{5, 20, 40}));
}

TEST_F(GBSPTree, ASubtreeWhollyInsideIsNotTestedFurther) {
  // A node whose sphere lies inside every plane: its polygons are listed without their own tests, even one
  // whose sphere is behind the camera. Under a node that crosses a plane the same polygon is culled.
  gxxGBSPNode inside = Splitter(0, LeafRef(0), 0, Polygon(20));
  inside.boundingVolume = gxBoundingVolume(mlVector3D(0, 0, 50), 10.0f);
  tree.SetGeometry({inside}, {Polygon(-50)}, Elements(1), NodeRef(0));
  tree.Cull();
  EXPECT_EQ(Listed(), (std::vector<float>{-50, 20}));
  tree.SetGeometry({Splitter(0, LeafRef(0), 0, Polygon(20))}, {Polygon(-50)}, Elements(1), NodeRef(0));
  tree.Cull();
  EXPECT_EQ(Listed(), (std::vector<float>{20}));
  // A node wholly outside takes its whole subtree with it.
  gxxGBSPNode behind = Splitter(0, LeafRef(0), 0, Polygon(20));
  behind.boundingVolume = gxBoundingVolume(mlVector3D(0, 0, -50), 10.0f);
  tree.SetGeometry({behind}, {Polygon(30)}, Elements(1), NodeRef(0));
  tree.Cull();
  EXPECT_TRUE(Listed().empty());
}

TEST_F(GBSPTree, ReferencesThatLoopAreCut) {
  // Leaves 0 -> 1 -> 0; node 0's Inside is itself and its Outside node 1, whose Outside is node 0 again.
  std::vector<gxxGBSPNode> nodes = {Splitter(0, NodeRef(0), NodeRef(1), Polygon(20)),
                                    Splitter(0, LeafRef(0), NodeRef(0), Polygon(25))};
  tree.SetGeometry(nodes, {Polygon(10, 0, LeafRef(1)), Polygon(30, 0, LeafRef(0))}, Elements(1), NodeRef(0));
  for (int frame = 0; frame < 2; ++frame) {
    tree.Cull();
    EXPECT_EQ(Listed(), (std::vector<float>{20, 10, 30, 25})) << frame;
  }
}

// A leaf that two references reach is listed at each: the loop guard cuts a chain only where it comes back
// to a leaf of its own.
TEST_F(GBSPTree, ALeafReachedFromTwoPlacesIsListedAtEach) {
  const struct {
    const char* what;
    std::vector<gxxGBSPNode> nodes;
    std::vector<gxxGBSPLeaf> leaves;
    std::vector<float> listed;
  } cases[] = {
      {"the Inside of two nodes",
       {Splitter(0, LeafRef(0), NodeRef(1), Polygon(20)), Splitter(0, LeafRef(0), 0, Polygon(25))},
       {Polygon(10)},
       {10, 20, 10, 25}},
      {"a chain and a node",
       {Splitter(0, 0, NodeRef(1), Polygon(20, 0, LeafRef(0))), Splitter(0, LeafRef(1), 0, Polygon(25))},
       {Polygon(10, 0, LeafRef(1)), Polygon(30)},
       {20, 10, 30, 30, 25}},
      {"a looping chain entered at two leaves",
       {Splitter(0, LeafRef(0), NodeRef(1), Polygon(20)), Splitter(0, LeafRef(1), 0, Polygon(25))},
       {Polygon(10, 0, LeafRef(1)), Polygon(30, 0, LeafRef(0))},
       {10, 30, 20, 30, 10, 25}},
      // The eye on the positive side of both planes: Outside first.
      {"the Outside of one node and the Inside of the next",
       {Splitter(-1, NodeRef(1), LeafRef(0), Polygon(20)), Splitter(-1, LeafRef(0), 0, Polygon(25))},
       {Polygon(10)},
       {10, 20, 25, 10}},
  };
  for (const auto& c : cases) {
    tree.SetGeometry(c.nodes, c.leaves, Elements(1), NodeRef(0));
    for (int frame = 0; frame < 2; ++frame) {
      tree.Cull();
      EXPECT_EQ(Listed(), c.listed) << c.what << ", frame " << frame;
    }
  }
}

TEST_F(GBSPTree, SharedReferencesWithoutEndStopAtTheFramesLeafVisits) {
  // 200 nodes, each the Outside of the one before, and each node's Inside the same chain of 100 leaves:
  // 20,000 leaf visits as written. The frame visits four per leaf; every node's own polygon still shows.
  constexpr int kNodes = 200;
  constexpr int kLeaves = 100;
  std::vector<gxxGBSPNode> nodes;
  for (int i = 0; i < kNodes; ++i)
    nodes.push_back(Splitter(0, LeafRef(0), i + 1 < kNodes ? NodeRef(i + 1) : 0, Polygon(20)));
  std::vector<gxxGBSPLeaf> leaves;
  for (int i = 0; i < kLeaves; ++i) leaves.push_back(Polygon(10, 0, i + 1 < kLeaves ? LeafRef(i + 1) : 0));
  tree.SetGeometry(nodes, leaves, Elements(1), NodeRef(0));
  for (int frame = 0; frame < 2; ++frame) {
    tree.Cull();
    EXPECT_EQ(tree.GetDisplayList().GetCount(), gxxGBSPTree::kLeafVisitsPerLeaf * kLeaves + kNodes) << frame;
  }
}

TEST_F(GBSPTree, TheWalkStopsAtItsDepthLimit) {
  // A chain of nodes, each the Inside of the one before: a subtree deeper than the limit is walked only to
  // the limit, one polygon per node.
  const int depth = gxxGBSPTree::kMaximumWalkDepth + 200;
  std::vector<gxxGBSPNode> nodes;
  for (int i = 0; i < depth; ++i) nodes.push_back(Splitter(-1, i + 1 < depth ? NodeRef(i + 1) : 0, 0, Polygon(20)));
  tree.SetGeometry(nodes, {}, Elements(1), NodeRef(0));
  tree.Cull();
  EXPECT_EQ(tree.GetDisplayList().GetCount(), gxxGBSPTree::kMaximumWalkDepth);
}

TEST_F(GBSPTree, TheListHoldsOneFewerThanItsCapacity) {
  const int capacity = gxxGBSPDisplayList::kDefaultCapacity;
  std::vector<gxxGBSPLeaf> leaves;
  for (int i = 0; i < capacity; ++i) leaves.push_back(Polygon(10 + 0.01f * static_cast<float>(i), 0, LeafRef(i + 1)));
  leaves.back().chain = 0;
  tree.SetGeometry({}, leaves, Elements(1), LeafRef(0));
  tree.Cull();
  ASSERT_EQ(tree.GetDisplayList().GetCount(), capacity - 1);
  EXPECT_EQ(tree.GetDisplayList().GetLeaf(capacity - 2), &tree.GetDisplayList().GetLeaf(0)[capacity - 2]);
}

TEST_F(GBSPTree, PolygonsOfOneSurfaceShareItsStateAndOneStripSet) {
  // Element 0, element 0, a 2-vertex polygon (listed, not drawn), element 1.
  tree.SetGeometry(
      {}, {Polygon(10, 0, LeafRef(1)), Polygon(20, 0, LeafRef(2)), Polygon(25, 1, LeafRef(3), 2), Polygon(30, 1, 0, 4)},
      Elements(2), LeafRef(0));
  tree.Cull();
  EXPECT_EQ(tree.GetDisplayList().GetCount(), 4);
  device.ClearCalls();
  tree.Render();
  const std::vector<std::string> expected = {
      "PrimitiveStartTriStripSet()",
      "PrimitiveStartTriStrip()",
      "PrimitiveAddTriStripVertex(0, 0, 10, 0xff000000, 0, 0)",
      "PrimitiveAddTriStripVertex(1, 0, 10, 0xff000001, 0.5, 0)",
      "PrimitiveAddTriStripVertex(0, 1, 10, 0xff000002, 1, 0)",
      "PrimitiveStartTriStrip()",
      "PrimitiveAddTriStripVertex(0, 0, 20, 0xff000000, 0, 0)",
      "PrimitiveAddTriStripVertex(1, 0, 20, 0xff000001, 0.5, 0)",
      "PrimitiveAddTriStripVertex(0, 1, 20, 0xff000002, 1, 0)",
      "PrimitiveEndTriStripSet()",
      "PrimitiveStartTriStripSet()",
      "PrimitiveStartTriStrip()",
      "PrimitiveAddTriStripVertex(0, 0, 30, 0xff000000, 0, 0)",
      "PrimitiveAddTriStripVertex(1, 0, 30, 0xff000001, 0.5, 0)",
      "PrimitiveAddTriStripVertex(0, 1, 30, 0xff000002, 1, 0)",
      "PrimitiveAddTriStripVertex(1, 1, 30, 0xff000003, 1.5, 0)",
      "PrimitiveEndTriStripSet()",
  };
  EXPECT_EQ(primitives.Calls(), expected);
  ASSERT_EQ(device.CallsNamed("SetMaterial").size(), 2u);
  EXPECT_EQ(device.CallsNamed("SetTexture"), (std::vector<std::string>{"SetTexture(0, 0x0)", "SetTexture(0, 0x0)"}));
  EXPECT_EQ(tree.GetRenderPass(0).GetCurrentState().GetSurfaceChangeCount(), 2);
  // The next frame starts from an unknown device state: the first surface is applied again.
  primitives.ClearCalls();
  device.ClearCalls();
  tree.Render();
  EXPECT_EQ(device.CallsNamed("SetMaterial").size(), 2u);
  EXPECT_EQ(primitives.Count("PrimitiveStartTriStripSet"), 2);
}

TEST_F(GBSPTree, ANewTreeIsEmptyWithOneRenderPass) {
  gxxGBSPTree fresh;
  EXPECT_EQ(fresh.GetRenderPassCount(), 1);
  EXPECT_EQ(fresh.GetRenderPass(0).GetTree(), &fresh);
  EXPECT_EQ(fresh.GetFlags() & 0x3u, 0x3u);
  EXPECT_EQ(fresh.GetFarClipScale(), 0.0f);
  EXPECT_EQ(fresh.GetDisplayList().GetCapacity(), 4000);
  EXPECT_EQ(fresh.GetNode(1), nullptr);
  EXPECT_EQ(fresh.GetConstLeaf(-1), nullptr);
}

class GBSPTreeFile : public ::testing::TestWithParam<bool> {
 protected:
  ts::GraphicsLibrary library;
};

TEST_P(GBSPTreeFile, ReadsBackWhatItWrites) {
  const std::unique_ptr<gxxGBSPTree> original = SampleTree();
  const std::string bytes = ts::WriteNode(*original, GetParam());
  std::unique_ptr<gxSceneNode> node = ts::ReadNode(bytes, GetParam());
  auto* read = dynamic_cast<gxxGBSPTree*>(node.get());
  ASSERT_NE(read, nullptr);
  EXPECT_STREQ(read->GetName(), "Level");
  EXPECT_EQ(read->GetFarClipScale(), 2.5f);
  EXPECT_EQ(read->GetRootReference(), NodeRef(0));
  ASSERT_EQ(read->GetNodeCount(), 2);
  ASSERT_EQ(read->GetLeafCount(), 3);
  ASSERT_EQ(read->GetElementCount(), 2);
  const gxxGBSPNode& first = *read->GetNode(NodeRef(0));
  EXPECT_EQ(first.d, 0.5f);
  EXPECT_EQ(first.inside, NodeRef(1));
  EXPECT_EQ(first.outside, LeafRef(2));
  EXPECT_EQ(first.boundingVolume.GetSphereRadius(), 70.0f);
  EXPECT_EQ(first.polygon.chain, LeafRef(0));
  EXPECT_EQ(read->GetNode(NodeRef(1))->polygon.vertexCount, 0);
  const gxxGBSPLeaf& seven = *read->GetConstLeaf(LeafRef(1));
  ASSERT_EQ(seven.vertexCount, 7);
  EXPECT_EQ(seven.vertices[6].colour, 0x80FF4020u);
  EXPECT_EQ(seven.vertices[6].u, 3.0f);
  EXPECT_EQ(seven.vertices[5].y, 2.0f);
  EXPECT_EQ(seven.vertices[3].z, 12.25f);
  EXPECT_EQ(seven.elementIndex, 1);
  EXPECT_EQ(seven.boundingVolume.GetSphereCentre().z, 12.25f);
  EXPECT_EQ(read->GetElement(1).GetMaterial().specularPower, 2.0f);
  // The same bytes again when written.
  EXPECT_EQ(ts::WriteNode(*read, GetParam()), bytes);
}

INSTANTIATE_TEST_SUITE_P(Forms, GBSPTreeFile, ::testing::Values(false, true));

TEST(GBSPTreeClass, RegisteredUnderItsClassName) {
  ts::GraphicsLibrary library;
  std::unique_ptr<gxSceneNode> node(gxSceneNodeFactory::CreateInstance("GBSPTree"));
  EXPECT_NE(dynamic_cast<gxxGBSPTree*>(node.get()), nullptr);
}

// The sample tree in text with one value replaced: the `occurrence`-th line holding `label` gets `value`.
std::string SampleTextWith(const std::string& label, int occurrence, const std::string& value) {
  std::string bytes;
  {
    ts::GraphicsLibrary library;
    bytes = ts::WriteNode(*SampleTree(), false);
  }
  std::size_t at = 0;
  for (int i = 0; i <= occurrence; ++i) at = bytes.find(label, at + 1);
  const std::size_t start = bytes.find_first_not_of(" \t", at + label.size());
  const std::size_t end = bytes.find('\n', start);
  return bytes.replace(start, end - start, value);
}

TEST(GBSPTreeDeathTest, DataTheTreeCannotHoldIsRefused) {
  const struct {
    std::string label;
    int occurrence;
    std::string value;
    const char* report;
  } cases[] = {
      {"VertexCount", 2, "8", "VertexCount is negative or above 7"},
      {"VertexCount", 0, "-1", "VertexCount is negative or above 7"},
      {"LeafCount", 0, "-2", "LeafCount is negative or too large"},
      {"NodeCount", 0, "70000", "NodeCount is negative or too large"},
      {"ElementCount", 0, "1", "ElementIndex is outside the element table"},
      {"StorePrimitiveVertices", 0, "false", "StorePrimitiveVertices is false"},
  };
  for (const auto& c : cases) {
    const std::string bad = SampleTextWith(c.label, c.occurrence, c.value);
    EXPECT_EXIT(
        {
          ts::GraphicsLibrary library;
          ts::ReadNode(bad, false);
        },
        ::testing::ExitedWithCode(1), c.report)
        << c.label;
  }
}

}  // namespace
