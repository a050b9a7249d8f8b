// The console device's fog and alpha-fade settings: render options and values land here, and fog enable
// and fog colour reach the GS FOGCOL register; the distances wait for the shaders that read them.
#pragma once
#include <cstdint>

struct gxPS2Internal_FogState {
  bool colourOverrideActive = false;
  std::uint32_t overrideColour = 0xFF000000;
  std::uint32_t fogColour = 0xFFFFFFFF;
  bool fogEnabled = false;
  float fogStart = 1.0f;
  float fogEnd = 1000.0f;
  float fogNearOpacity = 0.0f;
  float fogFarOpacity = 1.0f;
  bool enabledFlag = true;
  float alphaFadeStart = 1.0f;
  float alphaFadeEnd = 1000.0f;
  bool alphaFadeEnabled = false;
  bool alphaFadeParametersChanged = true;
  bool alphaFadeEnableChanged = true;
  bool fogParametersChanged = true;

  // On a change; turning fog on writes FOGCOL from the active colour.
  void SetFogEnabled(bool enabled);
  // On a change; FOGCOL is written when fog is on and no override is active.
  void SetFogColor(std::uint32_t colour);
  void SetFogStart(float distance);
  void SetFogEnd(float distance);
  void SetFogNearOpacity(float opacity);
  void SetFogFarOpacity(float opacity);
  void SetAlphaFadeStart(float distance);
  void SetAlphaFadeEnd(float distance);
  void CameraToScreenChanged();
};

extern gxPS2Internal_FogState g_fogState;
