/*
 * Checks the scene node factory, which links class names, C++ types and creator functions,
 * together with the library's start, its version check and the cloning of nodes. A
 * ts::GraphicsLibrary at the top of a test starts the library and its destructor stops it, so the
 * factory's entries last only for that scope. Cloning is tested alongside because the kind of node
 * a copy becomes depends on whether its type is registered.
 */
#include "graphics/scene/GX_SceneNodeFactory.h"

#include "foundation/maths/ML_Transform.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneNodeBehaviourUtility.h"
#include "graphics/scene/GX_SceneNodeCullBehaviour.h"
#include "graphics/scene/GX_System.h"
#include "graphics/scene/GX_WireframeGrid.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A node class derived from a registered one without a registration of its own.
class UnregisteredNode : public gxSceneNode {};

// Each N makes a separate type with its own typeid, so a test can tell which creator made a node.
template <int N>
class NumberedNode : public gxSceneNode {};

TEST(SceneNodeFactory, UnregisteringKeepsTheTypesName) {
  ts::GraphicsLibrary library;
  gxSceneNodeFactory::UnregisterClass("WireframeGrid");
  EXPECT_EQ(gxSceneNodeFactory::CreateInstance("WireframeGrid"), nullptr);
  // Creating by name and finding a type's name are separate lookups: unregistering ends the first
  // but not the second.
  EXPECT_EQ(gxSceneNodeFactory::FindTypeClassName(typeid(gxxWireframeGrid)), "WireframeGrid");
  EXPECT_EQ(gxSceneNodeFactory::CreateInstance("NoSuchClass"), nullptr);
}

TEST(SceneNodeFactory, LibraryTypesAreCreatedByName) {
  ts::GraphicsLibrary library;
  for (const char* name : {"SceneNode", "Mesh", "Light", "Scene", "InformationNode", "MeshVertexBlend",
                           "MeshVertexTween", "LightSoftImage", "WireframeGrid"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<gxSceneNode> node(gxSceneNodeFactory::CreateInstance(name));
    ASSERT_NE(node, nullptr);
    // The round trip from name to node and back to name would expose a class registered with
    // another class's type or creator.
    EXPECT_EQ(gxSceneNodeFactory::FindTypeClassName(typeid(*node)), name);
  }
}

TEST(SceneNodeFactory, RegisteringAgainReplacesTheCreator) {
  ts::GraphicsLibrary library;
  gxSceneNodeFactory::RegisterClass("Extra", typeid(NumberedNode<1>),
                                    &gxSceneNodeMakerTemplate<NumberedNode<1>>::CreateInstance);
  gxSceneNodeFactory::RegisterClass("Extra", typeid(NumberedNode<2>),
                                    &gxSceneNodeMakerTemplate<NumberedNode<2>>::CreateInstance);
  std::unique_ptr<gxSceneNode> node(gxSceneNodeFactory::CreateInstance("Extra"));
  EXPECT_NE(dynamic_cast<NumberedNode<2>*>(node.get()), nullptr);
  // The replaced type still answers to the name, although creating by that name now gives the
  // second type.
  EXPECT_EQ(gxSceneNodeFactory::FindTypeClassName(typeid(NumberedNode<1>)), "Extra");
}

TEST(SceneNodeFactory, UnregisteredSubclassHasNoNameAndClonesAsSceneNode) {
  ts::GraphicsLibrary library;
  UnregisteredNode node;
  node.SetName("Child");
  // The lookup goes by the exact type and does not fall back to the registered base class, hence
  // the empty name.
  EXPECT_EQ(gxSceneNodeFactory::FindTypeClassName(typeid(node)), "");
  std::unique_ptr<gxSceneNode> copy(node.Clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(typeid(*copy), typeid(gxSceneNode));
  EXPECT_STREQ(copy->GetName(), "Child");
}

TEST(SceneNodeFactoryDeathTest, FaultsStopWithTheirReport) {
  ts::GraphicsLibrary library;
  UnregisteredNode node;
  // EXPECT_EXIT runs its statement in a child process and matches the error output against a
  // pattern, so neither the exit nor the entries registered below affect this process.
  EXPECT_EXIT(
      {
        tsWritingSerialiser s(true);
        node.Serialise(s);
      },
      ::testing::ExitedWithCode(1), "has no registered class name");
  EXPECT_EXIT(
      {
        // The library's five classes are there already.
        for (int i = 0; i < gxSceneNodeFactory::kMaximumEntries; ++i) {
          // The names must differ, since a repeated name replaces its entry and would not fill the
          // map. The null creator is never called.
          gxSceneNodeFactory::RegisterClass(("Class" + std::to_string(i)).c_str(), typeid(gxSceneNode), nullptr);
        }
      },
      ::testing::ExitedWithCode(1), "the class name map is full");
  // The version packs its parts as 2, 1, 0x12 and 0x004D, giving 2.01.18.0077, one above the
  // library's own 0076.
  EXPECT_EXIT(gxSystem::CheckVersion(0x2112004D, 1046), ::testing::ExitedWithCode(1),
              "the caller has 2.01.18.0077 \\(release profile lean-and-mean retail\\)");
}

TEST(GraphicsSystem, VersionTexts) {
  EXPECT_EQ(gxSystem::FormatVersion(gxSystem::kLibraryVersion), "2.01.18.0076");
  EXPECT_EQ(gxSystem::FormatConfiguration(gxSystem::kLibraryConfiguration), "release profile lean-and-mean retail");
  // The parts that are not set leave their separating spaces behind, hence the three at the end.
  EXPECT_EQ(gxSystem::FormatConfiguration(0x1), "debug   ");
  // Matching values must simply return: a mismatch would end the process, as the death test above
  // shows.
  gxSystem::CheckVersion(gxSystem::kLibraryVersion, gxSystem::kLibraryConfiguration);
}

TEST(GraphicsSystem, StartupAndShutdownFollowTheLibrary) {
  EXPECT_FALSE(gxSceneNodeFactory::IsStarted());
  {
    ts::GraphicsLibrary library;
    EXPECT_TRUE(gxSystem::IsRunning());
    EXPECT_TRUE(gxSceneNodeFactory::IsStarted());
  }
  EXPECT_FALSE(gxSystem::IsRunning());
  EXPECT_FALSE(gxSceneNodeFactory::IsStarted());
  // After the shutdown even a built-in name gives null.
  EXPECT_EQ(gxSceneNodeFactory::CreateInstance("SceneNode"), nullptr);
}

// Cloning.

TEST(SceneNodeClone, CopiesTheDataAndSharesASharedBehaviour) {
  ts::GraphicsLibrary library;
  gxSceneNode parent;
  auto* node = new gxSceneNode;
  node->SetParent(&parent, 0);
  node->SetName("Original");
  node->SetPosition(1.0f, 0.0f, 0.0f);
  node->SetDetailLevel(4);
  node->SetDisplayListIndex(7);
  node->SetBoundingVolume(gxBoundingVolume(mlVector3D(0, 0, 0), 2.0f));
  gxSceneNodeCullBehaviour shared;
  // Passed as shared, the behaviour is not owned by the node. It lives on the stack here, so a
  // node deleting it would be fatal.
  node->SetCullBehaviour(&shared, kBehaviourShared);

  gxSceneNode* copy = node->Clone();
  ASSERT_NE(copy, nullptr);
  // The copy becomes the parent's first child.
  EXPECT_EQ(parent.GetFirstChild(), copy);
  EXPECT_STREQ(copy->GetName(), "Original");
  EXPECT_EQ(copy->GetDetailLevel(), 4);
  EXPECT_EQ(copy->GetDisplayListIndex(), 7);
  EXPECT_EQ(copy->GetBoundingVolume().GetSphereRadius(), 2.0f);
  ASSERT_NE(copy->GetLocalToParentTransform(), nullptr);
  // The copy needs a transform of its own, or moving one node would move the other.
  EXPECT_NE(copy->GetLocalToParentTransform(), node->GetLocalToParentTransform());
  EXPECT_EQ(copy->GetCullBehaviour(), &shared);
  delete copy;
  delete node;
  // The shared behaviour outlives both nodes.
  EXPECT_EQ(shared.GetOwner(), nullptr);
}

TEST(SceneNodeClone, TreeKeepsTheChildrensOrder) {
  ts::GraphicsLibrary library;
  gxScene scene;
  for (const char* name : {"A", "B", "C"}) {
    auto* child = new gxSceneNode;
    child->SetName(name);
    child->SetParent(&scene, gxSceneNode::kLastChild);
  }
  // A single clone goes in as its parent's first child, so copying children one by one in that way
  // would reverse them. The checks of A at 0 and C at 2 guard against this.
  std::unique_ptr<gxSceneNode> copy(scene.CloneTree());
  ASSERT_NE(dynamic_cast<gxScene*>(copy.get()), nullptr);
  ASSERT_EQ(copy->GetChildCount(), 3);
  EXPECT_STREQ(copy->GetChild(0)->GetName(), "A");
  EXPECT_STREQ(copy->GetChild(2)->GetName(), "C");
  EXPECT_EQ(scene.GetChildCount(), 3);
}

TEST(SceneNodeClone, NodeHoldingItsTransformByReferenceGivesACopyThatOwnsOne) {
  ts::GraphicsLibrary library;
  // Declared before the node, so it outlives the node that refers to it.
  mlTransform external;
  external.SetTranslation(mlVector3D(0.0f, 5.0f, 0.0f));
  gxSceneNode node;
  node.SetLocalToParentTransformByReference(&external);
  std::unique_ptr<gxSceneNode> copy(node.Clone());
  EXPECT_FALSE(copy->GetFlags() & gxSceneNode::kNodeTransformByReference);
  ASSERT_NE(copy->GetLocalToParentTransform(), nullptr);
  EXPECT_NE(copy->GetLocalToParentTransform(), &external);
  // The value is carried over even though the pointer is not, so the copy does not depend on the
  // external transform's lifetime.
  EXPECT_EQ(copy->GetLocalToParentTransform()->GetTranslation().y, 5.0f);
}

}  // namespace
