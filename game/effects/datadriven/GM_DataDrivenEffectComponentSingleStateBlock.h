// A component drawn with one render state block, recorded from its constant colour, blend, depth and
// texture parameters when the host optimises it with state-block compilation.
#pragma once
#include "game/effects/datadriven/GM_DataDrivenEffectComponent.h"
#include "graphics/device/GX_Material.h"

class gmDataDrivenEffectComponentSingleStateBlock : public gmDataDrivenEffectComponent {
 public:
  struct gmStateBlockSettings {
    gxMaterial material;
    int pixelBlendMode;
    bool depthComparison;
    gxTexture* texture;
    int texturePaletteIndex;
    int textureBlendMode;
    int textureClampMode;
  };

  static constexpr unsigned int c_stateBlockCompilation = 0x200;

  gmDataDrivenEffectComponentSingleStateBlock(gmDataDrivenEffectComponentType* type, gmParameterSlot* slots,
                                              const gmParameterDescriptionFormal* formal);
  ~gmDataDrivenEffectComponentSingleStateBlock() override;

  void OptimiseComponent(unsigned int& flags) override;
  virtual void GetNonStandardStateBlockSettings(gmStateBlockSettings*) {}

  void* GetStateBlock() const { return m_stateBlock; }
  // The settings the last recording used.
  const gmStateBlockSettings& GetLastSettings() const { return m_lastSettings; }

 private:
  void* m_stateBlock;
  gmStateBlockSettings m_lastSettings{};
};
