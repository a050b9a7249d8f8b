// Adds each texture it is given to a texture group (not owned), which keeps one entry per texture.
#pragma once
#include "graphics/scene/GX_Visitor.h"

class gxTextureGroup;

class gxVisitor_AddTexturesToGroup : public gxVisitor_Texture {
 public:
  explicit gxVisitor_AddTexturesToGroup(gxTextureGroup* group) : m_group(group) {}
  ~gxVisitor_AddTexturesToGroup() override;

  void Visit(gxTexture& texture) const override;

 private:
  gxTextureGroup* m_group;
};
