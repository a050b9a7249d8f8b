/*
 * Sets up tread marks with their own lifetime and an owned state block.
 */
#include "game/effects/decals/GM_SnowTreadsAttachment.h"

#include "game/render/renderstates/GM_GenericInterfaceReduced_RenderStateBlock.h"

gmSnowTreadsAttachment::gmSnowTreadsAttachment()
    : gmFootstepAttachment(c_capacity), m_block(BuildStateBlock(c_textureName)) {
  SetDecalLifeTime(c_lifeTime);
  SetStateBlock(m_block);
}

gmSnowTreadsAttachment::~gmSnowTreadsAttachment() {
  // The base part outlives the block, so it lets go first.
  SetStateBlock(nullptr);
  delete m_block;
}

gmScheduledObject* gmSnowTreadsAttachment::CreationMethod() {
  return new gmSnowTreadsAttachment;
}
