/*
 * Writes the spline's value at the given time straight into the node's transform.
 */
#include "animation/AN_AnimationAbsoluteTranslation.h"

#include "animation/AN_AnimationActorNodeData.h"
#include "foundation/maths/ML_Vector3D.h"

const qorString& anAnimationAbsoluteTranslation::TypeName() {
  static const qorString name = "anAnimationAbsoluteTranslation";
  return name;
}

void anAnimationAbsoluteTranslation::ApplyToNode(anStreamChannelInstance* instance, float time, float) {
  // Without a spline or a node the transform stays untouched, so the zero start value is not
  // written.
  if (spline == nullptr || instance->nodeData == nullptr) return;
  mlVector3D value(0.0f, 0.0f, 0.0f);
  Evaluate(*spline, instance, value, time);
  instance->nodeData->transform.SetTranslation(value);
}
