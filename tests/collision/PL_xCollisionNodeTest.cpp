/*
 * Checks how a collision node ties the scene graph to the collision world: its place below the
 * root is composed into the collider's transform, and contacts come back through the event
 * notifier to the node's handler. Saving and loading, cloning, bounds and validation are covered
 * too. The node count, the array of enabled nodes and the validation error handler are static, so
 * the tests compare with a starting value or undo what they changed.
 */
#include "collision/PL_xCollisionNode.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionModelSphere.h"
#include "collision/PL_xCollisionEventNotifier.h"
#include "foundation/maths/ML_Quaternion.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_SceneValidationInfo.h"
#include "graphics/scene/GX_ValidationErrorHandler.h"
#include "graphics/scene/GX_ValidationManager.h"
#include "tests/support/TS_CollisionData.h"
#include "tests/support/TS_CollisionWorld.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_Maths.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace plxCollisionNodeTest {

// A scene root with a parent node under it and a collision node under the parent.
struct NodeFixture {
  NodeFixture() {
    parent = new gxSceneNode;
    node = new plxCollisionNode;
    parent->SetParent(&root, gxSceneNode::kLastChild);
    node->SetParent(parent, gxSceneNode::kLastChild);
  }
  ~NodeFixture() { root.SetPosition(mlVector3DZero); }

  // The world and the graphics library are declared first, so they are set up before the root and
  // destroyed after it.
  ts::CollisionWorld world;
  ts::GraphicsLibrary graphics;
  gxSceneNode root;
  gxSceneNode* parent;
  plxCollisionNode* node;
};

// The node written and read back through the scene-node factory.
std::unique_ptr<gxSceneNode> RoundTrip(gxSceneNode& node, bool binary) {
  // The factory returns the base type, so callers must cast and check the result, which they own.
  tsWritingSerialiser w(binary);
  node.Serialise(w);
  ts::SerialiserReader reader(w.Bytes(), binary);
  return std::unique_ptr<gxSceneNode>(gxSceneManager::LoadSceneNode(&*reader));
}

// Copies what it is given, so a test can look at it after the call has returned, when the caller's
// data may be gone.
class RecordingHandler : public plxCollisionNode::CollisionHandler {
 public:
  void HandleWorldCollision(plxCollisionNode_WorldCollisionData* data) override { world = *data; }
  void HandleObjectCollision(plxCollisionNode_ObjectCollisionData* data) override { object = *data; }
  void HandleCollisionNormalisation(plxCollisionNode* node, const mlVector3D& translation) override {
    normalised = node;
    at = translation;
  }
  plxCollisionNode_WorldCollisionData world{};
  plxCollisionNode_ObjectCollisionData object{};
  plxCollisionNode* normalised = nullptr;
  mlVector3D at = mlVector3DZero;
};

class RecordingValidation : public gxValidationErrorHandler {
 public:
  void HandleSceneError(const qorString& text) override { report += text.c_str(); }
  std::string report;
};

TEST(CollisionNode, ANewNodeStandsJustAboveItsParentAndIsTheCollidersUserData) {
  const int before = plxCollisionNode::s_nodeCount;
  {
    plxCollisionNode node;
    EXPECT_EQ(plxCollisionNode::s_nodeCount, before + 1);
    EXPECT_TRUE(ts::VectorNear(node.GetLocalToParentTransform()->GetTranslation(), mlVector3D(0, 0, 0.01f), 0.0f));
    EXPECT_EQ(node.collider.userData, &node);
    EXPECT_EQ(node.collider.eventHandler, node.eventNotifier);
    EXPECT_EQ(node.collisionHandler, &plxCollisionNode::defaultCollisionHandler);
    EXPECT_GE(plxCollisionNode::s_enabledNodeArray.capacity(), static_cast<std::size_t>(before + 10));
  }
  EXPECT_EQ(plxCollisionNode::s_nodeCount, before);
}

TEST(CollisionNode, ASphereAtTheOriginReadBackMakesTheNodePositionOnly) {
  NodeFixture f;
  for (const bool binary : {false, true}) {
    f.node->typeName = "Pickup";
    f.node->collider.SetCollisionModel(plCollisionModelSphere(mlVector3DZero, 0.5f));
    std::unique_ptr<gxSceneNode> read = RoundTrip(*f.node, binary);
    auto* node = dynamic_cast<plxCollisionNode*>(read.get());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->typeName, "Pickup");
    // Nothing here set positionOnly: it follows from the model on reading. A sphere centred on the
    // node's origin is the same however it is turned, so rotation can be ignored; the box below
    // has corners that turn, so there it cannot.
    EXPECT_TRUE(node->positionOnly);
    ASSERT_NE(node->collider.model, nullptr);
    EXPECT_EQ(node->collider.model->GetRadius(), 0.5f);
  }
  plCollisionModelBox box;
  f.node->collider.SetCollisionModel(box);
  std::unique_ptr<gxSceneNode> read = RoundTrip(*f.node, true);
  auto* boxNode = dynamic_cast<plxCollisionNode*>(read.get());
  ASSERT_NE(boxNode, nullptr);
  EXPECT_FALSE(boxNode->positionOnly);
  EXPECT_EQ(boxNode->collider.model->GetType(), plCollisionModel::kTypeBox);
}

TEST(CollisionNode, PlacementComposesTheTransformsBelowTheRoot) {
  NodeFixture f;
  f.root.SetPosition(mlVector3D(100, 0, 0));  // the root's own transform is never applied
  f.parent->SetPosition(mlVector3D(1, 0, 0));
  f.parent->SetScale(2.0f);
  f.parent->SetOrientation(mlQuaternion(mlVectorZ, ts::kPi / 2));
  f.node->SetPosition(mlVector3D(1, 0, 0));
  f.node->positionOnly = true;
  f.node->collider.transform.SetRotation(mlQuaternion(mlVectorX, 0.5f));
  // Scale, then turn, then shift: (1, 0, 0) doubled is (2, 0, 0), a quarter turn about z makes it
  // (0, 2, 0), and the parent's (1, 0, 0) gives (1, 2, 0). Applying the root as well would show as
  // 100 more in x.
  f.node->SetPhysicsTransform();
  // The engine's rotations come from fast sines: a thousandth is their accuracy.
  EXPECT_TRUE(ts::VectorNear(f.node->collider.transform.GetTranslation(), mlVector3D(1, 2, 0), 1e-3f));
  EXPECT_FLOAT_EQ(f.node->collider.transform.GetScale(), 2.0f);
  // Position only: the rotation the collider had is kept, the parent's is not taken.
  EXPECT_NEAR(f.node->collider.transform.GetRotation().x, std::sin(0.25f), 1e-4f);
  f.parent->SetOrientation(mlQuaternionIdentity);
  f.node->SetPhysicsTransform();
  EXPECT_TRUE(ts::VectorNear(f.node->collider.transform.GetTranslation(), mlVector3D(3, 0, 0), 1e-5f));
  f.node->positionOnly = false;
  f.parent->SetOrientation(mlQuaternion(mlVectorZ, ts::kPi / 2));
  f.node->SetPhysicsTransform();
  const mlTransform& placed = f.node->collider.transform;
  EXPECT_TRUE(ts::VectorNear(placed.GetTranslation(), mlVector3D(1, 2, 0), 1e-3f));
  // A transformed vector takes rotation and scale but no translation: x now points along y at
  // twice the length, so the parent's turn has reached the collider this time.
  EXPECT_TRUE(ts::VectorNear(placed.TransformVector(mlVectorX), mlVector3D(0, 2, 0), 1e-3f));
}

TEST(CollisionNode, AStaticNodeMovesOnlyWhenATeleportIsAsked) {
  NodeFixture f;
  f.node->collider.SetCollisionModel(plCollisionModelSphere(mlVector3DZero, 0.5f));
  f.node->EnableCollision(f.world.Material("Door", 1));
  ASSERT_TRUE(f.node->IsCollisionEnabled());
  f.node->isStatic = true;
  // The collider already stands at the node's starting place, (0, 0, 0.01), and MoveAll must leave
  // it there although the node itself has moved.
  f.node->SetPosition(mlVector3D(5, 0, 0));
  plxCollisionNode::MoveAll();
  EXPECT_TRUE(ts::VectorNear(f.node->collider.transform.GetTranslation(), mlVector3D(0, 0, 0.01f), 1e-6f));
  f.node->teleportRequested = true;
  plxCollisionNode::MoveAll();
  // One MoveAll uses the request up; if it stayed set, the static node would go on following its
  // later moves.
  EXPECT_FALSE(f.node->teleportRequested);
  EXPECT_TRUE(ts::VectorNear(f.node->collider.transform.GetTranslation(), mlVector3D(5, 0, 0), 1e-6f));
  // Teleported: both copies of the path stand at the new place, no sweep.
  EXPECT_TRUE(ts::VectorNear(f.node->collider.modelPath.GetModelT0()->GetCenter(), mlVector3D(5, 0, 0), 1e-6f));
  // A clone of a static node is placed by the next MoveAll.
  std::unique_ptr<gxSceneNode> clone(f.node->Clone());
  auto* copy = dynamic_cast<plxCollisionNode*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->isStatic);
  EXPECT_TRUE(copy->teleportRequested);
  EXPECT_NE(copy->collider.model, f.node->collider.model);
  f.node->DisableCollision();
  // The clone is still alive here, so an empty array also shows that cloning an enabled node does
  // not enable the copy.
  EXPECT_TRUE(plxCollisionNode::s_enabledNodeArray.empty());
}

TEST(CollisionNode, ContactsReachTheNodesHandler) {
  NodeFixture f;
  RecordingHandler handler;
  f.node->collisionHandler = &handler;
  plCollisionMaterial* wall = f.world.Material("Wall", 4);
  plCollisionEvent event;
  event.position = mlVector3D(1, 2, 3);
  event.normal = mlVector3D(0, 1, 0);
  event.material = wall;
  f.node->eventNotifier->SceneCollisionHandler(event);
  EXPECT_EQ(handler.world.node, f.node);
  EXPECT_EQ(handler.world.material, wall);
  EXPECT_TRUE(ts::VectorNear(handler.world.position, event.position, 0.0f));
  plxCollisionNode other;
  other.collider.SetCollisionModel(plCollisionModelSphere(mlVector3DZero, 1.0f));
  other.collider.material = wall;
  other.collider.Enable();
  // The entity is read only after Enable. The event is given no node, so the notifier has to find
  // the other one from this entity.
  event.otherEntity = other.collider.entity;
  f.node->eventNotifier->ObjectCollisionHandler(event);
  EXPECT_EQ(handler.object.otherNode, &other);
  EXPECT_EQ(handler.object.material, wall);
  // Only the collider is moved, not the node, so the handler must be given the collider's place.
  f.node->collider.transform.SetTranslation(mlVector3D(4, 5, 6));
  f.node->eventNotifier->NormalisationHandler();
  EXPECT_EQ(handler.normalised, f.node);
  EXPECT_TRUE(ts::VectorNear(handler.at, mlVector3D(4, 5, 6), 0.0f));
}

TEST(CollisionNode, BoundsComeFromTheModelAndAreValidatedAgainstIt) {
  NodeFixture f;
  f.node->collider.SetCollisionModel(plCollisionModelSphere(mlVector3D(1, 0, 0), 2.0f));
  f.node->SetBoundingVolume(gxBoundingVolume(mlVector3DZero, 1.0f));
  f.node->SetFlags(f.node->GetFlags() | 1u);
  RecordingValidation validation;
  // The error handler is static and the recorder a local, so the previous handler is put back
  // before the test ends; otherwise a dangling pointer would remain.
  gxValidationErrorHandler* previous = gxValidationManager::GetErrorHandler();
  gxValidationManager::SetErrorHandler(&validation);
  gxSceneValidationInfo info(1);
  // The model spans x from -1 to 3, outside the node's sphere of radius 1 about the origin, so an
  // error is due.
  f.node->Validate(info);
  gxValidationManager::SetErrorHandler(previous);
  EXPECT_NE(validation.report.find("collision model: [(1.000000,0.000000,0.000000) r=2.000000] \n exceeds node's "
                                   "bounding sphere: [(0.000000,0.000000,0.000000) r=1.000000]"),
            std::string::npos)
      << validation.report;
  gxSceneOptimiserInfo optimise{1u << 19, {}};
  f.node->Optimise(optimise);
  EXPECT_EQ(f.node->GetBoundingVolume().GetSphereRadius(), 1.0f);  // the node had bounds of its own
  // Bit 19 left the bounds the node already had; bit 3 replaces them with the model's, of radius
  // 2.
  optimise.flags = 1u << 3;
  f.node->Optimise(optimise);
  EXPECT_EQ(f.node->GetBoundingVolume().GetSphereRadius(), 2.0f);
  EXPECT_EQ(plxCollisionNode::GetBoundingVolumeDescription(nullptr), "<infinite>");
}

TEST(CollisionNodeDeathTest, AModelTypeOtherThanSphereOrBoxIsFatal) {
  ts::CollModelData model;
  const std::string data = ts::CollModelFile(true, plCollisionModel::kTypeCylinder, model);
  // The statement runs in a child process, since loading ends the program with exit code 1 instead
  // of returning; the text is matched against the child's error output. The block holds a version,
  // a type name and a model type but no model data, so the type alone must stop the load.
  EXPECT_EXIT(
      {
        ts::GraphicsLibrary graphics;
        tsWritingSerialiser w(true);
        w.BeginBlock("CollisionNode", nullptr);
        int version = plxCollisionNode::kVersion;
        qorString typeName("Barrel");
        int type = plCollisionModel::kTypeCylinder;
        w.TextFormatting("Version\t").Serialise(version);
        w.StringData(typeName);
        w.Serialise(type);
        w.EndBlock("CollisionNode");
        ts::SerialiserReader reader(w.Bytes(), true);
        delete gxSceneManager::LoadSceneNode(&*reader);
      },
      ::testing::ExitedWithCode(1), "neither a sphere nor a box");
}

}  // namespace plxCollisionNodeTest
