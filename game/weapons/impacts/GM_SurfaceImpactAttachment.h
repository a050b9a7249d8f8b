// The impact marks left on dirt, rock and metal: a footprint decal set of 32 marks that live 10 seconds,
// drawn with its own render-state block on its class's effect texture. Made by the scheduled-object archive.
#pragma once
#include "game/effects/decals/GM_FootstepAttachment.h"
#include "game/effects/GM_PrimitiveDevicePS2_QuadStream.h"
#include "game/effects/GM_ScheduledObjectArchive.h"

class gmGenericInterfaceReduced_RenderStateBlock;

class gmSurfaceImpactAttachment : public gmFootstepAttachment {
 public:
  static constexpr int c_capacity = 32;
  static constexpr float c_lifeTime = 10.0f;

  // The left and the right half of a texture, in corner order.
  static const gmPrimitiveDevicePS2_QuadStream::UV c_leftHalfUVArray[4];
  static const gmPrimitiveDevicePS2_QuadStream::UV c_rightHalfUVArray[4];

  // `texture` is looked up among the effect textures (class 1).
  explicit gmSurfaceImpactAttachment(const char* texture);
  ~gmSurfaceImpactAttachment() override;

  const char* GetTextureName() const { return m_textureName; }

 private:
  const char* m_textureName;
  gmGenericInterfaceReduced_RenderStateBlock* m_block;
};
