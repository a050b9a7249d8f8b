/*
 * Checks that scene node trees survive being written to bytes and read back, in the text and the
 * binary form, and that older versions and bad data are handled as expected. Bytes come from two
 * sources: Write runs a live node through its own Serialise, while NodeBlock spells out a block
 * field by field so that a test can choose the version and the radius. Both end up in Read, which
 * builds a new tree for the test to inspect. The parameterised tests run once per form, and nodes
 * are made only while a graphics library object exists.
 */
#include "graphics/scene/GX_SceneNodeSerialise.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneNodeBehaviourUtility.h"
#include "graphics/scene/GX_SceneNodeCullBehaviour.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "graphics/scene/GX_WireframeGrid.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_SerialiserWriter.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The result is sized data, not a C string: the binary form contains zero bytes.
std::string Write(gxSceneNode& node, bool binary) {
  tsWritingSerialiser s(binary);
  node.Serialise(s);
  return s.Bytes();
}

// The tree arrives as a raw pointer and is owned by the returned unique_ptr, whose deletion of the
// root takes the children with it. The flag has to match the form the bytes were written in, so
// each test passes the same value to both sides.
std::unique_ptr<gxSceneNode> Read(const std::string& bytes, bool binary) {
  ts::SerialiserReader s(bytes, binary);
  return std::unique_ptr<gxSceneNode>(gxInternal_CreateSceneNodeFromSerialiser(*s));
}

// A node block written by hand: the class's own data, the version, an identity transform and, by version,
// the later fields.
std::string NodeBlock(bool binary, int version, float radius, const char* className = "SceneNode",
                      void (*classData)(ts::SerialiserWriter&) = nullptr) {
  ts::SerialiserWriter w(binary);
  const std::string name = "Hand";
  w.BeginBlock(className, &name);
  if (classData) classData(w);
  w.Text("\tVersion\t").Int(version).NewLine();
  // In binary the transform starts with a mask byte holding one bit for each part that is
  // identity. 7 marks all three, so no transform data follows. The text form has no mask and
  // spells out position, rotation and scale.
  if (binary) {
    w.Char(7);
  } else {
    w.Label("position").Text("( ").Float(0).Float(0).Float(0).Text(" )").NewLine();
    w.Label("rotation").Text("( ").Float(0).Float(0).Float(0).Float(1).Text(" )").NewLine();
    w.Label("scale").Float(1).NewLine();
  }
  // Attributes are present from version 3, detail level and visibility factors from version 4. The
  // tests use >=, so asking for version 5 gives the version 4 layout under a higher number, which
  // is what the version check needs.
  if (version >= 4) {
    w.Label("detailLevel").Int(3).NewLine();
    w.Label("visibilityFactorNear").Float(0.25f).NewLine();
    w.Label("visibilityFactorFar").Float(2.0f).NewLine();
  }
  if (version >= 3) w.Label("attributes").UInt(0x00010800).NewLine();
  // Version 1 carries the node's own volume alone; from version 2 a second one follows for the
  // whole subtree. Both get the same centre and radius.
  for (int volume = 0; volume < (version >= 2 ? 2 : 1); ++volume) {
    w.BeginBlock("BoundingVolume");
    w.Text("\t\tVersion\t").Int(1).NewLine();
    w.Text("\t\tHasBoundingVolume\t").Bool(true).NewLine();
    w.Text("\t\tType\t").Int(1).NewLine();
    w.Text("\t\tSphere Centre\t( ").Float(1).Float(2).Float(3).Text(" )").NewLine().NewLine();
    w.Text("\t\tSphere Radius\t").Float(radius).NewLine();
    w.EndBlock();
  }
  w.EndBlock();
  return w.Bytes();
}

// The parameter picks the form: false is text, true is binary. As a fixture member the library
// exists before a test body makes its first node and is destroyed after the body's locals are
// gone.
class NodeBlocks : public ::testing::TestWithParam<bool> {
 protected:
  ts::GraphicsLibrary library;
};

TEST_P(NodeBlocks, TreeReadsBackWithItsDataAndChildOrder) {
  const bool binary = GetParam();
  gxSceneNode root;
  root.SetName("Root");
  root.SetPosition(1.0f, 2.0f, 3.0f);
  root.SetOrientation(mlQuaternion(mlAxis::Z, 0.5f));
  root.SetScale(2.0f);
  root.SetDetailLevel(2);
  root.SetVisibilityFactors(0.5f, 4.0f);
  // Sets bits inside and outside what the file keeps. The expected value below takes the defaults
  // without 0x800 and the upper 16 bits, then adds the stored ones: 0x00030000 and the keep-name
  // bit 0x800 make 0x00030800.
  root.SetFlags(root.GetFlags() | 0x00030000 | gxSceneNode::kNodeKeepName | gxSceneNode::kNodeRenderable);
  root.SetBoundingVolume(gxBoundingVolume(mlVector3D(1, 1, 1), 2.5f));
  root.SetBoundingVolumeTree(gxBoundingVolume(mlVector3D(0, 0, 1), 9.0f));
  // Children are made with new because a node deletes its children, while the root can live on the
  // stack. The grid stays valid for the comparisons below since root still owns it.
  auto* grid = new gxxWireframeGrid;
  grid->SetName("Grid");
  grid->maxX = 4.0f;
  grid->stepY = 0.5f;
  grid->color = gxColor(0.25f, 0.5f, 0.75f, 1.0f);
  grid->SetParent(&root, gxSceneNode::kLastChild);
  auto* second = new gxSceneNode;
  second->SetName("Second");
  second->SetParent(&root, gxSceneNode::kLastChild);

  const std::unique_ptr<gxSceneNode> read = Read(Write(root, binary), binary);
  ASSERT_NE(read, nullptr);
  EXPECT_STREQ(read->GetName(), "Root");
  ASSERT_NE(read->GetLocalToParentTransform(), nullptr);
  const mlTransform& t = *read->GetLocalToParentTransform();
  EXPECT_FLOAT_EQ(t.GetTranslation().y, 2.0f);
  EXPECT_FLOAT_EQ(t.GetScale(), 2.0f);
  EXPECT_NEAR(t.GetRotation().z, root.GetLocalToParentTransform()->GetRotation().z, 1e-6f);
  EXPECT_EQ(read->GetDetailLevel(), 2);
  EXPECT_FLOAT_EQ(read->GetVisibilityFactorFar(), 4.0f);
  // Only the attribute bits travel: the renderable flag is the reader's default again.
  EXPECT_EQ(read->GetFlags(), (gxSceneNode::kNodeDefaultFlags & 0x0000F7FF) | 0x00030800u);
  EXPECT_FLOAT_EQ(read->GetBoundingVolume().GetSphereRadius(), 2.5f);
  EXPECT_FLOAT_EQ(read->GetBoundingVolumeTree().GetSphereCentre().z, 1.0f);
  ASSERT_EQ(read->GetChildCount(), 2);
  // Succeeds only if the class name in the block led the reader to create the derived class; a
  // plain node would give null.
  auto* readGrid = dynamic_cast<gxxWireframeGrid*>(read->GetChild(0));
  ASSERT_NE(readGrid, nullptr);
  EXPECT_STREQ(readGrid->GetName(), "Grid");
  EXPECT_FLOAT_EQ(readGrid->maxX, 4.0f);
  EXPECT_FLOAT_EQ(readGrid->stepY, 0.5f);
  EXPECT_EQ(readGrid->color, grid->color);
  EXPECT_STREQ(read->GetChild(1)->GetName(), "Second");
  EXPECT_EQ(read->GetChild(1)->GetDepth(), 1);
}

TEST_P(NodeBlocks, VolumesKeepTheirKindThroughAFile) {
  const bool binary = GetParam();
  gxSceneNode node;
  node.SetBoundingVolume(gxBoundingVolume(gxBoundingVolumeType_Zero));
  node.SetBoundingVolumeTree(gxBoundingVolume(gxBoundingVolumeType_Infinite));
  const std::unique_ptr<gxSceneNode> read = Read(Write(node, binary), binary);
  EXPECT_EQ(read->GetBoundingVolume().GetType(), gxBoundingVolumeType_Zero);
  EXPECT_EQ(read->GetBoundingVolumeTree().GetType(), gxBoundingVolumeType_Infinite);
}

TEST_P(NodeBlocks, OlderVersionsReadWithoutTheirLaterFields) {
  const bool binary = GetParam();
  // A field absent from the block leaves the new node's value in place. With default flags of
  // 0xF2, versions 3 and 4 give 0xF2 | 0x00010800 = 0x000108F2, while version 1 has no attributes
  // and stays at 0xF2. Version 1 also lacks the second volume, so its tree volume stays infinite.
  struct Case {
    int version;
    int detailLevel;
    unsigned flags;
    gxBoundingVolumeType tree;
  } cases[] = {
      {4, 3, (gxSceneNode::kNodeDefaultFlags & 0xF7FF) | 0x00010800, gxBoundingVolumeType_Sphere},
      {3, 0, (gxSceneNode::kNodeDefaultFlags & 0xF7FF) | 0x00010800, gxBoundingVolumeType_Sphere},
      {1, 0, gxSceneNode::kNodeDefaultFlags, gxBoundingVolumeType_Infinite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    const std::unique_ptr<gxSceneNode> read = Read(NodeBlock(binary, c.version, 5.0f), binary);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetDetailLevel(), c.detailLevel);
    EXPECT_EQ(read->GetFlags(), c.flags);
    EXPECT_EQ(read->GetBoundingVolumeTree().GetType(), c.tree);
    // Holds for both forms: even when the text spells out every part, reading identity values
    // leaves the node without a transform object.
    EXPECT_EQ(read->GetLocalToParentTransform(), nullptr);
    if (c.version < 4) {
      EXPECT_EQ(read->GetVisibilityFactorFar(), gxBoundingVolumeInfiniteRadius);
      EXPECT_EQ(read->GetVisibilityFactorNear(), -gxBoundingVolumeInfiniteRadius);
    }
  }
}

// NodeBlock writes the same Type for each case, so the radius alone decides the kind: a negative
// one gives a zero volume, the huge one an infinite volume, and exactly 0 is still a sphere.
TEST_P(NodeBlocks, StoredRadiusChoosesTheVolumeKind) {
  const bool binary = GetParam();
  const struct {
    float radius;
    gxBoundingVolumeType type;
  } cases[] = {{-1.0f, gxBoundingVolumeType_Zero},
               {3.4028235e37f, gxBoundingVolumeType_Infinite},
               {0.0f, gxBoundingVolumeType_Sphere}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.radius);
    const std::unique_ptr<gxSceneNode> read = Read(NodeBlock(binary, 4, c.radius), binary);
    EXPECT_EQ(read->GetBoundingVolume().GetType(), c.type);
  }
}

TEST_P(NodeBlocks, UnregisteredClassIsSkippedWithItsBlock) {
  const bool binary = GetParam();
  gxSceneNode root;
  auto* grid = new gxxWireframeGrid;
  grid->SetParent(&root, gxSceneNode::kLastChild);
  auto* after = new gxSceneNode;
  after->SetName("After");
  after->SetParent(&root, gxSceneNode::kLastChild);
  const std::string bytes = Write(root, binary);
  // Done after writing, so the bytes hold a complete grid block for which the reader has no class.
  // It must step over that block as a whole and go on with the sibling, leaving one child of the
  // two.
  gxSceneNodeFactory::UnregisterClass("WireframeGrid");
  const std::unique_ptr<gxSceneNode> read = Read(bytes, binary);
  ASSERT_EQ(read->GetChildCount(), 1);
  EXPECT_STREQ(read->GetChild(0)->GetName(), "After");
}

INSTANTIATE_TEST_SUITE_P(TextAndBinary, NodeBlocks, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Binary" : "Text"; });

TEST(NodeBlocksBinary, IdentityTransformIsTheMaskByteAlone) {
  ts::GraphicsLibrary library;
  gxSceneNode node;
  const std::string bytes = Write(node, true);
  // "PAKL", "~SceneNode\0", the instance flag, the size, the version: then the mask.
  const std::size_t mask = 4 + 11 + 1 + 4 + 4;
  // Guards the indexing below: the offset adds up to 24, so at least 26 bytes are required.
  ASSERT_GT(bytes.size(), mask + 1);
  // Position, rotation and scale are all identity, so all three low bits are set: 0x01 + 0x02 +
  // 0x04.
  EXPECT_EQ(bytes[mask], 0x07);
  // Straight after it comes the detail level (0), not a translation.
  EXPECT_EQ(bytes.substr(mask + 1, 4), std::string(4, '\0'));
  const std::unique_ptr<gxSceneNode> read = Read(bytes, true);
  EXPECT_EQ(read->GetLocalToParentTransform(), nullptr);
}

TEST(NodeBlocksBinary, PartlyIdentityTransformStoresOnlyTheRest) {
  ts::GraphicsLibrary library;
  gxSceneNode node;
  node.SetScale(3.0f);
  const std::string bytes = Write(node, true);
  // The same offset of 24. The scale of 3 clears its bit, 0x04, and leaves 0x03 for position and
  // rotation, which the reader must fill in as identity.
  EXPECT_EQ(bytes[4 + 11 + 1 + 4 + 4], 0x03);
  const std::unique_ptr<gxSceneNode> read = Read(bytes, true);
  ASSERT_NE(read->GetLocalToParentTransform(), nullptr);
  EXPECT_EQ(read->GetLocalToParentTransform()->GetScale(), 3.0f);
  EXPECT_EQ(read->GetLocalToParentTransform()->GetTranslation().x, 0.0f);
}

using NodeBlocksDeathTest = NodeBlocks;

// EXPECT_EXIT runs its statement in a child process and matches the pattern against the child's
// stderr, so a fatal check ends the child and the test goes on.
TEST_P(NodeBlocksDeathTest, BadDataStopsWithItsCheck) {
  const bool binary = GetParam();
  EXPECT_EXIT(
      {
        std::string bytes = NodeBlock(binary, 5, 1.0f);
        Read(bytes, binary);
      },
      ::testing::ExitedWithCode(1), "gxSerialiseVersion: .* version 5 where at most 4 is read");
  gxSceneNode node;
  // Levels run from 0 to 5, so 6 is the first one outside. The setter and the writer let it
  // through, and the bytes are made before EXPECT_EXIT, so the exit can only come from reading.
  node.SetDetailLevel(6);
  const std::string bytes = Write(node, binary);
  EXPECT_EXIT(Read(bytes, binary), ::testing::ExitedWithCode(1), "detailLevel is outside 0..5");
}

INSTANTIATE_TEST_SUITE_P(TextAndBinary, NodeBlocksDeathTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Binary" : "Text"; });

TEST(NodeBlocksDeathTest, NestingPastTheBoundIsFatal) {
  ts::GraphicsLibrary library;
  gxSceneNode root;
  gxSceneNode* parent = &root;
  // Builds a chain in which each new node becomes the parent of the next. Limit + 1 nodes below
  // the root nest limit + 2 blocks, and writing them succeeds: the bound is enforced when reading.
  for (int i = 0; i < gxSceneNodeReadDepthLimit + 1; ++i) {
    auto* child = new gxSceneNode;
    child->SetParent(parent, 0);
    parent = child;
  }
  const std::string bytes = Write(root, true);
  EXPECT_EXIT(Read(bytes, true), ::testing::ExitedWithCode(1), "scene node blocks are nested too deeply");
}

}  // namespace
