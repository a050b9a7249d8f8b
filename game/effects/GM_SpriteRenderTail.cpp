/*
 * Fills the fixed closing parameters of a sprite draw, reads vector and quaternion slots with a
 * default for null, and sets a state block when there is one.
 */
#include "game/effects/GM_SpriteRenderTail.h"

#include "game/effects/GM_ParameterReceiver.h"
#include "graphics/device/GX_RenderDeviceBase.h"

void gmSetSpriteRenderTail(gmParameterReceiver& receiver, int first) {
  static const int values[c_spriteRenderTailCount - 1] = {0, 0, 2, 0, 1, 1, 0};
  // The pointer takes slot `first` and the integers follow from `first` + 1.
  receiver.SetPointerConstant(first, nullptr);
  for (int i = 0; i < c_spriteRenderTailCount - 1; ++i) receiver.SetIntConstant(first + 1 + i, values[i]);
}

const mlVector3D& gmSlotVector3D(gmParameterSlot slot) {
  // Static because a reference to it is returned and must outlive the call.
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
