// "Mesh Texture Amin": scrolls the texture of a mesh of the effect's subject by "UV Offset".
#pragma once
#include "game/effects/components/GM_Component_MeshBase.h"

class gmComponent_MeshTextureAnimation : public gmComponent_MeshBase {
 public:
  static const gmParameterDescriptionFormal s_description[];

  explicit gmComponent_MeshTextureAnimation(gmDataDrivenEffectComponentType* type);
  void InitialiseParameters() override;

 protected:
  void Apply(gmDDE_MeshData& record, const gmComponent_MeshInstance& instance) override;

 private:
  gmParameterSlot m_values[2];
};
