/*
 * Writes default render settings into a receiver, reads resolved slots back and turns them into
 * device state, relying on one fixed order of eight entries.
 */
#include "game/effects/decals/GM_SpriteRenderTail.h"

#include "game/effects/parameters/GM_ParameterReceiver.h"
#include "game/render/renderstates/GM_GenericInterfaceReduced_RenderStateBlock.h"
#include "graphics/device/GX_Material.h"
#include "graphics/device/GX_RenderDeviceBase.h"

void gmSetSpriteRenderTail(gmParameterReceiver& receiver, int first) {
  // Entries after the texture: with first 10, the texture goes to index 10 and these to 11 to 17.
  static const int values[c_spriteRenderTailCount - 1] = {0, 0, 2, 0, 1, 1, 0};
  receiver.SetPointerConstant(first, nullptr);
  for (int i = 0; i < c_spriteRenderTailCount - 1; ++i) receiver.SetIntConstant(first + 1 + i, values[i]);
}

const mlVector3D& gmSlotVector3D(gmParameterSlot slot) {
  // Static, so the returned reference stays valid after the call.
  static const mlVector3D zero(0.0f, 0.0f, 0.0f);
  return slot.p != nullptr ? *static_cast<const mlVector3D*>(slot.p) : zero;
}

const mlQuaternion& gmSlotQuaternion(gmParameterSlot slot) {
  return slot.p != nullptr ? *static_cast<const mlQuaternion*>(slot.p) : mlQuaternionIdentity;
}

void gmApplyComponentStateBlock(void* block) {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device != nullptr && block != nullptr) device->SetStateBlock(block);
}

void gmInitialiseFromSpriteRenderTail(gxRenderDeviceBase& device, gmGenericInterfaceReduced_RenderStateBlock& block,
                                      const gmParameterSlot* tail) {
  // In list order: texture, palette, pixel blend, texture blend, clamp, filter, depth test, depth write.
  device.SetRenderState(gxRenderState_TextureClamp, tail[4].i);
  // The filter, tail[5], is passed before the texture blend, tail[3], unlike the list order.
  block.Initialise(static_cast<const gxTexture*>(tail[0].p), gxMaterialDefault, tail[2].i, tail[5].i, tail[3].i,
                   tail[6].i != 0, tail[7].i != 0);
}
