/*
 * Writes the evaluated rotation straight into the node's transform.
 */
#include "animation/AN_AnimationAbsoluteRotation.h"

#include "animation/AN_AnimationActorNodeData.h"
#include "foundation/maths/ML_Quaternion.h"

const qorString& anAnimationAbsoluteRotation::TypeName() {
  static const qorString name = "anAnimationAbsoluteOrientation";
  return name;
}

void anAnimationAbsoluteRotation::ApplyToNode(anStreamChannelInstance* instance, float time, float) {
  mlQuaternion q = mlQuaternionIdentity;
  // Without a node or an evaluated rotation the transform stays untouched, so the identity is not
  // written by mistake.
  if (instance->nodeData == nullptr || !EvaluateRotation(instance, time, q)) return;
  q.Normalise();
  instance->nodeData->transform.SetRotation(q);
}
