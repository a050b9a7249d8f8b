/*
 * Checks how an animation actor's node records turn into actor-space, world-space and node-to-node
 * transforms, and what flattening does to the node tree. The fixture's single pose supplies the
 * expected numbers: hips unturned, spine bent, actor moved and turned. The first three tests read
 * that pose through the actor and the node utilities, and the last two change the hierarchy. A
 * test that wants the tree back has to save it before the first flattening, because the rebuild
 * works from that saved copy.
 */
#include "animation/AN_ActorNodeUtil.h"
#include "animation/AN_AnimationActor.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "graphics/scene/GX_SceneUtil.h"
#include "tests/animation/AN_AnimationFixture.h"
#include "tests/support/TS_Maths.h"

#include <gtest/gtest.h>

namespace {

using ts::MatrixNear;
using ts::SameRotation;
using ts::VectorNear;

// Rotations made from angles carry the quaternion constructor's table precision.
constexpr float kTolerance = 2e-3f;

// A walker actor in copied mode under a scene root, placed at (3, 0, 0) and turned a quarter about z; the
// spine bent a quarter about x.
class AnimationActorTransforms : public an_test::AnimationTest {
 protected:
  AnimationActorTransforms()
      : m_prototype(MakeWalkerPrototype()), m_actor(new anAnimationActor(m_prototype.get(), false)) {
    m_root.SetName("Root");
    m_actor->SetParent(&m_root, gxSceneNode::kLastChild);
    m_actor->SetPosition(mlVector3D(3.0f, 0.0f, 0.0f));
    m_actor->SetOrientation(mlQuaternion(mlAxis(2), ts::kPi / 2));
    Spine()->transform.SetRotation(mlQuaternion(mlAxis(0), ts::kPi / 2));
  }
  anAnimationActorNodeData* Hips() const { return m_actor->GetNodeData(0); }
  anAnimationActorNodeData* Spine() const { return m_actor->GetNodeData(1); }
  anAnimationActorNodeData* Leg() const { return m_actor->GetNodeData(2); }

  // Members are destroyed in reverse order, so the root and the actor it owns go while the
  // prototype still exists.
  std::unique_ptr<anAnimationPrototype> m_prototype;
  gxSceneNode m_root;
  anAnimationActor* m_actor;  // owned by the root
};

TEST_F(AnimationActorTransforms, RootRecordsAndActorSpace) {
  mlTransform out;
  m_actor->BuildLocalToActorTransform(out, Hips());
  EXPECT_TRUE(MatrixNear(out.GetMatrix(), Hips()->transform.GetMatrix(), kTolerance));
  mlTransform actorToWorld;
  gxSceneUtil::BuildLocalToWorldTransform(actorToWorld, m_actor);
  m_actor->BuildParentLocalToWorldTransform(out, Hips());
  EXPECT_TRUE(MatrixNear(out.GetMatrix(), actorToWorld.GetMatrix(), kTolerance));
  // Actor space leaves out the actor's own place. In the world the quarter turn takes (0, 1.5, 0)
  // to (-1.5, 0, 0), and the move by 3 gives (1.5, 0, 0).
  EXPECT_TRUE(VectorNear(m_actor->GetActorSpacePosition(Spine()), mlVector3D(0.0f, 1.5f, 0.0f), kTolerance));
  EXPECT_TRUE(VectorNear(m_actor->GetWorldSpacePosition(Spine()), mlVector3D(1.5f, 0.0f, 0.0f), kTolerance));
  m_actor->BuildLocalToWorldTransform(out, Spine());
  EXPECT_TRUE(VectorNear(out.GetTranslation(), mlVector3D(1.5f, 0.0f, 0.0f), kTolerance));
  // The node copy under the actor sees the same place through the scene graph.
  EXPECT_TRUE(
      VectorNear(gxSceneUtil::GetWorldSpacePosition(Spine()->sceneNode), mlVector3D(1.5f, 0.0f, 0.0f), kTolerance));
  // The neutral variant leaves the spine's bend out, so only the actor's turn remains.
  m_actor->BuildLocalToWorldTransformNeutral(out, Spine());
  EXPECT_TRUE(SameRotation(out.GetRotation(), mlQuaternion(mlAxis(2), ts::kPi / 2), kTolerance));
}

TEST_F(AnimationActorTransforms, OrientationsCompose) {
  const mlQuaternion bend(mlAxis(0), ts::kPi / 2);
  const mlQuaternion turn(mlAxis(2), ts::kPi / 2);
  EXPECT_TRUE(SameRotation(m_actor->GetActorSpaceOrientation(Spine()), bend, kTolerance));
  // The right factor acts first: the bend belongs to the spine's own frame, and the actor's turn
  // carries it into the world.
  EXPECT_TRUE(SameRotation(m_actor->GetWorldSpaceOrientation(Spine()), turn * bend, kTolerance));
  EXPECT_TRUE(SameRotation(m_actor->GetParentWorldSpaceOrientation(Spine()), turn, kTolerance));
  EXPECT_TRUE(SameRotation(m_actor->GetParentWorldSpaceOrientation(Hips()), turn, kTolerance));
  mlQuaternion there, back;
  m_actor->BuildQuaternion(there, Spine(), &m_root);
  EXPECT_TRUE(SameRotation(there, turn * bend, kTolerance));
  // Swapping the two ends gives the inverse rotation, so one after the other is the identity.
  m_actor->BuildQuaternion(back, &m_root, Spine());
  EXPECT_TRUE(SameRotation(back * there, mlQuaternionIdentity, kTolerance));
  mlTransform inRoot;
  m_actor->BuildTransform(inRoot, Leg(), &m_root);
  // In actor space the leg is at (0.2, 0.5, 0); the turn makes that (-0.5, 0.2, 0) and the move
  // adds 3 to x.
  EXPECT_TRUE(VectorNear(inRoot.GetTranslation(), mlVector3D(2.5f, 0.2f, 0.0f), kTolerance));
}

TEST_F(AnimationActorTransforms, RecordsRelativeToEachOther) {
  mlTransform out;
  anActorNodeUtil::BuildTransform(out, Spine(), Spine());
  EXPECT_TRUE(MatrixNear(out.GetMatrix(), mlTransformIdentity.GetMatrix(), kTolerance));
  anActorNodeUtil::BuildTransform(out, Spine(), Hips());
  EXPECT_TRUE(MatrixNear(out.GetMatrix(), Spine()->transform.GetMatrix(), kTolerance));
  // Leg in the spine's frame: up to the hips, then down into the bent spine.
  mlVector3D v;
  anActorNodeUtil::BuildTranslation(v, Leg(), Spine());
  // From spine to leg is (0.2, -1, 0) in the hips' frame; undoing the quarter about x turns -1
  // along y into +1 along z.
  EXPECT_TRUE(VectorNear(v, mlVector3D(0.2f, 0.0f, 1.0f), kTolerance));
  anActorNodeUtil::BuildTransform(out, Leg(), Spine());
  EXPECT_TRUE(VectorNear(out.GetTranslation(), v, kTolerance));
  mlQuaternion q;
  anActorNodeUtil::BuildQuaternion(q, Leg(), Spine());
  // The leg itself is unturned, so what remains is the spine's bend undone.
  EXPECT_TRUE(SameRotation(q, mlQuaternion(mlAxis(0), -ts::kPi / 2), kTolerance));
}

TEST_F(AnimationActorTransforms, FlattenedNodesKeepTheirPlaceAndTheHierarchyComesBack) {
  anAnimationActor_HierarchyData* saved = m_actor->GetHierarchy();
  const mlVector3D spineAt = m_actor->GetActorSpacePosition(Spine());
  m_actor->FlattenNode(Spine());
  m_actor->FlattenNode(Leg());
  m_actor->FlattenNode(nullptr);
  EXPECT_EQ(Spine()->parent, nullptr);
  EXPECT_EQ(Spine()->depth, 1);
  EXPECT_EQ(Spine()->sceneNode->GetParent(), m_actor);
  EXPECT_TRUE(VectorNear(m_actor->GetActorSpacePosition(Spine()), spineAt, kTolerance));
  Hips()->transform.SetTranslation(mlVector3D(0.0f, 5.0f, 0.0f));
  // A flattened record no longer inherits from the hips, so lifting them to y = 5 leaves the spine
  // where it was.
  EXPECT_TRUE(VectorNear(m_actor->GetActorSpacePosition(Spine()), spineAt, kTolerance));

  m_actor->RebuildHierarchy(saved);
  anAnimationActor::FreeHierarchy(saved);
  anAnimationActor::FreeHierarchy(nullptr);
  for (int i = 0; i < 3; ++i) {
    const anAnimationActorNodeData* record = m_actor->GetNodeData(i);
    // The hips have no parent record, and the index of null is -1.
    EXPECT_EQ(m_actor->GetNodeIndex(record->parent), i == 0 ? -1 : 0);
    EXPECT_EQ(record->depth, i == 0 ? 0 : 1);
    EXPECT_EQ(record->sceneNode->GetParent(), i == 0 ? static_cast<gxSceneNode*>(m_actor) : Hips()->sceneNode);
    EXPECT_EQ(record->sceneNode->GetDepth(), m_actor->GetDepth() + 1 + record->depth);
    // Rebuilding also restores the neutral pose: the hips' move to y = 5 and the spine's bend are
    // both gone.
    EXPECT_TRUE(MatrixNear(record->transform.GetMatrix(), record->neutral->transform.GetMatrix(), kTolerance));
  }
}

TEST_F(AnimationActorTransforms, FlattenedNodesHangUnderTheFlattenParent) {
  gxSceneNode* holder = AddNode(&m_root, "Ragdoll", mlVector3D(0.0f, 0.0f, 0.0f));
  // With a flatten parent set beforehand, the node goes under it instead of under the actor.
  m_actor->SetFlattenParent(holder);
  m_actor->FlattenNode(Leg());
  EXPECT_EQ(Leg()->sceneNode->GetParent(), holder);
  EXPECT_EQ(holder->GetFirstChild(), Leg()->sceneNode);
  // The holder goes first: the record's scene node reads the actor's record.
  delete holder;
}

}  // namespace
