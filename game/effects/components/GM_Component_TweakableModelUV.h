// "Tweakable Model UV": a model whose texture scrolls by the fraction of "UV Offset", drawn through the
// effects group's texture-transform blocks for its vertex format.
#pragma once
#include "game/effects/components/GM_Component_ModelBase_SingleStateBlock.h"

class gmComponent_TweakableModelUV : public gmComponent_ModelBase_SingleStateBlock {
 public:
  static const gmParameterDescriptionFormal s_TweakableModelUVParametersDescription[];
  enum { TexturePaletteIndex = c_baseParameterCount, UVOffset, c_count };

  explicit gmComponent_TweakableModelUV(gmDataDrivenEffectComponentType* type);
  void InitialiseExtraParameters() override;
  void RenderMesh(gxMeshSurface* mesh, gmEffectSceneNode* host) override;

  // Writes the texture transform of an offset: the axes, and its fraction (toward zero) as translation.
  static void LoadTextureOffset(float u, float v);

  static unsigned int s_shaderPCT;
  static unsigned int s_shaderPNT;
  static unsigned int s_shaderPT;
  static bool s_shadersFetched;

 private:
  gmParameterSlot m_values[c_count];
};
