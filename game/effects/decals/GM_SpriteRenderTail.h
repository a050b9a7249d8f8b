// What the sprite and quad components share: the eight constant render parameters that end most of their
// formal lists (texture, palette, pixel blend, texture blend, clamp, filter, depth test and depth write),
// their initial values, and the reading of resolved vector and quaternion values from value slots.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/parameters/GM_ParameterTypes.h"

class gmParameterReceiver;
class gmGenericInterfaceReduced_RenderStateBlock;
class gxRenderDeviceBase;

// The render tail's entries, in list order; all constant only.
// clang-format off
#define GM_SPRITE_RENDER_TAIL                                                 \
  {ParameterTime_ConstantOnly, ParameterType_Texture, "Texture"},             \
  {ParameterTime_ConstantOnly, ParameterType_Int, "Texture Palette Index"},   \
  {ParameterTime_ConstantOnly, ParameterType_Int, "Pixel Blend Mode"},        \
  {ParameterTime_ConstantOnly, ParameterType_Int, "Texture Blend Mode"},      \
  {ParameterTime_ConstantOnly, ParameterType_Int, "Texture Clamp Mode"},      \
  {ParameterTime_ConstantOnly, ParameterType_Int, "Texture Filter Mode"},     \
  {ParameterTime_ConstantOnly, ParameterType_Int, "Depth Comparison"},        \
  {ParameterTime_ConstantOnly, ParameterType_Int, "Depth Write"}
// clang-format on

inline constexpr int c_spriteRenderTailCount = 8;

// The tail's initial values from formal index `first` on: no texture, palette 0, pixel blend 0, texture
// blend 2, clamp 0, filter 1, depth test on, depth write off.
void gmSetSpriteRenderTail(gmParameterReceiver& receiver, int first);

// A resolved vector or quaternion slot; a slot pointing nowhere (an actual parameter the caller left unset)
// reads as zero or the identity.
const mlVector3D& gmSlotVector3D(gmParameterSlot slot);
const mlQuaternion& gmSlotQuaternion(gmParameterSlot slot);

// Sets the device's texture clamp from a resolved render tail (`tail` is its "Texture" slot) and fills a
// reduced block with the tail's texture, pixel blend, filter, texture blend and depth values.
void gmInitialiseFromSpriteRenderTail(gxRenderDeviceBase& device, gmGenericInterfaceReduced_RenderStateBlock& block,
                                      const gmParameterSlot* tail);

// Makes a component's single render-state block current (nothing without a device or a block).
void gmApplyComponentStateBlock(void* block);
