/*
 * Sets up a decal set for impact marks with a render-state block of its own.
 */
#include "game/weapons/impacts/GM_SurfaceImpactAttachment.h"

#include "game/render/renderstates/GM_GenericInterfaceReduced_RenderStateBlock.h"

const gmPrimitiveDevicePS2_QuadStream::UV gmSurfaceImpactAttachment::c_leftHalfUVArray[4] = {
    {0.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 1.0f}, {0.5f, 1.0f}};
const gmPrimitiveDevicePS2_QuadStream::UV gmSurfaceImpactAttachment::c_rightHalfUVArray[4] = {
    {0.5f, 0.0f}, {1.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 1.0f}};

gmSurfaceImpactAttachment::gmSurfaceImpactAttachment(const char* texture)
    : gmFootstepAttachment(c_capacity), m_textureName(texture), m_block(BuildStateBlock(texture)) {
  SetDecalLifeTime(c_lifeTime);
  SetStateBlock(m_block);
}

gmSurfaceImpactAttachment::~gmSurfaceImpactAttachment() {
  // Detached before it is deleted, because the base class's destructor runs afterwards and must
  // not find a pointer to a freed block.
  SetStateBlock(nullptr);
  delete m_block;
}
