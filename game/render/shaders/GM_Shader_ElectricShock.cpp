/*
 * Packs the electric shock's globals into three rows. The values are read at load time, so a new
 * offset, expansion, colour or centre reaches VU1 only with the next context load.
 */
#include "game/render/shaders/GM_Shader_ElectricShock.h"

#include "game/render/GM_RenderingInfo.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "game/render/shaders/GM_ShaderRows.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2ShaderSources.h"

#include <algorithm>
#include <cmath>

gmShader_ElectricShock::gmShader_ElectricShock() {
  SetContextSize(kContextSize);
  AddContextSource(&g_transformStateSource_modelToCamera);
}

gmShader_ElectricShock::~gmShader_ElectricShock() = default;

void gmShader_ElectricShock::LoadContext() {
  gmShaderRows rows(kContextSize);
  // The first two values are the offset and the third is the expansion; w is unused and sent as 0.
  rows.Set(0, g_gmElectricShockOffset[0], g_gmElectricShockOffset[1], g_gmElectricShockExpansion, 0.0f);
  rows.SetColour(1, g_gmElectricShockColor, 128.0f);
  rows.Set(2, g_gmElectricShockCentre, 0.0f);
  rows.Send(*this);
}
