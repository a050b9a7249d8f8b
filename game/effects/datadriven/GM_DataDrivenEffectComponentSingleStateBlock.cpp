/*
 * Keeps one state block for the component's life and records it again from the constant parameters
 * on an optimise pass that asks for it. OptimiseComponent starts from defaults, overrides them
 * with the parameters the component declares, lets the derived class adjust the result and then
 * passes it to RenderStateBlockBuild. The constructor creates the block and the destructor deletes
 * it.
 */
#include "game/effects/datadriven/GM_DataDrivenEffectComponentSingleStateBlock.h"

#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_Texture.h"

gmDataDrivenEffectComponentSingleStateBlock::gmDataDrivenEffectComponentSingleStateBlock(
    gmDataDrivenEffectComponentType* type, gmParameterSlot* slots, const gmParameterDescriptionFormal* formal)
    : gmDataDrivenEffectComponent(type, slots, formal), m_stateBlock(RenderStateBlockCreate()) {}

gmDataDrivenEffectComponentSingleStateBlock::~gmDataDrivenEffectComponentSingleStateBlock() {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  // The block is null when there was no device at construction, and the device may be absent now,
  // so both are tested.
  if (device != nullptr && m_stateBlock != nullptr) device->DeleteStateBlock(m_stateBlock);
}

void gmDataDrivenEffectComponentSingleStateBlock::OptimiseComponent(unsigned int& flags) {
  // Cleared before the flag test, so a pass without state-block compilation also counts as done
  // and leaves the block as it was.
  m_needsOptimise = false;
  if ((flags & c_stateBlockCompilation) == 0) return;

  gmStateBlockSettings settings{};
  settings.material.ambient = gxColor(0.0f, 0.0f, 0.0f, 1.0f);
  settings.material.diffuse = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
  settings.material.specular = gxColor(0.0f, 0.0f, 0.0f, 1.0f);
  settings.material.specularPower = 0.0f;
  settings.pixelBlendMode = 2;
  settings.depthComparison = true;
  settings.texture = nullptr;
  settings.texturePaletteIndex = 0;
  settings.textureBlendMode = 2;
  settings.textureClampMode = 0;

  int index = 0;
  // Only a constant colour can be recorded; with another meta type the diffuse stays white.
  if (FindFormalParameter(m_standardParameter_Color, ParameterType_Int, index) &&
      GetParameterMetaType(index) == MetaType_Constant) {
    // Alpha is in the top byte, then red, green and blue: 0x80FF0000 gives red 1, green and blue 0
    // and alpha 128 * 0.00392157, about 0.5.
    const auto packed = static_cast<unsigned int>(GetIntConstant(index));
    const float scale = 0.00392157f;
    settings.material.diffuse = gxColor(((packed >> 16) & 0xFF) * scale, ((packed >> 8) & 0xFF) * scale,
                                        (packed & 0xFF) * scale, ((packed >> 24) & 0xFF) * scale);
  }
  if (FindFormalParameter(m_standardParameter_PixelBlendMode, ParameterType_Int, index))
    settings.pixelBlendMode = GetIntConstant(index);
  if (FindFormalParameter(m_standardParameter_DepthComparison, ParameterType_Int, index))
    settings.depthComparison = GetIntConstant(index) != 0;
  if (FindFormalParameter(m_standardParameter_Texture, ParameterType_Texture, index))
    settings.texture = static_cast<gxTexture*>(GetTextureConstant(index));
  // Must follow the texture lookup, since the index is checked against that texture: with three
  // palettes 2 is taken, while 3 leaves the default 0.
  if (FindFormalParameter(m_standardParameter_TexturePaletteIndex, ParameterType_Int, index) &&
      settings.texture != nullptr && GetIntConstant(index) < settings.texture->GetPaletteCount())
    settings.texturePaletteIndex = GetIntConstant(index);
  if (FindFormalParameter(m_standardParameter_TextureBlendMode, ParameterType_Int, index))
    settings.textureBlendMode = GetIntConstant(index);
  if (FindFormalParameter(m_standardParameter_TextureClampMode, ParameterType_Int, index))
    settings.textureClampMode = GetIntConstant(index);
  // Runs after the standard parameters, so a derived class has the last word before the settings
  // are kept and recorded.
  GetNonStandardStateBlockSettings(&settings);
  m_lastSettings = settings;
  RenderStateBlockBuild(m_stateBlock, settings.material, settings.pixelBlendMode, settings.depthComparison,
                        settings.texture, settings.texturePaletteIndex, settings.textureBlendMode,
                        settings.textureClampMode);
}
