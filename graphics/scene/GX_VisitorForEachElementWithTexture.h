// Runs an element visitor on each element whose stage-0 texture has a given name, in any letter case;
// elements without a stage-0 texture are passed over.
#pragma once
#include "foundation/support/QOR_String.h"
#include "graphics/scene/GX_Visitor.h"

class gxVisitor_ForEachElementWithTexture : public gxVisitor_MeshSurface {
 public:
  gxVisitor_ForEachElementWithTexture(const gxVisitor_MeshElement& inner, const char* textureName)
      : m_inner(inner), m_textureName(textureName ? textureName : "") {}
  ~gxVisitor_ForEachElementWithTexture() override;

  void Visit(gxMeshSurface& surface) const override;

 private:
  const gxVisitor_MeshElement& m_inner;
  qorString m_textureName;
};
