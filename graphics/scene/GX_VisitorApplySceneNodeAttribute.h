// Sets or clears bits of the node's flag word.
#pragma once
#include "graphics/scene/GX_Visitor.h"

class gxVisitor_ApplySceneNodeAttribute : public gxVisitor_SceneNode {
 public:
  gxVisitor_ApplySceneNodeAttribute(unsigned int attributes, bool on) : m_attributes(attributes), m_on(on) {}
  ~gxVisitor_ApplySceneNodeAttribute() override;

  void Visit(gxSceneNode& node) const override;

 private:
  unsigned int m_attributes;
  bool m_on;
};
