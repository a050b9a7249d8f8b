/*
 * Stores a pair of node names, the master and the node that follows it, and hands out a controller
 * bound to one actor. A static factory object registers the type, so stored sources can be made
 * from their type name.
 */
#include "animation/AN_AnimationNodeConstraint.h"

#include "animation/AN_AnimationNodeConstraintController.h"
#include "animation/AN_AnimationSourceFactory.h"
#include "graphics/scene/GX_Serialise.h"

namespace {

anAnimationSourceFactoryTemplate<anAnimationNodeConstraint> anAnimationNodeConstraintFactoryInstance;

void anConstraint_SerialiseName(pkSerialiser& s, anNodeName& name) {
  qorString text = name.GetString();
  gxSerialise(s, text, nullptr);
  name.SetString(text);
}

}  // namespace

const qorString& anAnimationNodeConstraint::TypeName() {
  static const qorString anAnimationSource_NodeConstraintName = "anNodeConstraint";
  return anAnimationSource_NodeConstraintName;
}

void anAnimationNodeConstraint::Startup() {}

qorString anAnimationNodeConstraint::GetAnimatedNodeName(int index) const {
  return index == 0 ? masterNode.GetString() : constrainedNode.GetString();
}

anAnimationController* anAnimationNodeConstraint::GetController(anAnimationActor* actor) {
  return new anAnimationNodeConstraintController(this, actor);
}

void anAnimationNodeConstraint::SerialiseData(pkSerialiser& s) {
  gxSerialiseVersion(s, kVersion, kVersionAtMost);
  // The two names are written without labels, so their order is the format: swapping these lines
  // would exchange master and constrained node in data already stored.
  anConstraint_SerialiseName(s, masterNode);
  anConstraint_SerialiseName(s, constrainedNode);
}
