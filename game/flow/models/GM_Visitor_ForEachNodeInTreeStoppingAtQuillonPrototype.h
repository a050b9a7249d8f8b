// Walks a tree in traversal order handing every node to a node visitor; an animation prototype also goes
// to a prototype visitor, and the walk does not go below it.
#pragma once
#include "graphics/scene/GX_Visitor.h"

class gmVisitor_QuillonPrototype;

class gmVisitor_ForEachNodeInTreeStoppingAtQuillonPrototype : public gxVisitor_SceneNode {
 public:
  gmVisitor_ForEachNodeInTreeStoppingAtQuillonPrototype(const gxVisitor_SceneNode& nodeVisitor,
                                                        const gmVisitor_QuillonPrototype& prototypeVisitor)
      : m_nodeVisitor(nodeVisitor), m_prototypeVisitor(prototypeVisitor) {}
  void Visit(gxSceneNode& node) const override;

 private:
  const gxVisitor_SceneNode& m_nodeVisitor;
  const gmVisitor_QuillonPrototype& m_prototypeVisitor;
};
