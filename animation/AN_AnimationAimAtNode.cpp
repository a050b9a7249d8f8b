/*
 * Names the aiming node and its target, stores both in the stream and makes the controller that
 * does the turning; the static factory instance ties the type to the source factories.
 */
#include "animation/AN_AnimationAimAtNode.h"

#include "animation/AN_AnimationAimAtNodeController.h"
#include "animation/AN_AnimationSourceFactory.h"
#include "graphics/scene/GX_Serialise.h"

namespace {

anAnimationSourceFactoryTemplate<anAnimationAimAtNode> anAnimationAimAtNodeFactoryInstance;

}  // namespace

const qorString& anAnimationAimAtNode::TypeName() {
  static const qorString anAnimationSource_AimAtNodeName = "anAnimationAimAtNode";
  return anAnimationSource_AimAtNodeName;
}

void anAnimationAimAtNode::Startup() {}

qorString anAnimationAimAtNode::GetAnimatedNodeName(int index) const {
  return index == 0 ? aimNodeName : (index == 1 ? targetNodeName : qorString());
}

anAnimationController* anAnimationAimAtNode::GetController(anAnimationActor* actor) {
  return new anAnimationAimAtNodeController(actor, this);
}

void anAnimationAimAtNode::SerialiseData(pkSerialiser& s) {
  // With no labels in the stream, the order of these two calls is the format.
  gxSerialise(s, aimNodeName, nullptr);
  gxSerialise(s, targetNodeName, nullptr);
}
