// A visitor of animation prototypes, for walks that treat a prototype's nodes through its neutral data.
#pragma once
#include "graphics/scene/GX_Visitor.h"

class anAnimationPrototype;

class gmVisitor_QuillonPrototype : public gxVisitor {
 public:
  virtual void Visit(anAnimationPrototype& prototype) const = 0;
};
