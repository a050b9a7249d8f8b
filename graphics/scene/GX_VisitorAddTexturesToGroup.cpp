/*
 * Passes each visited texture's address to the group, which must outlive the visitor's use.
 */
#include "graphics/scene/GX_VisitorAddTexturesToGroup.h"

#include "graphics/device/GX_TextureGroup.h"

gxVisitor_AddTexturesToGroup::~gxVisitor_AddTexturesToGroup() = default;

void gxVisitor_AddTexturesToGroup::Visit(gxTexture& texture) const {
  m_group->AddTexture(&texture);
}
