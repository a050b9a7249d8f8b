// "Mesh Color Anim": a mesh of the effect's subject drawn with its colours times "RGB Factor" and "Alpha Factor" plus "Color Offset" (a packed colour).
#pragma once
#include "game/effects/components/GM_Component_MeshBase.h"

class gmComponent_MeshColorAnimation : public gmComponent_MeshBase {
 public:
  static const gmParameterDescriptionFormal s_description[];

  explicit gmComponent_MeshColorAnimation(gmDataDrivenEffectComponentType* type);
  void InitialiseParameters() override;

 protected:
  void Apply(gmDDE_MeshData& record, const gmComponent_MeshInstance& instance) override;

 private:
  gmParameterSlot m_values[4];
};
