/*
 * Sets up snow footprints with their own lifetime and a state block that this class owns.
 */
#include "game/effects/decals/GM_SnowFootstepAttachment.h"

#include "game/render/renderstates/GM_GenericInterfaceReduced_RenderStateBlock.h"

gmSnowFootstepAttachment::gmSnowFootstepAttachment()
    : gmFootstepAttachment(c_capacity), m_block(BuildStateBlock(c_textureName)) {
  SetDecalLifeTime(c_lifeTime);
  SetStateBlock(m_block);
}

gmSnowFootstepAttachment::~gmSnowFootstepAttachment() {
  // The base destructor runs later and must not see a deleted block.
  SetStateBlock(nullptr);
  delete m_block;
}

gmScheduledObject* gmSnowFootstepAttachment::CreationMethod() {
  return new gmSnowFootstepAttachment;
}
