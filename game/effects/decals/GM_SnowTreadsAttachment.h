// The vehicle form's tread tracks in snow, the first of two textures: 150 marks that fade over 1.5 seconds.
#pragma once
#include "game/effects/decals/GM_FootstepAttachment.h"

class gmSnowTreadsAttachment : public gmFootstepAttachment {
 public:
  static constexpr int c_capacity = 150;
  static constexpr float c_lifeTime = 1.5f;
  static constexpr const char* c_textureName = "SnowTreads";

  gmSnowTreadsAttachment();
  ~gmSnowTreadsAttachment() override;
  static gmScheduledObject* CreationMethod();

 private:
  gmGenericInterfaceReduced_RenderStateBlock* m_block;
};
