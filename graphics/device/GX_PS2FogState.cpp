/*
 * Stores fog and alpha-fade settings and raises change flags for whoever reads the distances and
 * opacities. Colour takes another route: it goes straight to FOGCOL, but only while fog is on.
 */
#include "graphics/device/GX_PS2FogState.h"

#include "graphics/device/GX_PS2GSRegisters.h"
#include "platform/gs/GS_Registers.h"

gxPS2Internal_FogState g_fogState;

namespace {

// FOGCOL takes red in bits 0-7, green in 8-15 and blue in 16-23 of a 0xAARRGGBB colour.
void WriteFogColour(std::uint32_t colour) {
  // 0xFF102030 becomes 0x302010; alpha is dropped.
  const unsigned long value = ((colour >> 16) & 0xFF) | (colour & 0xFF00) | ((colour & 0xFF) << 16);
  SetGSRegister(platform::gs::FOGCOL, value);
}

}  // namespace

void gxPS2Internal_FogState::SetFogEnabled(bool enabled) {
  if (enabled == fogEnabled) return;
  fogEnabled = enabled;
  // Colours set while fog was off were only stored, so the register is brought up to date here.
  if (enabled) WriteFogColour(colourOverrideActive ? overrideColour : fogColour);
  fogParametersChanged = true;
}

void gxPS2Internal_FogState::SetFogColor(std::uint32_t colour) {
  if (colour == fogColour) return;
  fogColour = colour;
  // An active override keeps the register, and the new colour is just remembered.
  if (!colourOverrideActive && fogEnabled) WriteFogColour(colour);
}

void gxPS2Internal_FogState::SetFogStart(float distance) {
  fogStart = distance;
  fogParametersChanged = true;
}

void gxPS2Internal_FogState::SetFogEnd(float distance) {
  fogEnd = distance;
  fogParametersChanged = true;
}

void gxPS2Internal_FogState::SetFogNearOpacity(float opacity) {
  fogNearOpacity = opacity;
  fogParametersChanged = true;
}

void gxPS2Internal_FogState::SetFogFarOpacity(float opacity) {
  fogFarOpacity = opacity;
  fogParametersChanged = true;
}

void gxPS2Internal_FogState::SetAlphaFadeStart(float distance) {
  alphaFadeStart = distance;
  alphaFadeParametersChanged = true;
}

void gxPS2Internal_FogState::SetAlphaFadeEnd(float distance) {
  alphaFadeEnd = distance;
  alphaFadeParametersChanged = true;
}

// Both sets of parameters are flagged because a new projection can change what the stored
// distances map to.
void gxPS2Internal_FogState::CameraToScreenChanged() {
  fogParametersChanged = true;
  alphaFadeParametersChanged = true;
}
