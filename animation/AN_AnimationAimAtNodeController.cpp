/*
 * Turns one node towards another by adding a rotation to its current pose. The constructor looks
 * both nodes up by name once; Apply then works from their scene nodes, and Reset puts the rest
 * rotation back so that turns do not pile up from frame to frame.
 */
#include "animation/AN_AnimationAimAtNodeController.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationAimAtNode.h"
#include "foundation/maths/ML_Transform.h"
#include "graphics/scene/GX_SceneUtil.h"

namespace {

constexpr float kAimPriority = 1.0f;
// A target this close (squared) to the aiming node's origin gives no direction.
constexpr float kNearSquared = 0.0001f;

// The last record whose own scene node has the name; null when none.
anAnimationActorNodeData* anAim_FindRecord(const anAnimationActor* actor, const qorString& name) {
  anAnimationActorNodeData* found = nullptr;
  for (int i = 0; i < actor->GetNodeCount(); ++i) {
    const gxSceneNode* node = actor->GetNode(i);
    if (node != nullptr && name == node->GetName()) found = actor->GetNodeData(i);
  }
  return found;
}

}  // namespace

anAnimationAimAtNodeController::anAnimationAimAtNodeController(anAnimationActor* actor, anAnimationAimAtNode* source)
    : anAnimationController(source, actor) {
  SetPlaying(true);
  SetPriority(kAimPriority);
  // Both pointers stay null here, which makes Apply and Reset do nothing.
  if (actor->IsInstanced()) return;
  m_aimNodeData = anAim_FindRecord(actor, source->aimNodeName);
  if (source->targetNodeName != "NULL") {
    const anAnimationActorNodeData* target = anAim_FindRecord(actor, source->targetNodeName);
    m_targetNode = target != nullptr ? target->sceneNode : nullptr;
  }
}

void anAnimationAimAtNodeController::Apply() {
  if (m_aimNodeData == nullptr || m_targetNode == nullptr || !IsPlaying()) return;
  gxSceneNode* aim = m_aimNodeData->sceneNode;
  mlTransform t;
  gxSceneUtil::BuildTransform(t, m_targetNode, aim);
  mlVector3D d = t.GetTranslation();
  if (d.MagnitudeSquared() <= kNearSquared) return;
  d.Normalise();
  // d is in the aiming node's own frame, so the turn must be local. A target at (0,2,0) gives d =
  // (0,1,0), a quarter turn about z.
  aim->Rotate(gxSceneNode::kRotateLocal, mlQuaternionFromVectorRotation(mlVectorX, d));
}

void anAnimationAimAtNodeController::Reset() {
  if (m_aimNodeData == nullptr || m_targetNode == nullptr || m_aimNodeData->neutral == nullptr) return;
  // Only rotation is restored, as Apply changes nothing else.
  m_aimNodeData->transform.SetRotation(m_aimNodeData->neutral->transform.GetRotation());
}
