/*
 * Sets up a tread mark set with its own lifetime and an owned state block.
 */
#include "game/effects/decals/GM_SnowTreads2Attachment.h"

#include "game/render/renderstates/GM_GenericInterfaceReduced_RenderStateBlock.h"

gmSnowTreads2Attachment::gmSnowTreads2Attachment()
    : gmFootstepAttachment(c_capacity), m_block(BuildStateBlock(c_textureName)) {
  SetDecalLifeTime(c_lifeTime);
  SetStateBlock(m_block);
}

gmSnowTreads2Attachment::~gmSnowTreads2Attachment() {
  // Clearing the pointer first leaves the base no deleted block.
  SetStateBlock(nullptr);
  delete m_block;
}

gmScheduledObject* gmSnowTreads2Attachment::CreationMethod() {
  return new gmSnowTreads2Attachment;
}
