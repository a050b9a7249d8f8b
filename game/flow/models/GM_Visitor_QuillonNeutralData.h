// A visitor of one neutral-data entry (rest pose, name and scene node) of an animation prototype.
#pragma once
#include "animation/AN_AnimationPrototype.h"
#include "graphics/scene/GX_Visitor.h"

class gmVisitor_QuillonNeutralData : public gxVisitor {
 public:
  virtual void Visit(anAnimationPrototype::NeutralData& data) const = 0;
};
