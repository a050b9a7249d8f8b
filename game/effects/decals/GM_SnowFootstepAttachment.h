// The level's footprints in snow, left by the player robot's feet: 30 prints that fade over 15 seconds.
#pragma once
#include "game/effects/decals/GM_FootstepAttachment.h"

class gmSnowFootstepAttachment : public gmFootstepAttachment {
 public:
  static constexpr int c_capacity = 30;
  static constexpr float c_lifeTime = 15.0f;
  static constexpr const char* c_textureName = "SnowFootprint";

  gmSnowFootstepAttachment();
  ~gmSnowFootstepAttachment() override;
  static gmScheduledObject* CreationMethod();

 private:
  gmGenericInterfaceReduced_RenderStateBlock* m_block;
};
