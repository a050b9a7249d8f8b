/*
 * Lends an actor's bone nodes to a simulated ragdoll and takes them back. StartRagDoll fits a
 * borrowed ragdoll while the hierarchy is whole, then flattens the bone nodes so that Apply can
 * write them relative to the actor alone. A first pause copies the world poses, releases the
 * ragdoll, which rebuilds the hierarchy, and converts the copies to local transforms. From then on
 * m_frozen selects the blended pose in Apply until a ragdoll starts again or play stops.
 */
#include "game/weapons/ragdoll/GM_AnimationControllerRagdoll.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationActorNodeData.h"
#include "foundation/maths/ML_Quaternion.h"
#include "game/weapons/ragdoll/GM_AnimationSourceRagdoll.h"
#include "game/weapons/ragdoll/GM_RagDoll.h"
#include "game/weapons/ragdoll/GM_RagDollJointDatabase.h"
#include "game/weapons/ragdoll/GM_RagDollManager.h"
#include "graphics/scene/GX_SceneUtil.h"

namespace {
// Frozen records are burnt into local transforms from the body outwards: pelvis and chest, arms, legs.
constexpr int c_burnOrder[10] = {4, 5, 6, 7, 8, 9, 0, 1, 2, 3};
}  // namespace

gmAnimationControllerRagdoll::gmAnimationControllerRagdoll(gmAnimationSourceRagdoll* source, anAnimationActor* actor)
    : anAnimationController(source, actor), m_ragdollSource(source) {
  // Taken before any node is flattened, since ReleaseRagDoll rebuilds the actor from this copy.
  if (actor != nullptr) m_hierarchy = actor->GetHierarchy();
}

gmAnimationControllerRagdoll::~gmAnimationControllerRagdoll() {
  // A ragdoll still lent goes back, or it would stay lent for good.
  if (m_ragDoll != nullptr) ReleaseRagDoll();
  // The source keeps plain pointers to its controllers; without this its destructor would call
  // into a deleted one.
  if (m_ragdollSource != nullptr) m_ragdollSource->Forget(this);
  anAnimationActor::FreeHierarchy(m_hierarchy);
  m_hierarchy = nullptr;
}

// Called from the source's destructor. Clearing m_ragdollSource keeps this controller's own
// destructor from calling Forget on a source that is gone.
void gmAnimationControllerRagdoll::SourceDestroyed() {
  m_ragDoll = nullptr;
  m_ragdollSource = nullptr;
  DetachSource();
}

void gmAnimationControllerRagdoll::SetPlaying(bool play) {
  // An unchanged state goes straight to the base class, so a second start does not refit a running
  // ragdoll and a second stop does not release twice.
  if (play == IsPlaying()) {
    anAnimationController::SetPlaying(play);
    return;
  }
  if (play) {
    StartRagDoll();
    anAnimationController::SetPlaying(true);
    return;
  }
  if (m_ragDoll != nullptr) ReleaseRagDoll();
  m_frozen = false;
  anAnimationController::SetPlaying(false);
}

void gmAnimationControllerRagdoll::ReleaseRagDoll() {
  if (m_ragDoll == nullptr) return;
  m_ragDoll->m_active = false;
  if (gmRagDollManager* manager = gmRagDollManager::GetInstance()) manager->ReleaseRagDoll(m_ragDoll);
  m_ragDoll = nullptr;
  // Undoes the flattening done in StartRagDoll; the nodes get their parents back before anything
  // reads or writes local transforms again.
  if (GetActor() != nullptr && m_hierarchy != nullptr) GetActor()->RebuildHierarchy(m_hierarchy);
  SetRawTime(0.0f);
}

void gmAnimationControllerRagdoll::StartRagDoll() {
  if (m_ragDoll != nullptr) return;
  SetRawTime(0.0f);
  gmRagDollManager* manager = gmRagDollManager::GetInstance();
  gmRagDoll* ragDoll = manager != nullptr ? manager->GetRagDoll(m_ragDollPool) : nullptr;
  // With no ragdoll to be had, the function leaves before touching the records or m_frozen. A
  // controller resumed from a pause therefore goes on showing its frozen pose.
  if (ragDoll == nullptr) return;
  ragDoll->m_type = m_ragDollType;
  ragDoll->m_actor = m_ragDollActor;
  ragDoll->m_secondActor = m_ragDollSecondActor;
  // Type and actors must be set by now, because the fit reads them and a null actor stops the
  // program. It also has to come before the flattening below, while the nodes still hang in their
  // hierarchy.
  ragDoll->InstantInitialise();
  ragDoll->m_active = true;
  m_ragDoll = ragDoll;
  const gmRagDollJointDatabase* db = manager->GetJointDatabase();
  m_numRecords = ragDoll->m_numBones < c_recordRoom ? ragDoll->m_numBones : c_recordRoom;
  anAnimationActor* actor = GetActor();
  for (int b = 0; b < m_numRecords; ++b)
    m_records[b].m_node = actor != nullptr ? actor->GetNodeData(qorString(db->GetBoneName(m_ragDollType, b))) : nullptr;
  if (actor != nullptr)
    for (int b = 0; b < m_numRecords; ++b) actor->FlattenNode(m_records[b].m_node);
  m_frozen = false;
}

void gmAnimationControllerRagdoll::SetPaused(bool pause) {
  if (IsPlaying()) {
    if (pause && !IsPaused()) {
      // Only the first pause captures a pose. If a resume found no ragdoll, m_frozen is still true
      // and the records are already local; burning them again would treat local transforms as
      // world ones.
      const bool first = !m_frozen;
      if (first) {
        m_frozen = true;
        if (m_ragDoll != nullptr)
          for (int b = 0; b < m_numRecords; ++b) m_records[b].m_transform = m_ragDoll->m_boneTransforms[b];
      }
      // The order matters: the world poses are copied above while the ragdoll is still held, and
      // the burn below needs the parents that this release restores.
      if (m_ragDoll != nullptr) ReleaseRagDoll();
      if (first) BurnRagDollPhaseTwo();
    } else if (!pause && IsPaused()) {
      StartRagDoll();
    }
  }
  anAnimationController::SetPaused(pause);
}

// Turns each record from a world transform into one local to its node's parent, and writes it to
// the node as well. Parents go first, as in c_burnOrder, because a child's parent transform is
// built from nodes already converted.
void gmAnimationControllerRagdoll::BurnRagDollPhaseTwo() {
  m_frozen = true;
  anAnimationActor* actor = GetActor();
  if (actor == nullptr) return;
  for (int b : c_burnOrder) {
    if (b >= m_numRecords) continue;
    InternalData& record = m_records[b];
    if (record.m_node == nullptr) continue;
    mlTransform parent;
    actor->BuildParentLocalToWorldTransform(parent, record.m_node);
    mlTransform local;
    mlCombineTransformInverse(local, record.m_transform, parent);
    record.m_node->transform = local;
    record.m_transform = local;
  }
}

void gmAnimationControllerRagdoll::Update(float dt) {
  anAnimationController::Update(dt);
  if (IsPlaying() && !IsPaused() && m_ragDoll != nullptr) m_ragDoll->Update(dt);
}

void gmAnimationControllerRagdoll::Apply() {
  anAnimationActor* actor = GetActor();
  if (actor == nullptr) return;
  if (!m_frozen && m_ragDoll != nullptr) {
    // Bones 1 and 3 are the shins. The actor is moved before its world transform is built, so the
    // bones are expressed against the new position and stay where the ragdoll has them.
    const mlVector3D shins =
        (m_ragDoll->m_boneTransforms[1].GetTranslation() + m_ragDoll->m_boneTransforms[3].GetTranslation()) * 0.5f;
    actor->SetPosition(shins);
    mlTransform actorToWorld;
    gxSceneUtil::BuildLocalToWorldTransform(actorToWorld, actor);
    for (int b = 0; b < m_numRecords; ++b) {
      if (m_records[b].m_node == nullptr) continue;
      mlCombineTransformInverse(m_records[b].m_node->transform, m_ragDoll->m_boneTransforms[b], actorToWorld);
    }
    return;
  }
  if (!m_frozen) return;
  const float t = GetWeight();
  for (int b = 0; b < m_numRecords; ++b) {
    InternalData& record = m_records[b];
    if (record.m_node == nullptr) continue;
    mlTransform& node = record.m_node->transform;
    // Full weight copies the record outright. Below it, each part moves from the node's current
    // value towards the record: scale 1 against a recorded 2 at weight 0.25 gives 1.25.
    if (t == 1.0f) {
      node = record.m_transform;
      continue;
    }
    const mlVector3D translation = mlInterpolate(t, node.GetTranslation(), record.m_transform.GetTranslation());
    const mlQuaternion rotation = mlQuaternionInterpolate(t, node.GetRotation(), record.m_transform.GetRotation(), 0);
    const float scale = node.GetScale() + t * (record.m_transform.GetScale() - node.GetScale());
    node = mlTransform(rotation, translation, scale);
  }
}

void gmAnimationControllerRagdoll::Reset() {
  for (int b = 0; b < m_numRecords; ++b) {
    anAnimationActorNodeData* node = m_records[b].m_node;
    // A node without a neutral counterpart keeps its present transform.
    if (node == nullptr || node->neutral == nullptr) continue;
    node->transform = node->neutral->transform;
  }
}

mlVector3D gmAnimationControllerRagdoll::GetJointPosition(int joint) const {
  if (m_ragDoll != nullptr) return m_ragDoll->GetJointPosition(joint);
  const anAnimationActor* actor = GetActor();
  if (actor == nullptr) return mlVector3DZero;
  if (joint >= 0 && joint < m_numRecords && m_records[joint].m_node != nullptr)
    return actor->GetWorldSpacePosition(m_records[joint].m_node);
  // A joint past the bones' records: the node the joint database names for it, else the actor's place.
  const gmRagDollJointDatabase* db = gmRagDollJointDatabase::s_instance;
  const anAnimationActorNodeData* node =
      db != nullptr ? actor->GetNodeData(qorString(db->GetJointName(m_ragDollType, joint))) : nullptr;
  return node != nullptr ? actor->GetWorldSpacePosition(node) : gxSceneUtil::GetWorldSpacePosition(actor);
}
