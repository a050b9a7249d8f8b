/*
 * Drives a tweened mesh by handing it the spline's value directly. The value is set, not added,
 * and the weight is ignored, so the last channel applied to a mesh decides its shape.
 */
#include "animation/AN_AnimationShape2.h"

#include "animation/AN_AnimationActorNodeData.h"
#include "graphics/scene/GX_MeshVertexTween.h"

const qorString& anAnimationShape2::TypeName() {
  static const qorString name = "anAnimationShape2";
  return name;
}

void anAnimationShape2::ApplyToNode(anStreamChannelInstance* instance, float time, float) {
  anAnimationActorNodeData* node = instance->nodeData;
  if (spline == nullptr || node == nullptr) return;
  float value = 0.0f;
  Evaluate(*spline, instance, value, time);
  // The cast is unchecked here and in ResetNode, and depends on the type tests made when binding.
  static_cast<gxMeshVertexTween*>(node->sceneNode)->SetShapeValue(value);
}

void anAnimationShape2::ResetNode(anStreamChannelInstance* instance) {
  anAnimationActorNodeData* node = instance->nodeData;
  if (node == nullptr) return;
  // Zero is the rest value; the neutral node is not consulted.
  static_cast<gxMeshVertexTween*>(node->sceneNode)->SetShapeValue(0.0f);
}

bool anAnimationShape2::TestAndBuildInstance(anStreamChannelInstance& instance, anAnimationActorNodeData* nodeData,
                                             anAnimationActor* actor) {
  if (nodeData == nullptr || nodeData->neutral == nullptr || !(nodeData->GetName() == GetName())) return false;
  // Both the neutral and the actor's own scene node must be tweened meshes; a null scene node
  // fails the cast too.
  if (dynamic_cast<gxMeshVertexTween*>(nodeData->neutral->sceneNode) == nullptr) return false;
  if (dynamic_cast<gxMeshVertexTween*>(nodeData->sceneNode) == nullptr) return false;
  if (!anAnimationChannel::TestAndBuildInstance(instance, nodeData, actor)) return false;
  nodeData->flags |= anAnimationActorNodeData::kFlagShapeAnimated;
  return true;
}

void anAnimationShape2::SerialiseData(pkSerialiser& s, int) {
  SerialiseSpline(s, spline);
}
